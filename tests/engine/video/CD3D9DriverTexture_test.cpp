/*
 * Tests CD3D9DriverTexture against a recording fake of Direct3D 9. Each test builds software
 * images, wraps them in textures made through FakeD3D9Driver, then checks three things: the device
 * calls RecordingD3D9 logged, the texels written into the level surfaces and the messages printed
 * to stdout. Tests change driver features, caps and creation flags to steer the texture. They
 * script failures with queueResult, whose results are consumed by successive calls of that name,
 * or by removing a format from resourceFormats. The fixture makes a fresh driver per test, and the
 * last test checks that every device object is released at the end.
 */
#include "engine/video/CD3D9DriverTexture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/scene/NodeCreationContext.h"
#include "engine/video/CSoftwareImage.h"
#include "tests/support/direct3d/FakeD3D9Driver.h"

namespace yvo {
namespace {

// Gives each test a fresh fake driver plus helpers that build images and textures and read the
// recorded level surfaces.
class CD3D9DriverTextureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    driver = RefPointer<FakeD3D9Driver>::adopt(new FakeD3D9Driver(d3d));
    // Mipmaps start off, so CreateTexture asks for one level; tests that need a chain turn the
    // flag back on.
    driver->setTextureCreationFlag(kTextureCreateMipMaps, false);
  }

  // An image whose pixels are the words given, row after row (zero when too few).
  template <typename Word>
  RefPointer<CSoftwareImage> image(ColorFormat format, int32_t width, int32_t height,
                                   const std::vector<Word>& words = {}) {
    // The image is zeroed first so that any pixel past the given words reads 0; the words are
    // copied raw and must fit the image's data size.
    auto result = RefPointer<CSoftwareImage>::adopt(
        new CSoftwareImage(NodeCreationContext(), format, width, height));
    std::memset(result->getPixels(), 0, result->getImageDataSize());
    if (!words.empty()) std::memcpy(result->getPixels(), words.data(), words.size() * sizeof(Word));
    return result;
  }
  // Word type only matters when words are given, so this overload returns an all-zero image.
  RefPointer<CSoftwareImage> image(ColorFormat format, int32_t width, int32_t height) {
    return image<uint32_t>(format, width, height);
  }

  // adopt takes over the reference from new; the driver is passed raw and not owned by the helper.
  RefPointer<CD3D9DriverTexture> texture(CSoftwareImage* source) {
    return RefPointer<CD3D9DriverTexture>::adopt(new CD3D9DriverTexture(source, driver.get()));
  }

  // The cast holds because the fake driver's device hands out RecordingTexture9 objects; index is
  // the mip level.
  static RecordingSurface9* level(const CD3D9DriverTexture& t, uint32_t index) {
    return static_cast<RecordingTexture9*>(t.getD3DTexture())->level(index);
  }
  // Rows are found through the surface pitch, not width times two, because a recorded surface's
  // pitch may be wider than its texels.
  static uint16_t pixel16(RecordingSurface9* surface, uint32_t x, uint32_t y) {
    uint16_t value = 0;
    std::memcpy(&value, surface->pixels().data() + y * surface->pitch() + x * 2, 2);
    return value;
  }

  // Declared before driver so it is destroyed after it, since the driver is built on this object.
  RecordingD3D9 d3d;
  RefPointer<FakeD3D9Driver> driver;
};

