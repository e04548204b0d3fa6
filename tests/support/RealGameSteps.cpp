/*
 * Test steps for driving the real game: a 1024 x 768 design space is mapped onto the game's actual
 * screen so that clicks, pixel reads and colour comparisons line up with built scene layouts.
 * Screen checks either poll a condition or poll a region until it stops changing, and `waitFor`
 * supplies the timeout and the failure text. The players' file is written as plain XML before a
 * launch and read back afterwards, decoding UTF-16 when the game saved it that way. Launch helpers
 * mount the loading scene as the main menu so the game opens straight into a level. The focus
 * helpers use xdotool to hand the keyboard to an xmessage window and then back to the game.
 */
#include "tests/support/RealGameSteps.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/support/ScreenFile.h"
#include "tests/support/Wait.h"

namespace yvo {
namespace testing {

namespace {

// Every DesignRect is in these units; toScreenRect scales from them to the game's real width and
// height.
constexpr float kDesignWidth = 1024.0f;
constexpr float kDesignHeight = 768.0f;

// Appends a code point as UTF-8.
void appendUtf8(std::string& out, uint32_t c) {
  // The branch is chosen by range: one byte below 0x80, two below 0x800, three below 0x10000, four
  // otherwise. For example, 0xE9 becomes 0xC3 0xA9.
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// The element text from `open` up to its closing tag `close` ("" when absent).
std::string section(const std::string& text, const std::string& open, const std::string& close) {
  // The closing tag is searched for only after `open`, and the result stops before it. When there
  // is no closing tag, the rest of the text is returned.
  const size_t begin = text.find(open);
  if (begin == std::string::npos) return "";
  const size_t end = text.find(close, begin);
  return text.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

// The value of `attribute="..."` inside the first tag of `element`.
std::string attributeOf(const std::string& element, const std::string& attribute) {
  // Only the text before the first '>' is searched, so attributes of nested elements never match.
  // The leading space stops "Name" from matching inside a longer attribute name such as
  // "DisplayName".
  const size_t tagEnd = element.find('>');
  const std::string tag = element.substr(0, tagEnd);
  const std::string key = " " + attribute + "=\"";
  const size_t at = tag.find(key);
  if (at == std::string::npos) return "";
  const size_t from = at + key.size();
  return tag.substr(from, tag.find('"', from) - from);
}

// An empty player selects the common profile. Because the quote after the name is part of the
// search, only an exact name matches.
std::string playerSection(const std::string& profiles, const std::string& player) {
  if (player.empty()) return section(profiles, "<CommonProfile>", "</CommonProfile>");
  return section(profiles, "<Profile Name=\"" + player + "\"", "</Profile>");
}

}  // namespace

::testing::AssertionResult waitUntil(const std::function<bool()>& done, uint32_t ms,
                                     const char* file, int32_t line) {
  // Only the file name is kept, so the timeout message stays short.
  const std::string where = std::filesystem::path(file).filename().string();
  return waitFor("the condition at " + where + ":" + std::to_string(line), ms,
                 [&](std::string&) { return done(); });
}

void toScreenRect(const RealGame& game, const DesignRect& design, int32_t& x, int32_t& y,
                  int32_t& width, int32_t& height) {
  const float screenWidth = static_cast<float>(game.width());
  const float screenHeight = static_cast<float>(game.height());
  // This is uniform scaling by the tighter axis, with the rest split evenly as borders. On 1920 x
  // 1080 the scale is 1.40625 and left is 240, so design x = 100 lands at pixel 380.
  float scaleX = std::min(screenWidth / kDesignWidth, screenHeight / kDesignHeight);
  float scaleY = scaleX;
  // The game stretches a screen within a tenth of the design's aspect (1280 x 1024) instead of
  // boxing it.
  const float aspect = kDesignWidth / kDesignHeight;
  // For 1280 x 1024 the ratio is 1.25, which is 6.25 % away from 4:3. Both scales are then applied
  // separately (1.25 and 1.333), and left and top are 0.
  if (std::fabs(screenWidth / screenHeight - aspect) / aspect < 0.1f) {
    scaleX = screenWidth / kDesignWidth;
    scaleY = screenHeight / kDesignHeight;
  }
  const float left = (screenWidth - kDesignWidth * scaleX) / 2.0f;
  const float top = (screenHeight - kDesignHeight * scaleY) / 2.0f;
  // The casts truncate toward zero, so fractional pixels are dropped rather than rounded.
  x = static_cast<int32_t>(left + design.x * scaleX);
  y = static_cast<int32_t>(top + design.y * scaleY);
  width = static_cast<int32_t>(design.width * scaleX);
  height = static_cast<int32_t>(design.height * scaleY);
}

bool clickNode(RealGame& game, SceneLayout& layout, const std::string& sceneFile,
               const std::string& nodePath) {
  DesignRect rect;
  if (!layout.rectOf(sceneFile, nodePath, rect)) return false;
  // A zero-sized rectangle at the node's centre turns toScreenRect into a point mapping; the width
  // and height it returns are not used.
  const DesignRect centre{rect.centreX(), rect.centreY(), 0.0f, 0.0f};
  int32_t x = 0, y = 0, width = 0, height = 0;
  toScreenRect(game, centre, x, y, width, height);
  game.click(x, y);
  return true;
}

namespace {

// The pixels of a design rectangle, clipped to the screen, row by row, read through `pixel`.
template <typename Pixel>
std::vector<ScreenColor> regionOf(const RealGame& game, const DesignRect& design, Pixel pixel) {
  std::vector<ScreenColor> region;
  int32_t x = 0, y = 0, width = 0, height = 0;
  toScreenRect(game, design, x, y, width, height);
  // Each edge is clamped on its own. A rectangle lying wholly off screen ends up with right <=
  // left or bottom <= top, so the region comes back empty.
  const int32_t left = std::clamp(x, 0, game.width()), top = std::clamp(y, 0, game.height());
  const int32_t right = std::clamp(x + width, 0, game.width());
  const int32_t bottom = std::clamp(y + height, 0, game.height());
  if (right > left && bottom > top)
    region.reserve(static_cast<size_t>(right - left) * (bottom - top));
  for (int32_t j = top; j < bottom; ++j) {
    for (int32_t i = left; i < right; ++i) region.push_back(pixel(i, j));
  }
  return region;
}

}  // namespace

std::vector<ScreenColor> screenRegion(const RealGame& game, const std::vector<ScreenColor>& screen,
                                      const DesignRect& design) {
  // A reading whose size is not width x height came from another screen size. It yields an empty
  // region instead of indexing past its end.
  if (screen.size() != static_cast<size_t>(game.width()) * game.height()) return {};
  return regionOf(game, design, [&](int32_t x, int32_t y) { return game.pixel(screen, x, y); });
}

std::vector<ScreenColor> screenRegion(const RealGame& game, const DesignRect& design) {
  const ScreenFile& screen = game.screen();
  if (!screen.valid()) return {};
  return regionOf(game, design, [&](int32_t x, int32_t y) { return screen.pixel(x, y); });
}

int32_t changedPixels(const std::vector<ScreenColor>& a, const std::vector<ScreenColor>& b,
                      int32_t tolerance) {
  // Readings of different sizes, such as one empty and one full, count as the larger size changed,
  // so they can never pass as still.
  if (a.size() != b.size()) return static_cast<int32_t>(std::max(a.size(), b.size()));
  int32_t changed = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    if (!closeTo(a[i], b[i], tolerance)) ++changed;
  }
  return changed;
}

::testing::AssertionResult waitUntilStill(const RealGame& game, const DesignRect& design,
                                          uint32_t ms, int32_t* changed) {
  std::vector<ScreenColor> last = screenRegion(game, design);
  const std::string what = "a still region at " + std::to_string(static_cast<int32_t>(design.x)) +
                           "," + std::to_string(static_cast<int32_t>(design.y)) + " " +
                           std::to_string(static_cast<int32_t>(design.width)) + "x" +
                           std::to_string(static_cast<int32_t>(design.height));
  // Two readings 200 ms apart: the first check only takes the first reading.
  bool first = true;
  return waitFor(
      what, ms,
      [&](std::string& seen) {
        // The assignment yields false, so the first poll reports "not yet" without reading. This
        // lets the 200 ms interval pass after the reading taken before waitFor.
        if (first) return first = false;
        std::vector<ScreenColor> now = screenRegion(game, design);
        if (now.empty()) {
          seen = "an unreadable screen";
          return false;
        }
        // A tolerance of 0 makes stillness exact. Even a one-step colour change in a fade counts
        // as motion.
        const int32_t count = changedPixels(last, now, 0);
        if (changed) *changed = count;
        seen = std::to_string(count) + " pixels changing";
        // Each check compares with the reading just before it rather than the first one, so only
        // the last 200 ms must be unchanged.
        last.swap(now);
        return count == 0;
      },
      200);
}

ScreenColor screenMean(const RealGame& game, const std::vector<ScreenColor>& screen, int32_t x,
                       int32_t y, int32_t width, int32_t height) {
  // The origin is clamped, then the size is cut back to the screen's edge. A rectangle left with
  // no area, or an empty reading, gives the sentinel -1,-1,-1.
  x = std::clamp(x, 0, game.width());
  y = std::clamp(y, 0, game.height());
  width = std::min(width, game.width() - x);
  height = std::min(height, game.height() - y);
  if (width <= 0 || height <= 0 || screen.empty()) return {-1, -1, -1};
  int64_t r = 0, g = 0, b = 0;
  for (int32_t j = y; j < y + height; ++j) {
    for (int32_t i = x; i < x + width; ++i) {
      const ScreenColor& c = game.pixel(screen, i, j);
      r += c.red;
      g += c.green;
      b += c.blue;
    }
  }
  // The sums are 64-bit so that large areas cannot overflow. The mean is truncated by integer
  // division.
  const int64_t n = static_cast<int64_t>(width) * height;
  return {static_cast<int32_t>(r / n), static_cast<int32_t>(g / n), static_cast<int32_t>(b / n)};
}

bool regionShowsPicture(const RealGame& game, SceneLayout& layout,
                        const std::vector<ScreenColor>& screen, const std::string& picture, float x,
                        float y, int32_t left, int32_t top, int32_t width, int32_t height,
                        int32_t tolerance, const float* tint, ScreenColor& seen,
                        ScreenColor& wanted) {
  seen = {-1, -1, -1};
  // When the layout cannot give the picture's mean, the result is false and `seen` keeps its -1
  // sentinel.
  if (!layout.imageMean(picture, left, top, width, height, wanted)) return false;
  if (tint) {
    // The tint is applied per channel, rounding to nearest. For example, red 201 with tint 0.5
    // gives 100.5 + 0.5, which is 101.
    wanted = {static_cast<int32_t>(wanted.red * tint[0] + 0.5f),
              static_cast<int32_t>(wanted.green * tint[1] + 0.5f),
              static_cast<int32_t>(wanted.blue * tint[2] + 0.5f)};
  }
  // The sprite is drawn 1 : 1 from (x, y), so the picture's sub-rectangle sits at that point
  // offset by left and top.
  const DesignRect design{x + left, y + top, static_cast<float>(width), static_cast<float>(height)};
  int32_t sx = 0, sy = 0, sw = 0, sh = 0;
  toScreenRect(game, design, sx, sy, sw, sh);
  seen = screenMean(game, screen, sx, sy, sw, sh);
  return closeTo(seen, wanted, tolerance);
}

std::string colourText(const ScreenColor& colour) {
  return std::to_string(colour.red) + "," + std::to_string(colour.green) + "," +
         std::to_string(colour.blue);
}

std::string profileText(const RealGame& game) {
  // A missing file reads as no bytes, which is not UTF-16, so "" is returned.
  std::ifstream in(game.userDataFolder() + "/profile.dat", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // FF FE marks little-endian UTF-16. Any other start is returned byte for byte, which is how
  // writePlayersFile's output reads back.
  const bool utf16 = bytes.size() >= 2 && static_cast<uint8_t>(bytes[0]) == 0xFF &&
                     static_cast<uint8_t>(bytes[1]) == 0xFE;
  if (!utf16) return bytes;
  std::string text;
  // The loop starts after the two marker bytes. A trailing odd byte is dropped.
  for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
    uint32_t unit = static_cast<uint8_t>(bytes[i]) |
                    static_cast<uint32_t>(static_cast<uint8_t>(bytes[i + 1])) << 8;
    if (unit >= 0xD800 && unit < 0xDC00 && i + 3 < bytes.size()) {
      const uint32_t low = static_cast<uint8_t>(bytes[i + 2]) |
                           static_cast<uint32_t>(static_cast<uint8_t>(bytes[i + 3])) << 8;
      // A high surrogate joins with the next unit. For example, D83D DE00 gives 0x10000 + 0xF400 +
      // 0x200 = 0x1F600. A high surrogate with no following unit is encoded on its own.
      unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
      i += 2;
    }
    appendUtf8(text, unit);
  }
  return text;
}

void writePlayersFile(const RealGame& game, const std::string& player,
                      const std::string& parameters, const std::string& common) {
  // The folder is created first because ofstream does not create directories; without it, nothing
  // would be written.
  std::filesystem::create_directories(game.userDataFolder());
  std::ofstream(game.userDataFolder() + "/profile.dat", std::ios::binary)
      << "<?xml version=\"1.0\"?>\n<Profiles><CommonProfile><Parameters>" << common
      << "</Parameters></CommonProfile>"
         "<Profile Name=\""
      << player << "\" Active=\"true\"><Parameters>" << parameters
      << "</Parameters></Profile></Profiles>\n";
}

void mountLoadingAsMainMenu(const RealGame& game) {
  // The extra folder's files win over the content.
  const std::string scenes = game.workFolder() + "/extra/scenes";
  std::filesystem::create_directories(scenes);
  // copy_file without options fails when the target exists, so a second call on the same work
  // folder throws.
  std::filesystem::copy_file(RealGame::buildFolder() + "/assets/scenes/LoadingLevelScene.zscn",
                             scenes + "/MainMenuScene.zscn");
}

pid_t launchAtLevel(RealGame& game, const std::string& parameters, const std::string& common,
                    std::string* failure) {
  // The content, the extra scenes and the players' file must all be in place before launch, since
  // the game reads them at start. The player is always "Tester".
  game.linkContent(true, true);
  mountLoadingAsMainMenu(game);
  writePlayersFile(game, "Tester", parameters, common);
  const pid_t pid = game.launch({"extra"});
  const ::testing::AssertionResult focused = game.focusGame(RealGame::kStartMs);
  if (focused) return pid;
  if (failure) *failure = focused.message();
  // A launch whose window never took focus is ended here, so no stray game outlives the failure.
  endLaunch(game, pid);
  return -1;
}

void endLaunch(RealGame& game, pid_t pid) {
  // Nothing happens for pid -1 (a failed launchAtLevel) or when a zero-ms wait already returns
  // anything but -1. Otherwise the game is killed and then awaited for up to kStartMs.
  if (pid <= 0 || game.waitForExit(pid, 0) != -1) return;
  game.kill(pid, SIGKILL);
  game.waitForExit(pid, RealGame::kStartMs);
}

std::string profileValue(const std::string& profiles, const std::string& player,
                         const std::string& name) {
  const std::string parameters = playerSection(profiles, player);
  // Matching the space and the closing quote finds the exact name. rfind('<') steps back to that
  // parameter's own element, so for <int Name="LevelIndex" Value="3"/> the result is "3".
  const size_t at = parameters.find(" Name=\"" + name + "\"");
  if (at == std::string::npos) return "";
  const size_t tag = parameters.rfind('<', at);
  return attributeOf(parameters.substr(tag), "Value");
}

std::string profileAttribute(const std::string& profiles, const std::string& player,
                             const std::string& attribute) {
  // The section begins with the profile element's own tag, so this reads attributes such as
  // Active="true" of the profile itself.
  return attributeOf(playerSection(profiles, player), attribute);
}

std::vector<std::string> unexpectedErrors(const RealGame& game,
                                          const std::vector<std::string>& allowed) {
  std::vector<std::string> found;
  // Lines up to and including the audio line are skipped, because `started` is set only after the
  // check. Allowed texts are prefixes of the whole line, including "ERR: ", so an empty allowed
  // text passes every line.
  bool started = false;
  for (const std::string& line : game.logLines()) {
    if (started && line.compare(0, 5, "ERR: ") == 0 &&
        std::none_of(allowed.begin(), allowed.end(), [&line](const std::string& text) {
          return line.compare(0, text.size(), text) == 0;
        })) {
      found.push_back(line);
    }
    started = started || line.compare(0, 25, "INF: Using audio: OpenAL ") == 0;
  }
  return found;
}

// xmessage under its own name, so the search finds it and nothing of the game's.
constexpr const char* kFocusWindowName = "PlimovaFocusTaker";

std::string openFocusedWindow(const RealGame& game, uint32_t ms) {
  // A name of this call's own: a window that shows after the wait is given up on must be found
  // and ended, or it would take the keyboard later on (and other tests' windows left alone).
  static uint32_t calls = 0;
  // The process id and the call counter keep names apart across test processes and across calls
  // within one process.
  const std::string name =
      kFocusWindowName + std::to_string(getpid()) + "_" + std::to_string(++calls);
  // Through a shell that points its output elsewhere: the window outlives xdotool, and must not
  // hold the pipe xdotool's output is read from.
  const std::string command = "exec xmessage -name " + name + " -title " + name +
                              " -geometry +0-0 'Another program' >/dev/null 2>&1";
  // If xdotool cannot even start the shell, there is no window to wait for.
  if (!game.xdotool({"exec", "sh", "-c", command})) return "";
  std::string window;
  waitUntil(
      [&] {
        std::string output;
        if (!game.xdotool({"search", "--onlyvisible", "--name", name}, &output)) {
          return false;
        }
        // The first line of the search output is the first matching window id.
        window = output.substr(0, output.find('\n'));
        return !window.empty();
      },
      ms);
  // If no window showed or focusing failed, the xmessage started by this call is killed by its
  // unique name, so none lingers.
  if (!window.empty() && game.xdotool({"windowfocus", "--sync", window})) return window;
  // "[ ]" keeps the pattern from matching the command line that carries it.
  game.xdotool({"exec", "--sync", "pkill", "-f", "xmessage -name " + name + "[ ]"});
  return "";
}

bool closeFocusedWindow(RealGame& game, const std::string& window, uint32_t ms) {
  // This waits until the window has left the game's window list before giving focus back. The
  // refocus wait is at least kStartMs, even when `ms` is shorter.
  game.xdotool({"windowkill", window});
  const bool gone = waitUntil(
      [&] {
        const std::vector<std::string> windows = game.gameWindows();
        return std::find(windows.begin(), windows.end(), window) == windows.end();
      },
      ms);
  return gone && game.focusGame(std::max(ms, RealGame::kStartMs));
}

}  // namespace testing
}  // namespace yvo

namespace yvo {
namespace testing {

bool gameWindowGeometry(const RealGame& game, int32_t& x, int32_t& y, int32_t& width,
                        int32_t& height) {
  // Only the first of the game's windows is measured. Each sscanf must fill both of its numbers
  // for the result to be true.
  const std::vector<std::string> windows = game.gameWindows();
  std::string out;
  if (windows.empty() || !game.xdotool({"getwindowgeometry", windows.front()}, &out)) return false;
  // "Window N\n  Position: X,Y (screen: 0)\n  Geometry: WxH\n"
  const size_t position = out.find("Position: ");
  const size_t geometry = out.find("Geometry: ");
  if (position == std::string::npos || geometry == std::string::npos) return false;
  return std::sscanf(out.c_str() + position, "Position: %d,%d", &x, &y) == 2 &&
         std::sscanf(out.c_str() + geometry, "Geometry: %dx%d", &width, &height) == 2;
}

}  // namespace testing
}  // namespace yvo
