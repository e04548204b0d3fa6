// A soak of the real game: a seeded random player goes through the menus, level 1 and level 2
// (a player whose "MaxUnlockedLevelIndex" is 1) with clicks, drags, keys, Esc and another
// window taking the keyboard, most of it on the level's play area. The game must never end
// by itself, write no sanitizer report or crash report, and still answer at the end: it is
// taken back to the main menu and quits through its button with exit code 0.
//
// PLIMOVA_SOAK_SECONDS sets the playing time (120 by default), PLIMOVA_SOAK_SEED the seed
// (a fresh one by default); the seed is printed first, so a failing run can be played again.
// PLIMOVA_SOAK_DAY (e.g. 4.5) plays that day and the next in place of 1.1 and 1.2, from a
// player who has just reached it, through each day's shop; where the club has a machine with
// a panel, its buttons are clicked and the pointer then moves away.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "tests/support/EndToEndScript.h"
#include "tests/support/RealGame.h"
#include "tests/support/RealGameSteps.h"
#include "tests/support/SceneLayout.h"

namespace plimova {
namespace soak_display {

using yvo::testing::DesignRect;
using yvo::testing::EndToEndScript;
using yvo::testing::RealGame;
using yvo::testing::SceneLayout;
using yvo::testing::ScreenColor;

constexpr int32_t kLevelsPerAct = 11;
// One round of the schedule: the menus, then level 1, then level 2. A longer soak plays rounds
// one after the other; a shorter one is a single round of its own length.
constexpr uint64_t kRoundMs = 120000;
// How long past its time a soak may go on to reach a level it has not played yet (a loaded
// machine loads levels slowly).
constexpr uint64_t kOvertimeMs = 240000;
// A screen the player does not know (a transition, the logos) is left with Esc after this.
constexpr uint64_t kUnknownPatienceMs = 8000;
// How long an Esc that leaves a level waits for the in-game menu before it is pressed again.
constexpr uint64_t kMenuPatienceMs = 5000;
// Where the pointer waits while the screen is read: no button lies there.
constexpr int32_t kParkX = 1020;
constexpr int32_t kParkY = 764;
// The top of the club below the HUD.
constexpr int32_t kPlayTop = 90;

uint64_t environmentNumber(const char* name, uint64_t fallback) {
  const char* text = std::getenv(name);
  if (!text || !*text) return fallback;
  char* end = nullptr;
  const unsigned long long value = std::strtoull(text, &end, 10);
  return end && *end == '\0' ? value : fallback;
}

std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Crash reports the build's program writes beside itself.
std::set<std::string> crashReports() {
  std::set<std::string> found;
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(RealGame::buildFolder(), ignored)) {
    const std::string name = entry.path().filename().string();
    if (name.compare(0, 8, "plimova.") == 0 && name.size() > 12 &&
        name.compare(name.size() - 4, 4, ".dmp") == 0) {
      found.insert(entry.path().string());
    }
  }
  return found;
}

enum class Screen {
  Unknown,
  Loading,
  MainMenu,
  Options,
  SelectPlayer,
  LowBack,
  Award,
  Map,
  Card,
  InGameMenu,
  Results,
  Shop,
  Level
};

const char* screenName(Screen screen) {
  static const char* const kNames[] = {"unknown", "loading", "main menu", "options", "player",
                                       "back",    "award",   "map",       "card",    "game menu",
                                       "results", "shop",    "level"};
  return kNames[static_cast<int>(screen)];
}

// What the schedule asks for now.
enum class Phase { Menus, Level1, Level2 };

// A point of the level's floor where a location stands, read from the built level.
struct Spot {
  int32_t x = 0;
  int32_t y = 0;
};

// The first of the two days played: its act, and its number in the levels file.
struct SoakDay {
  int32_t act = 1;
  int32_t level = 1;
  std::string name = "1.1";
};

// "A.D" with A an act (1 to 4) and D one of its days (1 to 9, as the next day is played too);
// false on anything else.
bool readSoakDay(const char* text, SoakDay& day) {
  if (!text || !*text) return true;
  int32_t act = 0, number = 0;
  char rest = 0;
  if (std::sscanf(text, "%d.%d%c", &act, &number, &rest) != 2 || act < 1 || act > 4 || number < 1 ||
      number > 9) {
    return false;
  }
  day.act = act;
  day.level = (act - 1) * kLevelsPerAct + number;
  day.name = text;
  return true;
}

// The map's button of a day: its number within the act.
std::string mapButton(const SoakDay& day, int32_t next) {
  return std::to_string((day.level - 1) % kLevelsPerAct + 1 + next);
}

class SoakPlayer {
 public:
  SoakPlayer(RealGame& game, EndToEndScript& points, uint32_t seed, bool firstDays)
      : game_(game), points_(points), random_(seed), firstDays_(firstDays) {}

