// Plays a day of the club in the real game from the screen alone, as a newcomer with a mouse
// who does what the tutorials teach, one gesture at a time and no faster than a person: it
// reads the bubbles over the places where clients stand and decides from their look alone.
// - A wish's bubble: she is carried to the free place that serves the wish (a pad for her
//   dance, the bar for water, the shelf for a towel), or clicked where she waits for the
//   heroine (to dance along, or to pay). In click mode she is put only on a place that lights
//   for her once clicked, or back with the right button; dancers at a place go before the
//   queue, since they hold it.
// - A request's bubble (an item asked for during a service): the place that holds the item is
//   clicked, then she is.
// - A bar or shelf whose stock dots are all gone is clicked, which has it refilled.
// A bubble is read against the content's own pictures, so a bubble that shows no picture is
// seen as such.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/support/RealGame.h"
#include "tests/support/SceneLayout.h"

namespace yvo {
namespace testing {

class ScreenPlayer {
 public:
  // A wish's picture as the bubble shows it.
  struct Wish {
    std::string name;
    int32_t width = 0;
    int32_t height = 0;
    std::vector<ScreenColor> pixels;
    std::vector<bool> opaque;
    // Every second opaque pixel of every second row, which is enough to tell the pictures
    // apart: the screen is compared with these many times a second.
    struct Sample {
      int32_t x;
      int32_t y;
      ScreenColor color;
    };
    std::vector<Sample> samples;
  };
  // A place a client stands at: her feet in the design area. A queue place serves nothing; a
  // club place serves the wishes it lists (a dancer is dragged there for them).
  struct Seat {
    std::string name;
    bool queue = false;
    float x = 0.0f;
    float y = 0.0f;
    std::vector<std::string> serves;
    // Where a client is dropped on the place, and where the place itself is clicked.
    float placeX = 0.0f;
    float placeY = 0.0f;
    // The place's own point.
    float originX = 0.0f;
    float originY = 0.0f;
    // Where the place's frame lights while a carried client can go there (no width: it has
    // none), and where its stock dots stand (the first one, the step to the next, how many).
    DesignRect lit;
    DesignRect dot;
    float dotStep = 0.0f;
    int32_t dots = 0;
  };
  // A kind of bubble: the rectangle of the picture it holds, relative to a client's feet, and
  // the colour it shows just inside the picture's corners (which every picture leaves clear).
  // With its own picture (`frame` against the feet, `width` above 0) it is told from another
  // kind's bubble at the same place by its outline.
  struct Bubble {
    DesignRect icon;
    ScreenColor fill;
    DesignRect frame;
    int32_t width = 0;
    int32_t height = 0;
    std::vector<ScreenColor> pixels;
    std::vector<bool> opaque;
  };
  // The readings of one seat's wish bubble ("" none, "?" a bubble whose picture is not read,
  // else the wish): a bubble that has shown its picture may hide it for a while (the dance's
  // pie sweeps over it); one that has shown none since it came up for longer than `blankMs`
  // has none. At a queue place a client's bubble ends when it goes; at a club place only when
  // another client is carried there (the watch starts anew): hers hides while her dance with
  // the heroine runs or she asks for an item, and comes back with the pie over its picture.
  struct BubbleWatch {
    bool shown = false;
    uint64_t blankSince = 0;
    // False once the bubble has shown no picture for too long.
    bool read(const std::string& wish, bool goneEndsIt, uint64_t now, uint64_t blankMs);
  };
  // A client: the bubble of her wish, and where she is pressed, relative to her feet.
  struct Client {
    Bubble wish;
    float pressX = 0.0f;
    float pressY = 0.0f;
  };
  // How a client is carried: click her, she follows the pointer, click the place; or press on
  // her, move and let go over the place.
  enum class Carrying { Click, Drag };
  // The least time between two gestures: a person reads the screen before each.
  static constexpr uint32_t kGestureMs = 700;

