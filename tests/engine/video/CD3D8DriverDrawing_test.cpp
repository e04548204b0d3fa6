/*
 * Tests how the Direct3D 8 driver turns 2D image and primitive draws into device calls. The
 * fixture is a D3D8DriverRig whose SetUp must succeed in creating a driver. CountingRenderer
 * stands in as a material renderer so a test can count how often the driver binds the current
 * material. Checks read the recorded calls and read each recorded draw's vertices by vertex number
 * and byte offset.
 */
#include <gtest/gtest.h>

#include "engine/video/CD3D8Driver.h"
#include "engine/video/Vertex2D.h"
#include "tests/support/direct3d/D3D8DriverRig.h"

namespace yvo {
namespace {

using test::D3D8DriverRig;

// Position, normal, diffuse colour and one texture pair: 12 + 12 + 4 + 8 gives the 36-byte stride
// expected for image draws.
constexpr uint32_t kFormatNormal = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// Counts how often the driver binds it.
class CountingRenderer : public IMaterialRenderer {
 public:
  // Counts binds and ignores the materials and services it is given.
  void OnSetMaterial(const CMaterial&, const CMaterial&, bool,
                     IMaterialRendererServices*) override {
    ++sets;
  }
  bool OnRender(IMaterialRendererServices*, int32_t) override { return true; }
  void OnUnsetMaterial() override {}
  bool isTransparent() const override { return true; }
  int32_t getRenderCapability() const override { return 0; }

