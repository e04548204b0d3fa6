/*
 * Tests drawing through a created Direct3D 9 driver on the recording device. SetUp creates the
 * driver and fills eight 2D vertices, each marked by its index. draws() returns the draws the
 * device accepted, with their vertex and index data. drawCalls() returns every recorded call named
 * Draw-something, including refused ones. The tests cover how each primitive kind maps to
 * user-pointer draw calls, point sprite states, render modes that block drawing, vertex format
 * conversion, rejected foreign textures, rectangle and pixel clipping, stencil shadows and image
 * quads.
 */
#include <gtest/gtest.h>

#include "engine/foundation/Vector3d.h"
#include "engine/video/CD3D9Driver.h"
#include "engine/video/Vertex2D.h"
#include "tests/support/FakeDriverTexture.h"
#include "tests/support/direct3d/D3D9DriverRig.h"

namespace yvo {
namespace {

using test::D3D9DriverRig;
using test::FakeDriverTexture;

class CD3D9DriverDrawingTest : public D3D9DriverRig {
 protected:
  void SetUp() override {
    ASSERT_NE(create(), nullptr);
    // Setting x and the colour's low byte to the index lets a test tell each vertex apart in the
    // recorded bytes.
    for (uint32_t i = 0; i < 8; ++i) {
      vertices_[i].x = float(i);
      vertices_[i].color = Color(0xFF000000u | i);
    }
  }
  const std::vector<D3D9Draw>& draws() { return device().draws(); }
  // Draw calls (accepted or not) in order.
  std::vector<D3D9Call> drawCalls() {
    std::vector<D3D9Call> calls;
    for (const D3D9Call& call : d3d.calls()) {
      // rfind from position 0 matches only at the start, so this is a prefix test.
      if (call.name.rfind("Draw", 0) == 0) calls.push_back(call);
    }
    return calls;
  }

