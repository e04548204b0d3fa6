/*
 * Plays the game headlessly, one level at a time, through the application's scenes, the fake clock
 * and injected window mouse messages. playGame picks the levels and calls playLevel, which opens a
 * day (loading scene, optional shop, briefing and new-client cards), hands it to a LevelBot, reads
 * the level's results, answers the result cards and closes back to the scene it started from.
 * frame() is the only place the bot advances the clock: it first gives each queued mouse message a
 * pass of its own, then advances by kStep and runs one more pass. The per-day state (base_,
 * level_, play_, time_, nextInput_) is set by openDay and cleared by closeDay, and addPlayer must
 * run first so that easy_ picks the right level file.
 */
#include "tests/support/GameBot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/device/core/CEventInput.h"
#include "engine/device/core/CYVODevice.h"
#include "engine/device/core/CYVODeviceWin32.h"
#include "engine/device/files/IFilesManager.h"
#include "engine/device/profiles/CProfile.h"
#include "engine/device/profiles/CProfileManager.h"
#include "engine/foundation/CRandom.h"
#include "engine/foundation/Matrix4.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/scene/CEngineServices.h"
#include "engine/scene/CEventNode.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneNode.h"
#include "game/app/ConfigurationFiles.h"
#include "game/app/GApplication.h"
#include "game/level/GEvent.h"
#include "game/level/GGameLevelScene.h"
#include "game/level/GLocationNode.h"
#include "game/level/LevelConfig.h"
#include "game/level/LevelsConfiguration.h"
#include "game/level/LocationConfig.h"
#include "game/level/ObjectConfigurations.h"
#include "game/level/UpgradesConfiguration.h"
#include "game/play/GAwardUnlockedScene.h"
#include "game/play/GGameBriefingScene.h"
#include "game/play/GGameNewClientScene.h"
#include "game/play/GGamePlayScene.h"
#include "game/play/GGameShopScene.h"
#include "game/play/GLevelCompletedScene.h"
#include "game/play/GLoadingLevelScene.h"
#include "game/play/GShopListNode.h"
#include "platform/FakeClock.h"
#include "platform/FakeWindowSystem.h"
#include "platform/Window.h"

