// The real game on a virtual screen of its own, with the built content and fresh data folders.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/device/files/CMemoryReadableFile.h"
#include "engine/device/files/CXmlStreamReader.h"
#include "engine/scene/NodeCreationContext.h"
#include "engine/video/CJpegImageReader.h"
#include "engine/video/CPngImageReader.h"
#include "engine/video/CSoftwareImage.h"
#include "game/app/GLogoList.h"
#include "tests/support/RealGame.h"
#include "tests/support/RealGameSteps.h"
#include "tests/support/SceneLayout.h"

namespace plimova {
namespace {

using yvo::testing::RealGame;
using yvo::testing::ScreenColor;

// The main menu's placeholder frame and the intro bar (design pixels, 1 : 1 on 1024 x 768).
// The main menu's sky is one colour down to y = 140 of the 1024 x 768 design; the intro shows
// the same picture dimmed.
const ScreenColor kMenuColor{0x2B, 0x1E, 0x4A};
constexpr int32_t kMenuBand[4] = {128, 16, 768, 96};
const ScreenColor kBarBack{0x24, 0x30, 0x3C};
constexpr int32_t kBarX = 312;
constexpr int32_t kBarY = 560;
constexpr int32_t kBarWidth = 400;
constexpr uint32_t kSwapMs = 400;

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

yvo::RefPointer<yvo::CSoftwareImage> decode(const std::string& path, bool jpeg) {
  std::string bytes = readFile(path);
  auto* block = new uint8_t[bytes.size() + 1];
  std::copy(bytes.begin(), bytes.end(), block);
  auto file = yvo::RefPointer<yvo::CMemoryReadableFile>::adopt(
      new yvo::CMemoryReadableFile(block, static_cast<int32_t>(bytes.size()), u"image", true));
  return yvo::RefPointer<yvo::CSoftwareImage>::adopt(
      jpeg ? yvo::CJpegImageReader::decodeJpeg(file.get(), yvo::NodeCreationContext())
           : yvo::CPngImageReader::decodePng(file.get(), yvo::NodeCreationContext()));
}

// Debug mode's access code, then ctrl+shift+s: the first screenshot's picture, or none when no
// file came within five seconds.
yvo::RefPointer<yvo::CSoftwareImage> debugScreenshot(RealGame& game) {
  game.type("wolfdawn");
  game.key("ctrl+shift+s");
  const std::string shot = game.userDataFolder() + "/screenshot0.jpg";
  if (!yvo::testing::waitUntil([&] { return std::filesystem::exists(shot); }, RealGame::kStartMs))
    return {};
  // The file appears before its last bytes are written.
  RealGame::sleepMs(300);
  return decode(shot, true);
}

ScreenColor centreOf(const yvo::CSoftwareImage* image, int32_t side) {
  int64_t r = 0, g = 0, b = 0;
  const int32_t x0 = image->getWidth() / 2 - side / 2;
  const int32_t y0 = image->getHeight() / 2 - side / 2;
  for (int32_t y = y0; y < y0 + side; ++y) {
    for (int32_t x = x0; x < x0 + side; ++x) {
      const yvo::Color c = image->getPixel(x, y);
      r += c.getRed();
      g += c.getGreen();
      b += c.getBlue();
    }
  }
  const int64_t n = static_cast<int64_t>(side) * side;
  return {static_cast<int32_t>(r / n), static_cast<int32_t>(g / n), static_cast<int32_t>(b / n)};
}

GLogoList builtLogos() {
  GLogoList list;
  const std::string bytes = readFile(RealGame::buildFolder() + "/assets/logos/Logos.xml");
  auto* block = new uint8_t[bytes.size() + 1];
  std::copy(bytes.begin(), bytes.end(), block);
  yvo::IReadableFile* file =
      new yvo::CMemoryReadableFile(block, static_cast<int32_t>(bytes.size()), u"Logos.xml", true);
  auto* reader = new yvo::CXmlStreamReader(file);
  file->release();
  list.load(*reader);
  reader->release();
  return list;
}

std::string text(const ScreenColor& c) {
  return std::to_string(c.red) + "," + std::to_string(c.green) + "," + std::to_string(c.blue);
}

// The filled width of the intro bar along its middle row: the fill's quad ends where the back
// shows again (its edge texels blend towards the border, so the fill colour itself is not
// what is counted).
int32_t barFill(const RealGame& game, const std::vector<ScreenColor>& pixels) {
  for (int32_t width = kBarWidth; width > 0; --width) {
    if (!yvo::testing::closeTo(game.pixel(pixels, kBarX + width - 1, kBarY + 8), kBarBack, 6)) {
      return width;
    }
  }
  return 0;
}

// An active player in the fresh data folder: without one the menu opens the player selection
// over itself and dims, and the menu's colours below are those of the undimmed menu. The
// player keeps the system's pointer, so the game's own cursor image covers no measured region.
// `common` holds parameters of the common profile.
void seedPlayer(const RealGame& game, bool fullScreen = true, const std::string& common = "") {
  std::filesystem::create_directories(game.userDataFolder());
  std::ofstream(game.userDataFolder() + "/profile.dat", std::ios::binary)
      << "<?xml version=\"1.0\"?>\n<Profiles><CommonProfile><Parameters>" << common
      << "</Parameters></CommonProfile>"
         "<Profile Name=\"Tester\" Active=\"true\"><Parameters>"
         "<bool Name=\"WindowsCursor\" Value=\"true\"/><bool Name=\"FullScreen\" Value=\""
      << (fullScreen ? "true" : "false") << "\"/></Parameters></Profile></Profiles>\n";
}

// The game window's client area on the screen, as xdotool reports it (there is no window
// manager, so no frame).
struct WindowArea {
  int32_t x = -1, y = -1, width = 0, height = 0;
};

WindowArea windowArea(const RealGame& game, const std::string& window) {
  std::string output;
  WindowArea area;
  if (!game.xdotool({"getwindowgeometry", "--shell", window}, &output)) return area;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    const size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    const std::string key = line.substr(0, equals);
    const int32_t value = std::atoi(line.c_str() + equals + 1);
    if (key == "X") area.x = value;
    if (key == "Y") area.y = value;
    if (key == "WIDTH") area.width = value;
    if (key == "HEIGHT") area.height = value;
  }
  return area;
}

size_t countLines(const RealGame& game, const std::string& line) {
  const std::vector<std::string> lines = game.logLines();
  return static_cast<size_t>(std::count(lines.begin(), lines.end(), line));
}

size_t countLinesStartingWith(const RealGame& game, const std::string& prefix) {
  const std::vector<std::string> lines = game.logLines();
  return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
    return l.compare(0, prefix.size(), prefix) == 0;
  }));
}