// With no features the larger side is rounded up to a power of two and used for both sides: 100 x
// 50 becomes 128 x 128. Non-square alone gives 128 x 64; non-power-of-two alone gives 100 x 100. A
// max width of 256 clamps 512 to 256, while a max of 0 sets no limit, so 300 x 20 becomes 512 x
// 512.
TEST_F(CD3D9DriverTextureTest, SizeFollowsTheDeviceRules) {
  struct Case {
    std::set<int32_t> features;
    uint32_t maxWidth;
    Dimension2d image;
    Dimension2d texture;
  };
  const Case cases[] = {
      {{}, 4096, {100, 50}, {128, 128}},
      {{kFeatureNonSquareTextures}, 4096, {100, 50}, {128, 64}},
      {{kFeatureNonPowerOfTwoTextures}, 4096, {100, 50}, {100, 100}},
      {{kFeatureNonSquareTextures, kFeatureNonPowerOfTwoTextures}, 4096, {100, 50}, {100, 50}},
      {{}, 256, {300, 300}, {256, 256}},
      {{}, 0, {300, 20}, {512, 512}},
      {{}, 4096, {1, 1}, {1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.image.width);
    driver->features = c.features;
    driver->caps.MaxTextureWidth = c.maxWidth;
    // Keeps only this case's CreateTexture in the log so the single-call comparison below holds.
    d3d.clearCalls();
    RefPointer<CD3D9DriverTexture> t =
        texture(image(A8R8G8B8, c.image.width, c.image.height).get());
    EXPECT_EQ(t->getSize(), c.texture);
    EXPECT_EQ(t->getImageSize(), c.image);
    // The pitch follows the texture width, not the image width: 128 texels times 4 bytes is 512.
    EXPECT_EQ(t->getPitch(), c.texture.width * 4);
    EXPECT_EQ(t->getColorFormat(), A8R8G8B8);
    EXPECT_FALSE(t->hasMipMaps());
    EXPECT_FALSE(t->isRenderTarget());
    EXPECT_EQ(t->getDriverType(), 2);
    EXPECT_EQ(t->getTargetSurface(), nullptr);
    // One level and usage 0 in the managed pool, because mipmaps are off and this is not a render
    // target.
    EXPECT_EQ(d3d.callsNamed("CreateTexture"),
              std::vector<D3D9Call>{d3dCall("CreateTexture", c.texture.width, c.texture.height, 1,
                                            0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED)});
  }
}

TEST_F(CD3D9DriverTextureTest, TheImageLandsInTheTopLeftCornerUnlessTheTextureIsTooSmall) {
  std::vector<uint32_t> pixels(100 * 50);
  // Each texel carries its own index in the low bits under a full alpha, so the checks below can
  // tell where it landed: (99, 49) holds index 49 * 100 + 99 = 4999.
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = 0xFF000000u | uint32_t(i);
  RefPointer<CD3D9DriverTexture> t = texture(image<uint32_t>(A8R8G8B8, 100, 50, pixels).get());
  RecordingSurface9* top = level(*t, 0);
  EXPECT_EQ(top->pixel32(0, 0), 0xFF000000u);
  EXPECT_EQ(top->pixel32(99, 49), 0xFF000000u | (49 * 100 + 99));
  // Texels right of or below the 100 x 50 image stay zero.
  EXPECT_EQ(top->pixel32(100, 0), 0u);
  EXPECT_EQ(top->pixel32(0, 50), 0u);

  // A 64 cap makes the texture smaller than the image on both sides; the image is then not copied
  // at all, so every byte of level 0 stays zero.
  driver->caps.MaxTextureWidth = 64;
  RefPointer<CD3D9DriverTexture> small = texture(image<uint32_t>(A8R8G8B8, 100, 50, pixels).get());
  EXPECT_EQ(small->getSize(), Dimension2d(64, 64));
  const std::vector<uint8_t>& bytes = level(*small, 0)->pixels();
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), 0), std::ptrdiff_t(bytes.size()));
}

