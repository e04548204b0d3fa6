/*
 * Tests the Direct3D 8 driver texture against a fake driver that runs over the recording device,
 * whose features and caps each test can set directly. The file covers format mapping, the sizes
 * and pools of image textures, the 16-bit fallback, mip levels built on the processor and their
 * failure logs, whether the source image is kept, render-target creation, read-back on lock, and
 * the release of every object made. The fixture starts with mipmaps off. Its helpers build
 * zero-filled images, textures and render targets, and level() reaches the recorded surface of one
 * mip level. Logged text is compared by capturing stdout around the single step under test.
 */
#include "engine/video/CD3D8DriverTexture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/NodeCreationContext.h"
#include "engine/video/CSoftwareImage.h"
#include "tests/support/direct3d/FakeD3D8Driver.h"

namespace yvo {
namespace {

class CD3D8DriverTextureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // adopt takes over the reference returned by new, so the fixture holds the only count.
    driver = RefPointer<FakeD3D8Driver>::adopt(new FakeD3D8Driver(d3d));
    // Mipmaps are off by default so that CreateTexture asks for one level. The mip tests switch
    // the flag on themselves.
    driver->setTextureCreationFlag(kTextureCreateMipMaps, false);
  }

  // Resets the device with a back buffer of that format.
  void useBackBuffer(D3DFORMAT format) {
    // Only the back-buffer format changes; the other present parameters are kept. The Reset's
    // calls are then cleared so tests see none of them.
    D3DPRESENT_PARAMETERS8 parameters = d3d.device()->presentParameters();
    parameters.BackBufferFormat = format;
    ASSERT_EQ(d3d.device()->Reset(&parameters), D3D_OK);
    d3d.clearCalls();
  }

  // An image whose pixels are the words given, row after row (zero when too few).
  template <typename Word>
  RefPointer<CSoftwareImage> image(ColorFormat format, int32_t width, int32_t height,
                                   const std::vector<Word>& words = {}) {
    auto result = RefPointer<CSoftwareImage>::adopt(
        new CSoftwareImage(NodeCreationContext(), format, width, height));
    // The image is zero-filled first, so pixels not given read as 0.
    std::memset(result->getPixels(), 0, result->getImageDataSize());
    // Copies words.size() * sizeof(Word) bytes, so the list must not be longer than the image
    // data.
    if (!words.empty()) std::memcpy(result->getPixels(), words.data(), words.size() * sizeof(Word));
    return result;
  }
  // This overload lets calls like image(format, w, h) skip the template argument. It only
  // zero-fills the image.
  RefPointer<CSoftwareImage> image(ColorFormat format, int32_t width, int32_t height) {
    return image<uint32_t>(format, width, height);
  }

  RefPointer<CD3D8DriverTexture> texture(CSoftwareImage* source) {
    return RefPointer<CD3D8DriverTexture>::adopt(new CD3D8DriverTexture(source, driver.get()));
  }
  RefPointer<CD3D8DriverTexture> renderTarget(const Dimension2d& size, ColorFormat format) {
    return RefPointer<CD3D8DriverTexture>::adopt(
        CD3D8DriverTexture::createRenderTarget(size, format, driver.get()));
  }

  static RecordingSurface8* level(const CD3D8DriverTexture& t, uint32_t index) {
    // Valid only when the texture was created; the cast assumes the recording texture type.
    return static_cast<RecordingTexture8*>(t.getD3DTexture())->level(index);
  }

  RecordingD3D8 d3d;
  RefPointer<FakeD3D8Driver> driver;
};

TEST_F(CD3D8DriverTextureTest, FormatsGiveTheirColorFormatAndBytesPerPixel) {
  struct Case {
    D3DFORMAT format;
    ColorFormat colorFormat;
    int32_t bytes;
  };
  const Case cases[] = {
      {D3DFMT_A8R8G8B8, A8R8G8B8, 4},
      {D3DFMT_X8R8G8B8, A8R8G8B8, 4},
      {D3DFMT_R8G8B8, R8G8B8, 3},
      {D3DFMT_R5G6B5, R5G6B5, 2},
      {D3DFMT_X1R5G5B5, A1R5G5B5, 2},
      {D3DFMT_A1R5G5B5, A1R5G5B5, 2},
      {D3DFMT_A4R4G4B4, A4R4G4B4, 2},
      // Any other: colour format 0 and no bytes, so the pitch is left as it was.
      {D3DFMT_A8B8G8R8, A1R5G5B5, 0},
      {D3DFMT_R32F, A1R5G5B5, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CD3D8DriverTexture::toColorFormat(c.format), c.colorFormat) << c.format;
    EXPECT_EQ(CD3D8DriverTexture::bytesPerPixel(c.format), c.bytes) << c.format;
  }
}