// The main menu's Quit, clicked once the menu has come to rest; whether the game then ended by
// itself with exit code 0.
bool quitByTheMenu(RealGame& game, pid_t pid) {
  yvo::testing::SceneLayout layout(RealGame::buildFolder() + "/assets");
  constexpr const char* kScene = "scenes/MainMenuScene.zscn";
  constexpr const char* kQuit = "Scene/Menu/QuitButton";
  yvo::testing::DesignRect quit;
  if (!layout.rectOf(kScene, kQuit, quit)) return false;
  yvo::testing::waitUntilStill(game, quit, 30000);
  return yvo::testing::clickNode(game, layout, kScene, kQuit) &&
         game.waitForExit(pid, RealGame::kStartMs) == 0;
}

// The log's warnings and errors other than OpenAL Soft not knowing the sound device the
// driver asks for first.
std::vector<std::string> warningsBeyondSound(const RealGame& game) {
  std::vector<std::string> found;
  for (const std::string& line : game.logLines()) {
    if (line.compare(0, 5, "WRN: ") != 0 && line.compare(0, 5, "ERR: ") != 0) continue;
    if (line == "ERR: Failed to open the OpenAL \"Generic Software\" audio device") continue;
    found.push_back(line);
  }
  return found;
}

class PlimovaGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::exists(RealGame::buildFolder() + "/plimova"));
    ASSERT_TRUE(std::filesystem::exists(RealGame::buildFolder() + "/assets.zca"));
  }
  void TearDown() override {
    for (pid_t pid : launched_) {
      if (game_ && game_->waitForExit(pid, 0) == -1) {
        game_->kill(pid, SIGKILL);
        game_->waitForExit(pid, RealGame::kStartMs);
      }
    }
    game_.reset();
  }
  RealGame& open(int32_t width, int32_t height) {
    game_ = std::make_unique<RealGame>(width, height);
    EXPECT_TRUE(game_->hasScreen());
    return *game_;
  }
  pid_t launch() {
    const pid_t pid = game_->launch();
    launched_.push_back(pid);
    return pid;
  }

  std::unique_ptr<RealGame> game_;
  std::vector<pid_t> launched_;
};