// A refused 24-bit or 32-bit format is retried once at a 16-bit format. A4R4G4B4 is not retried,
// and the texture is left without a Direct3D texture. Lock then returns null, and unlock and mip
// regeneration on it must still return without touching the device.
TEST_F(CD3D9DriverTextureTest, ARefusedFormatFallsBackOnceToSixteenBits) {
  struct Case {
    ColorFormat image;
    D3DFORMAT refused;
    std::vector<D3DFORMAT> tried;
    ColorFormat result;  // -1: no texture
  };
  const Case cases[] = {
      {R8G8B8, D3DFMT_R8G8B8, {D3DFMT_R8G8B8, D3DFMT_R5G6B5}, R5G6B5},
      {A8R8G8B8, D3DFMT_A8R8G8B8, {D3DFMT_A8R8G8B8, D3DFMT_A1R5G5B5}, A1R5G5B5},
      {A4R4G4B4, D3DFMT_A4R4G4B4, {D3DFMT_A4R4G4B4}, ColorFormat(-1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.image);
    // Erasing the format makes the fake refuse it; it is put back at the end of the case so later
    // cases see it again.
    d3d.script().resourceFormats.erase(c.refused);
    d3d.clearCalls();
    ::testing::internal::CaptureStdout();
    RefPointer<CD3D9DriverTexture> t = texture(image(c.image, 4, 4).get());
    const std::string log = ::testing::internal::GetCapturedStdout();
    std::vector<D3DFORMAT> tried;
    // Argument 4 of the recorded CreateTexture call is the requested format.
    for (const D3D9Call& call : d3d.callsNamed("CreateTexture"))
      tried.push_back(D3DFORMAT(uint32_t(call.args[4])));
    EXPECT_EQ(tried, c.tried);
    if (c.result == ColorFormat(-1)) {
      EXPECT_EQ(t->getD3DTexture(), nullptr);
      EXPECT_EQ(log, "WRN: Could not create DIRECT3D9 Texture.\r\n");
      EXPECT_EQ(t->lock(false), nullptr);
      t->unlock();
      t->regenerateMipMapLevels();
    } else {
      EXPECT_NE(t->getD3DTexture(), nullptr);
      EXPECT_EQ(t->getColorFormat(), c.result);
      // 4 texels at the 16-bit fallback format give 8 bytes per row.
      EXPECT_EQ(t->getPitch(), 8);
      EXPECT_EQ(log, "");
    }
    d3d.script().resourceFormats.insert(c.refused);
  }
}

TEST_F(CD3D9DriverTextureTest, MipLevelsAreBoxFilteredForThreeFormats) {
  driver->setTextureCreationFlag(kTextureCreateMipMaps, true);
  // 32 bits: each byte channel averaged and truncated.
  {
    // Level 1 (0, 0) averages 0x10, 0x30, 0x50, 0x70 to 0x40 in the top byte, and 0x40, 0x60,
    // 0x80, 0x00 to 0x48 in the low byte. Level 2's low byte is (0x48 + 0 + 0 + 3) / 4 = 0x12,
    // with the remainder dropped.
    const std::vector<uint32_t> pixels = {0x10203040, 0x30405060, 0xFF000000, 0xFF000000,  //
                                          0x50607080, 0x70809000, 0xFF000000, 0xFF000000,  //
                                          0x00FF0000, 0x00FF0000, 0x0000FF03, 0x0000FF03,  //
                                          0x00FF0000, 0x00FF0000, 0x0000FF03, 0x0000FF03};
    RefPointer<CD3D9DriverTexture> t = texture(image<uint32_t>(A8R8G8B8, 4, 4, pixels).get());
    EXPECT_TRUE(t->hasMipMaps());
    // Argument 2 is the level count, and 0 asks for the full chain.
    EXPECT_EQ(d3d.callsNamed("CreateTexture")[0].args[2], 0.0);
    EXPECT_EQ(level(*t, 1)->pixel32(0, 0), 0x40506048u);
    EXPECT_EQ(level(*t, 1)->pixel32(1, 0), 0xFF000000u);
    EXPECT_EQ(level(*t, 1)->pixel32(0, 1), 0x00FF0000u);
    EXPECT_EQ(level(*t, 1)->pixel32(1, 1), 0x0000FF03u);
    EXPECT_EQ(level(*t, 2)->pixel32(0, 0), 0x4F535712u);
  }
  // R5G6B5: channels widened by shifting, alpha ignored.
  {
    // Widened, 0xFFFF is 248, 252, 248, which averages with three zeros to 62, 63, 62. Narrowed
    // back that is 7, 15, 7, or 0x39E7. A second pass gives 1, 3, 1, or 0x0861.
    const std::vector<uint16_t> pixels = {0xFFFF, 0x0000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    RefPointer<CD3D9DriverTexture> t = texture(image<uint16_t>(R5G6B5, 4, 4, pixels).get());
    EXPECT_EQ(t->getColorFormat(), R5G6B5);
    EXPECT_EQ(pixel16(level(*t, 1), 0, 0), 0x39E7);
    EXPECT_EQ(pixel16(level(*t, 2), 0, 0), 0x0861);
  }
  // A1R5G5B5: five-bit channels widened with their top bits, alpha from the average's top bit.
  {
    // Five-bit 31 widens to 255 and averages with two zeros to 127, narrowing to 15 per channel,
    // or 0x3DEF. Three set alpha bits of four keep alpha set, as in 0x8000, while two of four
    // clear it. Level 2 blue is (123 + 255) / 4 = 94, narrowed to 11, giving 0x0C6B.
    const std::vector<uint16_t> pixels = {0xFFFF, 0xFFFF, 0x8000, 0x8000,  //
                                          0x0000, 0x0000, 0x8000, 0x0000,  //
                                          0x801F, 0x801F, 0x0000, 0x0000,  //
                                          0x801F, 0x801F, 0x0000, 0x0000};
    RefPointer<CD3D9DriverTexture> t = texture(image<uint16_t>(A1R5G5B5, 4, 4, pixels).get());
    EXPECT_EQ(t->getColorFormat(), A1R5G5B5);
    EXPECT_EQ(pixel16(level(*t, 1), 0, 0), 0x3DEF);
    EXPECT_EQ(pixel16(level(*t, 1), 1, 0), 0x8000);
    EXPECT_EQ(pixel16(level(*t, 1), 0, 1), 0x801F);
    EXPECT_EQ(pixel16(level(*t, 2), 0, 0), 0x0C6B);
  }
  // Every level is filled on the CPU by the filter above; the device's own sub-level generation is
  // never asked for.
  EXPECT_EQ(d3d.countOf("Texture::GenerateMipSubLevels"), 0u);
}

TEST_F(CD3D9DriverTextureTest, LevelsOnePixelHighReadTheirLastRowAgain) {
  driver->setTextureCreationFlag(kTextureCreateMipMaps, true);
  // Non-square support keeps the texture 8 x 2, so its chain reaches a level one pixel high.
  driver->features = {kFeatureNonSquareTextures};
  // 8 x 2 -> 4 x 1 -> 2 x 1 -> 1 x 1: the last two read a level one row high.
  std::vector<uint32_t> pixels(16, 0);
  for (int x = 0; x < 8; ++x) {
    // Row 0 holds the values only in alpha and row 1 only in blue, so each output channel shows
    // which row it was averaged from.
    pixels[x] = uint32_t(x) * 0x04000000u;
    pixels[8 + x] = 0x00000004u * uint32_t(x);
  }
  RefPointer<CD3D9DriverTexture> t = texture(image<uint32_t>(A8R8G8B8, 8, 2, pixels).get());
  EXPECT_EQ(t->getSize(), Dimension2d(8, 2));
  // Level 1 pixel x averages alphas 8x and 8x + 4 of row 0 and blues 8x and 8x + 4 of row 1.
  for (uint32_t x = 0; x < 4; ++x)
    EXPECT_EQ(level(*t, 1)->pixel32(x, 0), (4 * x + 1) << 24 | (4 * x + 1)) << x;
  // From 4 x 1 its only row is read twice: (1 + 5) / 2 and (9 + 13) / 2, then (3 + 11) / 2.
  EXPECT_EQ(level(*t, 2)->pixel32(0, 0), 0x03000003u);
  EXPECT_EQ(level(*t, 2)->pixel32(1, 0), 0x0B00000Bu);
  EXPECT_EQ(level(*t, 3)->pixel32(0, 0), 0x07000007u);
}

// The filter handles only the three formats above, so the others log a warning. Every failure here
// still leaves hasMipMaps true, because the texture was made with a chain.
TEST_F(CD3D9DriverTextureTest, MipLevelFailuresAreLogged) {
  driver->setTextureCreationFlag(kTextureCreateMipMaps, true);
  struct Case {
    ColorFormat format;
    const char* queued;
    const char* log;
  };
  const Case cases[] = {
      {A4R4G4B4, nullptr, "WRN: Unsupported mipmap format, cannot copy.\r\n"},
      {R8G8B8, nullptr, "WRN: Unsupported mipmap format, cannot copy.\r\n"},
      {A8R8G8B8, "Surface::LockRect",
       "WRN: Could not lock upper texture for mip map generation\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.log);
    // Locking level 0 for the upload comes first.
    if (c.queued) {
      // Only the second surface lock, the upper level for mip generation, fails.
      d3d.script().queueResult(c.queued, D3D_OK);
      d3d.script().queueResult(c.queued, E_FAIL);
    }
    ::testing::internal::CaptureStdout();
    RefPointer<CD3D9DriverTexture> t = texture(image(c.format, 2, 2).get());
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.log);
    EXPECT_TRUE(t->hasMipMaps());
  }
  // A lower level to lock that cannot be had.
  d3d.script().queueResult("Texture::GetSurfaceLevel", D3D_OK);
  d3d.script().queueResult("Texture::GetSurfaceLevel", E_FAIL);
  ::testing::internal::CaptureStdout();
  RefPointer<CD3D9DriverTexture> t = texture(image(A8R8G8B8, 2, 2).get());
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "WRN: Could not get lower surface level for mip map generation\r\n");
  EXPECT_TRUE(t->hasMipMaps());
}

// A failed lock or unlock while uploading the image logs an error and leaves no mipmaps, but the
// Direct3D texture is kept.
TEST_F(CD3D9DriverTextureTest, UploadFailuresLeaveNoMipMaps) {
  driver->setTextureCreationFlag(kTextureCreateMipMaps, true);
  const std::pair<const char*, const char*> cases[] = {
      {"Texture::LockRect", "ERR: Could not lock D3D9 Texture.\r\n"},
      {"Texture::UnlockRect", "ERR: Could not unlock D3D9 Texture.\r\n"},
  };
  for (const auto& c : cases) {
    d3d.script().queueResult(c.first, E_FAIL);
    ::testing::internal::CaptureStdout();
    RefPointer<CD3D9DriverTexture> t = texture(image(A8R8G8B8, 4, 4).get());
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.second);
    EXPECT_FALSE(t->hasMipMaps());
    EXPECT_NE(t->getD3DTexture(), nullptr);
  }
}

