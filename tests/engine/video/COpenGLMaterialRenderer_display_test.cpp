/*
 * Checks, in a real GL window, the GL state each built-in material type leaves behind. select
 * builds a material of one type and parameter with lighting off, passes it to the driver and
 * enters 3D mode. The tests then read blending, alpha testing, the texture environment, depth
 * writes and texture generation straight from GL. Most tests call select(0) afterwards to show
 * that switching back undoes what the type turned on.
 */
#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/video/CMaterialRendererTable.h"
#include "engine/video/COpenGLDriver.h"
#include "engine/video/COpenGLMaterialRenderer.h"
#include "tests/support/OpenGLWindowTest.h"

namespace yvo {
namespace {

class COpenGLMaterialRendererDisplayTest : public test::OpenGLWindowTest {
 protected:
  // setMaterial is followed by enter3DMode so that the material's renderer state has been applied
  // before GL is queried.
  void select(int32_t type, float parameter = 0.0f) {
    CMaterial material;
    material.materialType = type;
    material.materialParam = parameter;
    material.lighting = 0;
    driver->setMaterial(material);
    driver->enter3DMode();
  }

  static GLint integer(GLenum name) {
    // Starting at 0 means a failed query reads as 0 rather than an indeterminate value.
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
  }

  static GLint environment(GLenum name) {
    GLint value = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, name, &value);
    return value;
  }
};

TEST_F(COpenGLMaterialRendererDisplayTest, FixedFunctionTypesAreRegisteredAndTheRestAreFillers) {
  for (int32_t type = 0; type < CMaterialRendererTable::kBuiltInCount; ++type) {
    SCOPED_TRACE(type);
    // Types 0-1, 9-16 and 23 onward have GL renderers. Every other built-in type is a filler with
    // no renderer and is named "null".
    const bool gl = (type <= 1) || (type >= 9 && type <= 16) || type >= 23;
    IMaterialRenderer* renderer = driver->getMaterialRenderer(type);
    if (!gl) {
      EXPECT_EQ(renderer, nullptr);
      EXPECT_STREQ(driver->getMaterialRendererName(type), "null");
      continue;
    }
    ASSERT_NE(renderer, nullptr);
    EXPECT_STREQ(driver->getMaterialRendererName(type),
                 CMaterialRendererTable::getBuiltInName(type));
    // Only these six registered types report transparency.
    const bool transparent =
        type == 12 || type == 13 || type == 15 || type == 16 || type == 24 || type == 25;
    EXPECT_EQ(renderer->isTransparent(), transparent);
    EXPECT_EQ(renderer->getRenderCapability(), 0);
    // Every registered renderer returns true from OnRender when given the driver and a zero
    // argument.
    EXPECT_TRUE(renderer->OnRender(driver.get(), 0));
  }
  EXPECT_STREQ(driver->getMaterialRendererName(24), "trans_alphach_vertexalpha");
}

TEST_F(COpenGLMaterialRendererDisplayTest, EachTypeSetsItsBlendingAndUnsettingTurnsItOff) {
  struct Case {
    int32_t type;
    float parameter;
    bool blend;
    bool alphaTest;
    GLint source;
    GLint destination;
    GLint mode;
    bool depthWrite;
  };
  // Packs destination factor 5, source factor 6 and scale 1 for type 23. The unpack test maps
  // these codes to GL_ONE_MINUS_SRC_COLOR and GL_SRC_ALPHA.
  const float blendParameter = float(5u | (6u << 8) | (1u << 16));
  const Case cases[] = {
      {0, 0, false, false, 0, 0, GL_MODULATE, true},
      {12, 0, true, false, GL_ONE, GL_ONE_MINUS_SRC_COLOR, GL_MODULATE, true},
      {13, 0, true, true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_COMBINE_ARB, true},
      {14, 0, false, true, 0, 0, GL_REPLACE, true},
      {15, 0, true, false, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_COMBINE_ARB, false},
      {23, blendParameter, true, true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_COLOR, GL_COMBINE_ARB, true},
      {24, 0, true, false, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_COMBINE_ARB, false},
      {25, 0, true, false, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_COMBINE_ARB, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    select(c.type, c.parameter);
    EXPECT_EQ(glIsEnabled(GL_BLEND), c.blend);
    EXPECT_EQ(glIsEnabled(GL_ALPHA_TEST), c.alphaTest);
    // Blend factors are compared only when blending is on, because the factors left in GL mean
    // nothing while it is off.
    if (c.blend) {
      EXPECT_EQ(integer(GL_BLEND_SRC), c.source);
      EXPECT_EQ(integer(GL_BLEND_DST), c.destination);
    }
    EXPECT_EQ(environment(GL_TEXTURE_ENV_MODE), c.mode);
    GLboolean depthWrite = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrite);
    // Types 15, 24 and 25 turn depth writing off, and the other listed types keep it on.
    EXPECT_EQ(depthWrite == GL_TRUE, c.depthWrite);
    // Switching back to type 0 must disable both blending and alpha testing, whatever the previous
    // type was.
    select(0);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST));
  }
}

