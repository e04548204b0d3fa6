#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "engine/video/CMaterial.h"
#include "engine/video/CNullDriver.h"
#include "engine/video/ID3D9DriverServices.h"
#include "engine/video/IMaterialRendererServices.h"
#include "tests/support/direct3d/RecordingD3D9.h"

namespace yvo {

// Stands in for the Direct3D 9 driver in tests of the objects it makes (textures, material
// renderers): a null driver over a device of the recording backend, with scripted features,
// that records the common material states its renderers hand back.
class FakeD3D9Driver : public CNullDriver,
                       public ID3D9DriverServices,
                       public IMaterialRendererServices {
 public:
  // Opens a device on the recording backend, which must outlive the driver.
  explicit FakeD3D9Driver(RecordingD3D9& d3d);
  ~FakeD3D9Driver() override;

  bool queryFeature(int32_t feature) const override { return features.count(feature) != 0; }
  ColorFormat getBackBufferFormat() const override { return backBufferColorFormat; }

  // ID3D9DriverServices
  CNullDriver* getNullDriver() override { return this; }
  const D3D9VideoData& getD3D9VideoData() const override { return videoData_; }
  const D3DCAPS9& getD3D9Caps() const override { return caps; }
  D3DFORMAT getD3D9AdapterFormat() const override { return D3DFMT_X8R8G8B8; }
  D3DFORMAT getD3D9BackBufferFormat() const override { return backBufferFormat; }

  // IMaterialRendererServices; constants by name go to the renderer of currentType.
  void setBasicRenderStates(const CMaterial& material, const CMaterial& lastMaterial,
                            bool resetAllRenderStates) override;
  void setVertexShaderConstant(const float*, int32_t, int32_t) override {}
  bool setVertexShaderConstant(const char* name, const float* floats, int32_t count) override;
  void setPixelShaderConstant(const float*, int32_t, int32_t) override {}
  bool setPixelShaderConstant(const char* name, const float* floats, int32_t count) override;
  IVideoDriver* getVideoDriver() override { return this; }

  RecordingDevice9* device() const { return device_; }

  struct CommonStates {
    CMaterial material;
    CMaterial lastMaterial;
    bool resetAllRenderStates = false;
  };
  std::vector<CommonStates> commonStates;
  std::set<int32_t> features;
  D3DCAPS9 caps;
  D3DFORMAT backBufferFormat = D3DFMT_A8R8G8B8;
  ColorFormat backBufferColorFormat = A8R8G8B8;
  int32_t currentType = 0;

 private:
  IDirect3D9* direct3D_ = nullptr;
  RecordingDevice9* device_ = nullptr;
  D3D9VideoData videoData_;
};

}  // namespace yvo
