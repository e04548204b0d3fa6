// Plays a day of the club in the real game from the screen alone, as a person with a mouse:
// it reads the wish bubbles over the places where clients stand, drags a waiting client onto
// the place that serves what she wishes when it is free (a pad for her dance, the shelf for a
// towel), and clicks a client who waits for the heroine there or wants to pay. A bubble is read against the wish pictures of the
// content, so a bubble that shows no picture is seen as such.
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
  };
  // The wish picture's rectangle and the press point, relative to a client's feet, and the
  // colour the bubble shows just inside the picture's corners (which every picture leaves clear).
  struct Client {
    DesignRect wish;
    float pressX = 0.0f;
    float pressY = 0.0f;
    ScreenColor bubble;
  };

  bool addWish(SceneLayout& layout, const std::string& name, const std::string& picture);
  void addSeat(const Seat& seat) { seats_.push_back(seat); }
  // A wish the heroine helps with: a client who waits for it at its place is clicked.
  void addHelped(const std::string& wish) { helped_.push_back(wish); }
  // A wish the heroine brings to a dancer who asks for it during her dance (a towel); a client
  // wishing for anything else goes to the place that serves it herself.
  void addBrought(const std::string& wish) { brought_.push_back(wish); }
  void setClient(const Client& client) { client_ = client; }
  // The HUD's money text: it must change after every payment.
  void setMoney(const DesignRect& money) { money_ = money; }

  bool hasSeat(const std::string& name) const;
  // The point a client standing at the seat is pressed at, in the design area.
  void pressPoint(const std::string& seat, float& x, float& y) const;

  // The wish the bubble of a client at the seat shows in the screen: its name, "" when the
  // seat shows no bubble, "?" when it shows a bubble with no wish picture in it.
  std::string wishAt(const RealGame& game, const std::vector<ScreenColor>& screen,
                     const std::string& seat) const;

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
    // What the last reading showed ("?" included).
    std::string seen;
    // When the seat last showed a bubble; since when it shows one without a picture, and
    // whether it showed the picture since it came up.
    uint64_t bubbleAt = 0;
    uint64_t blankSince = 0;
    bool shown = false;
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
  };

  const Seat* findSeat(const std::string& name) const;
  static bool serves(const Seat& seat, const std::string& wish);
  bool isFree(const Seat& place, uint64_t now);
  // A place where the heroine helps with what it serves (a pad: she dances along); a client
  // there may ask for an item during that service.
  bool dancesAt(const Seat& seat) const;
  bool showsBubble(const RealGame& game, const std::vector<ScreenColor>& screen,
                   const Seat& seat) const;
  // How far the screen under the wish's rectangle is from the wish's opaque pixels (mean
  // difference a channel), at the best of a few placements around the expected one.
  int32_t distance(const RealGame& game, const std::vector<ScreenColor>& screen, const Seat& seat,
                   const Wish& wish) const;
  void clickSeat(RealGame& game, const Seat& seat) const;
  // The next thing to do for what the screen shows, `money` being the money text's pixels now;
  // false when there is nothing.
  bool act(RealGame& game, uint64_t now, const std::vector<ScreenColor>& money);
  void note(uint64_t now, const std::string& line);

  std::vector<Wish> wishes_;
  std::vector<Seat> seats_;
  std::vector<std::string> helped_;
  std::vector<std::string> brought_;
  Client client_;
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