TEST_F(COpenGLMaterialRendererDisplayTest, CombineSourcesOfTheVertexAlphaTypes) {
  select(24);
  // Type 24 multiplies texture alpha by primary-colour alpha. Type 25 keeps that alpha but adds
  // the RGB sources instead of multiplying them.
  EXPECT_EQ(environment(GL_COMBINE_RGB_ARB), GL_MODULATE);
  EXPECT_EQ(environment(GL_COMBINE_ALPHA_ARB), GL_MODULATE);
  EXPECT_EQ(environment(GL_SOURCE0_ALPHA_ARB), GL_TEXTURE);
  EXPECT_EQ(environment(GL_SOURCE1_ALPHA_ARB), GL_PRIMARY_COLOR_ARB);
  select(25);
  EXPECT_EQ(environment(GL_COMBINE_RGB_ARB), GL_ADD);
  EXPECT_EQ(environment(GL_COMBINE_ALPHA_ARB), GL_MODULATE);
  // Type 15 takes its alpha from the primary colour alone.
  select(15);
  EXPECT_EQ(environment(GL_COMBINE_ALPHA_ARB), GL_REPLACE);
  EXPECT_EQ(environment(GL_SOURCE0_ALPHA_ARB), GL_PRIMARY_COLOR_ARB);
  // Blending with a texture-alpha factor takes alpha from the texture.
  select(23, float(5u | (6u << 8) | (1u << 16)));
  EXPECT_EQ(environment(GL_COMBINE_ALPHA_ARB), GL_REPLACE);
  EXPECT_EQ(environment(GL_SOURCE0_ALPHA_ARB), GL_TEXTURE);
  // For type 23 the second RGB source becomes the primary colour, and under type 0 it goes back to
  // the previous stage.
  EXPECT_EQ(environment(GL_SOURCE1_RGB_ARB), GL_PRIMARY_COLOR_ARB);
  GLfloat scale = 0;
  glGetTexEnvfv(GL_TEXTURE_ENV, GL_RGB_SCALE_ARB, &scale);
  // The scale of 1 packed into the parameter reaches GL_RGB_SCALE_ARB.
  EXPECT_FLOAT_EQ(scale, 1.0f);
  select(0);
  EXPECT_EQ(environment(GL_SOURCE1_RGB_ARB), GL_PREVIOUS_ARB);
}

TEST_F(COpenGLMaterialRendererDisplayTest, AlphaChannelReferenceFollowsTheParameter) {
  struct Case {
    float parameter;
    float reference;
  };
  // A zero parameter falls back to a reference of 0.5, and any other value is used as given.
  const Case cases[] = {{0.0f, 0.5f}, {0.25f, 0.25f}, {0.75f, 0.75f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.parameter);
    // Changing only the parameter must reach GL without leaving the type.
    select(13, c.parameter);
    GLfloat reference = -1;
    glGetFloatv(GL_ALPHA_TEST_REF, &reference);
    EXPECT_NEAR(reference, c.reference, 1e-3);
    GLint function = 0;
    glGetIntegerv(GL_ALPHA_TEST_FUNC, &function);
    EXPECT_EQ(function, GL_GREATER);
  }
}

TEST_F(COpenGLMaterialRendererDisplayTest, AFillerTypeChangesNoRendererState) {
  select(0);
  const GLint mode = environment(GL_TEXTURE_ENV_MODE);
  // Type 5 has no renderer, so the texture mode, blending and alpha test stay as type 0 left them.
  select(5);
  EXPECT_EQ(environment(GL_TEXTURE_ENV_MODE), mode);
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST));
  // Even a filler type is still recorded as the last material.
  EXPECT_EQ(driver->getLastMaterial().materialType, 5);
}

TEST_F(COpenGLMaterialRendererDisplayTest, SphereMapGeneratesCoordinatesUntilUnset) {
  select(10);
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_GEN_S));
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_GEN_T));
  GLint generation = 0;
  glGetTexGeniv(GL_S, GL_TEXTURE_GEN_MODE, &generation);
  EXPECT_EQ(generation, GL_SPHERE_MAP);
  // While sphere mapping is on, element 5 of the texture-0 matrix, its second diagonal entry, is
  // set to -1.
  EXPECT_FLOAT_EQ(driver->getTransformMatrix(kTransformTexture0)[5], -1.0f);
  select(0);
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_S));
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_T));
}

}  // namespace
}  // namespace yvo
