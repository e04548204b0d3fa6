// Reads every entry of a generated zip of deflated text through the engine's zip reader, beside
// zlib's raw inflate called in-process on the same entries of the same file: the archive read
// from disk, each local header walked, each entry inflated in 64 KiB pieces. Neither checks the
// CRC-32.

#include <stdlib.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/support/Rounds.h"
#include "bench/support/ShortRun.h"
#include "engine/device/files/CDiskReadableFile.h"
#include "engine/device/files/CVirtualFilesReaderZip.h"
#include "tests/support/ZipBuilder.h"

namespace {

constexpr int kEntries = 64;
constexpr int kShortEntries = 8;
constexpr int kLinesPerEntry = 5000;
constexpr int kRounds = 7;
constexpr int kRepetitions = 2;
// The size of each engine read and each inflate output step, and of the one buffer main shares
// between both readers, so every write into it fits.
constexpr size_t kPiece = 1 << 16;
// Offsets of the name and extra-field lengths inside a local file header.
constexpr size_t kHeaderNameLength = 26;
constexpr size_t kHeaderExtraLength = 28;

// An archive written to a temporary file, removed when done.
struct ArchiveFile {
  std::string path;
  // Sum of the entries' uncompressed sizes, the figure main checks each reader's total against.
  int64_t inflatedBytes = 0;

