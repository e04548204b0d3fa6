#include "engine/video/CNullDriver.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/device/IFilesManager.h"
#include "engine/device/IReadableFile.h"
#include "engine/foundation/CLogWriter.h"
#include "engine/foundation/CPropertyBag.h"
#include "engine/foundation/MathUtils.h"
#include "engine/foundation/WString.h"
#include "engine/scene/NodeCreationContext.h"
#include "engine/video/CMaterial.h"
#include "engine/video/CQuadBatcher.h"
#include "engine/video/CSoftwareImage.h"
#include "engine/video/IDriverTexture.h"
#include "engine/video/IMaterialRenderer.h"
#include "engine/video/IMeshBuffer.h"
#include "engine/video/PixelWords.h"

namespace yvo {

namespace {

const char* const kBuiltInMaterialNames[CNullDriver::kBuiltInMaterialCount] = {
    "solid",
    "solid_2layer",
    "lightmap",
    "lightmap_add",
    "lightmap_m2",
    "lightmap_m4",
    "lightmap_light",
    "lightmap_light_m2",
    "lightmap_light_m4",
    "detail_map",
    "sphere_map",
    "reflection_2layer",
    "trans_add",
    "trans_alphach",
    "trans_alphach_ref",
    "trans_vertex_alpha",
    "trans_reflection_2layer",
    "normalmap_solid",
    "normalmap_trans_add",
    "normalmap_trans_vertexalpha",
    "parallaxmap_solid",
    "parallaxmap_trans_add",
    "parallaxmap_trans_vertexalpha",
    "onetexture_blend",
    "trans_alphach_vertexalpha",
    "trans_alphach_vertexalpha_add",
};

// Stands in for the renderers of the built-in types in the null driver: changes nothing.
class CPlaceholderMaterialRenderer : public IMaterialRenderer {
 public:
  void OnSetMaterial(const CMaterial&, const CMaterial&, bool,
                     IMaterialRendererServices*) override {}
  bool OnRender(IMaterialRendererServices*, int32_t) override { return true; }
  void OnUnsetMaterial() override {}
  bool isTransparent() const override { return false; }
  int32_t getRenderCapability() const override { return 0; }
};

void logText(const char* text, int32_t level) {
  CLogWriter::getInstance()->log(text, level);
}

// The rest of the file from its current position as a zero-terminated text, or null for an
// empty file. The caller frees it with delete[].
char* readWholeFile(IReadableFile* file) {
  const int32_t size = file->getSize();
  if (size <= 0) return nullptr;
  char* text = new char[static_cast<size_t>(size) + 1];
  const int32_t read = file->read(text, size);
  text[read > 0 ? read : 0] = '\0';
  return text;
}

}  // namespace

CNullDriver* CNullDriver::create(const CDeviceParameters& parameters, IFilesManager* filesManager) {
  CNullDriver* driver = new CNullDriver(parameters, filesManager);
  driver->installPlaceholderRenderers();
  return driver;
}

void CNullDriver::installPlaceholderRenderers() {
  for (int32_t type = 0; type < kBuiltInMaterialCount; ++type) {
    IMaterialRenderer* placeholder = new CPlaceholderMaterialRenderer();
    addMaterialRenderer(type, placeholder, nullptr);
    placeholder->release();
  }
}

const char* CNullDriver::getBuiltInMaterialName(int32_t materialType) {
  if (materialType < 0 || materialType >= kBuiltInMaterialCount) return nullptr;
  return kBuiltInMaterialNames[materialType];
}

CNullDriver::CNullDriver(const CDeviceParameters& parameters, IFilesManager* filesManager)
    : filesManager_(filesManager),
      viewport_(0, 0, parameters.width, parameters.height),
      screenSize_(parameters.width, parameters.height),
      screenBits_(parameters.bits) {
  if (filesManager_) filesManager_->addRef();
  for (uint8_t& feature : features_) feature = 1;
  WString line(u"Using renderer: ");
  line.append(getName());
  CLogWriter::getInstance()->log(line, 1);
  quadBatcher_ = RefPointer<CQuadBatcher>::adopt(new CQuadBatcher(this));
}

CNullDriver::~CNullDriver() {
  if (filesManager_) filesManager_->release();
  quadBatcher_.reset();
  materialRenderers_.clear();
  lights_.clear();
}

bool CNullDriver::beginScene(bool, bool, Color, void*, const Rect*) {
  framePrimitives_ = 0;
  return true;
}

bool CNullDriver::endScene() {
  fpsCounter_.registerFrame(realTime_.now(), framePrimitives_);
  return true;
}

bool CNullDriver::queryFeature(int32_t) const {
  return false;
}

void CNullDriver::setFeatureEnabled(int32_t feature, uint8_t enabled) {
  if (feature < 0 || feature >= kFeatureCount) return;
  features_[feature] = enabled;
}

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

const Matrix4& CNullDriver::getTransformMatrix(int32_t state) const {
  if (state < 0 || state >= kTransformCount) return Matrix4::identity();
  return matrices_[state];
}

void CNullDriver::setMaterial(const CMaterial&) {}

IDriverTexture* CNullDriver::getTextureForImage(CSoftwareImage* image) {
  return image ? createTextureFromImage(image) : nullptr;
}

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
  applyColorKey(texture, nullptr, &pixel);
}

