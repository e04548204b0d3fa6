// Steps the display runs of the real game share: waiting for a condition on the screen,
// clicking a node of a built scene file, comparing a screen region with a picture, and reading
// what the game wrote (its players' file, the errors in its log).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/RealGame.h"
#include "tests/support/SceneLayout.h"

namespace yvo {
namespace testing {

// Polls `done` every 20 ms until it holds, at most `ms`; a wait that runs out names the place
// it was called from.
::testing::AssertionResult waitUntil(const std::function<bool()>& done, uint32_t ms,
                                     const char* file = __builtin_FILE(),
                                     int32_t line = __builtin_LINE());

// The screen rectangle a design rectangle is drawn in (the design is scaled to fit, centred;
// a screen close to its aspect is stretched to fill).
void toScreenRect(const RealGame& game, const DesignRect& design, int32_t& x, int32_t& y,
                  int32_t& width, int32_t& height);

// Clicks the centre of the node at `nodePath` of the built scene file; false when the file or
// the node is missing.
bool clickNode(RealGame& game, SceneLayout& layout, const std::string& sceneFile,
               const std::string& nodePath);

// The pixels of a screen read earlier over a design rectangle, row by row (clipped to the
// screen); empty when the reading is not of this screen.
std::vector<ScreenColor> screenRegion(const RealGame& game, const std::vector<ScreenColor>& screen,
                                      const DesignRect& design);
// The same over the screen as it is now, read from the framebuffer without copying the rest of
// it; empty while the screen cannot be read.
std::vector<ScreenColor> screenRegion(const RealGame& game, const DesignRect& design);
// How many pixels of two readings of one region differ by more than `tolerance` in a channel
// ("everything" when their sizes do).
int32_t changedPixels(const std::vector<ScreenColor>& a, const std::vector<ScreenColor>& b,
                      int32_t tolerance);
// Polls the screen over a design rectangle until two readings 200 ms apart agree pixel for
// pixel: what arrived or left over it has come to rest (a scene's arrival, a fade's last
// steps), so a click there reaches the scene now in front. Fails after `ms`; `changed` gets
// the last count of changing pixels.
::testing::AssertionResult waitUntilStill(const RealGame& game, const DesignRect& design,
                                          uint32_t ms, int32_t* changed = nullptr);
// The mean colour of a screen rectangle of pixels read earlier.
ScreenColor screenMean(const RealGame& game, const std::vector<ScreenColor>& screen, int32_t x,
                       int32_t y, int32_t width, int32_t height);

// Whether a sprite drawn 1 : 1 with its top-left corner at design point (x, y) shows its
// picture over the picture's rectangle (left, top, width, height): the screen's mean there is
// within `tolerance` of the picture's mean, multiplied by `tint` (white when null). `seen` and
// `wanted` receive both means for the failure message.
bool regionShowsPicture(const RealGame& game, SceneLayout& layout,
                        const std::vector<ScreenColor>& screen, const std::string& picture, float x,
                        float y, int32_t left, int32_t top, int32_t width, int32_t height,
                        int32_t tolerance, const float* tint, ScreenColor& seen,
                        ScreenColor& wanted);

// "r,g,b" for failure messages.
std::string colourText(const ScreenColor& colour);

// The players' file the game wrote into its data folder, as UTF-8 ("" when there is none).
std::string profileText(const RealGame& game);
// Writes the data folder's players' file with one active player and its parameters (elements
// as the file holds them, such as <int Name="LevelIndex" Value="3"/>), and the common
// profile's parameters (such as <int Name="VideoDriver" Value="3"/>).
void writePlayersFile(const RealGame& game, const std::string& player,
                      const std::string& parameters, const std::string& common = "");
// An "extra" folder (launch the game with it) whose main menu is the level loading scene: the
// game goes straight to the active player's level.
void mountLoadingAsMainMenu(const RealGame& game);
// The game with the built content, launched straight into the level of a player written with
// those parameters; -1 when its window never came (the game is then ended, and `failure` says
// what was seen).
pid_t launchAtLevel(RealGame& game, const std::string& parameters, const std::string& common = "",
                    std::string* failure = nullptr);
// Ends a launched game that still runs.
void endLaunch(RealGame& game, pid_t pid);
// The Value of parameter `name` in the profile of player `player`, or of the common profile
// when `player` is empty; "" when absent.
std::string profileValue(const std::string& profiles, const std::string& player,
                         const std::string& name);
// The attribute `attribute` of the profile element of player `player` ("" when absent).
std::string profileAttribute(const std::string& profiles, const std::string& player,
                             const std::string& attribute);

// The log's "ERR: " lines after start-up (the line naming the audio device ends it) that begin
// with none of the allowed texts.
std::vector<std::string> unexpectedErrors(const RealGame& game,
                                          const std::vector<std::string>& allowed);

// Another program's window on the game's screen that takes the keyboard, as when the player
// switches away: a small xmessage window in the bottom-left corner given the focus (there is no
// window manager to do it). Its window id, or "" when it did not appear within `ms`.
std::string openFocusedWindow(const RealGame& game, uint32_t ms);
// Closes a window opened by openFocusedWindow (its program ends with its connection) and
// gives the keyboard back to the game; whether the game's window has it again.
bool closeFocusedWindow(RealGame& game, const std::string& window, uint32_t ms);

}  // namespace testing
}  // namespace yvo

namespace yvo {
namespace testing {

// Where the game's first window lies on the screen and its size, from xdotool; false without a
// window or when its answer cannot be read.
bool gameWindowGeometry(const RealGame& game, int32_t& x, int32_t& y, int32_t& width,
                        int32_t& height);

}  // namespace testing
}  // namespace yvo
