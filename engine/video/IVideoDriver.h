#pragma once

#include <cstdint>

#include "engine/foundation/Array.h"
#include "engine/foundation/Color.h"
#include "engine/foundation/Matrix4.h"
#include "engine/foundation/Rect.h"
#include "engine/foundation/RefCounted.h"
#include "engine/foundation/String.h"
#include "engine/video/ColorFormat.h"
#include "engine/video/Dimension2d.h"
#include "engine/video/Vertex2D.h"

namespace yvo {

class CMaterial;
class CPropertyBag;
class CQuadBatcher;
class CSoftwareImage;
class IDriverTexture;
class IMaterialRenderer;
class IMeshBuffer;
class IShaderServices;
class Vector3d;
struct DynamicLight;
struct ExposedVideoData;

// What drawPrimitives draws.
enum PrimitiveType : int32_t {
  kPrimitivePoints = 0,
  kPrimitiveLineStrip = 1,
  kPrimitiveLineLoop = 2,
  kPrimitiveLines = 3,
  kPrimitiveTriangleStrip = 4,
  kPrimitiveTriangleFan = 5,
  kPrimitiveTriangles = 6,
  kPrimitiveQuadStrip = 7,
  kPrimitiveQuads = 8,
  kPrimitivePolygon = 9,
  kPrimitivePointSprites = 10,
};

enum IndexType : int32_t {
  kIndex16Bit = 0,
  kIndex32Bit = 1,
};

// The driver's seven matrices.
enum TransformState : int32_t {
  kTransformView = 0,
  kTransformWorld = 1,
  kTransformProjection = 2,
  kTransformTexture0 = 3,
  kTransformTexture1 = 4,
  kTransformTexture2 = 5,
  kTransformTexture3 = 6,
  kTransformCount = 7,
};

// Bits of the texture-creation flag word.
enum TextureCreationFlag : uint32_t {
  kTextureAlways16Bit = 1,
  kTextureAlways32Bit = 2,  // excludes kTextureAlways16Bit
  kTextureCreateMipMaps = 4,
  kTextureNoAlphaChannel = 8,
  // The texture drops its source image once it exists.
  kTextureReleaseSourceImage = 16,
};

enum VideoDriverFeature : int32_t {
  kFeatureRenderToTarget = 0,
  kFeatureHardwareTransformLighting = 1,
  kFeatureMultitexture = 2,
  kFeatureBilinearFilter = 3,
  kFeatureMipMaps = 4,
  kFeatureAutomaticMipMaps = 5,
  kFeatureStencilBuffer = 6,
  kFeatureVertexShader11 = 7,
  kFeatureVertexShader20 = 8,
  kFeatureVertexShader30 = 9,
  kFeaturePixelShader11 = 10,
  kFeaturePixelShader12 = 11,
  kFeaturePixelShader13 = 12,
  kFeaturePixelShader14 = 13,
  kFeaturePixelShader20 = 14,
  kFeaturePixelShader30 = 15,
  kFeatureArbVertexProgram = 16,
  kFeatureArbFragmentProgram = 17,
  kFeatureGlsl = 18,
  kFeatureHlsl = 19,
  kFeatureNonSquareTextures = 20,
  kFeatureNonPowerOfTwoTextures = 21,
  kFeatureFramebufferObjects = 22,
  kFeatureVertexBufferObjects = 23,
  kFeatureAlphaToCoverage = 24,
  kFeatureColorMask = 25,
  kFeatureCount = 26,
};

// A user clip plane a * x + b * y + c * z + d = 0.
struct ClipPlane {
  float a = 0.0f;
  float b = 0.0f;
  float c = 0.0f;
  float d = 0.0f;
};

// The one drawing interface of the engine. Textures and images come back with one reference
// that the caller owns.
class IVideoDriver : public virtual RefCounted {
 public:
  // The window and source rectangle are kept for presenting the frame by drivers that need
  // them; others ignore them.
  virtual bool beginScene(bool clearBackBuffer, bool clearZBuffer, Color color,
                          void* presentWindow = nullptr, const Rect* sourceRect = nullptr) = 0;
  virtual bool endScene() = 0;
  virtual bool queryFeature(int32_t feature) const = 0;
  virtual void setFeatureEnabled(int32_t feature, uint8_t enabled) = 0;
  virtual bool enter3DMode() = 0;
  virtual bool enter2DMode() = 0;
  virtual void setTransformMatrix(int32_t state, const Matrix4& matrix) = 0;
  virtual const Matrix4& getTransformMatrix(int32_t state) const = 0;
  virtual void setMaterial(const CMaterial& material) = 0;
  virtual IDriverTexture* getTextureForImage(CSoftwareImage* image) = 0;
  virtual IDriverTexture* createBlankTexture(const Dimension2d& size, ColorFormat format) = 0;
  virtual IDriverTexture* createRenderTargetTexture(const Dimension2d& size,
                                                    ColorFormat format) = 0;
  virtual void makeColorKeyTextureFromPixel(IDriverTexture* texture, const Position2d& pixel) = 0;
  virtual void makeColorKeyTexture(IDriverTexture* texture, Color color) = 0;
  // Target 0 is the frame buffer.
  virtual bool setRenderTarget(int32_t target, bool clearBackBuffer, bool clearZBuffer,
                               Color color) = 0;
  // A null texture is the frame buffer.
  virtual bool setRenderTarget(IDriverTexture* texture, bool clearBackBuffer, bool clearZBuffer,
                               Color color) = 0;
  virtual void setViewport(const Rect& area) = 0;
  virtual const Rect& getViewport() const = 0;
  virtual IDriverTexture* createTextureFromImage(CSoftwareImage* image) = 0;
  // Vertices of the vertex type; indices of the index type, or null for none.
  virtual void drawPrimitives(const void* vertices, uint32_t vertexCount, const void* indices,
                              uint32_t primitiveCount, int32_t vertexType, int32_t indexType,
                              int32_t primitiveType) = 0;
  virtual void drawIndexedTriangleList(const VertexTangents* vertices, uint32_t vertexCount,
                                       const uint16_t* indices, uint32_t triangleCount) = 0;
  virtual void drawIndexedTriangleList(const VertexTwoCoords* vertices, uint32_t vertexCount,
                                       const uint16_t* indices, uint32_t triangleCount) = 0;
  virtual void drawIndexedTriangleList(const VertexNormal* vertices, uint32_t vertexCount,
                                       const uint16_t* indices, uint32_t triangleCount) = 0;
  virtual void drawIndexedTriangleFan(const VertexTwoCoords* vertices, uint32_t vertexCount,
                                      const uint16_t* indices, uint32_t triangleCount) = 0;
  virtual void drawIndexedTriangleFan(const VertexNormal* vertices, uint32_t vertexCount,
                                      const uint16_t* indices, uint32_t triangleCount) = 0;
  // Corner colours, when given, are left-top, right-top, left-bottom, right-bottom.
  virtual void drawImageStretched(IDriverTexture* texture, const Rect& destination,
                                  const Rect& source, const Rect* clip, const Color* colors,
                                  bool useAlphaChannel) = 0;
  // Draws the source rectangles named by the indices one after another along x, each followed
  // by the kerning.
  virtual void drawImageSequence(IDriverTexture* texture, const Position2d& position,
                                 const Array<Rect>& sourceRects, const Array<int32_t>& indices,
                                 int32_t kerning, const Rect* clip, Color color,
                                 bool useAlphaChannel) = 0;
  virtual void drawImage(IDriverTexture* texture, const Position2d& position, const Rect& source,
                         const Rect* clip, Color color, bool useAlphaChannel) = 0;
  virtual void drawWholeImage(IDriverTexture* texture, const Position2d& position) = 0;
  virtual void drawRectangleGradient(const Rect& area, Color leftTop, Color rightTop,
                                     Color leftBottom, Color rightBottom, const Rect* clip) = 0;
  virtual void drawRectangle(Color color, const Rect& area, const Rect* clip) = 0;
  virtual void drawLine2D(const Position2d& start, const Position2d& end, Color color) = 0;
  virtual void drawPixel(uint32_t x, uint32_t y, Color color) = 0;
  // A regular polygon of count corners, corner 0 straight below the centre.
  virtual void drawPolygon2D(const Position2d& centre, float radius, Color color,
                             int32_t count) = 0;
  virtual void drawStencilShadowVolume(const Vector3d* triangles, int32_t vertexCount,
                                       bool zFail) = 0;
  virtual void drawStencilShadow(bool clearStencil, Color leftTop, Color rightTop, Color leftBottom,
                                 Color rightBottom) = 0;
  virtual void drawMeshBuffer(const IMeshBuffer* meshBuffer) = 0;
  virtual void setFog(Color color, bool linear, float start, float end, float density,
                      bool pixelFog, bool rangeFog) = 0;
  virtual Dimension2d getScreenSize() const = 0;
  virtual int32_t getScreenBitDepth() const = 0;
  virtual ColorFormat getBackBufferFormat() const = 0;
  virtual Dimension2d getRenderTargetSize() const = 0;
  virtual int32_t getFps() const = 0;
  // Mode 0 the last frame's primitives, 1 the per-second average, any other the total.
  virtual uint32_t getPrimitiveCount(int32_t mode) const = 0;
  virtual void deleteAllDynamicLights() = 0;
  virtual int32_t addDynamicLight(const DynamicLight& light) = 0;
  virtual int32_t getMaxDynamicLightCount() const = 0;
  virtual int32_t getDynamicLightCount() const = 0;
  virtual void turnLightOn(int32_t index, bool on) = 0;
  virtual const DynamicLight* getDynamicLight(int32_t index) const = 0;
  virtual const char16_t* getName() const = 0;
  virtual uint32_t getMaxPrimitiveCount() const = 0;
  virtual void setTextureCreationFlag(uint32_t flag, bool on) = 0;
  virtual bool getTextureCreationFlag(uint32_t flag) const = 0;
  // An image over the data: with useCallerMemory the image uses the block itself and frees it
  // when deleteMemory is set; otherwise it copies the block.
  virtual CSoftwareImage* createImageFromData(ColorFormat format, const Dimension2d& size,
                                              void* data, bool useCallerMemory,
                                              bool deleteMemory) = 0;
  virtual void onScreenResize(const Dimension2d& size) = 0;
  // Registers a renderer at the index, or returns -1. A null name takes the built-in name.
  virtual int32_t addMaterialRenderer(int32_t index, IMaterialRenderer* renderer,
                                      const char* name) = 0;
  virtual IMaterialRenderer* getMaterialRenderer(int32_t index) const = 0;
  virtual int32_t getMaterialRendererCount() const = 0;
  virtual const char* getMaterialRendererName(int32_t index) const = 0;
  virtual void setMaterialRendererName(int32_t index, const char* name) = 0;
  // A new empty bag with one reference.
  virtual CPropertyBag* createPropertyBag() = 0;
  virtual void readMaterialProperties(CMaterial& material, const CPropertyBag* properties) = 0;
  virtual ExposedVideoData& getExposedVideoData() = 0;
  // 0 null, 1 Direct3D 8, 2 Direct3D 9, 3 OpenGL.
  virtual int32_t getDriverType() const = 0;
  virtual IShaderServices* getShaderServices() = 0;
  virtual CQuadBatcher* getQuadBatcher() = 0;
  virtual void clearZBuffer() = 0;
  virtual CSoftwareImage* takeScreenshot() = 0;
  // Whether each presented frame is kept for takeScreenshot (off at first). Without it a
  // screenshot reads the front buffer, which a software rasteriser may not keep; drivers that
  // always hold the presented frame ignore the switch.
  virtual void setKeepPresentedFrame(bool keep) = 0;
  virtual bool getKeepPresentedFrame() const = 0;
  virtual bool setClipPlane(int32_t index, const ClipPlane& plane, bool enable) = 0;
  virtual void enableClipPlane(int32_t index, bool enable) = 0;
  virtual void setScissorRect(const Rect& area) = 0;
  virtual void enableScissor(bool on) = 0;
  virtual void setAmbientLight(const Colorf& color) = 0;
  virtual String getVendorInfo() const = 0;
};

}  // namespace yvo
