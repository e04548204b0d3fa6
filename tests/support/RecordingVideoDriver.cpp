/*
 * Stands in for a video driver in tests. Each overridden draw or state call appends a RecordedCall
 * to calls_, holding copies of its arguments. Tests then read the log through getCalls, count and
 * callsOf, or empty it with clearCalls. Some calls also keep the state a real driver holds (the
 * view port, the transform matrices) or are passed on to CNullDriver, so code that relies on those
 * results still sees them. All appending goes through record, and each override fills the returned
 * entry before anything else can grow the list.
 */
#include "tests/support/RecordingVideoDriver.h"

namespace yvo {
namespace test {

namespace {

// Builds the device parameters for a screen of the given size, always at 32 bits per pixel; every
// other field keeps the default of CDeviceParameters.
CDeviceParameters screenOf(int32_t width, int32_t height) {
  CDeviceParameters parameters;
  parameters.width = width;
  parameters.height = height;
  parameters.bits = 32;
  return parameters;
}

}  // namespace

// The placeholder renderers are installed only here, after construction, so a driver made with the
// public constructor directly does not get them.
RecordingVideoDriver* RecordingVideoDriver::create(int32_t width, int32_t height) {
  RecordingVideoDriver* driver = new RecordingVideoDriver(screenOf(width, height));
  driver->installPlaceholderRenderers();
  return driver;
}

RecordingVideoDriver::RecordingVideoDriver(const CDeviceParameters& parameters)
    : CNullDriver(parameters, nullptr) {}

// Turns a primitive count into the number of indices drawPrimitives copies. Lists use a fixed
// count per primitive, while strips share vertices. For example, 4 triangles need 12 indices, a
// 4-triangle strip or fan needs 6, a 3-quad strip needs 8 and a 3-segment line strip needs 4.
// Every other type takes one index per primitive.
uint32_t RecordingVideoDriver::indexCountFor(int32_t primitiveType, uint32_t primitiveCount) {
  // Zero primitives give zero indices, which keeps the strip formulas from returning 1 or 2 for an
  // empty draw.
  if (primitiveCount == 0) return 0;
  switch (primitiveType) {
    case kPrimitiveLineStrip:
      return primitiveCount + 1;
    case kPrimitiveLines:
      return primitiveCount * 2;
    case kPrimitiveTriangleStrip:
    case kPrimitiveTriangleFan:
      return primitiveCount + 2;
    case kPrimitiveTriangles:
      return primitiveCount * 3;
    case kPrimitiveQuadStrip:
      return primitiveCount * 2 + 2;
    case kPrimitiveQuads:
      return primitiveCount * 4;
    default:  // points, line loop, polygon, point sprites
      return primitiveCount;
  }
}

// Counts by one linear scan over every recorded call.
size_t RecordingVideoDriver::count(RecordedCall::Kind kind) const {
  size_t n = 0;
  for (const RecordedCall& call : calls_) n += call.kind == kind ? 1 : 0;
  return n;
}

// The pointers point into calls_, so they stay valid only until a later recorded call reallocates
// the vector or clearCalls empties it.
std::vector<const RecordedCall*> RecordingVideoDriver::callsOf(RecordedCall::Kind kind) const {
  std::vector<const RecordedCall*> found;
  for (const RecordedCall& call : calls_) {
    if (call.kind == kind) found.push_back(&call);
  }
  return found;
}

// Appends a default RecordedCall with only its kind set. The returned reference is invalidated by
// the next append, so each override fills its fields before returning.
RecordedCall& RecordingVideoDriver::record(RecordedCall::Kind kind) {
  calls_.emplace_back();
  calls_.back().kind = kind;
  return calls_.back();
}

// Only clearBackBuffer and the color are kept. clearZBuffer, the window and the source rect go to
// CNullDriver but are not recorded.
bool RecordingVideoDriver::beginScene(bool clearBackBuffer, bool clearZBuffer, Color color,
                                      void* presentWindow, const Rect* sourceRect) {
  RecordedCall& call = record(RecordedCall::kBeginScene);
  call.flag = clearBackBuffer;
  call.color = color;
  return CNullDriver::beginScene(clearBackBuffer, clearZBuffer, color, presentWindow, sourceRect);
}

bool RecordingVideoDriver::endScene() {
  record(RecordedCall::kEndScene);
  return CNullDriver::endScene();
}

// Records the switch without calling the base driver and always reports success.
bool RecordingVideoDriver::enter2DMode() {
  record(RecordedCall::kEnter2DMode);
  return true;
}

// Like enter2DMode: recorded, no base call, always true.
bool RecordingVideoDriver::enter3DMode() {
  record(RecordedCall::kEnter3DMode);
  return true;
}

// Every call is recorded, even one with an out-of-range state. Only states from 0 to
// kTransformCount - 1 update matrices_ and raise transformationChanged_, so later reads of the
// matrices see the new value.
void RecordingVideoDriver::setTransformMatrix(int32_t state, const Matrix4& matrix) {
  RecordedCall& call = record(RecordedCall::kSetTransform);
  call.index = state;
  call.matrix = matrix;
  if (state >= 0 && state < kTransformCount) {
    matrices_[state] = matrix;
    transformationChanged_ = 1;
  }
}

void RecordingVideoDriver::setMaterial(const CMaterial& material) {
  record(RecordedCall::kSetMaterial).material = material;
}

// Besides recording, this stores the area in viewport_ so code that reads the view port back sees
// it; setViewportDirectly changes viewport_ without recording.
void RecordingVideoDriver::setViewport(const Rect& area) {
  record(RecordedCall::kSetViewport).rect = area;
  viewport_ = area;
}

// The unnamed parameter is clearZBuffer, which is not recorded. Success is reported only for a
// null texture, the screen, so code that switches to a texture target sees the switch fail.
bool RecordingVideoDriver::setRenderTarget(IDriverTexture* texture, bool clearBackBuffer, bool,
                                           Color color) {
  RecordedCall& call = record(RecordedCall::kSetRenderTarget);
  call.texture = texture;
  call.flag = clearBackBuffer;
  call.color = color;
  return texture == nullptr;
}

void RecordingVideoDriver::drawPrimitives(const void* vertices, uint32_t vertexCount,
                                          const void* indices, uint32_t primitiveCount,
                                          int32_t vertexType, int32_t indexType,
                                          int32_t primitiveType) {
  RecordedCall& call = record(RecordedCall::kDrawPrimitives);
  call.vertexCount = vertexCount;
  call.primitiveCount = primitiveCount;
  call.vertexType = vertexType;
  call.indexType = indexType;
  call.primitiveType = primitiveType;
  // The stride comes from the vertex type. A null vertex pointer or a type with stride 0 leaves
  // vertexData and vertices empty while the counts are still recorded. With a stride of 24, 3
  // vertices copy 72 bytes.
  const uint32_t stride = getVertexStride(vertexType);
  if (vertices && stride) {
    const uint8_t* bytes = static_cast<const uint8_t*>(vertices);
    call.vertexData.assign(bytes, bytes + static_cast<size_t>(vertexCount) * stride);
    // Only the standard type is also kept as typed Vertex2D values, so tests can read its fields
    // without reinterpreting bytes.
    if (vertexType == kVertexStandard) {
      const Vertex2D* typed = static_cast<const Vertex2D*>(vertices);
      call.vertices.assign(typed, typed + vertexCount);
    }
  }
  call.hasIndices = indices != nullptr;
  // The index count comes from indexCountFor, not from the caller. Each index is read as 32-bit
  // when indexType is kIndex32Bit, as 16-bit otherwise, and stored as uint32_t.
  if (indices) {
    const uint32_t n = indexCountFor(primitiveType, primitiveCount);
    call.indices.resize(n);
    for (uint32_t i = 0; i < n; ++i) {
      call.indices[i] = indexType == kIndex32Bit ? static_cast<const uint32_t*>(indices)[i]
                                                 : static_cast<const uint16_t*>(indices)[i];
    }
  }
  // Passed on after recording so the base driver still handles the draw.
  CNullDriver::drawPrimitives(vertices, vertexCount, indices, primitiveCount, vertexType, indexType,
                              primitiveType);
}

// This and the other 2D drawing, scissor, clip-plane and z-buffer overrides below never call the
// base driver; they only record.
void RecordingVideoDriver::drawImage(IDriverTexture* texture, const Position2d& position,
                                     const Rect& source, const Rect* clip, Color color,
                                     bool useAlphaChannel) {
  RecordedCall& call = record(RecordedCall::kDrawImage);
  call.texture = texture;
  call.position = position;
  call.source = source;
  call.takeClip(clip);
  call.color = color;
  call.flag = useAlphaChannel;
}

void RecordingVideoDriver::drawImageStretched(IDriverTexture* texture, const Rect& destination,
                                              const Rect& source, const Rect* clip,
                                              const Color* colors, bool useAlphaChannel) {
  RecordedCall& call = record(RecordedCall::kDrawImageStretched);
  call.texture = texture;
  call.rect = destination;
  call.source = source;
  call.takeClip(clip);
  // hasColors tells an absent color array from a given one; when given, exactly four colors are
  // read from it.
  call.hasColors = colors != nullptr;
  if (colors) {
    for (int i = 0; i < 4; ++i) call.colors[i] = colors[i];
  }
  call.flag = useAlphaChannel;
}

void RecordingVideoDriver::drawRectangleGradient(const Rect& area, Color leftTop, Color rightTop,
                                                 Color leftBottom, Color rightBottom,
                                                 const Rect* clip) {
  RecordedCall& call = record(RecordedCall::kDrawRectangleGradient);
  call.rect = area;
  call.colors[0] = leftTop;
  call.colors[1] = rightTop;
  call.colors[2] = leftBottom;
  call.colors[3] = rightBottom;
  // Always true here, since the four corner colors are plain parameters rather than an optional
  // array.
  call.hasColors = true;
  call.takeClip(clip);
}

void RecordingVideoDriver::drawLine2D(const Position2d& start, const Position2d& end, Color color) {
  RecordedCall& call = record(RecordedCall::kDrawLine2D);
  call.position = start;
  call.end = end;
  call.color = color;
}

void RecordingVideoDriver::drawPixel(uint32_t x, uint32_t y, Color color) {
  RecordedCall& call = record(RecordedCall::kDrawPixel);
  // The unsigned coordinates are stored in the signed position field.
  call.position = Position2d(static_cast<int32_t>(x), static_cast<int32_t>(y));
  call.color = color;
}

void RecordingVideoDriver::setScissorRect(const Rect& area) {
  record(RecordedCall::kSetScissorRect).rect = area;
}

void RecordingVideoDriver::enableScissor(bool on) {
  record(RecordedCall::kEnableScissor).flag = on;
}

// Always reports success; no plane state is kept beyond the record.
bool RecordingVideoDriver::setClipPlane(int32_t index, const ClipPlane& plane, bool enable) {
  RecordedCall& call = record(RecordedCall::kSetClipPlane);
  call.index = index;
  call.plane = plane;
  call.flag = enable;
  return true;
}

void RecordingVideoDriver::enableClipPlane(int32_t index, bool enable) {
  RecordedCall& call = record(RecordedCall::kEnableClipPlane);
  call.index = index;
  call.flag = enable;
}

void RecordingVideoDriver::clearZBuffer() {
  record(RecordedCall::kClearZBuffer);
}

}  // namespace test
}  // namespace yvo
