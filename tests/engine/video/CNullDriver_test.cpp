/*
 * Exercises CNullDriver and the shared driver logic it carries: its defaults, texture creation
 * flags and best-format choice, the material renderer table, lights, fog, viewport resizing, frame
 * statistics, colour keying and the shader-from-file paths. Most drawing tests use
 * RecordingVideoDriver, whose callsOf lists the low-level calls made, to check how a convenience
 * method such as drawRectangle or drawImageSequence is turned into those calls. Small subclasses
 * override createTextureFromImage or the shader-material forms to see what the shared code hands
 * them. Captured log output checks the exact messages.
 */
#include "engine/video/CNullDriver.h"

#include <gtest/gtest.h>

#include "engine/foundation/CPropertyBag.h"
#include "engine/foundation/WString.h"
#include "engine/scene/NodeCreationContext.h"
#include "engine/video/CQuadBatcher.h"
#include "engine/video/CSoftwareImage.h"
#include "engine/video/IMaterialRenderer.h"
#include "platform/FakeClock.h"
#include "tests/engine/video/ShaderTestFiles.h"
#include "tests/support/FakeDriverTexture.h"
#include "tests/support/FakeMeshBuffer.h"
#include "tests/support/RecordingVideoDriver.h"

namespace yvo {
namespace {

using test::FakeDriverTexture;
using test::FakeMeshBuffer;
using test::RecordedCall;
using test::RecordingVideoDriver;
using test::textFile;

// Builds device parameters with only the size and colour depth set.
CDeviceParameters screen(int32_t width, int32_t height, int32_t bits = 32) {
  CDeviceParameters parameters;
  parameters.width = width;
  parameters.height = height;
  parameters.bits = bits;
  return parameters;
}

// adopt takes over the reference create returns without adding one. The null argument is the files
// manager, so shader files named by path cannot be opened, as a later test shows.
RefPointer<CNullDriver> makeNullDriver() {
  return RefPointer<CNullDriver>::adopt(CNullDriver::create(screen(640, 480, 16), nullptr));
}

// An 800 by 600 screen, which gives the whole-screen viewport the resize test starts from.
RefPointer<RecordingVideoDriver> makeRecorder() {
  return RefPointer<RecordingVideoDriver>::adopt(RecordingVideoDriver::create(800, 600));
}

TEST(CNullDriverTest, ConstructionLogsTheRendererAndSetsTheDefaults) {
  ::testing::internal::CaptureStdout();
  RefPointer<CNullDriver> driver = makeNullDriver();
  // The log line is written during construction, so capture must start before the driver exists.
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "INF: Using renderer: Null Device\r\n");

  EXPECT_EQ(WString(driver->getName()), WString(u"Null Device"));
  EXPECT_EQ(driver->getDriverType(), 0);
  EXPECT_EQ(driver->getScreenSize(), Dimension2d(640, 480));
  EXPECT_EQ(driver->getRenderTargetSize(), Dimension2d(640, 480));
  EXPECT_EQ(driver->getScreenBitDepth(), 16);
  EXPECT_EQ(driver->getViewport(), Rect(0, 0, 640, 480));
  EXPECT_EQ(driver->getBackBufferFormat(), R5G6B5);
  // There is no primitive limit and no dynamic light by default, and getFps reads 60 before any
  // frame has been timed.
  EXPECT_EQ(driver->getMaxPrimitiveCount(), 0xFFFFFFFFu);
  EXPECT_EQ(driver->getMaxDynamicLightCount(), 0);
  EXPECT_EQ(driver->getVendorInfo(), String("Not available on this driver."));
  EXPECT_EQ(driver->getFps(), 60);
  EXPECT_EQ(driver->getShaderServices(), nullptr);
  EXPECT_NE(driver->getQuadBatcher(), nullptr);
  for (uintptr_t word : driver->getExposedVideoData().words) EXPECT_EQ(word, 0u);
  for (int32_t state = 0; state < kTransformCount; ++state) {
    EXPECT_TRUE(driver->getTransformMatrix(state).isIdentity()) << state;
  }
  // A transform index past kTransformCount also gives the identity rather than failing.
  EXPECT_TRUE(driver->getTransformMatrix(99).isIdentity());