  // The level's locations, from the built level file; false when it lacks one.
  bool readLevel(const std::string& levelFile) {
    const std::string text = readText(levelFile);
    auto spot = [&](const char* name, Spot& out) {
      // A location's position is its middle on the floor.
      const size_t at = text.find("Name=\"Name\" Value=\"" + std::string(name) + "\"");
      const std::string key = "Name=\"Position\" Value=\"";
      const size_t position = at == std::string::npos ? at : text.find(key, at);
      float x = 0.0f, y = 0.0f;
      if (position == std::string::npos ||
          std::sscanf(text.c_str() + position + key.size(), "%f;%f", &x, &y) != 2) {
        std::printf("soak: no %s in %s\n", name, levelFile.c_str());
        return false;
      }
      EndToEndScript::toScreen(game_, x, y, out.x, out.y);
      return true;
    };
    queue_.resize(4);
    pads_.resize(2);
    const bool all = spot("Queue1", queue_[0]) && spot("Queue2", queue_[1]) &&
                     spot("Queue3", queue_[2]) && spot("Queue4", queue_[3]) &&
                     spot("DancePad1", pads_[0]) && spot("DancePad2", pads_[1]) &&
                     spot("TowelShelf", shelf_) && spot("WaterBar", bar_) && spot("Hero", hero_) &&
                     spot("RecycleBin", bin_);
    // Only the last club has the machine.
    machine_ = text.find("Name=\"Name\" Value=\"EnergyDrinkMachine\"") != std::string::npos &&
               spot("EnergyDrinkMachine", machineSpot_);
    return all;
  }

  Screen classify() {
    std::vector<ScreenColor> screen;
    if (!game_.readScreen(screen)) return Screen::Unknown;
    auto shows = [&](const char* point) { return points_.showsIn(game_, screen, point); };
    // Cards and menus over a scene first, then the scenes below them.
    // The player selection's OK lies where the options' BackButton's key pixels are.
    if (shows("Resume") || shows("ResumeLit")) return Screen::InGameMenu;
    if (shows("PlayerOk")) return Screen::SelectPlayer;
    if (shows("OptionsBack")) return Screen::Options;
    if (shows("AwardBack")) return Screen::Award;
    if (shows("ResultRestart")) return Screen::Results;
    if (shows("LowBack") || shows("CreditsBack")) return Screen::LowBack;
    if (shows("CardPanel")) return Screen::Card;
    // The shop's panel has the look of the heads-up display's: its own button first.
    if (shows("ShopContinue")) return Screen::Shop;
    if (shows("HudPanel")) return Screen::Level;
    if (shows("NewGame")) return Screen::MainMenu;
    if ((shows("Level1") || shows("Level1Current")) && (shows("Level2") || shows("Level2Current")))
      return Screen::Map;
    if (shows("LoadingBar")) return Screen::Loading;
    return Screen::Unknown;
  }

  // One move of the player on the screen it sees, towards what the phase asks for.
  void act(Screen screen, Phase phase) {
    if (screen != Screen::Unknown && screen != Screen::Loading) unknownSince_ = 0;
    switch (screen) {
      case Screen::MainMenu:
        return mainMenu(phase);
      case Screen::Options:
        if (chance(0.2)) clickPoint("OptionsMute");
        return clickPoint("OptionsBack");
      case Screen::SelectPlayer:
        return clickPoint("PlayerOk");
      case Screen::LowBack: {
        pause(200, 1500);
        std::vector<ScreenColor> screen;
        const bool credits =
            game_.readScreen(screen) && points_.showsIn(game_, screen, "CreditsBack");
        return clickPoint(credits ? "CreditsBack" : "LowBack");
      }
      case Screen::Award:
        pause(200, 1500);
        return clickPoint("AwardBack");
      case Screen::Map:
        return map(phase);
      case Screen::Card:
        return card();
      case Screen::InGameMenu:
        return inGameMenu(phase);
      case Screen::Results:
        return results(phase);
      case Screen::Shop:
        // Days 1.1 and 1.2 have no shop before them: one before a later day leads back to the
        // map, unless the soak plays later days.
        pause(200, 1500);
        return clickPoint(firstDays_ || phase == Phase::Menus ? "ShopMap" : "ShopContinue");
      case Screen::Level:
        return level(phase);
      case Screen::Loading:
      case Screen::Unknown:
        return waitOrEscape();
    }
  }

