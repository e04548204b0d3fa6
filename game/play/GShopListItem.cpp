/*
 * Grows the text and image lists on demand and reads them back with bounds checks, so callers can
 * use any non-negative index and get an empty string or null for an index never set.
 */
#include "game/play/GShopListItem.h"

namespace plimova {

void GShopListItem::setString(int32_t j, const yvo::WString& text) {
  if (j < 0) return;
  while (static_cast<int32_t>(strings.size()) <= j) strings.append(yvo::WString());
  strings[static_cast<uint32_t>(j)] = text;
}

void GShopListItem::setImage(int32_t j, yvo::CAtlasTexture* image) {
  if (j < 0) return;
  while (static_cast<int32_t>(images.size()) <= j) {
    images.append(yvo::RefPointer<yvo::CAtlasTexture>());
  }
  images[static_cast<uint32_t>(j)] = yvo::RefPointer<yvo::CAtlasTexture>::retain(image);
}

const yvo::WString& GShopListItem::getString(int32_t j) const {
  if (j < 0 || j >= static_cast<int32_t>(strings.size())) return yvo::WString::emptyString();
  return strings[static_cast<uint32_t>(j)];
}

yvo::CAtlasTexture* GShopListItem::getImage(int32_t j) const {
  if (j < 0 || j >= static_cast<int32_t>(images.size())) return nullptr;
  return images[static_cast<uint32_t>(j)].get();
}

}  // namespace plimova
