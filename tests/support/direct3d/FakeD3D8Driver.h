#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "engine/video/CMaterial.h"
#include "engine/video/CNullDriver.h"
#include "engine/video/ID3D8DriverServices.h"
#include "engine/video/IMaterialRendererServices.h"
#include "tests/support/direct3d/RecordingD3D8.h"

namespace yvo {

// Stands in for the Direct3D 8 driver in tests of the objects it makes (textures, material
// renderers): a null driver over a device of the recording backend, with scripted features,
// that records the common material states its renderers hand back.
class FakeD3D8Driver : public CNullDriver,
                       public ID3D8DriverServices,
                       public IMaterialRendererServices {
 public:
  // Opens a device on the recording backend, which must outlive the driver.
  explicit FakeD3D8Driver(RecordingD3D8& d3d);
  ~FakeD3D8Driver() override;

  bool queryFeature(int32_t feature) const override { return features.count(feature) != 0; }
  ColorFormat getBackBufferFormat() const override { return backBufferColorFormat; }

  // ID3D8DriverServices
  CNullDriver* getNullDriver() override { return this; }
  const D3D8VideoData& getD3D8VideoData() const override { return videoData_; }
  const D3DCAPS8& getD3D8Caps() const override { return caps; }
  D3DFORMAT getD3D8AdapterFormat() const override { return D3DFMT_X8R8G8B8; }

  // IMaterialRendererServices; Direct3D 8 has no constants by name.
  void setBasicRenderStates(const CMaterial& material, const CMaterial& lastMaterial,
                            bool resetAllRenderStates) override;
  void setVertexShaderConstant(const float*, int32_t, int32_t) override {}
  bool setVertexShaderConstant(const char*, const float*, int32_t) override { return false; }
  void setPixelShaderConstant(const float*, int32_t, int32_t) override {}
  bool setPixelShaderConstant(const char*, const float*, int32_t) override { return false; }
  IVideoDriver* getVideoDriver() override { return this; }

  RecordingDevice8* device() const { return device_; }

  struct CommonStates {
    CMaterial material;
    CMaterial lastMaterial;
    bool resetAllRenderStates = false;
  };
  std::vector<CommonStates> commonStates;
  std::set<int32_t> features;
  D3DCAPS8 caps;
  ColorFormat backBufferColorFormat = A8R8G8B8;

 private:
  IDirect3D8* direct3D_ = nullptr;
  RecordingDevice8* device_ = nullptr;
  D3D8VideoData videoData_;
};

}  // namespace yvo
