/*
 * Reads a line-based script for an end-to-end run and checks it before anything plays. load
 * substitutes "${NAME}" values, skips comments and splits each line into a verb and words.
 * Definition verbs go to define, which builds named points (design-space rectangles with an
 * optional picture and sampled colour), cues, player seeds and the ScreenPlayer's setup. Every
 * other verb is checked against a table of word counts and of the points, cues and seats it names,
 * then stored as a step. Names must be defined on earlier lines, and "keep" must precede
 * "differs"/"same" of that name, as "loud" must precede "above". seededPlayers and
 * writeSeededPlayers turn the seeds into a profile file.
 */
#include "tests/support/EndToEndScript.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <utility>

namespace yvo {
namespace testing {

// The whole text must parse: "1.5" passes, while "1.5x" and "" fail. value is set even when the
// parse fails.
bool EndToEndScript::parseNumber(const std::string& text, float& value) {
  char* end = nullptr;
  value = std::strtof(text.c_str(), &end);
  return !text.empty() && end && *end == '\0';
}

std::string EndToEndScript::lineText(int32_t line) {
  return "line " + std::to_string(line) + ": ";
}

// w[first] is the scene file and w[first+1] the node path. The error tells a scene that loads
// without the node apart from one that does not load.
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
    // Only the size changes, so the node's position stays as the layout gave it.
    rect.width = static_cast<float>(width);
    rect.height = static_cast<float>(height);
  }
  return true;
}

// Callers check first that both point names are known, since points_[...] would otherwise add an
// empty point.
bool EndToEndScript::bubbleLook(SceneLayout& layout, const std::string& icon,
                                const std::string& bubble, const std::string& picture,
                                ScreenPlayer::Bubble& look, std::string& error) {
  // The fill is read 3 pixels in from the icon's offset inside the bubble, in picture pixels. An
  // icon at (110,60) in a frame at (100,50) samples the 2x2 square at (13,13).
  look.icon = points_[icon].rect;
  look.frame = points_[bubble].rect;
  // "*": the picture of the bubble's point.
  const std::string& shown = picture == "*" ? points_[bubble].picture : picture;
  // The bubble's fill just inside the picture's top-left corner.
  if (!layout.imageMean(shown, static_cast<int32_t>(look.icon.x - look.frame.x) + 3,
                        static_cast<int32_t>(look.icon.y - look.frame.y) + 3, 2, 2, look.fill))
    return error = "the picture's point lies outside the bubble picture " + shown, false;
  if (!layout.imagePixels(shown, look.pixels, look.opaque, look.width, look.height))
    return error = "unreadable picture " + shown, false;
  return true;
}