namespace plimova {
namespace testing {

using namespace yvo;

namespace {

// Levels come in acts of eleven: table shows level 13 as 2.2, and playableLevels leaves out every
// eleventh.
constexpr int32_t kLevelsPerAct = 11;
// Frames the loading, the shop and the cards may take before the bot gives up on them.
constexpr int32_t kLoadingFrames = 600;
// The frames prepareDay allows for the cards and tutorials to be answered before it gives up on
// the day.
constexpr int32_t kPrepareFrames = 3000;
// A card or a tutorial is answered once it has been on screen this long, as a player reads
// it before clicking.
constexpr int32_t kReadFrames = 15;
// Bounds the shop's loop, so a shop that keeps accepting purchases cannot hold the bot forever.
constexpr int32_t kMaxPurchases = 100;

// Node names are registry ids, so a name given as text must be interned before it can be compared.
int32_t nameId(const char* text) {
  return NameRegistry::intern(String(text));
}

// -1 reads as "None"; any other id is looked up in the registry.
std::string typeName(int32_t type) {
  return type == -1 ? std::string("None") : std::string(NameRegistry::getName(type).c_str());
}

// Every hitch of a day is kept, in the order met.
void note(GameDay& day, const std::string& text) {
  // e.g. noting "a" and then "b" leaves "a; b".
  day.error += (day.error.empty() ? "" : "; ") + text;
}

}  // namespace

// Only references are kept, so the application, clock and window system must outlive the bot.
GameBot::GameBot(GApplication& app, platform::FakeClock& clock, platform::FakeWindowSystem& windows,
                 const LevelBotStyle& style)
    : app_(app), clock_(clock), windows_(windows), style_(style) {}

// Activates the profile at the last index and returns false if there is no profile manager or if
// either call fails.
bool GameBot::addPlayer(const char16_t* name, bool easy, bool dragViaClick) {
  CProfileManager* profiles = app_.getDevice() ? app_.getDevice()->getProfileManager() : nullptr;
  if (!profiles || !profiles->addProfile(name)) return false;
  if (!profiles->setActiveProfile(profiles->getProfileCount() - 1)) return false;
  CProfile* player = profiles->getActiveProfile();
  player->setBool("ShowTutorialOn", false);
  player->setInt("PlayerDifficulty", easy ? 1 : 0);
  // Click mode is the player's default and the one the medals are set for; drag mode stays
  // covered by the runs that ask for it.
  player->setBool("DragViaClick", dragViaClick);
  // easy_ chooses the level configuration that playableLevels reads, so this must run before
  // playGame.
  easy_ = easy;
  return true;
}

// Reads the object and level configurations afresh from the device's files and numbers the levels
// from 1; the result is empty if there are no files or the level file cannot be read.
std::vector<int32_t> GameBot::playableLevels() const {
  std::vector<int32_t> numbers;
  IFilesManager* files = app_.getDevice() ? app_.getDevice()->getFilesManager() : nullptr;
  if (!files) return numbers;
  auto objects = RefPointer<ObjectConfigurations>::adopt(new ObjectConfigurations());
  readObjectConfigurationFiles(*objects, *files);
  auto levels = RefPointer<LevelsConfiguration>::adopt(new LevelsConfiguration());
  if (!readLevelConfigurationFile(*levels, objects.get(), *files, easy_ ? 1 : 0)) return numbers;
  const int32_t count = static_cast<int32_t>(levels->levels.size());
  // With 22 levels this gives 1 to 10 and 12 to 21.
  for (int32_t level = 1; level <= count; ++level) {
    // The unused copies that keep level n at element n.
    if (level % kLevelsPerAct != 0) numbers.push_back(level);
  }
  return numbers;
}

// Parses a list such as "1-3,7" into 1, 2, 3, 7. Any malformed piece, a trailing comma, a range
// that goes down or a level outside 1..kMaxFilteredLevel empties the whole result; null also gives
// an empty list.
std::vector<int32_t> GameBot::levelsFilter(const char* text) {
  std::vector<int32_t> levels;
  if (!text) return levels;
  const char* at = text;
  while (*at) {
    char* end = nullptr;
    const long first = std::strtol(at, &end, 10);
    // No digits where a number must start.
    if (end == at) return {};
    long last = first;
    at = end;
    if (*at == '-') {
      last = std::strtol(at + 1, &end, 10);
      if (end == at + 1) return {};
      at = end;
    }
    if (first < 1 || last < first || last > kMaxFilteredLevel) return {};
    for (long level = first; level <= last; ++level) levels.push_back(static_cast<int32_t>(level));
    if (*at == ',') {
      ++at;
      // A comma with nothing after it is rejected.
      if (!*at) return {};
    } else if (*at) {
      return {};
    }
  }
  return levels;
}

// An empty list means every playable level, narrowed by PLIMOVA_BOT_LEVELS when it is set. The
// order stays that of playableLevels, and wanted levels that are not playable are dropped.
std::vector<GameDay> GameBot::playGame(std::vector<int32_t> levels) {
  if (levels.empty()) {
    levels = playableLevels();
    const char* filter = std::getenv("PLIMOVA_BOT_LEVELS");
    if (filter && *filter) {
      const std::vector<int32_t> wanted = levelsFilter(filter);
      // A bad filter fails the test and, being empty, keeps no level, so no day is played.
      if (wanted.empty()) ADD_FAILURE() << "PLIMOVA_BOT_LEVELS is not a list of levels: " << filter;
      std::vector<int32_t> kept;
      for (int32_t level : levels) {
        if (std::find(wanted.begin(), wanted.end(), level) != wanted.end()) kept.push_back(level);
      }
      levels = kept;
    }
  }
  std::vector<GameDay> days;
  for (int32_t level : levels) {
    days.push_back(playLevel(level));
    // Each day's money line is written as soon as that day ends, before the next day starts.
    appendMoneyLine(days.back());
  }
  return days;
}

uint32_t GameBot::frame() {
  // The game's loop takes one window message a pass and steps the world only on a pass that
  // found none. The real loop runs its passes back to back, so the mouse given since the last
  // frame is read before the next one; a pass per message, each 20 ms apart, would starve the
  // world of its updates under a quick run of gestures.
  for (; unread_ > 0; --unread_) app_.runFrame();
  // Only the clock's advance over this last pass is returned: kStep plus any sleep. The passes for
  // queued messages come before it and are not counted.
  const uint32_t before = clock_.readTickCount();
  clock_.advanceMs(kStep);
  app_.runFrame();
  // The game loop may sleep a little after its pass, which moves the clock too.
  return clock_.readTickCount() - before;
}

void GameBot::frames(int32_t count) {
  for (int32_t i = 0; i < count; ++i) frame();
}

// The UI scene manager's top scene; the bot reads every step of its progress from it.
SceneNode* GameBot::top() const {
  return app_.getUiSceneManager()->getTopScene();
}

GameDay GameBot::playLevel(int32_t levelIndex) {
  // Standard output is captured from the opening of the day to its close, so the warnings and
  // errors logged on the way end up in day.problems.
  GameDay day;
  ::testing::internal::CaptureStdout();
  // A day that fails to open still reaches closeDay, so the UI goes back to the starting scene.
  if (openDay(levelIndex, day)) {
    LevelBot bot(*this, style_);
    day.finished = bot.play(kDayLimitMs);
    if (!day.finished) note(day, "no result within the day's limit");
    // Results are read even when the day ran out of time.
    day.stars = level_->getStars();
    for (int32_t slot = 0; slot < GGameLevelScene::kMoneySlotCount; ++slot) {
      day.money += level_->getMoney(slot);
    }
    day.served = level_->getServedClients();
    day.lost = level_->getLostClients();
    day.dayMs = time_;
    if (const LevelConfig* config = level_->getLevelConfig()) {
      day.targets[0] = config->targetMoney;
      day.targets[1] = config->targetExpertMoney;
      day.targets[2] = config->targetMasterMoney;
    }
    answerResults();
  }
  closeDay();
  const std::string logged = ::testing::internal::GetCapturedStdout();
  day.problems = problemLines(logged);
  return day;
}

// The previous day's pointers are cleared first. The current top scene becomes base_, the scene
// closeDay returns to.
bool GameBot::openDay(int32_t levelIndex, GameDay& day) {
  day.level = levelIndex;
  day.easy = easy_;
  day.style = style_.name;
  level_ = nullptr;
  play_ = nullptr;
  CProfileManager* profiles = app_.getDevice() ? app_.getDevice()->getProfileManager() : nullptr;
  CProfile* player = profiles ? profiles->getActiveProfile() : nullptr;
  base_ = top();
  if (!player || !base_) {
    note(day, "no player or no scene to start from");
    // With no base, closeDay does not try to leave.
    base_ = nullptr;
    return false;
  }
  // The map opens the level the player picks.
  player->setInt("LevelIndex", levelIndex);
  // Each day deals its clients alike whatever was played before it.
  CEngineServices::getInstance()->getRandom()->seed(kSeed + static_cast<uint32_t>(levelIndex));

  auto* loading = kind_cast<GLoadingLevelScene>(
      base_->showModalFromFile(u"scenes/LoadingLevelScene.zscn", false, -1, -1));
  if (!loading) {
    note(day, "no loading scene");
    return false;
  }
  SceneNode* shown = nullptr;
  // Stops at the first shop or play scene, or when the loading has gone back to the base.
  for (int32_t i = 0; i < kLoadingFrames && !shown && top() != base_; ++i) {
    frame();
    if (kind_cast<GGameShopScene>(top()) || kind_cast<GGamePlayScene>(top())) shown = top();
  }
  if (!shown) {
    // The loading scene logs why it went back.
    note(day, "the loading ended without a shop or a day");
    return false;
  }
  // When the loading leads straight to play, there is no shop.
  if (auto* shopScene = kind_cast<GGameShopScene>(shown)) {
    if (!shop(shopScene, day)) return false;
  }
  GGamePlayScene* play = nullptr;
  // The play scene may take some frames to appear after the shop's continue click.
  for (int32_t i = 0; i < kLoadingFrames && !play; ++i) {
    play = kind_cast<GGamePlayScene>(top());
    if (!play) frame();
  }
  if (!play) {
    note(day, "no game-play scene after the shop");
    return false;
  }
  if (!prepareDay(play, day)) return false;
  level_ = play->getLevelScene();
  play_ = play;
  for (GLocationNode* place : level_->getLocations()) {
    if (const LocationConfig* config = place->getLocationConfig()) {
      // Each location is recorded as its node name, then "=", then its configured location name.
      day.places.push_back(typeName(place->getName()) + "=" + typeName(config->name));
    }
  }
  // Game time and the script position restart at zero; run() measures against them.
  time_ = 0;
  nextInput_ = 0;
  return true;
}

void GameBot::closeDay() {
  // Leaves only when openDay got as far as setting a base, then forgets the day's scenes.
  if (base_) leaveLevel(base_);
  base_ = nullptr;
  level_ = nullptr;
  play_ = nullptr;
}

// Each round buys the first offer whose next upgrade is affordable and clicks it, for at most
// kMaxPurchases rounds, then clicks continue. A purchase counts as refused when, two frames after
// the click, the money, the item count and the offer's next type are all unchanged.
bool GameBot::shop(GGameShopScene* shop, GameDay& day) {
  // Waits as long as a player reading the shop would.
  frames(kReadFrames);
  GShopListNode* list = shop->getItemsList();
  for (int32_t purchase = 0; list && purchase < kMaxPurchases; ++purchase) {
    const int32_t money = shop->getMoney();
    int32_t chosen = -1;
    for (int32_t i = 0; i < list->getItemCount() && chosen == -1; ++i) {
      GShopOffer* offer = shop->offerAt(i);
      if (offer && offer->next && offer->next->price <= money) chosen = i;
    }
    if (chosen == -1) break;
    const int32_t type = shop->offerAt(chosen)->next->type;
    // count bounds the arrow clicks, so a list that never shows the chosen item stops turning.
    const int32_t count = list->getItemCount();
    // The list shows a few cards at a time: its arrow brings the chosen one into view.
    for (int32_t turn = 0; turn < count && list->slotOfItem(chosen) < 0; ++turn) {
      clickNode(list->getNextButton());
      frames(kReadFrames);
    }
    clickNode(list->getElement(list->slotOfItem(chosen)));
    frames(2);
    GShopOffer* after = shop->offerAt(chosen);
    if (shop->getMoney() == money && list->getItemCount() == count && after && after->next &&
        after->next->type == type) {
      // Noted, and the day is played with what the club has.
      note(day, "the shop refused " + typeName(type));
      break;
    }
    // Recorded by the type read before the click, because a bought offer moves on to its next
    // upgrade.
    day.bought.push_back(typeName(type));
  }
  if (!shop->getContinueButton()) {
    note(day, "the shop has no continue button");
    return false;
  }
  if (!clickNode(shop->getContinueButton())) {
    note(day, "the shop's continue button is not shown");
    return false;
  }
  return true;
}

// Counts how many frames the same top scene has been shown. Once that reaches kReadFrames, a card
// is answered or a tutorial skipped, and the count restarts. The day is ready when the play scene
// is on top with no restart pending and no tutorial running, and both the briefing and the
// new-client card have been shown.
bool GameBot::prepareDay(GGamePlayScene* play, GameDay& day) {
  SceneNode* seen = nullptr;
  int32_t seenFor = 0;
  for (int32_t i = 0; i < kPrepareFrames; ++i) {
    SceneNode* shown = top();
    // e.g. a scene on top from the first check keeps the count at 0, then 1, and so on, so the
    // sixteenth check is the first with answer true.
    seenFor = shown == seen ? seenFor + 1 : 0;
    seen = shown;
    const bool answer = seenFor >= kReadFrames;
    if (answerCard(answer)) {
      if (answer) seenFor = 0;
    } else if (shown == play && !play->isRestartPending()) {
      if (!play->getTutorials().empty()) {
        // Only upgrade tutorials run for a player who turned the tutorials off.
        if (answer && play->getSkipTutorialButton()) {
          clickNode(play->getSkipTutorialButton());
          // A skipped tutorial is recorded as a restart of the day, shown in the table.
          day.restarted = true;
          seenFor = 0;
        }
      } else if (play->isBriefingShown() && play->isNewClientShown()) {
        // Returns before stepping, so the day's first frame is left to run().
        return true;
      }
    }
    frame();
  }
  note(day, "the day did not start: cards or tutorials stayed");
  return false;
}

// Plays scripted inputs against game time: every input due at or before time_ is sent, then one
// frame adds its real length to time_. Stops when the level posts its result or time_ reaches
// limitMs, and returns whether a result came. nextInput_ keeps the inputs already sent consumed
// across calls.
bool GameBot::run(const std::vector<ScriptInput>& inputs, uint32_t limitMs) {
  if (!level_) return false;
  while (!isResultPosted() && time_ < limitMs) {
    // Inputs must be sorted by time: one that is not yet due holds back every input after it.
    while (nextInput_ < inputs.size() && inputs[nextInput_].time <= time_) {
      const ScriptInput& input = inputs[nextInput_++];
      int32_t x = 0;
      int32_t y = 0;
      levelToWindow(input, x, y);
      switch (input.kind) {
        case ScriptInput::kMove:
          mouse(platform::WindowMessage::MouseMove, x, y);
          break;
        case ScriptInput::kDown:
          mouse(platform::WindowMessage::LeftButtonDown, x, y);
          break;
        case ScriptInput::kUp:
          mouse(platform::WindowMessage::LeftButtonUp, x, y);
          break;
        // A right click is sent as a press and a release before the same frame.
        case ScriptInput::kRight:
          mouse(platform::WindowMessage::RightButtonDown, x, y);
          mouse(platform::WindowMessage::RightButtonUp, x, y);
          break;
      }
    }
    // An award won during the day covers it until the player closes it; the day waits.
    for (int32_t i = 0; i < kLoadingFrames && !isResultPosted() && top() != play_; ++i) {
      answerCard(i >= kReadFrames);
      // These frames are not added to time_, so the bot's day clock stands still while an award
      // covers the day.
      frame();
    }
    time_ += frame();
  }
  return isResultPosted();
}

// The window id stays 0 unless the device is the Win32 one. unread_ counts the messages, so the
// next frame() gives each one its own pass first.
void GameBot::mouse(platform::WindowMessage message, int32_t x, int32_t y) {
  platform::WindowId window = 0;
  if (auto* device = dynamic_cast<CYVODeviceWin32*>(app_.getDevice())) window = device->getWindow();
  windows_.inject(platform::Message{window, message, 0, platform::packPoint(x, y)});
  ++unread_;
}

// Script coordinates are in level space. The level's absolute transform maps them to window
// pixels, truncated toward zero; without a level they pass through unchanged.
void GameBot::levelToWindow(const ScriptInput& input, int32_t& x, int32_t& y) const {
  // The level stands in the play scene, which the layout fits into the window.
  Vector3d point(static_cast<float>(input.x), static_cast<float>(input.y), 0.0f);
  if (level_) level_->getAbsoluteTransform().transformPoint(point);
  x = static_cast<int32_t>(point.x);
  y = static_cast<int32_t>(point.y);
}

// Clicks the centre of the node's bounds, mapped to the window: e.g. bounds of 200 by 80 give the
// local point (100, 40). It presses, steps two frames, releases and steps one more. A null or
// hidden node is not clicked, and the result is false.
bool GameBot::clickNode(BaseNode* node) {
  if (!node || !node->isVisible()) return false;
  const Vector3d& bounds = node->getBounds();
  Vector3d centre(bounds.x / 2.0f, bounds.y / 2.0f, 0.0f);
  node->getAbsoluteTransform().transformPoint(centre);
  const auto x = static_cast<int32_t>(centre.x);
  const auto y = static_cast<int32_t>(centre.y);
  mouse(platform::WindowMessage::MouseMove, x, y);
  mouse(platform::WindowMessage::LeftButtonDown, x, y);
  frames(2);
  mouse(platform::WindowMessage::LeftButtonUp, x, y);
  frame();
  return true;
}

// False when there is no profile manager or no active player.
bool GameBot::isDragViaClick() const {
  CProfileManager* profiles = app_.getDevice() ? app_.getDevice()->getProfileManager() : nullptr;
  CProfile* player = profiles ? profiles->getActiveProfile() : nullptr;
  return player && player->getBool("DragViaClick");
}

// Returns true whenever a briefing, new-client or award card is on top, whether or not it clicked.
// With now set, it clicks the card's BackButton if the card has one.
bool GameBot::answerCard(bool now) {
  SceneNode* shown = top();
  if (!kind_cast<GGameBriefingScene>(shown) && !kind_cast<GGameNewClientScene>(shown) &&
      !kind_cast<GAwardUnlockedScene>(shown)) {
    return false;
  }
  BaseNode* back = shown->findChildByName(nameId("BackButton"));
  if (now && back) clickNode(back);
  return true;
}

// Steps up to kLoadingFrames frames, answering cards as they come, and clicks the results scene's
// NextButton once enough frames have passed and the scene is not in a transition.
void GameBot::answerResults() {
  // The awards come first, then the results, whose next button goes on to the map. The
  // headless game has no map below: closeDay then goes back to the scene the day started from.
  int32_t seenFor = 0;
  for (int32_t i = 0; i < kLoadingFrames; ++i) {
    // seenFor counts the frames since the start or since the last card answered, not since the
    // results scene appeared.
    const bool read = ++seenFor >= kReadFrames;
    if (answerCard(read)) {
      if (read) seenFor = 0;
    } else if (kind_cast<GLevelCompletedScene>(top()) && read &&
               !app_.getUiSceneManager()->isInTransition(top())) {
      clickNode(top()->findChildByName(nameId("NextButton")));
      return;
    }
    frame();
  }
}

bool GameBot::isResultPosted() const {
  // False until a day is open.
  return level_ && level_->isResultPosted();
}

void GameBot::leaveLevel(SceneNode* base) {
  SceneNode* shown = top();
  // Pops everything above base in one call, then waits up to kLoadingFrames for base to be on top
  // and steps five more frames either way.
  if (shown && shown != base) app_.getUiSceneManager()->popToScene(shown, base);
  for (int32_t i = 0; i < kLoadingFrames && top() != base; ++i) frame();
  frames(5);
}

// Appends a line of difficulty, style, level and money, rounded to whole units by %.0f (1249.6 is
// written as 1250), to the file named by PLIMOVA_BOT_MONEY. Nothing is written when that variable
// is unset or empty.
void GameBot::appendMoneyLine(const GameDay& day) const {
  const char* path = std::getenv("PLIMOVA_BOT_MONEY");
  if (!path || !*path) return;
  std::ofstream out(path, std::ios::app);
  char line[128];
  std::snprintf(line, sizeof(line), "%s %s %d %.0f\n", day.easy ? "easy" : "standard",
                day.style.c_str(), day.level, static_cast<double>(day.money));
  out << line;
}

// Keeps the captured lines that contain "WRN: " or "ERR: " anywhere, with any trailing carriage
// return removed.
std::vector<std::string> GameBot::problemLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find("WRN: ") != std::string::npos || line.find("ERR: ") != std::string::npos) {
      lines.push_back(line);
    }
  }
  return lines;
}

