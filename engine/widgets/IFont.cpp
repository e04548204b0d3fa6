/*
 * Implements the font's lookups and its one saved property over the protected glyph, map and
 * texture containers. Each lookup checks its index or key, so missing data yields null or false
 * rather than a read out of range. GlobalKerning is the only property written or read here.
 */
#include "engine/widgets/IFont.h"

#include "engine/foundation/CPropertyBag.h"
#include "engine/foundation/CPropertyDataVector.h"

namespace yvo {

namespace {

const String& globalKerningName() {
  static const String name("GlobalKerning");
  return name;
}

}  // namespace

void IFont::saveProperties(CPropertyBag& bag) const {
  // (0, 0) is left out, and loadProperties then keeps whatever value the font already has.
  if (globalKerning_ != Vector2d()) bag.addVector2d(globalKerningName(), globalKerning_);
}

void IFont::loadProperties(const CPropertyBag& bag) {
  if (bag.indexOf(globalKerningName()) < 0) return;
  const PropertyPointer value = bag.get(globalKerningName());
  const auto* vector = kind_cast<CPropertyDataVector2d>(value.get());
  globalKerning_ = vector ? vector->getValue() : Vector2d();
}

const BitmapGlyph* IFont::findGlyph(char16_t character) const {
  const auto found = characterMap_.find(character);
  // A character without an entry uses the default glyph, and either index is checked against
  // glyphs_; with no glyphs, the default index 0 gives null.
  const int32_t index = found.atEnd() ? defaultGlyph_ : found->value;
  if (index < 0 || static_cast<uint32_t>(index) >= glyphs_.size()) return nullptr;
  return &glyphs_[index];
}

bool IFont::hasGlyph(char16_t character) const {
  return !characterMap_.find(character).atEnd();
}

bool IFont::findPairKerning(char16_t first, char16_t second, int32_t* amount) const {
  const auto found = pairKerning_.find(pairKey(first, second));
  if (found.atEnd()) return false;
  if (amount) *amount = found->value;
  return true;
}

CAtlasTexture* IFont::getTexture(int32_t index) const {
  if (index < 0 || static_cast<uint32_t>(index) >= textures_.size()) return nullptr;
  return textures_[index].get();
}

}  // namespace yvo
