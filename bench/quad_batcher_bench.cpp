// Adds a million sprite quads through the quad batcher into a driver that only copies the
// vertices it is asked to draw, beside a plain memcpy of the same vertex bytes. The ratio of the
// two is what we track (goal: the batcher within 2x of memcpy).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/video/CMaterial.h"
#include "engine/video/CNullDriver.h"
#include "engine/video/CQuadBatcher.h"

namespace {

using namespace yvo;

constexpr size_t kQuadCount = 1000000;

// A driver whose only work is copying the drawn vertices out, as a graphics API would.
class VertexCopyingDriver : public CNullDriver {
 public:
  VertexCopyingDriver() : CNullDriver(CDeviceParameters(), nullptr), sink_(kMaxVertices) {}

  void setMaterial(const CMaterial&) override {}
  void drawPrimitives(const void* vertices, uint32_t vertexCount, const void*, uint32_t, int32_t,
                      int32_t, int32_t) override {
    std::memcpy(sink_.data(), vertices, vertexCount * sizeof(Vertex2D));
    copied_ += vertexCount;
  }

  size_t copied() const { return copied_; }

 private:
  static constexpr size_t kMaxVertices = CQuadBatcher::kVertexCapacity;
  std::vector<Vertex2D> sink_;
  size_t copied_ = 0;
};

struct SpriteQuads {
  SpriteQuads() : quads(kQuadCount), vertices(kQuadCount * 4), copy(kQuadCount * 4) {
    material.materialType = 24;
    for (size_t q = 0; q < kQuadCount; ++q) {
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

SpriteQuads& sprites() {
  static SpriteQuads* data = new SpriteQuads();
  return *data;
}

void BM_QuadBatcher(benchmark::State& state) {
  SpriteQuads& data = sprites();
  RefPointer<VertexCopyingDriver> driver =
      RefPointer<VertexCopyingDriver>::adopt(new VertexCopyingDriver());
  CQuadBatcher* batcher = driver->getQuadBatcher();
  for (auto _ : state) {
    for (const BatchQuad& quad : data.quads) batcher->addQuad(quad);
    batcher->flush();
    benchmark::ClobberMemory();
  }
  if (driver->copied() != state.iterations() * kQuadCount * 4) {
    state.SkipWithError("the driver did not receive every vertex");
  }
  state.SetBytesProcessed(state.iterations() * kQuadCount * 4 * sizeof(Vertex2D));
}
BENCHMARK(BM_QuadBatcher)->Unit(benchmark::kMillisecond);

void BM_MemcpyReference(benchmark::State& state) {
  SpriteQuads& data = sprites();
  for (auto _ : state) {
    std::memcpy(data.copy.data(), data.vertices.data(), data.vertices.size() * sizeof(Vertex2D));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kQuadCount * 4 * sizeof(Vertex2D));
}
BENCHMARK(BM_MemcpyReference)->Unit(benchmark::kMillisecond);

// Prints as usual and keeps each benchmark's processor time per iteration (steadier than wall
// time on a busy machine).
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter() : benchmark::ConsoleReporter(OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
        times[run.run_name.function_name] = run.GetAdjustedCPUTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  sprites();  // built before timing starts
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const auto batcher = reporter.times.find("BM_QuadBatcher");
  const auto reference = reporter.times.find("BM_MemcpyReference");
  if (batcher != reporter.times.end() && reference != reporter.times.end() &&
      reference->second > 0.0) {
    std::printf("quad batcher / memcpy of the same vertex bytes: %.2fx (goal: within 2x)\n",
                batcher->second / reference->second);
  }
  benchmark::Shutdown();
  return 0;
}
