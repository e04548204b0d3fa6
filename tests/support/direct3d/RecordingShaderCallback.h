#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/video/CMaterial.h"
#include "engine/video/IShaderConstantCallback.h"

namespace yvo {

// A shader material's callback that records what it is told, in order.
class RecordingShaderCallback : public IShaderConstantCallback {
 public:
  void OnSetMaterial(const CMaterial& material) override {
    calls.push_back("material " + std::to_string(material.materialType));
  }
  void OnSetConstants(IMaterialRendererServices*, int32_t userData) override {
    calls.push_back("constants " + std::to_string(userData));
  }

  std::vector<std::string> calls;
};

}  // namespace yvo