TEST_F(CD3D8DriverTextureTest, ImageTexturesAreManagedWithTheDeviceSizeRules) {
  struct Case {
    ColorFormat image;
    std::set<int32_t> features;
    uint32_t maxWidth;
    Dimension2d imageSize;
    Dimension2d textureSize;
    D3DFORMAT format;
    int32_t bytes;
  };
  // Traces: 100 x 50 with no features rounds each side to 128 x 64 and is then made square, giving
  // 128 x 128. Allowing non-square textures keeps 128 x 64. Allowing non-power-of-two textures
  // keeps 100 and squares it to 100 x 100. A 300 x 300 image rounds to 512 and is capped at the
  // 256 maximum. A maximum of 0 sets no cap, so 3 x 5 becomes 4 x 8 and then 8 x 8.
  const Case cases[] = {
      {A8R8G8B8, {}, 4096, {100, 50}, {128, 128}, D3DFMT_A8R8G8B8, 4},
      {R8G8B8, {kFeatureNonSquareTextures}, 4096, {100, 50}, {128, 64}, D3DFMT_R8G8B8, 3},
      {R5G6B5, {kFeatureNonPowerOfTwoTextures}, 4096, {100, 50}, {100, 100}, D3DFMT_R5G6B5, 2},
      {A1R5G5B5, {}, 256, {300, 300}, {256, 256}, D3DFMT_A1R5G5B5, 2},
      {A4R4G4B4, {}, 0, {3, 5}, {8, 8}, D3DFMT_A4R4G4B4, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.image);
    driver->features = c.features;
    driver->caps.MaxTextureWidth = c.maxWidth;
    d3d.clearCalls();
    RefPointer<CD3D8DriverTexture> t =
        texture(image(c.image, c.imageSize.width, c.imageSize.height).get());
    EXPECT_EQ(
        d3d.callsNamed("CreateTexture"),
        std::vector<D3D9Call>{d3dCall("CreateTexture", c.textureSize.width, c.textureSize.height, 1,
                                      0, c.format, D3DPOOL_MANAGED)});
    EXPECT_EQ(t->getSize(), c.textureSize);
    EXPECT_EQ(t->getImageSize(), c.imageSize);
    EXPECT_EQ(t->getColorFormat(), c.image);
    // The pitch is the texture width times the bytes per pixel, for example 128 * 4 = 512.
    EXPECT_EQ(t->getPitch(), c.textureSize.width * c.bytes);
    EXPECT_EQ(t->getDriverType(), 1);
    EXPECT_FALSE(t->isRenderTarget());
    EXPECT_FALSE(t->hasMipMaps());
    EXPECT_EQ(t->getTargetSurface(), nullptr);
  }
}

TEST_F(CD3D8DriverTextureTest, TheImageLandsInTheTopLeftCorner) {
  std::vector<uint32_t> pixels(10 * 5);
  // Each pixel holds its own index y * 10 + x, so a read value shows where the pixel came from.
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = 0xFF000000u | uint32_t(i);
  RefPointer<CD3D8DriverTexture> t = texture(image<uint32_t>(A8R8G8B8, 10, 5, pixels).get());
  EXPECT_EQ(level(*t, 0)->pixel32(0, 0), 0xFF000000u);
  // Pixel (9, 4) holds index 49. Cells past the image's 10 x 5 area in the larger texture stay 0.
  EXPECT_EQ(level(*t, 0)->pixel32(9, 4), 0xFF000000u | (4 * 10 + 9));
  EXPECT_EQ(level(*t, 0)->pixel32(10, 0), 0u);
  EXPECT_EQ(level(*t, 0)->pixel32(0, 5), 0u);
}