TEST_F(PlimovaGameTest, TheLogStartsWithTheBannerAndNamesTheMissingContent) {
  RealGame& game = open(1024, 768);
  game.linkContent(false, true);
  launch();
  ASSERT_TRUE(game.focusGame(RealGame::kStartMs));
  const std::string archive = "ERR: Could not create archive for: " + game.workFolder() + "/assets";
  ASSERT_TRUE(game.waitForLog(archive, RealGame::kStartMs));
  game.sleepMs(500);
  const std::vector<std::string> lines = game.logLines();
  ASSERT_GE(lines.size(), 3u);
  // The banner: a line of dashes, the start with its date and time, a line of dashes.
  EXPECT_EQ(lines[0].find_first_not_of('-'), std::string::npos) << lines[0];
  EXPECT_EQ(lines[1].compare(0, 17, "Logging started, "), 0) << lines[1];
  EXPECT_EQ(lines[2].find_first_not_of('-'), std::string::npos) << lines[2];
  const std::vector<std::string> wanted = {
      "INF: YVO Game Engine version 0.9.0", "INF: Using renderer: Direct3D 9.0",
      "INF: OpenGL Direct3D 9 layer opengl ", "INF: Using audio: ", archive};
  size_t at = 0;
  for (const std::string& prefix : wanted) {
    while (at < lines.size() && lines[at].compare(0, prefix.size(), prefix) != 0) ++at;
    EXPECT_LT(at, lines.size()) << "missing or out of order: " << prefix;
  }
  // The OpenAL driver asks for a device by a name OpenAL Soft does not know before it takes
  // the default one; that line is the audio driver's, not the game's.
  const std::string audioProbe = "ERR: Failed to open the OpenAL \"Generic Software\" audio device";
  for (const std::string& line : lines) {
    const bool warning = line.compare(0, 5, "WRN: ") == 0 || line.compare(0, 5, "ERR: ") == 0;
    if (!warning) continue;
    EXPECT_TRUE(line == archive || line == audioProbe) << line;
  }
}