  // When mkstemp fails, path stays empty; main stops on that, and the destructor then has no file
  // to remove.
  explicit ArchiveFile(const std::vector<yvo::test::ZipBuilderEntry>& entries) {
    for (const yvo::test::ZipBuilderEntry& e : entries)
      inflatedBytes += static_cast<int64_t>(e.data.size());
    const std::vector<uint8_t> bytes = yvo::test::buildZip(entries);
    // mkstemp rewrites the trailing XXXXXX in place, so the name must be a writable array.
    char name[] = "/tmp/yvo-zip-bench-XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0) return;
    path = name;
    // fdopen takes over the descriptor, so the fclose below closes it as well.
    FILE* f = fdopen(fd, "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  // A copy would remove the same path a second time when it is destroyed.
  ArchiveFile(const ArchiveFile&) = delete;
  ArchiveFile& operator=(const ArchiveFile&) = delete;
  ~ArchiveFile() {
    if (!path.empty()) std::remove(path.c_str());
  }
};

// Deflated scene-like text of varied lines.
std::vector<yvo::test::ZipBuilderEntry> textEntries(int count) {
  std::vector<yvo::test::ZipBuilderEntry> entries;
  // A fixed seed gives the same text, and so the same archive, on every run.
  uint32_t seed = 1;
  for (int e = 0; e < count; ++e) {
    std::string text;
    for (int i = 0; i < kLinesPerEntry; ++i) {
      // seed >> 20 keeps the top 12 bits, so each x value lies in 0..4095; node numbers run on
      // across entries, so entry 1 starts at n5000.
      seed = seed * 1103515245u + 12345u;
      text += "<node name=\"n" + std::to_string(e * kLinesPerEntry + i) + "\" x=\"" +
              std::to_string(seed >> 20) + "\" state=\"Idle\"/>\n";
    }
    entries.push_back({"scenes/s" + std::to_string(e) + ".xml", text, true});
  }
  return entries;
}

// Returns the bytes read over all entries, or -1 when the archive cannot be opened; an entry that
// fails to open stops the walk, and main's count check then fails.
int64_t readWithEngine(const std::string& path, std::vector<uint8_t>& buffer) {
  yvo::IReadableFile* file = yvo::createDiskReadableFile(yvo::WString(path.c_str()));
  if (!file) return -1;
  yvo::CVirtualFilesReaderZip* zip = new yvo::CVirtualFilesReaderZip(file);
  file->release();
  int64_t total = 0;
  for (int32_t i = 0; i < zip->getFileCount(); ++i) {
    yvo::IReadableFile* entry = zip->openFileByIndex(i);
    if (!entry) break;
    // Each read overwrites the same buffer; only the byte count is kept.
    for (int32_t got; (got = entry->read(buffer.data(), kPiece)) > 0;) total += got;
    entry->release();
  }
  zip->release();
  return total;
}

// Assembles width bytes, least significant first: the bytes 50 4b 03 04 read with width 4 give
// 0x04034b50.
uint32_t littleEndian(const uint8_t* p, int width) {
  uint32_t value = 0;
  for (int i = width - 1; i >= 0; --i) value = value << 8 | p[i];
  return value;
}

// The whole file read, then every local header's deflated entry inflated; -1 on a fault.
int64_t readWithZlib(const std::string& path, std::vector<uint8_t>& archive,
                     std::vector<uint8_t>& buffer) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return -1;
  // Shrinking keeps the capacity, so rounds after the first reuse the allocation.
  archive.resize(0);
  uint8_t piece[kPiece];
  for (size_t got; (got = std::fread(piece, 1, sizeof(piece), f)) > 0;) {
    archive.insert(archive.end(), piece, piece + got);
  }
  std::fclose(f);

  int64_t total = 0;
  size_t at = 0;
  // A whole fixed header must fit before its fields are read; the first offset not starting with
  // the local-header signature ends the walk.
  while (at + yvo::test::kZipHeaderSize <= archive.size() &&
         littleEndian(&archive[at], 4) == 0x04034b50u) {
    const uint8_t* header = &archive[at];
    const uint32_t method = littleEndian(header + yvo::test::kZipHeaderMethod, 2);
    const uint32_t packed = littleEndian(header + yvo::test::kZipHeaderCompressedSize, 4);
    // Entry data begins after the fixed header, the name and the extra field: for "scenes/s0.xml"
    // (13 characters) that is at + kZipHeaderSize + 13 + the extra length.
    const size_t data = at + yvo::test::kZipHeaderSize +
                        littleEndian(header + kHeaderNameLength, 2) +
                        littleEndian(header + kHeaderExtraLength, 2);
    // Only deflated entries are handled; any other method, or packed data running past the end of
    // the file, makes the whole read -1.
    if (method != 8 || data + packed > archive.size()) return -1;
    z_stream stream{};
    // Negative window bits select raw deflate, with no zlib header or trailer, which is how zip
    // entries store their data.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) return -1;
    stream.next_in = &archive[data];
    stream.avail_in = packed;
    int status = Z_OK;
    // Each pass refills the 64 KiB output. Z_OK means more is to come, and Z_STREAM_END ends the
    // entry; any other status leaves the loop and fails below.
    while (status == Z_OK) {
      stream.next_out = buffer.data();
      stream.avail_out = static_cast<uInt>(kPiece);
      status = inflate(&stream, Z_NO_FLUSH);
      total += static_cast<int64_t>(kPiece - stream.avail_out);
    }
    // The stream is freed before the status is checked, so a failing entry also releases it.
    inflateEnd(&stream);
    if (status != Z_STREAM_END) return -1;
    // The next header is expected directly after this entry's packed data.
    at = data + packed;
  }
  return total;
}

}  // namespace

int main(int argc, char** argv) {
  yvo::bench::takeShortFlag(argc, argv);
  const int entries = yvo::bench::isShortRun() ? kShortEntries : kEntries;
  const ArchiveFile archive(textEntries(entries));
  if (archive.path.empty()) return 1;
  std::vector<uint8_t> buffer(kPiece);
  std::vector<uint8_t> bytes;
  // One untimed read by each reader, checked below before any round is timed.
  const int64_t engine = readWithEngine(archive.path, buffer);
  const int64_t zlib = readWithZlib(archive.path, bytes, buffer);
  std::printf("%.1f MB of deflated text in %d entries: the engine reads %lld bytes, zlib %lld\n",
              static_cast<double>(archive.inflatedBytes) / 1e6, entries,
              static_cast<long long>(engine), static_cast<long long>(zlib));
  // A -1 from either reader also fails here.
  if (engine != archive.inflatedBytes || zlib != archive.inflatedBytes) {
    std::fprintf(stderr, "CVirtualFilesReaderZip_bench: a wrong byte count\n");
    return 1;
  }
  char measure[80];
  std::snprintf(measure, sizeof(measure), "zip reader, %.0f MB deflated text in %d entries",
                static_cast<double>(archive.inflatedBytes) / 1e6, entries);
  // The engine call is passed first and zlib second, matching the two labels; totals inside the
  // timed calls are dropped.
  yvo::bench::printRow(measure, "zlib raw inflate in-process",
                       yvo::bench::runRounds(
                           kRounds, kRepetitions, [&] { readWithEngine(archive.path, buffer); },
                           [&] { readWithZlib(archive.path, bytes, buffer); }));
  return 0;
}
