#pragma once

#include <cstdint>

#include "engine/foundation/WString.h"
#include "engine/scene/IContent.h"

namespace yvo {

// A picture cut from a texture, shared by everything that shows it. Its file name also names
// its place in an animation: "sprites/walk0012.png" is frame 12 of "sprites/walk" with the
// suffix ".png", so neighbouring frames can be found by name.
class CAtlasTexture : public IContent {
 public:
  static constexpr ContentTypeCode kContentType = 0x78657461;  // 'atex'
  // Longer digit runs stay part of the prefix, so a frame number always fits 32 bits.
  static constexpr int32_t kMaxFrameDigits = 9;

  // Splits the path of the context into prefix, frame number and suffix.
  explicit CAtlasTexture(const NodeCreationContext& context);

  ContentTypeCode getTypeCode() const override { return kContentType; }

  const WString& getNamePrefix() const { return namePrefix_; }
  // -1 when the name has no digits before its extension.
  int32_t getFrameNumber() const { return frameNumber_; }
  // The extension with its ".", or empty.
  const WString& getNameSuffix() const { return nameSuffix_; }

 private:
  WString namePrefix_;
  int32_t frameNumber_ = -1;
  WString nameSuffix_;
};

}  // namespace yvo