TEST_F(PlimovaGameTest, LogosIntroAndMenuOnA1024By768Screen) {
  RealGame& game = open(1024, 768);
  game.linkContent(true, true);
  seedPlayer(game);
  GLogoList logos = builtLogos();
  ASSERT_EQ(logos.getCount(), 2u);
  ASSERT_TRUE(logos.getLogo(0).skippable);
  ASSERT_FALSE(logos.getLogo(1).skippable);
  auto card1 = decode(RealGame::buildFolder() + "/assets/" + logos.getLogo(0).image.c_str(), false);
  auto card2 = decode(RealGame::buildFolder() + "/assets/" + logos.getLogo(1).image.c_str(), false);
  ASSERT_TRUE(card1 && card2);
  const ScreenColor first = centreOf(card1.get(), 64);
  const ScreenColor second = centreOf(card2.get(), 64);

  const pid_t pid = launch();
  ASSERT_TRUE(game.focusGame(RealGame::kStartMs));
  std::string title;
  game.xdotool({"getwindowname", game.gameWindows().front()}, &title);
  EXPECT_EQ(title, "Plimova\n");

  // The first card fades in, drawn by Logo2's "Swap0".
  ASSERT_TRUE(game.waitForColor(480, 352, 64, 64, first, 12, 30000))
      << text(game.meanColor(480, 352, 64, 64)) << " against " << text(first);
  // A click on the skippable card brings the next one well before its time. The first frames
  // of a fresh OpenGL context are slow (shader compilation): the click waits for them to pass.
  RealGame::sleepMs(300);
  const uint64_t clicked = RealGame::nowMs();
  game.click(512, 384);
  // The moment the first card starts to leave, the second has been taken up.
  uint64_t leaving = 0;
  while (RealGame::nowMs() - clicked < 3000) {
    if (!yvo::testing::closeTo(game.meanColor(480, 352, 64, 64), first, 12)) {
      leaving = RealGame::nowMs();
      break;
    }
  }
  ASSERT_NE(leaving, 0u);
  ASSERT_TRUE(game.waitForColor(480, 352, 64, 64, second, 12, 30000));
  const uint64_t latency = RealGame::nowMs() - clicked;
  EXPECT_LT(latency, static_cast<uint64_t>(logos.getLogo(0).time));
  // With the sanitizers and a software renderer the new card's first frames are slow; the
  // swap itself is the state's fade.
  if (latency > kSwapMs + 200u) std::printf("swap after a click took %u ms\n", unsigned(latency));
  // Clicks on the unskippable card change nothing: clicked every 50 ms it stays for most of
  // its time (a skip would end it within a frame or two). The slow first frames of each new
  // picture may eat into the time it shows, so the bound leaves room for them.
  const uint64_t visible = RealGame::nowMs();
  int32_t clicks = 0;
  // The first click goes in at once: the card was just seen, and on a loaded machine reading
  // the screen back can take longer than a click.
  do {
    game.click(512, 384);
    ++clicks;
    RealGame::sleepMs(50);
  } while (RealGame::nowMs() - visible < 3000 &&
           yvo::testing::closeTo(game.meanColor(480, 352, 64, 64), second, 12));
  const uint64_t stayed = RealGame::nowMs() - visible;
  EXPECT_GE(stayed, static_cast<uint64_t>(logos.getLogo(1).time) / 2) << clicks << " clicks";
  EXPECT_LE(stayed, static_cast<uint64_t>(logos.getLogo(1).time) + 200u);

  // The intro's bar grows in steps of 8 and never shrinks; then the menu shows.
  int32_t last = 0;
  bool sawBar = false;
  const uint64_t until = RealGame::nowMs() + 30000;
  std::vector<ScreenColor> pixels;
  while (RealGame::nowMs() < until) {
    if (!game.readScreen(pixels)) continue;
    if (yvo::testing::closeTo(game.pixel(pixels, 512, 100), kMenuColor, 12)) break;
    const int32_t fill = barFill(game, pixels);
    if (fill > 0) sawBar = true;
    if (sawBar) {
      EXPECT_EQ(fill % 8, 0) << fill;
      EXPECT_GE(fill, last);
      last = std::max(last, fill);
      // A full bar ends the intro; the frames of the switch to the menu are no bar at all.
      if (last == kBarWidth) break;
    }
    RealGame::sleepMs(15);
  }
  EXPECT_TRUE(sawBar);
  // The menu's scene loads once the bar is full: with the sanitizers, on a machine whose every
  // core was busy, it showed four to five seconds later.
  EXPECT_TRUE(game.waitForColor(kMenuBand[0], kMenuBand[1], kMenuBand[2], kMenuBand[3], kMenuColor,
                                6, 30000));

  // Quit through the default driver, Direct3D 9: the game ends cleanly, and nothing on the way
  // (the last frame's present among it) logged a warning.
  EXPECT_TRUE(quitByTheMenu(game, pid));
  for (const std::string& line : warningsBeyondSound(game)) ADD_FAILURE() << line;
}

TEST_F(PlimovaGameTest, ASecondCopyLeavesAtOnceAndAKilledOneBlocksNothing) {
  RealGame& game = open(1024, 768);
  game.linkContent(true, true);
  const uint64_t firstLaunched = RealGame::nowMs();
  const pid_t first = launch();
  ASSERT_TRUE(game.focusGame(RealGame::kStartMs));
  const uint64_t firstWindowMs = RealGame::nowMs() - firstLaunched;
  const uint64_t started = RealGame::nowMs();
  const pid_t second = launch();
  EXPECT_EQ(game.waitForExit(second, RealGame::kStartMs), 0);
  // At once: in less time than the first copy took to show its window. A fixed second was
  // missed by 18 ms on two busy cores, where starting any sanitized program takes that long.
  const uint64_t secondLeftMs = RealGame::nowMs() - started;
  EXPECT_LT(secondLeftMs, firstWindowMs);
  EXPECT_EQ(game.gameWindows().size(), 1u);
  game.kill(first, SIGKILL);
  EXPECT_EQ(game.waitForExit(first, RealGame::kStartMs), -2);
  const pid_t third = launch();
  EXPECT_TRUE(game.focusGame(RealGame::kStartMs));
  EXPECT_EQ(game.waitForExit(third, 500), -1);
}

