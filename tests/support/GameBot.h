#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/LevelBot.h"
#include "tests/support/LevelDriver.h"

namespace yvo {
class SceneNode;
namespace platform {
class FakeClock;
class FakeWindowSystem;
enum class WindowMessage : uint32_t;
}  // namespace platform
}  // namespace yvo

namespace plimova {

class GApplication;
class GGameLevelScene;
class GGamePlayScene;
class GGameShopScene;

namespace testing {

// One day of a whole-game run, as the bot's table shows it.
struct GameDay {
  int32_t level = 0;
  bool easy = false;
  std::string style;
  // Where the loading stopped, or what kept the day from its result; empty when it ran.
  std::string error;
  bool finished = false;
  int32_t stars = 0;
  float money = 0.0f;
  float targets[3] = {};
  int32_t served = 0;
  int32_t lost = 0;
  uint32_t dayMs = 0;
  // The Types bought in the shop before the day, in order.
  std::vector<std::string> bought;
  // "<place>=<configuration>" for every place of the club as the day starts.
  std::vector<std::string> places;
  // An upgrade tutorial ran and was skipped, so the day started again.
  bool restarted = false;
  // The "WRN: " and "ERR: " lines logged from the loading to the day's end.
  std::vector<std::string> problems;
};

// The game itself, headless, played level after level by the bot as a player would, with the
// window's mouse messages only: the active player's "LevelIndex" names the level and the
// loading scene loads it (the menu and the map are skipped: the real-game runs cover them),
// the shop (when the level has one) buys the first offer it can pay for, by a click on its
// card, until none is left and is left by its continue button, the game-play scene's upgrade
// tutorials are skipped with their button (which restarts the day), the briefing, new-client
// and award cards are closed with their buttons, the day is played by the LevelBot to its
// result, which the game-play scene records, and the results are left by their next button.
class GameBot : public LevelDriver {
 public:
  static constexpr uint32_t kStep = 20;
  // Far beyond the longest day, so a day that never ends shows as a failure.
  static constexpr uint32_t kDayLimitMs = 900000;
  static constexpr uint32_t kSeed = 20240611u;
  static constexpr int32_t kMaxFilteredLevel = 1000;

  // Every gesture goes to the game as the window's mouse messages, injected into the window
  // system the game's window lives in.
  GameBot(GApplication& app, yvo::platform::FakeClock& clock,
          yvo::platform::FakeWindowSystem& windows, const LevelBotStyle& style);

  // A player of the name (new, made active) with "ShowTutorialOn" false, the carrying mode
  // given ("DragViaClick": click the client, then the place; false: press, move, release) and
  // the difficulty of the file; false when the profiles refuse it.
  bool addPlayer(const char16_t* name, bool easy, bool dragViaClick = true);
  // Levels 1, 2, ... as the levels file lists them, without the unused copies 11, 22, 33.
  std::vector<int32_t> playableLevels() const;
  // The levels in order (every playable one when none are given, or those of them that
  // PLIMOVA_BOT_LEVELS lists, e.g. "1-10,12", when it is set). With PLIMOVA_BOT_MONEY
  // naming a file, one line per day "file style level money" is appended to it.
  std::vector<GameDay> playGame(std::vector<int32_t> levels = {});
  // The levels a filter such as "1-10,12" names, in its order; empty when it is malformed.
  static std::vector<int32_t> levelsFilter(const char* text);
  // Loads the level from the scene on top, plays it and goes back to that scene.
  GameDay playLevel(int32_t levelIndex);
  // The first half of playLevel: loads the level from the scene on top, shops and closes the
  // cards, and leaves the day running with the play scene on top and no input given yet, for
  // the caller to play through run. False, with the hitch noted in the day, when it does not
  // get there; closeDay goes back to the scene either way.
  bool openDay(int32_t levelIndex, GameDay& day);
  void closeDay();
  // The game-play scene of the open day.
  GGamePlayScene* getPlayScene() const { return play_; }

  // The day being played.
  GGameLevelScene* getLevel() const override { return level_; }
  uint32_t getTime() const override { return time_; }
  bool run(const std::vector<ScriptInput>& inputs, uint32_t limitMs) override;
  bool isResultPosted() const override;
  // The active player's "DragViaClick".
  bool isDragViaClick() const override;

  // The lines of a log that carry a warning ("WRN: ") or an error ("ERR: ").
  static std::vector<std::string> problemLines(const std::string& log);
  // The run as a table, a line per day.
  static std::string table(const std::vector<GameDay>& days);

 private:
  // One pass of the game loop, 20 ms later; the ms it took on the game's clock.
  uint32_t frame();
  void frames(int32_t count);
  yvo::SceneNode* top() const;
  // A mouse message at a point of the window.
  void mouse(yvo::platform::WindowMessage message, int32_t x, int32_t y);
  // A click of the left button on the middle of the node where the window shows it: move,
  // press, two frames, release, a frame. False when the node is not shown.
  bool clickNode(yvo::BaseNode* node);
  // Where a point of the level is in the window.
  void levelToWindow(const ScriptInput& input, int32_t& x, int32_t& y) const;
  bool shop(GGameShopScene* shop, GameDay& day);
  // Closes the cards and skips the upgrade tutorials until the day runs with the play scene
  // on top; false when it does not come to that.
  bool prepareDay(GGamePlayScene* play, GameDay& day);
  // Closes a card or an award on top once it has been read; false when none is on top.
  bool answerCard(bool now);
  // Closes the awards and clicks the results' next button.
  void answerResults();
  void leaveLevel(yvo::SceneNode* base);
  void appendMoneyLine(const GameDay& day) const;

  GApplication& app_;
  yvo::platform::FakeClock& clock_;
  yvo::platform::FakeWindowSystem& windows_;
  LevelBotStyle style_;
  bool easy_ = false;
  GGameLevelScene* level_ = nullptr;
  GGamePlayScene* play_ = nullptr;
  // The scene the open day was started from.
  yvo::SceneNode* base_ = nullptr;
  uint32_t time_ = 0;
  size_t nextInput_ = 0;
  // Messages injected that the game's loop has not taken yet.
  int32_t unread_ = 0;
};

}  // namespace testing
}  // namespace plimova
