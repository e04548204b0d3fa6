// A run of the real game written as data: named points (a node of a built scene file, with the
// content picture whose pixels show there once the screen is up) and steps that click or type,
// wait for a point's pixels, follow the intro's bar, listen to the recorded sound and take
// screenshots. Since the points come from the built scene files, moving a button in the
// content moves the script's click with it.
//
// One step or definition a line; a line starting with "#" is a comment. Points:
//   point NAME SCENE NODEPATH [PICTURE] the node's rectangle in the design area (sized as the
//                                      picture, for a sprite that takes its picture's size;
//                                      "*": the picture the node shows)
//   inside NAME OUTER SCENE NODEPATH [PICTURE]
//                                      as point, for a node of a template file, placed in the
//                                      rectangle of point OUTER (a child the template adds)
//   span NAME A B                      the rectangle covering points A and B
//   part NAME OF FX FY FW FH           the part of point OF at fractions (FX, FY), FW by FH
//   shift NAME OF DX DY                the rectangle of point OF moved by (DX, DY)
//   paths NAME PATHFILE                the rectangle every point of a map path file lies in
//   look NAME FX FY IMAGE              key pixels: at fraction (FX, FY) of the point the
//                                      screen shows the picture's pixels at the same fraction
//   dim NAME SCENE STATE               the point's key pixels may also show under the tint
//                                      the scene's STATE ends on (a card laid over the scene)
//   tint NAME SCENE STATE              the key pixels show only under that tint (a control's
//                                      look, such as "NormalDisable" of its template file)
// The club, for a player who reads it from the screen (tests/support/ScreenPlayer.h):
//   wish NAME PICTURE                  a wish and the picture its bubble shows
//   client WISHPOINT BUBBLEPOINT BUBBLEPICTURE PRESSX PRESSY
//                                      where a client's wish picture and its bubble stand
//                                      against her feet (points of the template, placed at
//                                      0, 0), and where she is pressed
//   request ICONPOINT BUBBLEPOINT BUBBLEPICTURE  (a picture "*": the bubble point's)
//                                      the same for the bubble of an item she asks for during
//                                      a service (the place holding it, then she, is clicked)
//   carrying click|drag                how the player carries a client (click: click her,
//                                      she follows the pointer, click the place; the default)
//   seat NAME queue AT DX DY           a place a client stands at: her feet at point AT's
//   seat NAME place AT DX DY WISH...   origin moved by (DX, DY); a place of the club serves
//                                      the wishes it lists, and is pressed (a client dropped
//                                      on it) 10 px above point AT's origin. NAME is also a
//                                      point, where the client is pressed
//   lit SEAT DX DY W H                 where the place of the seat shows its lit frame while a
//                                      carried client can go there, against its point: in
//                                      click mode, a client is put only on a lit place
//   stock SEAT DX DY STEP COUNT PICTURE
//                                      the place's stock dots: the first one's top-left against
//                                      its point, the step to the next, how many at most and
//                                      their picture; a place with none left is clicked to be
//                                      refilled
//   helped WISH                        a client waiting at a place for this wish is clicked
//                                      (the heroine helps with it)
//   money POINT                        the HUD's money text
//   card NAME                          a card that may come up over the day (a new award's):
//                                      while serving, it is closed by a click on the point
//                                      when the point's look shows
// Sounds:
//   cue NAME FILE                      a sound the game plays, by the content's file it plays
//                                      (decoded through the engine's loaders)
// The players' file the game starts from (written into the fresh data folder before the
// launch; the first player named is the active one):
//   seed PLAYER KIND NAME VALUE        the parameter NAME of player PLAYER, of KIND int, bool
//                                      or string
//   common KIND NAME VALUE             a parameter of the common profile (written with the
//                                      seeds): "common int VideoDriver 3" draws through OpenGL
// Steps:
//   wait NAME MS                       until the point's key pixels show, at most MS
//   gone NAME MS                       until they no longer show, at most MS
//   still NAME MS                      until the point's pixels read alike twice 200 ms apart,
//                                      at most MS: what arrived or left over it has come to
//                                      rest, so a click there reaches the scene now in front
//   either MS NAME NAME...             until the key pixels of one of the points show, at
//                                      most MS (a medal that may be any of three)
//   click NAME | key KEYS | type TEXT  input (KEYS in xdotool's names)
//   keyuntil KEYS NAME MS              presses KEYS again every 3 s until the point's key
//                                      pixels show, at most MS (a developer key whose effect,
//                                      once there, the key does not add to)
//   drag A B                           presses at point A, moves to point B and lets go
//   carry A B                          carries the client at point A to point B the player's
//                                      way (carrying), no sooner than a person would
//   wants SEAT WISH MS                 until the bubble of the client at the seat shows the
//                                      wish's picture, at most MS
//   asks SEAT WISH MS                  the same for the bubble of an item asked for during a
//                                      service
//   serve UNTIL MS                     plays the club from the screen until point UNTIL shows,
//                                      at most MS: every bubble shows a wish's picture and
//                                      every payment changes the money text
//   loud NAME MS                       the loudness (RMS, dBFS) of the sound recorded over the
//                                      next MS, kept as NAME
//   near A B DB                        loudnesses A and B lie within DB of each other
//   above NAME DBFS                    loudness NAME lies above DBFS (music, not a murmur)
//   mark                               the next heard listens from here on
//   heard MS CUE...                    until the cues named show in the sound recorded since the
//                                      last heard or mark (the start, at first), in that
//                                      order, at most MS: each found by cross-correlation with
//                                      its file (tests/support/SoundCues.h), at least half its
//                                      predecessor's length after it
//   inked NAME PIXELS                  the point shows ink (text) over at least PIXELS columns
//   hover NAME                         the pointer rests on the point's centre
//   pause MS                           nothing happens for MS
//   keep NAME                          remembers the screen over the whole point
//   differs NAME MS [PIXELS]           until at least PIXELS (20) of the point's pixels differ
//                                      from those kept, at most MS (0: now)
//   same NAME                          the point's pixels are those kept
//   changes NAME MS PIXELS             at some moment of the next MS the point showed at least
//                                      PIXELS pixels other than it shows at the end (a passing
//                                      effect, against the scene it leaves behind); right after
//                                      a wait, the reading that ended the wait is the first
//                                      moment, so an effect that starts with the scene it waited
//                                      for is watched from its first reading on
//   bar NAME UNTIL MS                  the bar at point NAME grows in steps of 8 pixels and never
//                                      shrinks until point UNTIL shows, at most MS (a bar
//                                      seen again within its first quarter, or after frames without
//                                      it, is the next scene's at the same place; a width
//                                      that breaks the rule must show in two readings in a
//                                      row, since one may be a frame caught in a cross-fade)
//   listen MS                          the sound recorded over the next MS is not silent
//   profile PLAYER NAME VALUE MS       until the players' file holds VALUE for the parameter NAME
//                                      of player PLAYER, at most MS ("*": any value)
//   screenshot NAME                    the screen as NAME.png in the run's folder (written
//                                      after the run)
//   exits MS                           until the game's window is gone (it quit), at most MS
// One script can serve several runs: "${NAME}" anywhere in a line is replaced by the value the
// test gives for NAME before the line is read; a name without a value is an error. A line the
// values turn into a comment ("${NAME}" at its start, with the value "#") is left out.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tests/support/RealGame.h"
#include "tests/support/SceneLayout.h"
#include "tests/support/ScreenPlayer.h"
#include "tests/support/SoundCues.h"

