#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/video/CMaterial.h"
#include "engine/video/CNullDriver.h"
#include "engine/video/COpenGLDriverLink.h"
#include "engine/video/COpenGLExtensionHandler.h"
#include "engine/video/IMaterialRendererServices.h"
#include "platform/GLContext.h"
#include "platform/Window.h"

namespace yvo {

class COpenGLTexture;

// The driver that draws with OpenGL (driver type 3) into a window of the platform layer.
class COpenGLDriver : public CNullDriver, public IMaterialRendererServices {
 public:
  // The pixel format a window must ask for before it is made (colour bits, 24 depth bits, a
  // stencil bit when wanted, the antialias sample count).
  static platform::GLFormat pixelFormatFor(const CDeviceParameters& parameters);
  // A driver drawing into the window, or null (logged) when no context can be made for it.
  static COpenGLDriver* create(const CDeviceParameters& parameters, IFilesManager* filesManager,
                               platform::WindowId window);

  ~COpenGLDriver() override;

  bool beginScene(bool clearBackBuffer, bool clearZBuffer, Color color,
                  void* presentWindow = nullptr, const Rect* sourceRect = nullptr) override;
  bool endScene() override;
  bool queryFeature(int32_t feature) const override;
  bool enter3DMode() override;
  bool enter2DMode() override;
  void setTransformMatrix(int32_t state, const Matrix4& matrix) override;
  void setMaterial(const CMaterial& material) override;
  IDriverTexture* createRenderTargetTexture(const Dimension2d& size, ColorFormat format) override;
  bool setRenderTarget(int32_t target, bool clearBackBuffer, bool clearZBuffer,
                       Color color) override;
  bool setRenderTarget(IDriverTexture* texture, bool clearBackBuffer, bool clearZBuffer,
                       Color color) override;
  void setViewport(const Rect& area) override;
  IDriverTexture* createTextureFromImage(CSoftwareImage* image) override;
  void setFog(Color color, bool linear, float start, float end, float density, bool pixelFog,
              bool rangeFog) override;
  ColorFormat getBackBufferFormat() const override { return backBufferFormat_; }
  Dimension2d getRenderTargetSize() const override;
  void deleteAllDynamicLights() override;
  int32_t addDynamicLight(const DynamicLight& light) override;
  int32_t getMaxDynamicLightCount() const override { return extensions_.maxLights; }
  void turnLightOn(int32_t index, bool on) override;
  const char16_t* getName() const override { return name_.c_str(); }
  uint32_t getMaxPrimitiveCount() const override { return 65535; }
  void onScreenResize(const Dimension2d& size) override;
  int32_t getDriverType() const override { return 3; }
  IShaderServices* getShaderServices() override { return this; }
  // Shader materials get the next free material type; -1 when their programs do not build.
  int32_t addHighLevelShaderMaterial(const char* vertexProgram, const char* vertexEntry,
                                     int32_t vertexTarget, const char* pixelProgram,
                                     const char* pixelEntry, int32_t pixelTarget,
                                     IShaderConstantCallback* callback, int32_t baseMaterialType,
                                     int32_t userData) override;
  int32_t addShaderMaterial(const char* vertexProgram, const char* pixelProgram,
                            IShaderConstantCallback* callback, int32_t baseMaterialType,
                            int32_t userData) override;
  void clearZBuffer() override;
  bool setClipPlane(int32_t index, const ClipPlane& plane, bool enable) override;
  void enableClipPlane(int32_t index, bool enable) override;
  void setScissorRect(const Rect& area) override;
  void enableScissor(bool on) override;
  void setAmbientLight(const Colorf& color) override;
  String getVendorInfo() const override { return vendor_; }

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
  void drawRectangle(Color color, const Rect& area, const Rect* clip) override;
  void drawLine2D(const Position2d& start, const Position2d& end, Color color) override;
  void drawPixel(uint32_t x, uint32_t y, Color color) override;
  void drawStencilShadowVolume(const Vector3d* triangles, int32_t vertexCount, bool zFail) override;
  void drawStencilShadow(bool clearStencil, Color leftTop, Color rightTop, Color leftBottom,
                         Color rightBottom) override;
  // The last presented frame when it is kept (see setKeepPresentedFrame), else the front buffer.
  CSoftwareImage* takeScreenshot() override;
  void setKeepPresentedFrame(bool keep) override;
  // Whole frames copied so far to keep them for screenshots (one per present while kept).
  uint64_t frameCopies() const { return frameCopies_; }
  // The source rectangles named by the indices side by side from the position, one colour.
  void drawImageBatch(IDriverTexture* texture, const Position2d& position,
                      const Array<Rect>& sourceRects, const Array<int32_t>& indices,
                      const Rect* clip, Color color, bool useAlphaChannel);
  // The 2-D state of the image operations: blending for alpha, texturing, the texture's alpha.
  void setRenderStates2DMode(bool alpha, bool texture, bool alphaChannel);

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

