/*
 * Tests an OpenGL driver against a real 800 by 600 window and its context, reading GL state back
 * after each driver call. The first fixture covers start-up state, scene clearing, 2D pixel
 * mapping, viewport and scissor conversion to GL's bottom-left origin, lights, clip planes, render
 * targets and shader constants. Render targets are tested both as framebuffer objects and as plain
 * textures filled by copying the frame buffer. The second fixture drops the driver while fonts,
 * sprites, targets and material renderers still hold its textures. A retained link object then
 * reports the driver as gone, and a second driver on the same window must refuse the old objects.
 */
#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/foundation/RefCounted.h"
#include "engine/scene/NodeCreationContext.h"
#include "engine/video/COpenGLDriver.h"
#include "engine/video/COpenGLTexture.h"
#include "engine/video/CSoftwareImage.h"
#include "engine/widgets/CBitmapFont.h"
#include "engine/widgets/SpriteNode.h"
#include "platform/WindowSystem.h"
#include "tests/support/FakeDriverTexture.h"
#include "tests/support/OpenGLContentTest.h"
#include "tests/support/OpenGLWindowTest.h"

namespace yvo {
namespace {

using COpenGLDriverDisplayTest = test::OpenGLWindowTest;

TEST_F(COpenGLDriverDisplayTest, StartsNamedAfterTheVersionInThreeDModeOnTheWholeWindow) {
  // The expected name keeps only the part of GL_VERSION before its first space; with no space,
  // find gives npos and substr keeps the whole string.
  const std::string version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const std::u16string name = driver->getName();
  EXPECT_EQ(std::string(name.begin(), name.end()),
            "OpenGL " + version.substr(0, version.find(' ')));
  EXPECT_NE(startLog.find("INF: Using renderer: OpenGL "), std::string::npos) << startLog;
  EXPECT_NE(startLog.find("INF: GLSL version: "), std::string::npos) << startLog;
  EXPECT_EQ(std::string(driver->getVendorInfo().c_str()),
            reinterpret_cast<const char*>(glGetString(GL_VENDOR)));
  EXPECT_EQ(driver->getDriverType(), 3);
  EXPECT_EQ(driver->getRenderMode(), 2);
  EXPECT_EQ(driver->getMaxPrimitiveCount(), 65535u);
  // The expected back-buffer format depends on whether the chosen pixel format has any alpha bits.
  EXPECT_EQ(driver->getBackBufferFormat(),
            driver->getPixelFormat().alphaBits > 0 ? A8R8G8B8 : R8G8B8);
  EXPECT_EQ(driver->getAntiAliasSamples(), 0);
  GLint viewport[4] = {};
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(viewport[2], 800);
  EXPECT_EQ(viewport[3], 600);
  GLint depthFunction = 0;
  glGetIntegerv(GL_DEPTH_FUNC, &depthFunction);
  EXPECT_EQ(depthFunction, GL_LEQUAL);
  GLint frontFace = 0;
  glGetIntegerv(GL_FRONT_FACE, &frontFace);
  EXPECT_EQ(frontFace, GL_CW);
}

TEST_F(COpenGLDriverDisplayTest, BeginSceneClearsToTheColourAndEndSceneSwaps) {
  ASSERT_TRUE(driver->beginScene(true, true, Color(255, 200, 40, 10)));
  // Colour arguments run alpha, red, green, blue, and pixelAt drops alpha: red 200 is 0xC8, green
  // 40 is 0x28 and blue 10 is 0x0A, giving 0xC8280A at both corners.
  EXPECT_EQ(pixelAt(0, 0), 0xC8280Au);
  EXPECT_EQ(pixelAt(799, 599), 0xC8280Au);
  // Clearing the depth buffer needs depth writes on, because glClear honours the depth mask, so
  // the recorded material shows them enabled.
  EXPECT_EQ(driver->getLastMaterial().zWriteEnable, 1);
  EXPECT_TRUE(driver->endScene());
}

TEST_F(COpenGLDriverDisplayTest, TwoDModeMapsPixelsFromTheTopLeftAndIgnoresTheViewMatrix) {
  plainMaterial(driver.get());
  driver->beginScene(true, true, Color(255, 0, 0, 0));
  Matrix4 view;
  view[12] = 300.0f;  // would move everything far to the right if it were used
  driver->setTransformMatrix(kTransformView, view);
  driver->enter2DMode();
  EXPECT_EQ(driver->getRenderMode(), 1);
  // The rectangle spans x 10 to 30 and y 20 to 40. Point (15,25) is inside it, (315,25) is where a
  // 300-pixel view shift would have put it, (15,45) is below it and (5,25) is left of it.
  fillRect(10, 20, 30, 40, 0, 1, 0);
  EXPECT_EQ(pixelAt(15, 25), 0x00FF00u);
  EXPECT_EQ(pixelAt(315, 25), 0x000000u);
  EXPECT_EQ(pixelAt(15, 45), 0x000000u);
  EXPECT_EQ(pixelAt(5, 25), 0x000000u);

  // Leaving 2D mode puts the stored view matrix back into the GL modelview, so its translation of
  // 300 reappears in element 12.
  driver->enter3DMode();
  GLfloat modelView[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
  EXPECT_FLOAT_EQ(modelView[12], 300.0f);
}

TEST_F(COpenGLDriverDisplayTest, ViewportIsClampedAndAnEmptyOneLeavesGLAlone) {
  // The rectangle is clamped to the 800 by 600 window. In GL terms that is x 100, y 600 - 600 = 0,
  // width 800 - 100 = 700 and height 600 - 50 = 550.
  driver->setViewport(Rect(100, 50, 900, 700));
  EXPECT_EQ(driver->getViewport().right, 800);
  EXPECT_EQ(driver->getViewport().bottom, 600);
  GLint viewport[4] = {};
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(viewport[0], 100);
  EXPECT_EQ(viewport[1], 0);
  EXPECT_EQ(viewport[2], 700);
  EXPECT_EQ(viewport[3], 550);

  // The whole rectangle lies left of the window, so clamping leaves width 0, and the GL viewport
  // keeps the width of 700 from before.
  driver->setViewport(Rect(-300, 10, -100, 200));
  EXPECT_EQ(driver->getViewport().getWidth(), 0);
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(viewport[2], 700);
}

TEST_F(COpenGLDriverDisplayTest, NumberedTargetsOtherThanTheFrameBufferAreRefused) {
  // Target 0 is the frame buffer and is accepted. Number 2 is refused, and the draw buffer stays
  // the back buffer.
  EXPECT_TRUE(driver->setRenderTarget(0, true, false, Color(0)));
  EXPECT_FALSE(driver->setRenderTarget(2, false, false, Color(0)));
  GLint drawBuffer = 0;
  glGetIntegerv(GL_DRAW_BUFFER, &drawBuffer);
  EXPECT_EQ(drawBuffer, GL_BACK_LEFT);
  EXPECT_EQ(driver->getCurrentTarget(), 0);
  ::testing::internal::CaptureStdout();
  // Number 1 is refused with a message saying that render textures are passed as the texture
  // itself.
  EXPECT_FALSE(driver->setRenderTarget(1, false, false, Color(0)));
  EXPECT_NE(::testing::internal::GetCapturedStdout().find(
                "ERR: Fatal Error: For render textures call setRenderTarget with the actual "
                "texture as first parameter."),
            std::string::npos);
}

// Every GL light is filled, and then one more light is added that has no GL light of its own.
TEST_F(COpenGLDriverDisplayTest, TurningOffALightHandsItsGLLightToALightWithout) {
  const int32_t max = driver->getMaxDynamicLightCount();
  ASSERT_GE(max, 1);
  DynamicLight light;
  for (int32_t i = 0; i < max; ++i) driver->addDynamicLight(light);
  const int32_t extra = driver->addDynamicLight(light);  // no GL light left for it
  EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
  driver->turnLightOn(0, false);
  // GL_LIGHT0 went to the extra light, so it is still lit.
  EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
  // Once the extra light is off, no enabled light holds GL_LIGHT0, so it is disabled. Turning
  // light 0 back on takes it again.
  driver->turnLightOn(extra, false);
  EXPECT_FALSE(glIsEnabled(GL_LIGHT0));
  driver->turnLightOn(0, true);
  EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
  driver->deleteAllDynamicLights();
  EXPECT_FALSE(glIsEnabled(GL_LIGHT0));
  EXPECT_EQ(driver->getDynamicLightCount(), 0);
}

TEST_F(COpenGLDriverDisplayTest, ClipPlanesBeyondTheHardwareAreRefused) {
  GLint planes = 0;
  glGetIntegerv(GL_MAX_CLIP_PLANES, &planes);
  ClipPlane plane{1, 0, 0, 0};
  // Indices run from 0 to GL_MAX_CLIP_PLANES - 1, so an index equal to the count is one past the
  // end.
  EXPECT_FALSE(driver->setClipPlane(planes, plane, true));
  ASSERT_TRUE(driver->setClipPlane(0, plane, true));
  EXPECT_TRUE(glIsEnabled(GL_CLIP_PLANE0));
  GLdouble equation[4] = {};
  glGetClipPlane(GL_CLIP_PLANE0, equation);
  EXPECT_DOUBLE_EQ(equation[0], 1.0);
  driver->enableClipPlane(0, false);
  EXPECT_FALSE(glIsEnabled(GL_CLIP_PLANE0));
}

TEST_F(COpenGLDriverDisplayTest, ScissorBoxCountsFromTheBottomOfTheScreen) {
  // GL counts the box from the bottom. Top 20 and bottom 70 become y = 600 - 70 = 530, with width
  // 110 - 10 = 100 and height 70 - 20 = 50.
  driver->setScissorRect(Rect(10, 20, 110, 70));
  driver->enableScissor(true);
  GLint box[4] = {};
  glGetIntegerv(GL_SCISSOR_BOX, box);
  EXPECT_EQ(box[0], 10);
  EXPECT_EQ(box[1], 530);
  EXPECT_EQ(box[2], 100);
  EXPECT_EQ(box[3], 50);
  EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
  driver->enableScissor(false);
  EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
}

TEST_F(COpenGLDriverDisplayTest, FramebufferTargetReceivesTheDrawingAndTheScreenComesBack) {
  if (!driver->queryFeature(kFeatureFramebufferObjects)) GTEST_SKIP() << "no framebuffer objects";
  RefPointer<IDriverTexture> target = RefPointer<IDriverTexture>::adopt(
      driver->createRenderTargetTexture(Dimension2d(64, 32), A8R8G8B8));
  ASSERT_NE(target.get(), nullptr);
  EXPECT_TRUE(target->isFrameBufferObject());
  EXPECT_TRUE(target->isRenderTarget());
  EXPECT_FALSE(target->hasMipMaps());
  // The mip-map creation flag is still set, yet the target was made without mip maps.
  EXPECT_TRUE(driver->getTextureCreationFlag(kTextureCreateMipMaps));

  // The screen is cleared to blue (0x0000FF) and the target to red (0xFF0000).
  driver->beginScene(true, true, Color(255, 0, 0, 255));
  ASSERT_TRUE(driver->setRenderTarget(target.get(), true, true, Color(255, 255, 0, 0)));
  EXPECT_EQ(driver->getRenderTargetSize(), Dimension2d(64, 32));
  plainMaterial(driver.get());
  driver->enter2DMode();
  // Green covers columns 0 to 15 over all 32 rows. Row 31 therefore reads green at column 8 and
  // red at column 40, whichever way the rows are stored.
  fillRect(0, 0, 16, 32, 0, 1, 0);
  ASSERT_TRUE(driver->setRenderTarget(nullptr, false, false, Color(0)));
  EXPECT_EQ(driver->getRenderTargetSize(), Dimension2d(800, 600));
  // The screen kept its own clear colour.
  EXPECT_EQ(pixelAt(5, 5), 0x0000FFu);

  const uint32_t* pixels = static_cast<const uint32_t*>(target->lock(true));
  ASSERT_NE(pixels, nullptr);
  // Each row is 64 pixels of 4 bytes, so the pitch is 256 bytes.
  EXPECT_EQ(target->getPitch(), 64 * 4);
  EXPECT_EQ(pixels[0] & 0xFFFFFFu, 0x00FF00u);
  EXPECT_EQ(pixels[31 * 64 + 8] & 0xFFFFFFu, 0x00FF00u);
  EXPECT_EQ(pixels[31 * 64 + 40] & 0xFFFFFFu, 0xFF0000u);
  target->unlock();
}

TEST_F(COpenGLDriverDisplayTest, PlainRenderTargetsKeepOddSizesAndShrinkPowersOfTwo) {
  // Turning framebuffer objects off makes targets plain textures that are filled by copying the
  // frame buffer.
  driver->setFeatureEnabled(kFeatureFramebufferObjects, 0);
  struct Case {
    Dimension2d asked;
    Dimension2d made;
  };
  // The cases expect these sizes. 300 by 200 fits the window and is kept. A power-of-two height of
  // 1024 shrinks to 512 to fit under 600. A width of 1000, not a power of two, is cut to the
  // window's 800.
  const Case cases[] = {{Dimension2d(300, 200), Dimension2d(300, 200)},
                        {Dimension2d(512, 1024), Dimension2d(512, 512)},
                        {Dimension2d(1000, 100), Dimension2d(800, 100)}};
  for (const Case& c : cases) {
    RefPointer<IDriverTexture> target =
        RefPointer<IDriverTexture>::adopt(driver->createRenderTargetTexture(c.asked, A8R8G8B8));
    ASSERT_NE(target.get(), nullptr);
    EXPECT_FALSE(target->isFrameBufferObject());
    EXPECT_TRUE(target->isRenderTarget());
    EXPECT_EQ(target->getImageSize(), c.made);
  }
}

TEST_F(COpenGLDriverDisplayTest, PlainRenderTargetGetsACopyOfTheFrameBuffer) {
  driver->setFeatureEnabled(kFeatureFramebufferObjects, 0);
  RefPointer<IDriverTexture> target = RefPointer<IDriverTexture>::adopt(
      driver->createRenderTargetTexture(Dimension2d(32, 32), A8R8G8B8));
  ASSERT_NE(target.get(), nullptr);
  // The clear colour 10, 20, 30 reads back as 0x0A141E.
  ASSERT_TRUE(driver->setRenderTarget(target.get(), true, true, Color(255, 10, 20, 30)));
  plainMaterial(driver.get());
  driver->enter2DMode();
  fillRect(0, 0, 32, 8, 1, 1, 1);  // the top rows in the target's coordinates
  ASSERT_TRUE(driver->setRenderTarget(nullptr, false, false, Color(0)));
  const uint32_t* pixels = static_cast<const uint32_t*>(target->lock(true));
  ASSERT_NE(pixels, nullptr);
  // Row 0 is white and row 31 keeps the clear colour, so the lock hands rows out top first in the
  // target's coordinates.
  EXPECT_EQ(pixels[0] & 0xFFFFFFu, 0xFFFFFFu);
  EXPECT_EQ(pixels[31 * 32] & 0xFFFFFFu, 0x0A141Eu);
  target->unlock();

  // A writing lock of a target puts its rows back the way the target keeps them.
  static_cast<uint32_t*>(target->lock(false))[31 * 32] = 0xFF00FF00u;
  target->unlock();
  pixels = static_cast<const uint32_t*>(target->lock(true));
  // After writing row 31, row 0 is still white, so the write-back kept the row order.
  EXPECT_EQ(pixels[0] & 0xFFFFFFu, 0xFFFFFFu);
  EXPECT_EQ(pixels[31 * 32] & 0xFFFFFFu, 0x00FF00u);
  target->unlock();
}

TEST_F(COpenGLDriverDisplayTest, TexturesOfAnotherDriverAreRefused) {
  // The fake texture was not made by this driver, so both binding it and rendering to it must
  // fail.
  RefPointer<IDriverTexture> foreign =
      RefPointer<IDriverTexture>::adopt(new test::FakeDriverTexture(A8R8G8B8, 2, 2));
  ::testing::internal::CaptureStdout();
  EXPECT_FALSE(driver->setActiveTexture(0, foreign.get()));
  EXPECT_FALSE(driver->setRenderTarget(foreign.get(), false, false, Color(0)));
  const std::string log = ::testing::internal::GetCapturedStdout();
  EXPECT_NE(log.find("ERR: Fatal Error: Tried to set a texture not owned by this driver."),
            std::string::npos);
  // The refused texture leaves texturing disabled.
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
}

TEST_F(COpenGLDriverDisplayTest, ShaderConstantsGoToProgramRegistersAndNamedOnesAreRefused) {
  if (!driver->queryFeature(kFeatureArbVertexProgram)) GTEST_SKIP() << "no vertex programs";
  const float values[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  // The ARB entry points are looked up through the window system. A program is generated and bound
  // so that its local parameters can be read back.
  auto getLocal = reinterpret_cast<PFNGLGETPROGRAMLOCALPARAMETERFVARBPROC>(
      platform::windowSystem().getGLProcAddress("glGetProgramLocalParameterfvARB"));
  ASSERT_NE(getLocal, nullptr);
  GLuint program = 0;
  auto gen = reinterpret_cast<PFNGLGENPROGRAMSARBPROC>(
      platform::windowSystem().getGLProcAddress("glGenProgramsARB"));
  auto bind = reinterpret_cast<PFNGLBINDPROGRAMARBPROC>(
      platform::windowSystem().getGLProcAddress("glBindProgramARB"));
  gen(1, &program);
  bind(GL_VERTEX_PROGRAM_ARB, program);
  // Two registers starting at 3 take the eight values, four each. Register 4 therefore holds 5 to
  // 8, which the read below checks.
  driver->setVertexShaderConstant(values, 3, 2);
  float read[4] = {};
  getLocal(GL_VERTEX_PROGRAM_ARB, 4, read);
  EXPECT_FLOAT_EQ(read[0], 5.0f);
  EXPECT_FLOAT_EQ(read[3], 8.0f);

  const std::string refusal =
      "INF: Error: Please call services->setPixelShaderConstant(), not "
      "VideoDriver->setPixelShaderConstant().\r\n";
  ::testing::internal::CaptureStdout();
  EXPECT_FALSE(driver->setVertexShaderConstant("colour", values, 4));
  EXPECT_FALSE(driver->setPixelShaderConstant("colour", values, 4));
  // Each of the two named calls prints the same refusal line once.
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), refusal + refusal);
}

// ---- A driver released before what it made ----

// Fonts, sprites and cached content are often released after the driver (at exit, or when a
// scene is dropped). What they hold must then free only its own memory: nothing of the gone
// driver is touched, and no GL call reaches the context current by then.
class COpenGLDriverGoneDisplayTest : public test::OpenGLContentTest {
 protected:
  // The cast assumes the texture was made by an OpenGL driver.
  static GLuint nameOf(IDriverTexture* texture) {
    return static_cast<COpenGLTexture*>(texture)->getOpenGLTextureName();
  }
};

TEST_F(COpenGLDriverGoneDisplayTest, FontSpriteAndTargetReleasedAfterTheDriverTouchNothingOfIt) {
  // A 16 by 8 white image backs a font descriptor with two 8 by 8 glyphs, A and B.
  putImage("fonts/Small.png", 16, 8, [](int32_t, int32_t) { return 0xFFFFFFFFu; });
  files->put("fonts/Small.zfnt",
             "<?xml version=\"1.0\"?>\n<Font Type=\"Bitmap\">"
             "<Texture Filename=\"Small.png\"/><c c=\"A\" r=\"0;0;8;8\"/>"
             "<c c=\"B\" r=\"8;0;16;8\"/></Font>");
  putImage("sprites/Ball.png", 8, 8, [](int32_t, int32_t) { return 0xFFFF0000u; });
  RefPointer<IFont> font = loadFont("fonts/Small.zfnt");
  ASSERT_NE(font.get(), nullptr);
  ASSERT_NE(font->getTexture(0), nullptr);
  auto sprite = RefPointer<SpriteNode>::adopt(new SpriteNode(NodeCreationContext()));
  {
    // The atlas pointer ends with this block, so only the sprite keeps the ball texture.
    RefPointer<CAtlasTexture> ball = loadAtlas("sprites/Ball.png");
    ASSERT_NE(ball.get(), nullptr);
    sprite->setAtlasTexture(ball.get());
  }
  auto target = RefPointer<IDriverTexture>::adopt(
      driver->createRenderTargetTexture(Dimension2d(32, 32), A8R8G8B8));
  ASSERT_NE(target.get(), nullptr);
  auto renderer = RefPointer<IMaterialRenderer>::retain(driver->getMaterialRenderer(24));
  ASSERT_NE(renderer.get(), nullptr);
  IDriverTexture* glyphs = font->getTexture(0)->getImageTexture()->getDriverTexture();
  IDriverTexture* ballTexture = sprite->getAtlasTexture()->getImageTexture()->getDriverTexture();
  // These GL names are recorded so the test can later check they are still textures in the new
  // context.
  const GLuint oldNames[3] = {nameOf(glyphs), nameOf(ballTexture), nameOf(target.get())};
  // The texture is bound when the driver goes: the driver's records of it must not matter.
  driver->setActiveTexture(0, ballTexture);

  // The link is retained so it can report on the driver after the driver is destroyed.
  auto link = RefPointer<COpenGLDriverLink>::retain(driver->getLink());
  content = nullptr;
  processors = nullptr;
  // Content and processors are dropped first. After this reset, a null driver from the link shows
  // that the driver has been destroyed.
  driver = nullptr;
  EXPECT_EQ(link->getDriver(), nullptr);
  EXPECT_EQ(static_cast<COpenGLTexture*>(glyphs)->getDriver(), nullptr);
  EXPECT_EQ(static_cast<COpenGLTexture*>(target.get())->getDriver(), nullptr);
  // A target whose driver is gone gives no pixels when locked.
  EXPECT_EQ(target->lock(true), nullptr);

  // A new driver on the same window hands out the same GL names again in its own context.
  driver = RefPointer<COpenGLDriver>::adopt(COpenGLDriver::create(parameters, nullptr, window));
  ASSERT_NE(driver.get(), nullptr);
  GLuint highest = 0;
  for (GLuint name : oldNames) highest = name > highest ? name : highest;
  std::vector<RefPointer<IDriverTexture>> fresh;
  auto image =
      RefPointer<CSoftwareImage>::adopt(new CSoftwareImage(NodeCreationContext(), A8R8G8B8, 4, 4));
  image->fill(Color(0xFF00FF00u));
  // Textures are made until the newest name reaches the highest old one, so every old name is in
  // use again. The empty check makes at least one texture and keeps back() off an empty vector.
  // For example, with old names 1, 2 and 3, the loop stops at the first texture named 3 or higher.
  while (fresh.empty() || nameOf(fresh.back().get()) < highest)
    fresh.push_back(RefPointer<IDriverTexture>::adopt(driver->createTextureFromImage(image.get())));
  for (GLuint name : oldNames) EXPECT_TRUE(glIsTexture(name)) << name;
  auto freshTarget = RefPointer<IDriverTexture>::adopt(
      driver->createRenderTargetTexture(Dimension2d(32, 32), A8R8G8B8));
  ASSERT_NE(freshTarget.get(), nullptr);

  // The gone driver's texture names mean other textures here: the new driver refuses them.
  ::testing::internal::CaptureStdout();
  // The names now belong to the new driver's textures, yet these objects are still refused,
  // because ownership is not decided by GL name.
  EXPECT_FALSE(driver->setActiveTexture(0, ballTexture));
  EXPECT_FALSE(driver->setRenderTarget(target.get(), false, false, Color(0)));
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "ERR: Fatal Error: Tried to set a texture not owned by this driver.\r\n"
            "ERR: Fatal Error: Tried to set a texture not owned by this driver.\r\n");

