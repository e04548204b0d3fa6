/*
 * Declares the null video driver, the base class whose state and default operations the real
 * drivers inherit; COpenGLDriver in this document overrides many of its drawing and state methods.
 * The protected fields hold the state a derived driver reads and writes directly: transform
 * matrices with a change flag, viewport and screen size, dynamic lights, the material renderer
 * table, fog, per-feature enable bytes, texture-creation flags and the data exposed to callers.
 * The static create fills the renderer table with placeholders. The public and protected
 * constructors leave it empty, so a concrete driver registers its own renderers after
 * construction, as COpenGLDriver does during its initialisation.
 */
#pragma once

#include <cstdint>

#include "engine/device/core/CDeviceParameters.h"
#include "engine/foundation/Array.h"
#include "engine/foundation/OSClock.h"
#include "engine/foundation/RefCounted.h"
#include "engine/foundation/String.h"
#include "engine/video/CFpsCounter.h"
#include "engine/video/CMaterialRendererTable.h"
#include "engine/video/DynamicLight.h"
#include "engine/video/ExposedVideoData.h"
#include "engine/video/IShaderServices.h"
#include "engine/video/IVideoDriver.h"

namespace yvo {

// Only pointed to here; the driver keeps the pointer in filesManager_.
class IFilesManager;

// The driver that draws nothing (driver type 0, "Null Device") and the base of the real
// drivers, which inherit its state and its default operations.
class CNullDriver : public IVideoDriver, public IShaderServices {
 public:
  // A null driver whose renderer table holds a placeholder renderer for each built-in type.
  static CNullDriver* create(const CDeviceParameters& parameters, IFilesManager* filesManager);

  // Concrete drivers start with an empty renderer table and register their own renderers.
  CNullDriver(const CDeviceParameters& parameters, IFilesManager* filesManager);
  // The overrides show the base destructor is virtual, so a derived driver's destructor runs
  // first; COpenGLDriver detaches its link and deletes its GL context there.
  ~CNullDriver() override;
  CNullDriver(const CNullDriver&) = delete;
  CNullDriver& operator=(const CNullDriver&) = delete;