  const CNullDriver::FogSettings& fog = driver->getFog();
  EXPECT_EQ(fog.color.color, 0x00FFFFFFu);
  EXPECT_TRUE(fog.linear);
  EXPECT_EQ(fog.start, 50.0f);
  EXPECT_EQ(fog.end, 100.0f);
  EXPECT_EQ(fog.density, 0.01f);
  EXPECT_FALSE(fog.pixelFog);
  EXPECT_FALSE(fog.rangeFog);
}

TEST(CNullDriverTest, PropertyBagsAreNewAndEmpty) {
  RefPointer<CNullDriver> driver = makeNullDriver();
  RefPointer<CPropertyBag> first = RefPointer<CPropertyBag>::adopt(driver->createPropertyBag());
  RefPointer<CPropertyBag> second = RefPointer<CPropertyBag>::adopt(driver->createPropertyBag());
  ASSERT_TRUE(first);
  EXPECT_NE(first.get(), second.get());
  EXPECT_EQ(first->getCount(), 0u);
  // Each call makes a new bag whose only reference is the caller's.
  EXPECT_EQ(first->getRefCount(), 1);
}

TEST(CNullDriverTest, NoFeatureIsReportedThoughAllAreEnabled) {
  RefPointer<CNullDriver> driver = makeNullDriver();
  for (int32_t feature = 0; feature < kFeatureCount; ++feature) {
    EXPECT_EQ(driver->getFeatureEnabled(feature), 1) << feature;
    // Every feature starts enabled, yet queryFeature reports none of them.
    EXPECT_FALSE(driver->queryFeature(feature)) << feature;
  }
  driver->setFeatureEnabled(kFeatureGlsl, 0);
  EXPECT_EQ(driver->getFeatureEnabled(kFeatureGlsl), 0);
  // Indices -1 and kFeatureCount lie out of range; the colour-mask check shows they leave the
  // in-range flags alone.
  driver->setFeatureEnabled(-1, 0);
  driver->setFeatureEnabled(kFeatureCount, 0);
  EXPECT_EQ(driver->getFeatureEnabled(kFeatureCount), 0);
  EXPECT_EQ(driver->getFeatureEnabled(kFeatureColorMask), 1);
}

TEST(CNullDriverTest, NullDriverMakesNoTexturesOrScreenshots) {
  RefPointer<CNullDriver> driver = makeNullDriver();
  EXPECT_EQ(driver->takeScreenshot(), nullptr);
  EXPECT_EQ(driver->createTextureFromImage(nullptr), nullptr);
  EXPECT_EQ(driver->getTextureForImage(nullptr), nullptr);
  // The null driver answers every texture, mode, clip plane and render target request with null or
  // false.
  EXPECT_EQ(driver->createRenderTargetTexture(Dimension2d(64, 64), A8R8G8B8), nullptr);
  EXPECT_FALSE(driver->enter2DMode());
  EXPECT_FALSE(driver->enter3DMode());
  EXPECT_FALSE(driver->setClipPlane(0, ClipPlane(), true));
  EXPECT_FALSE(
      driver->setRenderTarget(static_cast<IDriverTexture*>(nullptr), true, true, Color(0u)));
}

// Sees the images the shared texture operations hand to createTextureFromImage.
class ImageWatchingDriver : public CNullDriver {
 public:
  ImageWatchingDriver() : CNullDriver(screen(10, 10), nullptr) {}
  // Counts every call, null or not, and records the image's size and format. The added reference
  // lets kept hold the image after the caller releases its own.
  IDriverTexture* createTextureFromImage(CSoftwareImage* image) override {
    ++calls;
    if (image) {
      width = image->getWidth();
      height = image->getHeight();
      format = image->getColorFormat();
      image->addRef();
      kept = RefPointer<CSoftwareImage>::adopt(image);
    }
    return nullptr;
  }
  int calls = 0;
  int32_t width = 0;
  int32_t height = 0;
  // Starts on a format the test never requests, so a later R5G6B5 can only have come from the
  // image.
  ColorFormat format = A1R5G5B5;
  RefPointer<CSoftwareImage> kept;
};

TEST(CNullDriverTest, BlankTexturesAreMadeFromABlankImageThatIsThenReleased) {
  RefPointer<ImageWatchingDriver> driver =
      RefPointer<ImageWatchingDriver>::adopt(new ImageWatchingDriver());
  // createBlankTexture makes a blank image of the asked size and format, passes it to
  // createTextureFromImage and returns that result, here null.
  EXPECT_EQ(driver->createBlankTexture(Dimension2d(32, 16), R5G6B5), nullptr);
  EXPECT_EQ(driver->calls, 1);
  EXPECT_EQ(driver->width, 32);
  EXPECT_EQ(driver->height, 16);
  EXPECT_EQ(driver->format, R5G6B5);
  // Only the watcher's own reference is left.
  EXPECT_EQ(driver->kept->getRefCount(), 1);

  CSoftwareImage* image = new CSoftwareImage(NodeCreationContext(), A8R8G8B8, 4, 4);
  // A non-null image is forwarded to createTextureFromImage, raising calls to 2.
  driver->getTextureForImage(image);
  EXPECT_EQ(driver->kept.get(), image);
  driver->getTextureForImage(nullptr);
  // A null image is not forwarded, so calls stays at 2.
  EXPECT_EQ(driver->calls, 2);
  // Drops the test's creation reference, while the watcher's kept pointer still holds the image.
  image->release();
}

TEST(CNullDriverTest, ImagesFromDataUseOrCopyTheCallersPixels) {
  RefPointer<CNullDriver> driver = makeNullDriver();
  // Two by two pixels of four bytes each, so pixel (1,0) is bytes 5 to 8.
  uint8_t pixels[2 * 2 * 4] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  RefPointer<CSoftwareImage> shared = RefPointer<CSoftwareImage>::adopt(
      driver->createImageFromData(A8R8G8B8, Dimension2d(2, 2), pixels, true, false));
  ASSERT_TRUE(shared);
  // With the share flag set, the image points at the caller's buffer instead of copying it.
  EXPECT_EQ(shared->getPixels(), static_cast<void*>(pixels));
  // Bytes 5, 6, 7 and 8 read back as 0x08070605, so the first byte in memory is the lowest byte of
  // the colour.
  EXPECT_EQ(shared->getPixel(1, 0).color, 0x08070605u);

  RefPointer<CSoftwareImage> copied = RefPointer<CSoftwareImage>::adopt(
      driver->createImageFromData(A8R8G8B8, Dimension2d(2, 2), pixels, false, false));
  ASSERT_TRUE(copied);
  EXPECT_NE(copied->getPixels(), static_cast<void*>(pixels));
  // Changing the caller's buffer after the copy leaves the copied image as it was.
  pixels[4] = 0xFF;
  EXPECT_EQ(copied->getPixel(1, 0).color, 0x08070605u);

  // With the memory handed over, the image frees it (the sanitizers see a leak otherwise).
  uint8_t* owned = new uint8_t[4 * 3 * 2];
  // Four by two pixels of three bytes fill the 24 bytes allocated above, and the image uses that
  // very buffer rather than a copy.
  RefPointer<CSoftwareImage> adopted = RefPointer<CSoftwareImage>::adopt(
      driver->createImageFromData(R8G8B8, Dimension2d(4, 2), owned, true, true));
  ASSERT_TRUE(adopted);
  EXPECT_EQ(adopted->getPixels(), static_cast<void*>(owned));

  ::testing::internal::CaptureStdout();
  // A null data pointer is refused with a logged error.
  EXPECT_EQ(driver->createImageFromData(A8R8G8B8, Dimension2d(2, 2), nullptr, true, false),
            nullptr);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "ERR: Could not create image from data: no data.\r\n");
}

