// A million sprite quads through the quad batcher into a driver that copies out the vertices it
// is asked to draw. The reference is the simplest batching loop with the same flush rule (a new
// material value, a full buffer), the same input and the same driver as its sink. Two floors
// are printed beside it: the loop that flushes on a new material pointer, which skips the value
// comparison the rule needs, and one memcpy of all vertex bytes, which batches nothing.

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/Rounds.h"
#include "bench/support/ShortRun.h"
#include "engine/video/CMaterial.h"
#include "engine/video/CNullDriver.h"
#include "engine/video/CQuadBatcher.h"

namespace {

using namespace yvo;

constexpr size_t kQuadCount = 1000000;
constexpr size_t kShortQuadCount = 100000;
constexpr int kRounds = 7;
constexpr int kRepetitions = 3;

// A driver whose only work is copying the drawn vertices out, as a graphics API would.
class VertexCopyingDriver : public CNullDriver {
 public:
  VertexCopyingDriver() : CNullDriver(CDeviceParameters(), nullptr), sink_(kMaxVertices) {}

  void setMaterial(const CMaterial&) override { ++materials_; }
  void drawPrimitives(const void* vertices, uint32_t vertexCount, const void*, uint32_t, int32_t,
                      int32_t, int32_t) override {
    std::memcpy(sink_.data(), vertices, vertexCount * sizeof(Vertex2D));
    copied_ += vertexCount;
  }

  size_t copied() const { return copied_; }
  size_t materials() const { return materials_; }

 private:
  static constexpr size_t kMaxVertices = CQuadBatcher::kVertexCapacity;
  std::vector<Vertex2D> sink_;
  size_t copied_ = 0;
  size_t materials_ = 0;
};

struct SpriteQuads {
  explicit SpriteQuads(size_t count) : quads(count), vertices(count * 4), copy(count * 4) {
    material.materialType = 24;
    for (size_t q = 0; q < count; ++q) {
      const float x = static_cast<float>(q % 1024);
      const float y = static_cast<float>(q / 1024 % 768);
      BatchQuad& quad = quads[q];
      quad.material = &material;
      const float xs[4] = {x, x + 16, x + 16, x};
      const float ys[4] = {y, y, y + 16, y + 16};
      for (int k = 0; k < 4; ++k) {
        Vertex2D& v = quad.vertices[k];
        v.x = xs[k];
        v.y = ys[k];
        v.z = 0.5f;
        v.color = Color(0xFFFFFFFFu);
        v.u = (k == 1 || k == 2) ? 1.0f : 0.0f;
        v.v = (k >= 2) ? 1.0f : 0.0f;
        vertices[q * 4 + k] = v;
      }
    }
  }

  CMaterial material;
  std::vector<BatchQuad> quads;
  std::vector<Vertex2D> vertices;
  std::vector<Vertex2D> copy;
};

// The simplest batching loop: one buffer of the batcher's capacity, drawn through the driver.
// With byValue it flushes when the material's value changes, as the batcher must; without,
// when its address does.
class PlainBatchLoop {
 public:
  explicit PlainBatchLoop(IVideoDriver* driver)
      : driver_(driver), vertices_(new Vertex2D[CQuadBatcher::kVertexCapacity]) {}

  template <bool byValue>
  void run(const std::vector<BatchQuad>& quads) {
    const CMaterial* last = nullptr;
    for (const BatchQuad& quad : quads) {
      const bool changed = byValue ? *quad.material != material_ : quad.material != last;
      if (changed) {
        flush();
        material_ = *quad.material;
        last = quad.material;
      }
      if (count_ + 4 >= CQuadBatcher::kVertexCapacity) flush();
      std::memcpy(vertices_.get() + count_, quad.vertices, sizeof(quad.vertices));
      count_ += 4;
    }
    flush();
  }

 private:
  void flush() {
    if (count_ == 0) return;
    driver_->setMaterial(material_);
    driver_->drawPrimitives(vertices_.get(), count_, nullptr, count_ / 2, kVertexStandard,
                            kIndex16Bit, kPrimitiveTriangles);
    count_ = 0;
  }

  IVideoDriver* driver_;
  std::unique_ptr<Vertex2D[]> vertices_;
  CMaterial material_;
  uint32_t count_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  yvo::bench::takeShortFlag(argc, argv);
  const size_t count = yvo::bench::isShortRun() ? kShortQuadCount : kQuadCount;
  const auto owned = std::make_unique<SpriteQuads>(count);
  SpriteQuads& data = *owned;
  auto driver = RefPointer<VertexCopyingDriver>::adopt(new VertexCopyingDriver());
  CQuadBatcher* batcher = driver->getQuadBatcher();
  PlainBatchLoop plain(driver.get());

  const auto ours = [&] {
    for (const BatchQuad& quad : data.quads) batcher->addQuad(quad);
    batcher->flush();
  };
  const auto byValue = [&] { plain.run<true>(data.quads); };
  const auto byPointer = [&] { plain.run<false>(data.quads); };
  const auto memcpyAll = [&] {
    std::memcpy(data.copy.data(), data.vertices.data(), data.vertices.size() * sizeof(Vertex2D));
  };

  // Every loop must hand the driver all vertices in the same draws.
  const size_t copiedBefore = driver->copied();
  const size_t materialsBefore = driver->materials();
  ours();
  const size_t oursCopied = driver->copied() - copiedBefore;
  const size_t oursDraws = driver->materials() - materialsBefore;
  byValue();
  if (oursCopied != count * 4 || driver->copied() - copiedBefore != 2 * oursCopied ||
      driver->materials() - materialsBefore != 2 * oursDraws) {
    std::fprintf(stderr, "quad_batcher_bench: the batcher and the loop drew differently\n");
    return 1;
  }

  const std::string measure = "quad batcher, " +
                              (count == kQuadCount ? std::string("1M") : std::to_string(count)) +
                              " sprite quads";
  yvo::bench::printRow(measure, "by-value batching loop",
                       yvo::bench::runRounds(kRounds, kRepetitions, ours, byValue));
  yvo::bench::printRow(measure, "floor: pointer-flush loop",
                       yvo::bench::runRounds(kRounds, kRepetitions, ours, byPointer));
  yvo::bench::printRow(measure, "floor: memcpy of the vertex bytes",
                       yvo::bench::runRounds(kRounds, kRepetitions, ours, memcpyAll));
  return 0;
}