void CNullDriver::makeColorKeyTexture(IDriverTexture* texture, Color color) {
  applyColorKey(texture, &color, nullptr);
}

void CNullDriver::applyColorKey(IDriverTexture* texture, const Color* color,
                                const Position2d* pixel) {
  if (!texture) return;
  const ColorFormat format = texture->getColorFormat();
  if (format != A1R5G5B5 && format != A8R8G8B8) {
    logText("Error: Unsupported texture color format for making color key channel.", 3);
    return;
  }
  const Dimension2d size = texture->getSize();
  // A key pixel outside the texture would be read from beyond its pixels.
  if (pixel &&
      (pixel->x < 0 || pixel->y < 0 || pixel->x >= size.width || pixel->y >= size.height)) {
    logText("Could not make color key channel: the key pixel lies outside the texture.", 3);
    return;
  }
  uint8_t* pixels = static_cast<uint8_t*>(texture->lock(false));
  if (!pixels) {
    logText("Could not lock texture for making color key channel.", 3);
    return;
  }
  const int32_t pitch = texture->getPitch();
  const size_t keyTexel =
      pixel ? static_cast<size_t>(pixel->x) + static_cast<size_t>(pixel->y) * size.width : 0;
  if (format == A8R8G8B8) {
    const uint32_t key =
        (pixel ? pixel::load32(pixels + keyTexel * 4) : color->color) | 0xFF000000u;
    const int32_t perRow = pitch / 4;
    for (int32_t y = 0; y < size.height; ++y) {
      uint8_t* row = pixels + static_cast<size_t>(y) * pitch;
      for (int32_t x = 0; x < perRow; ++x) {
        const uint32_t value = pixel::load32(row + x * 4) | 0xFF000000u;
        pixel::store32(row + x * 4, value == key ? 0u : value);
      }
    }
  } else {
    const uint32_t key =
        (pixel ? pixel::load16(pixels + keyTexel * 2) : color->packTo1555()) | 0x8000u;
    const int32_t perRow = pitch / 2;
    for (int32_t y = 0; y < size.height; ++y) {
      uint8_t* row = pixels + static_cast<size_t>(y) * pitch;
      for (int32_t x = 0; x < perRow; ++x) {
        const uint32_t value = pixel::load16(row + x * 2) | 0x8000u;
        pixel::store16(row + x * 2, value == key ? 0u : value);
      }
    }
  }
  texture->unlock();
}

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

void CNullDriver::drawPrimitives(const void*, uint32_t, const void*, uint32_t primitiveCount,
                                 int32_t, int32_t, int32_t) {
  framePrimitives_ += primitiveCount;
}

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
  Position2d at = position;
  bool skipped = false;
  for (uint32_t i = 0; i < indices.size(); ++i) {
    const int32_t index = indices[i];
    // An index without a rectangle would read past the array: it draws nothing.
    if (index < 0 || static_cast<uint32_t>(index) >= sourceRects.size()) {
      skipped = true;
      continue;
    }
    const Rect& source = sourceRects[static_cast<uint32_t>(index)];
    drawImage(texture, at, source, clip, color, useAlphaChannel);
    at.x += source.getWidth() + kerning;
  }
  if (skipped) logText("drawImageSequence: an index has no source rectangle.", 3);
}

void CNullDriver::drawImage(IDriverTexture*, const Position2d&, const Rect&, const Rect*, Color,
                            bool) {}

void CNullDriver::drawWholeImage(IDriverTexture* texture, const Position2d& position) {
  if (!texture) return;
  const Dimension2d size = texture->getImageSize();
  drawImage(texture, position, Rect(0, 0, size.width, size.height), nullptr, Color(0xFFFFFFFFu),
            false);
}

void CNullDriver::drawRectangleGradient(const Rect&, Color, Color, Color, Color, const Rect*) {}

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
  drawLine2D(previous, first, color);
}

void CNullDriver::drawStencilShadowVolume(const Vector3d*, int32_t, bool) {}