TEST(CNullDriverTest, RenderTargetZeroIsTheTextureFormWithoutATexture) {
  RefPointer<RecordingVideoDriver> driver = makeRecorder();
  // The integer form with target 0 forwards to the texture form with no texture, passing the first
  // flag and the colour through.
  EXPECT_TRUE(driver->setRenderTarget(0, true, false, Color(0xFF102030u)));
  auto targets = driver->callsOf(RecordedCall::kSetRenderTarget);
  ASSERT_EQ(targets.size(), 1u);
  EXPECT_EQ(targets[0]->texture, nullptr);
  EXPECT_TRUE(targets[0]->flag);
  EXPECT_EQ(targets[0]->color.color, 0xFF102030u);

  // Any other index is refused without reaching the texture form, so the recorded count stays 1.
  EXPECT_FALSE(driver->setRenderTarget(1, true, false, Color(0u)));
  EXPECT_EQ(driver->count(RecordedCall::kSetRenderTarget), 1u);
}

TEST(CNullDriverTest, TextureCreationFlags) {
  RefPointer<CNullDriver> driver = makeNullDriver();
  // 4 is the mipmap flag alone.
  EXPECT_EQ(driver->getTextureCreationFlags(), 4u);
  EXPECT_TRUE(driver->getTextureCreationFlag(kTextureCreateMipMaps));
  EXPECT_FALSE(driver->getTextureCreationFlag(kTextureReleaseSourceImage));

  driver->setTextureCreationFlag(kTextureAlways32Bit, true);
  // Mipmaps (4) plus always-32-bit (2) make 6.
  EXPECT_EQ(driver->getTextureCreationFlags(), 6u);
  driver->setTextureCreationFlag(kTextureAlways16Bit, true);
  // Turning always-16-bit (1) on clears always-32-bit: 4 + 1 = 5.
  EXPECT_EQ(driver->getTextureCreationFlags(), 5u);
  EXPECT_FALSE(driver->getTextureCreationFlag(kTextureAlways32Bit));

  driver->setTextureCreationFlag(kTextureCreateMipMaps, false);
  driver->setTextureCreationFlag(kTextureReleaseSourceImage, true);
  // With mipmaps off and release-source (16) on, the flags are 16 + 1 = 17.
  EXPECT_EQ(driver->getTextureCreationFlags(), 17u);
  // Turning one of the size bits off leaves the other alone.
  driver->setTextureCreationFlag(kTextureAlways32Bit, false);
  EXPECT_EQ(driver->getTextureCreationFlags(), 17u);
  // The mask holds two bits and only the 16-bit one is set, yet the answer is true: a mask is
  // tested for any of its bits.
  EXPECT_TRUE(driver->getTextureCreationFlag(kTextureAlways16Bit | kTextureAlways32Bit));
}

TEST(CNullDriverTest, BestTextureFormatFollowsTheFlags) {
  // Each case gives the flags to set, the requested format as an int so that -1 can be tried, and
  // the expected result. With no flags, the five listed formats pass through and anything else
  // becomes A8R8G8B8. Always-16-bit shrinks the larger formats, always-32-bit widens the 16-bit
  // ones, and no-alpha drops the alpha channel. The combined cases show no-alpha dropping alpha
  // with always-16-bit, while A1R5G5B5 still becomes A8R8G8B8 with always-32-bit.
  struct Case {
    uint32_t flags;
    int32_t requested;
    ColorFormat expected;
  } cases[] = {
      {0, A1R5G5B5, A1R5G5B5},
      {0, A4R4G4B4, A4R4G4B4},
      {0, R5G6B5, R5G6B5},
      {0, R8G8B8, R8G8B8},
      {0, A8R8G8B8, A8R8G8B8},
      {0, A16B16G16R16F, A8R8G8B8},
      {0, -1, A8R8G8B8},
      {kTextureAlways16Bit, A16B16G16R16F, A8R8G8B8},
      {kTextureAlways16Bit, R8G8B8, R5G6B5},
      {kTextureAlways16Bit, A8R8G8B8, A4R4G4B4},
      {kTextureAlways16Bit, A1R5G5B5, A1R5G5B5},
      {kTextureAlways32Bit, A1R5G5B5, A8R8G8B8},
      {kTextureAlways32Bit, A4R4G4B4, A8R8G8B8},
      {kTextureAlways32Bit, R5G6B5, A8R8G8B8},
      {kTextureAlways32Bit, R8G8B8, R8G8B8},
      {kTextureNoAlphaChannel, A1R5G5B5, R5G6B5},
      {kTextureNoAlphaChannel, A4R4G4B4, R5G6B5},
      {kTextureNoAlphaChannel, A8R8G8B8, R8G8B8},
      {kTextureNoAlphaChannel | kTextureAlways32Bit, A1R5G5B5, A8R8G8B8},
      {kTextureNoAlphaChannel | kTextureAlways16Bit, A8R8G8B8, R5G6B5},
  };
  for (const Case& c : cases) {
    RefPointer<CNullDriver> driver = makeNullDriver();
    // Clears the default mipmap flag so that each driver carries only the case's flags, which the
    // loop then sets bit by bit from 1 to 16.
    driver->setTextureCreationFlag(kTextureCreateMipMaps, false);
    for (uint32_t bit = 1; bit <= 16; bit <<= 1) {
      if (c.flags & bit) driver->setTextureCreationFlag(bit, true);
    }
    EXPECT_EQ(driver->getBestTextureFormat(static_cast<ColorFormat>(c.requested)), c.expected)
        << "flags " << c.flags << " format " << c.requested;
  }
}

