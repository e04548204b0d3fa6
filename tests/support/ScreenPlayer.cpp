#include "tests/support/ScreenPlayer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "tests/support/EndToEndScript.h"
#include "tests/support/RealGameSteps.h"

namespace yvo {
namespace testing {

namespace {

// A bubble's picture may stand a few pixels off the expected place: a client's mount point on
// a pad, the bubble's pop-up scale.
constexpr int32_t kSlack = 3;
// The mean difference a channel under which a bubble shows a wish's picture.
constexpr int32_t kWishDistance = 40;
// How close the bubble's fill must be at the picture's corners.
constexpr int32_t kBubbleTolerance = 24;
// A bubble may show no picture while it pops up; longer than this, it has none.
constexpr uint64_t kBlankMs = 2500;
// A seat shows no bubble for this long before a pad counts as free again.
constexpr uint64_t kFreeMs = 1500;
// A dragged client walks over to her pad within this.
constexpr uint64_t kWalkMs = 4000;
// A dancer keeps her bubble while the heroine comes and while her dance runs: she is clicked
// again for the same wish only after this.
constexpr uint64_t kClickAgainMs = 6000;
// A request's bubble stays until the heroine, who may be busy elsewhere first, brings the item:
// it is fetched again only after this, so no second item is taken while the first is on its way.
constexpr uint64_t kFetchAgainMs = 12000;
// A payment reaches the money text within this, even behind a few other visits.
constexpr uint64_t kPaymentMs = 15000;
// How far a pixel of the money text may stray before the text counts as changed.
constexpr int32_t kMoneyTolerance = 24;
// The game gets this long to take a gesture in before the screen is read again.
constexpr uint32_t kSettleMs = 250;
// A place seen unlit for a carried client it serves counts as taken for this long.
constexpr uint64_t kTakenMs = 4000;
// A place shows no dot this long before it counts as empty: a passing head may hide them.
constexpr uint64_t kEmptyMs = 1000;
// An empty place is clicked to be refilled again only after this: the heroine walks there first.
constexpr uint64_t kRefillAgainMs = 10000;
// How many pixels of a place's frame show its light when it is lit (the frame runs round it,
// a few pixels wide).
constexpr int32_t kLitPixels = 150;
// Between two looks at a screen that asked for nothing: the game draws at most every 20 ms, and
// reading the screen without a pause would take a whole core from the game it watches.
constexpr uint32_t kLookMs = 30;

// A wish read from a bubble, not nothing and not a bubble whose picture cannot be read.
bool known(const std::string& wish) {
  return !wish.empty() && wish != "?";
}

}  // namespace

bool ScreenPlayer::addWish(SceneLayout& layout, const std::string& name,
                           const std::string& picture) {
  Wish wish;
  wish.name = name;
  if (!readWish(layout, picture, wish)) return false;
  wishes_.push_back(wish);
  return true;
}

bool ScreenPlayer::readWish(SceneLayout& layout, const std::string& picture, Wish& wish) {
  if (!layout.imagePixels(picture, wish.pixels, wish.opaque, wish.width, wish.height)) return false;
  wish.samples.clear();
  for (int32_t y = 0; y < wish.height; y += 2) {
    for (int32_t x = 0; x < wish.width; x += 2) {
      const size_t at = static_cast<size_t>(y) * wish.width + x;
      if (wish.opaque[at]) wish.samples.push_back({x, y, wish.pixels[at]});
    }
  }
  return true;
}

bool ScreenPlayer::setLit(const std::string& name, const DesignRect& frame) {
  for (Seat& seat : seats_) {
    if (seat.name != name || seat.queue) continue;
    seat.lit = {seat.originX + frame.x, seat.originY + frame.y, frame.width, frame.height};
    return true;
  }
  return false;
}

bool ScreenPlayer::setStock(const std::string& name, const DesignRect& first, float step,
                            int32_t count) {
  for (Seat& seat : seats_) {
    if (seat.name != name || seat.queue) continue;
    seat.dot = {seat.originX + first.x, seat.originY + first.y, first.width, first.height};
    seat.dotStep = step;
    seat.dots = count;
    return true;
  }
  return false;
}

bool ScreenPlayer::setDot(SceneLayout& layout, const std::string& picture) {
  dot_.name = "Dot";
  return readWish(layout, picture, dot_);
}

const ScreenPlayer::Seat* ScreenPlayer::findSeat(const std::string& name) const {
  for (const Seat& seat : seats_) {
    if (seat.name == name) return &seat;
  }
  return nullptr;
}

bool ScreenPlayer::hasSeat(const std::string& name) const {
  return findSeat(name) != nullptr;
}

void ScreenPlayer::pressPoint(const std::string& name, float& x, float& y) const {
  const Seat* seat = findSeat(name);
  x = seat ? seat->x + client_.pressX : 0.0f;
  y = seat ? seat->y + client_.pressY : 0.0f;
}

bool ScreenPlayer::showsBubble(const RealGame& game, const std::vector<ScreenColor>& screen,
                               const Seat& seat, const Bubble& bubble) const {
  const DesignRect& icon = bubble.icon;
  if (icon.width <= 0.0f) return false;
  int32_t left = 0, top = 0;
  EndToEndScript::toScreen(game, seat.x + icon.x, seat.y + icon.y, left, top);
  const int32_t right = left + static_cast<int32_t>(icon.width) - 1;
  const int32_t bottom = top + static_cast<int32_t>(icon.height) - 1;
  if (left < 0 || top < 0 || right >= game.width() || bottom >= game.height()) return false;
  // Two corners a little inside, so a picture off by a few pixels still leaves them clear.
  // With its own picture, a bubble shows there what that picture holds (a mark on its rim, say);
  // without, its fill.
  const int32_t inset = 1 + kSlack;
  for (const int32_t x : {inset, right - left - inset}) {
    ScreenColor want = bubble.fill;
    const int32_t pictureX = static_cast<int32_t>(icon.x - bubble.frame.x) + x;
    const int32_t pictureY = static_cast<int32_t>(icon.y - bubble.frame.y) + inset;
    if (pictureX >= 0 && pictureY >= 0 && pictureX < bubble.width && pictureY < bubble.height) {
      const size_t at = static_cast<size_t>(pictureY) * bubble.width + pictureX;
      if (bubble.opaque[at]) want = bubble.pixels[at];
    }
    if (!closeTo(game.pixel(screen, left + x, top + inset), want, kBubbleTolerance)) return false;
  }
  return true;
}

int32_t ScreenPlayer::outlineDistance(const RealGame& game, const std::vector<ScreenColor>& screen,
                                      const Seat& seat, const Bubble& bubble) const {
  if (bubble.width <= 0) return 255;
  int32_t left = 0, top = 0;
  EndToEndScript::toScreen(game, seat.x + bubble.frame.x, seat.y + bubble.frame.y, left, top);
  // The wish's picture, and the pie that sweeps over it, are not the bubble's.
  const float iconLeft = bubble.icon.x - bubble.frame.x - kSlack;
  const float iconTop = bubble.icon.y - bubble.frame.y - kSlack;
  const float iconRight = iconLeft + bubble.icon.width + 2 * kSlack;
  const float iconBottom = iconTop + bubble.icon.height + 2 * kSlack;
  int32_t best = 255;
  for (int32_t dy = -kSlack; dy <= kSlack; ++dy) {
    for (int32_t dx = -kSlack; dx <= kSlack; ++dx) {
      int64_t sum = 0;
      int64_t count = 0;
      for (int32_t y = 0; y < bubble.height; y += 2) {
        for (int32_t x = 0; x < bubble.width; x += 2) {
          const size_t at = static_cast<size_t>(y) * bubble.width + x;
          if (!bubble.opaque[at] ||
              (x >= iconLeft && x < iconRight && y >= iconTop && y < iconBottom))
            continue;
          const int32_t sx = left + dx + x, sy = top + dy + y;
          if (sx < 0 || sy < 0 || sx >= game.width() || sy >= game.height()) return 255;
          const ScreenColor& seen = game.pixel(screen, sx, sy);
          const ScreenColor& want = bubble.pixels[at];
          sum += std::abs(seen.red - want.red) + std::abs(seen.green - want.green) +
                 std::abs(seen.blue - want.blue);
          count += 3;
        }
      }
      if (count > 0) best = std::min(best, static_cast<int32_t>(sum / count));
    }
  }
  return best;
}

int32_t ScreenPlayer::distance(const RealGame& game, const std::vector<ScreenColor>& screen,
                               const Seat& seat, const Bubble& bubble, const Wish& wish) const {
  return pictureDistance(game, screen, seat.x + bubble.icon.x, seat.y + bubble.icon.y, wish);
}

int32_t ScreenPlayer::pictureDistance(const RealGame& game, const std::vector<ScreenColor>& screen,
                                      float x, float y, const Wish& wish) {
  int32_t left = 0, top = 0;
  EndToEndScript::toScreen(game, x, y, left, top);
  int32_t best = 255;
  for (int32_t dy = -kSlack; dy <= kSlack; ++dy) {
    for (int32_t dx = -kSlack; dx <= kSlack; ++dx) {
      int64_t sum = 0;
      int64_t count = 0;
      for (const Wish::Sample& sample : wish.samples) {
        const int32_t sx = left + dx + sample.x, sy = top + dy + sample.y;
        if (sx < 0 || sy < 0 || sx >= game.width() || sy >= game.height()) return 255;
        const ScreenColor& seen = game.pixel(screen, sx, sy);
        const ScreenColor& want = sample.color;
        sum += std::abs(seen.red - want.red) + std::abs(seen.green - want.green) +
               std::abs(seen.blue - want.blue);
        count += 3;
      }
      if (count > 0) best = std::min(best, static_cast<int32_t>(sum / count));
    }
  }
  return best;
}

bool ScreenPlayer::bubbleOf(const RealGame& game, const std::vector<ScreenColor>& screen,
                            const Seat& seat, bool request) const {
  if (request && !hasRequest_) return false;
  const Bubble& mine = request ? request_ : client_.wish;
  if (!showsBubble(game, screen, seat, mine)) return false;
  if (!hasRequest_) return true;
  // Where the two kinds share a place, the bubble is the kind whose outline it shows; a bubble
  // that looks like both is read as a wish's.
  const Bubble& other = request ? client_.wish : request_;
  const DesignRect& a = mine.icon;
  const DesignRect& b = other.icon;
  const bool shared =
      a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
  if (!shared || !showsBubble(game, screen, seat, other)) return true;
  const int32_t own = outlineDistance(game, screen, seat, mine);
  const int32_t others = outlineDistance(game, screen, seat, other);
  return request ? own < others : own <= others;
}

bool ScreenPlayer::BubbleWatch::read(const std::string& wish, bool goneEndsIt, uint64_t now,
                                     uint64_t blankMs) {
  if (wish.empty()) {
    if (goneEndsIt) shown = false;
    blankSince = 0;
    return true;
  }
  if (wish != "?") shown = true;
  if (shown) return true;
  if (blankSince == 0) blankSince = now;
  return now - blankSince <= blankMs;
}

std::string ScreenPlayer::pictureIn(const RealGame& game, const std::vector<ScreenColor>& screen,
                                    const Seat& seat, const Bubble& bubble) const {
  std::string found = "?";
  int32_t best = kWishDistance;
  for (const Wish& wish : wishes_) {
    const int32_t d = distance(game, screen, seat, bubble, wish);
    if (d < best) {
      best = d;
      found = wish.name;
    }
  }
  return found;
}

std::string ScreenPlayer::wishAt(const RealGame& game, const std::vector<ScreenColor>& screen,
                                 const std::string& name) const {
  const Seat* seat = findSeat(name);
  if (!seat || screen.empty() || !bubbleOf(game, screen, *seat, false)) return "";
  return pictureIn(game, screen, *seat, client_.wish);
}

std::string ScreenPlayer::requestAt(const RealGame& game, const std::vector<ScreenColor>& screen,
                                    const std::string& name) const {
  const Seat* seat = findSeat(name);
  if (!seat || screen.empty() || !bubbleOf(game, screen, *seat, true)) return "";
  return pictureIn(game, screen, *seat, request_);
}

bool ScreenPlayer::litAt(const RealGame& game, const std::vector<ScreenColor>& screen,
                         const std::string& name) const {
  const Seat* seat = findSeat(name);
  if (!seat || seat->lit.width <= 0.0f || screen.empty()) return false;
  int32_t left = 0, top = 0;
  EndToEndScript::toScreen(game, seat->lit.x, seat->lit.y, left, top);
  int32_t count = 0;
  for (int32_t y = std::max(0, top);
       y < std::min(game.height(), top + static_cast<int32_t>(seat->lit.height)); ++y) {
    for (int32_t x = std::max(0, left);
         x < std::min(game.width(), left + static_cast<int32_t>(seat->lit.width)); ++x) {
      // The frame's green: greener than the floor, the wood and the plants' shade.
      const ScreenColor& c = game.pixel(screen, x, y);
      if (c.green > 200 && c.green - c.red > 12 && c.blue < 170) ++count;
    }
  }
  return count >= kLitPixels;
}

int32_t ScreenPlayer::stockAt(const RealGame& game, const std::vector<ScreenColor>& screen,
                              const std::string& name) const {
  const Seat* seat = findSeat(name);
  if (!seat || seat->dots <= 0 || dot_.width <= 0 || screen.empty()) return -1;
  int32_t count = 0;
  for (int32_t i = 0; i < seat->dots; ++i) {
    if (pictureDistance(game, screen, seat->dot.x + i * seat->dotStep, seat->dot.y, dot_) <
        kWishDistance)
      ++count;
  }
  return count;
}

void ScreenPlayer::pace() const {
  const uint64_t ready = gestureAt_ + kGestureMs;
  const uint64_t now = RealGame::nowMs();
  if (now < ready) RealGame::sleepMs(static_cast<uint32_t>(ready - now));
}

void ScreenPlayer::gesture(RealGame& game, int32_t x, int32_t y) {
  pace();
  game.click(x, y);
  gestureAt_ = RealGame::nowMs();
}

void ScreenPlayer::carry(RealGame& game, int32_t fromX, int32_t fromY, int32_t toX, int32_t toY) {
  if (carrying_ == Carrying::Drag) {
    pace();
    game.drag(fromX, fromY, toX, toY);
    gestureAt_ = RealGame::nowMs();
    return;
  }
  gesture(game, fromX, fromY);
  follow(game, fromX, fromY, toX, toY);
}

void ScreenPlayer::follow(RealGame& game, int32_t fromX, int32_t fromY, int32_t toX, int32_t toY) {
  // She follows the pointer on its way to the place.
  constexpr int32_t kSteps = 4;
  for (int32_t step = 1; step <= kSteps; ++step) {
    RealGame::sleepMs(kGestureMs / (kSteps + 1));
    game.xdotool({"mousemove", std::to_string(fromX + (toX - fromX) * step / kSteps),
                  std::to_string(fromY + (toY - fromY) * step / kSteps)});
  }
  gesture(game, toX, toY);
}

void ScreenPlayer::clickSeat(RealGame& game, const Seat& seat) {
  int32_t x = 0, y = 0;
  EndToEndScript::toScreen(game, seat.x + client_.pressX, seat.y + client_.pressY, x, y);
  gesture(game, x, y);
}

void ScreenPlayer::clickPlace(RealGame& game, const Seat& place) {
  int32_t x = 0, y = 0;
  EndToEndScript::toScreen(game, place.placeX, place.placeY, x, y);
  gesture(game, x, y);
}

bool ScreenPlayer::serves(const Seat& seat, const std::string& wish) {
  return std::find(seat.serves.begin(), seat.serves.end(), wish) != seat.serves.end();
}

bool ScreenPlayer::isFree(const Seat& place, uint64_t now) {
  const SeatState& state = state_[place.name];
  return !place.queue && now - state.bubbleAt >= kFreeMs && now - state.placedAt >= kWalkMs;
}

bool ScreenPlayer::mayServe(const Seat& place, uint64_t now) {
  const SeatState& state = state_[place.name];
  return isFree(place, now) && now >= state.takenUntil && state.stock != 0;
}

bool ScreenPlayer::carryTo(RealGame& game, uint64_t now, const Seat& seat, const std::string& wish,
                           const Seat& place) {
  int32_t fromX = 0, fromY = 0, toX = 0, toY = 0;
  EndToEndScript::toScreen(game, seat.x + client_.pressX, seat.y + client_.pressY, fromX, fromY);
  if (carrying_ == Carrying::Drag) {
    EndToEndScript::toScreen(game, place.placeX, place.placeY, toX, toY);
    carry(game, fromX, fromY, toX, toY);
    note(now, "carry " + seat.name + " to " + place.name + " for " + wish);
    return true;
  }
  // She is clicked; the places that can take her light up, and only a lit one is clicked.
  gesture(game, fromX, fromY);
  RealGame::sleepMs(kSettleMs);
  std::vector<ScreenColor> screen;
  game.readScreen(screen);
  const uint64_t seen = RealGame::nowMs();
  const Seat* lit = nullptr;
  for (const Seat& other : seats_) {
    if (!serves(other, wish) || other.lit.width <= 0.0f) continue;
    if (!litAt(game, screen, other.name)) {
      state_[other.name].takenUntil = seen + kTakenMs;
    } else if (!lit || &other == &place) {
      lit = &other;
    }
  }
  // A place without a frame to read is taken on trust.
  if (!lit && place.lit.width <= 0.0f) lit = &place;
  if (!lit) {
    pace();
    game.xdotool({"click", "3"});
    gestureAt_ = RealGame::nowMs();
    note(now, "pick " + seat.name + " for " + wish + ": no place lit, put back");
    return false;
  }
  EndToEndScript::toScreen(game, lit->placeX, lit->placeY, toX, toY);
  follow(game, fromX, fromY, toX, toY);
  note(now, "carry " + seat.name + " to " + lit->name + " (lit) for " + wish);
  return true;
}

bool ScreenPlayer::act(RealGame& game, uint64_t now, const std::vector<ScreenColor>& money) {
  // First a client who waits at her place for the heroine: to pay, or for help.
  for (const Seat& seat : seats_) {
    SeatState& state = state_[seat.name];
    if (seat.queue || !known(state.wish)) continue;
    const bool helped = serves(seat, state.wish) &&
                        std::find(helped_.begin(), helped_.end(), state.wish) != helped_.end();
    if (state.wish != "CheckOut" && !helped) continue;
    if (state.clickedFor == state.wish && now - state.clickedAt < kClickAgainMs) continue;
    // A payment is watched from the money text as it was before the click.
    if (state.wish == "CheckOut") watched_.push_back({money, now + kPaymentMs, seat.name});
    clickSeat(game, seat);
    note(now, "click " + seat.name + " for " + state.wish);
    state.clickedFor = state.wish;
    state.clickedAt = now;
    return true;
  }
  // A place whose stock dots are all gone serves no one: a click on it has it refilled.
  for (const Seat& place : seats_) {
    SeatState& state = state_[place.name];
    if (state.stock != 0 || now - state.emptySince < kEmptyMs ||
        now - state.refilledAt < kRefillAgainMs)
      continue;
    clickPlace(game, place);
    note(now, "refill " + place.name);
    state.refilledAt = now;
    return true;
  }
  // A client who asks for an item during her service: the heroine takes it at the place that
  // holds it (a click there) and brings it (a click on the client).
  for (const Seat& seat : seats_) {
    SeatState& state = state_[seat.name];
    if (!known(state.request) ||
        (state.fetchedFor == state.request && now - state.fetchedAt < kFetchAgainMs))
      continue;
    for (const Seat& place : seats_) {
      if (!serves(place, state.request) || state_[place.name].stock == 0) continue;
      clickPlace(game, place);
      clickSeat(game, seat);
      note(now, "fetch " + state.request + " at " + place.name + " for " + seat.name);
      state.fetchedFor = state.request;
      state.fetchedAt = now;
      return true;
    }
  }
  // A client who stayed where she was after she was carried to a place: the place refused her
  // (an empty shelf takes no one). It is clicked, which has it refilled, and she is carried
  // there again later.
  for (const Seat& seat : seats_) {
    SeatState& state = state_[seat.name];
    if (!known(state.wish) || state.draggedFor != state.wish || now - state.draggedAt < kWalkMs ||
        (state.clickedFor == state.wish && now - state.clickedAt < kClickAgainMs))
      continue;
    const Seat* place = findSeat(state.draggedTo);
    if (place) {
      clickPlace(game, *place);
      note(now, "click " + place->name + ", which refused " + seat.name);
    }
    state.draggedFor.clear();
    state.clickedFor = state.wish;
    state.clickedAt = now;
    return place != nullptr;
  }
  // Then a client onto a place that serves her wish: first those who stand at a place (a
  // dancer done with her pad frees it for the queue), then the queue in its order.
  for (const bool queue : {false, true}) {
    for (const Seat& seat : seats_) {
      SeatState& state = state_[seat.name];
      const std::string wish = state.wish;
      if (seat.queue != queue || !known(wish) || serves(seat, wish) || state.draggedFor == wish)
        continue;
      for (const Seat& place : seats_) {
        if (!serves(place, wish) || !mayServe(place, now)) continue;
        if (carryTo(game, now, seat, wish, place)) {
          // A queue place is taken by the next client at once; a club place keeps her if she
          // cannot leave it.
          if (!seat.queue) {
            state.draggedFor = wish;
            state.draggedTo = place.name;
            state.draggedAt = now;
          }
          state_[place.name].placedAt = now;
          state_[place.name].watch = BubbleWatch();
          ++placed_;
        }
        return true;
      }
    }
  }
  return false;
}

void ScreenPlayer::note(uint64_t now, const std::string& line) {
  if (start_ == 0) start_ = now;
  char time[32];
  std::snprintf(time, sizeof(time), "%7.1f s: ", static_cast<double>(now - start_) / 1000.0);
  trace_ += time + line + "\n";
}

bool ScreenPlayer::serve(RealGame& game,
                         const std::function<bool(const std::vector<ScreenColor>&)>& done,
                         const CardCloser& closeCard, uint32_t ms, std::string& error) {
  const uint64_t end = RealGame::nowMs() + ms;
  std::vector<ScreenColor> screen;
  while (RealGame::nowMs() < end) {
    if (!game.readScreen(screen)) continue;
    const uint64_t now = RealGame::nowMs();
    if (done(screen)) return true;
    const std::string card = closeCard ? closeCard(screen) : std::string();
    if (!card.empty()) {
      // The day stands still under a card: payments clicked for are still to come.
      note(now, "close " + card);
      for (Payment& payment : watched_) payment.until = now + kPaymentMs;
      RealGame::sleepMs(kSettleMs);
      continue;
    }
    for (const Seat& seat : seats_) {
      SeatState& state = state_[seat.name];
      const std::string wish = wishAt(game, screen, seat.name);
      if (wish.empty()) state.draggedFor.clear();
      if (!state.watch.read(wish, seat.queue, now, kBlankMs))
        return error = "the wish bubble at " + seat.name + " shows no wish's picture", false;
      if (known(wish) && wish != state.wish) ++wishesSeen_[wish];
      if (wish != state.seen) note(now, seat.name + " shows \"" + wish + "\"");
      state.seen = wish;
      if (!wish.empty()) state.bubbleAt = now;
      // A picture that cannot be read for a moment (the dance's pie over it) keeps the wish.
      if (wish != "?") state.wish = wish;
      const int32_t stock = stockAt(game, screen, seat.name);
      if (stock != state.stock && seat.dots > 0)
        note(now, seat.name + " stock " + std::to_string(stock));
      if (stock == 0 && state.stock != 0) state.emptySince = now;
      state.stock = stock;
      const std::string request = requestAt(game, screen, seat.name);
      if (known(request) && request != state.request) ++wishesSeen_[request + " asked"];
      if (request != state.request && request != "?") {
        if (!(request.empty() && state.request.empty()))
          note(now, seat.name + " asks \"" + request + "\"");
        state.request = request;
      }
    }
    const std::vector<ScreenColor> money = screenRegion(game, screen, money_);
    for (auto it = watched_.begin(); it != watched_.end();) {
      if (!money.empty() && changedPixels(money, it->before, kMoneyTolerance) > 0) {
        note(now, "paid at " + it->seat);
        ++payments_;
        it = watched_.erase(it);
      } else if (now > it->until) {
        return error = "the payment at " + it->seat + " left the money text as it was", false;
      } else {
        ++it;
      }
    }
    RealGame::sleepMs(act(game, now, money) ? kSettleMs : kLookMs);
  }
  return error = "the day did not end in time", false;
}

}  // namespace testing
}  // namespace yvo