  bool addWish(SceneLayout& layout, const std::string& name, const std::string& picture);
  void addSeat(const Seat& seat) { seats_.push_back(seat); }
  // The frame a place lights while a carried client can go there, and its stock dots, both
  // against the place's point (false for a seat that is no place).
  bool setLit(const std::string& seat, const DesignRect& frame);
  bool setStock(const std::string& seat, const DesignRect& first, float step, int32_t count);
  // The picture of a stock dot.
  bool setDot(SceneLayout& layout, const std::string& picture);
  // A wish the heroine helps with: a client who waits for it at its place is clicked.
  void addHelped(const std::string& wish) { helped_.push_back(wish); }
  void setClient(const Client& client) { client_ = client; }
  // The bubble of an item asked for during a service.
  void setRequest(const Bubble& request) {
    request_ = request;
    hasRequest_ = true;
  }
  void setCarrying(Carrying carrying) { carrying_ = carrying; }
  // The HUD's money text: it must change after every payment.
  void setMoney(const DesignRect& money) { money_ = money; }

  bool hasSeat(const std::string& name) const;
  // The point a client standing at the seat is pressed at, in the design area.
  void pressPoint(const std::string& seat, float& x, float& y) const;

  // The wish the bubble of a client at the seat shows in the screen: its name, "" when the
  // seat shows no bubble, "?" when it shows a bubble with no wish picture in it.
  std::string wishAt(const RealGame& game, const std::vector<ScreenColor>& screen,
                     const std::string& seat) const;
  // The same for the bubble of an item she asks for during a service.
  std::string requestAt(const RealGame& game, const std::vector<ScreenColor>& screen,
                        const std::string& seat) const;
  // Whether the place's frame is lit; how many stock dots it shows (-1: it shows none at all).
  bool litAt(const RealGame& game, const std::vector<ScreenColor>& screen,
             const std::string& seat) const;
  int32_t stockAt(const RealGame& game, const std::vector<ScreenColor>& screen,
                  const std::string& seat) const;

  // Carries a client from one screen point to another the way the player carries, after the
  // pause a person takes between gestures.
  void carry(RealGame& game, int32_t fromX, int32_t fromY, int32_t toX, int32_t toY);

  // Reads a screen for a card laid over the day (a new award's, say) and closes it with a click
  // as a player would: the card's name, or "" when none shows.
  using CardCloser = std::function<std::string(const std::vector<ScreenColor>&)>;

  // Plays until `done` holds for a screen or `ms` have passed: false with the reason in `error`
  // when the time runs out, a bubble stays without its picture or a payment leaves the money
  // text as it was.
  bool serve(RealGame& game, const std::function<bool(const std::vector<ScreenColor>&)>& done,
             const CardCloser& closeCard, uint32_t ms, std::string& error);

  // What the play saw and did.
  const std::map<std::string, int32_t>& wishesSeen() const { return wishesSeen_; }
  int32_t payments() const { return payments_; }
  int32_t placed() const { return placed_; }
  // What it saw and did, a line each, with the time since its first line.
  const std::string& trace() const { return trace_; }

 private:
  struct SeatState {
    std::string wish;
    // The item asked for in a request's bubble, and the last fetch of it.
    std::string request;
    std::string fetchedFor;
    uint64_t fetchedAt = 0;
    // What the last reading showed ("?" included).
    std::string seen;
    // When the seat last showed a bubble, and what its wish bubble showed since it came up.
    uint64_t bubbleAt = 0;
    BubbleWatch watch;
    // The last click for a wish at the seat (a dancer whose dance runs keeps her bubble).
    std::string clickedFor;
    uint64_t clickedAt = 0;
    // A client was dragged here: she walks over before her bubble shows.
    uint64_t placedAt = 0;
    // The client here was dragged away for this wish, to that place (cleared when her bubble
    // goes).
    std::string draggedFor;
    std::string draggedTo;
    uint64_t draggedAt = 0;
    // The stock dots last seen (-1: the place has none), and the last click that refilled it.
    int32_t stock = -1;
    uint64_t emptySince = 0;
    uint64_t refilledAt = 0;
    // The place was seen unlit for a carried client that it serves: taken until then.
    uint64_t takenUntil = 0;
  };