TEST(CNullDriverTest, CreateInstallsPlaceholderRenderersAndConcreteDriversStartEmpty) {
  RefPointer<CNullDriver> driver = makeNullDriver();
  // create fills the 26 built-in types with placeholders.
  ASSERT_EQ(driver->getMaterialRendererCount(), 26);
  EXPECT_STREQ(driver->getMaterialRendererName(24), "trans_alphach_vertexalpha");
  EXPECT_STREQ(driver->getMaterialRendererName(25), "trans_alphach_vertexalpha_add");
  IMaterialRenderer* placeholder = driver->getMaterialRenderer(24);
  ASSERT_NE(placeholder, nullptr);
  EXPECT_TRUE(placeholder->OnRender(nullptr, 0));
  EXPECT_EQ(driver->getMaterialRenderer(26), nullptr);
  EXPECT_EQ(driver->getMaterialRendererName(26), nullptr);

  // A concrete driver's table holds only what it registers.
  RefPointer<RecordingVideoDriver> concrete =
      RefPointer<RecordingVideoDriver>::adopt(new RecordingVideoDriver(screen(100, 100)));
  // Built directly rather than through create, the recorder starts with no renderers at all.
  EXPECT_EQ(concrete->getMaterialRendererCount(), 0);
  // Adding at 27 grows the table to 28 entries, and a gap entry such as 9 is named "null" rather
  // than taking its built-in name.
  EXPECT_EQ(concrete->addMaterialRenderer(27, placeholder, nullptr), 27);
  EXPECT_EQ(concrete->getMaterialRendererCount(), 28);
  EXPECT_EQ(concrete->getMaterialRenderer(27), placeholder);
  EXPECT_STREQ(concrete->getMaterialRendererName(9), "null");
  concrete->setMaterialRendererName(27, "shader");
  EXPECT_STREQ(concrete->getMaterialRendererName(27), "shader");
  // A null renderer is refused here too.
  EXPECT_EQ(concrete->addMaterialRenderer(0, nullptr, "none"), -1);
}

TEST(CNullDriverTest, LightsAreStoredCopies) {
  RefPointer<CNullDriver> driver = makeNullDriver();
  DynamicLight light;
  light.radius = 5.0f;
  light.type = 1;
  EXPECT_EQ(driver->addDynamicLight(light), 0);
  // Changing the local light after adding it leaves the stored copy at radius 5.
  light.radius = 7.0f;
  EXPECT_EQ(driver->addDynamicLight(light), 1);
  EXPECT_EQ(driver->getDynamicLightCount(), 2);
  ASSERT_NE(driver->getDynamicLight(0), nullptr);
  EXPECT_EQ(driver->getDynamicLight(0)->radius, 5.0f);
  EXPECT_EQ(driver->getDynamicLight(1)->radius, 7.0f);
  // Indices past the end or below zero give null rather than failing.
  EXPECT_EQ(driver->getDynamicLight(2), nullptr);
  EXPECT_EQ(driver->getDynamicLight(-1), nullptr);
  driver->deleteAllDynamicLights();
  EXPECT_EQ(driver->getDynamicLightCount(), 0);
  EXPECT_EQ(driver->getDynamicLight(0), nullptr);
}

TEST(CNullDriverTest, FogStoresTheSevenValues) {
  RefPointer<CNullDriver> driver = makeNullDriver();
  // Arguments in order: colour, linear flag, start, end, density, pixel fog, range fog.
  driver->setFog(Color(0xFF808080u), false, 1.0f, 2.0f, 0.5f, true, true);
  const CNullDriver::FogSettings& fog = driver->getFog();
  EXPECT_EQ(fog.color.color, 0xFF808080u);
  EXPECT_FALSE(fog.linear);
  EXPECT_EQ(fog.start, 1.0f);
  EXPECT_EQ(fog.end, 2.0f);
  EXPECT_EQ(fog.density, 0.5f);
  EXPECT_TRUE(fog.pixelFog);
  EXPECT_TRUE(fog.rangeFog);
}

TEST(CNullDriverTest, ResizeMovesAWholeScreenViewportOnly) {
  RefPointer<RecordingVideoDriver> driver = makeRecorder();
  // The viewport covered the whole 800 by 600 screen, so it follows the new size.
  driver->onScreenResize(Dimension2d(1024, 768));
  EXPECT_EQ(driver->getViewport(), Rect(0, 0, 1024, 768));
  EXPECT_EQ(driver->getScreenSize(), Dimension2d(1024, 768));

  driver->setViewportDirectly(Rect(10, 10, 500, 400));
  driver->onScreenResize(Dimension2d(1280, 960));
  // A partial viewport stays as it was while the screen size changes.
  EXPECT_EQ(driver->getViewport(), Rect(10, 10, 500, 400));
  EXPECT_EQ(driver->getScreenSize(), Dimension2d(1280, 960));

  // A view port of the screen's size elsewhere on the screen counts as the whole screen.
  driver->setViewportDirectly(Rect(5, 5, 1285, 965));
  driver->onScreenResize(Dimension2d(640, 480));
  EXPECT_EQ(driver->getViewport(), Rect(0, 0, 640, 480));
}

