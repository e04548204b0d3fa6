#pragma once

#include <cstdint>
#include <vector>

namespace yvo {
class SceneManager;
}  // namespace yvo

namespace plimova {

class GGameLevelScene;

namespace testing {

// One input of a script: at a time of the day, a mouse action at a point of the level.
struct ScriptInput {
  enum Kind { kDown, kUp, kMove, kRight };
  uint32_t time = 0;  // ms since the day started
  Kind kind = kMove;
  int32_t x = 0;
  int32_t y = 0;
};

// Gives the input straight to the scene manager, as the window would give it the mouse: for a
// level played alone, with no window around it.
void deliverInput(yvo::SceneManager& manager, const ScriptInput& input);

// What a player of one day sees and does: the level, the day's clock, and the mouse given
// to the level as time goes on. The harness runs a level alone; the whole game runs it inside
// its game-play scene.
class LevelDriver {
 public:
  virtual ~LevelDriver() = default;
  virtual GGameLevelScene* getLevel() const = 0;
  // Ms of the day played so far.
  virtual uint32_t getTime() const = 0;
  // Plays the inputs as their times come, until the level posts its result or the limit of
  // day time has passed; true when the result came. A later call goes on with the same
  // inputs where the last one stopped.
  virtual bool run(const std::vector<ScriptInput>& inputs, uint32_t limitMs) = 0;
  virtual bool isResultPosted() const = 0;
  // The player's carrying mode ("DragViaClick"): click the client, then the place; otherwise
  // press on the client, move and release over the place.
  virtual bool isDragViaClick() const { return false; }
};

}  // namespace testing
}  // namespace plimova