void CNullDriver::drawStencilShadow(bool, Color, Color, Color, Color) {}

void CNullDriver::drawMeshBuffer(const IMeshBuffer* meshBuffer) {
  if (!meshBuffer) return;
  drawPrimitives(meshBuffer->getVertices(), meshBuffer->getVertexCount(), meshBuffer->getIndices(),
                 meshBuffer->primitiveCount, meshBuffer->getVertexType(), kIndex16Bit,
                 meshBuffer->primitiveType);
}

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

ColorFormat CNullDriver::getBackBufferFormat() const {
  return R5G6B5;
}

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

void CNullDriver::setTextureCreationFlag(uint32_t flag, bool on) {
  if (on && (flag == kTextureAlways16Bit || flag == kTextureAlways32Bit)) {
    textureCreationFlags_ &= ~static_cast<uint32_t>(kTextureAlways16Bit | kTextureAlways32Bit);
  }
  textureCreationFlags_ = (on ? flag : 0u) | (textureCreationFlags_ & ~flag);
}

bool CNullDriver::getTextureCreationFlag(uint32_t flag) const {
  return (textureCreationFlags_ & flag) != 0;
}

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

void CNullDriver::onScreenResize(const Dimension2d& size) {
  if (viewport_.getWidth() == screenSize_.width && viewport_.getHeight() == screenSize_.height) {
    viewport_ = Rect(0, 0, size.width, size.height);
  }
  screenSize_ = size;
}

int32_t CNullDriver::addMaterialRenderer(int32_t index, IMaterialRenderer* renderer,
                                         const char* name) {
  if (!renderer) return -1;
  if (index < 0) {
    logText("Could not add material renderer: negative material type.", 3);
    return -1;
  }
  const char* entryName = name;
  if (!entryName) entryName = getBuiltInMaterialName(index);
  while (materialRenderers_.size() < static_cast<uint32_t>(index) + 1) {
    MaterialRendererEntry filler;
    filler.name = "null";
    materialRenderers_.append(filler);
  }
  MaterialRendererEntry& entry = materialRenderers_[static_cast<uint32_t>(index)];
  // A filler reached by index keeps its "null" name when neither a name nor a built-in exists.
  if (entryName) entry.name = entryName;
  entry.renderer = RefPointer<IMaterialRenderer>::retain(renderer);
  return index;
}

IMaterialRenderer* CNullDriver::getMaterialRenderer(int32_t index) const {
  if (index < 0 || static_cast<uint32_t>(index) >= materialRenderers_.size()) return nullptr;
  return materialRenderers_[static_cast<uint32_t>(index)].renderer.get();
}

int32_t CNullDriver::getMaterialRendererCount() const {
  return static_cast<int32_t>(materialRenderers_.size());
}

const char* CNullDriver::getMaterialRendererName(int32_t index) const {
  if (index < 0 || static_cast<uint32_t>(index) >= materialRenderers_.size()) return nullptr;
  return materialRenderers_[static_cast<uint32_t>(index)].name.c_str();
}

void CNullDriver::setMaterialRendererName(int32_t index, const char* name) {
  if (!name || index < kBuiltInMaterialCount) return;
  if (static_cast<uint32_t>(index) >= materialRenderers_.size()) return;
  materialRenderers_[static_cast<uint32_t>(index)].name = name;
}

CPropertyBag* CNullDriver::createPropertyBag() {
  return new CPropertyBag();
}

void CNullDriver::readMaterialProperties(CMaterial&, const CPropertyBag*) {}

ExposedVideoData& CNullDriver::getExposedVideoData() {
  return exposedData_;
}

int32_t CNullDriver::getDriverType() const {
  return 0;
}

IShaderServices* CNullDriver::getShaderServices() {
  return nullptr;
}

CQuadBatcher* CNullDriver::getQuadBatcher() {
  return quadBatcher_.get();
}

void CNullDriver::clearZBuffer() {}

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

int32_t CNullDriver::addHighLevelShaderMaterial(const char*, const char*, int32_t, const char*,
                                                const char*, int32_t, IShaderConstantCallback*,
                                                int32_t, int32_t) {
  logText("High level shader materials not available (yet) in this driver, sorry", 1);
  return -1;
}

int32_t CNullDriver::addHighLevelShaderMaterialFromFiles(
    IReadableFile* vertexFile, const char* vertexEntry, int32_t vertexTarget,
    IReadableFile* pixelFile, const char* pixelEntry, int32_t pixelTarget,
    IShaderConstantCallback* callback, int32_t baseMaterialType, int32_t userData) {
  char* vertexProgram = vertexFile ? readWholeFile(vertexFile) : nullptr;
  if (pixelFile && pixelFile == vertexFile) pixelFile->seek(0);
  char* pixelProgram = pixelFile ? readWholeFile(pixelFile) : nullptr;
  const int32_t result =
      addHighLevelShaderMaterial(vertexProgram, vertexEntry, vertexTarget, pixelProgram, pixelEntry,
                                 pixelTarget, callback, baseMaterialType, userData);
  delete[] vertexProgram;
  delete[] pixelProgram;
  return result;
}

