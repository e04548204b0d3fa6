/*
 * Checks GLSL materials end to end in a real GL window. addHighLevelShaderMaterial compiles and
 * links the two sources and appends a renderer type built on a base type. While that type draws,
 * the callback receives the material and sets named uniforms through the renderer's services. The
 * tests read back pixels and GL's current program, and capture the log on the compile, link and
 * refused-constant paths. A failed build returns -1 and leaves the renderer count as it was.
 */
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/video/COpenGLDriver.h"
#include "engine/video/COpenGLSLMaterialRenderer.h"
#include "tests/support/OpenGLWindowTest.h"

namespace yvo {
namespace {

// Passes the vertex colour through, although the pixel shader then ignores it.
const char* const kVertex = "void main() { gl_Position = ftransform(); gl_FrontColor = gl_Color; }";
// tint and gain set the colour, while unused is declared but never read.
const char* const kPixel =
    "uniform vec4 tint; uniform float gain; uniform int unused;\n"
    "void main() { gl_FragColor = tint * gain; }";

// Sets the tint and gain it was given through the renderer's services, and records the calls.
class TintCallback : public IShaderConstantCallback {
 public:
  void OnSetMaterial(const CMaterial& material) override { lastType = material.materialType; }
  // Runs while the material draws. Each stored result shows whether that name was found in the
  // linked program.
  void OnSetConstants(IMaterialRendererServices* services, int32_t userData) override {
    seenUserData = userData;
    tintSet = services->setPixelShaderConstant("tint", tint, 4);
    gainSet = services->setVertexShaderConstant("gain", &gain, 1);
    // "missing" is declared in neither shader, so this call must fail.
    missingSet = services->setPixelShaderConstant("missing", tint, 4);
  }
  float tint[4] = {1.0f, 0.5f, 0.0f, 1.0f};
  float gain = 1.0f;
  int32_t lastType = -1;
  int32_t seenUserData = 0;
  bool tintSet = false;
  bool gainSet = false;
  // Starts true so that a false afterwards proves the call really returned false.
  bool missingSet = true;
};

using COpenGLSLMaterialRendererDisplayTest = test::OpenGLWindowTest;

TEST_F(COpenGLSLMaterialRendererDisplayTest, ProgramDrawsWithUniformsSetByTheCallback) {
  ASSERT_TRUE(driver->queryFeature(kFeatureGlsl));
  RefPointer<TintCallback> callback = RefPointer<TintCallback>::adopt(new TintCallback);
  const int32_t count = driver->getMaterialRendererCount();
  const int32_t type = driver->getShaderServices()->addHighLevelShaderMaterial(
      kVertex, "main", 0, kPixel, "main", 0, callback.get(), 24, 77);
  // A new type takes the next free index, which equals the count before adding.
  ASSERT_EQ(type, count);
  EXPECT_TRUE(driver->getMaterialRenderer(type)->isTransparent());  // from the base type
  // Set before drawing, because OnSetConstants reads it at draw time.
  callback->gain = 0.5f;
  driver->beginScene(true, true, Color(255, 0, 0, 0));
  drawWhiteQuad(type);
  EXPECT_EQ(callback->lastType, type);
  EXPECT_EQ(callback->seenUserData, 77);
  EXPECT_TRUE(callback->tintSet);
  EXPECT_TRUE(callback->gainSet);
  EXPECT_FALSE(callback->missingSet);
  // (1, 0.5, 0, 1) x 0.5, blended by its alpha of 0.5 over black as the base type blends.
  const uint32_t pixel = pixelAt(30, 30);
  // The shaded colour is (1, 0.5, 0, 1) x 0.5 = (0.5, 0.25, 0, 0.5). Blended at alpha 0.5 over
  // black, that gives 0.25 red and 0.125 green, about 64 and 32 out of 255.
  EXPECT_NEAR(int(pixel >> 16), 64, 2);
  EXPECT_NEAR(int((pixel >> 8) & 0xFF), 32, 2);
  EXPECT_EQ(pixel & 0xFF, 0u);

  // Leaving the type leaves the program.
  drawWhiteQuad(0);
  GLint current = -1;
  glGetIntegerv(GL_CURRENT_PROGRAM, &current);
  // A value of 0 means no program is current after type 0 draws.
  EXPECT_EQ(current, 0);
  // With the program gone, the white quad comes out white.
  EXPECT_EQ(pixelAt(30, 30), 0xFFFFFFu);

  // A second material gets the next type.
  EXPECT_EQ(driver->getShaderServices()->addHighLevelShaderMaterial(nullptr, "", 0, kPixel, "", 0,
                                                                    nullptr, 0, 0),
            count + 1);
}

TEST_F(COpenGLSLMaterialRendererDisplayTest, CompileAndLinkFailuresAreLoggedAndGiveNoType) {
  struct Case {
    const char* vertex;
    const char* pixel;
    const char* message;
  };
  const Case cases[] = {
      {"void main() { this is not glsl }", kPixel, "INF: GLSL shader failed to compile\r\n"},
      {kVertex, "void main() { gl_FragColor = ; }", "INF: GLSL shader failed to compile\r\n"},
      // Both compile, but nothing defines main for the fragment stage.
      {kVertex, "vec4 helper() { return vec4(1.0); }",
       "INF: GLSL shader program failed to link\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    const int32_t count = driver->getMaterialRendererCount();
    ::testing::internal::CaptureStdout();
    const int32_t type = driver->getShaderServices()->addHighLevelShaderMaterial(
        c.vertex, "main", 0, c.pixel, "main", 0, nullptr, 0, 0);
    const std::string log = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(type, -1);
    // rfind from position 0 succeeds only when the log starts with the message.
    EXPECT_EQ(log.rfind(c.message, 0), 0u) << log;
    // A failure must not leave a half-added type behind.
    EXPECT_EQ(driver->getMaterialRendererCount(), count);
  }
}

TEST_F(COpenGLSLMaterialRendererDisplayTest, RegisterConstantsAreRefusedWithALogLine) {
  RefPointer<TintCallback> callback = RefPointer<TintCallback>::adopt(new TintCallback);
  COpenGLSLMaterialRenderer* renderer = nullptr;
  {
    // Built directly rather than through the services, with empty entry names.
    RefPointer<COpenGLSLMaterialRenderer> made =
        RefPointer<COpenGLSLMaterialRenderer>::adopt(new COpenGLSLMaterialRenderer(
            driver.get(), kVertex, "", 0, kPixel, "", 0, callback.get(), nullptr, 0));
    // A type of 0 or above shows the constructor registered the renderer with the driver.
    ASSERT_GE(made->getMaterialType(), 0);
    renderer = made.get();  // the driver's table keeps it alive
  }
  // It is not transparent, unlike the material built on type 24 above.
  EXPECT_FALSE(renderer->isTransparent());
  EXPECT_EQ(renderer->getVideoDriver(), driver.get());
  const float data[4] = {1, 2, 3, 4};
  ::testing::internal::CaptureStdout();
  // Register-index constants are refused by a GLSL renderer, each with its own log line.
  renderer->setVertexShaderConstant(data, 0, 1);
  renderer->setPixelShaderConstant(data, 0, 1);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "INF: Cannot set constant, please use high level shader call instead.\r\n"
            "INF: Cannot set constant, use high level shader call.\r\n");
  // Through the driver itself the named forms are refused too.
  ::testing::internal::CaptureStdout();
  // Named constants set on the driver itself are refused; only the services handed to the callback
  // accept them.
  EXPECT_FALSE(driver->setPixelShaderConstant("tint", data, 4));
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "INF: Error: Please call services->setPixelShaderConstant(), not "
            "VideoDriver->setPixelShaderConstant().\r\n");
}

}  // namespace
}  // namespace yvo
