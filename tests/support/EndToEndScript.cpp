#include "tests/support/EndToEndScript.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tests/support/RealGameSteps.h"

namespace yvo {
namespace testing {

namespace {

// The key square's side in screen pixels and how far its mean may stray from the picture's.
constexpr int32_t kKeySide = 6;
constexpr int32_t kTolerance = 12;
// The widest frame a progress bar's picture has at its right end.
constexpr int32_t kBarFrame = 4;

bool parseNumber(const std::string& text, float& value) {
  char* end = nullptr;
  value = std::strtof(text.c_str(), &end);
  return !text.empty() && end && *end == '\0';
}

bool parseMs(const std::string& text, uint32_t& value) {
  float number = 0.0f;
  if (!parseNumber(text, number) || number < 0.0f || number > 600000.0f) return false;
  value = static_cast<uint32_t>(number);
  return true;
}

std::string lineText(int32_t line) {
  return "line " + std::to_string(line) + ": ";
}

std::string colorText(const ScreenColor& c) {
  return std::to_string(c.red) + "," + std::to_string(c.green) + "," + std::to_string(c.blue);
}

uint32_t littleEndian32(const unsigned char* p) {
  return p[0] | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

// Where the "data" chunk's bytes start in a RIFF wave file; 0 when there is none yet.
uint64_t waveDataStart(const std::string& bytes) {
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
    return 0;
  uint64_t at = 12;
  while (at + 8 <= bytes.size()) {
    const uint32_t size = littleEndian32(data + at + 4);
    if (bytes.compare(at, 4, "data") == 0) return at + 8;
    at += 8 + static_cast<uint64_t>(size) + (size & 1u);
  }
  return 0;
}

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

uint64_t waveDataSize(const std::string& path) {
  const std::string bytes = readAll(path);
  const uint64_t start = waveDataStart(bytes);
  return start == 0 ? 0 : bytes.size() - start;
}

int32_t wavePeak(const std::string& path, uint64_t from) {
  const std::string bytes = readAll(path);
  const uint64_t start = waveDataStart(bytes);
  if (start == 0) return -1;
  int32_t peak = 0;
  // Samples are whole 16-bit words from the start of the data.
  for (uint64_t at = start + (from & ~uint64_t(1)); at + 1 < bytes.size(); at += 2) {
    const auto sample = static_cast<int16_t>(static_cast<uint8_t>(bytes[at]) |
                                             static_cast<uint8_t>(bytes[at + 1]) << 8);
    peak = std::max(peak, std::abs(static_cast<int32_t>(sample)));
  }
  return peak;
}

void EndToEndScript::toScreen(const RealGame& game, float x, float y, int32_t& screenX,
                              int32_t& screenY) {
  int32_t width = 0, height = 0;
  toScreenRect(game, DesignRect{x, y, 0.0f, 0.0f}, screenX, screenY, width, height);
}

namespace {

// The key square of a point: its top-left corner on the screen.
void keySquare(const RealGame& game, const EndToEndScript::Point& point, int32_t& x, int32_t& y) {
  EndToEndScript::toScreen(game, point.rect.x + point.rect.width * point.fractionX,
                           point.rect.y + point.rect.height * point.fractionY, x, y);
  x = std::clamp(x - kKeySide / 2, 0, game.width() - kKeySide);
  y = std::clamp(y - kKeySide / 2, 0, game.height() - kKeySide);
}

ScreenColor squareMean(const RealGame& game, const std::vector<ScreenColor>& pixels, int32_t x,
                       int32_t y) {
  int32_t r = 0, g = 0, b = 0;
  for (int32_t j = y; j < y + kKeySide; ++j) {
    for (int32_t i = x; i < x + kKeySide; ++i) {
      const ScreenColor& c = game.pixel(pixels, i, j);
      r += c.red;
      g += c.green;
      b += c.blue;
    }
  }
  const int32_t n = kKeySide * kKeySide;
  return {r / n, g / n, b / n};
}

}  // namespace

ScreenColor EndToEndScript::keyPixels(const RealGame& game, const Point& point) {
  int32_t x = 0, y = 0;
  keySquare(game, point, x, y);
  return game.meanColor(x, y, kKeySide, kKeySide);
}

bool EndToEndScript::load(const std::string& path, SceneLayout& layout, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = "cannot read " + path;
    return false;
  }
  int32_t number = 0;
  for (std::string text; std::getline(in, text);) {
    ++number;
    // A comment is a line of its own ("#" also joins an atlas to its entry).
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos || text[first] == '#') continue;
    std::istringstream words(text);
    Step step;
    step.line = number;
    if (!(words >> step.verb)) continue;
    if (step.verb == "type") {
      // The rest of the line, as typed.
      std::string rest;
      std::getline(words >> std::ws, rest);
      step.words.push_back(rest);
    } else {
      for (std::string word; words >> word;) step.words.push_back(word);
    }
    const std::vector<std::string>& w = step.words;
    if (step.verb == "point") {
      if (w.size() != 3 && w.size() != 4) {
        error = lineText(number) + "point NAME SCENE NODEPATH [PICTURE]";
        return false;
      }
      Point& point = points_[w[0]];
      if (!layout.rectOf(w[1], w[2], point.rect)) {
        error = lineText(number) +
                (layout.loads(w[1]) ? "no node " + w[2] + " in " + w[1] : w[1] + " does not load");
        return false;
      }
      // A sprite without bounds draws its picture at the picture's own size.
      int32_t width = 0, height = 0;
      if (w.size() == 4) {
        if (!layout.imageSize(w[3], width, height)) {
          error = lineText(number) + "unreadable picture " + w[3];
          return false;
        }
        point.rect.width = static_cast<float>(width);
        point.rect.height = static_cast<float>(height);
      }
      continue;
    }
    if (step.verb == "look") {
      auto found = points_.find(w.empty() ? std::string() : w[0]);
      if (w.size() != 4 || found == points_.end()) {
        error = lineText(number) + "look NAME FX FY IMAGE, after the point";
        return false;
      }
      Point& point = found->second;
      int32_t width = 0, height = 0;
      if (!parseNumber(w[1], point.fractionX) || !parseNumber(w[2], point.fractionY) ||
          !layout.imageSize(w[3], width, height)) {
        error = lineText(number) + "bad fraction or unreadable picture " + w[3];
        return false;
      }
      // The picture's square that lands on the key square when drawn over the rectangle.
      const int32_t side = std::max(1, std::min({kKeySide, width, height}));
      const int32_t x =
          std::clamp(static_cast<int32_t>(width * point.fractionX) - side / 2, 0, width - side);
      const int32_t y =
          std::clamp(static_cast<int32_t>(height * point.fractionY) - side / 2, 0, height - side);
      if (!layout.imageMean(w[3], x, y, side, side, point.color)) {
        error = lineText(number) + "unreadable picture " + w[3];
        return false;
      }
      point.hasLook = true;
      continue;
    }
    if (step.verb == "dim") {
      auto found = points_.find(w.empty() ? std::string() : w[0]);
      if (w.size() != 3 || found == points_.end() || !found->second.hasLook) {
        error = lineText(number) + "dim NAME SCENE STATE, after the point's look";
        return false;
      }
      Point& point = found->second;
      float red = 1.0f, green = 1.0f, blue = 1.0f;
      if (!layout.stateEndTint(w[1], w[2], red, green, blue)) {
        error = lineText(number) + "no tint of " + w[2] + " in " + w[1];
        return false;
      }
      point.dimmedColor = {static_cast<int32_t>(point.color.red * red + 0.5f),
                           static_cast<int32_t>(point.color.green * green + 0.5f),
                           static_cast<int32_t>(point.color.blue * blue + 0.5f)};
      point.hasDimmed = true;
      continue;
    }
    static const std::map<std::string, size_t> kArity = {
        {"wait", 2}, {"gone", 2}, {"click", 1},  {"key", 1},
        {"type", 1}, {"bar", 3},  {"listen", 1}, {"screenshot", 1}};
    auto arity = kArity.find(step.verb);
    if (arity == kArity.end() || arity->second != w.size()) {
      error = lineText(number) + "unknown step or wrong number of words: " + text;
      return false;
    }
    for (size_t i = 0; i < w.size(); ++i) {
      const bool named = ((step.verb == "wait" || step.verb == "gone") && i == 0) ||
                         step.verb == "click" || (step.verb == "bar" && i < 2);
      if (named && points_.count(w[i]) == 0) {
        error = lineText(number) + "unknown point " + w[i];
        return false;
      }
      const bool waited = step.verb != "click" && named;
      if (waited && !points_[w[i]].hasLook) {
        error = lineText(number) + "point " + w[i] + " has no look";
        return false;
      }
    }
    steps_.push_back(step);
  }
  return true;
}

bool EndToEndScript::shows(const RealGame& game, const Point& point) const {
  return looksLike(keyPixels(game, point), point);
}

bool EndToEndScript::looksLike(const ScreenColor& seen, const Point& point) {
  return closeTo(seen, point.color, kTolerance) ||
         (point.hasDimmed && closeTo(seen, point.dimmedColor, kTolerance));
}

bool EndToEndScript::shows(const RealGame& game, const std::string& point) const {
  auto found = points_.find(point);
  return found != points_.end() && found->second.hasLook && shows(game, found->second);
}

bool EndToEndScript::followBar(RealGame& game, const Point& bar, const Point& until, uint32_t ms,
                               std::string& error) {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  toScreen(game, bar.rect.x, bar.rect.y, left, top);
  toScreen(game, bar.rect.x + bar.rect.width, bar.rect.y + bar.rect.height, right, bottom);
  const int32_t row = (top + bottom) / 2;
  const uint64_t end = RealGame::nowMs() + ms;
  std::vector<ScreenColor> pixels;
  int32_t last = 0;
  while (RealGame::nowMs() < end) {
    if (!game.readScreen(pixels)) continue;
    int32_t ux = 0, uy = 0;
    keySquare(game, until, ux, uy);
    if (looksLike(squareMean(game, pixels, ux, uy), until))
      return !barWidths_.empty() || (error = "the bar never showed", false);
    // From the right: past the frame to the back, then along the back to where the fill's
    // quad ends (its edge texels blend towards the frame, so the fill colour itself is not
    // what is counted). No back at all is a full bar.
    int32_t x = right - 1;
    while (x >= left && !closeTo(game.pixel(pixels, x, row), bar.color, 6)) --x;
    // A frame wider than a few pixels is no bar: a scene is fading out or in. The bar seen
    // after such a gap may be the next scene's, which starts again from empty.
    if (x >= left && x < right - kBarFrame) {
      last = 0;
      continue;
    }
    while (x >= left && closeTo(game.pixel(pixels, x, row), bar.color, 6)) --x;
    const int32_t fill = x - left + 1;
    // Only the left frame is an empty bar (the loading scene's, as it gives way), not a step.
    if (fill > kBarFrame && fill < right - left) {
      if (barWidths_.empty() || barWidths_.back() != fill) barWidths_.push_back(fill);
      // Back within its first quarter, the bar is the next scene's (the level loading scene takes
      // over from the intro's bar at the same place without a frame between them).
      if (fill < last && fill <= (right - left) / 4) last = 0;
      if (fill % 8 != 0 || fill < last) {
        error = "the bar went from " + std::to_string(last) + " to " + std::to_string(fill);
        return false;
      }
      last = fill;
    }
  }
  error = "the screen after the bar never showed: " + colorText(keyPixels(game, until)) +
          " against " + colorText(until.color);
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
    const uint64_t end = RealGame::nowMs() + ms;
    // No pause between readings: a card may show for only a few slow frames under load.
    do {
      if (shows(game, point) == wanted) return true;
    } while (RealGame::nowMs() < end);
    error = w[0] + (wanted ? " never showed: " : " never went: ") +
            colorText(keyPixels(game, point)) + " against " + colorText(point.color);
    return false;
  }
  if (step.verb == "click") {
    const Point& point = points_.at(w[0]);
    int32_t x = 0, y = 0;
    toScreen(game, point.rect.centreX(), point.rect.centreY(), x, y);
    game.click(x, y);
    return true;
  }
  if (step.verb == "key") {
    game.key(w[0]);
    return true;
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
    if (!runStep(game, step, shotFolder, error)) {
      error = lineText(step.line) + step.verb + ": " + error;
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