TEST_F(CD3D8DriverTextureTest, ARefusedFormatFallsBackOnceToSixteenBits) {
  struct Case {
    ColorFormat image;
    D3DFORMAT refused;
    std::vector<D3DFORMAT> tried;
    const char* log;
  };
  // R8G8B8 falls back to R5G6B5 and A8R8G8B8 to A1R5G5B5. A4R4G4B4 has no fallback, so one refusal
  // ends in the warning.
  const Case cases[] = {
      {R8G8B8, D3DFMT_R8G8B8, {D3DFMT_R8G8B8, D3DFMT_R5G6B5}, ""},
      {A8R8G8B8, D3DFMT_A8R8G8B8, {D3DFMT_A8R8G8B8, D3DFMT_A1R5G5B5}, ""},
      {A4R4G4B4,
       D3DFMT_A4R4G4B4,
       {D3DFMT_A4R4G4B4},
       "WRN: Could not create DIRECT3D8 Texture.\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.image);
    // Removing a format from the script makes the recording device refuse it. The format is put
    // back at the end of the case.
    d3d.script().resourceFormats.erase(c.refused);
    d3d.clearCalls();
    ::testing::internal::CaptureStdout();
    RefPointer<CD3D8DriverTexture> t = texture(image(c.image, 4, 4).get());
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.log);
    std::vector<D3DFORMAT> tried;
    for (const D3D9Call& call : d3d.callsNamed("CreateTexture"))
      tried.push_back(D3DFORMAT(uint32_t(call.args[4])));
    EXPECT_EQ(tried, c.tried);
    if (std::string(c.log).empty()) {
      EXPECT_EQ(t->getColorFormat(), CD3D8DriverTexture::toColorFormat(c.tried.back()));
      // Four pixels of a 16-bit format give a pitch of 4 * 2 = 8.
      EXPECT_EQ(t->getPitch(), 8);
    } else {
      EXPECT_EQ(t->getD3DTexture(), nullptr);
      // Without a device texture, lock gives null, and unlock and regenerateMipMapLevels must
      // still be callable.
      EXPECT_EQ(t->lock(false), nullptr);
      t->unlock();
      t->regenerateMipMapLevels();
    }
    d3d.script().resourceFormats.insert(c.refused);
  }
}

TEST_F(CD3D8DriverTextureTest, MipLevelsAreAlwaysBuiltOnTheProcessor) {
  driver->setTextureCreationFlag(kTextureCreateMipMaps, true);
  // Even a device that says it builds them itself is not asked.
  driver->features = {kFeatureAutomaticMipMaps, kFeatureNonSquareTextures};
  // 8 x 2 -> 4 x 1 -> 2 x 1 -> 1 x 1: the last two read a level one row high.
  std::vector<uint32_t> pixels(16, 0);
  // Row 0 has alpha 4x and row 1 has blue 4x. At level 1, pixel x averages the columns 2x and 2x +
  // 1 over both rows, so alpha is (8x + 8x + 4 + 0 + 0) / 4 = 4x + 1, and blue is the same.
  for (int x = 0; x < 8; ++x) {
    pixels[x] = uint32_t(x) * 0x04000000u;
    pixels[8 + x] = 0x00000004u * uint32_t(x);
  }
  RefPointer<CD3D8DriverTexture> t = texture(image<uint32_t>(A8R8G8B8, 8, 2, pixels).get());
  EXPECT_TRUE(t->hasMipMaps());
  // Level count 0 asks for the full chain. No CheckDeviceFormat call shows that automatic
  // generation is never queried.
  EXPECT_EQ(d3d.callsNamed("CreateTexture"),
            std::vector<D3D9Call>{
                d3dCall("CreateTexture", 8, 2, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED)});
  EXPECT_EQ(d3d.countOf("CheckDeviceFormat"), 0u);
  for (uint32_t x = 0; x < 4; ++x)
    EXPECT_EQ(level(*t, 1)->pixel32(x, 0), (4 * x + 1) << 24 | (4 * x + 1)) << x;
  // Levels with one row average only two pixels: level 2 gives (1 + 5) / 2 = 3 and (9 + 13) / 2 =
  // 11, and level 3 gives (3 + 11) / 2 = 7.
  EXPECT_EQ(level(*t, 2)->pixel32(0, 0), 0x03000003u);
  EXPECT_EQ(level(*t, 2)->pixel32(1, 0), 0x0B00000Bu);
  EXPECT_EQ(level(*t, 3)->pixel32(0, 0), 0x07000007u);

  // Changing level 0 and rebuilding reaches every level again.
  auto* top = static_cast<uint32_t*>(t->lock(false));
  ASSERT_NE(top, nullptr);
  // The pitch is converted from bytes to 32-bit words.
  const int32_t pitch = t->getPitch() / 4;
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 8; ++x) top[y * pitch + x] = 0x80402010u;
  t->unlock();
  t->regenerateMipMapLevels();
  // After the uniform fill every average equals the fill value, so the smallest level shows that
  // the rebuild went all the way down.
  EXPECT_EQ(level(*t, 3)->pixel32(0, 0), 0x80402010u);
}

