/*
 * Checks unpackBlend, which splits a material parameter (a float holding an integer) into two GL
 * blend factors, a scale and whether either factor uses alpha.
 */
#include "engine/video/COpenGLMaterialRenderer.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

namespace yvo {
namespace {

TEST(COpenGLMaterialRendererTest, BlendParametersUnpackFactorsScaleAndAlphaUse) {
  struct Case {
    uint32_t packed;
    GLenum source;
    GLenum destination;
    float scale;
    bool usesAlpha;
  };
  // Bits 0-7 hold the destination code, bits 8-15 the source code and the bits from 16 up the
  // scale. For example, 2u << 16 gives a scale of 2.
  const Case cases[] = {
      // destination 5, source 6, scale 1
      {5u | (6u << 8) | (1u << 16), GL_SRC_ALPHA, GL_ONE_MINUS_SRC_COLOR, 1.0f, true},
      {1u | (1u << 8) | (2u << 16), GL_ONE, GL_ONE, 2.0f, false},
      {0u | (4u << 8) | (4u << 16), GL_SRC_COLOR, GL_ZERO, 4.0f, false},
      {2u | (3u << 8), GL_ONE_MINUS_DST_COLOR, GL_DST_COLOR, 0.0f, false},
      {9u | (8u << 8), GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA, 0.0f, true},
      {7u | (10u << 8), GL_SRC_ALPHA_SATURATE, GL_ONE_MINUS_SRC_ALPHA, 0.0f, true},
      // Unknown codes are zero and do not count as alpha.
      {11u | (200u << 8), GL_ZERO, GL_ZERO, 0.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.packed);
    const COpenGLMaterialRenderer::BlendParameters blend =
        COpenGLMaterialRenderer::unpackBlend(static_cast<float>(c.packed));
    EXPECT_EQ(blend.source, c.source);
    EXPECT_EQ(blend.destination, c.destination);
    EXPECT_FLOAT_EQ(blend.scale, c.scale);
    // Alpha use covers either factor; in the first case only the source, GL_SRC_ALPHA, reads
    // alpha.
    EXPECT_EQ(blend.usesAlpha, c.usesAlpha);
  }
  // A negative parameter has no factors rather than an undefined conversion.
  EXPECT_EQ(COpenGLMaterialRenderer::unpackBlend(-3.0f).source, GLenum(GL_ZERO));
}

}  // namespace
}  // namespace yvo