  // COpenGLDriver calls this base version first and only then clears its buffers.
  bool beginScene(bool clearBackBuffer, bool clearZBuffer, Color color,
                  void* presentWindow = nullptr, const Rect* sourceRect = nullptr) override;
  // COpenGLDriver calls this base version before keeping the presented frame and swapping buffers.
  bool endScene() override;
  // COpenGLDriver answers false for any feature whose byte in features_ is 0, before it looks at
  // what GL supports.
  bool queryFeature(int32_t feature) const override;
  void setFeatureEnabled(int32_t feature, uint8_t enabled) override;
  bool enter3DMode() override;
  bool enter2DMode() override;
  // COpenGLDriver ignores states outside 0 to kTransformCount - 1.
  void setTransformMatrix(int32_t state, const Matrix4& matrix) override;
  const Matrix4& getTransformMatrix(int32_t state) const override;
  void setMaterial(const CMaterial& material) override;
  IDriverTexture* getTextureForImage(CSoftwareImage* image) override;
  IDriverTexture* createBlankTexture(const Dimension2d& size, ColorFormat format) override;
  IDriverTexture* createRenderTargetTexture(const Dimension2d& size, ColorFormat format) override;
  void makeColorKeyTextureFromPixel(IDriverTexture* texture, const Position2d& pixel) override;
  void makeColorKeyTexture(IDriverTexture* texture, Color color) override;
  bool setRenderTarget(int32_t target, bool clearBackBuffer, bool clearZBuffer,
                       Color color) override;
  bool setRenderTarget(IDriverTexture* texture, bool clearBackBuffer, bool clearZBuffer,
                       Color color) override;
  void setViewport(const Rect& area) override;
  const Rect& getViewport() const override;
  IDriverTexture* createTextureFromImage(CSoftwareImage* image) override;
  void drawPrimitives(const void* vertices, uint32_t vertexCount, const void* indices,
                      uint32_t primitiveCount, int32_t vertexType, int32_t indexType,
                      int32_t primitiveType) override;
  void drawIndexedTriangleList(const VertexTangents* vertices, uint32_t vertexCount,
                               const uint16_t* indices, uint32_t triangleCount) override;
  void drawIndexedTriangleList(const VertexTwoCoords* vertices, uint32_t vertexCount,
                               const uint16_t* indices, uint32_t triangleCount) override;
  void drawIndexedTriangleList(const VertexNormal* vertices, uint32_t vertexCount,
                               const uint16_t* indices, uint32_t triangleCount) override;
  void drawIndexedTriangleFan(const VertexTwoCoords* vertices, uint32_t vertexCount,
                              const uint16_t* indices, uint32_t triangleCount) override;
  void drawIndexedTriangleFan(const VertexNormal* vertices, uint32_t vertexCount,
                              const uint16_t* indices, uint32_t triangleCount) override;
  void drawImageStretched(IDriverTexture* texture, const Rect& destination, const Rect& source,
                          const Rect* clip, const Color* colors, bool useAlphaChannel) override;
  void drawImageSequence(IDriverTexture* texture, const Position2d& position,
                         const Array<Rect>& sourceRects, const Array<int32_t>& indices,
                         int32_t kerning, const Rect* clip, Color color,
                         bool useAlphaChannel) override;
  void drawImage(IDriverTexture* texture, const Position2d& position, const Rect& source,
                 const Rect* clip, Color color, bool useAlphaChannel) override;
  void drawWholeImage(IDriverTexture* texture, const Position2d& position) override;
  void drawRectangleGradient(const Rect& area, Color leftTop, Color rightTop, Color leftBottom,
                             Color rightBottom, const Rect* clip) override;
  void drawRectangle(Color color, const Rect& area, const Rect* clip) override;
  void drawLine2D(const Position2d& start, const Position2d& end, Color color) override;
  void drawPixel(uint32_t x, uint32_t y, Color color) override;
  void drawPolygon2D(const Position2d& centre, float radius, Color color, int32_t count) override;
  void drawStencilShadowVolume(const Vector3d* triangles, int32_t vertexCount, bool zFail) override;
  void drawStencilShadow(bool clearStencil, Color leftTop, Color rightTop, Color leftBottom,
                         Color rightBottom) override;
  void drawMeshBuffer(const IMeshBuffer* meshBuffer) override;
  void setFog(Color color, bool linear, float start, float end, float density, bool pixelFog,
              bool rangeFog) override;
  Dimension2d getScreenSize() const override;
  int32_t getScreenBitDepth() const override;
  ColorFormat getBackBufferFormat() const override;
  Dimension2d getRenderTargetSize() const override;
  int32_t getFps() const override;
  uint32_t getPrimitiveCount(int32_t mode) const override;
  void deleteAllDynamicLights() override;
  int32_t addDynamicLight(const DynamicLight& light) override;
  int32_t getMaxDynamicLightCount() const override;
  int32_t getDynamicLightCount() const override;
  void turnLightOn(int32_t index, bool on) override;
  const DynamicLight* getDynamicLight(int32_t index) const override;
  const char16_t* getName() const override;
  uint32_t getMaxPrimitiveCount() const override;
  // COpenGLDriver::createRenderTargetTexture turns kTextureCreateMipMaps off while it creates the
  // texture and then puts back the caller's setting.
  void setTextureCreationFlag(uint32_t flag, bool on) override;
  bool getTextureCreationFlag(uint32_t flag) const override;
  CSoftwareImage* createImageFromData(ColorFormat format, const Dimension2d& size, void* data,
                                      bool useCallerMemory, bool deleteMemory) override;
  void onScreenResize(const Dimension2d& size) override;
  int32_t addMaterialRenderer(int32_t index, IMaterialRenderer* renderer,
                              const char* name) override;
  IMaterialRenderer* getMaterialRenderer(int32_t index) const override;
  int32_t getMaterialRendererCount() const override;
  const char* getMaterialRendererName(int32_t index) const override;
  void setMaterialRendererName(int32_t index, const char* name) override;
  CPropertyBag* createPropertyBag() override;
  void readMaterialProperties(CMaterial& material, const CPropertyBag* properties) override;
  ExposedVideoData& getExposedVideoData() override;
  int32_t getDriverType() const override;
  IShaderServices* getShaderServices() override;
  CQuadBatcher* getQuadBatcher() override;
  void clearZBuffer() override;
  CSoftwareImage* takeScreenshot() override;
  // While set, COpenGLDriver::endScene calls keepPresentedFrame before swapping buffers.
  void setKeepPresentedFrame(bool keep) override { keepPresentedFrame_ = keep; }
  bool getKeepPresentedFrame() const override { return keepPresentedFrame_; }
  bool setClipPlane(int32_t index, const ClipPlane& plane, bool enable) override;
  void enableClipPlane(int32_t index, bool enable) override;
  void setScissorRect(const Rect& area) override;
  void enableScissor(bool on) override;
  void setAmbientLight(const Colorf& color) override;
  String getVendorInfo() const override;

  // Used by no driver.
  virtual void drawReserved(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f,
                            int32_t g);
  // The format a texture is created in for an image of the requested format, by the
  // texture-creation flags.
  virtual ColorFormat getBestTextureFormat(ColorFormat requested) const;