namespace {

// Opens the named shader files; on failure logs which one did not open and returns false with
// nothing left open.
bool openShaderFiles(IFilesManager* filesManager, const WString* vertexName,
                     const WString* pixelName, IReadableFile*& vertexFile,
                     IReadableFile*& pixelFile) {
  vertexFile = nullptr;
  pixelFile = nullptr;
  if (vertexName) {
    vertexFile = filesManager ? filesManager->openReadFile(*vertexName) : nullptr;
    if (!vertexFile) {
      WString line(u"Could not open vertex shader program file: ");
      line.append(*vertexName);
      CLogWriter::getInstance()->log(line, 2);
      return false;
    }
  }
  if (pixelName) {
    pixelFile = filesManager ? filesManager->openReadFile(*pixelName) : nullptr;
    if (!pixelFile) {
      WString line(u"Could not open pixel shader program file: ");
      line.append(*pixelName);
      CLogWriter::getInstance()->log(line, 2);
      if (vertexFile) vertexFile->release();
      vertexFile = nullptr;
      return false;
    }
  }
  return true;
}

void releaseShaderFiles(IReadableFile* vertexFile, IReadableFile* pixelFile) {
  if (vertexFile) vertexFile->release();
  if (pixelFile) pixelFile->release();
}

}  // namespace

int32_t CNullDriver::addHighLevelShaderMaterialFromFiles(
    const WString* vertexFileName, const char* vertexEntry, int32_t vertexTarget,
    const WString* pixelFileName, const char* pixelEntry, int32_t pixelTarget,
    IShaderConstantCallback* callback, int32_t baseMaterialType, int32_t userData) {
  IReadableFile* vertexFile = nullptr;
  IReadableFile* pixelFile = nullptr;
  if (!openShaderFiles(filesManager_, vertexFileName, pixelFileName, vertexFile, pixelFile)) {
    return -1;
  }
  const int32_t result = addHighLevelShaderMaterialFromFiles(vertexFile, vertexEntry, vertexTarget,
                                                             pixelFile, pixelEntry, pixelTarget,
                                                             callback, baseMaterialType, userData);
  releaseShaderFiles(vertexFile, pixelFile);
  return result;
}

int32_t CNullDriver::addShaderMaterial(const char*, const char*, IShaderConstantCallback*, int32_t,
                                       int32_t) {
  logText("Shader materials not implemented yet in this driver, sorry.", 1);
  return -1;
}

int32_t CNullDriver::addShaderMaterialFromFiles(const WString* vertexFileName,
                                                const WString* pixelFileName,
                                                IShaderConstantCallback* callback,
                                                int32_t baseMaterialType, int32_t userData) {
  IReadableFile* vertexFile = nullptr;
  IReadableFile* pixelFile = nullptr;
  if (!openShaderFiles(filesManager_, vertexFileName, pixelFileName, vertexFile, pixelFile)) {
    return -1;
  }
  const int32_t result =
      addShaderMaterialFromFiles(vertexFile, pixelFile, callback, baseMaterialType, userData);
  releaseShaderFiles(vertexFile, pixelFile);
  return result;
}

int32_t CNullDriver::addShaderMaterialFromFiles(IReadableFile* vertexFile, IReadableFile* pixelFile,
                                                IShaderConstantCallback* callback,
                                                int32_t baseMaterialType, int32_t userData) {
  char* vertexProgram = vertexFile ? readWholeFile(vertexFile) : nullptr;
  if (pixelFile && pixelFile == vertexFile) pixelFile->seek(0);
  char* pixelProgram = pixelFile ? readWholeFile(pixelFile) : nullptr;
  const int32_t result =
      addShaderMaterial(vertexProgram, pixelProgram, callback, baseMaterialType, userData);
  delete[] vertexProgram;
  delete[] pixelProgram;
  return result;
}

bool CNullDriver::checkPrimitiveCount(uint32_t count) const {
  const uint32_t maximum = getMaxPrimitiveCount();
  if (count <= maximum) return true;
  char line[128];
  std::snprintf(line, sizeof(line),
                "Could not draw triangles, too many primitives(%u), maxium is %u.", count, maximum);
  logText(line, 3);
  return false;
}

}  // namespace yvo
