// Reads every entry of a generated zip of deflated text through the engine's zip reader, beside
// `unzip -p` extracting the same archive to /dev/null in the same run. Both rows count inflated
// megabytes (10^6 bytes) per second of wall-clock time ("MB=.../s"), opening the archive included,
// and the last line sets the two MB/s side by side. unzip runs as a child process, so its figure
// includes starting that process; the archive holds about 14 MB of text so that start-up is a
// small share, and BM_UnzipProcessStart times one start alone so the last line can take it out.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/device/files/CDiskReadableFile.h"
#include "engine/device/files/CVirtualFilesReaderZip.h"
#include "tests/support/ZipBuilder.h"

extern char** environ;

namespace {

constexpr int kEntries = 64;
constexpr int kLinesPerEntry = 5000;

// An archive written to a temporary file, removed at exit.
struct ArchiveFile {
  std::string path;
  int64_t inflatedBytes = 0;

  explicit ArchiveFile(const std::vector<yvo::test::ZipBuilderEntry>& entries) {
    for (const yvo::test::ZipBuilderEntry& e : entries)
      inflatedBytes += static_cast<int64_t>(e.data.size());
    const std::vector<uint8_t> bytes = yvo::test::buildZip(entries);
    char name[] = "/tmp/yvo-zip-bench-XXXXXX";
    const int fd = mkstemp(name);
    path = name;
    FILE* f = fdopen(fd, "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  ArchiveFile(const ArchiveFile&) = delete;
  ArchiveFile& operator=(const ArchiveFile&) = delete;
  ~ArchiveFile() { std::remove(path.c_str()); }
};

// Deflated scene-like text of varied lines.
const ArchiveFile& textArchive() {
  static const ArchiveFile instance = [] {
    std::vector<yvo::test::ZipBuilderEntry> entries;
    uint32_t seed = 1;
    for (int e = 0; e < kEntries; ++e) {
      std::string text;
      for (int i = 0; i < kLinesPerEntry; ++i) {
        seed = seed * 1103515245u + 12345u;
        text += "<node name=\"n" + std::to_string(e * kLinesPerEntry + i) + "\" x=\"" +
                std::to_string(seed >> 20) + "\" state=\"Idle\"/>\n";
      }
      entries.push_back({"scenes/s" + std::to_string(e) + ".xml", text, true});
    }
    return ArchiveFile(entries);
  }();
  return instance;
}

// One byte, stored: unzip's work is nothing but starting up.
const ArchiveFile& tinyArchive() {
  static const ArchiveFile instance(std::vector<yvo::test::ZipBuilderEntry>{{"a.txt", "a"}});
  return instance;
}

void reportMegabytesPerSecond(benchmark::State& state, int64_t bytesPerIteration) {
  state.counters["MB"] = benchmark::Counter(
      static_cast<double>(bytesPerIteration) * static_cast<double>(state.iterations()) / 1e6,
      benchmark::Counter::kIsRate);
}

// Runs `unzip -p archive` with its output thrown away; true when it exits with 0.
bool unzipToNull(const std::string& archive) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  char* argv[] = {const_cast<char*>("unzip"), const_cast<char*>("-p"),
                  const_cast<char*>(archive.c_str()), nullptr};
  pid_t child = 0;
  const int spawned = posix_spawnp(&child, "unzip", &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return false;
  int status = 0;
  return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_EngineReadsEveryEntry(benchmark::State& state) {
  const ArchiveFile& archive = textArchive();
  std::vector<uint8_t> buffer(1 << 16);
  for (auto _ : state) {
    yvo::IReadableFile* file = yvo::createDiskReadableFile(yvo::WString(archive.path.c_str()));
    yvo::CVirtualFilesReaderZip* zip = new yvo::CVirtualFilesReaderZip(file);
    file->release();
    int64_t total = 0;
    for (int32_t i = 0; i < zip->getFileCount(); ++i) {
      yvo::IReadableFile* entry = zip->openFileByIndex(i);
      if (!entry) break;
      for (int32_t got; (got = entry->read(buffer.data(), 1 << 16)) > 0;) total += got;
      entry->release();
    }
    zip->release();
    if (total != archive.inflatedBytes) state.SkipWithError("the engine read a wrong byte count");
  }
  reportMegabytesPerSecond(state, archive.inflatedBytes);
}
BENCHMARK(BM_EngineReadsEveryEntry)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_UnzipPipesEveryEntry(benchmark::State& state) {
  const ArchiveFile& archive = textArchive();
  for (auto _ : state)
    if (!unzipToNull(archive.path)) state.SkipWithError("unzip failed (is it installed?)");
  reportMegabytesPerSecond(state, archive.inflatedBytes);
  state.SetLabel("includes process start");
}
BENCHMARK(BM_UnzipPipesEveryEntry)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_UnzipProcessStart(benchmark::State& state) {
  const ArchiveFile& archive = tinyArchive();
  for (auto _ : state)
    if (!unzipToNull(archive.path)) state.SkipWithError("unzip failed (is it installed?)");
  state.SetLabel("unzip -p of a one-byte archive");
}
BENCHMARK(BM_UnzipProcessStart)->Unit(benchmark::kMillisecond)->UseRealTime();

// The usual table, then one line with the engine's MB/s beside unzip's, with and without the
// cost of starting unzip.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  SummaryReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Color : OO_None) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.error_occurred || run.iterations == 0) continue;
      const double seconds = run.real_accumulated_time / static_cast<double>(run.iterations);
      const std::string& name = run.run_name.function_name;
      if (name == "BM_EngineReadsEveryEntry") engineSeconds_ = seconds;
      if (name == "BM_UnzipPipesEveryEntry") unzipSeconds_ = seconds;
      if (name == "BM_UnzipProcessStart") startSeconds_ = seconds;
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    if (engineSeconds_ <= 0 || unzipSeconds_ <= 0) return;
    const double megabytes = static_cast<double>(textArchive().inflatedBytes) / 1e6;
    std::printf(
        "\n%.1f MB of deflated text: engine %.1f MB/s, unzip -p %.1f MB/s including its "
        "process start",
        megabytes, megabytes / engineSeconds_, megabytes / unzipSeconds_);
    if (startSeconds_ > 0 && startSeconds_ < unzipSeconds_)
      std::printf(" (%.2f ms per start; %.1f MB/s without it)", startSeconds_ * 1e3,
                  megabytes / (unzipSeconds_ - startSeconds_));
    std::printf("\n");
  }

 private:
  double engineSeconds_ = 0;
  double unzipSeconds_ = 0;
  double startSeconds_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
