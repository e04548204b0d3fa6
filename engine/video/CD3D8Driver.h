#pragma once

#include <cstdint>

#include "engine/foundation/Matrix4.h"
#include "engine/video/CMaterial.h"
#include "engine/video/CNullDriver.h"
#include "engine/video/ID3D8DriverServices.h"
#include "engine/video/IMaterialRendererServices.h"
#include "platform/Module.h"
#include "platform/direct3d/D3D8.h"

namespace yvo {

class IFilesManager;
class IVideoDriver;

// The video driver of type 1: draws through the Direct3D 8 runtime that "d3d8.dll" answers
// (our own layer), loaded at run time. Follows the Direct3D 9 driver step for step where
// Direct3D 8 has the same concepts.
class CD3D8Driver : public CNullDriver,
                    public ID3D8DriverServices,
                    public IMaterialRendererServices {
 public:
  // A driver for the device's window with one reference, or null (logged) when Direct3D 8
  // cannot be set up.
  static IVideoDriver* create(const CDeviceParameters& parameters, IFilesManager* filesManager);

  CD3D8Driver(const CDeviceParameters& parameters, IFilesManager* filesManager);
  ~CD3D8Driver() override;

  bool initDevice(const CDeviceParameters& parameters);

  // Frame, loss and reset
  bool beginScene(bool clearBackBuffer, bool clearZBuffer, Color color,
                  void* presentWindow = nullptr, const Rect* sourceRect = nullptr) override;
  bool endScene() override;
  bool queryFeature(int32_t feature) const override;
  void onScreenResize(const Dimension2d& size) override;
  void clearZBuffer() override;
  CSoftwareImage* takeScreenshot() override;
  bool resetDevice();

  const char16_t* getName() const override { return u"Direct3D 8.1"; }
  int32_t getDriverType() const override { return 1; }
  uint32_t getMaxPrimitiveCount() const override { return caps_.MaxPrimitiveCount; }
  void setTextureCreationFlag(uint32_t flag, bool on) override;
  IShaderServices* getShaderServices() override { return this; }

  // States, modes and material binding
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
  void setScissorRect(const Rect& area) override;
  void enableScissor(bool on) override;
  void setAmbientLight(const Colorf& color) override;
  // Binds a texture of this driver to a stage; false (logged) for another driver's texture.
  bool bindTexture(uint32_t stage, IDriverTexture* texture);

  // IMaterialRendererServices
  void setBasicRenderStates(const CMaterial& material, const CMaterial& lastMaterial,
                            bool resetAllRenderStates) override;
  void setVertexShaderConstant(const float* data, int32_t startRegister,
                               int32_t constantAmount) override;
  bool setVertexShaderConstant(const char* name, const float* floats, int32_t count) override;
  void setPixelShaderConstant(const float* data, int32_t startRegister,
                              int32_t constantAmount) override;
  bool setPixelShaderConstant(const char* name, const float* floats, int32_t count) override;
  IVideoDriver* getVideoDriver() override { return this; }

  // Drawing
  void drawPrimitives(const void* vertices, uint32_t vertexCount, const void* indices,
                      uint32_t primitiveCount, int32_t vertexType, int32_t indexType,
                      int32_t primitiveType) override;
  void drawImageStretched(IDriverTexture* texture, const Rect& destination, const Rect& source,
                          const Rect* clip, const Color* colors, bool useAlphaChannel) override;
  void drawImage(IDriverTexture* texture, const Position2d& position, const Rect& source,
                 const Rect* clip, Color color, bool useAlphaChannel) override;
  void drawRectangleGradient(const Rect& area, Color leftTop, Color rightTop, Color leftBottom,
                             Color rightBottom, const Rect* clip) override;
  void drawLine2D(const Position2d& start, const Position2d& end, Color color) override;
  void drawPixel(uint32_t x, uint32_t y, Color color) override;
  void drawStencilShadowVolume(const Vector3d* triangles, int32_t vertexCount, bool zFail) override;
  void drawStencilShadow(bool clearStencil, Color leftTop, Color rightTop, Color leftBottom,
                         Color rightBottom) override;

  // Textures and assembly shader materials; high-level ones keep the base refusal.
  IDriverTexture* createTextureFromImage(CSoftwareImage* image) override;
  // Render targets take the back buffer's format whatever is asked.
  IDriverTexture* createRenderTargetTexture(const Dimension2d& size, ColorFormat format) override;
  int32_t addShaderMaterial(const char* vertexProgram, const char* pixelProgram,
                            IShaderConstantCallback* callback, int32_t baseMaterialType,
                            int32_t userData) override;
  using CNullDriver::addShaderMaterialFromFiles;

  // ID3D8DriverServices
  CNullDriver* getNullDriver() override { return this; }
  const D3D8VideoData& getD3D8VideoData() const override { return videoData_; }
  const D3DCAPS8& getD3D8Caps() const override { return caps_; }
  D3DFORMAT getD3D8AdapterFormat() const override { return displayMode_.Format; }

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

 private:
  bool loadDirect3D();
  void chooseAntiAliasing();
  bool chooseDepthStencilFormat();
  bool createDevice(const CDeviceParameters& parameters);
  void selectVertexType(int32_t vertexType);
  // Makes the type the last one and gives its format to SetVertexShader, whatever was set.
  void setVertexType(int32_t vertexType);
  void waitForVerticalBlank();
  // Rebinds the current material when it changed, as both modes do.
  void applyCurrentMaterial(bool releaseLast);
  bool prepareCurrentRenderer();
  void unbindStage0();
  void applyImageStates(bool alpha, bool texture, bool alphaChannel);
  void applyStencilFillStates(bool alpha);
  void applyShadowVolumeStates(bool zFail);
  void releaseCurrentRendererIn3D();
  void setIdentityTransforms();
  void setRenderState(D3DRENDERSTATETYPE state, uint32_t value);
  void setStageColor(uint32_t stage, uint32_t op, uint32_t arg1, uint32_t arg2);
  void setStageAlpha(uint32_t stage, uint32_t op, uint32_t arg1, uint32_t arg2);
  void setBlend(bool on, uint32_t source, uint32_t destination);
  void drawQuad36(const void* vertices);
  // The device's depth-stencil with one reference, or null.
  IDirect3DSurface8* currentDepthStencil();
  void forgetTextures();

  int32_t renderMode_ = kModeNone;
  D3DPRESENT_PARAMETERS8 present_;
  CMaterial material_;
  CMaterial lastMaterial_;
  bool resetRenderStates_ = true;
  bool stencilBuffer_;
  IDriverTexture* currentTextures_[4] = {nullptr, nullptr, nullptr, nullptr};
  platform::ModuleHandle module_ = nullptr;
  IDirect3D8* d3d_ = nullptr;
  IDirect3DDevice8* device_ = nullptr;
  IDirect3DSurface8* savedBackBuffer_ = nullptr;
  Dimension2d renderTargetSize_;
  Dimension2d creationSize_;
  HWND window_ = 0;
  HWND presentWindow_ = 0;
  bool hasSourceRect_ = false;
  RECT sourceRect_;
  D3DCAPS8 caps_;
  int32_t lastVertexType_ = -1;
  uint32_t textureUnits_ = 0;
  uint32_t userClipPlanes_ = 0;
  float maxLightRange_;
  int32_t lastLightIndex_ = -1;
  bool deviceLost_ = false;
  bool windowedVsync_ = false;
  // The rectangle setScissorRect gave; enableScissor turns it into clip planes.
  Rect scissorRect_;
  uint8_t antiAlias_ = 0;
  Colorf ambientLight_;
  D3DDISPLAYMODE displayMode_;
  Matrix4 identity_;
  D3D8VideoData videoData_;
};

}  // namespace yvo
