#pragma once

#include <cstdint>

#include "engine/scene/IContent.h"

namespace yvo {

// A playable sound resource. Property values keep sounds by reference and name them by the
// path of their creation context.
class ISoundSource : public IContent {
 public:
  static constexpr ContentTypeCode kContentType = 0x646E7369;  // 'isnd'

  explicit ISoundSource(const NodeCreationContext& context, uint32_t contentFlags = 0)
      : IContent(context, contentFlags) {}

  ContentTypeCode getTypeCode() const override { return kContentType; }
};

}  // namespace yvo