// A lock folder the game cannot use is no second copy: the lock goes to the temporary folder,
// and when that cannot be used either the game still runs and says why in its log.
TEST_F(PlimovaGameTest, AnUnusableRuntimeFolderStillOpensTheMainMenu) {
  struct Case {
    bool temporaryUsable;
  };
  for (const Case c : {Case{true}, Case{false}}) {
    SCOPED_TRACE(c.temporaryUsable ? "temporary folder usable" : "no usable folder");
    RealGame& game = open(1024, 768);
    game.linkContent(true, true);
    seedPlayer(game);
    // The runtime folder the game is pointed at does not exist.
    std::filesystem::remove_all(game.root() + "/run");
    const std::string temporary = game.root() + (c.temporaryUsable ? "/tmp" : "/no-tmp");
    if (c.temporaryUsable) std::filesystem::create_directories(temporary);
    const char* saved = std::getenv("TMPDIR");
    const std::string savedText = saved ? saved : "";
    ::setenv("TMPDIR", temporary.c_str(), 1);
    const pid_t first = launch();
    if (saved) {
      ::setenv("TMPDIR", savedText.c_str(), 1);
    } else {
      ::unsetenv("TMPDIR");
    }
    ASSERT_TRUE(game.focusGame(RealGame::kStartMs));
    EXPECT_TRUE(game.waitForColor(kMenuBand[0], kMenuBand[1], kMenuBand[2], kMenuBand[3],
                                  kMenuColor, 6, 180000));
    EXPECT_EQ(game.waitForExit(first, 0), -1);
    const std::string lock = "Plimova Game Instance." + std::to_string(::getuid()) + ".lock";
    const std::string warning = "WRN: Running without the single-instance lock: " + game.root() +
                                "/run/Plimova Game Instance.lock: No such file or directory; " +
                                temporary + "/" + lock + ": No such file or directory";
    bool warned = false;
    for (const std::string& line : game.logLines()) warned = warned || line == warning;
    EXPECT_EQ(warned, !c.temporaryUsable) << warning;
    EXPECT_EQ(std::filesystem::exists(temporary + "/" + lock), c.temporaryUsable);
    game.kill(first, SIGKILL);
    game.waitForExit(first, RealGame::kStartMs);
  }
}

// A players' file broken inside its second player: the game starts with the first, active
// player and keeps the file as it was beside it, named in the log.
TEST_F(PlimovaGameTest, ADamagedPlayersFileIsKeptAsideAndTheGameStartsWithWhatWasRead) {
  RealGame& game = open(1024, 768);
  game.linkContent(true, true);
  std::string bytes =
      "<?xml version=\"1.0\"?>\n<Profiles><CommonProfile><Parameters/></CommonProfile>"
      "<Profile Name=\"Tester\" Active=\"true\"><Parameters>"
      "<bool Name=\"WindowsCursor\" Value=\"true\"/></Parameters></Profile>"
      "<Profile Name=\"Second\"><Parameters><int Name=\"LevelIndex\" Value=\"5\"/>"
      "</Parameters></Profile></Profiles>\n";
  bytes[bytes.find("LevelIndex")] = '\0';
  std::filesystem::create_directories(game.userDataFolder());
  std::ofstream(game.userDataFolder() + "/profile.dat", std::ios::binary) << bytes;
  launch();
  ASSERT_TRUE(game.focusGame(RealGame::kStartMs));
  // The menu undimmed: the active player was read.
  EXPECT_TRUE(game.waitForColor(kMenuBand[0], kMenuBand[1], kMenuBand[2], kMenuBand[3], kMenuColor,
                                6, 180000));
  std::string copy;
  for (const auto& entry : std::filesystem::directory_iterator(game.userDataFolder())) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("profile.dat.damaged-", 0) == 0) copy = entry.path().string();
  }
  ASSERT_FALSE(copy.empty());
  EXPECT_EQ(readFile(copy), bytes);
  // The zero ends the text inside the second player's first tag, on the second line.
  const size_t tag = bytes.rfind('<', bytes.find('\0'));
  const std::string line = "ERR: Damaged players' file " + game.userDataFolder() +
                           "/profile.dat: reading stopped at line 2, column " +
                           std::to_string(tag - bytes.find('\n')) +
                           " (the text ends inside a tag); read 1 player before the damage; "
                           "copy kept as " +
                           copy;
  EXPECT_TRUE(game.waitForLog(line, RealGame::kStartMs)) << line;
}

