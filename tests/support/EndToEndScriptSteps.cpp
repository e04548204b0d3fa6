#include <algorithm>
#include <cmath>
#include <utility>

#include "tests/support/EndToEndScript.h"
#include "tests/support/RealGameSteps.h"
#include "tests/support/ScreenFile.h"
#include "tests/support/Wait.h"
#include "tests/support/WaveLevels.h"

namespace yvo {
namespace testing {

namespace {

// How many pixels of a point must change for it to differ from what was kept: a few edge
// pixels of a shape move as it is drawn again.
constexpr int32_t kChangedPixels = 20;
// The widest frame a progress bar's picture has at its right end.
constexpr int32_t kBarFrame = 4;
// The pause between two looks while waiting: far shorter than a frame, yet it leaves the game
// the core a waiting test would otherwise spin on.
constexpr uint32_t kPollMs = 2;
// How long a pressed key is given to show its effect before it is pressed again.
constexpr uint32_t kKeyAgainMs = 3000;

// One row of the screen from `left` to `right`, as 0xRRGGBB values.
std::vector<uint32_t> rowPixels(const ScreenFile& screen, int32_t left, int32_t right,
                                int32_t row) {
  std::vector<uint32_t> pixels;
  for (int32_t x = left; x < right; ++x) {
    const ScreenColor c = screen.pixel(x, row);
    pixels.push_back(static_cast<uint32_t>(c.red) << 16 | static_cast<uint32_t>(c.green) << 8 |
                     static_cast<uint32_t>(c.blue));
  }
  return pixels;
}

}  // namespace

bool EndToEndScript::parseMs(const std::string& text, uint32_t& value) {
  float number = 0.0f;
  if (!parseNumber(text, number) || number < 0.0f || number > 1000000.0f) return false;
  value = static_cast<uint32_t>(number);
  return true;
}

bool EndToEndScript::followBar(RealGame& game, const Point& bar, const Point& until, uint32_t ms,
                               std::string& error) {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  toScreen(game, bar.rect.x, bar.rect.y, left, top);
  toScreen(game, bar.rect.x + bar.rect.width, bar.rect.y + bar.rect.height, right, bottom);
  const int32_t row = (top + bottom) / 2;
  const uint64_t end = RealGame::nowMs() + ms;
  int32_t last = 0;
  // A width that breaks the rules counts only when the next reading shows it again: the bar
  // holds each step for at least 100 ms, while a slow frame caught in a cross-fade does not.
  int32_t suspect = -1;
  while (RealGame::nowMs() < end) {
    RealGame::sleepMs(kPollMs);
    const ScreenFile& screen = game.screen();
    if (!screen.valid()) continue;
    int32_t ux = 0, uy = 0;
    keySquare(game, until, ux, uy);
    if (looksLike(screen.mean(ux, uy, kKeySide, kKeySide), until))
      return !barWidths_.empty() || (error = "the bar never showed", false);
    // From the right: past the frame to the back, then along the back to where the fill's
    // quad ends (its edge texels blend towards the frame, so the fill colour itself is not
    // what is counted). No back at all is a full bar.
    int32_t x = right - 1;
    while (x >= left && !closeTo(screen.pixel(x, row), bar.color, 6)) --x;
    // A frame wider than a few pixels is no bar: a scene is fading out or in. The bar seen
    // after such a gap may be the next scene's, which starts again from empty.
    if (x >= left && x < right - kBarFrame) {
      last = 0;
      suspect = -1;
      continue;
    }
    while (x >= left && closeTo(screen.pixel(x, row), bar.color, 6)) --x;
    const int32_t fill = x - left + 1;
    // Only the left frame is an empty bar (the loading scene's, as it gives way), not a step.
    if (fill > kBarFrame && fill < right - left) {
      if (barWidths_.empty() || barWidths_.back() != fill) barWidths_.push_back(fill);
      // Back within its first quarter, the bar is the next scene's (the level loading scene takes
      // over from the intro's bar at the same place without a frame between them).
      if (fill < last && fill <= (right - left) / 4) last = 0;
      if (fill % 8 != 0 || fill < last) {
        if (fill == suspect) {
          error = "the bar went from " + std::to_string(last) + " to " + std::to_string(fill);
          return false;
        }
        // Under load one frame of the scene's fade may stay for seconds, held while the game
        // loads the next scene: the next reading is taken once the row has changed (a new
        // frame). A game that draws no new frame at all fails on the step's time.
        suspect = fill;
        const std::vector<uint32_t> seen = rowPixels(screen, left, right, row);
        RealGame::sleepMs(40);
        // The run's mapped screen shows each new frame; a look every 20 ms (a frame's time)
        // leaves the CPU to the game while it loads.
        while (RealGame::nowMs() < end) {
          const ScreenFile& later = game.screen();
          if (!later.valid() || rowPixels(later, left, right, row) != seen) break;
          RealGame::sleepMs(20);
        }
        continue;
      }
      last = fill;
    }
    suspect = -1;
  }
  error = "the screen after the bar never showed: " + colourText(keyPixels(game, until)) +
          " against " + colourText(until.color);
  return false;
}

bool EndToEndScript::heardInOrder(const RealGame& game, const std::vector<std::string>& names,
                                  uint64_t& recorded, std::string& error) {
  SoundCues::Signal signal;
  if (!SoundCues::readWave(game.soundFile(), heardFrom_, signal, recorded, error)) return false;
  const SoundCues recording(std::move(signal));
  double from = 0.0;
  for (size_t i = 0; i < names.size(); ++i) {
    const SoundCues::Signal& cue = cues_.at(names[i]);
    const SoundCues::Match match = recording.find(cue, from);
    if (!match.found) {
      return error = names[i] + " not heard" + (i > 0 ? " after " + names[i - 1] : "") +
                     " in the last " + std::to_string(recording.recording().seconds()) +
                     " s (best score " + std::to_string(match.score) + ")",
             false;
    }
    cueScores_[names[i]] = match.score;
    // The same cue twice is two plays, not one found twice.
    from = match.seconds + cue.seconds() / 2.0;
  }
  return true;
}

bool EndToEndScript::lookUntil(const RealGame& game, const Point& point, bool wanted,
                               uint64_t until) {
  int32_t x = 0, y = 0;
  keySquare(game, point, x, y);
  // A card may show for only a few slow frames under load: the key square is looked at every
  // couple of milliseconds, the whole screen copied only once it is found.
  do {
    const ScreenFile& screen = game.screen();
    if (screen.valid() && looksLike(screen.mean(x, y, kKeySide, kKeySide), point) == wanted) {
      screen.copy(waited_);
      return true;
    }
    RealGame::sleepMs(kPollMs);
  } while (RealGame::nowMs() < until);
  return false;
}

bool EndToEndScript::runStep(RealGame& game, const Step& step, const std::string& shotFolder,
                             std::string& error) {
  const std::vector<std::string>& w = step.words;
  if (step.verb == "wait" || step.verb == "gone") {
    uint32_t ms = 0;
    if (!parseMs(w[1], ms)) return error = "bad time " + w[1], false;
    const Point& point = points_.at(w[0]);
    const bool wanted = step.verb == "wait";
    if (lookUntil(game, point, wanted, RealGame::nowMs() + ms)) return true;
    error = w[0] + (wanted ? " never showed: " : " never went: ") +
            colourText(keyPixels(game, point)) + " against " + colourText(point.color);
    return false;
  }
  if (step.verb == "keyuntil") {
    uint32_t ms = 0;
    if (!parseMs(w[2], ms)) return error = "bad time " + w[2], false;
    const Point& point = points_.at(w[1]);
    const uint64_t end = RealGame::nowMs() + ms;
    // A developer key that comes while the scene is still taking over from a card is dropped
    // on a loaded machine: it is pressed again every few seconds. The keys this serves do
    // nothing more once their effect is there.
    do {
      game.key(w[0]);
      if (lookUntil(game, point, true, std::min(end, RealGame::nowMs() + kKeyAgainMs))) return true;
    } while (RealGame::nowMs() < end);
    error = w[1] + " never showed after " + w[0] + ": " + colourText(keyPixels(game, point)) +
            " against " + colourText(point.color);
    return false;
  }
  if (step.verb == "either") {
    uint32_t ms = 0;
    if (!parseMs(w[0], ms)) return error = "bad time " + w[0], false;
    std::vector<std::pair<int32_t, int32_t>> squares;
    for (size_t i = 1; i < w.size(); ++i) {
      int32_t x = 0, y = 0;
      keySquare(game, points_.at(w[i]), x, y);
      squares.emplace_back(x, y);
    }
    const uint64_t end = RealGame::nowMs() + ms;
    do {
      const ScreenFile& screen = game.screen();
      for (size_t i = 1; i < w.size(); ++i) {
        const auto& square = squares[i - 1];
        if (looksLike(screen.mean(square.first, square.second, kKeySide, kKeySide),
                      points_.at(w[i])))
          return true;
      }
      RealGame::sleepMs(kPollMs);
    } while (RealGame::nowMs() < end);
    std::string names;
    for (size_t i = 1; i < w.size(); ++i) names += (i > 1 ? ", " : "") + w[i];
    return error = "none of " + names + " showed", false;
  }
  if (step.verb == "click") {
    const Point& point = points_.at(w[0]);
    int32_t x = 0, y = 0;
    toScreen(game, point.rect.centreX(), point.rect.centreY(), x, y);
    game.click(x, y);
    return true;
  }
  if (step.verb == "drag") {
    const Point& from = points_.at(w[0]);
    const Point& to = points_.at(w[1]);
    int32_t fromX = 0, fromY = 0, toX = 0, toY = 0;
    toScreen(game, from.rect.centreX(), from.rect.centreY(), fromX, fromY);
    toScreen(game, to.rect.centreX(), to.rect.centreY(), toX, toY);
    game.drag(fromX, fromY, toX, toY);
    return true;
  }
  if (step.verb == "carry") {
    const Point& from = points_.at(w[0]);
    const Point& to = points_.at(w[1]);
    int32_t fromX = 0, fromY = 0, toX = 0, toY = 0;
    toScreen(game, from.rect.centreX(), from.rect.centreY(), fromX, fromY);
    toScreen(game, to.rect.centreX(), to.rect.centreY(), toX, toY);
    player_.carry(game, fromX, fromY, toX, toY);
    return true;
  }
  if (step.verb == "wants" || step.verb == "asks") {
    uint32_t ms = 0;
    if (!parseMs(w[2], ms)) return error = "bad time " + w[2], false;
    const bool request = step.verb == "asks";
    std::vector<ScreenColor> screen;
    std::string seen;
    if (waitUntil(
            [&] {
              if (!game.readScreen(screen)) return false;
              seen = request ? player_.requestAt(game, screen, w[0])
                             : player_.wishAt(game, screen, w[0]);
              return seen == w[1];
            },
            ms))
      return true;
    return error = "the client at " + w[0] + " never " + (request ? "asked" : "wished") + " for " +
                   w[1] + " (last: \"" + seen + "\")",
           false;
  }
  if (step.verb == "serve") {
    uint32_t ms = 0;
    if (!parseMs(w[1], ms)) return error = "bad time " + w[1], false;
    const Point& until = points_.at(w[0]);
    int32_t x = 0, y = 0;
    keySquare(game, until, x, y);
    return player_.serve(
        game,
        [&](const std::vector<ScreenColor>& screen) {
          return looksLike(squareMean(game, screen, x, y), until);
        },
        [&](const std::vector<ScreenColor>& screen) {
          for (const std::string& name : cards_) {
            const Point& card = points_.at(name);
            int32_t cardX = 0, cardY = 0;
            keySquare(game, card, cardX, cardY);
            if (!looksLike(squareMean(game, screen, cardX, cardY), card)) continue;
            toScreen(game, card.rect.centreX(), card.rect.centreY(), cardX, cardY);
            game.click(cardX, cardY);
            return name;
          }
          return std::string();
        },
        ms, error);
  }
  if (step.verb == "loud") {
    uint32_t ms = 0;
    if (!parseMs(w[1], ms)) return error = "bad time " + w[1], false;
    const uint64_t from = waveDataSize(game.soundFile());
    RealGame::sleepMs(ms);
    loudness_[w[0]] = waveLoudness(game.soundFile(), from);
    return true;
  }
  if (step.verb == "near") {
    float most = 0.0f;
    if (!parseNumber(w[2], most) || loudness_.count(w[0]) == 0 || loudness_.count(w[1]) == 0)
      return error = "near A B DB, after loud A and loud B", false;
    const double a = loudness_.at(w[0]), b = loudness_.at(w[1]);
    if (std::fabs(a - b) <= most) return true;
    return error = w[0] + " is " + std::to_string(a) + " dBFS and " + w[1] + " " +
                   std::to_string(b) + " dBFS, more than " + w[2] + " dB apart",
           false;
  }
  if (step.verb == "above") {
    float floor = 0.0f;
    if (!parseNumber(w[1], floor)) return error = "bad level " + w[1], false;
    const double level = loudness_.at(w[0]);
    if (level > floor) return true;
    return error = w[0] + " is " + std::to_string(level) + " dBFS, not above " + w[1], false;
  }
  if (step.verb == "mark") {
    SoundCues::Signal nothing;
    // From past the end: no samples, only how many there are.
    return SoundCues::readWave(game.soundFile(), UINT64_MAX, nothing, heardFrom_, error);
  }
  if (step.verb == "heard") {
    uint32_t ms = 0;
    if (!parseMs(w[0], ms)) return error = "bad time " + w[0], false;
    const std::vector<std::string> names(w.begin() + 1, w.end());
    const uint64_t end = RealGame::nowMs() + ms;
    // A cue may still be playing, or not yet written out, when the step starts.
    for (uint64_t recorded = 0;; RealGame::sleepMs(250)) {
      if (heardInOrder(game, names, recorded, error)) {
        heardFrom_ = recorded;
        return true;
      }
      if (RealGame::nowMs() >= end) return false;
    }
  }
  if (step.verb == "inked") {
    uint32_t wanted = 0;
    if (!parseMs(w[1], wanted)) return error = "bad pixel count " + w[1], false;
    const int32_t columns = inkedColumns(game, points_.at(w[0]));
    if (columns >= static_cast<int32_t>(wanted)) return true;
    return error = w[0] + " holds ink over " + std::to_string(columns) + " columns, not " + w[1],
           false;
  }
  if (step.verb == "key") {
    game.key(w[0]);
    return true;
  }
  if (step.verb == "hover") {
    const Point& point = points_.at(w[0]);
    int32_t x = 0, y = 0;
    toScreen(game, point.rect.centreX(), point.rect.centreY(), x, y);
    game.xdotool({"mousemove", std::to_string(x), std::to_string(y)});
    return true;
  }
  if (step.verb == "exits") {
    uint32_t ms = 0;
    if (!parseMs(w[0], ms)) return error = "bad time " + w[0], false;
    if (waitUntil([&game] { return game.gameWindows().empty(); }, ms)) return true;
    return error = "the game's window is still there after " + w[0] + " ms", false;
  }
  if (step.verb == "pause") {
    uint32_t ms = 0;
    if (!parseMs(w[0], ms)) return error = "bad time " + w[0], false;
    RealGame::sleepMs(ms);
    return true;
  }
  if (step.verb == "still") {
    uint32_t ms = 0;
    if (!parseMs(w[1], ms)) return error = "bad time " + w[1], false;
    int32_t changed = 0;
    if (waitUntilStill(game, points_.at(w[0]).rect, ms, &changed)) return true;
    return error =
               w[0] + " never came to rest: " + std::to_string(changed) + " pixels still changing",
           false;
  }
  if (step.verb == "keep") {
    kept_[w[0]] = regionPixels(game, points_.at(w[0]));
    if (kept_[w[0]].empty()) return error = "cannot read the screen", false;
    return true;
  }
  if (step.verb == "differs") {
    uint32_t ms = 0;
    if (!parseMs(w[1], ms)) return error = "bad time " + w[1], false;
    uint32_t wanted = kChangedPixels;
    if (w.size() == 3 && (!parseMs(w[2], wanted) || wanted == 0))
      return error = "bad pixel count " + w[2], false;
    const uint64_t end = RealGame::nowMs() + ms;
    int32_t changed = 0;
    do {
      changed = changedPixels(kept_.at(w[0]), regionPixels(game, points_.at(w[0])), kTolerance);
      if (changed >= static_cast<int32_t>(wanted)) return true;
      RealGame::sleepMs(kPollMs);
    } while (RealGame::nowMs() < end);
    return error = w[0] + " kept its look: " + std::to_string(changed) + " pixels changed, not " +
                   std::to_string(wanted),
           false;
  }
  if (step.verb == "same") {
    const int32_t changed =
        changedPixels(kept_.at(w[0]), regionPixels(game, points_.at(w[0])), kTolerance);
    if (changed != 0)
      return error = w[0] + " changed in " + std::to_string(changed) + " pixels", false;
    return true;
  }
  if (step.verb == "changes") {
    uint32_t ms = 0, wanted = 0;
    if (!parseMs(w[1], ms)) return error = "bad time " + w[1], false;
    if (!parseMs(w[2], wanted) || wanted == 0) return error = "bad pixel count " + w[2], false;
    const Point& point = points_.at(w[0]);
    std::vector<std::vector<ScreenColor>> seen;
    // The scene a wait just saw arrive may have started the effect in that very frame.
    if (!waited_.empty()) seen.push_back(regionPixels(game, waited_, point));
    const uint64_t end = RealGame::nowMs() + ms;
    // Every frame drawn is kept once: a reading like the one before it adds nothing.
    while (RealGame::nowMs() < end) {
      std::vector<ScreenColor> now = regionPixels(game, point);
      if (seen.empty() || changedPixels(seen.back(), now, 0) != 0) seen.push_back(std::move(now));
      RealGame::sleepMs(kPollMs);
    }
    const std::vector<ScreenColor> last = regionPixels(game, point);
    int32_t most = 0;
    for (const auto& frame : seen) most = std::max(most, changedPixels(frame, last, kTolerance));
    if (most >= static_cast<int32_t>(wanted)) return true;
    return error = w[0] + " showed at most " + std::to_string(most) +
                   " pixels other than at the end, not " + w[2],
           false;
  }
  if (step.verb == "profile") {
    uint32_t ms = 0;
    if (!parseMs(w[3], ms)) return error = "bad time " + w[3], false;
    std::string value;
    // "*" stands for any value: the parameter is there.
    const auto holds = [&] {
      value = profileValue(profileText(game), w[0], w[1]);
      return w[2] == "*" ? !value.empty() : value == w[2];
    };
    if (waitUntil(holds, ms)) return true;
    return error = w[1] + " of " + w[0] + " is \"" + value + "\", not " + w[2], false;
  }
  if (step.verb == "type") {
    game.type(w[0]);
    return true;
  }
  if (step.verb == "bar") {
    uint32_t ms = 0;
    if (!parseMs(w[2], ms)) return error = "bad time " + w[2], false;
    return followBar(game, points_.at(w[0]), points_.at(w[1]), ms, error);
  }
  if (step.verb == "listen") {
    uint32_t ms = 0;
    if (!parseMs(w[0], ms)) return error = "bad time " + w[0], false;
    const uint64_t from = waveDataSize(game.soundFile());
    // OpenAL Soft writes the mix as it plays: after MS the file has grown by that much sound.
    RealGame::sleepMs(ms);
    const int32_t peak = wavePeak(game.soundFile(), from);
    if (peak < 64) return error = "silence: peak " + std::to_string(peak), false;
    return true;
  }
  if (step.verb == "screenshot") {
    taken_.emplace_back();
    if (!game.readScreen(taken_.back())) return error = "cannot read the screen", false;
    screenshots_.push_back(shotFolder + "/" + w[0] + ".png");
    return true;
  }
  error = "unknown step " + step.verb;
  return false;
}

bool EndToEndScript::run(RealGame& game, const std::string& shotFolder, std::string& error) {
  bool ran = true;
  for (const Step& step : steps_) {
    std::vector<ScreenColor> waited;
    waited.swap(waited_);
    // Only the step right after a wait sees its last reading.
    if (step.verb == "changes") waited_.swap(waited);
    const uint64_t started = RealGame::nowMs();
    const bool stepped = runStep(game, step, shotFolder, error);
    // Every step's time, its bound among its words.
    std::string words = "script " + step.verb;
    for (const std::string& w : step.words) words += " " + w;
    noteWaitTime(words, 0, RealGame::nowMs() - started, stepped);
    if (!stepped) {
      error = lineText(step.line) + step.verb + ": " + error;
      // What the screen showed when the step gave up is the first thing a failure needs.
      if (!shotFolder.empty() && game.saveScreen(shotFolder + "/failed.png"))
        error += " (the screen: " + shotFolder + "/failed.png)";
      ran = false;
      break;
    }
  }
  for (size_t i = 0; i < taken_.size(); ++i) {
    if (!game.savePixels(taken_[i], screenshots_[i]) && ran) {
      error = "cannot write " + screenshots_[i];
      ran = false;
    }
  }
  taken_.clear();
  return ran;
}

}  // namespace testing
}  // namespace yvo