TEST_F(CD3D9DriverTextureTest, LockingAnImageTextureGivesLevelZero) {
  RefPointer<CD3D9DriverTexture> t = texture(image(A8R8G8B8, 4, 4).get());
  d3d.clearCalls();
  // A read-only lock of an image texture maps level 0 of the texture with D3DLOCK_READONLY, and
  // its pointer is the level's own pixel memory.
  void* pixels = t->lock(true);
  EXPECT_EQ(pixels, level(*t, 0)->pixels().data());
  t->unlock();
  EXPECT_EQ(d3d.callsNamed("Texture::LockRect"),
            std::vector<D3D9Call>{d3dCall("Texture::LockRect", 0, D3DLOCK_READONLY)});
  EXPECT_EQ(d3d.countOf("Texture::UnlockRect"), 1u);

  d3d.script().queueResult("Texture::LockRect", E_FAIL);
  ::testing::internal::CaptureStdout();
  // A failed lock returns null and logs one error.
  EXPECT_EQ(t->lock(false), nullptr);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "ERR: Could not lock DIRECT3D9 Texture.\r\n");
}

TEST_F(CD3D9DriverTextureTest, SourceImageIsKeptUnlessTheDriverSaysToRelease) {
  RefPointer<CSoftwareImage> source = image(A8R8G8B8, 4, 4);
  {
    RefPointer<CD3D9DriverTexture> t = texture(source.get());
    EXPECT_EQ(t->getSourceImage(), source.get());
    // The texture holds a second reference to its source until releaseSourceImage drops it.
    EXPECT_EQ(source->getRefCount(), 2);
    t->releaseSourceImage();
    EXPECT_EQ(t->getSourceImage(), nullptr);
    EXPECT_EQ(source->getRefCount(), 1);
  }
  // With this flag the texture drops the source during construction, so it never holds a
  // reference.
  driver->setTextureCreationFlag(kTextureReleaseSourceImage, true);
  RefPointer<CD3D9DriverTexture> t = texture(source.get());
  EXPECT_EQ(t->getSourceImage(), nullptr);
  EXPECT_EQ(source->getRefCount(), 1);
  // Also after a failed creation.
  d3d.script().queueResult("CreateTexture", E_FAIL);
  ::testing::internal::CaptureStdout();
  // A4R4G4B4 has no 16-bit retry, so the one queued failure is enough to leave this texture
  // without a Direct3D texture.
  RefPointer<CD3D9DriverTexture> failed = texture(image(A4R4G4B4, 4, 4).get());
  ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(failed->getSourceImage(), nullptr);
}