TEST_F(PlimovaGameTest, TheAccessCodeThenControlShiftSTakesAScreenshot) {
  RealGame& game = open(1024, 768);
  game.linkContent(true, true);
  seedPlayer(game);
  launch();
  ASSERT_TRUE(game.focusGame(RealGame::kStartMs));
  ASSERT_TRUE(game.waitForColor(kMenuBand[0], kMenuBand[1], kMenuBand[2], kMenuBand[3], kMenuColor,
                                6, 180000));
  auto image = debugScreenshot(game);
  ASSERT_TRUE(image);
  EXPECT_TRUE(
      yvo::testing::closeTo(centreOf(image.get(), 64), game.meanColor(480, 352, 64, 64), 12));
}

// Windowed, the game sits away from the screen's corner: a resize resets the Direct3D device
// and the menu is drawn on at the new size, and a screenshot holds the window, not the corner.
TEST_F(PlimovaGameTest, AWindowedGameResizedResetsItsDeviceAndDrawsOn) {
  RealGame& game = open(1280, 1024);
  game.linkContent(true, true);
  seedPlayer(game, false);
  launch();
  ASSERT_TRUE(game.focusGame(RealGame::kStartMs));
  const std::string window = game.gameWindows().front();
  WindowArea area = windowArea(game, window);
  ASSERT_EQ(area.width, 1024);
  ASSERT_EQ(area.height, 768);
  ASSERT_TRUE(area.x > 0 || area.y > 0) << area.x << "," << area.y;
  ASSERT_TRUE(game.waitForColor(area.x + kMenuBand[0], area.y + kMenuBand[1], kMenuBand[2],
                                kMenuBand[3], kMenuColor, 6, 180000));

  auto image = debugScreenshot(game);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->getWidth(), 1024);
  EXPECT_EQ(image->getHeight(), 768);
  EXPECT_TRUE(yvo::testing::closeTo(centreOf(image.get(), 64),
                                    game.meanColor(area.x + 480, area.y + 352, 64, 64), 12));

  const std::string reset = "INF: Resetting D3D9 device.";
  const size_t resets = countLines(game, reset);
  ASSERT_TRUE(game.xdotool({"windowsize", "--sync", window, "800", "600"}));
  const uint64_t resetUntil = RealGame::nowMs() + RealGame::kStartMs;
  while (countLines(game, reset) == resets && RealGame::nowMs() < resetUntil) {
    RealGame::sleepMs(20);
  }
  EXPECT_GT(countLines(game, reset), resets);
  area = windowArea(game, window);
  ASSERT_EQ(area.width, 800);
  ASSERT_EQ(area.height, 600);
  // 800 x 600 is the design scaled by 0.78125 on both axes: no bars.
  const double scale = 800.0 / 1024.0;
  EXPECT_TRUE(game.waitForColor(area.x + static_cast<int32_t>(kMenuBand[0] * scale),
                                area.y + static_cast<int32_t>(kMenuBand[1] * scale),
                                static_cast<int32_t>(kMenuBand[2] * scale),
                                static_cast<int32_t>(kMenuBand[3] * scale), kMenuColor, 6, 30000))
      << game.saveScreen(game.root() + "/resized.png");
  for (const std::string& line : game.logLines()) {
    EXPECT_NE(line.compare(0, 5, "WRN: "), 0) << line;
  }
}

