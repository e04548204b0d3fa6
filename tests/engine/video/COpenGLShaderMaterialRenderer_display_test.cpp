/*
 * Checks ARB assembly-program materials in a real GL window. addShaderMaterial loads a vertex and
 * a fragment program onto a base type. While that type draws, the callback writes a colour into
 * fragment-program local register 0, which the fragment program outputs directly. A failed load
 * must log where the text went wrong, return -1 and add no type.
 */
#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/video/COpenGLDriver.h"
#include "engine/video/COpenGLShaderMaterialRenderer.h"
#include "tests/support/OpenGLWindowTest.h"

namespace yvo {
namespace {

// Outputs local parameter 0 as the colour, so the drawn colour is whatever the callback set.
const char* const kArbPixel =
    "!!ARBfp1.0\n"
    "PARAM c = program.local[0];\n"
    "MOV result.color, c;\n"
    "END\n";
// Transforms each vertex by the model-view-projection matrix and passes the vertex colour on.
const char* const kArbVertex =
    "!!ARBvp1.0\n"
    "PARAM mvp[4] = { state.matrix.mvp };\n"
    "DP4 result.position.x, mvp[0], vertex.position;\n"
    "DP4 result.position.y, mvp[1], vertex.position;\n"
    "DP4 result.position.z, mvp[2], vertex.position;\n"
    "DP4 result.position.w, mvp[3], vertex.position;\n"
    "MOV result.color, vertex.color;\n"
    "END\n";

// Writes its colour into fragment program register 0 through the driver's services.
class ColourCallback : public IShaderConstantCallback {
 public:
  void OnSetMaterial(const CMaterial&) override { ++materialsSet; }
  void OnSetConstants(IMaterialRendererServices* services, int32_t userData) override {
    seenUserData = userData;
    // Writes one four-float constant starting at register 0.
    services->setPixelShaderConstant(colour, 0, 1);
  }
  float colour[4] = {0.0f, 1.0f, 0.0f, 1.0f};
  int materialsSet = 0;
  int32_t seenUserData = 0;
};

using COpenGLShaderMaterialRendererDisplayTest = test::OpenGLWindowTest;

TEST_F(COpenGLShaderMaterialRendererDisplayTest, ProgramsDrawWithConstantsFromTheCallback) {
  ASSERT_TRUE(driver->queryFeature(kFeatureArbFragmentProgram));
  RefPointer<ColourCallback> callback = RefPointer<ColourCallback>::adopt(new ColourCallback);
  const int32_t count = driver->getMaterialRendererCount();
  const int32_t type =
      driver->getShaderServices()->addShaderMaterial(kArbVertex, kArbPixel, callback.get(), 12, 5);
  ASSERT_EQ(type, count);
  EXPECT_TRUE(driver->getMaterialRenderer(type)->isTransparent());  // "trans_add" below it
  driver->beginScene(true, true, Color(255, 0, 0, 0));
  drawWhiteQuad(type);
  EXPECT_EQ(callback->seenUserData, 5);
  EXPECT_GE(callback->materialsSet, 1);
  EXPECT_TRUE(glIsEnabled(GL_FRAGMENT_PROGRAM_ARB));
  // Green (0, 1, 0, 1) drawn on black gives 0x00FF00 whatever the quad's white vertices say,
  // because the fragment program ignores the vertex colour.
  EXPECT_EQ(pixelAt(30, 30), 0x00FF00u);

  drawWhiteQuad(0);
  EXPECT_FALSE(glIsEnabled(GL_FRAGMENT_PROGRAM_ARB));
  EXPECT_FALSE(glIsEnabled(GL_VERTEX_PROGRAM_ARB));
  // Leaving the type disables both programs as well as the base renderer's blending.
  EXPECT_FALSE(glIsEnabled(GL_BLEND));  // the base renderer was unset too
  EXPECT_EQ(pixelAt(30, 30), 0xFFFFFFu);
}

TEST_F(COpenGLShaderMaterialRendererDisplayTest, FaultyProgramsAreLoggedWithTheirPosition) {
  struct Case {
    const char* vertex;
    const char* pixel;
    const char* prefix;
  };
  const Case cases[] = {
      {"!!ARBvp1.0\nNOPE;\nEND\n", kArbPixel, "INF: Vertex shader compilation failed at position "},
      {nullptr, "!!ARBfp1.0\nMOV result.color, nothing;\nEND\n",
       "INF: Pixel shader compilation failed at position "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prefix);
    const int32_t count = driver->getMaterialRendererCount();
    ::testing::internal::CaptureStdout();
    // A null vertex text loads only the pixel program, so only its failure is logged.
    const int32_t type =
        driver->getShaderServices()->addShaderMaterial(c.vertex, c.pixel, nullptr, 0, 0);
    const std::string log = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(type, -1);
    // The log must start with the prefix, which names the stage that failed.
    EXPECT_EQ(log.rfind(c.prefix, 0), 0u) << log;
    // The log must also contain a colon followed by a newline.
    EXPECT_NE(log.find(":\n"), std::string::npos) << log;
    EXPECT_EQ(driver->getMaterialRendererCount(), count);
  }
}

}  // namespace
}  // namespace yvo