  // IShaderServices
  int32_t addHighLevelShaderMaterial(const char* vertexProgram, const char* vertexEntry,
                                     int32_t vertexTarget, const char* pixelProgram,
                                     const char* pixelEntry, int32_t pixelTarget,
                                     IShaderConstantCallback* callback, int32_t baseMaterialType,
                                     int32_t userData) override;
  int32_t addHighLevelShaderMaterialFromFiles(IReadableFile* vertexFile, const char* vertexEntry,
                                              int32_t vertexTarget, IReadableFile* pixelFile,
                                              const char* pixelEntry, int32_t pixelTarget,
                                              IShaderConstantCallback* callback,
                                              int32_t baseMaterialType, int32_t userData) override;
  int32_t addHighLevelShaderMaterialFromFiles(const WString* vertexFileName,
                                              const char* vertexEntry, int32_t vertexTarget,
                                              const WString* pixelFileName, const char* pixelEntry,
                                              int32_t pixelTarget,
                                              IShaderConstantCallback* callback,
                                              int32_t baseMaterialType, int32_t userData) override;
  int32_t addShaderMaterial(const char* vertexProgram, const char* pixelProgram,
                            IShaderConstantCallback* callback, int32_t baseMaterialType,
                            int32_t userData) override;
  int32_t addShaderMaterialFromFiles(const WString* vertexFileName, const WString* pixelFileName,
                                     IShaderConstantCallback* callback, int32_t baseMaterialType,
                                     int32_t userData) override;
  int32_t addShaderMaterialFromFiles(IReadableFile* vertexFile, IReadableFile* pixelFile,
                                     IShaderConstantCallback* callback, int32_t baseMaterialType,
                                     int32_t userData) override;

  // False, after logging, when a draw of count primitives exceeds getMaxPrimitiveCount.
  bool checkPrimitiveCount(uint32_t count) const;
  // The enabled byte of a feature (0 for an unknown feature).
  uint8_t getFeatureEnabled(int32_t feature) const;
  uint32_t getTextureCreationFlags() const { return textureCreationFlags_; }

  // Fog defaults. COpenGLDriver's initialisation passes these fields back through setFog, so the
  // GL fog state starts out matching them.
  struct FogSettings {
    Color color = Color(0x00FFFFFFu);
    bool linear = true;
    float start = 50.0f;
    float end = 100.0f;
    float density = 0.01f;
    bool pixelFog = false;
    bool rangeFog = false;
  };
  const FogSettings& getFog() const { return fog_; }

 protected:
  // For drivers whose name is fixed: the "Using renderer: " line carries that name (a virtual
  // getName cannot be reached from here).
  CNullDriver(const CDeviceParameters& parameters, IFilesManager* filesManager,
              const char16_t* driverName);

  // Registers a renderer that changes nothing for each built-in material type.
  void installPlaceholderRenderers() { materialRenderers_.installPlaceholders(); }

  // COpenGLDriver's destructor empties these through deleteAllDynamicLights while its GL context
  // still exists.
  Array<DynamicLight> lights_;
  // Indexed by material type. COpenGLDriver::applyMaterial looks up the renderers of the current
  // and previous material here and skips any type outside 0 to getCount() - 1.
  CMaterialRendererTable materialRenderers_;
  IFilesManager* filesManager_;
  RefPointer<CQuadBatcher> quadBatcher_;
  // One matrix per transform state, indexed by the state number; COpenGLDriver uploads the view,
  // world, projection and texture entries to GL as they change.
  Matrix4 matrices_[kTransformCount];
  // Nonzero after any matrix change, screen resize or render-target switch.
  // COpenGLDriver::enter2DMode reloads its pixel projection and world matrix only while it is set,
  // then clears it; starting at 1 makes the first 2D entry load them.
  uint8_t transformationChanged_ = 1;
  // The last viewport set; COpenGLDriver stores the rect after clamping it to the render target,
  // even when the clamped rect is empty.
  Rect viewport_;
  // The window size; COpenGLDriver falls back to it when no texture render target is set and uses
  // its height to flip scissor rects into GL's bottom-up coordinates.
  Dimension2d screenSize_;
  int32_t screenBits_;
  CFpsCounter fpsCounter_;
  // Reads the same real time as the device clock (tests install the platform's fake clock).
  OSClock realTime_;
  uint32_t framePrimitives_ = 0;
  // Mip maps are created unless the flag is turned off.
  uint32_t textureCreationFlags_ = kTextureCreateMipMaps;
  bool keepPresentedFrame_ = false;
  FogSettings fog_;
  // COpenGLDriver fills words 0 to 2 with its window, its GL context and the window again.
  ExposedVideoData exposedData_;
  // One enable byte per feature, read through getFeatureEnabled; a zero byte makes
  // COpenGLDriver::queryFeature report the feature as absent even when GL has it.
  uint8_t features_[kFeatureCount];
};

}  // namespace yvo