  // The level the player chose on the map (1 or 2), 0 when none.
  int32_t playing() const { return playing_; }
  void park() { xdotool({"mousemove", std::to_string(kParkX), std::to_string(kParkY)}); }
  void note(const std::string& text) {
    trace_.push_back(std::to_string(RealGame::nowMs() - started_) + " ms: " + text);
    if (echo_) std::printf("soak: %s\n", trace_.back().c_str());
    if (trace_.size() > 80) trace_.pop_front();
    ++actions_;
  }
  std::string trace() const {
    std::string text;
    for (const std::string& line : trace_) text += "  " + line + "\n";
    return text;
  }
  uint64_t actions() const { return actions_; }
  void clickPoint(const char* name) {
    const DesignRect& rect = points_.points().at(name).rect;
    int32_t x = 0, y = 0;
    EndToEndScript::toScreen(game_, rect.centreX(), rect.centreY(), x, y);
    note(std::string("click ") + name);
    game_.click(x, y);
  }
  void key(const std::string& keys) {
    note("key " + keys);
    game_.key(keys);
  }

 private:
  bool chance(double p) { return std::uniform_real_distribution<double>(0.0, 1.0)(random_) < p; }
  int32_t between(int32_t low, int32_t high) {
    return std::uniform_int_distribution<int32_t>(low, high)(random_);
  }
  void pause(int32_t low, int32_t high) {
    RealGame::sleepMs(static_cast<uint32_t>(between(low, high)));
  }
  bool xdotool(const std::vector<std::string>& words) { return game_.xdotool(words); }

  void click(int32_t x, int32_t y, int32_t count = 1) {
    note("click " + std::to_string(x) + "," + std::to_string(y) + (count > 1 ? " twice" : ""));
    xdotool({"mousemove", std::to_string(x), std::to_string(y), "click", "--repeat",
             std::to_string(count), "--delay", "80", "1"});
  }
  // Presses at one point, moves through a few points on the way and lets go at the last.
  void drag(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    note("drag " + std::to_string(x0) + "," + std::to_string(y0) + " to " + std::to_string(x1) +
         "," + std::to_string(y1));
    std::vector<std::string> words = {"mousemove", std::to_string(x0), std::to_string(y0),
                                      "mousedown", "1"};
    const int32_t steps = between(1, 4);
    for (int32_t i = 1; i <= steps; ++i) {
      words.insert(words.end(), {"sleep", "0.0" + std::to_string(between(2, 9)), "mousemove",
                                 std::to_string(x0 + (x1 - x0) * i / steps + between(-6, 6)),
                                 std::to_string(y0 + (y1 - y0) * i / steps + between(-6, 6))});
    }
    words.insert(words.end(),
                 {"mousemove", std::to_string(x1), std::to_string(y1), "mouseup", "1"});
    xdotool(words);
  }

  // A key that means something to a scene somewhere, or a developer key, which does nothing
  // without the access code (never typed here).
  void randomKey() {
    static const char* const kKeys[] = {
        "Escape", "Return", "space", "BackSpace", "Tab", "Up", "Down", "Left",        "Right",
        "End",    "Home",   "e",     "u",         "1",   "5",  "s",    "ctrl+shift+s"};
    key(kKeys[between(0, static_cast<int32_t>(std::size(kKeys)) - 1)]);
  }

  void focusLoss() {
    note("another window takes the keyboard");
    const std::string other = yvo::testing::openFocusedWindow(game_, RealGame::kStartMs);
    pause(100, 1500);
    // On a loaded machine the other window may be slow to show: the game gets the keyboard
    // back either way.
    if (!other.empty()) yvo::testing::closeFocusedWindow(game_, other, RealGame::kStartMs);
    game_.focusGame(RealGame::kStartMs);
    note(other.empty() ? "the other window did not show" : "the game has the keyboard again");
  }