// Video driver 1 in the common profile draws through the Direct3D 8 layer. In debug mode 'D'
// steps on to Direct3D 9, OpenGL and Direct3D 8 again: each driver takes over without falling
// back, and the menu is drawn on with the same colours, letter-boxed on the desktop-sized
// screen: black bars left and right, the picture filling all between them.
TEST_F(PlimovaGameTest, DriverOneDrawsThroughDirect3D8AndDebugModeCyclesTheDrivers) {
  RealGame& game = open(1920, 1080);
  game.linkContent(true, true);
  seedPlayer(game, true, "<int Name=\"VideoDriver\" Value=\"1\"/>");
  const pid_t pid = launch();
  ASSERT_TRUE(game.focusGame(RealGame::kStartMs));
  // The design scaled by 1080 / 768 and centred: bars of 240 columns left and right.
  constexpr int32_t kBar = 240;
  const double scale = 1080.0 / 768.0;
  const auto menuDrawn = [&game, scale](uint32_t ms) {
    return game.waitForColor(kBar + static_cast<int32_t>(kMenuBand[0] * scale),
                             static_cast<int32_t>(kMenuBand[1] * scale),
                             static_cast<int32_t>(kMenuBand[2] * scale),
                             static_cast<int32_t>(kMenuBand[3] * scale), kMenuColor, 6, ms);
  };
  // A frame kept from before would not answer the pointer: "Play" lights up under it and goes
  // back when it leaves. The part measured lies away from the pointer.
  const auto playAnswersThePointer = [&game, scale]() {
    const auto at = [scale](int32_t design) { return static_cast<int32_t>(design * scale); };
    const int32_t x = kBar + at(800), y = at(275), width = at(100), height = at(40);
    game.xdotool({"mousemove", std::to_string(kBar / 2), "540"});
    RealGame::sleepMs(500);
    // Just after a switch of driver a busy machine may still be bringing the menu in: the colour
    // taken as idle is one that holds.
    yvo::testing::waitUntilStill(game, yvo::testing::DesignRect{800, 275, 100, 40}, 30000);
    const ScreenColor idle = game.meanColor(x, y, width, height);
    game.xdotool({"mousemove", std::to_string(kBar + at(680)), std::to_string(at(295))});
    const bool lit = yvo::testing::waitUntil(
        [&] { return !yvo::testing::closeTo(game.meanColor(x, y, width, height), idle, 8); },
        30000);
    game.xdotool({"mousemove", std::to_string(kBar / 2), "540"});
    return lit && game.waitForColor(x, y, width, height, idle, 4, 30000);
  };
  const auto blackBars = [&game]() {
    std::vector<ScreenColor> pixels;
    if (!game.readScreen(pixels)) return false;
    const auto black = [&](int32_t x, int32_t y) {
      const ScreenColor c = game.pixel(pixels, x, y);
      return c.red == 0 && c.green == 0 && c.blue == 0;
    };
    for (int32_t y = 0; y < 1080; y += 4) {
      for (int32_t x : {0, kBar / 2, kBar - 1, 1920 - kBar, 1920 - kBar / 2, 1919}) {
        if (!black(x, y)) return false;
      }
    }
    // The picture reaches the bars: nothing black between them.
    for (int32_t y = 0; y < 1080; y += 60) {
      for (int32_t x = kBar; x < 1920 - kBar; x += 8) {
        if (black(x, y)) return false;
      }
    }
    return true;
  };
  // The renderer line comes before the device is made: a failed one is told by the fallback.
  const auto fellBack = [&game]() {
    for (const std::string& line : game.logLines()) {
      if (line.find("Using OpenGL instead") != std::string::npos) return true;
    }
    return false;
  };
  ASSERT_TRUE(game.waitForLog("INF: Using renderer: Direct3D 8.1", RealGame::kStartMs));
  ASSERT_TRUE(menuDrawn(180000));
  ASSERT_FALSE(fellBack());
  EXPECT_TRUE(blackBars());
  EXPECT_TRUE(playAnswersThePointer());

  game.type("wolfdawn");
  for (const char* renderer : {"Direct3D 9.0", "OpenGL", "Direct3D 8.1"}) {
    SCOPED_TRACE(renderer);
    // OpenGL's line goes on with its version.
    const std::string line = std::string("INF: Using renderer: ") + renderer;
    const size_t before = countLinesStartingWith(game, line);
    game.key("d");
    ASSERT_TRUE(yvo::testing::waitUntil([&] { return countLinesStartingWith(game, line) > before; },
                                        RealGame::kStartMs));
    ASSERT_EQ(countLinesStartingWith(game, line), before + 1);
    EXPECT_TRUE(menuDrawn(30000));
    ASSERT_FALSE(fellBack());
    EXPECT_TRUE(blackBars());
    EXPECT_TRUE(playAnswersThePointer());
  }
  for (const std::string& line : game.logLines()) {
    EXPECT_NE(line.compare(0, 5, "WRN: "), 0) << line;
  }
  // Two more presses bring OpenGL back; the menu's Quit ends the game through it with nothing
  // more logged.
  for (const char* renderer : {"Direct3D 9.0", "OpenGL"}) {
    const std::string line = std::string("INF: Using renderer: ") + renderer;
    const size_t before = countLinesStartingWith(game, line);
    game.key("d");
    ASSERT_TRUE(
        yvo::testing::waitUntil([&] { return countLinesStartingWith(game, line) > before; }, 60000))
        << renderer;
  }
  ASSERT_TRUE(menuDrawn(30000));
  EXPECT_TRUE(quitByTheMenu(game, pid));
  for (const std::string& line : warningsBeyondSound(game)) ADD_FAILURE() << line;
}

