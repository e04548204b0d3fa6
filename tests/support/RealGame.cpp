/*
 * Starts a private Xvfb server in the constructor, under a fresh temporary root that holds work,
 * data, run and fb folders and an OpenAL Soft configuration. The server's display number is read
 * from a pipe. launch forks the game into the work folder. Its environment points the display,
 * data, runtime folder and audio at that root. xdotool runs are spawned with the same environment,
 * so input reaches the same server. Screen reads go through one cached ScreenFile, and log reads
 * decode the game's 16-bit log from the data folder. The polling helpers build on waitFor and
 * report the last state seen. The destructor stops the server and removes the root.
 */
#include "tests/support/RealGame.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/device/files/CDiskWritableFile.h"
#include "engine/foundation/RefCounted.h"
#include "engine/foundation/WString.h"
#include "engine/scene/NodeCreationContext.h"
#include "engine/video/CPngImageWriter.h"
#include "engine/video/CSoftwareImage.h"
#include "platform/TextConversion.h"
#include "tests/support/ScreenFile.h"
#include "tests/support/Wait.h"

// The process's own environment, copied by environment() before the private entries are added.
extern char** environ;

namespace yvo {
namespace testing {

namespace {

// The pointers point into texts, so texts must outlive the list and stay unchanged. The trailing
// nullptr ends the array, as argv and envp need.
std::vector<char*> pointers(std::vector<std::string>& texts) {
  std::vector<char*> list;
  for (std::string& text : texts) list.push_back(&text[0]);
  list.push_back(nullptr);
  return list;
}

// Runs a program and collects its standard output; the exit code, or -1. Spawned rather than
// forked: copying the page tables of a sanitized test program for every xdotool call costs a
// large part of a second on a loaded machine.
int runProgram(std::vector<std::string> arguments, std::vector<std::string> env,
               std::string* output) {
  // The child's standard output goes to the write end. The child closes both original descriptors,
  // so only its fd 1 keeps the pipe open.
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return -1;
  posix_spawn_file_actions_t actions;
  ::posix_spawn_file_actions_init(&actions);
  ::posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
  ::posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  ::posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
  std::vector<char*> argv = pointers(arguments);
  std::vector<char*> envp = pointers(env);
  pid_t child = -1;
  // posix_spawnp looks argv[0] up on PATH, and the child gets envp instead of this process's
  // environment.
  const int spawned = ::posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
  ::posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    return -1;
  }
  ::close(pipeEnds[1]);
  std::string text;
  char buffer[4096];
  ssize_t got;
  // Reads until end-of-file. An interrupted read is retried, and any other error ends the output
  // early.
  while ((got = ::read(pipeEnds[0], buffer, sizeof(buffer))) != 0) {
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) break;
    text.append(buffer, static_cast<size_t>(got));
  }
  ::close(pipeEnds[0]);
  int status = 0;
  // Reaps the child, retrying when a signal interrupts the wait.
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (output) *output = text;
  // A child ended by a signal gives -1, the same as a failed spawn.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

// Each channel is checked on its own: 100,100,100 against 103,98,100 passes with tolerance 3 and
// fails with 2.
bool closeTo(const ScreenColor& a, const ScreenColor& b, int32_t tolerance) {
  return std::abs(a.red - b.red) <= tolerance && std::abs(a.green - b.green) <= tolerance &&
         std::abs(a.blue - b.blue) <= tolerance;
}

std::string RealGame::buildFolder() {
  std::error_code ignored;
  // For a test program at /x/build/tests/prog this gives /x/build. If the link cannot be read, the
  // path is empty and so is the result.
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ignored);
  return self.parent_path().parent_path().string();
}

void RealGame::sleepMs(uint32_t ms) {
  // 1500 ms becomes 1 s and 500000000 ns. After an interruption, nanosleep leaves the remaining
  // time in wait, so the retry sleeps only what is left.
  struct timespec wait = {static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000};
  while (::nanosleep(&wait, &wait) != 0 && errno == EINTR) {
  }
}

uint64_t RealGame::nowMs() {
  struct timespec now;
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  // The monotonic clock keeps deadlines unaffected by changes to the wall clock.
  return static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
}

RealGame::RealGame(int32_t screenWidth, int32_t screenHeight)
    : width_(screenWidth), height_(screenHeight) {
  std::string pattern = (std::filesystem::temp_directory_path() / "plimova-game-XXXXXX").string();
  // mkdtemp fills in the X's in place. On failure root_ stays empty, no server starts and
  // hasScreen reports that none was started.
  if (!::mkdtemp(&pattern[0])) return;
  root_ = pattern;
  for (const char* folder : {"/work", "/data", "/run", "/fb"}) {
    std::filesystem::create_directories(root_ + folder);
  }
  ::chmod((root_ + "/run").c_str(), 0700);
  // OpenAL Soft is set to write 16-bit samples through its wave writer into out.wav under the
  // root.
  std::ofstream(root_ + "/alsoft.conf")
      << "[general]\nsample-type = int16\n[wave]\nfile = " << root_ << "/out.wav\n";

  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return;
  server_ = ::fork();
  // The child silences its output and execs Xvfb, which inherits the pipe's write end and writes
  // its display number there. If exec fails, _exit(127) closes the pipe, and the wait below ends
  // with "closed".
  if (server_ == 0) {
    ::close(pipeEnds[0]);
    const int quiet = ::open("/dev/null", O_WRONLY);
    if (quiet >= 0) {
      ::dup2(quiet, 1);
      ::dup2(quiet, 2);
    }
    std::vector<std::string> arguments = {
        "Xvfb",
        "-displayfd",
        std::to_string(pipeEnds[1]),
        "-fbdir",
        root_ + "/fb",
        "-noreset",
        "-nolisten",
        "tcp",
        "-screen",
        "0",
        std::to_string(screenWidth) + "x" + std::to_string(screenHeight) + "x24"};
    std::vector<char*> argv = pointers(arguments);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(pipeEnds[1]);
  if (server_ < 0) {
    ::close(pipeEnds[0]);
    return;
  }
  // The server writes its display number once it accepts clients.
  std::string number;
  struct pollfd wait = {pipeEnds[0], POLLIN, 0};
  bool closed = false;
  const ::testing::AssertionResult started = waitFor(
      "Xvfb's display number", kStartMs,
      [&](std::string& seen) {
        // The zero-timeout poll lets the check read only bytes already there, one at a time, so it
        // never blocks. A read of 0 or an error marks the pipe closed.
        while (!closed && ::poll(&wait, 1, 0) > 0) {
          char c;
          if (::read(pipeEnds[0], &c, 1) != 1) {
            closed = true;
            break;
          }
          number.push_back(c);
        }
        seen = "\"" + number + "\" read, the server " +
               (::waitpid(server_, nullptr, WNOHANG) == 0 ? "running" : "gone");
        // Done on a complete line or a closed pipe; otherwise waitFor calls again until kStartMs
        // runs out.
        return number.find('\n') != std::string::npos || closed;
      },
      10);
  ::close(pipeEnds[0]);
  if (number.find('\n') != std::string::npos) {
    // "1\n" gives display 1.
    display_ = std::atoi(number.c_str());
  } else {
    // If the wait succeeded without a newline, the pipe closed early; otherwise the wait's own
    // timeout message is kept.
    serverError_ =
        started ? "Xvfb closed its display pipe: \"" + number + "\" read" : started.message();
  }
}

::testing::AssertionResult RealGame::hasScreen() const {
  if (display_ >= 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << (serverError_.empty() ? "no X server was started" : serverError_);
}

RealGame::~RealGame() {
  // The check server_ > 0 skips a failed or absent server and one endScreen already reaped, whose
  // pid could belong to another process by now.
  if (server_ > 0) {
    ::kill(server_, SIGTERM);
    int status = 0;
    ::waitpid(server_, &status, 0);
  }
  std::error_code ignored;
  if (!root_.empty()) std::filesystem::remove_all(root_, ignored);
}

void RealGame::endScreen() {
  if (server_ <= 0) return;
  ::kill(server_, SIGKILL);
  int status = 0;
  ::waitpid(server_, &status, 0);
  // Marks the server gone so the destructor sends no second signal.
  server_ = -1;
}

std::vector<std::string> RealGame::environment() const {
  std::vector<std::string> env;
  for (char** entry = environ; *entry; ++entry) {
    const std::string text(*entry);
    for (const char* dropped :
         {"DISPLAY=", "WAYLAND_DISPLAY=", "XDG_DATA_HOME=", "XDG_RUNTIME_DIR=", "ALSOFT_",
          "XAUTHORITY=", "ASAN_OPTIONS=", "LP_NUM_THREADS="}) {
      // A matching prefix jumps past push_back, dropping the test's own entry. "ALSOFT_" drops
      // every OpenAL Soft variable.
      if (text.compare(0, std::strlen(dropped), dropped) == 0) goto skip;
    }
    env.push_back(text);
  skip:;
  }
  // display_ is used as is, so a failed server gives ":-1".
  env.push_back("DISPLAY=:" + std::to_string(display_));
  env.push_back("XDG_DATA_HOME=" + root_ + "/data");
  env.push_back("XDG_RUNTIME_DIR=" + root_ + "/run");
  env.push_back("ALSOFT_CONF=" + root_ + "/alsoft.conf");
  env.push_back("ALSOFT_DRIVERS=wave");
  // The software rasteriser draws in the game's own thread, as the tests' own drawing does:
  // its helper threads cost the game a sixth more CPU on two cores, where the suite is bound
  // by CPU, and every pixel comes out the same. The game is not the test: its leaks at exit
  // are reported elsewhere. The test's own entries are dropped above, since the first of two
  // is the one the game would read.
  env.push_back("LP_NUM_THREADS=0");
  env.push_back("ASAN_OPTIONS=detect_leaks=0:abort_on_error=1");
  return env;
}

void RealGame::linkContent(bool folder, bool archive) {
  // Failures such as a link already there are ignored, so calling this twice is harmless.
  std::error_code ignored;
  if (folder) {
    std::filesystem::create_directory_symlink(buildFolder() + "/assets", workFolder() + "/assets",
                                              ignored);
  }
  if (archive) {
    std::filesystem::create_symlink(buildFolder() + "/assets.zca", workFolder() + "/assets.zca",
                                    ignored);
  }
  // The window icon ships beside the content, in the folder the game runs from.
  if (folder || archive) {
    std::filesystem::create_symlink(buildFolder() + "/icon.ico", workFolder() + "/icon.ico",
                                    ignored);
  }
}

pid_t RealGame::launch(const std::vector<std::string>& extra) {
  const std::string program = program_.empty() ? buildFolder() + "/plimova" : program_;
  std::vector<std::string> env = environment();
  const std::string work = workFolder();
  // The environment, folder and error file are computed in the parent, before the fork.
  const std::string errors = captureErrors_ ? errorFile() : std::string();
  const pid_t child = ::fork();
  if (child == 0) {
    // A failed chdir exits with 126 and a failed exec with 127; waitForExit reports both as exit
    // codes.
    if (::chdir(work.c_str()) != 0) ::_exit(126);
    const int quiet = ::open("/dev/null", O_WRONLY);
    if (quiet >= 0) ::dup2(quiet, 1);
    if (!errors.empty()) {
      const int file = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
      if (file >= 0) ::dup2(file, 2);
    }
    std::vector<std::string> arguments = {program};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    std::vector<char*> argv = pointers(arguments);
    std::vector<char*> envp = pointers(env);
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  // A failed fork returns -1 and records it, so gameState reports no game launched.
  game_ = child;
  return child;
}

int32_t RealGame::waitForExit(pid_t pid, uint32_t ms) {
  // Polls every 10 ms without blocking and checks at least once, even for ms = 0. An error other
  // than an interruption, such as a pid already reaped, gives -2.
  const uint64_t until = nowMs() + ms;
  do {
    int status = 0;
    const pid_t ended = ::waitpid(pid, &status, WNOHANG);
    if (ended == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
    if (ended < 0 && errno != EINTR) return -2;
    sleepMs(10);
  } while (nowMs() < until);
  return -1;
}

void RealGame::kill(pid_t pid, int signal) {
  ::kill(pid, signal);
}

std::string RealGame::processState(pid_t pid) {
  const std::string proc = "/proc/" + std::to_string(pid);
  // The first line of a file; empty when the file cannot be read.
  const auto firstLine = [](const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
  };
  std::string text;
  // The signals the whole process holds pending, and those it catches.
  std::ifstream status(proc + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.compare(0, 6, "State:") == 0 || line.compare(0, 7, "ShdPnd:") == 0 ||
        line.compare(0, 7, "SigCgt:") == 0) {
      text += line + "; ";
    }
  }
  // Without a status file, for example for a pid already reaped, nothing was read.
  if (text.empty()) return "no process " + std::to_string(pid);
  // Each thread: its name, where it sleeps, and what it blocks and has pending.
  std::error_code error;
  // A failure to open the task folder leaves the iterator at its end, so no threads are listed.
  for (const auto& task : std::filesystem::directory_iterator(proc + "/task", error)) {
    const std::string path = task.path().string();
    text += "\n  thread " + task.path().filename().string() + " " + firstLine(path + "/comm") +
            " in " + firstLine(path + "/wchan");
    std::ifstream taskStatus(path + "/status");
    for (std::string line; std::getline(taskStatus, line);) {
      if (line.compare(0, 6, "State:") == 0 || line.compare(0, 7, "SigPnd:") == 0 ||
          line.compare(0, 7, "SigBlk:") == 0) {
        text += "; " + line;
      }
    }
  }
  return text;
}

std::vector<std::string> RealGame::logLines() const {
  std::ifstream in(userDataFolder() + "/Plimova.log", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> lines(1);
  // Starts past the first 16-bit unit and joins byte pairs low byte first, so bytes 'A', 0 give
  // 'A'. A trailing odd byte is ignored.
  for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
    const uint32_t unit = static_cast<uint8_t>(bytes[i]) |
                          static_cast<uint32_t>(static_cast<uint8_t>(bytes[i + 1])) << 8;
    if (unit == '\r' || unit == '\n') {
      // A line break starts a new line only when the current one has text, so CR LF and blank
      // lines collapse into one break.
      if (!lines.back().empty()) lines.emplace_back();
      continue;
    }
    // The log's own texts are ASCII; anything else is kept as a marker.
    lines.back().push_back(unit < 0x80 ? static_cast<char>(unit) : '?');
  }
  // A missing or empty log gives no lines at all.
  if (lines.back().empty()) lines.pop_back();
  return lines;
}

::testing::AssertionResult RealGame::waitForLog(const std::string& prefix, uint32_t ms) const {
  // Rereads the whole log on every poll. An empty prefix matches as soon as any line exists.
  return waitFor("the log line \"" + prefix + "\"", ms, [&](std::string& seen) {
    const std::vector<std::string> lines = logLines();
    for (const std::string& line : lines) {
      if (line.compare(0, prefix.size(), prefix) == 0) return true;
    }
    seen = (lines.empty() ? "an empty log" : "the last line \"" + lines.back() + "\"") + ", " +
           gameState();
    return false;
  });
}

std::string RealGame::gameState() const {
  if (game_ <= 0) return "no game launched";
  // A game that ended and was not waited for yet is a zombie: "Z" in its stat file.
  std::ifstream stat("/proc/" + std::to_string(game_) + "/stat");
  std::string text;
  std::getline(stat, text);
  const size_t name = text.rfind(')');
  // The name in parentheses may itself hold ')', so the state is taken two characters past the
  // last one: in "42 (plimova) Z" that is 'Z'. An unreadable stat file counts as ended.
  const bool runs = name != std::string::npos && name + 2 < text.size() && text[name + 2] != 'Z';
  return "the game " + std::string(runs ? "running" : "ended");
}

const ScreenFile& RealGame::screen() const {
  // A server still starting has no screen file yet: it is mapped once it is whole.
  if (!screen_ || !screen_->valid()) screen_ = std::make_unique<ScreenFile>(*this);
  return *screen_;
}

bool RealGame::readScreen(std::vector<ScreenColor>& pixels) const {
  return screen().copy(pixels);
}

bool RealGame::saveScreen(const std::string& path) const {
  std::vector<ScreenColor> pixels;
  return readScreen(pixels) && savePixels(pixels, path);
}

bool RealGame::savePixels(const std::vector<ScreenColor>& pixels, const std::string& path) const {
  // The pixels must match this screen exactly: 1024 x 768 needs 786432.
  if (pixels.size() != static_cast<size_t>(width_) * height_) return false;
  auto* block = new uint32_t[pixels.size()];
  for (size_t i = 0; i < pixels.size(); ++i) {
    // Packed as opaque 0xFFRRGGBB to match A8R8G8B8.
    block[i] = 0xFF000000u | static_cast<uint32_t>(pixels[i].red) << 16 |
               static_cast<uint32_t>(pixels[i].green) << 8 | static_cast<uint32_t>(pixels[i].blue);
  }
  auto image = RefPointer<CSoftwareImage>::adopt(
      new CSoftwareImage(NodeCreationContext(), A8R8G8B8, width_, height_, block, true, true));
  const std::u16string wide = platform::fromUtf8(path);
  auto file =
      RefPointer<CDiskWritableFile>::adopt(createDiskWritableFile(WString(wide.c_str()), false));
  return file && CPngImageWriter().writeImage(file.get(), image.get(), 0);
}

ScreenColor RealGame::meanColor(int32_t x, int32_t y, int32_t width, int32_t height) const {
  return screen().mean(x, y, width, height);
}

::testing::AssertionResult RealGame::waitForColor(int32_t x, int32_t y, int32_t width,
                                                  int32_t height, ScreenColor color,
                                                  int32_t tolerance, uint32_t ms) const {
  const auto text = [](const ScreenColor& c) {
    return std::to_string(c.red) + "," + std::to_string(c.green) + "," + std::to_string(c.blue);
  };
  // The description reads like "the mean 255,0,0 (+-8) at 10,20 30x40". Each poll recomputes the
  // mean from the screen.
  return waitFor("the mean " + text(color) + " (+-" + std::to_string(tolerance) + ") at " +
                     std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(width) +
                     "x" + std::to_string(height),
                 ms, [&](std::string& seen) {
                   const ScreenColor mean = meanColor(x, y, width, height);
                   seen = text(mean) + ", " + gameState();
                   return closeTo(mean, color, tolerance);
                 });
}

bool RealGame::xdotool(const std::vector<std::string>& arguments, std::string* output) const {
  std::vector<std::string> command = {"xdotool"};
  command.insert(command.end(), arguments.begin(), arguments.end());
  // Passing environment() sends xdotool to the private server. A failed spawn gives -1 and so
  // false.
  return runProgram(command, environment(), output) == 0;
}

std::vector<std::string> RealGame::gameWindows() const {
  std::string output;
  // The name pattern "." matches any window whose name is not empty. If the search fails, the
  // output may be empty, giving no ids.
  xdotool({"search", "--onlyvisible", "--name", "."}, &output);
  std::vector<std::string> ids;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty()) ids.push_back(line);
  }
  return ids;
}

::testing::AssertionResult RealGame::focusGame(uint32_t ms) {
  return waitFor(
      "the game's window and the keyboard", ms,
      [&](std::string& seen) {
        const std::vector<std::string> windows = gameWindows();
        if (windows.empty()) {
          seen = "no window, " + gameState();
          return false;
        }
        // The first visible window is taken as the game's. Focus is retried until windowfocus
        // --sync succeeds or ms runs out.
        gameWindow_ = windows.front();
        if (xdotool({"windowfocus", "--sync", gameWindow_})) return true;
        seen = "window " + gameWindow_ + " refused the focus, " + gameState();
        return false;
      },
      50);
}

void RealGame::click(int32_t x, int32_t y) const {
  xdotool({"mousemove", std::to_string(x), std::to_string(y), "click", "1"});
}

void RealGame::drag(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY) const {
  // The game sees the press, a move on the way and the release at the target, each in a frame
  // of its own.
  xdotool({"mousemove", std::to_string(fromX), std::to_string(fromY), "mousedown", "1"});
  sleepMs(120);
  // The midpoint uses integer division: 100,100 to 300,200 passes through 200,150.
  xdotool({"mousemove", std::to_string((fromX + toX) / 2), std::to_string((fromY + toY) / 2)});
  sleepMs(120);
  xdotool({"mousemove", std::to_string(toX), std::to_string(toY)});
  sleepMs(120);
  xdotool({"mouseup", "1"});
}

void RealGame::type(const std::string& text) const {
  // Waits 40 ms between keystrokes.
  xdotool({"type", "--delay", "40", text});
}

void RealGame::key(const std::string& keys) const {
  xdotool({"key", keys});
}

}  // namespace testing
}  // namespace yvo