TEST_F(CD3D8DriverTextureTest, SixteenBitMipLevelsAndFailuresUseTheSharedTexts) {
  driver->setTextureCreationFlag(kTextureCreateMipMaps, true);
  struct Case {
    ColorFormat format;
    std::vector<uint16_t> pixels;
    uint16_t level1;
    const char* call;
    std::vector<HRESULT> results;
    const char* log;
  };
  // Locking level 0 for the upload locks its surface first.
  const Case cases[] = {
      {R5G6B5, {0xFFFF, 0x0000, 0x0000, 0x0000}, 0x39E7, "", {}, ""},
      {A1R5G5B5, {0xFFFF, 0xFFFF, 0x0000, 0x0000}, 0x3DEF, "", {}, ""},
      {A4R4G4B4, {}, 0, "", {}, "WRN: Unsupported mipmap format, cannot copy.\r\n"},
      {R5G6B5,
       {},
       0,
       "Surface::LockRect",
       {D3D_OK, E_FAIL},
       "WRN: Could not lock upper texture for mip map generation\r\n"},
      {R5G6B5,
       {},
       0,
       "Surface::LockRect",
       {D3D_OK, D3D_OK, E_FAIL},
       "WRN: Could not lock lower texture for mip map generation\r\n"},
      {R5G6B5,
       {},
       0,
       "Texture::GetSurfaceLevel",
       {E_FAIL},
       "WRN: Could not get upper surface level for mip map generation\r\n"},
      {R5G6B5,
       {},
       0,
       "Texture::GetSurfaceLevel",
       {D3D_OK, E_FAIL},
       "WRN: Could not get lower surface level for mip map generation\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.log);
    // Queued results are returned by the named call in order; later calls behave normally.
    for (HRESULT result : c.results) d3d.script().queueResult(c.call, result);
    ::testing::internal::CaptureStdout();
    RefPointer<CD3D8DriverTexture> t = texture(image<uint16_t>(c.format, 2, 2, c.pixels).get());
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.log);
    // The levels exist even when filling them failed, so the texture still reports mipmaps.
    EXPECT_TRUE(t->hasMipMaps());
    if (std::string(c.log).empty()) {
      uint16_t value = 0;
      std::memcpy(&value, level(*t, 1)->pixels().data(), 2);
      EXPECT_EQ(value, c.level1);
    }
  }
}

TEST_F(CD3D8DriverTextureTest, UploadFailuresAreLoggedAndLeaveNoMipMaps) {
  driver->setTextureCreationFlag(kTextureCreateMipMaps, true);
  const std::pair<const char*, const char*> cases[] = {
      {"Texture::LockRect", "ERR: Could not lock D3D8 Texture.\r\n"},
      {"Texture::UnlockRect", "ERR: Could not unlock D3D8 Texture.\r\n"},
  };
  for (const auto& c : cases) {
    // A failed upload lock or unlock leaves no mipmaps but keeps the device texture.
    d3d.script().queueResult(c.first, E_FAIL);
    ::testing::internal::CaptureStdout();
    RefPointer<CD3D8DriverTexture> t = texture(image(A8R8G8B8, 4, 4).get());
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.second);
    EXPECT_FALSE(t->hasMipMaps());
    EXPECT_NE(t->getD3DTexture(), nullptr);
  }
}