bool EndToEndScript::define(const Step& step, SceneLayout& layout, std::string& error) {
  const std::vector<std::string>& w = step.words;
  const std::string& verb = step.verb;
  // Unlike points_[...], this lookup adds no point.
  auto known = [this](const std::string& name) { return points_.count(name) != 0; };
  if (verb == "seed") {
    if (w.size() != 4 || (w[1] != "int" && w[1] != "bool" && w[1] != "string"))
      return error = "seed PLAYER int|bool|string NAME VALUE", false;
    // Players are kept in the order they are first seeded, so the first one named becomes the
    // active profile in seededPlayers.
    auto player = std::find_if(
        seeds_.begin(), seeds_.end(),
        [&w](const std::pair<std::string, std::string>& seed) { return seed.first == w[0]; });
    if (player == seeds_.end()) player = seeds_.insert(seeds_.end(), {w[0], ""});
    // "seed P1 int Coins 5" appends <int Name="Coins" Value="5"/> to P1's parameters. Repeated
    // names are appended again, not merged.
    player->second += "<" + w[1] + " Name=\"" + w[2] + "\" Value=\"" + w[3] + "\"/>";
    return true;
  }
  if (verb == "common") {
    if (w.size() != 3 || (w[0] != "int" && w[0] != "bool" && w[0] != "string"))
      return error = "common int|bool|string NAME VALUE", false;
    common_ += "<" + w[0] + " Name=\"" + w[1] + "\" Value=\"" + w[2] + "\"/>";
    return true;
  }
  if (verb == "point") {
    if (w.size() != 3 && w.size() != 4) return error = "point NAME SCENE NODEPATH [PICTURE]", false;
    std::vector<std::string> words = w;
    // "*": the picture the node itself shows.
    if (w.size() == 4 && w[3] == "*" && !layout.nodePicture(w[1], w[2], words[3]))
      return error = "no picture on node " + w[2] + " of " + w[1], false;
    if (w.size() == 4) points_[w[0]].picture = words[3];
    // w[0] may be a new name. place fills its rectangle from word 1 on.
    return place(layout, words, 1, points_[w[0]].rect, error);
  }
  if (verb == "inside") {
    if ((w.size() != 4 && w.size() != 5) || !known(w[1]))
      return error = "inside NAME OUTER SCENE NODEPATH [PICTURE], after point OUTER", false;
    DesignRect rect;
    // The node's rectangle is taken relative to OUTER and then moved by OUTER's position.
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
    // This is the bounding box of both rectangles: A {0,0,10,10} and B {20,5,10,10} give
    // {0,0,30,15}.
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
    // The offsets may be any number, but the sizes must be positive. OF {100,200,50,40} with 0.5
    // 0.25 0.5 0.5 gives {125,210,25,20}.
    points_[w[0]].rect = {of.x + of.width * f[0], of.y + of.height * f[1], of.width * f[2],
                          of.height * f[3]};
    return true;
  }
  if (verb == "shift") {
    float dx = 0.0f, dy = 0.0f;
    if (w.size() != 4 || !known(w[1]) || !parseNumber(w[2], dx) || !parseNumber(w[3], dy))
      return error = "shift NAME OF DX DY, after point OF", false;
    // Only the rectangle is copied. The new point has no picture or look.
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
    ScreenPlayer::Client client;
    if (w.size() != 5 || !known(w[0]) || !known(w[1]) || !parseNumber(w[3], pressX) ||
        !parseNumber(w[4], pressY))
      return error = "client WISHPOINT BUBBLEPOINT BUBBLEPICTURE PRESSX PRESSY", false;
    // w[2] may be "*", taking the bubble point's own picture.
    if (!bubbleLook(layout, w[0], w[1], w[2], client.wish, error)) return false;
    client.pressX = pressX;
    client.pressY = pressY;
    player_.setClient(client);
    return true;
  }
  if (verb == "request") {
    ScreenPlayer::Bubble request;
    if (w.size() != 3 || !known(w[0]) || !known(w[1]))
      return error = "request ICONPOINT BUBBLEPOINT BUBBLEPICTURE", false;
    if (!bubbleLook(layout, w[0], w[1], w[2], request, error)) return false;
    player_.setRequest(request);
    return true;
  }
  if (verb == "carrying") {
    if (w.size() != 1 || (w[0] != "click" && w[0] != "drag"))
      return error = "carrying click|drag", false;
    player_.setCarrying(w[0] == "click" ? ScreenPlayer::Carrying::Click
                                        : ScreenPlayer::Carrying::Drag);
    return true;
  }
  if (verb == "seat") {
    float dx = 0.0f, dy = 0.0f;
    // A queue needs exactly five words. A place needs six or more, and the words from index 5 on
    // are the wishes it serves.
    const bool queue = w.size() == 5 && w[1] == "queue";
    if (w.size() < 5 || (!queue && w[1] != "place") || (w[1] == "place" && w.size() < 6) ||
        !known(w[2]) || !parseNumber(w[3], dx) || !parseNumber(w[4], dy))
      return error = "seat NAME queue AT DX DY | seat NAME place AT DX DY WISH..., after point AT",
             false;
    const DesignRect& at = points_[w[2]].rect;
    // A place is pressed just above the point it stands on, where its picture is.
    ScreenPlayer::Seat seat;
    seat.name = w[0];
    seat.queue = queue;
    seat.x = at.x + dx;
    seat.y = at.y + dy;
    seat.serves.assign(w.begin() + 5, w.end());
    seat.placeX = seat.originX = at.x;
    seat.placeY = at.y - 10.0f;
    seat.originY = at.y;
    player_.addSeat(seat);
    // The seat as a point is where its client is pressed.
    float pressX = 0.0f, pressY = 0.0f;
    player_.pressPoint(w[0], pressX, pressY);
    // The seat's name becomes a 1x1 point centred on its press point, so later steps can name it.
    // A press at (300,400) gives {299.5,399.5,1,1}.
    points_[w[0]].rect = {pressX - 0.5f, pressY - 0.5f, 1.0f, 1.0f};
    return true;
  }
  if (verb == "lit") {
    DesignRect frame;
    if (w.size() != 5 || !parseNumber(w[1], frame.x) || !parseNumber(w[2], frame.y) ||
        !parseNumber(w[3], frame.width) || !parseNumber(w[4], frame.height) ||
        !player_.setLit(w[0], frame))
      return error = "lit SEAT DX DY WIDTH HEIGHT, after seat SEAT place", false;
    return true;
  }
  if (verb == "stock") {
    DesignRect first;
    float step = 0.0f, count = 0.0f;
    // COUNT is parsed as a float, must be at least 1 and is truncated, so "3.7" stocks 3.
    if (w.size() != 6 || !parseNumber(w[1], first.x) || !parseNumber(w[2], first.y) ||
        !parseNumber(w[3], step) || !parseNumber(w[4], count) || count < 1.0f ||
        !player_.setStock(w[0], first, step, static_cast<int32_t>(count)))
      return error = "stock SEAT DX DY STEP COUNT PICTURE, after seat SEAT place", false;
    if (!player_.setDot(layout, w[5])) return error = "unreadable picture " + w[5], false;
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
    // Samples are interleaved, so the frame count is samples over channels: 2000 stereo samples
    // give 1000 frames.
    cues_[w[0]] =
        SoundCues::fromPcm16(samples.data(), samples.size() / size_t(channels), channels, rate);
    return true;
  }
  if (verb == "paths") {
    if (w.size() != 2) return error = "paths NAME PATHFILE", false;
    // Like "point", this may create the name; it need not be known.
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
  // Each channel is scaled and rounded: 200 times 0.5 gives 100.5, which truncates to 100.
  const ScreenColor tinted = {static_cast<int32_t>(point.color.red * red + 0.5f),
                              static_cast<int32_t>(point.color.green * green + 0.5f),
                              static_cast<int32_t>(point.color.blue * blue + 0.5f)};
  if (verb == "tint") {
    // "tint" replaces the look itself, so a later "dim" scales the tinted colour. "dim" leaves the
    // look as it is.
    point.color = tinted;
  } else {
    point.dimmedColor = tinted;
    point.hasDimmed = true;
  }
  return true;
}

std::string EndToEndScript::seededPlayers() const {
  // Common parameters alone write nothing; at least one seeded player is needed.
  if (seeds_.empty()) return "";
  std::string text =
      "<?xml version=\"1.0\"?>\n<Profiles><CommonProfile>" +
      (common_.empty() ? "<Parameters/>" : "<Parameters>" + common_ + "</Parameters>") +
      "</CommonProfile>";
  for (size_t i = 0; i < seeds_.size(); ++i) {
    text += "<Profile Name=\"" + seeds_[i].first + "\"" + (i == 0 ? " Active=\"true\"" : "") +
            "><Parameters>" + seeds_[i].second + "</Parameters></Profile>";
  }
  return text + "</Profiles>\n";
}

// Players are merged by name, with the other's parameters appended after this script's. Players
// new to this script go last.
void EndToEndScript::addSeedsFrom(const EndToEndScript& other) {
  for (const auto& seed : other.seeds_) {
    auto player = std::find_if(seeds_.begin(), seeds_.end(),
                               [&seed](const auto& mine) { return mine.first == seed.first; });
    if (player == seeds_.end()) player = seeds_.insert(seeds_.end(), {seed.first, ""});
    player->second += seed.second;
  }
  common_ += other.common_;
}

// No file is written without seeds. A failed create_directories shows up as the stream failing to
// open, so the result is false.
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
  // After each replacement the search resumes past the value, so a value holding "${" is not
  // expanded again. An unclosed "${" reports the rest of the line as the missing name.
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
  // With no values, any "${...}" on a non-comment line fails the load.
  return load(path, layout, {}, error);
}