  const Seat* findSeat(const std::string& name) const;
  static bool serves(const Seat& seat, const std::string& wish);
  bool isFree(const Seat& place, uint64_t now);
  // Whether the place may serve a client now: free, and not empty of what it serves.
  bool mayServe(const Seat& place, uint64_t now);
  // Carries the client at the seat to a place that serves the wish: in click mode she is
  // clicked, the places lit for her are read, and she is put on one that serves the wish, or
  // back with the right button when none does. False when she went back.
  bool carryTo(RealGame& game, uint64_t now, const Seat& seat, const std::string& wish,
               const Seat& place);
  bool showsBubble(const RealGame& game, const std::vector<ScreenColor>& screen, const Seat& seat,
                   const Bubble& bubble) const;
  // How far the screen under a bubble's outline (its picture outside the wish's rectangle) is
  // from it, as `distance` measures.
  int32_t outlineDistance(const RealGame& game, const std::vector<ScreenColor>& screen,
                          const Seat& seat, const Bubble& bubble) const;
  // Whether a bubble of the kind shows at the seat and is not the other kind's at its place.
  bool bubbleOf(const RealGame& game, const std::vector<ScreenColor>& screen, const Seat& seat,
                bool request) const;
  // The picture in the bubble: a wish's name, or "?".
  std::string pictureIn(const RealGame& game, const std::vector<ScreenColor>& screen,
                        const Seat& seat, const Bubble& bubble) const;
  // How far the screen under the wish's rectangle is from the wish's opaque pixels (mean
  // difference a channel), at the best of a few placements around the expected one.
  int32_t distance(const RealGame& game, const std::vector<ScreenColor>& screen, const Seat& seat,
                   const Bubble& bubble, const Wish& wish) const;
  // Reads a picture and its samples; false when the content has no such picture.
  static bool readWish(SceneLayout& layout, const std::string& picture, Wish& wish);
  // The same for a picture whose top-left corner stands at a point of the design area.
  static int32_t pictureDistance(const RealGame& game, const std::vector<ScreenColor>& screen,
                                 float x, float y, const Wish& wish);
  // Waits out the pause a person takes between gestures.
  void pace() const;
  // A click, after that pause.
  void gesture(RealGame& game, int32_t x, int32_t y);
  // In click mode, the pointer takes the carried client from one point to the place and
  // clicks there.
  void follow(RealGame& game, int32_t fromX, int32_t fromY, int32_t toX, int32_t toY);
  void clickSeat(RealGame& game, const Seat& seat);
  void clickPlace(RealGame& game, const Seat& place);
  // The next thing to do for what the screen shows, `money` being the money text's pixels now;
  // false when there is nothing.
  bool act(RealGame& game, uint64_t now, const std::vector<ScreenColor>& money);
  void note(uint64_t now, const std::string& line);

  std::vector<Wish> wishes_;
  std::vector<Seat> seats_;
  std::vector<std::string> helped_;
  Client client_;
  Bubble request_;
  bool hasRequest_ = false;
  Wish dot_;
  Carrying carrying_ = Carrying::Click;
  // When the last gesture ended.
  uint64_t gestureAt_ = 0;
  DesignRect money_;
  std::map<std::string, SeatState> state_;
  // Payments clicked for and not yet seen in the money text.
  struct Payment {
    std::vector<ScreenColor> before;
    uint64_t until;
    std::string seat;
  };
  std::vector<Payment> watched_;
  std::map<std::string, int32_t> wishesSeen_;
  int32_t payments_ = 0;
  int32_t placed_ = 0;
  std::string trace_;
  uint64_t start_ = 0;
};

}  // namespace testing
}  // namespace yvo