TEST_F(CD3D8DriverTextureTest, SourceImageIsKeptUnlessTheDriverSaysToRelease) {
  RefPointer<CSoftwareImage> source = image(A8R8G8B8, 4, 4);
  {
    RefPointer<CD3D8DriverTexture> t = texture(source.get());
    EXPECT_EQ(t->getSourceImage(), source.get());
    // The test's reference plus the one the texture holds.
    EXPECT_EQ(source->getRefCount(), 2);
  }
  driver->setTextureCreationFlag(kTextureReleaseSourceImage, true);
  RefPointer<CD3D8DriverTexture> t = texture(source.get());
  EXPECT_EQ(t->getSourceImage(), nullptr);
  // Only the test's reference is left once the flag tells the texture to drop its source.
  EXPECT_EQ(source->getRefCount(), 1);
}

TEST_F(CD3D8DriverTextureTest, RenderTargetsTakeTheBackBufferFormat) {
  struct Case {
    D3DFORMAT backBuffer;
    ColorFormat asked;
    D3DFORMAT created;
    ColorFormat colorFormat;
    int32_t pitch;
    const char* log;
  };
  // The asked format is ignored; the texture is created in the back buffer's format. The 100 x 60
  // request becomes a 128 x 128 texture, square and a power of two, with a pitch of 128 times the
  // bytes per pixel.
  const Case cases[] = {
      {D3DFMT_X8R8G8B8, R5G6B5, D3DFMT_A8R8G8B8, A8R8G8B8, 128 * 4, ""},
      {D3DFMT_R5G6B5, A8R8G8B8, D3DFMT_R5G6B5, R5G6B5, 128 * 2, ""},
      {D3DFMT_X1R5G5B5, A8R8G8B8, D3DFMT_X1R5G5B5, A1R5G5B5, 128 * 2, ""},
      // A format of no known size leaves the pitch as it was; this backend cannot make it.
      {D3DFMT_A8B8G8R8, A8R8G8B8, D3DFMT_A8B8G8R8, A1R5G5B5, 0,
       "INF: Could not create render target texture\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.backBuffer);
    useBackBuffer(c.backBuffer);
    ::testing::internal::CaptureStdout();
    RefPointer<CD3D8DriverTexture> t = renderTarget(Dimension2d(100, 60), c.asked);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.log);
    // The back buffer is read once, from index 0 of the mono buffers.
    EXPECT_EQ(d3d.callsNamed("GetBackBuffer"),
              std::vector<D3D9Call>{d3dCall("GetBackBuffer", 0, D3DBACKBUFFER_TYPE_MONO)});
    EXPECT_EQ(d3d.callsNamed("CreateTexture"),
              std::vector<D3D9Call>{d3dCall("CreateTexture", 128, 128, 1, D3DUSAGE_RENDERTARGET,
                                            c.created, D3DPOOL_DEFAULT)});
    EXPECT_TRUE(t->isRenderTarget());
    EXPECT_EQ(t->getImageSize(), Dimension2d(100, 60));
    EXPECT_EQ(t->getSize(), Dimension2d(128, 128));
    EXPECT_EQ(t->getColorFormat(), c.colorFormat);
    EXPECT_EQ(t->getPitch(), c.pitch);
    EXPECT_EQ(t->getSourceImage(), nullptr);
    if (t->getD3DTexture()) {
      // A created target renders into its own level-0 surface.
      EXPECT_EQ(t->getTargetSurface(), level(*t, 0));
    } else {
      EXPECT_EQ(t->getTargetSurface(), nullptr);
      EXPECT_EQ(t->lock(true), nullptr);
    }
  }
}