  // Binds a texture (or none) on a unit; false for a unit past the hardware's or a texture
  // of another driver.
  bool setActiveTexture(int32_t unit, IDriverTexture* texture);
  // True for a texture made by this driver (and not by another one, even of the same type).
  bool ownsTexture(const IDriverTexture* texture) const;
  // Unbinds every unit from the given one on.
  void disableTextures(int32_t fromUnit);
  // A texture going away must not stay recorded as bound: a later texture at the same
  // address would be taken for it and never bound.
  void forgetTexture(const IDriverTexture* texture);
  // Selects a texture unit (only with multitexturing).
  void selectTextureUnit(int32_t unit);
  void clearBuffers(bool backBuffer, bool zBuffer, bool stencilBuffer, Color color);

  // Held by everything the driver hands out, so that it can tell whether the driver is alive.
  COpenGLDriverLink* getLink() const { return link_.get(); }
  const COpenGLExtensionHandler& getExtensions() const { return extensions_; }
  int32_t getAntiAliasSamples() const { return antiAlias_; }
  int32_t getRenderMode() const { return renderMode_; }
  int32_t getCurrentTarget() const { return currentTarget_; }
  const CMaterial& getLastMaterial() const { return lastMaterial_; }
  const platform::GLFormat& getPixelFormat() const { return format_; }
  // Cuts a GL version text after its number: "2.1.2 Mesa 9" -> "2.1.2".
  static std::u16string makeName(const char* versionText);

 private:
  COpenGLDriver(const CDeviceParameters& parameters, IFilesManager* filesManager,
                platform::WindowId window);
  bool initDriver(const CDeviceParameters& parameters);
  void genericDriverInit(const Dimension2d& screenSize, bool stencilBuffer);
  void applyMaterial();
  void assignHardwareLight(int32_t index);
  void uploadClipPlane(int32_t index);
  void loadModelView();
  void loadPixelProjection();
  void selectClientUnit(int32_t unit);
  // Copies the back buffer, about to be presented, into the kept frame that screenshots read:
  // the front buffer cannot be read back everywhere (software rasterisers keep none).
  void keepPresentedFrame();
  // The window's front buffer, rows top first, into the image's pixels.
  void readFrontBuffer(uint8_t* pixels, int32_t pitch, const Dimension2d& size);
  // 2D image states, then the texture alone on unit 0 with nearest filtering and repeat
  // wrapping; false when the texture cannot be bound.
  bool bindImageTexture(IDriverTexture* texture, bool alpha, bool useAlphaChannel);

  struct HardwareLight {
    int32_t glLight = -1;
    bool on = true;
  };
  struct UserClipPlane {
    ClipPlane plane{0.0f, 1.0f, 0.0f, 0.0f};
    bool enabled = false;
  };

  std::u16string name_;
  String vendor_;
  int32_t renderMode_ = 0;
  uint8_t resetRenderStates_ = 1;
  int32_t antiAlias_ = 0;
  CMaterial material_;
  CMaterial lastMaterial_;
  IDriverTexture* currentTexture_[4] = {nullptr, nullptr, nullptr, nullptr};
  IDriverTexture* renderTargetTexture_ = nullptr;
  Dimension2d renderTargetSize_;
  std::vector<UserClipPlane> clipPlanes_;
  Matrix4 flipMatrix_;
  ColorFormat backBufferFormat_ = R8G8B8;
  int32_t currentTarget_ = 0;
  const bool doubleBuffer_ = true;
  const bool stereo_ = false;
  std::vector<HardwareLight> hardwareLights_;
  platform::WindowId window_;
  platform::GLContextId context_ = 0;
  platform::GLFormat format_;
  COpenGLExtensionHandler extensions_;
  RefPointer<COpenGLDriverLink> link_;
  // The last presented frame (GL texture, 0 before the first) and the screen size it holds;
  // it is current only while frames are kept and one was presented since.
  GLuint presentedFrame_ = 0;
  bool presentedFrameCurrent_ = false;
  uint64_t frameCopies_ = 0;
  uint64_t presents_ = 0;
  Dimension2d presentedFrameSize_;
  Dimension2d presentedTextureSize_;
  // Vertex colours as R, G, B, A bytes; only grows.
  std::vector<uint8_t> colorBuffer_;
};

}  // namespace yvo