bool EndToEndScript::load(const std::string& path, SceneLayout& layout,
                          const std::map<std::string, std::string>& values, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = "cannot read " + path;
    return false;
  }
  // These verbs only set up state through define and add no step.
  static const std::set<std::string> kDefinitions = {
      "point", "inside",  "span",     "part",   "shift",  "paths", "look", "dim",
      "tint",  "wish",    "client",   "seat",   "helped", "money", "seed", "card",
      "cue",   "request", "carrying", "common", "lit",    "stock"};
  // Steps: the number of words, and which of them name a point that must have a look.
  struct Shape {
    size_t words;
    std::vector<size_t> looked;
    // These indices need only be known points; no look is required.
    std::vector<size_t> named;
  };
  // "drag" takes two known points, "bar" three words whose first two have looks, and "mark" none.
  static const std::map<std::string, Shape> kSteps = {
      {"wait", {2, {0}, {}}},    {"gone", {2, {0}, {}}},     {"click", {1, {}, {0}}},
      {"still", {2, {}, {0}}},   {"key", {1, {}, {}}},       {"type", {1, {}, {}}},
      {"hover", {1, {}, {0}}},   {"pause", {1, {}, {}}},     {"keep", {1, {}, {0}}},
      {"differs", {2, {}, {0}}}, {"same", {1, {}, {0}}},     {"bar", {3, {0, 1}, {}}},
      {"listen", {1, {}, {}}},   {"profile", {4, {}, {}}},   {"screenshot", {1, {}, {}}},
      {"changes", {3, {}, {0}}}, {"drag", {2, {}, {0, 1}}},  {"wants", {3, {}, {}}},
      {"serve", {2, {0}, {}}},   {"carry", {2, {}, {0, 1}}}, {"asks", {3, {}, {}}},
      {"loud", {2, {}, {}}},     {"near", {3, {}, {}}},      {"inked", {2, {}, {0}}},
      {"either", {3, {}, {}}},   {"above", {2, {}, {}}},     {"heard", {2, {}, {}}},
      {"mark", {0, {}, {}}},     {"exits", {1, {}, {}}},     {"keyuntil", {3, {1}, {}}}};
  // These sets span the whole script, so the ordering rules hold across lines.
  std::set<std::string> kept;
  std::set<std::string> measured;
  int32_t number = 0;
  for (std::string text; std::getline(in, text);) {
    ++number;
    // A comment is a line of its own ("#" also joins an atlas to its entry).
    const size_t first = text.find_first_not_of(" \t");
    // Comment lines are skipped before substitution, so their "${...}" need no value.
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
    // "type hello world" stores the single word "hello world". A bare "type" stores one empty
    // word, so its count is always 1.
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
    // The table's count is waived for "differs" with 3 words, "either" with 3 or more and "heard"
    // with 2 or more.
    if (shape == kSteps.end() ||
        (shape->second.words != w.size() && !counted && !alternatives && !cues)) {
      error = lineText(number) + "unknown step or wrong number of words: " + text;
      return false;
    }
    // Word 0 of "either" is its time. Every later word must be a point with a look.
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
    // The seat must come from an earlier "seat" line.
    if ((step.verb == "wants" || step.verb == "asks") && !player_.hasSeat(w[0])) {
      error = lineText(number) + "unknown seat " + w[0];
      return false;
    }
    for (size_t i = 1; cues && i < w.size(); ++i) {
      if (cues_.count(w[i]) == 0) {
        error = lineText(number) + "unknown cue " + w[i];
        return false;
      }
    }
    // A "loud" marks its name before the check, so only an "above" on a later line can rely on it.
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
    // Steps keep file order and their line numbers for later reports.
    steps_.push_back(step);
  }
  return true;
}

}  // namespace testing
}  // namespace yvo