// A crash at any time leaves the crash report beside the program and ends the game with a code
// that says so. The signal is sent from outside, as the system sends it for a bad access: the
// game has no way of its own to crash. The program runs from a copy in the test's folder, so
// the report lands there; PLIMOVA_PROGRAM names another build's program (a release one).
TEST_F(PlimovaGameTest, ACrashLeavesItsReportBesideTheProgramAndEndsWithTheSignalsCode) {
  const char* other = std::getenv("PLIMOVA_PROGRAM");
  const std::string source = other && *other ? other : RealGame::buildFolder() + "/plimova";
  struct Case {
    int signal;
    const char* name;
  };
  for (const Case& crash : {Case{SIGSEGV, "SIGSEGV"}, Case{SIGABRT, "SIGABRT"}}) {
    SCOPED_TRACE(crash.name);
    RealGame& game = open(1024, 768);
    game.linkContent(true, true);
    seedPlayer(game);
    const std::string folder = game.root() + "/bin";
    const std::string program = folder + "/plimova";
    std::filesystem::create_directories(folder);
    std::error_code linked;
    std::filesystem::create_hard_link(source, program, linked);
    // Another file system takes a copy.
    if (linked) {
      ASSERT_TRUE(std::filesystem::copy_file(source, program));
    }
    game.setProgram(program);
    const pid_t pid = launch();
    ASSERT_TRUE(game.focusGame(RealGame::kStartMs));
    // The main loop runs once the window has its size.
    ASSERT_TRUE(game.waitForLog("INF: Resizing window", RealGame::kStartMs));
    RealGame::sleepMs(500);
    game.kill(pid, crash.signal);
    // The shell's code for a program ended by the signal.
    const int32_t status = game.waitForExit(pid, RealGame::kStartMs);
    EXPECT_EQ(status, 128 + crash.signal)
        << (status == -1 ? "still running after the signal: " + RealGame::processState(pid)
                         : std::string());

    std::vector<std::string> reports;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      const std::string name = entry.path().filename().string();
      if (name.compare(0, 8, "plimova.") == 0 && name.size() > 12 &&
          name.compare(name.size() - 4, 4, ".dmp") == 0) {
        reports.push_back(entry.path().string());
      }
    }
    ASSERT_EQ(reports.size(), 1u);
    const std::string report = readFile(reports[0]);
    EXPECT_EQ(report.compare(0, 31, "There was an unexpected error.\n"), 0) << report;
    EXPECT_NE(report.find("Signal: " + std::to_string(crash.signal) + " (" + crash.name + ")\n"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("Program: " + program + "\n"), std::string::npos) << report;
    EXPECT_NE(report.find("Backtrace:\n"), std::string::npos) << report;
    game_.reset();
    launched_.clear();
  }
}

}  // namespace
}  // namespace plimova