  void waitOrEscape() {
    const uint64_t now = RealGame::nowMs();
    if (unknownSince_ == 0) unknownSince_ = now;
    if (now - unknownSince_ > kUnknownPatienceMs) {
      unknownSince_ = now;
      // The logos skip on a click; every other scene the player does not know closes on Esc.
      click(game_.width() / 2, game_.height() / 2);
      park();
      key("Escape");
    }
    RealGame::sleepMs(100);
  }

  void mainMenu(Phase phase) {
    playing_ = 0;
    if (phase != Phase::Menus) return clickPoint("NewGame");
    const int32_t draw = between(0, 99);
    if (draw < 30) return clickPoint("MenuOptions");
    if (draw < 45) return clickPoint("MenuPlayer");
    if (draw < 60) return clickPoint("MenuAwards");
    if (draw < 75) return clickPoint("MenuCredits");
    if (draw < 88) return randomKey();
    if (draw < 94) return focusLoss();
    // The menu's own pictures and the heroine's idle moves.
    click(between(0, game_.width() - 1), between(0, game_.height() - 1) / 8);
  }

  void map(Phase phase) {
    playing_ = 0;
    if (phase == Phase::Menus) return clickPoint("MapBack");
    const bool first = phase == Phase::Level1;
    clickPoint(first ? "Level1" : "Level2");
    pause(200, 800);
    clickPoint("MapPlay");
    playing_ = first ? 1 : 2;
    // The loading bar follows; nothing to do until the level shows.
    RealGame::sleepMs(1000);
  }

  void card() {
    pause(100, 1200);
    // A click on the club under the card, which the card keeps for itself.
    if (chance(0.3)) click(between(0, game_.width() - 1), between(100, game_.height() - 1));
    if (chance(0.1)) randomKey();
    clickPoint("CardBack");
  }

  void inGameMenu(Phase phase) {
    menuAskedAt_ = 0;
    if (!wanted(phase)) return clickPoint("MenuMap");
    const int32_t draw = between(0, 99);
    if (draw < 70) return clickPoint("Resume");
    if (draw < 82) return key("Escape");
    if (draw < 94) return clickPoint("MenuSettings");
    // Back to the start of the same level.
    clickPoint("MenuRestart");
  }

  void results(Phase phase) {
    pause(300, 2000);
    const int32_t draw = between(0, 99);
    if (wanted(phase) && draw < 25) return clickPoint("ResultRestart");
    playing_ = 0;
    // A lost level offers no Next.
    std::vector<ScreenColor> screen;
    const bool next = game_.readScreen(screen) && points_.showsIn(game_, screen, "ResultNext");
    clickPoint(draw < 70 && next ? "ResultNext" : "ResultMap");
  }

  bool wanted(Phase phase) const {
    return (phase == Phase::Level1 && playing_ == 1) || (phase == Phase::Level2 && playing_ == 2);
  }

  // A body standing on a spot: its feet there, its head up to `height` above.
  void onBody(const Spot& spot, int32_t height, int32_t& x, int32_t& y) {
    x = spot.x + between(-16, 16);
    y = spot.y - between(0, height);
  }
  const Spot& anyOf(const std::vector<Spot>& spots) {
    return spots[static_cast<size_t>(between(0, static_cast<int32_t>(spots.size()) - 1))];
  }

  void level(Phase phase) {
    if (!wanted(phase)) {
      // Leaves through the in-game menu, which takes the player to the map. A slow menu is
      // waited for: a second Esc would close it again.
      const uint64_t now = RealGame::nowMs();
      if (now - escapedAt_ < kMenuPatienceMs) return RealGame::sleepMs(100);
      escapedAt_ = now;
      return key("Escape");
    }
    // After a move that may open the in-game menu, none until it shows or surely will not: a
    // move meant for the club could land on the menu's button that ends the game.
    if (RealGame::nowMs() - menuAskedAt_ < kMenuPatienceMs) return RealGame::sleepMs(100);
    // Reading the screen takes longer than a move: a few moves go in between readings, until
    // one that may bring another screen.
    for (int32_t moves = between(2, 6); moves > 0 && playMove(); --moves) {
    }
  }

