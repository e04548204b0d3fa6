#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/foundation/Color.h"
#include "engine/foundation/Matrix4.h"
#include "engine/foundation/Rect.h"
#include "engine/video/CMaterial.h"
#include "engine/video/CNullDriver.h"
#include "engine/video/Dimension2d.h"
#include "engine/video/Vertex2D.h"

namespace yvo {
namespace test {

// One call the recording driver saw, with copies of what it was given.
struct RecordedCall {
  enum Kind {
    kBeginScene,
    kEndScene,
    kEnter2DMode,
    kEnter3DMode,
    kSetTransform,
    kSetMaterial,
    kSetViewport,
    kSetRenderTarget,
    kDrawPrimitives,
    kDrawImage,
    kDrawImageStretched,
    kDrawRectangleGradient,
    kDrawLine2D,
    kDrawPixel,
    kSetScissorRect,
    kEnableScissor,
    kSetClipPlane,
    kEnableClipPlane,
    kClearZBuffer,
  };

  Kind kind = kBeginScene;
  // kSetMaterial
  CMaterial material;
  // kDrawPrimitives: the vertices as bytes of their type (and as Vertex2D for type 0), the
  // indices widened to 32 bits (as many as the primitives use).
  std::vector<uint8_t> vertexData;
  std::vector<Vertex2D> vertices;
  std::vector<uint32_t> indices;
  uint32_t vertexCount = 0;
  uint32_t primitiveCount = 0;
  int32_t vertexType = 0;
  int32_t indexType = 0;
  int32_t primitiveType = 0;
  bool hasIndices = false;
  // Images, rectangles and lines.
  IDriverTexture* texture = nullptr;
  Position2d position;
  Position2d end;
  Rect rect;
  Rect source;
  bool hasClip = false;
  Rect clip;
  Color color;
  Color colors[4];
  bool hasColors = false;
  bool flag = false;
  int32_t index = 0;
  Matrix4 matrix;
  // kSetClipPlane
  ClipPlane plane;

  void takeClip(const Rect* given) {
    hasClip = given != nullptr;
    if (given) clip = *given;
  }
};

// A null driver that records its draw and state calls (and keeps the view port and the
// matrices as a real driver would), for tests of code that draws.
class RecordingVideoDriver : public CNullDriver {
 public:
  // A screen of the given size, with the placeholder renderers of the null driver.
  static RecordingVideoDriver* create(int32_t width = 1024, int32_t height = 768);

  explicit RecordingVideoDriver(const CDeviceParameters& parameters);

  // Indices used by count primitives of the type.
  static uint32_t indexCountFor(int32_t primitiveType, uint32_t primitiveCount);

  const std::vector<RecordedCall>& getCalls() const { return calls_; }
  void clearCalls() { calls_.clear(); }
  size_t count(RecordedCall::Kind kind) const;
  // The calls of one kind, in order.
  std::vector<const RecordedCall*> callsOf(RecordedCall::Kind kind) const;

  // Stand-ins for what a concrete driver would do, for tests of shared behaviour.
  void setViewportDirectly(const Rect& area) { viewport_ = area; }
  void setMaxPrimitiveCount(uint32_t maximum) { maxPrimitives_ = maximum; }

  bool beginScene(bool clearBackBuffer, bool clearZBuffer, Color color,
                  void* presentWindow = nullptr, const Rect* sourceRect = nullptr) override;
  bool endScene() override;
  bool enter2DMode() override;
  bool enter3DMode() override;
  void setTransformMatrix(int32_t state, const Matrix4& matrix) override;
  void setMaterial(const CMaterial& material) override;
  void setViewport(const Rect& area) override;
  using CNullDriver::setRenderTarget;
  bool setRenderTarget(IDriverTexture* texture, bool clearBackBuffer, bool clearZBuffer,
                       Color color) override;
  void drawPrimitives(const void* vertices, uint32_t vertexCount, const void* indices,
                      uint32_t primitiveCount, int32_t vertexType, int32_t indexType,
                      int32_t primitiveType) override;
  void drawImage(IDriverTexture* texture, const Position2d& position, const Rect& source,
                 const Rect* clip, Color color, bool useAlphaChannel) override;
  void drawImageStretched(IDriverTexture* texture, const Rect& destination, const Rect& source,
                          const Rect* clip, const Color* colors, bool useAlphaChannel) override;
  void drawRectangleGradient(const Rect& area, Color leftTop, Color rightTop, Color leftBottom,
                             Color rightBottom, const Rect* clip) override;
  void drawLine2D(const Position2d& start, const Position2d& end, Color color) override;
  void drawPixel(uint32_t x, uint32_t y, Color color) override;
  void setScissorRect(const Rect& area) override;
  void enableScissor(bool on) override;
  bool setClipPlane(int32_t index, const ClipPlane& plane, bool enable) override;
  void enableClipPlane(int32_t index, bool enable) override;
  void clearZBuffer() override;
  uint32_t getMaxPrimitiveCount() const override { return maxPrimitives_; }

 private:
  RecordedCall& record(RecordedCall::Kind kind);

  std::vector<RecordedCall> calls_;
  uint32_t maxPrimitives_ = 0xFFFFFFFFu;
};

}  // namespace test
}  // namespace yvo
