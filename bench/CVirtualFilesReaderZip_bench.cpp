// Reads every entry of a generated zip of deflated text (about 4 MB inflated) through the engine's
// zip reader, beside `unzip -p` extracting the same archive in the same run. Compare the two
// bytes_per_second figures (wall-clock time: the reference runs in a child process).
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <zlib.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/device/CDiskReadableFile.h"
#include "engine/device/CVirtualFilesReaderZip.h"

namespace {

constexpr int kEntries = 64;
constexpr int kLinesPerEntry = 1200;

void put(std::vector<uint8_t>& out, uint32_t value, int width) {
  for (int i = 0; i < width; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

std::string deflateRaw(const std::string& data) {
  z_stream stream{};
  deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
  std::string out(deflateBound(&stream, data.size()), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = reinterpret_cast<Bytef*>(&out[0]);
  stream.avail_out = static_cast<uInt>(out.size());
  deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

// The archive on disk, made once: deflated entries of varied text, with a central directory so
// that unzip reads it too.
struct Archive {
  std::string path;
  int64_t inflatedBytes = 0;

  Archive() {
    char name[] = "/tmp/yvo-zip-bench-XXXXXX";
    const int fd = mkstemp(name);
    path = name;
    std::vector<uint8_t> out;
    std::vector<uint8_t> central;
    uint32_t seed = 1;
    for (int e = 0; e < kEntries; ++e) {
      std::string text;
      for (int i = 0; i < kLinesPerEntry; ++i) {
        seed = seed * 1103515245u + 12345u;
        text += "<node name=\"n" + std::to_string(e * kLinesPerEntry + i) + "\" x=\"" +
                std::to_string(seed >> 20) + "\" state=\"Idle\"/>\n";
      }
      inflatedBytes += static_cast<int64_t>(text.size());
      const std::string packed = deflateRaw(text);
      const std::string entryName = "scenes/s" + std::to_string(e) + ".xml";
      const uint32_t crc = static_cast<uint32_t>(
          crc32(0, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size())));
      const uint32_t offset = static_cast<uint32_t>(out.size());
      for (std::vector<uint8_t>* h : {&out, &central}) {
        const bool local = h == &out;
        put(*h, local ? 0x04034b50 : 0x02014b50, 4);
        if (!local) put(*h, 20, 2);
        put(*h, 20, 2);
        put(*h, 0, 2);
        put(*h, 8, 2);
        put(*h, 0, 4);
        put(*h, crc, 4);
        put(*h, static_cast<uint32_t>(packed.size()), 4);
        put(*h, static_cast<uint32_t>(text.size()), 4);
        put(*h, static_cast<uint32_t>(entryName.size()), 2);
        put(*h, 0, 2);
        if (!local) {
          put(*h, 0, 2);  // comment length
          put(*h, 0, 2);  // disk
          put(*h, 0, 2);  // internal attributes
          put(*h, 0, 4);  // external attributes
          put(*h, offset, 4);
        }
        h->insert(h->end(), entryName.begin(), entryName.end());
        if (local) h->insert(h->end(), packed.begin(), packed.end());
      }
    }
    const uint32_t centralOffset = static_cast<uint32_t>(out.size());
    out.insert(out.end(), central.begin(), central.end());
    put(out, 0x06054b50, 4);
    put(out, 0, 4);
    put(out, kEntries, 2);
    put(out, kEntries, 2);
    put(out, static_cast<uint32_t>(central.size()), 4);
    put(out, centralOffset, 4);
    put(out, 0, 2);
    FILE* f = fdopen(fd, "wb");
    fwrite(out.data(), 1, out.size(), f);
    fclose(f);
  }
  ~Archive() { std::remove(path.c_str()); }
};

Archive& archive() {
  static Archive instance;
  return instance;
}

void BM_EngineReadsEveryEntry(benchmark::State& state) {
  Archive& a = archive();
  std::vector<uint8_t> buffer(1 << 16);
  for (auto _ : state) {
    yvo::IReadableFile* file = yvo::createDiskReadableFile(yvo::WString(a.path.c_str()));
    yvo::CVirtualFilesReaderZip* zip = new yvo::CVirtualFilesReaderZip(file);
    file->release();
    int64_t total = 0;
    for (int32_t i = 0; i < zip->getFileCount(); ++i) {
      yvo::IReadableFile* entry = zip->openFileByIndex(i);
      for (int32_t got; (got = entry->read(buffer.data(), 1 << 16)) > 0;) total += got;
      entry->release();
    }
    zip->release();
    if (total != a.inflatedBytes) state.SkipWithError("wrong byte count");
  }
  state.SetBytesProcessed(state.iterations() * a.inflatedBytes);
}
BENCHMARK(BM_EngineReadsEveryEntry)->Unit(benchmark::kMillisecond)->UseRealTime();

// Reference: the standard tool extracting every entry to a pipe.
void BM_UnzipPipesEveryEntry(benchmark::State& state) {
  Archive& a = archive();
  const std::string command = "unzip -p '" + a.path + "' > /dev/null";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) state.SkipWithError("unzip failed");
  }
  state.SetBytesProcessed(state.iterations() * a.inflatedBytes);
}
BENCHMARK(BM_UnzipPipesEveryEntry)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