  // One move on the play area; false after one that may have left it.
  bool playMove() {
    int32_t x = 0, y = 0, tx = 0, ty = 0;
    const int32_t draw = between(0, 999);
    if (draw < 330) {
      // A client from the queue onto a pad: the move the game is played with.
      onBody(anyOf(queue_), 110, x, y);
      const Spot& pad = anyOf(pads_);
      drag(x, y, pad.x + between(-50, 50), pad.y + between(-30, 30));
    } else if (draw < 420) {
      // A client dropped anywhere else: a location, the hero, the floor.
      onBody(anyOf(queue_), 110, x, y);
      const Spot* places[] = {&shelf_, &bar_, &bin_, &hero_, &queue_[0]};
      const Spot& place = *places[between(0, 4)];
      if (chance(0.3)) {
        tx = between(0, game_.width() - 1);
        ty = between(90, game_.height() - 1);
      } else {
        onBody(place, 80, tx, ty);
      }
      drag(x, y, tx, ty);
    } else if (draw < 560) {
      // A pad, or the dancer on it.
      onBody(anyOf(pads_), 130, x, y);
      click(x, y, chance(0.15) ? 2 : 1);
    } else if (draw < 680) {
      // The shelf and the water bar: their pictures stand above their spots.
      onBody(chance(0.5) ? shelf_ : bar_, 120, x, y);
      click(x, y, chance(0.1) ? 2 : 1);
    } else if (draw < 760) {
      // What the shelf or the bar gives, or a dancer, carried to a pad or a queue.
      onBody(chance(0.5) ? shelf_ : anyOf(pads_), 120, x, y);
      onBody(chance(0.6) ? anyOf(pads_) : anyOf(queue_), 110, tx, ty);
      drag(x, y, tx, ty);
    } else if (draw < 800) {
      if (machine_ && chance(0.6)) return machinePanel();
      onBody(chance(0.5) ? hero_ : bin_, 100, x, y);
      click(x, y);
    } else if (draw < 870) {
      // Below the HUD: its menu button is pressed on purpose, not in the middle of a run of moves.
      click(between(0, game_.width() - 1), between(kPlayTop, game_.height() - 1));
    } else if (draw < 900) {
      onBody(anyOf(queue_), 110, x, y);
      click(x, y);
    } else if (draw < 940) {
      randomKey();
      menuAskedAt_ = RealGame::nowMs();
      return false;
    } else if (draw < 965) {
      key("Escape");
      menuAskedAt_ = RealGame::nowMs();
      return false;
    } else if (draw < 975) {
      clickPoint("HudMenu");
      menuAskedAt_ = RealGame::nowMs();
      return false;
    } else if (draw < 985) {
      focusLoss();
      menuAskedAt_ = RealGame::nowMs();
      return false;
    } else {
      // The hand that played when the game vanished waited a few seconds between moves.
      note("idle");
      pause(1000, 4000);
      return false;
    }
    pause(20, 400);
    return true;
  }

  // The machine's panel opens over it on a click; its buttons stand about 240 px above the
  // machine's spot. A button is pressed, and the pointer leaves at once: the panel may go away
  // under it while its hover still plays.
  bool machinePanel() {
    int32_t x = 0, y = 0;
    onBody(machineSpot_, 120, x, y);
    click(x, y);
    pause(150, 900);
    for (int32_t presses = between(1, 3); presses > 0; --presses) {
      click(machineSpot_.x + between(-70, 60), machineSpot_.y - between(195, 255));
      pause(20, 300);
    }
    const int32_t awayX = between(0, game_.width() - 1);
    const int32_t awayY = between(kPlayTop, game_.height() - 1);
    note("away to " + std::to_string(awayX) + "," + std::to_string(awayY));
    xdotool({"mousemove", std::to_string(awayX), std::to_string(awayY)});
    pause(20, 400);
    return true;
  }