TEST_F(CD3D8DriverTextureTest, RenderTargetFailuresAreLogged) {
  struct Case {
    const char* call;
    HRESULT result;
    size_t created;
    const char* log;
  };
  // When the back buffer or its description cannot be had, no texture is attempted.
  const Case cases[] = {
      {"GetBackBuffer", E_FAIL, 0,
       "WRN: Could not create RenderTarget texture: could not get BackBuffer.\r\n"},
      {"Surface::GetDesc", E_FAIL, 0,
       "WRN: Could not create RenderTarget texture: could not get BackBuffer.\r\n"},
      // Whatever the code, one text.
      {"CreateTexture", D3DERR_INVALIDCALL, 1, "INF: Could not create render target texture\r\n"},
      {"CreateTexture", D3DERR_OUTOFVIDEOMEMORY, 1,
       "INF: Could not create render target texture\r\n"},
      {"CreateTexture", E_OUTOFMEMORY, 1, "INF: Could not create render target texture\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.result);
    d3d.script().queueResult(c.call, c.result);
    d3d.clearCalls();
    ::testing::internal::CaptureStdout();
    RefPointer<CD3D8DriverTexture> t = renderTarget(Dimension2d(64, 64), A8R8G8B8);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.log);
    EXPECT_EQ(d3d.countOf("CreateTexture"), c.created);
    EXPECT_EQ(t->getD3DTexture(), nullptr);
    EXPECT_TRUE(t->isRenderTarget());
    // The rounded size is reported even though no device texture exists.
    EXPECT_EQ(t->getSize(), Dimension2d(64, 64));
  }
  // Nothing of the back buffer is kept.
  driver = nullptr;
  EXPECT_EQ(d3d.liveObjects(), 0);
}

TEST_F(CD3D8DriverTextureTest, LockingARenderTargetCopiesItIntoOneSurface) {
  RefPointer<CD3D8DriverTexture> t = renderTarget(Dimension2d(4, 4), A8R8G8B8);
  d3d.clearCalls();
  // Each pass writes a new value into level 0, and each lock must read that value back, so the
  // copy is redone on every lock.
  for (uint32_t value : {0xFF112233u, 0xFF445566u}) {
    level(*t, 0)->setPixel32(1, 2, value);
    auto* pixels = static_cast<uint32_t*>(t->lock(true));
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(pixels[2 * t->getPitch() / 4 + 1], value);
    t->unlock();
  }
  // The read-back surface is made once and reused for the second lock.
  EXPECT_EQ(d3d.callsNamed("CreateImageSurface"),
            std::vector<D3D9Call>{d3dCall("CreateImageSurface", 4, 4, D3DFMT_A8R8G8B8)});
  // The whole surface each time.
  EXPECT_EQ(d3d.callsNamed("CopyRects"),
            (std::vector<D3D9Call>{d3dCall("CopyRects", 0, 0), d3dCall("CopyRects", 0, 0)}));
  EXPECT_EQ(d3d.callsNamed("Surface::LockRect"),
            (std::vector<D3D9Call>{d3dCall("Surface::LockRect", D3DLOCK_READONLY),
                                   d3dCall("Surface::LockRect", D3DLOCK_READONLY)}));
  EXPECT_EQ(d3d.countOf("Surface::UnlockRect"), 2u);

  for (const char* failing : {"CopyRects", "Surface::LockRect"}) {
    d3d.script().queueResult(failing, E_FAIL);
    ::testing::internal::CaptureStdout();
    // A failed copy or a failed surface lock makes lock give null and log the one error text.
    EXPECT_EQ(t->lock(false), nullptr);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "ERR: Could not lock DIRECT3D8 Texture.\r\n")
        << failing;
  }
  // A read-back surface that cannot be made is the same error, and is tried again next time.
  RefPointer<CD3D8DriverTexture> other = renderTarget(Dimension2d(4, 4), A8R8G8B8);
  d3d.script().queueResult("CreateImageSurface", E_OUTOFMEMORY);
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(other->lock(true), nullptr);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "ERR: Could not lock DIRECT3D8 Texture.\r\n");
  // With no failure queued, the second lock makes the surface and succeeds.
  EXPECT_NE(other->lock(true), nullptr);
  other->unlock();
}

TEST_F(CD3D8DriverTextureTest, ATextureReleasesEverythingItMade) {
  {
    RefPointer<CD3D8DriverTexture> target = renderTarget(Dimension2d(4, 4), A8R8G8B8);
    // Locking the target creates its read-back surface, so the final check covers that surface
    // too.
    target->lock(true);
    target->unlock();
    driver->setTextureCreationFlag(kTextureCreateMipMaps, true);
    RefPointer<CD3D8DriverTexture> t = texture(image(A8R8G8B8, 4, 4).get());
    // The textures keep the device alive after the driver is gone.
    driver = nullptr;
    EXPECT_NE(d3d.device(), nullptr);
  }
  // Once both textures are gone, no recorded object is left, including the device.
  EXPECT_EQ(d3d.liveObjects(), 0);
}

}  // namespace
}  // namespace yvo