namespace yvo {
namespace testing {

class EndToEndScript {
 public:
  struct Step {
    std::string verb;
    std::vector<std::string> words;
    int32_t line = 0;
  };
  struct Point {
    DesignRect rect;
    // The key pixel's place, as fractions of the rectangle, and the colour it shows there.
    float fractionX = 0.5f;
    float fractionY = 0.5f;
    ScreenColor color;
    bool hasLook = false;
    // The same key pixels under the tint a card on top leaves the point's scene in.
    ScreenColor dimmedColor;
    bool hasDimmed = false;
    // The picture the point was sized as, "" without one.
    std::string picture;
  };

  // Reads the script and resolves its points through the built content; false with the
  // first problem in `error` ("line N: ...").
  bool load(const std::string& path, SceneLayout& layout, std::string& error);
  bool load(const std::string& path, SceneLayout& layout,
            const std::map<std::string, std::string>& values, std::string& error);
  // Runs the steps in order, writing screenshots into `shotFolder`; false with the step that
  // failed in `error`.
  bool run(RealGame& game, const std::string& shotFolder, std::string& error);

  const std::vector<Step>& steps() const { return steps_; }
  const std::map<std::string, Point>& points() const { return points_; }
  const std::vector<std::string>& screenshots() const { return screenshots_; }
  // The players' file of the seeds, "" without any.
  std::string seededPlayers() const;
  // Writes it as the data folder's "profile.dat"; nothing without seeds. False when the file
  // cannot be written.
  bool writeSeededPlayers(const std::string& userDataFolder) const;
  // Adds another script's seeded players after these (one of the same name takes its values),
  // and its common values.
  void addSeedsFrom(const EndToEndScript& other);
  // The widths the intro's bar was seen at, in order.
  const std::vector<int32_t>& barWidths() const { return barWidths_; }
  // The player that served the club, and the loudnesses measured, by name.
  const ScreenPlayer& player() const { return player_; }
  const std::map<std::string, double>& loudness() const { return loudness_; }
  // The score each cue was last heard with, by name.
  const std::map<std::string, double>& cueScores() const { return cueScores_; }

