/*
 * A rendering driver that draws nothing but keeps the state other code reads back. Draw calls only
 * add their primitive counts to a per-frame total, which endScene hands to the FPS counter.
 * Texture creation yields null. The driver still tracks the viewport, screen size, feature
 * switches, lights, fog, texture-creation flags and a material renderer table. The shader-file
 * entry points open or read their files and forward to the text overloads, which log and return
 * -1.
 */
#include "engine/video/CNullDriver.h"

#include <cmath>
#include <cstdio>

#include "engine/device/files/IFilesManager.h"
#include "engine/foundation/CLogWriter.h"
#include "engine/foundation/CPropertyBag.h"
#include "engine/foundation/MathUtils.h"
#include "engine/foundation/WString.h"
#include "engine/scene/NodeCreationContext.h"
#include "engine/video/CQuadBatcher.h"
#include "engine/video/CShaderProgramFiles.h"
#include "engine/video/CSoftwareImage.h"
#include "engine/video/ColorKey.h"
#include "engine/video/IDriverTexture.h"
#include "engine/video/IMeshBuffer.h"

namespace yvo {

namespace {

void logText(const char* text, int32_t level) {
  CLogWriter::getInstance()->log(text, level);
}

}  // namespace

// Only create calls installPlaceholderRenderers; a driver built through the constructor alone
// skips that step.
CNullDriver* CNullDriver::create(const CDeviceParameters& parameters, IFilesManager* filesManager) {
  CNullDriver* driver = new CNullDriver(parameters, filesManager);
  driver->installPlaceholderRenderers();
  return driver;
}

CNullDriver::CNullDriver(const CDeviceParameters& parameters, IFilesManager* filesManager)
    : CNullDriver(parameters, filesManager, u"Null Device") {}

// driverName only feeds the log line; getName always reports "Null Device". The viewport starts
// out covering the whole screen.
CNullDriver::CNullDriver(const CDeviceParameters& parameters, IFilesManager* filesManager,
                         const char16_t* driverName)
    : filesManager_(filesManager),
      viewport_(0, 0, parameters.width, parameters.height),
      screenSize_(parameters.width, parameters.height),
      screenBits_(parameters.bits) {
  // The driver keeps its own reference to the files manager, released in the destructor; a null
  // manager is accepted and is passed to CShaderProgramFiles as it is.
  if (filesManager_) filesManager_->addRef();
  // Every feature switch starts at 1, while queryFeature still answers false for every feature.
  for (uint8_t& feature : features_) feature = 1;
  WString line(u"Using renderer: ");
  line.append(driverName);
  CLogWriter::getInstance()->log(line, 1);
  // The batcher gets a pointer back to this driver, and the driver hands it out through
  // getQuadBatcher.
  quadBatcher_ = RefPointer<CQuadBatcher>::adopt(new CQuadBatcher(this));
}

CNullDriver::~CNullDriver() {
  if (filesManager_) filesManager_->release();
}

// Only starts a new primitive total for the frame; the clearing arguments are ignored.
bool CNullDriver::beginScene(bool, bool, Color, void*, const Rect*) {
  framePrimitives_ = 0;
  return true;
}

// Passes the current real time and the frame's primitive total to the FPS counter, before the next
// beginScene resets the total.
bool CNullDriver::endScene() {
  fpsCounter_.registerFrame(realTime_.now(), framePrimitives_);
  return true;
}

bool CNullDriver::queryFeature(int32_t) const {
  return false;
}

// An out-of-range feature is ignored rather than written past features_.
void CNullDriver::setFeatureEnabled(int32_t feature, uint8_t enabled) {
  if (feature < 0 || feature >= kFeatureCount) return;
  features_[feature] = enabled;
}

// An out-of-range feature reads as 0.
uint8_t CNullDriver::getFeatureEnabled(int32_t feature) const {
  if (feature < 0 || feature >= kFeatureCount) return 0;
  return features_[feature];
}

bool CNullDriver::enter3DMode() {
  return false;
}

bool CNullDriver::enter2DMode() {
  return false;
}

void CNullDriver::setTransformMatrix(int32_t, const Matrix4&) {}

// setTransformMatrix stores nothing, so this returns matrices_ as it was initialised; an
// out-of-range state gets the shared identity instead of reading past the array.
const Matrix4& CNullDriver::getTransformMatrix(int32_t state) const {
  if (state < 0 || state >= kTransformCount) return Matrix4::identity();
  return matrices_[state];
}

void CNullDriver::setMaterial(const CMaterial&) {}

// A null image skips the call; otherwise the result is whatever createTextureFromImage gives,
// which is null here.
IDriverTexture* CNullDriver::getTextureForImage(CSoftwareImage* image) {
  return image ? createTextureFromImage(image) : nullptr;
}

// The blank image exists only to be passed to createTextureFromImage, and it is released straight
// after, so a texture that needs its pixels must hold its own reference.
IDriverTexture* CNullDriver::createBlankTexture(const Dimension2d& size, ColorFormat format) {
  CSoftwareImage* image =
      new CSoftwareImage(NodeCreationContext(), format, size.width, size.height);
  IDriverTexture* texture = createTextureFromImage(image);
  image->release();
  return texture;
}

IDriverTexture* CNullDriver::createRenderTargetTexture(const Dimension2d&, ColorFormat) {
  return nullptr;
}

void CNullDriver::makeColorKeyTextureFromPixel(IDriverTexture* texture, const Position2d& pixel) {
  applyColorKeyFromPixel(texture, pixel);
}

void CNullDriver::makeColorKeyTexture(IDriverTexture* texture, Color color) {
  applyColorKey(texture, color);
}

// Only target 0 is accepted, and it goes to the texture overload as a null texture; every other
// target returns false.
bool CNullDriver::setRenderTarget(int32_t target, bool clearBackBuffer, bool clearZBuffer,
                                  Color color) {
  if (target != 0) return false;
  return setRenderTarget(static_cast<IDriverTexture*>(nullptr), clearBackBuffer, clearZBuffer,
                         color);
}

bool CNullDriver::setRenderTarget(IDriverTexture*, bool, bool, Color) {
  return false;
}

void CNullDriver::setViewport(const Rect&) {}

const Rect& CNullDriver::getViewport() const {
  return viewport_;
}

IDriverTexture* CNullDriver::createTextureFromImage(CSoftwareImage*) {
  return nullptr;
}

// Every draw path here ends in this method, which only adds primitiveCount to the frame total
// regardless of the vertex or index data. Drawing a 12-triangle list adds 12.
void CNullDriver::drawPrimitives(const void*, uint32_t, const void*, uint32_t primitiveCount,
                                 int32_t, int32_t, int32_t) {
  framePrimitives_ += primitiveCount;
}

// The triangle-list and triangle-fan overloads differ only in the vertex-type and primitive tags
// passed on; indices are always 16-bit.
void CNullDriver::drawIndexedTriangleList(const VertexTangents* vertices, uint32_t vertexCount,
                                          const uint16_t* indices, uint32_t triangleCount) {
  drawPrimitives(vertices, vertexCount, indices, triangleCount, kVertexTangents, kIndex16Bit,
                 kPrimitiveTriangles);
}

void CNullDriver::drawIndexedTriangleList(const VertexTwoCoords* vertices, uint32_t vertexCount,
                                          const uint16_t* indices, uint32_t triangleCount) {
  drawPrimitives(vertices, vertexCount, indices, triangleCount, kVertexTwoCoords, kIndex16Bit,
                 kPrimitiveTriangles);
}

void CNullDriver::drawIndexedTriangleList(const VertexNormal* vertices, uint32_t vertexCount,
                                          const uint16_t* indices, uint32_t triangleCount) {
  drawPrimitives(vertices, vertexCount, indices, triangleCount, kVertexNormal, kIndex16Bit,
                 kPrimitiveTriangles);
}

void CNullDriver::drawIndexedTriangleFan(const VertexTwoCoords* vertices, uint32_t vertexCount,
                                         const uint16_t* indices, uint32_t triangleCount) {
  drawPrimitives(vertices, vertexCount, indices, triangleCount, kVertexTwoCoords, kIndex16Bit,
                 kPrimitiveTriangleFan);
}

void CNullDriver::drawIndexedTriangleFan(const VertexNormal* vertices, uint32_t vertexCount,
                                         const uint16_t* indices, uint32_t triangleCount) {
  drawPrimitives(vertices, vertexCount, indices, triangleCount, kVertexNormal, kIndex16Bit,
                 kPrimitiveTriangleFan);
}

void CNullDriver::drawImageStretched(IDriverTexture*, const Rect&, const Rect&, const Rect*,
                                     const Color*, bool) {}

void CNullDriver::drawImageSequence(IDriverTexture* texture, const Position2d& position,
                                    const Array<Rect>& sourceRects, const Array<int32_t>& indices,
                                    int32_t kerning, const Rect* clip, Color color,
                                    bool useAlphaChannel) {
  // Each drawn rectangle moves x by its own width plus kerning, so with x at 10, width 8 and
  // kerning 1 the next one starts at 19.
  Position2d at = position;
  bool skipped = false;
  for (uint32_t i = 0; i < indices.size(); ++i) {
    const int32_t index = indices[i];
    // An index without a rectangle would read past the array: it draws nothing.
    if (index < 0 || static_cast<uint32_t>(index) >= sourceRects.size()) {
      // A bad index is skipped without moving x, and one warning is logged after the loop rather
      // than one per index.
      skipped = true;
      continue;
    }
    const Rect& source = sourceRects[static_cast<uint32_t>(index)];
    drawImage(texture, at, source, clip, color, useAlphaChannel);
    // Wraps like the rectangle widths it adds instead of overflowing.
    at.x = static_cast<int32_t>(static_cast<uint32_t>(at.x) +
                                static_cast<uint32_t>(source.getWidth()) +
                                static_cast<uint32_t>(kerning));
  }
  if (skipped) logText("drawImageSequence: an index has no source rectangle.", 3);
}

void CNullDriver::drawImage(IDriverTexture*, const Position2d&, const Rect&, const Rect*, Color,
                            bool) {}

// Draws the whole texture at full white, with no clip and without its alpha channel; a null
// texture does nothing.
void CNullDriver::drawWholeImage(IDriverTexture* texture, const Position2d& position) {
  if (!texture) return;
  const Dimension2d size = texture->getImageSize();
  drawImage(texture, position, Rect(0, 0, size.width, size.height), nullptr, Color(0xFFFFFFFFu),
            false);
}

void CNullDriver::drawRectangleGradient(const Rect&, Color, Color, Color, Color, const Rect*) {}

// A solid rectangle is a gradient whose four corners share one colour.
void CNullDriver::drawRectangle(Color color, const Rect& area, const Rect* clip) {
  drawRectangleGradient(area, color, color, color, color, clip);
}

void CNullDriver::drawLine2D(const Position2d&, const Position2d&, Color) {}

void CNullDriver::drawPixel(uint32_t, uint32_t, Color) {}

void CNullDriver::drawPolygon2D(const Position2d& centre, float radius, Color color,
                                int32_t count) {
  if (count < 2) return;
  const auto corner = [&](int32_t i) {
    const float angle = (static_cast<float>(i) / static_cast<float>(count)) * 6.2831855f;
    const float x = static_cast<float>(centre.x) + std::sin(angle) * radius;
    const float y = static_cast<float>(centre.y) + std::cos(angle) * radius;
    return Position2d(saturateToInt(x), saturateToInt(y));
  };
  const Position2d first = corner(0);
  Position2d previous = first;
  for (int32_t i = 1; i < count; ++i) {
    const Position2d current = corner(i);
    drawLine2D(previous, current, color);
    previous = current;
  }
  // Closes the outline from the last corner back to the first.
  drawLine2D(previous, first, color);
}

void CNullDriver::drawStencilShadowVolume(const Vector3d*, int32_t, bool) {}

void CNullDriver::drawStencilShadow(bool, Color, Color, Color, Color) {}

// Passes the buffer's own counts and types to drawPrimitives, so a mesh buffer adds its
// primitiveCount to the frame total; its indices are taken as 16-bit.
void CNullDriver::drawMeshBuffer(const IMeshBuffer* meshBuffer) {
  if (!meshBuffer) return;
  drawPrimitives(meshBuffer->getVertices(), meshBuffer->getVertexCount(), meshBuffer->getIndices(),
                 meshBuffer->primitiveCount, meshBuffer->getVertexType(), kIndex16Bit,
                 meshBuffer->primitiveType);
}

// Only stored; nothing here applies the fog.
void CNullDriver::setFog(Color color, bool linear, float start, float end, float density,
                         bool pixelFog, bool rangeFog) {
  fog_.color = color;
  fog_.linear = linear;
  fog_.start = start;
  fog_.end = end;
  fog_.density = density;
  fog_.pixelFog = pixelFog;
  fog_.rangeFog = rangeFog;
}

Dimension2d CNullDriver::getScreenSize() const {
  return screenSize_;
}

int32_t CNullDriver::getScreenBitDepth() const {
  return screenBits_;
}

// Fixed regardless of screenBits_.
ColorFormat CNullDriver::getBackBufferFormat() const {
  return R5G6B5;
}

// Render targets cannot be set on this driver, so the render target size is the screen size.
Dimension2d CNullDriver::getRenderTargetSize() const {
  return screenSize_;
}

int32_t CNullDriver::getFps() const {
  return fpsCounter_.getFps();
}

uint32_t CNullDriver::getPrimitiveCount(int32_t mode) const {
  return fpsCounter_.getPrimitiveCount(mode);
}

void CNullDriver::deleteAllDynamicLights() {
  lights_.clear();
}

// Lights are only appended, and the returned index is the new light's position, valid until
// deleteAllDynamicLights; the count here may exceed getMaxDynamicLightCount, which is 0.
int32_t CNullDriver::addDynamicLight(const DynamicLight& light) {
  lights_.append(light);
  return static_cast<int32_t>(lights_.size()) - 1;
}

int32_t CNullDriver::getMaxDynamicLightCount() const {
  return 0;
}

int32_t CNullDriver::getDynamicLightCount() const {
  return static_cast<int32_t>(lights_.size());
}

void CNullDriver::turnLightOn(int32_t, bool) {}

// Null for any index outside the stored lights.
const DynamicLight* CNullDriver::getDynamicLight(int32_t index) const {
  if (index < 0 || static_cast<uint32_t>(index) >= lights_.size()) return nullptr;
  return &lights_[static_cast<uint32_t>(index)];
}

const char16_t* CNullDriver::getName() const {
  return u"Null Device";
}

uint32_t CNullDriver::getMaxPrimitiveCount() const {
  return 0xFFFFFFFFu;
}

// The two bit-depth flags exclude each other: turning either on first clears both, so with
// Always16Bit set, turning Always32Bit on leaves only Always32Bit.
void CNullDriver::setTextureCreationFlag(uint32_t flag, bool on) {
  if (on && (flag == kTextureAlways16Bit || flag == kTextureAlways32Bit)) {
    textureCreationFlags_ &= ~static_cast<uint32_t>(kTextureAlways16Bit | kTextureAlways32Bit);
  }
  // Replaces just the bits of flag: on sets them, off clears them, and every other bit is kept.
  textureCreationFlags_ = (on ? flag : 0u) | (textureCreationFlags_ & ~flag);
}

bool CNullDriver::getTextureCreationFlag(uint32_t flag) const {
  return (textureCreationFlags_ & flag) != 0;
}

// With data present, the sizes and both memory flags go to CSoftwareImage as they were given.
CSoftwareImage* CNullDriver::createImageFromData(ColorFormat format, const Dimension2d& size,
                                                 void* data, bool useCallerMemory,
                                                 bool deleteMemory) {
  // An image over no pixels would be read by whoever draws it.
  if (!data) {
    logText("Could not create image from data: no data.", 3);
    return nullptr;
  }
  return new CSoftwareImage(NodeCreationContext(), format, size.width, size.height, data,
                            useCallerMemory, deleteMemory);
}

// The viewport follows a resize only while its width and height equal the old screen's. A full
// 800x600 viewport becomes 0,0,1024,768 on a resize to 1024x768, while a smaller viewport is kept.
void CNullDriver::onScreenResize(const Dimension2d& size) {
  if (viewport_.getWidth() == screenSize_.width && viewport_.getHeight() == screenSize_.height) {
    viewport_ = Rect(0, 0, size.width, size.height);
  }
  screenSize_ = size;
}

// The material renderer methods forward to materialRenderers_, which owns the index, name and
// reference rules.
int32_t CNullDriver::addMaterialRenderer(int32_t index, IMaterialRenderer* renderer,
                                         const char* name) {
  return materialRenderers_.add(index, renderer, name);
}

IMaterialRenderer* CNullDriver::getMaterialRenderer(int32_t index) const {
  return materialRenderers_.getRenderer(index);
}

int32_t CNullDriver::getMaterialRendererCount() const {
  return materialRenderers_.getCount();
}

const char* CNullDriver::getMaterialRendererName(int32_t index) const {
  return materialRenderers_.getName(index);
}

void CNullDriver::setMaterialRendererName(int32_t index, const char* name) {
  materialRenderers_.setName(index, name);
}

CPropertyBag* CNullDriver::createPropertyBag() {
  return new CPropertyBag();
}

void CNullDriver::readMaterialProperties(CMaterial&, const CPropertyBag*) {}

// Returns the member itself, so callers can fill it in place.
ExposedVideoData& CNullDriver::getExposedVideoData() {
  return exposedData_;
}

int32_t CNullDriver::getDriverType() const {
  return 0;
}

// No shader services exist on this driver, so callers get null.
IShaderServices* CNullDriver::getShaderServices() {
  return nullptr;
}

CQuadBatcher* CNullDriver::getQuadBatcher() {
  return quadBatcher_.get();
}

void CNullDriver::clearZBuffer() {}

// Nothing is rendered, so there is no screenshot to return.
CSoftwareImage* CNullDriver::takeScreenshot() {
  return nullptr;
}

bool CNullDriver::setClipPlane(int32_t, const ClipPlane&, bool) {
  return false;
}

void CNullDriver::enableClipPlane(int32_t, bool) {}

void CNullDriver::setScissorRect(const Rect&) {}

void CNullDriver::enableScissor(bool) {}

void CNullDriver::setAmbientLight(const Colorf&) {}

String CNullDriver::getVendorInfo() const {
  return String("Not available on this driver.");
}

void CNullDriver::drawReserved(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {}

// Chooses a texture format from the requested one in two steps. First, kTextureNoAlphaChannel
// swaps each alpha format for its alpha-less match. Then kTextureAlways32Bit widens the 16-bit
// formats to A8R8G8B8, and kTextureAlways16Bit narrows R8G8B8 to R5G6B5 and A8R8G8B8 to A4R4G4B4.
// Any other format becomes A8R8G8B8. A8R8G8B8 with NoAlphaChannel and Always16Bit becomes R8G8B8
// and then R5G6B5.
ColorFormat CNullDriver::getBestTextureFormat(ColorFormat requested) const {
  ColorFormat format = requested;
  if (textureCreationFlags_ & kTextureNoAlphaChannel) {
    if (format == A1R5G5B5 || format == A4R4G4B4) format = R5G6B5;
    if (format == A8R8G8B8) format = R8G8B8;
  }
  switch (format) {
    case A1R5G5B5:
    case A4R4G4B4:
    case R5G6B5:
      return (textureCreationFlags_ & kTextureAlways32Bit) ? A8R8G8B8 : format;
    case R8G8B8:
      return (textureCreationFlags_ & kTextureAlways16Bit) ? R5G6B5 : format;
    case A8R8G8B8:
      return (textureCreationFlags_ & kTextureAlways16Bit) ? A4R4G4B4 : format;
    default:
      return A8R8G8B8;
  }
}

// Logs at level 1 and returns -1 for every request; the arguments are not looked at.
int32_t CNullDriver::addHighLevelShaderMaterial(const char*, const char*, int32_t, const char*,
                                                const char*, int32_t, IShaderConstantCallback*,
                                                int32_t, int32_t) {
  logText("High level shader materials not available (yet) in this driver, sorry", 1);
  return -1;
}

// Reads both files into text and passes the texts on; texts lives until the call returns, so the
// pointers from getVertex and getPixel stay in scope throughout.
int32_t CNullDriver::addHighLevelShaderMaterialFromFiles(
    IReadableFile* vertexFile, const char* vertexEntry, int32_t vertexTarget,
    IReadableFile* pixelFile, const char* pixelEntry, int32_t pixelTarget,
    IShaderConstantCallback* callback, int32_t baseMaterialType, int32_t userData) {
  const CShaderProgramTexts texts(vertexFile, pixelFile);
  return addHighLevelShaderMaterial(texts.getVertex(), vertexEntry, vertexTarget, texts.getPixel(),
                                    pixelEntry, pixelTarget, callback, baseMaterialType, userData);
}

// Opens both names through the driver's files manager and returns -1 without a log when isOpen
// reports false; otherwise the opened files go to the IReadableFile overload.
int32_t CNullDriver::addHighLevelShaderMaterialFromFiles(
    const WString* vertexFileName, const char* vertexEntry, int32_t vertexTarget,
    const WString* pixelFileName, const char* pixelEntry, int32_t pixelTarget,
    IShaderConstantCallback* callback, int32_t baseMaterialType, int32_t userData) {
  const CShaderProgramFiles files(filesManager_, vertexFileName, pixelFileName);
  if (!files.isOpen()) return -1;
  return addHighLevelShaderMaterialFromFiles(files.getVertex(), vertexEntry, vertexTarget,
                                             files.getPixel(), pixelEntry, pixelTarget, callback,
                                             baseMaterialType, userData);
}

// Logs at level 1 and returns -1 whatever is passed.
int32_t CNullDriver::addShaderMaterial(const char*, const char*, IShaderConstantCallback*, int32_t,
                                       int32_t) {
  logText("Shader materials not implemented yet in this driver, sorry.", 1);
  return -1;
}

// Same path as the high-level variant: open both names, return -1 when that fails, otherwise
// forward the opened files.
int32_t CNullDriver::addShaderMaterialFromFiles(const WString* vertexFileName,
                                                const WString* pixelFileName,
                                                IShaderConstantCallback* callback,
                                                int32_t baseMaterialType, int32_t userData) {
  const CShaderProgramFiles files(filesManager_, vertexFileName, pixelFileName);
  if (!files.isOpen()) return -1;
  return addShaderMaterialFromFiles(files.getVertex(), files.getPixel(), callback, baseMaterialType,
                                    userData);
}

int32_t CNullDriver::addShaderMaterialFromFiles(IReadableFile* vertexFile, IReadableFile* pixelFile,
                                                IShaderConstantCallback* callback,
                                                int32_t baseMaterialType, int32_t userData) {
  const CShaderProgramTexts texts(vertexFile, pixelFile);
  return addShaderMaterial(texts.getVertex(), texts.getPixel(), callback, baseMaterialType,
                           userData);
}

// With getMaxPrimitiveCount at 0xFFFFFFFF here, no uint32_t count exceeds it, so this driver never
// takes the logging branch.
bool CNullDriver::checkPrimitiveCount(uint32_t count) const {
  const uint32_t maximum = getMaxPrimitiveCount();
  if (count <= maximum) return true;
  // snprintf truncates to fit the buffer, and the message with two ten-digit numbers fits well
  // within 128 bytes.
  char line[128];
  std::snprintf(line, sizeof(line),
                "Could not draw triangles, too many primitives(%u), maxium is %u.", count, maximum);
  logText(line, 3);
  return false;
}

}  // namespace yvo
