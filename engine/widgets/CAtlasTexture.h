#pragma once

#include <cstdint>

#include "engine/device/content/CImageTexture.h"
#include "engine/foundation/RefCounted.h"
#include "engine/foundation/Vector2d.h"
#include "engine/foundation/WString.h"
#include "engine/scene/IContent.h"

namespace yvo {

// Four float edges; the width is right - left, the height bottom - top.
struct FloatRect {
  float left = 0.0f;
  float top = 0.0f;
  float right = 0.0f;
  float bottom = 0.0f;

  bool operator==(const FloatRect& other) const {
    return left == other.left && top == other.top && right == other.right && bottom == other.bottom;
  }
};

// A picture cut from an image texture, shared by everything that shows it: its rectangle on
// the image in texture coordinates (0 to 1 of the image's size) and the transparent margins
// trimmed away when it was packed, so the untrimmed picture is before.x + content width +
// after.x wide. Its name also names its place in an animation: "sprites/walk0012.png" is
// frame 12 of "sprites/walk" with the suffix ".png", so neighbouring frames can be found.
class CAtlasTexture : public IContent {
 public:
  static constexpr ContentTypeCode kContentType = 0x78657461;  // 'atex'
  // Longer digit runs stay part of the prefix, so a frame number always fits 32 bits.
  static constexpr int32_t kMaxFrameDigits = 9;

  // A texture without an image, named by the path of the context.
  explicit CAtlasTexture(const NodeCreationContext& context);
  // Takes a reference on the image texture (may be null).
  CAtlasTexture(const NodeCreationContext& context, CImageTexture* imageTexture,
                const FloatRect& uvRect, const Vector2d& before, const Vector2d& after);

  ContentTypeCode getTypeCode() const override { return kContentType; }

  // The entry name, which is also its key in the content manager's cache.
  const WString& getName() const { return getCreationContext().getPath(); }
  CImageTexture* getImageTexture() const { return imageTexture_.get(); }
  const FloatRect& getUVRect() const { return uvRect_; }
  // Trimmed margins in pixels: left and top, then right and bottom.
  const Vector2d& getBefore() const { return before_; }
  const Vector2d& getAfter() const { return after_; }

  const WString& getNamePrefix() const { return namePrefix_; }
  // -1 when the name has no digits before its extension.
  int32_t getFrameNumber() const { return frameNumber_; }
  // The extension with its ".", or empty.
  const WString& getNameSuffix() const { return nameSuffix_; }

 private:
  void splitName();

  RefPointer<CImageTexture> imageTexture_;
  FloatRect uvRect_;
  Vector2d before_;
  Vector2d after_;
  WString namePrefix_;
  int32_t frameNumber_ = -1;
  WString nameSuffix_;
};

}  // namespace yvo