TEST(CNullDriverTest, FrameStatisticsCountPrimitivesBetweenBeginAndEnd) {
  // Starts at 1000 ms and moves only when advanced; the frames below are timed against it.
  platform::FakeClock clock(1000);
  RefPointer<RecordingVideoDriver> driver = makeRecorder();
  driver->beginScene(true, true, Color(0u));
  // Only the primitive counts, 10 and 5, matter to the statistics, and null pointers are enough
  // for the recorder.
  driver->drawPrimitives(nullptr, 0, nullptr, 10, 0, 0, 6);
  driver->drawPrimitives(nullptr, 0, nullptr, 5, 0, 0, 6);
  clock.advanceMs(2000);
  driver->endScene();
  // Mode 0 gives the last frame's count: 10 + 5 = 15.
  EXPECT_EQ(driver->getPrimitiveCount(0), 15u);
  EXPECT_EQ(driver->getFps(), 1);

  driver->beginScene(true, true, Color(0u));
  driver->drawPrimitives(nullptr, 0, nullptr, 3, 0, 0, 6);
  clock.advanceMs(10);
  driver->endScene();
  EXPECT_EQ(driver->getPrimitiveCount(0), 3u);
  // After a second frame of 3, mode 0 gives 3 and mode 2 gives the total over both frames, 15 + 3
  // = 18.
  EXPECT_EQ(driver->getPrimitiveCount(2), 18u);
}

TEST(CNullDriverTest, TriangleListsAndFansPassTheirVertexTypes) {
  RefPointer<RecordingVideoDriver> driver = makeRecorder();
  const uint16_t indices[3] = {0, 1, 2};
  VertexTangents tangents[3];
  VertexTwoCoords twoCoords[3];
  VertexNormal normals[3];
  // One triangle of three vertices per call: three list calls with tangent, two-coordinate and
  // normal vertices, then two fan calls.
  driver->drawIndexedTriangleList(tangents, 3, indices, 1);
  driver->drawIndexedTriangleList(twoCoords, 3, indices, 1);
  driver->drawIndexedTriangleList(normals, 3, indices, 1);
  driver->drawIndexedTriangleFan(twoCoords, 3, indices, 1);
  driver->drawIndexedTriangleFan(normals, 3, indices, 1);
  const auto draws = driver->callsOf(RecordedCall::kDrawPrimitives);
  ASSERT_EQ(draws.size(), 5u);
  // The expected vertex type per call (3 tangents, 2 two-coordinate, 1 normal), primitive type (6
  // for lists, 5 for fans) and bytes per vertex. The recorded vertex data spans three vertices of
  // that stride, 180 bytes for tangents, for example.
  const int32_t types[5] = {3, 2, 1, 2, 1};
  const int32_t primitives[5] = {6, 6, 6, 5, 5};
  const size_t strides[5] = {60, 44, 36, 44, 36};
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(draws[i]->vertexType, types[i]) << i;
    EXPECT_EQ(draws[i]->primitiveType, primitives[i]) << i;
    EXPECT_EQ(draws[i]->indexType, 0) << i;
    EXPECT_EQ(draws[i]->vertexData.size(), 3 * strides[i]) << i;
  }
}

TEST(CNullDriverTest, MeshBuffersDrawThroughDrawPrimitives) {
  RefPointer<RecordingVideoDriver> driver = makeRecorder();
  RefPointer<FakeMeshBuffer> mesh = RefPointer<FakeMeshBuffer>::adopt(new FakeMeshBuffer());
  // Four default vertices and four indices, drawn as two primitives of type 4.
  mesh->vertices.resize(4);
  mesh->indices = {0, 1, 2, 3};
  mesh->primitiveType = 4;
  mesh->primitiveCount = 2;
  driver->drawMeshBuffer(mesh.get());
  // A null mesh buffer is skipped, so only one draw is recorded.
  driver->drawMeshBuffer(nullptr);
  const auto draws = driver->callsOf(RecordedCall::kDrawPrimitives);
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0]->vertexCount, 4u);
  EXPECT_EQ(draws[0]->primitiveCount, 2u);
  EXPECT_EQ(draws[0]->primitiveType, 4);
  EXPECT_EQ(draws[0]->vertexType, 0);
  EXPECT_EQ(draws[0]->indexType, 0);
  const std::vector<uint32_t> expected = {0, 1, 2, 3};
  // The recorded indices, compared as 32-bit values, are the mesh's own indices in order.
  EXPECT_EQ(draws[0]->indices, expected);
}