  // Now the rest of the old driver's objects go.
  renderer = nullptr;
  target = nullptr;
  sprite = nullptr;
  font = nullptr;
  // A count of 1 means only this test still holds the link, so every old object has let go of its
  // reference.
  EXPECT_EQ(link->getRefCount(), 1);

  // Releasing the old objects deleted no GL texture in the new context.
  for (GLuint name : oldNames) EXPECT_TRUE(glIsTexture(name)) << name;
  // The new driver's textures and target still work.
  plainMaterial(driver.get());
  ASSERT_TRUE(driver->beginScene(true, true, Color(255, 0, 0, 0)));
  // The 4 by 4 green texture drawn at (10,10) covers (11,11).
  driver->drawImage(fresh.front().get(), Position2d(10, 10), Rect(0, 0, 4, 4), nullptr,
                    Color(0xFFFFFFFFu), false);
  EXPECT_EQ(pixelAt(11, 11), 0x00FF00u);
  // The new target is cleared to blue and reads back as 0x0000FF.
  ASSERT_TRUE(driver->setRenderTarget(freshTarget.get(), true, true, Color(255, 0, 0, 255)));
  const auto* texels = static_cast<const uint32_t*>(freshTarget->lock(true));
  ASSERT_NE(texels, nullptr);
  EXPECT_EQ(texels[0] & 0xFFFFFFu, 0x0000FFu);
  freshTarget->unlock();
  driver->setRenderTarget(nullptr, false, false, Color(0));
}

TEST_F(COpenGLDriverGoneDisplayTest, ShaderMaterialsOutlivingTheDriverFreeOnlyTheirMemory) {
  // This test asserts GLSL support rather than skipping without it.
  ASSERT_TRUE(driver->queryFeature(kFeatureGlsl));
  const char* vertex = "void main() { gl_Position = ftransform(); }";
  const char* pixel = "uniform vec4 tint; void main() { gl_FragColor = tint; }";
  const int32_t glsl = driver->getShaderServices()->addHighLevelShaderMaterial(
      vertex, "main", 0, pixel, "main", 0, nullptr, 0, 0);
  ASSERT_GE(glsl, 0);
  const char* program = "!!ARBfp1.0\nMOV result.color, fragment.color;\nEND\n";
  const int32_t arb =
      driver->getShaderServices()->addShaderMaterial(nullptr, program, nullptr, 0, 0);
  ASSERT_GE(arb, 0);
  auto kept = RefPointer<IMaterialRenderer>::retain(driver->getMaterialRenderer(glsl));
  auto keptArb = RefPointer<IMaterialRenderer>::retain(driver->getMaterialRenderer(arb));
  auto link = RefPointer<COpenGLDriverLink>::retain(driver->getLink());
  content = nullptr;
  processors = nullptr;
  driver = nullptr;
  EXPECT_EQ(link->getDriver(), nullptr);
  // The renderer also serves as its own services object. With its driver gone, it reports no
  // driver and refuses to set constants.
  auto* services = dynamic_cast<IMaterialRendererServices*>(kept.get());
  ASSERT_NE(services, nullptr);
  EXPECT_EQ(services->getVideoDriver(), nullptr);
  const float tint[4] = {1, 0, 0, 1};
  EXPECT_FALSE(services->setPixelShaderConstant("tint", tint, 4));
  kept = nullptr;
  keptArb = nullptr;
  // Dropping both renderers leaves the test as the link's only holder.
  EXPECT_EQ(link->getRefCount(), 1);
}

}  // namespace
}  // namespace yvo