// Writes a header and one row per day: the level as act.number, the difficulty, the style, the
// money and the three targets rounded, the stars, the margins over bronze and gold, served, lost,
// restarted, the purchases joined by commas or "-", and any hitches after "!".
std::string GameBot::table(const std::vector<GameDay>& days) {
  std::ostringstream text;
  char line[512];
  std::snprintf(line, sizeof(line), "%-6s %-9s %-12s %7s %-17s %5s %7s %7s %6s %5s %-9s %s\n",
                "level", "file", "style", "money", "targets", "stars", "bronze", "gold", "served",
                "lost", "restarted", "bought");
  text << line;
  for (const GameDay& day : days) {
    const int32_t act = (day.level - 1) / kLevelsPerAct + 1;
    const int32_t number = (day.level - 1) % kLevelsPerAct + 1;
    std::string bought;
    for (const std::string& type : day.bought) bought += (bought.empty() ? "" : ",") + type;
    char targets[64];
    std::snprintf(targets, sizeof(targets), "%.0f/%.0f/%.0f", static_cast<double>(day.targets[0]),
                  static_cast<double>(day.targets[1]), static_cast<double>(day.targets[2]));
    char level[16];
    std::snprintf(level, sizeof(level), "%d.%d", act, number);
    // The margins over bronze and over gold, in per cent of each target.
    double margins[2] = {};
    for (int32_t i = 0; i < 2; ++i) {
      // The margins use targets[0] and targets[2], bronze and gold in the header; the middle
      // target appears only in the targets column.
      const double target = day.targets[i * 2];
      // e.g. money of 1100 against a target of 1000 gives +10.0%; a zero target shows 0.
      margins[i] = target > 0.0 ? 100.0 * (static_cast<double>(day.money) / target - 1.0) : 0.0;
    }
    std::snprintf(line, sizeof(line),
                  "%-6s %-9s %-12s %7.0f %-17s %5d %+6.1f%% %+6.1f%% %6d %5d %-9s ", level,
                  day.easy ? "easy" : "standard", day.style.c_str(), static_cast<double>(day.money),
                  targets, day.stars, margins[0], margins[1], day.served, day.lost,
                  day.restarted ? "yes" : "no");
    text << line << (bought.empty() ? "-" : bought);
    if (!day.error.empty()) text << "  ! " << day.error;
    text << '\n';
  }
  return text.str();
}

}  // namespace testing
}  // namespace plimova
