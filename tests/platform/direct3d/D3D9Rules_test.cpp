/*
 * Checks helper rules that follow Direct3D 9's own checks: how many vertices or indices a draw
 * uses, the byte stride of flexible vertex formats, which draws are refused with
 * D3DERR_INVALIDCALL, and which lock rectangles fit a surface.
 */
#include "platform/direct3d/D3D9Rules.h"

#include <gtest/gtest.h>

namespace yvo {
namespace {

TEST(D3D9RulesTest, ElementCountsFollowThePrimitiveType) {
  struct Case {
    D3DPRIMITIVETYPE type;
    uint32_t primitives;
    uint32_t elements;
  };
  // Lists take 1, 2 or 3 elements per primitive, a line strip takes n+1, and a triangle strip or
  // fan takes n+2. Unknown types, 0 and 99, give 0.
  const Case cases[] = {
      {D3DPT_POINTLIST, 5, 5},     {D3DPT_LINELIST, 3, 6},       {D3DPT_LINESTRIP, 3, 4},
      {D3DPT_TRIANGLELIST, 2, 6},  {D3DPT_TRIANGLESTRIP, 2, 4},  {D3DPT_TRIANGLEFAN, 3, 5},
      {D3DPRIMITIVETYPE(0), 1, 0}, {D3DPRIMITIVETYPE(99), 1, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(d3d9ElementCount(c.type, c.primitives), c.elements) << c.type;
  }
}

TEST(D3D9RulesTest, StridesOfTheEngineVertexFormats) {
  // Position and normal take 12 bytes each, diffuse colour 4, and each two-float texture set 8:
  // 12+4+8 is 24. Adding a normal gives 36, a second set gives 44, and three sets with sets 1 and
  // 2 widened to three floats give 12+12+4+8+12+12, which is 60.
  EXPECT_EQ(d3d9VertexStride(D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1), 24u);
  EXPECT_EQ(d3d9VertexStride(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX1), 36u);
  EXPECT_EQ(d3d9VertexStride(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX2), 44u);
  EXPECT_EQ(d3d9VertexStride(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX3 |
                             D3DFVF_TEXCOORDSIZE3(1) | D3DFVF_TEXCOORDSIZE3(2)),
            60u);
  EXPECT_EQ(d3d9VertexStride(D3DFVF_XYZ), 12u);
}

TEST(D3D9RulesTest, IndexedDrawsAreRefusedAsDirect3DRefusesThem) {
  const float vertices[12] = {};
  const uint16_t inside[] = {0, 1, 2, 1, 3, 2};
  const uint16_t outside[] = {0, 1, 4};
  const uint32_t wide[] = {2, 3, 4};
  // Every index, 0 to 3, lies within the four vertices.
  EXPECT_EQ(d3d9CheckIndexedDraw(D3DPT_TRIANGLELIST, 0, 4, 2, inside, D3DFMT_INDEX16, vertices),
            D3D_OK);
  // Index 4 is outside four vertices.
  EXPECT_EQ(d3d9CheckIndexedDraw(D3DPT_TRIANGLELIST, 0, 4, 1, outside, D3DFMT_INDEX16, vertices),
            D3DERR_INVALIDCALL);
  // The range starts at the minimum index.
  EXPECT_EQ(d3d9CheckIndexedDraw(D3DPT_TRIANGLELIST, 2, 3, 1, wide, D3DFMT_INDEX32, vertices),
            D3D_OK);
  // With minimum 3 and three vertices the range is 3 to 5, so index 2 falls below it; with minimum
  // 2 the range is 2 to 4 and all three indices fit.
  EXPECT_EQ(d3d9CheckIndexedDraw(D3DPT_TRIANGLELIST, 3, 3, 1, wide, D3DFMT_INDEX32, vertices),
            D3DERR_INVALIDCALL);
  // Missing indices, missing vertices, and an index format that is not INDEX16 or INDEX32 are each
  // refused.
  EXPECT_EQ(d3d9CheckIndexedDraw(D3DPT_TRIANGLELIST, 0, 4, 2, nullptr, D3DFMT_INDEX16, vertices),
            D3DERR_INVALIDCALL);
  EXPECT_EQ(d3d9CheckIndexedDraw(D3DPT_TRIANGLELIST, 0, 4, 2, inside, D3DFMT_INDEX16, nullptr),
            D3DERR_INVALIDCALL);
  EXPECT_EQ(d3d9CheckIndexedDraw(D3DPT_TRIANGLELIST, 0, 4, 2, inside, D3DFMT_A8R8G8B8, vertices),
            D3DERR_INVALIDCALL);
  // A plain draw is refused only when it has no vertex data.
  EXPECT_EQ(d3d9CheckDraw(D3DPT_LINELIST, nullptr), D3DERR_INVALIDCALL);
  EXPECT_EQ(d3d9CheckDraw(D3DPT_LINELIST, vertices), D3D_OK);
}

TEST(D3D9RulesTest, LocksStayInsideTheSurface) {
  RECT area;
  // No rectangle means the whole surface, 8 by 4.
  ASSERT_TRUE(d3d9LockArea(nullptr, 8, 4, area));
  EXPECT_EQ(area.right, 8);
  EXPECT_EQ(area.bottom, 4);
  struct Case {
    RECT rect;
    bool accepted;
  };
  // Right and bottom may equal the surface size. Going past it, a negative left, or a zero width
  // is refused.
  const Case cases[] = {
      {{0, 0, 8, 4}, true},  {{2, 1, 5, 3}, true},   {{0, 0, 9, 4}, false},
      {{0, 0, 8, 5}, false}, {{-1, 0, 4, 4}, false}, {{3, 0, 3, 4}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(d3d9LockArea(&c.rect, 8, 4, area), c.accepted)
        << c.rect.left << "," << c.rect.top << "," << c.rect.right << "," << c.rect.bottom;
  }
}

}  // namespace
}  // namespace yvo