TEST(CNullDriverTest, RectanglesAndWholeImagesUseTheGeneralForms) {
  RefPointer<RecordingVideoDriver> driver = makeRecorder();
  const Rect clip(1, 2, 3, 4);
  // drawRectangle is drawn as a single-colour gradient: the same colour goes to every corner and
  // the clip rectangle is passed on.
  driver->drawRectangle(Color(0xFF00FF00u), Rect(10, 20, 30, 40), &clip);
  auto gradients = driver->callsOf(RecordedCall::kDrawRectangleGradient);
  ASSERT_EQ(gradients.size(), 1u);
  EXPECT_EQ(gradients[0]->rect, Rect(10, 20, 30, 40));
  for (const Color& c : gradients[0]->colors) EXPECT_EQ(c.color, 0xFF00FF00u);
  EXPECT_TRUE(gradients[0]->hasClip);
  EXPECT_EQ(gradients[0]->clip, clip);

  RefPointer<FakeDriverTexture> texture =
      RefPointer<FakeDriverTexture>::adopt(new FakeDriverTexture(A8R8G8B8, 128, 64));
  // The image size, not the 128 by 64 texture size, sets the source rectangle drawn.
  texture->imageSize = Dimension2d(100, 50);
  driver->drawWholeImage(texture.get(), Position2d(7, 8));
  // A null texture draws nothing.
  driver->drawWholeImage(nullptr, Position2d(7, 8));
  auto images = driver->callsOf(RecordedCall::kDrawImage);
  ASSERT_EQ(images.size(), 1u);
  EXPECT_EQ(images[0]->texture, texture.get());
  EXPECT_EQ(images[0]->position, Position2d(7, 8));
  EXPECT_EQ(images[0]->source, Rect(0, 0, 100, 50));
  EXPECT_FALSE(images[0]->hasClip);
  // Whole images are drawn in opaque white, unclipped and with the flag off.
  EXPECT_EQ(images[0]->color.color, 0xFFFFFFFFu);
  EXPECT_FALSE(images[0]->flag);
}

TEST(CNullDriverTest, ImageSequencesAdvanceByWidthAndKerning) {
  RefPointer<RecordingVideoDriver> driver = makeRecorder();
  Array<Rect> rects;
  rects.append(Rect(0, 0, 10, 12));
  rects.append(Rect(10, 0, 16, 12));
  Array<int32_t> indices;
  const Rect clip(0, 0, 50, 50);

  // With no indices nothing is drawn.
  driver->drawImageSequence(nullptr, Position2d(100, 5), rects, indices, 2, &clip,
                            Color(0xFFFFFFFFu), true);
  EXPECT_TRUE(driver->getCalls().empty());

  indices.append(1);
  indices.append(0);
  indices.append(1);
  // Rect 1 is 6 wide and rect 0 is 10 wide, with kerning 2: images start at 100, then 100 + 6 + 2
  // = 108, then 108 + 10 + 2 = 120.
  driver->drawImageSequence(nullptr, Position2d(100, 5), rects, indices, 2, &clip,
                            Color(0x80FFFFFFu), true);
  const auto images = driver->callsOf(RecordedCall::kDrawImage);
  ASSERT_EQ(images.size(), 3u);
  EXPECT_EQ(images[0]->position, Position2d(100, 5));
  EXPECT_EQ(images[0]->source, rects[1]);
  EXPECT_EQ(images[1]->position, Position2d(108, 5));
  EXPECT_EQ(images[1]->source, rects[0]);
  EXPECT_EQ(images[2]->position, Position2d(120, 5));
  for (const RecordedCall* image : images) {
    EXPECT_TRUE(image->hasClip);
    EXPECT_EQ(image->clip, clip);
    EXPECT_EQ(image->color.color, 0x80FFFFFFu);
    // Clip, colour and flag reach every image unchanged.
    EXPECT_TRUE(image->flag);
  }
}

TEST(CNullDriverTest, ImageSequencePositionsWrapRatherThanOverflow) {
  RefPointer<RecordingVideoDriver> driver = makeRecorder();
  Array<Rect> rects;
  rects.append(Rect(0, 0, 10, 10));
  Array<int32_t> indices;
  indices.append(0);
  indices.append(0);
  // A 10-wide rectangle with kerning INT32_MAX pushes the second x far past the int range from a
  // start of INT32_MAX - 5.
  driver->drawImageSequence(nullptr, Position2d(INT32_MAX - 5, 0), rects, indices, INT32_MAX,
                            nullptr, Color(0u), false);
  const auto images = driver->callsOf(RecordedCall::kDrawImage);
  ASSERT_EQ(images.size(), 2u);
  EXPECT_EQ(images[1]->position.x, 3);  // (2^31 - 6) + 10 + (2^31 - 1) wrapped
}

TEST(CNullDriverTest, ImageSequenceIndicesWithoutARectangleDrawNothing) {
  RefPointer<RecordingVideoDriver> driver = makeRecorder();
  Array<Rect> rects;
  rects.append(Rect(0, 0, 10, 10));
  Array<int32_t> indices;
  indices.append(0);
  // Index 5 lies past the single rectangle and -1 below it, so both are skipped.
  indices.append(5);
  indices.append(-1);
  indices.append(0);
  ::testing::internal::CaptureStdout();
  driver->drawImageSequence(nullptr, Position2d(0, 0), rects, indices, 0, nullptr, Color(0u),
                            false);
  // Only one error line is logged for the call, although two indices miss.
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "ERR: drawImageSequence: an index has no source rectangle.\r\n");
  const auto images = driver->callsOf(RecordedCall::kDrawImage);
  ASSERT_EQ(images.size(), 2u);
  // Skipped indices do not advance the position, so the second drawn image sits at 0 + 10 + 0 =
  // 10.
  EXPECT_EQ(images[1]->position, Position2d(10, 0));
}

TEST(CNullDriverTest, PolygonsBelowTwoCornersDrawNothing) {
  RefPointer<RecordingVideoDriver> driver = makeRecorder();
  // Corner counts of 1, 0 and -3 all draw nothing.
  driver->drawPolygon2D(Position2d(50, 50), 10.0f, Color(0u), 1);
  driver->drawPolygon2D(Position2d(50, 50), 10.0f, Color(0u), 0);
  driver->drawPolygon2D(Position2d(50, 50), 10.0f, Color(0u), -3);
  EXPECT_TRUE(driver->getCalls().empty());
}

