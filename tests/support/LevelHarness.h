#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/LevelDriver.h"

namespace yvo {
class IVideoDriver;
class SceneManager;
class TemplateCollectionNode;
}  // namespace yvo

namespace plimova {

class GGameLevelScene;
class GTutorialController;
class UpgradesConfiguration;

namespace testing {

// A script is one input a line, "time-ms down|up|move|right x y" in level coordinates; blank
// lines and lines starting with "#" are left out. False, with the line's number and text in
// the error, on a line that is not such an input or whose time runs backwards.
bool parseScript(const std::string& text, std::vector<ScriptInput>& inputs, std::string* error);

// The inputs of the test data's "level/<name>.script"; a file that cannot be read or parsed
// fails the calling test.
std::vector<ScriptInput> levelScript(const std::string& name);

// A level of the built content played from start to end without a window: loaded and started
// as the loading and game-play scenes do, run in 20 ms world updates on a fake clock with both
// random generators seeded, fed by a script through the world scene manager's input, with the
// game-play scene's part played by a recorder that credits every money text at once.
class LevelHarness : public LevelDriver {
 public:
  static constexpr uint32_t kStep = 20;
  static constexpr uint32_t kEngineSeed = 20240611u;
  static constexpr uint32_t kLevelSeed = 7u;

  // Folder: the content build's output ("assets" of the build folder). The content loads
  // through the driver given (kept referenced), else through a null driver of its own.
  explicit LevelHarness(const std::string& assets, yvo::IVideoDriver* driver = nullptr);
  ~LevelHarness() override;
  LevelHarness(const LevelHarness&) = delete;
  LevelHarness& operator=(const LevelHarness&) = delete;

  // Reads the easier player's level and upgrades files ("PlayerDifficulty" other than 0)
  // instead of the standard ones; takes effect at the next start.
  void setEasy(bool easy) { easy_ = easy; }
  // Owns every step the setting sells up to the day, as a player who bought each one in its
  // shop; takes effect at the next start.
  void setBoughtAll(bool all) { boughtAll_ = all; }
  // Steps owned on top of those, as (line, Type); the Type "None" takes a line back to its
  // base step. Takes effect at the next start.
  void setBought(const std::vector<std::pair<std::string, std::string>>& steps) { bought_ = steps; }

  // Loads the level of the number and starts its day. False, with the reason in getError,
  // when a file the level needs does not load.
  bool start(int32_t levelIndex);
  // Loads the level as start does, but instead of releasing the first wave runs the tutorial
  // file over it as the game-play scene runs a level's tutorial: the controller, built with
  // the UI's template collection, takes the level's and the play scene's events first, the
  // level stays in tutorial mode while it runs, and every update steps it. False when the
  // level or the tutorial does not load.
  bool startWithTutorial(int32_t levelIndex, const std::string& tutorialPath);
  // As the game-play scene's skip button: the running tutorial is finished and dropped, the
  // level leaves tutorial mode and its waves go on. False when no tutorial runs.
  bool skipTutorial();
  // The running tutorial, null before one starts and once it has ended.
  GTutorialController* getTutorial() const;
  // The UI's template collection the tutorial was built with; null without a tutorial.
  yvo::TemplateCollectionNode* getUiTemplates() const;
  // Plays the inputs as their times come, until the level posts its result or the limit of
  // day time has passed; true when the result came. Each update is followed by a frame drawn
  // into the harness's driver, as the game draws after updating. A later call goes on with
  // the same inputs where the last one stopped, so a day can be played in stretches.
  bool run(const std::vector<ScriptInput>& inputs, uint32_t limitMs) override;
  // One world update: the manager's queue, then the level's scheduler.
  void step();
  // Updates with their frames for the time given, also once the result is posted (what the
  // club shows after its day).
  void advance(uint32_t ms);
  // From now on run and advance draw one frame in `every` into the harness's driver. The
  // others are gathered as a drawn frame gathers them (gatherLikeADrawnFrame): placements,
  // particles and sounds come up to date as if drawn, and only the ordering and drawing are
  // saved. A day played through OpenGL or to its end spends most of its time drawing.
  void drawOneFrameIn(uint32_t every) { drawEvery_ = every == 0 ? 1 : every; }

  // One frame of the world drawn into the driver: collected, sorted by depth and batched.
  bool drawFrame(yvo::IVideoDriver* driver);

  GGameLevelScene* getLevel() const override;
  // A level played alone has no player: the mode the level was left in.
  bool isDragViaClick() const override;
  // The setting's upgrades as the level was dressed with them; null without an upgrades file.
  UpgradesConfiguration* getUpgrades() const;
  yvo::SceneManager* getWorldManager() const;
  const std::string& getError() const { return error_; }
  uint32_t getTime() const override { return time_; }

  // The game events the level sent up, by type id (4096 to 4100, 4103).
  int32_t countEvents(int32_t typeId) const;
  bool isResultPosted() const override;
  bool isWon() const;
  // Clients that came into the club (not those a wave gave up at the door), by node name.
  int32_t countAppearedClients() const;

  // The level's save document as written (UTF-16 bytes, byte-order mark included), and the
  // same narrowed to readable text.
  std::string savedBytes() const;
  std::string savedText() const;
  // Reads a document as written by savedBytes into the level, as the game-play scene restores
  // a saved level into a freshly prepared one. False when it holds no "SaveData".
  bool restore(const std::string& bytes);
  // 64-bit FNV-1a over the document's bytes, then the won flag (one byte), the stars (four
  // bytes) and the six real money values (four bytes each), little-endian.
  uint64_t stateHash() const;

 private:
  struct Impl;
  bool fail(const std::string& message);
  void deliver(const ScriptInput& input);
  // The frame after an update: drawn, or gathered only (drawOneFrameIn).
  void frameAfterUpdate();

  std::unique_ptr<Impl> impl_;
  std::string error_;
  uint32_t time_ = 0;
  size_t nextInput_ = 0;
  uint32_t drawEvery_ = 1;
  uint32_t frames_ = 0;
  bool easy_ = false;
  bool boughtAll_ = false;
  std::vector<std::pair<std::string, std::string>> bought_;
};

std::string hashText(uint64_t hash);

}  // namespace testing
}  // namespace plimova