  RealGame& game_;
  EndToEndScript& points_;
  std::mt19937 random_;
  const bool firstDays_;
  bool machine_ = false;
  Spot machineSpot_;
  std::vector<Spot> queue_;
  std::vector<Spot> pads_;
  Spot shelf_, bar_, hero_, bin_;
  int32_t playing_ = 0;
  uint64_t unknownSince_ = 0;
  uint64_t escapedAt_ = 0;
  uint64_t menuAskedAt_ = 0;
  uint64_t started_ = RealGame::nowMs();
  uint64_t actions_ = 0;
  // PLIMOVA_SOAK_TRACE=1 prints every move as it is made.
  bool echo_ = environmentNumber("PLIMOVA_SOAK_TRACE", 0) != 0;
  std::deque<std::string> trace_;
};

// The prepared player: the first day won, the next open (for 1.1: "MaxUnlockedLevelIndex" 1),
// tutorials off so no tutorial holds the clicks, the system's pointer.
void preparePlayer(const RealGame& game, const SoakDay& day) {
  const std::string won = std::to_string(day.level);
  std::filesystem::create_directories(game.userDataFolder());
  std::ofstream(game.userDataFolder() + "/profile.dat", std::ios::binary)
      << "<?xml version=\"1.0\"?>\n<Profiles><CommonProfile><Parameters/></CommonProfile>"
         "<Profile Name=\"Soak\" Active=\"true\"><Parameters>"
         "<bool Name=\"WindowsCursor\" Value=\"true\"/><int Name=\"LevelIndex\" Value=\""
      << day.level + 1
      << "\"/>"
         "<int Name=\"MaxUnlockedLevelIndex\" Value=\""
      << won
      << "\"/>"
         "<int Name=\"LastCompletedLevelIndex\" Value=\""
      << won
      << "\"/>"
         "<bool Name=\"ShowTutorialOn\" Value=\"false\"/>"
         "</Parameters></Profile></Profiles>\n";
}

bool sanitizerReport(const std::string& errors) {
  for (const char* marker : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer",
                             "runtime error:", "SUMMARY: ", "There was an unexpected error"}) {
    if (errors.find(marker) != std::string::npos) return true;
  }
  return false;
}