TEST(CNullDriverTest, AFourCornerPolygonIsADiamondStartingBelowTheCentre) {
  RefPointer<RecordingVideoDriver> driver = makeRecorder();
  // Four corners around (100,100) at radius 10.
  driver->drawPolygon2D(Position2d(100, 100), 10.0f, Color(0xFFFF0000u), 4);
  const auto lines = driver->callsOf(RecordedCall::kDrawLine2D);
  ASSERT_EQ(lines.size(), 4u);
  // The first corner sits at y + 10, and the others follow by quarter turns. Each line runs from
  // one corner to the next, and the last closes back to the first.
  const Position2d corners[4] = {{100, 110}, {110, 100}, {100, 90}, {90, 100}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(lines[i]->position, corners[i]) << i;
    EXPECT_EQ(lines[i]->end, corners[(i + 1) % 4]) << i;
    EXPECT_EQ(lines[i]->color.color, 0xFFFF0000u);
  }
}

TEST(CNullDriverTest, PrimitiveCountGuardLogsAndRefuses) {
  RefPointer<RecordingVideoDriver> driver = makeRecorder();
  driver->setMaxPrimitiveCount(65535);
  ::testing::internal::CaptureStdout();
  // The limit itself is allowed, while one more is refused and logged.
  EXPECT_TRUE(driver->checkPrimitiveCount(65535));
  EXPECT_FALSE(driver->checkPrimitiveCount(65536));
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "ERR: Could not draw triangles, too many primitives(65536), maxium is 65535.\r\n");
}

TEST(CNullDriverTest, ColorKeyOperationsKeyTheTexture) {
  RefPointer<CNullDriver> driver = makeNullDriver();
  RefPointer<FakeDriverTexture> texture =
      RefPointer<FakeDriverTexture>::adopt(new FakeDriverTexture(A8R8G8B8, 2, 1));
  // Texel 0 matches the key's colour bits but not its alpha, and texel 1 does not match.
  texture->setTexel(0, 0, 0x00FF00FFu);
  texture->setTexel(1, 0, 0x00123456u);
  driver->makeColorKeyTexture(texture.get(), Color(0xFFFF00FFu));
  // Matching texels are cleared to 0, while the others get full alpha: 0x00123456 becomes
  // 0xFF123456.
  EXPECT_EQ(texture->texel(0, 0), 0u);
  EXPECT_EQ(texture->texel(1, 0), 0xFF123456u);

  driver->makeColorKeyTextureFromPixel(texture.get(), Position2d(1, 0));
  // The key is taken from the texel at (1,0), by now 0xFF123456, so that texel itself becomes 0.
  EXPECT_EQ(texture->texel(1, 0), 0u);
  // Each of the two operations locks and unlocks the texture once.
  EXPECT_EQ(texture->lockCount, 2);
  EXPECT_EQ(texture->unlockCount, 2);
}

// --- shader services ---

// Keeps the program texts the file forms hand on.
class ShaderCapturingDriver : public CNullDriver {
 public:
  explicit ShaderCapturingDriver(IFilesManager* files = nullptr)
      : CNullDriver(screen(10, 10), files) {}
  // Returns base plus user data here and base times user data in addShaderMaterial, so each result
  // shows which form was reached and that the numbers came through.
  int32_t addHighLevelShaderMaterial(const char* vertexProgram, const char*, int32_t,
                                     const char* pixelProgram, const char*, int32_t,
                                     IShaderConstantCallback*, int32_t baseMaterialType,
                                     int32_t userData) override {
    capture(vertexProgram, pixelProgram);
    return baseMaterialType + userData;
  }
  int32_t addShaderMaterial(const char* vertexProgram, const char* pixelProgram,
                            IShaderConstantCallback*, int32_t baseMaterialType,
                            int32_t userData) override {
    capture(vertexProgram, pixelProgram);
    return baseMaterialType * userData;
  }

  bool hadVertex = false;
  bool hadPixel = false;
  std::string vertex;
  std::string pixel;
  int calls = 0;

 private:
  // Records whether each program was present and its text, empty when null, and counts every call
  // that reaches either form.
  void capture(const char* vertexProgram, const char* pixelProgram) {
    ++calls;
    hadVertex = vertexProgram != nullptr;
    hadPixel = pixelProgram != nullptr;
    vertex = vertexProgram ? vertexProgram : "";
    pixel = pixelProgram ? pixelProgram : "";
  }
};

TEST(CNullDriverTest, ShaderMaterialsAreNotAvailable) {
  RefPointer<CNullDriver> driver = makeNullDriver();
  ::testing::internal::CaptureStdout();
  // The null driver refuses both shader forms with -1 and logs one informational line each.
  EXPECT_EQ(driver->addHighLevelShaderMaterial("v", "main", 0, "p", "main", 0, nullptr, 0, 0), -1);
  EXPECT_EQ(driver->addShaderMaterial("v", "p", nullptr, 0, 0), -1);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "INF: High level shader materials not available (yet) in this driver, sorry\r\n"
            "INF: Shader materials not implemented yet in this driver, sorry.\r\n");
}

