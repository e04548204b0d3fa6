/*
 * Maps design-area points to screen pixels and judges what the screen shows there. keySquare
 * centres a kKeySide square on a point's key fraction; keyPixels averages it from a fresh reading,
 * squareMean from a reading taken earlier. looksLike accepts that mean when it lies within
 * kTolerance of the point's look, or of its dimmed look when it has one. shows and showsIn do this
 * by point name, and regionPixels and inkedColumns read the point's whole rectangle instead.
 */
#include <algorithm>
#include <vector>

#include "tests/support/EndToEndScript.h"
#include "tests/support/RealGameSteps.h"

namespace yvo {
namespace testing {

void EndToEndScript::toScreen(const RealGame& game, float x, float y, int32_t& screenX,
                              int32_t& screenY) {
  int32_t width = 0, height = 0;
  // A zero-size rectangle, so only its corner is converted; the width and height it yields are
  // ignored.
  toScreenRect(game, DesignRect{x, y, 0.0f, 0.0f}, screenX, screenY, width, height);
}

void EndToEndScript::keySquare(const RealGame& game, const Point& point, int32_t& x, int32_t& y) {
  toScreen(game, point.rect.x + point.rect.width * point.fractionX,
           point.rect.y + point.rect.height * point.fractionY, x, y);
  // The clamps keep the whole square on the screen: a key pixel at screen x 2 gives 2 - 3 = -1,
  // moved to 0, and on an 800-wide screen x 799 gives 796, moved to 794.
  x = std::clamp(x - kKeySide / 2, 0, game.width() - kKeySide);
  y = std::clamp(y - kKeySide / 2, 0, game.height() - kKeySide);
}

ScreenColor EndToEndScript::squareMean(const RealGame& game, const std::vector<ScreenColor>& pixels,
                                       int32_t x, int32_t y) {
  return screenMean(game, pixels, x, y, kKeySide, kKeySide);
}

ScreenColor EndToEndScript::keyPixels(const RealGame& game, const Point& point) {
  int32_t x = 0, y = 0;
  keySquare(game, point, x, y);
  return game.meanColor(x, y, kKeySide, kKeySide);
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
  // A name with no look defined, like an unknown name, never counts as showing.
  return found != points_.end() && found->second.hasLook && shows(game, found->second);
}

bool EndToEndScript::showsIn(const RealGame& game, const std::vector<ScreenColor>& screen,
                             const std::string& point) const {
  auto found = points_.find(point);
  // An empty reading, as a failed screen read leaves, counts as not showing.
  if (found == points_.end() || !found->second.hasLook || screen.empty()) return false;
  int32_t x = 0, y = 0;
  keySquare(game, found->second, x, y);
  return looksLike(squareMean(game, screen, x, y), found->second);
}

std::vector<ScreenColor> EndToEndScript::regionPixels(const RealGame& game,
                                                      const Point& point) const {
  return screenRegion(game, point.rect);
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
  // The rectangle is clipped to the screen, so one lying wholly off it has no columns.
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

}  // namespace testing
}  // namespace yvo