// Render targets use usage D3DUSAGE_RENDERTARGET in the default pool, and 100 x 60 rounds to 128 x
// 128. Each failing HRESULT logs its own message, with no suffix for E_FAIL. A4R4G4B4 is passed as
// D3DFMT_UNKNOWN. A failed target still reports its sizes and colour format.
TEST_F(CD3D9DriverTextureTest, RenderTargetsLiveInTheDefaultPool) {
  struct Case {
    int32_t format;
    HRESULT queued;
    D3DFORMAT d3dFormat;
    ColorFormat colorFormat;
    const char* log;
  };
  const Case cases[] = {
      {A8R8G8B8, D3D_OK, D3DFMT_A8R8G8B8, A8R8G8B8, ""},
      {R5G6B5, D3D_OK, D3DFMT_R5G6B5, R5G6B5, ""},
      {CD3D9DriverTexture::kBackBufferFormat, D3D_OK, D3DFMT_X8R8G8B8, R8G8B8, ""},
      {A4R4G4B4, D3D_OK, D3DFMT_UNKNOWN, A4R4G4B4,
       "INF: Could not create render target texture: Invalid Call\r\n"},
      {A8R8G8B8, D3DERR_OUTOFVIDEOMEMORY, D3DFMT_A8R8G8B8, A8R8G8B8,
       "INF: Could not create render target texture: Out of Video Memory\r\n"},
      {A8R8G8B8, E_OUTOFMEMORY, D3DFMT_A8R8G8B8, A8R8G8B8,
       "INF: Could not create render target texture: Out of Memory\r\n"},
      {A8R8G8B8, E_FAIL, D3DFMT_A8R8G8B8, A8R8G8B8,
       "INF: Could not create render target texture\r\n"},
  };
  // The kBackBufferFormat case takes both its Direct3D format and its colour format from these two
  // fields.
  driver->backBufferFormat = D3DFMT_X8R8G8B8;
  driver->backBufferColorFormat = R8G8B8;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.log);
    if (c.queued != D3D_OK) d3d.script().queueResult("CreateTexture", c.queued);
    d3d.clearCalls();
    ::testing::internal::CaptureStdout();
    RefPointer<CD3D9DriverTexture> t =
        RefPointer<CD3D9DriverTexture>::adopt(CD3D9DriverTexture::createRenderTarget(
            Dimension2d(100, 60), ColorFormat(c.format), driver.get()));
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.log);
    EXPECT_EQ(d3d.callsNamed("CreateTexture"),
              std::vector<D3D9Call>{d3dCall("CreateTexture", 128, 128, 1, D3DUSAGE_RENDERTARGET,
                                            c.d3dFormat, D3DPOOL_DEFAULT)});
    EXPECT_TRUE(t->isRenderTarget());
    EXPECT_EQ(t->getImageSize(), Dimension2d(100, 60));
    EXPECT_EQ(t->getSize(), Dimension2d(128, 128));
    EXPECT_EQ(t->getColorFormat(), c.colorFormat);
    EXPECT_EQ(t->getSourceImage(), nullptr);
    // The texture exists exactly when nothing was logged.
    EXPECT_EQ(t->getD3DTexture() != nullptr, std::string(c.log).empty());
    if (t->getD3DTexture()) {
      EXPECT_EQ(t->getTargetSurface(), level(*t, 0));
    } else {
      EXPECT_EQ(t->getTargetSurface(), nullptr);
      EXPECT_EQ(t->lock(true), nullptr);
    }
  }
}