  Vertex2D vertices_[8];
};

TEST_F(CD3D9DriverDrawingTest, PrimitiveKindsAndTheirCalls) {
  const uint16_t indices[] = {0, 1, 2, 3, 0, 2};
  struct Case {
    int32_t kind;
    const void* indices;
    uint32_t primitives;
    std::vector<D3D9Call> calls;
  };
  const double tri = D3DPT_TRIANGLELIST;
  // Indexed calls record the minimum index 0, 4 vertices, the primitive count, 16-bit indices and
  // a 24-byte stride. Quad strips, quads and polygons produce no draw call at all.
  const Case cases[] = {
      {kPrimitiveTriangles,
       indices,
       2,
       {d3dCall("DrawIndexedPrimitiveUP", tri, 0, 4, 2, D3DFMT_INDEX16, 24)}},
      {kPrimitiveTriangles, nullptr, 1, {d3dCall("DrawPrimitiveUP", tri, 1, 24)}},
      {kPrimitiveTriangleFan, nullptr, 2, {d3dCall("DrawPrimitiveUP", D3DPT_TRIANGLEFAN, 2, 24)}},
      {kPrimitiveTriangleStrip,
       indices,
       2,
       {d3dCall("DrawIndexedPrimitiveUP", D3DPT_TRIANGLESTRIP, 0, 4, 2, D3DFMT_INDEX16, 24)}},
      {kPrimitiveLines, nullptr, 2, {d3dCall("DrawPrimitiveUP", D3DPT_LINELIST, 2, 24)}},
      // A loop of four: the strip, then the segment from 0 to 3.
      {kPrimitiveLineLoop,
       indices,
       3,
       {d3dCall("DrawIndexedPrimitiveUP", D3DPT_LINESTRIP, 0, 4, 3, D3DFMT_INDEX16, 24),
        d3dCall("DrawIndexedPrimitiveUP", D3DPT_LINELIST, 0, 4, 1, D3DFMT_INDEX16, 24)}},
      // Points always take the indexed call, which refuses missing indices.
      {kPrimitivePoints,
       nullptr,
       4,
       {d3dCall("DrawIndexedPrimitiveUP", D3DPT_POINTLIST, 0, 4, 4, D3DFMT_INDEX16, 24)}},
      {kPrimitiveQuadStrip, indices, 2, {}},
      {kPrimitiveQuads, indices, 1, {}},
      {kPrimitivePolygon, indices, 1, {}},
  };
  // 2D mode is entered once and holds for every case.
  driver->enter2DMode();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    d3d.clearCalls();
    const size_t before = draws().size();
    driver->drawPrimitives(vertices_, 4, c.indices, c.primitives, kVertexStandard, kIndex16Bit,
                           c.kind);
    EXPECT_EQ(drawCalls(), c.calls);
    if (c.kind == kPrimitivePoints) {
      // The indexed call with no index data is refused, so the device records no draw.
      EXPECT_EQ(draws().size(), before);
    }
  }
  // The last accepted draw is the loop's closing segment, joining the fourth index back to the
  // first.
  const D3D9Draw& loop = draws()[draws().size() - 1];
  EXPECT_EQ(loop.type, D3DPT_LINELIST);
  EXPECT_EQ(loop.indices, (std::vector<uint32_t>{0, 3}));
}

TEST_F(CD3D9DriverDrawingTest, PointsSetTheirSizeAroundTheDraw) {
  CMaterial material;
  material.thickness = 3.0f;
  driver->setMaterial(material);
  driver->enter3DMode();
  const uint16_t indices[] = {0, 1};
  d3d.clearCalls();
  // Point sprites turn the sprite state on before anything else, use the material thickness as the
  // float-bit point size with scaling off, and turn the sprite state off again afterwards.
  driver->drawPrimitives(vertices_, 2, indices, 2, kVertexStandard, kIndex16Bit,
                         kPrimitivePointSprites);
  ASSERT_EQ(draws().size(), 1u);
  EXPECT_EQ(d3d.calls().front(), d3dCall("SetRenderState", D3DRS_POINTSPRITEENABLE, 1));
  EXPECT_EQ(device().renderState(D3DRS_POINTSIZE), floatBits(3.0f));
  EXPECT_EQ(device().renderState(D3DRS_POINTSCALEENABLE), 0u);
  EXPECT_EQ(device().renderState(D3DRS_POINTSPRITEENABLE), 0u);
}

TEST_F(CD3D9DriverDrawingTest, NothingIsDrawnOutsideTheTwoDrawingModes) {
  driver->drawStencilShadow(false, Color(0xFF000000u), Color(0xFF000000u), Color(0xFF000000u),
                            Color(0xFF000000u));
  // The shadow call left the driver in stencil-fill mode, which is neither 2D nor 3D, so the draw
  // below is dropped.
  ASSERT_EQ(driver->getRenderMode(), CD3D9Driver::kModeStencilFill);
  d3d.clearCalls();
  driver->drawPrimitives(vertices_, 3, nullptr, 1, kVertexStandard, kIndex16Bit,
                         kPrimitiveTriangles);
  EXPECT_TRUE(drawCalls().empty());
  // The primitives still count for the frame.
  driver->beginScene(false, false, Color());
  driver->drawPrimitives(vertices_, 3, nullptr, 1, kVertexStandard, kIndex16Bit, kPrimitiveQuads);
  driver->endScene();
  // Quads never reach the device, yet their one primitive is still counted for the frame.
  EXPECT_EQ(driver->getPrimitiveCount(0), 1u);
}

TEST_F(CD3D9DriverDrawingTest, TypeOneVerticesArriveInFormatOrder) {
  VertexNormal vertices[3];
  for (int i = 0; i < 3; ++i) {
    vertices[i].base.x = float(i);
    vertices[i].base.color = Color(0xFF00FF00u);
    vertices[i].base.u = 0.25f;
    vertices[i].normalZ = 1.0f;
  }
  driver->enter3DMode();
  driver->drawPrimitives(vertices, 3, nullptr, 1, kVertexNormal, kIndex16Bit, kPrimitiveTriangles);
  ASSERT_EQ(draws().size(), 1u);
  const D3D9Draw& draw = draws()[0];
  // Converted into Direct3D order: position at byte 0, normal z at 20, colour at 24 and u at 28 of
  // each vertex.
  EXPECT_EQ(draw.fvf, D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX1);
  EXPECT_EQ(draw.floatAt(2, 0), 2.0f);         // x
  EXPECT_EQ(draw.floatAt(2, 20), 1.0f);        // normal z
  EXPECT_EQ(draw.wordAt(2, 24), 0xFF00FF00u);  // colour
  EXPECT_EQ(draw.floatAt(2, 28), 0.25f);       // u
  // The engine's own vertices are left as they were.
  EXPECT_EQ(vertices[2].normalZ, 1.0f);
}

TEST_F(CD3D9DriverDrawingTest, AFailedFormatChangeIsLoggedAndTheDrawGoesOn) {
  driver->enter3DMode();
  d3d.script().queueResult("SetFVF", E_FAIL);
  VertexNormal vertices[3];
  const std::string written = logOf([&] {
    driver->drawPrimitives(vertices, 3, nullptr, 1, kVertexNormal, kIndex16Bit,
                           kPrimitiveTriangles);
  });
  // The failed SetFVF is logged and the draw still happens.
  EXPECT_EQ(written, "ERR: Could not set vertex Shader.\r\n");
  EXPECT_EQ(draws().size(), 1u);
  // The format is only set again when the type changes.
  d3d.clearCalls();
  driver->drawPrimitives(vertices, 3, nullptr, 1, kVertexNormal, kIndex16Bit, kPrimitiveTriangles);
  // The driver treats the format as set even though the call failed, so the same type does not
  // call SetFVF again.
  EXPECT_EQ(d3d.countOf("SetFVF"), 0u);
}

TEST_F(CD3D9DriverDrawingTest, AnotherDriversTextureIsNotBound) {
  RefPointer<FakeDriverTexture> foreign =
      RefPointer<FakeDriverTexture>::adopt(new FakeDriverTexture(A8R8G8B8, 4, 4));
  CMaterial material;
  material.layers[0].texture = foreign.get();
  const std::string written = logOf([&] { driver->setMaterial(material); });
  EXPECT_EQ(written, "ERR: Fatal Error: Tried to set a texture not owned by this driver.\r\n");
  // The texture is refused, so stage 0 stays empty.
  EXPECT_EQ(device().texture(0), nullptr);
}

TEST_F(CD3D9DriverDrawingTest, RectanglesClipAndAMissedClipDrawsAnEmptyQuad) {
  const Rect clip(500, 500, 600, 600);
  driver->drawRectangle(Color(0xFFFF0000u), Rect(10, 20, 110, 220), &clip);
  ASSERT_EQ(draws().size(), 1u);
  const D3D9Draw& quad = draws()[0];
  // Two triangles share the diagonal from vertex 0 to vertex 2.
  EXPECT_EQ(quad.indices, (std::vector<uint32_t>{0, 1, 2, 0, 2, 3}));
  // right = min(110, 600), left = max(10, 500) then min(left, right): zero width.
  EXPECT_EQ(quad.floatAt(0, 0), 110.0f);
  EXPECT_EQ(quad.floatAt(1, 0), 110.0f);
  EXPECT_EQ(quad.floatAt(0, 4), 220.0f);
  EXPECT_EQ(quad.floatAt(2, 4), 220.0f);
  // Without a clip an inverted rectangle draws nothing.
  driver->drawRectangle(Color(0xFFFF0000u), Rect(50, 0, 10, 10), nullptr);
  EXPECT_EQ(draws().size(), 1u);
  // The arguments run upper left, upper right, lower left, lower right, while the vertices run
  // clockwise. So vertex 2 gets the fourth colour and vertex 3 the third.
  driver->drawRectangleGradient(Rect(1, 2, 3, 4), Color(1u), Color(2u), Color(3u), Color(4u),
                                nullptr);
  const D3D9Draw& gradient = draws().back();
  EXPECT_EQ(gradient.wordAt(0, 12), 1u);  // upper left
  EXPECT_EQ(gradient.wordAt(1, 12), 2u);  // upper right
  EXPECT_EQ(gradient.wordAt(2, 12), 4u);  // lower right
  EXPECT_EQ(gradient.wordAt(3, 12), 3u);  // lower left
}

TEST_F(CD3D9DriverDrawingTest, PixelsOnTheEdgeAreDrawnBeyondItNot) {
  // The edge coordinates 800 and 600 are still drawn; one beyond either is skipped.
  const std::pair<Position2d, bool> cases[] = {
      {{800, 600}, true}, {{801, 0}, false}, {{0, 601}, false}, {{0, 0}, true}};
  for (const auto& c : cases) {
    const size_t before = draws().size();
    driver->drawPixel(uint32_t(c.first.x), uint32_t(c.first.y), Color(0xFFFFFFFFu));
    EXPECT_EQ(draws().size() - before, c.second ? 1u : 0u) << c.first.x << "," << c.first.y;
  }
  // Pixels are drawn as point lists.
  EXPECT_EQ(draws().back().type, D3DPT_POINTLIST);
}

TEST_F(CD3D9DriverDrawingTest, ShadowVolumesDrawBothPassesOfWholeTriangles) {
  Vector3d positions[7];
  d3d.clearCalls();
  // Seven positions make two whole triangles; the seventh is ignored. Each of the two passes draws
  // them with a 12-byte position-only stride.
  driver->drawStencilShadowVolume(positions, 7, true);
  EXPECT_EQ(drawCalls(),
            (std::vector<D3D9Call>{d3dCall("DrawPrimitiveUP", D3DPT_TRIANGLELIST, 2, 12),
                                   d3dCall("DrawPrimitiveUP", D3DPT_TRIANGLELIST, 2, 12)}));
  // These states come from the second z-fail pass, which is left in place after drawing.
  EXPECT_EQ(device().renderState(D3DRS_STENCILZFAIL), D3DSTENCILOP_DECRSAT);
  EXPECT_EQ(device().renderState(D3DRS_CULLMODE), D3DCULL_CCW);
  EXPECT_EQ(device().fvf(), D3DFVF_XYZ);
  EXPECT_EQ(driver->getRenderMode(), CD3D9Driver::kModeShadowZFail);
  d3d.clearCalls();
  // With no positions nothing is sent to the device, not even state changes.
  driver->drawStencilShadowVolume(positions, 0, false);
  EXPECT_TRUE(d3d.calls().empty());
}

TEST_F(CD3D9DriverDrawingTest, ShadowOverlayPutsTheColoursAtTheClipCorners) {
  driver->drawStencilShadow(true, Color(0x80000001u), Color(0xFF000002u), Color(0xFF000003u),
                            Color(0xFF000004u));
  ASSERT_EQ(draws().size(), 1u);
  const D3D9Draw& quad = draws()[0];
  // The quad's corners hold the four colours in argument order. Vertex 0 is at (1, 1) and vertex 3
  // at x -1.
  EXPECT_EQ(quad.indices, (std::vector<uint32_t>{0, 1, 2, 1, 3, 2}));
  EXPECT_EQ(quad.floatAt(0, 0), 1.0f);
  EXPECT_EQ(quad.floatAt(0, 4), 1.0f);
  EXPECT_EQ(quad.wordAt(0, 24), 0x80000001u);
  EXPECT_EQ(quad.floatAt(3, 0), -1.0f);
  EXPECT_EQ(quad.wordAt(3, 24), 0xFF000004u);
  // An alpha below 0xFF blends.
  EXPECT_EQ(device().renderState(D3DRS_ALPHABLENDENABLE), 1u);
  // The stencil is cleared to 0 after the overlay.
  EXPECT_EQ(d3d.callsNamed("Clear").back(), d3dCall("Clear", 0, D3DCLEAR_STENCIL, 0, 1.0f, 0));
}

TEST_F(CD3D9DriverDrawingTest, ImagesAreClippedAndSampledAtTexelCentres) {
  // A 64 by 32 texture gives u = texel / 64.
  RefPointer<IDriverTexture> texture = this->texture(64, 32);
  const Rect clip(10, 0, 800, 600);
  // The clip cuts 10 pixels off the left of a 20-wide image drawn at x 0. Source u runs from
  // 10.5/64 to 20.5/64, at texel centres. Screen x 10 maps to (10 - 400) * 2 / 800 = -0.975.
  driver->drawImage(texture.get(), Position2d(0, 0), Rect(0, 0, 20, 16), &clip, Color(0x80FFFFFFu),
                    true);
  ASSERT_EQ(draws().size(), 1u);
  const D3D9Draw& quad = draws()[0];
  EXPECT_EQ(quad.stride, 36u);
  // Cut 10 pixels on the left: the source starts at 10.
  EXPECT_FLOAT_EQ(quad.floatAt(0, 28), 10.5f / 64.0f);
  EXPECT_FLOAT_EQ(quad.floatAt(1, 28), 20.5f / 64.0f);
  EXPECT_FLOAT_EQ(quad.floatAt(0, 0), (10.0f - 400.0f) * 2.0f / 800.0f);
  EXPECT_FLOAT_EQ(quad.floatAt(0, 4), 1.0f);
  // The 0x80 alpha with the alpha flag on makes stage 0 modulate alpha and blend with source
  // alpha.
  EXPECT_EQ(device().stageState(0, D3DTSS_ALPHAOP), D3DTOP_MODULATE);
  EXPECT_EQ(device().renderState(D3DRS_SRCBLEND), D3DBLEND_SRCALPHA);
  EXPECT_EQ(device().texture(0), d3dTextureOf(texture.get()));
  // Wholly outside: nothing.
  driver->drawImage(texture.get(), Position2d(900, 0), Rect(0, 0, 20, 16), nullptr,
                    Color(0xFFFFFFFFu), true);
  EXPECT_EQ(draws().size(), 1u);

  const Rect scissor(1, 2, 3, 4);
  // The destination 0 to 400 maps to x -1 to 0, and the full source ends at u 1.0. The clip
  // rectangle goes to SetScissorRect, but the scissor test is off afterwards, and blending stays
  // off without an alpha flag or colours.
  driver->drawImageStretched(texture.get(), Rect(0, 0, 400, 300), Rect(0, 0, 64, 32), &scissor,
                             nullptr, false);
  const D3D9Draw& stretched = draws().back();
  EXPECT_EQ(stretched.floatAt(0, 0), -1.0f);
  EXPECT_EQ(stretched.floatAt(2, 0), 0.0f);
  EXPECT_EQ(stretched.floatAt(2, 28), 1.0f);
  EXPECT_EQ(device().renderState(D3DRS_SCISSORTESTENABLE), 0u);
  EXPECT_EQ(d3d.callsNamed("SetScissorRect").back(), d3dCall("SetScissorRect", 1, 2, 3, 4));
  EXPECT_EQ(device().renderState(D3DRS_ALPHABLENDENABLE), 0u);
}

}  // namespace
}  // namespace yvo
