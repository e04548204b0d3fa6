#pragma once

#include <cstdint>

#include "engine/foundation/Matrix4.h"
#include "engine/video/CMaterial.h"
#include "engine/video/CNullDriver.h"
#include "engine/video/IMaterialRendererServices.h"
#include "platform/Module.h"
#include "platform/direct3d/D3DCommonTypes.h"

namespace yvo {

// What the Direct3D 8 and 9 drivers hold and do alike: render states, the 2D and 3D modes,
// material binding, transforms, render targets, view port, fog, lights and clip planes.
// Api names the interface set (D3D8DriverApi or D3D9DriverApi).
template <typename Api>
class D3DDriverStates : public CNullDriver, public IMaterialRendererServices {
 public:
  ~D3DDriverStates() override;

  uint32_t getMaxPrimitiveCount() const override { return caps_.MaxPrimitiveCount; }

  bool enter3DMode() override;
  bool enter2DMode() override;
  void setTransformMatrix(int32_t state, const Matrix4& matrix) override;
  void setMaterial(const CMaterial& material) override;
  bool setRenderTarget(IDriverTexture* texture, bool clearBackBuffer, bool clearZBuffer,
                       Color color) override;
  using CNullDriver::setRenderTarget;
  void setViewport(const Rect& area) override;
  Dimension2d getRenderTargetSize() const override;
  void setFog(Color color, bool linear, float start, float end, float density, bool pixelFog,
              bool rangeFog) override;
  void deleteAllDynamicLights() override;
  int32_t addDynamicLight(const DynamicLight& light) override;
  int32_t getMaxDynamicLightCount() const override { return int32_t(caps_.MaxActiveLights); }
  void turnLightOn(int32_t index, bool on) override;
  bool setClipPlane(int32_t index, const ClipPlane& plane, bool enable) override;
  void enableClipPlane(int32_t index, bool enable) override;
  void setAmbientLight(const Colorf& color) override;
  // Binds a texture of this driver to a stage; false (logged) for another driver's texture.
  bool bindTexture(uint32_t stage, IDriverTexture* texture);

  // IMaterialRendererServices; constants by name are each driver's own.
  void setBasicRenderStates(const CMaterial& material, const CMaterial& lastMaterial,
                            bool resetAllRenderStates) override;
  void setVertexShaderConstant(const float* data, int32_t startRegister,
                               int32_t constantAmount) override;
  void setPixelShaderConstant(const float* data, int32_t startRegister,
                              int32_t constantAmount) override;
  IVideoDriver* getVideoDriver() override { return this; }

  // 0 none, 1 2D, 2 3D, 3 stencil fill, 4 shadow volume depth-fail, 5 depth-pass.
  enum RenderMode : int32_t {
    kModeNone = 0,
    kMode2D = 1,
    kMode3D = 2,
    kModeStencilFill = 3,
    kModeShadowZFail = 4,
    kModeShadowZPass = 5,
  };
  int32_t getRenderMode() const { return renderMode_; }

 protected:
  D3DDriverStates(const CDeviceParameters& parameters, IFilesManager* filesManager,
                  const char16_t* name);

  // Direct3D 9's anti-aliasing and alpha-to-coverage states, written among the material's
  // shared states; Direct3D 8 has none.
  virtual void applyAntiAliasStates(const CMaterial&, const CMaterial&, bool) {}

  // Rebinds the current material when it changed, as both modes do.
  void applyCurrentMaterial(bool releaseLast);
  bool prepareCurrentRenderer();
  void unbindStage0();
  void setRenderState(D3DRENDERSTATETYPE state, uint32_t value);
  void setStageColor(uint32_t stage, uint32_t op, uint32_t arg1, uint32_t arg2);
  void setStageAlpha(uint32_t stage, uint32_t op, uint32_t arg1, uint32_t arg2);
  void setBlend(bool on, uint32_t source, uint32_t destination);

  int32_t renderMode_ = kModeNone;
  typename Api::PresentParameters present_;
  CMaterial material_;
  CMaterial lastMaterial_;
  bool resetRenderStates_ = true;
  bool stencilBuffer_;
  IDriverTexture* currentTextures_[4] = {nullptr, nullptr, nullptr, nullptr};
  platform::ModuleHandle module_ = nullptr;
  typename Api::Direct3D* d3d_ = nullptr;
  typename Api::Device* device_ = nullptr;
  typename Api::Surface* savedBackBuffer_ = nullptr;
  Dimension2d renderTargetSize_;
  Dimension2d creationSize_;
  HWND window_ = 0;
  HWND presentWindow_ = 0;
  bool hasSourceRect_ = false;
  RECT sourceRect_;
  typename Api::Caps caps_;
  int32_t lastVertexType_ = -1;
  uint32_t textureUnits_ = 0;
  uint32_t userClipPlanes_ = 0;
  float maxLightRange_;
  int32_t lastLightIndex_ = -1;
  bool deviceLost_ = false;
  uint8_t antiAlias_ = 0;
  Colorf ambientLight_;
  D3DDISPLAYMODE displayMode_;
  Matrix4 identity_;
  typename Api::VideoData videoData_;
};

}  // namespace yvo
