#pragma once

#include <cstdint>

#include "engine/scene/IContent.h"

namespace yvo {

// A font resource. Property values keep fonts by reference and name them by the path of
// their creation context.
class IFont : public IContent {
 public:
  static constexpr ContentTypeCode kContentType = 0x746E6F66;  // 'font'

  explicit IFont(const NodeCreationContext& context, uint32_t contentFlags = 0)
      : IContent(context, contentFlags) {}

  ContentTypeCode getTypeCode() const override { return kContentType; }
};

}  // namespace yvo