  // Design-area coordinates to the screen's: the design is scaled to fit and centred.
  static void toScreen(const RealGame& game, float x, float y, int32_t& screenX, int32_t& screenY);
  // Whether the point's key pixels show now.
  bool shows(const RealGame& game, const std::string& point) const;
  // Whether they show in a screen read earlier (one reading for many points).
  bool showsIn(const RealGame& game, const std::vector<ScreenColor>& screen,
               const std::string& point) const;
  // The mean of the key square of a point on the screen; -1s when the screen cannot be read.
  static ScreenColor keyPixels(const RealGame& game, const Point& point);

 private:
  // The key square's side in screen pixels and how far its mean may stray from the picture's.
  static constexpr int32_t kKeySide = 6;
  static constexpr int32_t kTolerance = 12;

  static bool parseNumber(const std::string& text, float& value);
  // A count of milliseconds (or pixels) from 0 to 1000000, cut to a whole number.
  static bool parseMs(const std::string& text, uint32_t& value);
  // "line N: ", the start of a problem's message.
  static std::string lineText(int32_t line);
  // The key square of a point: its top-left corner on the screen.
  static void keySquare(const RealGame& game, const Point& point, int32_t& x, int32_t& y);
  // The key square's mean in a screen read earlier.
  static ScreenColor squareMean(const RealGame& game, const std::vector<ScreenColor>& pixels,
                                int32_t x, int32_t y);
  bool runStep(RealGame& game, const Step& step, const std::string& shotFolder, std::string& error);
  // Looks at the point's key square until it shows its look (or, not `wanted`, until it does
  // not) or the time `until` has come; a found screen is kept for the next step.
  bool lookUntil(const RealGame& game, const Point& point, bool wanted, uint64_t until);
  bool shows(const RealGame& game, const Point& point) const;
  // The colour is the point's look, or its look under the dimming a card leaves.
  static bool looksLike(const ScreenColor& seen, const Point& point);
  // Reads a definition line (point, look, ...); false with the problem in `error`.
  bool define(const Step& step, SceneLayout& layout, std::string& error);
  // A bubble's look: the picture's rectangle at point ICON, the bubble's own picture at point
  // BUBBLE (both against a client's feet).
  bool bubbleLook(SceneLayout& layout, const std::string& icon, const std::string& bubble,
                  const std::string& picture, ScreenPlayer::Bubble& look, std::string& error);
  // The rectangle of a node of a scene file (sized as PICTURE when one is named).
  static bool place(SceneLayout& layout, const std::vector<std::string>& words, size_t first,
                    DesignRect& rect, std::string& error);
  // The screen's pixels over a point's rectangle; empty when the screen cannot be read.
  std::vector<ScreenColor> regionPixels(const RealGame& game, const Point& point) const;
  // The same from a screen read earlier.
  std::vector<ScreenColor> regionPixels(const RealGame& game,
                                        const std::vector<ScreenColor>& screen,
                                        const Point& point) const;
  // How many columns of the point's rectangle hold a pixel unlike its top-left corner.
  int32_t inkedColumns(const RealGame& game, const Point& point) const;
  bool followBar(RealGame& game, const Point& bar, const Point& until, uint32_t ms,
                 std::string& error);
  // Whether the cues show in order in the sound recorded since the last heard; false with the
  // first one missing in `error`.
  bool heardInOrder(const RealGame& game, const std::vector<std::string>& names, uint64_t& recorded,
                    std::string& error);

  std::vector<Step> steps_;
  std::map<std::string, Point> points_;
  // Cards a day may lay over the club, closed while serving.
  std::vector<std::string> cards_;
  std::vector<std::string> screenshots_;
  // Players in the order first named, and their parameters as written in the file.
  std::vector<std::pair<std::string, std::string>> seeds_;
  // The common profile's parameters as written in the file.
  std::string common_;
  std::vector<int32_t> barWidths_;
  // Screens taken, written once the run is over: encoding takes longer than a card shows.
  std::vector<std::vector<ScreenColor>> taken_;
  // The pixels of points remembered by "keep".
  std::map<std::string, std::vector<ScreenColor>> kept_;
  // The screen reading a wait step ended on, until the next step.
  std::vector<ScreenColor> waited_;
  ScreenPlayer player_;
  std::map<std::string, double> loudness_;
  std::map<std::string, SoundCues::Signal> cues_;
  std::map<std::string, double> cueScores_;
  // The byte of the recording's data the next heard searches from.
  uint64_t heardFrom_ = 0;
};

}  // namespace testing
}  // namespace yvo