TEST(CNullDriverTest, ShaderFilesAreReadWhole) {
  RefPointer<ShaderCapturingDriver> driver =
      RefPointer<ShaderCapturingDriver>::adopt(new ShaderCapturingDriver());
  RefPointer<IReadableFile> vertexFile = textFile("!!ARBvp1.0 END");
  RefPointer<IReadableFile> pixelFile = textFile("!!ARBfp1.0 END");
  // The file texts are read in full and passed on, and 24 + 3 = 27 shows that the high-level form
  // received them.
  EXPECT_EQ(driver->addHighLevelShaderMaterialFromFiles(vertexFile.get(), "main", 1,
                                                        pixelFile.get(), "main", 2, nullptr, 24, 3),
            27);
  EXPECT_EQ(driver->vertex, "!!ARBvp1.0 END");
  EXPECT_EQ(driver->pixel, "!!ARBfp1.0 END");

  // One file serves both: it is rewound before the second read.
  RefPointer<IReadableFile> both = textFile("shared");
  // 4 * 5 = 20 comes from the low-level form.
  EXPECT_EQ(driver->addShaderMaterialFromFiles(both.get(), both.get(), nullptr, 4, 5), 20);
  EXPECT_EQ(driver->vertex, "shared");
  EXPECT_EQ(driver->pixel, "shared");

  // An empty file and a missing one give no text.
  RefPointer<IReadableFile> empty = textFile("");
  // Neither the empty file nor the null one gives any text, yet the form is still called, making
  // the third call.
  driver->addShaderMaterialFromFiles(empty.get(), static_cast<IReadableFile*>(nullptr), nullptr, 0,
                                     0);
  EXPECT_FALSE(driver->hadVertex);
  EXPECT_FALSE(driver->hadPixel);
  EXPECT_EQ(driver->calls, 3);
}

TEST(CNullDriverTest, ShaderFilesThatDoNotOpenAreReported) {
  RefPointer<ShaderCapturingDriver> driver =
      RefPointer<ShaderCapturingDriver>::adopt(new ShaderCapturingDriver());
  const WString vertexName(u"shaders/sprite.vsh");
  const WString pixelName(u"shaders/sprite.psh");
  ::testing::internal::CaptureStdout();
  // With no files manager the named vertex file cannot be opened, so -1 comes back without
  // reaching the material form. In the next call the null vertex name is skipped and the pixel
  // file fails to open.
  EXPECT_EQ(driver->addHighLevelShaderMaterialFromFiles(&vertexName, "main", 0, &pixelName, "main",
                                                        0, nullptr, 0, 0),
            -1);
  EXPECT_EQ(driver->addShaderMaterialFromFiles(static_cast<const WString*>(nullptr), &pixelName,
                                               nullptr, 0, 0),
            -1);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "WRN: Could not open vertex shader program file: shaders/sprite.vsh\r\n"
            "WRN: Could not open pixel shader program file: shaders/sprite.psh\r\n");
  // Neither failure reached the material form.
  EXPECT_EQ(driver->calls, 0);

  // No names at all: nothing to open, the material form is asked without programs.
  EXPECT_EQ(driver->addShaderMaterialFromFiles(static_cast<const WString*>(nullptr),
                                               static_cast<const WString*>(nullptr), nullptr, 2, 3),
            6);
  // The 6 returned above is 2 * 3 from the material form, called without a vertex program.
  EXPECT_FALSE(driver->hadVertex);
}

// Joins a gtest fixture with ShaderFileFolder, which supplies the files, write and missingPath
// used below.
class ShaderFilesTest : public ::testing::Test, public test::ShaderFileFolder {};

TEST_F(ShaderFilesTest, NamedFilesAreOpenedReadAndReleased) {
  RefPointer<ShaderCapturingDriver> driver =
      RefPointer<ShaderCapturingDriver>::adopt(new ShaderCapturingDriver(files.get()));
  // The driver holds its own reference to the files manager besides the fixture's.
  EXPECT_EQ(files->getRefCount(), 2);
  const WString vertexName = write("sprite.vsh", "vertex program");
  const WString pixelName = write("sprite.psh", "pixel program");
  // Both files are opened by name through the files manager and read whole: 10 + 1 = 11.
  EXPECT_EQ(driver->addHighLevelShaderMaterialFromFiles(&vertexName, "main", 0, &pixelName, "main",
                                                        0, nullptr, 10, 1),
            11);
  EXPECT_EQ(driver->vertex, "vertex program");
  EXPECT_EQ(driver->pixel, "pixel program");

  // The null vertex name is skipped while the pixel file still opens: 3 * 3 = 9.
  EXPECT_EQ(driver->addShaderMaterialFromFiles(static_cast<const WString*>(nullptr), &pixelName,
                                               nullptr, 3, 3),
            9);
  EXPECT_FALSE(driver->hadVertex);
  EXPECT_EQ(driver->pixel, "pixel program");

  // A pixel file that does not open lets go of the vertex file already open (a leak shows
  // under the sanitizers).
  const WString absent(missingPath().c_str());
  ::testing::internal::CaptureStdout();
  // The vertex file opens but the pixel file does not, so -1 comes back and the material form is
  // not called, leaving calls at 2.
  EXPECT_EQ(driver->addShaderMaterialFromFiles(&vertexName, &absent, nullptr, 3, 3), -1);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "WRN: Could not open pixel shader program file: " + missingPath() + "\r\n");
  EXPECT_EQ(driver->calls, 2);

  driver.reset();
  // Destroying the driver gives back its reference to the files manager.
  EXPECT_EQ(files->getRefCount(), 1);
}

TEST(CNullDriverTest, ReleasingTheDriverReleasesItsRenderers) {
  RefPointer<CNullDriver> owner = makeNullDriver();
  // The owner's table holds this renderer's one reference and keeps it alive.
  IMaterialRenderer* renderer = owner->getMaterialRenderer(0);
  {
    RefPointer<CNullDriver> driver = makeNullDriver();
    // The second driver's table adds a reference at index 30, and destroying that driver brings
    // the count back to 1.
    driver->addMaterialRenderer(30, renderer, "extra");
    EXPECT_EQ(renderer->getRefCount(), 2);
  }
  EXPECT_EQ(renderer->getRefCount(), 1);
}

}  // namespace
}  // namespace yvo