TEST(SoakTest, ARandomPlayerThroughTheMenusAndLevelsOneAndTwoLeavesTheGameAnswering) {
  ASSERT_TRUE(std::filesystem::exists(RealGame::buildFolder() + "/plimova"));
  const uint64_t playMs = environmentNumber("PLIMOVA_SOAK_SECONDS", 120) * 1000;
  const uint32_t seed = static_cast<uint32_t>(
      environmentNumber("PLIMOVA_SOAK_SEED", static_cast<uint32_t>(std::random_device()())));
  SoakDay day;
  ASSERT_TRUE(readSoakDay(std::getenv("PLIMOVA_SOAK_DAY"), day))
      << "PLIMOVA_SOAK_DAY is an act and a day, from 1.1 to 4.9";
  std::printf("soak: PLIMOVA_SOAK_SEED=%u PLIMOVA_SOAK_SECONDS=%llu PLIMOVA_SOAK_DAY=%s\n", seed,
              static_cast<unsigned long long>(playMs / 1000), day.name.c_str());
  std::fflush(stdout);
  RecordProperty("seed", std::to_string(seed));

  SceneLayout layout(RealGame::buildFolder() + "/assets");
  EndToEndScript points;
  std::string error;
  ASSERT_TRUE(points.load(std::string(YVO_TEST_DATA_DIR) + "/e2e/soak.e2e", layout,
                          {{"FIRST", mapButton(day, 0)}, {"SECOND", mapButton(day, 1)}}, error))
      << error;
  RealGame game(1024, 768);
  ASSERT_TRUE(game.hasScreen());
  game.linkContent(true, true);
  game.captureErrors();
  preparePlayer(game, day);
  SoakPlayer player(game, points, seed, day.level == 1);
  ASSERT_TRUE(player.readLevel(RealGame::buildFolder() + "/assets/levels/setting" +
                               std::to_string(day.act) + "/Level.zscn"));
  const std::set<std::string> reportsBefore = crashReports();

  const pid_t pid = game.launch();
  ASSERT_GT(pid, 0);
  // A failed step leaves no game behind.
  struct Reaper {
    RealGame& game;
    pid_t pid;
    ~Reaper() {
      if (game.waitForExit(pid, 0) == -1) {
        game.kill(pid, SIGKILL);
        game.waitForExit(pid, RealGame::kStartMs);
      }
    }
  } reaper{game, pid};
  auto ended = [&](int32_t& status) { return (status = game.waitForExit(pid, 0)) != -1; };
  auto describe = [&](int32_t status) {
    // What the screen showed when the run failed, beside the other runs' pictures.
    const std::string shot = RealGame::buildFolder() + "/e2e/soak-failure.png";
    std::filesystem::create_directories(RealGame::buildFolder() + "/e2e");
    game.saveScreen(shot);
    std::string text =
        "seed " + std::to_string(seed) + "; the screen is in " + shot + "; the game ended with ";
    text += status == -2 ? "a signal" : "exit code " + std::to_string(status);
    text += "\nits standard error:\n" + readText(game.errorFile());
    const std::vector<std::string> log = game.logLines();
    text += "the end of its log:\n";
    for (size_t i = log.size() > 15 ? log.size() - 15 : 0; i < log.size(); ++i)
      text += "  " + log[i] + "\n";
    for (const std::string& report : crashReports()) {
      if (reportsBefore.count(report) == 0)
        text += "crash report " + report + ":\n" + readText(report);
    }
    return text + "the player's last moves:\n" + player.trace();
  };
  ASSERT_TRUE(game.focusGame(RealGame::kStartMs));

  // The schedule runs from the first main menu on: the start-up before it is not play.
  uint64_t menuSince = 0;
  uint64_t levelMs[3] = {0, 0, 0};
  const uint64_t startedAt = RealGame::nowMs();
  int32_t status = -1;
  Screen last = Screen::Unknown;
  uint64_t lastAt = RealGame::nowMs();
  for (;;) {
    ASSERT_FALSE(ended(status)) << describe(status);
    const uint64_t now = RealGame::nowMs();
    if (last != Screen::Level) player.park();
    const Screen screen = player.classify();
    if (last == Screen::Level && player.playing() > 0) levelMs[player.playing()] += now - lastAt;
    lastAt = now;
    // A screen counts once two readings in a row agree: one reading may catch a transition
    // whose blend looks like a button of another screen, and a click meant for that button
    // could end the game.
    if (screen != last) {
      player.note(std::string("sees ") + screenName(screen));
      last = screen;
      RealGame::sleepMs(100);
      continue;
    }
    if (menuSince == 0) {
      // Until the first main menu: the logos and the intro, then the menu itself.
      if (screen == Screen::MainMenu) {
        menuSince = now;
      } else {
        ASSERT_LT(now - startedAt, 180000u) << "no main menu\n" << describe(-1);
        player.act(screen, Phase::Menus);
        continue;
      }
    }
    const uint64_t played = now - menuSince;
    const bool bothLevels = levelMs[1] > 0 && levelMs[2] > 0;
    if (played >= playMs && bothLevels) break;
    ASSERT_LT(played, playMs + kOvertimeMs)
        << "levels played (ms): " << levelMs[1] << ", " << levelMs[2] << "\n"
        << describe(-1);
    Phase phase = Phase::Level2;
    if (played < playMs) {
      const uint64_t round = std::min(kRoundMs, playMs);
      const uint64_t at = played % round;
      phase = at < round / 10 ? Phase::Menus : at < round * 11 / 20 ? Phase::Level1 : Phase::Level2;
    } else if (levelMs[1] == 0) {
      phase = Phase::Level1;
    }
    player.act(screen, phase);
  }
  std::printf("soak: %llu s of play, level 1 %llu s, level 2 %llu s, %llu moves\n",
              static_cast<unsigned long long>((RealGame::nowMs() - menuSince) / 1000),
              static_cast<unsigned long long>(levelMs[1] / 1000),
              static_cast<unsigned long long>(levelMs[2] / 1000),
              static_cast<unsigned long long>(player.actions()));

  // Still answering: the game goes back to its main menu on the usual buttons and quits
  // through its own button.
  const uint64_t until = RealGame::nowMs() + 120000;
  bool atMenu = false;
  while (!atMenu && RealGame::nowMs() < until) {
    ASSERT_FALSE(ended(status)) << describe(status);
    if (last != Screen::Level) player.park();
    const Screen screen = player.classify();
    atMenu = screen == Screen::MainMenu && last == screen;
    if (screen != last) {
      last = screen;
      RealGame::sleepMs(100);
    } else if (!atMenu) {
      player.act(screen, Phase::Menus);
    }
  }
  ASSERT_TRUE(atMenu) << "the game did not come back to its main menu\n" << describe(-1);
  player.clickPoint("MenuQuit");
  status = game.waitForExit(pid, 60000);
  if (status == -1) {
    game.kill(pid, SIGKILL);
    game.waitForExit(pid, RealGame::kStartMs);
  }
  EXPECT_EQ(status, 0) << describe(status);
  const std::string errors = readText(game.errorFile());
  EXPECT_FALSE(sanitizerReport(errors)) << describe(status);
  EXPECT_EQ(crashReports(), reportsBefore) << describe(status);
  for (const std::string& line :
       yvo::testing::unexpectedErrors(game, {"ERR: Could not create archive for: "})) {
    ADD_FAILURE() << line;
  }
}

}  // namespace soak_display
}  // namespace plimova
