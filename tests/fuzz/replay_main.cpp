// Feeds every file of the given folders (or the given files) to the fuzz entry point once.
// "--only=<ending>" before them limits the files found in folders to names with that ending.
#include <dirent.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Defined by the fuzz target file this is linked with; each call below passes it the bytes of one
// file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

// Reads the whole file in 64 KiB pieces and returns false only when it cannot be opened, so `out`
// keeps its old contents in that case.
bool readFile(const std::string& path, std::vector<uint8_t>& out) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  out.clear();
  uint8_t buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
  std::fclose(f);
  return true;
}

// Empty until an "--only=" argument is seen; an empty ending matches every name, and since
// arguments are handled in order, the filter affects only paths given after it.
std::string onlyEnding;

bool endsWith(const std::string& text, const std::string& ending) {
  return text.size() >= ending.size() &&
         text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

// Folders are walked recursively and everything found in them is marked as found in a folder, so
// paths named on the command line are never filtered. Returns 1 on any failure, OR-ed up through
// the walk.
int replay(const std::string& path, int& count, bool inFolder) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) {
    std::fprintf(stderr, "replay: cannot open %s\n", path.c_str());
    return 1;
  }
  if (S_ISDIR(st.st_mode)) {
    DIR* dir = opendir(path.c_str());
    if (!dir) return 1;
    int rc = 0;
    while (dirent* e = readdir(dir)) {
      std::string name = e->d_name;
      if (name == "." || name == "..") continue;
      rc |= replay(path + "/" + name, count, true);
    }
    closedir(dir);
    return rc;
  }
  if (inFolder && !endsWith(path, onlyEnding)) return 0;
  std::vector<uint8_t> data;
  if (!readFile(path, data)) return 1;
  // An empty file is passed as a null pointer with size 0.
  LLVMFuzzerTestOneInput(data.empty() ? nullptr : data.data(), data.size());
  ++count;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  int count = 0;
  int rc = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--only=", 0) == 0) {
      onlyEnding = arg.substr(7);
      continue;
    }
    rc |= replay(arg, count, false);
  }
  std::printf("replayed %d inputs\n", count);
  // Fails when anything failed or when nothing was replayed, for example when the ending matched
  // no file.
  return rc != 0 || count == 0 ? 1 : 0;
}