// A render target is read back by copying it into a system-memory surface of the same size and
// format. That surface is made on the first lock and reused, while GetRenderTargetData runs on
// every lock.
TEST_F(CD3D9DriverTextureTest, LockingARenderTargetReadsItBackThroughOneSurface) {
  RefPointer<CD3D9DriverTexture> t = RefPointer<CD3D9DriverTexture>::adopt(
      CD3D9DriverTexture::createRenderTarget(Dimension2d(4, 4), A8R8G8B8, driver.get()));
  level(*t, 0)->setPixel32(1, 2, 0xFF112233u);
  d3d.clearCalls();
  for (int i = 0; i < 2; ++i) {
    auto* pixels = static_cast<uint32_t*>(t->lock(true));
    ASSERT_NE(pixels, nullptr);
    // At 4 texels of 4 bytes per row, pixel (1, 2) is word 2 * 4 + 1.
    EXPECT_EQ(pixels[2 * 4 + 1], 0xFF112233u);
    t->unlock();
  }
  EXPECT_EQ(d3d.callsNamed("CreateOffscreenPlainSurface"),
            std::vector<D3D9Call>{
                d3dCall("CreateOffscreenPlainSurface", 4, 4, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM)});
  EXPECT_EQ(d3d.countOf("GetRenderTargetData"), 2u);
  EXPECT_EQ(d3d.countOf("Surface::UnlockRect"), 2u);
  // A read-back that fails is one error and no pixels.
  d3d.script().queueResult("GetRenderTargetData", E_FAIL);
  ::testing::internal::CaptureStdout();
  // A failed read-back returns null from lock and logs one error.
  EXPECT_EQ(t->lock(false), nullptr);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "ERR: Could not lock DIRECT3D9 Texture.\r\n");
}

// Covers a render target after its read-back surface exists and an image texture; once both and
// the driver are gone, no recorded object remains.
TEST_F(CD3D9DriverTextureTest, ATextureReleasesEverythingItMade) {
  {
    RefPointer<CD3D9DriverTexture> t = RefPointer<CD3D9DriverTexture>::adopt(
        CD3D9DriverTexture::createRenderTarget(Dimension2d(4, 4), A8R8G8B8, driver.get()));
    t->lock(true);
    t->unlock();
    RefPointer<CD3D9DriverTexture> image = texture(this->image(A8R8G8B8, 4, 4).get());
    // The textures keep the device alive after the driver is gone.
    driver = nullptr;
    // Each texture keeps its own reference to the device, so dropping the driver must not free it.
    EXPECT_NE(d3d.device(), nullptr);
  }
  EXPECT_EQ(d3d.liveObjects(), 0);
}

}  // namespace
}  // namespace yvo
