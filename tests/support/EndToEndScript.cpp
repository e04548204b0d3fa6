#include "tests/support/EndToEndScript.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <utility>

#include "tests/support/RealGameSteps.h"

namespace yvo {
namespace testing {

namespace {

// The key square's side in screen pixels and how far its mean may stray from the picture's.
constexpr int32_t kKeySide = 6;
constexpr int32_t kTolerance = 12;
// How many pixels of a point must change for it to differ from what was kept: a few edge
// pixels of a shape move as it is drawn again.
constexpr int32_t kChangedPixels = 20;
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

double waveLoudness(const std::string& path, uint64_t from) {
  const std::string bytes = readAll(path);
  const uint64_t start = waveDataStart(bytes);
  if (start == 0) return -200.0;
  double sum = 0.0;
  uint64_t count = 0;
  for (uint64_t at = start + (from & ~uint64_t(1)); at + 1 < bytes.size(); at += 2) {
    const auto sample = static_cast<int16_t>(static_cast<uint8_t>(bytes[at]) |
                                             static_cast<uint8_t>(bytes[at + 1]) << 8);
    sum += static_cast<double>(sample) * sample;
    ++count;
  }
  if (count == 0 || sum <= 0.0) return -200.0;
  return 20.0 * std::log10(std::sqrt(sum / count) / 32768.0);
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
  return screenMean(game, pixels, x, y, kKeySide, kKeySide);
}

}  // namespace

ScreenColor EndToEndScript::keyPixels(const RealGame& game, const Point& point) {
  int32_t x = 0, y = 0;
  keySquare(game, point, x, y);
  return game.meanColor(x, y, kKeySide, kKeySide);
}

bool EndToEndScript::place(SceneLayout& layout, const std::vector<std::string>& w, size_t first,
                           DesignRect& rect, std::string& error) {
  const std::string& file = w[first];
  const std::string& path = w[first + 1];
  if (!layout.rectOf(file, path, rect)) {
    error = layout.loads(file) ? "no node " + path + " in " + file : file + " does not load";
    return false;
  }
  // A sprite without bounds draws its picture at the picture's own size.
  if (w.size() > first + 2) {
    int32_t width = 0, height = 0;
    if (!layout.imageSize(w[first + 2], width, height)) {
      error = "unreadable picture " + w[first + 2];
      return false;
    }
    rect.width = static_cast<float>(width);
    rect.height = static_cast<float>(height);
  }
  return true;
}

bool EndToEndScript::define(const Step& step, SceneLayout& layout, std::string& error) {
  const std::vector<std::string>& w = step.words;
  const std::string& verb = step.verb;
  auto known = [this](const std::string& name) { return points_.count(name) != 0; };
  if (verb == "seed") {
    if (w.size() != 4 || (w[1] != "int" && w[1] != "bool" && w[1] != "string"))
      return error = "seed PLAYER int|bool|string NAME VALUE", false;
    auto player = std::find_if(
        seeds_.begin(), seeds_.end(),
        [&w](const std::pair<std::string, std::string>& seed) { return seed.first == w[0]; });
    if (player == seeds_.end()) player = seeds_.insert(seeds_.end(), {w[0], ""});
    player->second += "<" + w[1] + " Name=\"" + w[2] + "\" Value=\"" + w[3] + "\"/>";
    return true;
  }
  if (verb == "point") {
    if (w.size() != 3 && w.size() != 4) return error = "point NAME SCENE NODEPATH [PICTURE]", false;
    return place(layout, w, 1, points_[w[0]].rect, error);
  }
  if (verb == "inside") {
    if ((w.size() != 4 && w.size() != 5) || !known(w[1]))
      return error = "inside NAME OUTER SCENE NODEPATH [PICTURE], after point OUTER", false;
    DesignRect rect;
    if (!place(layout, w, 2, rect, error)) return false;
    const DesignRect& outer = points_[w[1]].rect;
    rect.x += outer.x;
    rect.y += outer.y;
    points_[w[0]].rect = rect;
    return true;
  }
  if (verb == "span") {
    if (w.size() != 3 || !known(w[1]) || !known(w[2]))
      return error = "span NAME A B, after points A and B", false;
    const DesignRect a = points_[w[1]].rect;
    const DesignRect b = points_[w[2]].rect;
    const float left = std::min(a.x, b.x), top = std::min(a.y, b.y);
    const float right = std::max(a.x + a.width, b.x + b.width);
    const float bottom = std::max(a.y + a.height, b.y + b.height);
    points_[w[0]].rect = {left, top, right - left, bottom - top};
    return true;
  }
  if (verb == "part") {
    float f[4] = {};
    if (w.size() != 6 || !known(w[1]) || !parseNumber(w[2], f[0]) || !parseNumber(w[3], f[1]) ||
        !parseNumber(w[4], f[2]) || !parseNumber(w[5], f[3]) || f[2] <= 0.0f || f[3] <= 0.0f)
      return error = "part NAME OF FX FY FW FH, after point OF", false;
    const DesignRect of = points_[w[1]].rect;
    points_[w[0]].rect = {of.x + of.width * f[0], of.y + of.height * f[1], of.width * f[2],
                          of.height * f[3]};
    return true;
  }
  if (verb == "shift") {
    float dx = 0.0f, dy = 0.0f;
    if (w.size() != 4 || !known(w[1]) || !parseNumber(w[2], dx) || !parseNumber(w[3], dy))
      return error = "shift NAME OF DX DY, after point OF", false;
    DesignRect rect = points_[w[1]].rect;
    rect.x += dx;
    rect.y += dy;
    points_[w[0]].rect = rect;
    return true;
  }
  if (verb == "wish") {
    if (w.size() != 2) return error = "wish NAME PICTURE", false;
    if (!player_.addWish(layout, w[0], w[1])) return error = "unreadable picture " + w[1], false;
    return true;
  }
  if (verb == "client") {
    float pressX = 0.0f, pressY = 0.0f;
    if (w.size() != 5 || !known(w[0]) || !known(w[1]) || !parseNumber(w[3], pressX) ||
        !parseNumber(w[4], pressY))
      return error = "client WISHPOINT BUBBLEPOINT BUBBLEPICTURE PRESSX PRESSY", false;
    ScreenPlayer::Client client;
    client.wish = points_[w[0]].rect;
    client.pressX = pressX;
    client.pressY = pressY;
    // The bubble's fill just inside the picture's top-left corner.
    const DesignRect& bubble = points_[w[1]].rect;
    if (!layout.imageMean(w[2], static_cast<int32_t>(client.wish.x - bubble.x) + 3,
                          static_cast<int32_t>(client.wish.y - bubble.y) + 3, 2, 2, client.bubble))
      return error = "the wish point lies outside the bubble picture " + w[2], false;
    player_.setClient(client);
    return true;
  }
  if (verb == "seat") {
    float dx = 0.0f, dy = 0.0f;
    const bool queue = w.size() == 5 && w[1] == "queue";
    if (w.size() < 5 || (!queue && w[1] != "place") || (w[1] == "place" && w.size() < 6) ||
        !known(w[2]) || !parseNumber(w[3], dx) || !parseNumber(w[4], dy))
      return error = "seat NAME queue AT DX DY | seat NAME place AT DX DY WISH..., after point AT",
             false;
    const DesignRect& at = points_[w[2]].rect;
    // A place is pressed just above the point it stands on, where its picture is.
    player_.addSeat(ScreenPlayer::Seat{w[0], queue, at.x + dx, at.y + dy,
                                       std::vector<std::string>(w.begin() + 5, w.end()), at.x,
                                       at.y - 10.0f});
    // The seat as a point is where its client is pressed.
    float pressX = 0.0f, pressY = 0.0f;
    player_.pressPoint(w[0], pressX, pressY);
    points_[w[0]].rect = {pressX - 0.5f, pressY - 0.5f, 1.0f, 1.0f};
    return true;
  }
  if (verb == "brought") {
    if (w.size() != 1) return error = "brought WISH", false;
    player_.addBrought(w[0]);
    return true;
  }
  if (verb == "helped") {
    if (w.size() != 1) return error = "helped WISH", false;
    player_.addHelped(w[0]);
    return true;
  }
  if (verb == "money") {
    if (w.size() != 1 || !known(w[0])) return error = "money POINT, after the point", false;
    player_.setMoney(points_[w[0]].rect);
    return true;
  }
  if (verb == "card") {
    if (w.size() != 1 || !known(w[0]) || !points_[w[0]].hasLook)
      return error = "card NAME, after the point's look", false;
    cards_.push_back(w[0]);
    return true;
  }
  if (verb == "cue") {
    if (w.size() != 2) return error = "cue NAME FILE", false;
    std::vector<int16_t> samples;
    int32_t channels = 0, rate = 0;
    if (!layout.soundFrames(w[1], samples, channels, rate))
      return error = w[1] + " does not decode", false;
    cues_[w[0]] =
        SoundCues::fromPcm16(samples.data(), samples.size() / size_t(channels), channels, rate);
    return true;
  }
  if (verb == "paths") {
    if (w.size() != 2) return error = "paths NAME PATHFILE", false;
    if (!layout.pathBounds(w[1], points_[w[0]].rect))
      return error = "no path point in " + w[1], false;
    return true;
  }
  if (verb == "look") {
    if (w.size() != 4 || !known(w[0]))
      return error = "look NAME FX FY IMAGE, after the point", false;
    Point& point = points_[w[0]];
    int32_t width = 0, height = 0;
    if (!parseNumber(w[1], point.fractionX) || !parseNumber(w[2], point.fractionY) ||
        !layout.imageSize(w[3], width, height)) {
      return error = "bad fraction or unreadable picture " + w[3], false;
    }
    // The picture's square that lands on the key square when drawn over the rectangle.
    const int32_t side = std::max(1, std::min({kKeySide, width, height}));
    const int32_t x =
        std::clamp(static_cast<int32_t>(width * point.fractionX) - side / 2, 0, width - side);
    const int32_t y =
        std::clamp(static_cast<int32_t>(height * point.fractionY) - side / 2, 0, height - side);
    if (!layout.imageMean(w[3], x, y, side, side, point.color))
      return error = "unreadable picture " + w[3], false;
    point.hasLook = true;
    return true;
  }
  // dim or tint
  if (w.size() != 3 || !known(w[0]) || !points_[w[0]].hasLook)
    return error = verb + " NAME SCENE STATE, after the point's look", false;
  Point& point = points_[w[0]];
  float red = 1.0f, green = 1.0f, blue = 1.0f;
  if (!layout.stateEndTint(w[1], w[2], red, green, blue))
    return error = "no tint of " + w[2] + " in " + w[1], false;
  const ScreenColor tinted = {static_cast<int32_t>(point.color.red * red + 0.5f),
                              static_cast<int32_t>(point.color.green * green + 0.5f),
                              static_cast<int32_t>(point.color.blue * blue + 0.5f)};
  if (verb == "tint") {
    point.color = tinted;
  } else {
    point.dimmedColor = tinted;
    point.hasDimmed = true;
  }
  return true;
}

std::string EndToEndScript::seededPlayers() const {
  if (seeds_.empty()) return "";
  std::string text =
      "<?xml version=\"1.0\"?>\n<Profiles><CommonProfile><Parameters/></CommonProfile>";
  for (size_t i = 0; i < seeds_.size(); ++i) {
    text += "<Profile Name=\"" + seeds_[i].first + "\"" + (i == 0 ? " Active=\"true\"" : "") +
            "><Parameters>" + seeds_[i].second + "</Parameters></Profile>";
  }
  return text + "</Profiles>\n";
}

bool EndToEndScript::writeSeededPlayers(const std::string& userDataFolder) const {
  if (seeds_.empty()) return true;
  std::error_code failed;
  std::filesystem::create_directories(userDataFolder, failed);
  std::ofstream out(userDataFolder + "/profile.dat", std::ios::binary);
  out << seededPlayers();
  return static_cast<bool>(out);
}

namespace {

// The line with every "${NAME}" replaced by its value; false with the name that has none.
bool substitute(std::string& text, const std::map<std::string, std::string>& values,
                std::string& missing) {
  for (size_t at = text.find("${"); at != std::string::npos; at = text.find("${", at)) {
    const size_t end = text.find('}', at);
    const std::string name = text.substr(at + 2, end == std::string::npos ? end : end - at - 2);
    const auto value = values.find(name);
    if (end == std::string::npos || value == values.end()) {
      missing = name;
      return false;
    }
    text.replace(at, end + 1 - at, value->second);
    at += value->second.size();
  }
  return true;
}

}  // namespace

bool EndToEndScript::load(const std::string& path, SceneLayout& layout, std::string& error) {
  return load(path, layout, {}, error);
}

bool EndToEndScript::load(const std::string& path, SceneLayout& layout,
                          const std::map<std::string, std::string>& values, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = "cannot read " + path;
    return false;
  }
  static const std::set<std::string> kDefinitions = {
      "point", "inside", "span", "part",   "shift", "paths", "look", "dim", "tint",
      "wish",  "client", "seat", "helped", "money", "seed",  "card", "cue",
      "brought"};
  // Steps: the number of words, and which of them name a point that must have a look.
  struct Shape {
    size_t words;
    std::vector<size_t> looked;
    std::vector<size_t> named;
  };
  static const std::map<std::string, Shape> kSteps = {
      {"wait", {2, {0}, {}}},    {"gone", {2, {0}, {}}},      {"click", {1, {}, {0}}},
      {"key", {1, {}, {}}},      {"type", {1, {}, {}}},       {"hover", {1, {}, {0}}},
      {"pause", {1, {}, {}}},    {"keep", {1, {}, {0}}},      {"differs", {2, {}, {0}}},
      {"same", {1, {}, {0}}},    {"bar", {3, {0, 1}, {}}},    {"listen", {1, {}, {}}},
      {"profile", {4, {}, {}}},  {"screenshot", {1, {}, {}}}, {"changes", {3, {}, {0}}},
      {"drag", {2, {}, {0, 1}}}, {"wants", {3, {}, {}}},      {"serve", {2, {0}, {}}},
      {"loud", {2, {}, {}}},     {"near", {3, {}, {}}},       {"inked", {2, {}, {0}}},
      {"either", {3, {}, {}}},   {"above", {2, {}, {}}},      {"heard", {2, {}, {}}},
      {"mark", {0, {}, {}}}};
  std::set<std::string> kept;
  std::set<std::string> measured;
  int32_t number = 0;
  for (std::string text; std::getline(in, text);) {
    ++number;
    // A comment is a line of its own ("#" also joins an atlas to its entry).
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos || text[first] == '#') continue;
    std::string missing;
    if (!substitute(text, values, missing)) {
      error = lineText(number) + "no value for ${" + missing + "}";
      return false;
    }
    // A value "#" leaves the line out of that run.
    const size_t start = text.find_first_not_of(" \t");
    if (start == std::string::npos || text[start] == '#') continue;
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
    if (kDefinitions.count(step.verb) != 0) {
      if (!define(step, layout, error)) {
        error = lineText(number) + error;
        return false;
      }
      continue;
    }
    const std::vector<std::string>& w = step.words;
    auto shape = kSteps.find(step.verb);
    // "differs" may name how many pixels must change.
    const bool counted = step.verb == "differs" && w.size() == 3;
    // "either" names two points or more after its time, each with a look.
    const bool alternatives = step.verb == "either" && w.size() >= 3;
    // "heard" names one cue or more after its time.
    const bool cues = step.verb == "heard" && w.size() >= 2;
    if (shape == kSteps.end() ||
        (shape->second.words != w.size() && !counted && !alternatives && !cues)) {
      error = lineText(number) + "unknown step or wrong number of words: " + text;
      return false;
    }
    for (size_t i = 1; alternatives && i < w.size(); ++i) {
      if (points_.count(w[i]) == 0 || !points_[w[i]].hasLook) {
        error = lineText(number) + "point " + w[i] + " is unknown or has no look";
        return false;
      }
    }
    for (size_t i : shape->second.named) {
      if (points_.count(w[i]) == 0) {
        error = lineText(number) + "unknown point " + w[i];
        return false;
      }
    }
    for (size_t i : shape->second.looked) {
      if (points_.count(w[i]) == 0 || !points_[w[i]].hasLook) {
        error = lineText(number) + "point " + w[i] + " is unknown or has no look";
        return false;
      }
    }
    if (step.verb == "wants" && !player_.hasSeat(w[0])) {
      error = lineText(number) + "unknown seat " + w[0];
      return false;
    }
    for (size_t i = 1; cues && i < w.size(); ++i) {
      if (cues_.count(w[i]) == 0) {
        error = lineText(number) + "unknown cue " + w[i];
        return false;
      }
    }
    if (step.verb == "loud") measured.insert(w[0]);
    if (step.verb == "above" && measured.count(w[0]) == 0) {
      error = lineText(number) + "above " + w[0] + " before any loud of it";
      return false;
    }
    if (step.verb == "keep") kept.insert(w[0]);
    if ((step.verb == "differs" || step.verb == "same") && kept.count(w[0]) == 0) {
      error = lineText(number) + step.verb + " " + w[0] + " before any keep of it";
      return false;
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

bool EndToEndScript::showsIn(const RealGame& game, const std::vector<ScreenColor>& screen,
                             const std::string& point) const {
  auto found = points_.find(point);
  if (found == points_.end() || !found->second.hasLook || screen.empty()) return false;
  int32_t x = 0, y = 0;
  keySquare(game, found->second, x, y);
  return looksLike(squareMean(game, screen, x, y), found->second);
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
  // A width that breaks the rules counts only when the next reading shows it again: the bar
  // holds each step for at least 100 ms, while a slow frame caught in a cross-fade does not.
  int32_t suspect = -1;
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
      suspect = -1;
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
        if (fill == suspect) {
          error = "the bar went from " + std::to_string(last) + " to " + std::to_string(fill);
          return false;
        }
        suspect = fill;
        RealGame::sleepMs(40);
        continue;
      }
      last = fill;
    }
    suspect = -1;
  }
  error = "the screen after the bar never showed: " + colorText(keyPixels(game, until)) +
          " against " + colorText(until.color);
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

bool EndToEndScript::runStep(RealGame& game, const Step& step, const std::string& shotFolder,
                             std::string& error) {
  const std::vector<std::string>& w = step.words;
  if (step.verb == "wait" || step.verb == "gone") {
    uint32_t ms = 0;
    if (!parseMs(w[1], ms)) return error = "bad time " + w[1], false;
    const Point& point = points_.at(w[0]);
    const bool wanted = step.verb == "wait";
    const uint64_t end = RealGame::nowMs() + ms;
    int32_t x = 0, y = 0;
    keySquare(game, point, x, y);
    // No pause between readings: a card may show for only a few slow frames under load.
    std::vector<ScreenColor> screen;
    do {
      if (game.readScreen(screen) && looksLike(squareMean(game, screen, x, y), point) == wanted) {
        waited_.swap(screen);
        return true;
      }
    } while (RealGame::nowMs() < end);
    error = w[0] + (wanted ? " never showed: " : " never went: ") +
            colorText(keyPixels(game, point)) + " against " + colorText(point.color);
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
    std::vector<ScreenColor> screen;
    do {
      if (!game.readScreen(screen)) continue;
      for (size_t i = 1; i < w.size(); ++i) {
        const auto& square = squares[i - 1];
        if (looksLike(squareMean(game, screen, square.first, square.second), points_.at(w[i])))
          return true;
      }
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
  if (step.verb == "wants") {
    uint32_t ms = 0;
    if (!parseMs(w[2], ms)) return error = "bad time " + w[2], false;
    std::vector<ScreenColor> screen;
    std::string seen;
    if (waitUntil(
            [&] {
              return game.readScreen(screen) && (seen = player_.wishAt(game, screen, w[0])) == w[1];
            },
            ms))
      return true;
    return error =
               "the client at " + w[0] + " never asked for " + w[1] + " (last: \"" + seen + "\")",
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
  if (step.verb == "pause") {
    uint32_t ms = 0;
    if (!parseMs(w[0], ms)) return error = "bad time " + w[0], false;
    RealGame::sleepMs(ms);
    return true;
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
    while (RealGame::nowMs() < end) seen.push_back(regionPixels(game, point));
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

std::vector<ScreenColor> EndToEndScript::regionPixels(const RealGame& game,
                                                      const Point& point) const {
  std::vector<ScreenColor> screen;
  if (!game.readScreen(screen)) return screen;
  return regionPixels(game, screen, point);
}

std::vector<ScreenColor> EndToEndScript::regionPixels(const RealGame& game,
                                                      const std::vector<ScreenColor>& screen,
                                                      const Point& point) const {
  return screenRegion(game, screen, point.rect);
}

int32_t EndToEndScript::inkedColumns(const RealGame& game, const Point& point) const {
  std::vector<ScreenColor> screen;
  if (!game.readScreen(screen)) return 0;
  int32_t x = 0, y = 0, width = 0, height = 0;
  toScreenRect(game, point.rect, x, y, width, height);
  const int32_t left = std::clamp(x, 0, game.width()), top = std::clamp(y, 0, game.height());
  const int32_t right = std::clamp(x + width, 0, game.width());
  const int32_t bottom = std::clamp(y + height, 0, game.height());
  if (right <= left || bottom <= top) return 0;
  // The background is what the text's box shows at its top-left corner.
  const ScreenColor back = game.pixel(screen, left, top);
  int32_t columns = 0;
  for (int32_t i = left; i < right; ++i) {
    bool ink = false;
    for (int32_t j = top; j < bottom && !ink; ++j)
      ink = !closeTo(game.pixel(screen, i, j), back, 48);
    columns += ink ? 1 : 0;
  }
  return columns;
}

bool EndToEndScript::run(RealGame& game, const std::string& shotFolder, std::string& error) {
  bool ran = true;
  for (const Step& step : steps_) {
    std::vector<ScreenColor> waited;
    waited.swap(waited_);
    // Only the step right after a wait sees its last reading.
    if (step.verb == "changes") waited_.swap(waited);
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
