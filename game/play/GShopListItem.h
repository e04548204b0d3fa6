#pragma once

#include <cstdint>

#include "engine/foundation/Array.h"
#include "engine/foundation/RefCounted.h"
#include "engine/foundation/WString.h"
#include "engine/widgets/CAtlasTexture.h"

namespace plimova {

// What one entry of the shop's list shows and carries. The item holds a reference to each of
// its images and to its data, so a copy of an item holds references of its own.
struct GShopListItem {
  // Text j goes to the element's j-th "Text" child.
  yvo::Array<yvo::WString> strings;
  // Image j goes to the element's j-th "Image" child; entries may be null.
  yvo::Array<yvo::RefPointer<yvo::CAtlasTexture>> images;
  // The element's template name, -1 for none.
  int32_t templateName = -1;
  bool enabled = true;
  yvo::RefPointer<yvo::RefCounted> data;

  // Both lists grow with empty entries up to index j; a negative j changes nothing.
  void setString(int32_t j, const yvo::WString& text);
  void setImage(int32_t j, yvo::CAtlasTexture* image);
  // Empty or null when the item has no entry j.
  const yvo::WString& getString(int32_t j) const;
  yvo::CAtlasTexture* getImage(int32_t j) const;
};

}  // namespace plimova
