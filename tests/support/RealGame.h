// Runs the real game under a virtual screen of its own: a private Xvfb (its number reported
// through -displayfd, its framebuffer kept as an XWD file through -fbdir, no reset when the last
// client leaves), `plimova` as a child with its own working folder, data folders and OpenAL Soft
// writing a wave file, input through xdotool, and the game's UTF-16 log read back as text.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace yvo {
namespace testing {

class ScreenFile;

// One pixel of the screen.
struct ScreenColor {
  int32_t red = 0;
  int32_t green = 0;
  int32_t blue = 0;
};

// A private X server and the game on it.
class RealGame {
 public:
  // The bound on a process starting or answering: the X server, the game's window.
  static constexpr uint32_t kStartMs = 60000;

  // The build folder holding `plimova`, "assets" and "assets.zca" (the test program's parent).
  static std::string buildFolder();

  RealGame(int32_t screenWidth, int32_t screenHeight);
  ~RealGame();
  RealGame(const RealGame&) = delete;
  RealGame& operator=(const RealGame&) = delete;

  // Fails, saying why, when the X server did not start.
  ::testing::AssertionResult hasScreen() const;
  // The X display's number (":N").
  int32_t displayNumber() const { return display_; }
  // Kills the X server under whatever runs on it, and waits until it is gone.
  void endScreen();
  const std::string& root() const { return root_; }
  std::string workFolder() const { return root_ + "/work"; }
  std::string userDataFolder() const { return root_ + "/data/Tessaquin/Plimova"; }
  // The wave file OpenAL Soft writes everything the game plays into.
  std::string soundFile() const { return root_ + "/out.wav"; }

  // Links the built content into the working folder: the folder, the archive or both.
  void linkContent(bool folder, bool archive);
  // Starts `plimova` in the working folder with the given command-line words after the
  // program (the first is a folder mounted before the content); its process id, or -1.
  pid_t launch(const std::vector<std::string>& arguments = {});
  // The program `launch` starts instead of the build's own (a copy elsewhere writes its crash
  // report beside itself, not into the build folder).
  void setProgram(const std::string& path) { program_ = path; }
  // From the next launch on, the game's standard error goes to errorFile() instead of the
  // test's: a sanitizer report can then be looked for.
  void captureErrors() { captureErrors_ = true; }
  std::string errorFile() const { return root_ + "/stderr.txt"; }
  // Waits up to `ms` for a launched game to end: its exit code, -1 while it runs, -2 when it
  // was killed by a signal.
  int32_t waitForExit(pid_t pid, uint32_t ms);
  void kill(pid_t pid, int signal);
  // What a running process is doing: its state and signals, and where each thread sleeps. For
  // the message of a wait for its end that ran out.
  static std::string processState(pid_t pid);

  // The game's log as UTF-8 lines (records end in a carriage return in the file).
  std::vector<std::string> logLines() const;
  // Polls the log until a line starts with the text, up to `ms`.
  ::testing::AssertionResult waitForLog(const std::string& prefix, uint32_t ms) const;

  // The framebuffer file, mapped once the server has made it whole and kept; its valid() is
  // false until then. Polls read a few pixels through it without copying the screen.
  const ScreenFile& screen() const;
  // The screen's pixels from the framebuffer file; false while it cannot be read.
  bool readScreen(std::vector<ScreenColor>& pixels) const;
  ScreenColor pixel(const std::vector<ScreenColor>& pixels, int32_t x, int32_t y) const {
    return pixels[static_cast<size_t>(y) * width_ + x];
  }
  // Writes the screen as a PNG file; false when it cannot be read or written.
  bool saveScreen(const std::string& path) const;
  // Writes pixels read earlier from this screen as a PNG file.
  bool savePixels(const std::vector<ScreenColor>& pixels, const std::string& path) const;
  // The mean colour of a rectangle of the screen.
  ScreenColor meanColor(int32_t x, int32_t y, int32_t width, int32_t height) const;
  // Polls the screen until the rectangle's mean is within `tolerance` of the colour.
  ::testing::AssertionResult waitForColor(int32_t x, int32_t y, int32_t width, int32_t height,
                                          ScreenColor color, int32_t tolerance, uint32_t ms) const;

  // xdotool against the private screen; the output, and whether it ended with 0.
  bool xdotool(const std::vector<std::string>& arguments, std::string* output = nullptr) const;
  // The ids of the game's windows (by its class name or title).
  std::vector<std::string> gameWindows() const;
  // Waits for the game's window and gives it the keyboard (there is no window manager).
  ::testing::AssertionResult focusGame(uint32_t ms);
  void click(int32_t x, int32_t y) const;
  // Presses the left button at one point, moves to the other and lets go there.
  void drag(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY) const;
  void type(const std::string& text) const;
  void key(const std::string& keys) const;

  int32_t width() const { return width_; }
  int32_t height() const { return height_; }

  static void sleepMs(uint32_t ms);
  static uint64_t nowMs();

 private:
  std::vector<std::string> environment() const;
  // Whether the last launched game still runs, for failure messages.
  std::string gameState() const;

  int32_t width_;
  int32_t height_;
  std::string root_;
  pid_t server_ = -1;
  int32_t display_ = -1;
  // Why the X server did not start.
  std::string serverError_;
  pid_t game_ = -1;
  std::string gameWindow_;
  std::string program_;
  bool captureErrors_ = false;
  // Mapped once and kept: mapping the 5 MB screen anew for every read cost the test more CPU
  // in page faults than reading it.
  mutable std::unique_ptr<ScreenFile> screen_;
};

bool closeTo(const ScreenColor& a, const ScreenColor& b, int32_t tolerance);
inline bool operator==(const ScreenColor& a, const ScreenColor& b) {
  return a.red == b.red && a.green == b.green && a.blue == b.blue;
}
inline bool operator!=(const ScreenColor& a, const ScreenColor& b) {
  return !(a == b);
}

}  // namespace testing
}  // namespace yvo
