// zca-pack <password> <out.zca> <folder>: packs every file under the folder into one archive,
// named by its path relative to the folder with "/" separators, in byte order of the names.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "tools/zca/ZcaWriter.h"

namespace fs = std::filesystem;

namespace {

bool readWhole(const fs::path& path, std::vector<uint8_t>& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: zca-pack <password> <out.zca> <folder>\n");
    return 2;
  }
  const std::string password = argv[1];
  const fs::path outPath = argv[2];
  const fs::path root = argv[3];

  std::error_code ec;
  if (!fs::is_directory(root, ec)) {
    std::fprintf(stderr, "zca-pack: not a folder: %s\n", argv[3]);
    return 1;
  }
  // An archive written into the folder it packs must not swallow its previous version.
  const fs::path target = fs::weakly_canonical(outPath, ec);
  std::vector<yvo::ZcaWriterEntry> entries;
  for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    if (fs::weakly_canonical(it->path(), ec) == target) continue;
    yvo::ZcaWriterEntry entry;
    entry.name = fs::relative(it->path(), root, ec).generic_string();
    if (ec || !readWhole(it->path(), entry.data)) {
      std::fprintf(stderr, "zca-pack: cannot read %s\n", it->path().c_str());
      return 1;
    }
    entries.push_back(std::move(entry));
  }
  if (ec) {
    std::fprintf(stderr, "zca-pack: cannot list %s: %s\n", argv[3], ec.message().c_str());
    return 1;
  }
  std::sort(
      entries.begin(), entries.end(),
      [](const yvo::ZcaWriterEntry& a, const yvo::ZcaWriterEntry& b) { return a.name < b.name; });

  std::vector<uint8_t> archive;
  if (!yvo::buildZcaArchive(password, entries, archive)) {
    std::fprintf(stderr, "zca-pack: the files do not fit one archive\n");
    return 1;
  }
  // Written beside the target and renamed over it, so a failed run leaves an older archive intact.
  fs::path temp = outPath;
  temp += ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(archive.data()),
              static_cast<std::streamsize>(archive.size()));
    out.flush();
    if (!out) {
      std::fprintf(stderr, "zca-pack: cannot write %s\n", temp.c_str());
      fs::remove(temp, ec);
      return 1;
    }
  }
  fs::rename(temp, outPath, ec);
  if (ec) {
    std::fprintf(stderr, "zca-pack: cannot write %s: %s\n", argv[2], ec.message().c_str());
    fs::remove(temp, ec);
    return 1;
  }
  std::printf("%zu files, %zu bytes\n", entries.size(), archive.size());
  return 0;
}