  int sets = 0;
};

class CD3D8DriverDrawingTest : public D3D8DriverRig {
 protected:
  void SetUp() override { ASSERT_NE(create(), nullptr); }
};

TEST_F(CD3D8DriverDrawingTest, StretchedImagesIgnoreTheClipAndDrawThroughTheCurrentMaterial) {
  RefPointer<CountingRenderer> renderer = RefPointer<CountingRenderer>::adopt(new CountingRenderer);
  // The renderer is registered under 30, the type the material then uses.
  ASSERT_EQ(driver->addMaterialRenderer(30, renderer.get(), "counting"), 30);
  CMaterial material;
  material.materialType = 30;
  driver->setMaterial(material);
  RefPointer<IDriverTexture> image = texture(100, 50);
  const Rect clip(0, 0, 10, 10);
  const Color half(0x80FFFFFFu);
  const Color colors[4] = {half, half, half, half};
  d3d.clearCalls();
  for (int i = 0; i < 2; ++i) {
    // Drawn twice with a 10x10 clip and alpha. The material is bound on the first draw only, since
    // it does not change.
    driver->drawImageStretched(image.get(), Rect(0, 0, 400, 300), Rect(0, 0, 100, 50), &clip,
                               colors, true);
  }
  EXPECT_EQ(renderer->sets, 1);
  // The vertex format is given on every call, and neither scissor nor clip plane is set.
  EXPECT_EQ(d3d.callsNamed("SetVertexShader"),
            (std::vector<D3D9Call>{d3dCall("SetVertexShader", kFormatNormal),
                                   d3dCall("SetVertexShader", kFormatNormal)}));
  EXPECT_EQ(d3d.countOf("SetClipPlane"), 0u);
  for (const D3D9Call& call : d3d.callsNamed("SetRenderState")) {
    EXPECT_NE(call.args[0], D3DRS_CLIPPLANEENABLE) << call;
    // Blending comes from the material, not from the draw call.
    EXPECT_NE(call.args[0], D3DRS_ALPHABLENDENABLE) << call;
  }
  ASSERT_EQ(device().draws().size(), 2u);
  const D3D9Draw& draw = device().draws()[0];
  // Four vertices and two triangles, 16-bit indices, 36-byte stride.
  EXPECT_EQ(d3d.callsNamed("DrawIndexedPrimitiveUP").front(),
            d3dCall("DrawIndexedPrimitiveUP", D3DPT_TRIANGLELIST, 0, 4, 2, D3DFMT_INDEX16, 36));
  EXPECT_EQ(draw.indices, (std::vector<uint32_t>{0, 1, 2, 0, 2, 3}));
  // The whole destination: the upper-left quarter of the 800x600 screen, in clip space.
  EXPECT_EQ(draw.floatAt(0, 0), -1.0f);
  EXPECT_EQ(draw.floatAt(0, 4), 1.0f);
  EXPECT_EQ(draw.floatAt(2, 0), 0.0f);
  EXPECT_EQ(draw.floatAt(2, 4), 0.0f);
  EXPECT_EQ(draw.wordAt(0, 24), 0x80FFFFFFu);
  EXPECT_EQ(draw.floatAt(2, 28), 1.0f);
  EXPECT_EQ(device().texture(0), d3dTextureOf(image.get()));
}

TEST_F(CD3D8DriverDrawingTest, ImagesSamplePointWrappedOnEveryStageWithoutTheSpecularState) {
  RefPointer<IDriverTexture> image = texture(16, 16);
  d3d.clearCalls();
  // Addressing and filtering go through texture stage states. Direct3D 8 has no sampler states,
  // hence the zero count.
  driver->drawImage(image.get(), Position2d(4, 4), Rect(0, 0, 16, 16), nullptr, Color(0xFFFFFFFFu),
                    false);
  for (uint32_t stage = 0; stage < 4; ++stage) {
    EXPECT_EQ(device().stageState(stage, D3DTSS_ADDRESSU), D3DTADDRESS_WRAP) << stage;
    EXPECT_EQ(device().stageState(stage, D3DTSS_ADDRESSV), D3DTADDRESS_WRAP) << stage;
  }
  EXPECT_EQ(device().stageState(0, D3DTSS_MINFILTER), D3DTEXF_POINT);
  EXPECT_EQ(device().stageState(0, D3DTSS_MIPFILTER), D3DTEXF_NONE);
  EXPECT_EQ(device().stageState(0, D3DTSS_MAGFILTER), D3DTEXF_POINT);
  for (const D3D9Call& call : d3d.callsNamed("SetRenderState")) {
    EXPECT_NE(call.args[0], D3DRS_SPECULARENABLE) << call;
  }
  EXPECT_EQ(d3d.countOf("SetSamplerState"), 0u);
  ASSERT_EQ(device().draws().size(), 1u);
  EXPECT_EQ(device().draws()[0].fvf, kFormatNormal);
}

TEST_F(CD3D8DriverDrawingTest, LineStripsAndLoopsWithoutIndicesDrawTheVerticesInOrder) {
  const Vertex2D vertices[3] = {{0.0f, 0.0f, 0.0f, Color(0xFFFFFFFFu), 0.0f, 0.0f},
                                {1.0f, 0.0f, 0.0f, Color(0xFFFFFFFFu), 0.0f, 0.0f},
                                {1.0f, 1.0f, 0.0f, Color(0xFFFFFFFFu), 0.0f, 0.0f}};
  // Reversed indices, used only by the indexed strip case.
  const uint16_t indices[3] = {2, 1, 0};
  struct Case {
    const char* name;
    int32_t primitive;
    const uint16_t* indices;
    std::vector<D3D9Call> draws;
  };
  // A loop without indices is a strip over the vertices plus a separate one-line indexed draw that
  // closes it.
  const Case cases[] = {
      {"strip", kPrimitiveLineStrip, nullptr, {d3dCall("DrawPrimitiveUP", D3DPT_LINESTRIP, 2, 24)}},
      {"loop",
       kPrimitiveLineLoop,
       nullptr,
       {d3dCall("DrawPrimitiveUP", D3DPT_LINESTRIP, 2, 24),
        d3dCall("DrawIndexedPrimitiveUP", D3DPT_LINELIST, 0, 3, 1, D3DFMT_INDEX16, 24)}},
      {"indexed strip",
       kPrimitiveLineStrip,
       indices,
       {d3dCall("DrawIndexedPrimitiveUP", D3DPT_LINESTRIP, 0, 3, 2, D3DFMT_INDEX16, 24)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    d3d.clearCalls();
    const size_t before = device().draws().size();
    driver->drawPrimitives(vertices, 3, c.indices, 2, kVertexStandard, kIndex16Bit, c.primitive);
    std::vector<D3D9Call> draws;
    for (const D3D9Call& call : d3d.calls()) {
      // Only calls whose names begin with Draw are kept.
      if (call.name.rfind("Draw", 0) == 0) draws.push_back(call);
    }
    EXPECT_EQ(draws, c.draws);
    EXPECT_EQ(device().draws().size() - before, c.draws.size());
  }
  // The loop's closing segment joins the last vertex to the first.
  EXPECT_EQ(device().draws()[2].indices, (std::vector<uint32_t>{0, 2}));
}

}  // namespace
}  // namespace yvo
