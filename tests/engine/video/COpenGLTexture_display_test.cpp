/*
 * Checks COpenGLTexture in a real GL window. Textures are created from software images through the
 * driver, and their sizes, formats, pixels, mip levels and reference counts are compared with the
 * source image. gradient makes an image whose every pixel encodes its own position, and readBack
 * pulls one level out of GL as 32-bit words. lock and unlock work on the texture's own copy of the
 * pixels. Texture-creation flags and feature switches set on the driver change how later textures
 * are made.
 */
#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/video/COpenGLTexture.h"
#include "engine/video/CSoftwareImage.h"
#include "tests/support/OpenGLWindowTest.h"

namespace yvo {
namespace {

class COpenGLTextureDisplayTest : public test::OpenGLWindowTest {
 protected:
  // An A8R8G8B8 image whose pixel (x, y) is 0xFF000000 | (x << 16) | (y << 8) | 0x40.
  static CSoftwareImage* gradient(int32_t width, int32_t height) {
    // The new image starts with the caller's reference, which the test must release.
    CSoftwareImage* image = new CSoftwareImage(NodeCreationContext(), A8R8G8B8, width, height);
    for (int32_t y = 0; y < height; ++y) {
      // Rows are located by pitch, so any padding at the end of a row is skipped.
      uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(image->getPixels()) +
                                                  y * image->getPitch());
      for (int32_t x = 0; x < width; ++x)
        row[x] = 0xFF000000u | (uint32_t(x) << 16) | (uint32_t(y) << 8) | 0x40u;
    }
    return image;
  }

  RefPointer<COpenGLTexture> make(CSoftwareImage* image) {
    // Adopts the reference that createTextureFromImage returns, so the RefPointer releases it.
    return RefPointer<COpenGLTexture>::adopt(
        static_cast<COpenGLTexture*>(driver->createTextureFromImage(image)));
  }

  // Level 0 of the texture as A8R8G8B8 words, rows top first.
  static std::vector<uint32_t> readBack(const COpenGLTexture* texture, GLint level = 0) {
    // Binding first makes the level queries and the readback apply to this texture.
    glBindTexture(GL_TEXTURE_2D, texture->getOpenGLTextureName());
    GLint width = 0, height = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &height);
    std::vector<uint32_t> pixels(size_t(width) * size_t(height));
    // An alignment of 1 packs rows tightly, matching the vector's width-times-height size.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    if (!pixels.empty())
      glGetTexImage(GL_TEXTURE_2D, level, GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
  }
};

TEST_F(COpenGLTextureDisplayTest, ImagePixelsArriveInTheTextureAndLockReadsThemBack) {
  CSoftwareImage* image = gradient(8, 4);
  RefPointer<COpenGLTexture> texture = make(image);
  ASSERT_NE(texture.get(), nullptr);
  // An 8 by 4 image needs no resizing, so the image and texture sizes agree.
  EXPECT_EQ(texture->getImageSize(), Dimension2d(8, 4));
  EXPECT_EQ(texture->getSize(), Dimension2d(8, 4));
  EXPECT_EQ(texture->getColorFormat(), A8R8G8B8);
  EXPECT_EQ(texture->getPixelType(), GLenum(GL_UNSIGNED_INT_8_8_8_8_REV));
  EXPECT_EQ(texture->getSourceImage(), image);
  // The pitch reads 0 until the texture is locked.
  EXPECT_EQ(texture->getPitch(), 0);
  EXPECT_FALSE(texture->isRenderTarget());

  // Passing true gives a view whose changes are not uploaded on unlock.
  const uint32_t* pixels = static_cast<const uint32_t*>(texture->lock(true));
  ASSERT_NE(pixels, nullptr);
  // Eight pixels of 4 bytes each make 32 bytes per row.
  EXPECT_EQ(texture->getPitch(), 32);
  EXPECT_EQ(pixels[0], 0xFF000040u);
  // x = 5 and y = 3 give 0xFF000000 | 0x050000 | 0x0300 | 0x40 = 0xFF050340, found at index 3 * 8
  // + 5.
  EXPECT_EQ(pixels[3 * 8 + 5], 0xFF050340u);  // bottom row stays at the bottom
  texture->unlock();
  image->release();
}

TEST_F(COpenGLTextureDisplayTest, EveryImageFormatUploadsToTheSameColours) {
  struct Case {
    ColorFormat format;
    Color color;      // written through the image
    uint32_t expect;  // read back as 0xRRGGBB
  };
  const Case cases[] = {
      {R8G8B8, Color(255, 0x12, 0x34, 0x56), 0x123456u},
      {R5G6B5, Color(255, 0xFF, 0x00, 0x00), 0xFF0000u},
      {R5G6B5, Color(255, 0x00, 0x00, 0xFF), 0x0000FFu},
      {A1R5G5B5, Color(255, 0x00, 0xFF, 0x00), 0x00FF00u},
      {A4R4G4B4, Color(255, 0x88, 0x44, 0xFF), 0x8844FFu},
  };
  for (const Case& c : cases) {
    // An odd width, so rows of three-byte pixels are not four-byte aligned.
    CSoftwareImage* image = new CSoftwareImage(NodeCreationContext(), c.format, 3, 2);
    // The loop writes all six pixels as consecutive red, green and blue byte triples.
    if (c.format == R8G8B8) {
      uint8_t* bytes = static_cast<uint8_t*>(image->getPixels());
      for (int32_t i = 0; i < 6; ++i) {
        bytes[i * 3] = uint8_t(c.color.getRed());
        bytes[i * 3 + 1] = uint8_t(c.color.getGreen());
        bytes[i * 3 + 2] = uint8_t(c.color.getBlue());
      }
    } else {
      image->fill(c.color);
    }
    RefPointer<COpenGLTexture> texture = make(image);
    // Released straight away; the texture holds its own reference unless told to give it back.
    image->release();
    EXPECT_EQ(texture->getColorFormat(), c.format);
    // A mismatch between upload format and type would show up here as a GL error.
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << int(c.format);
    const std::vector<uint32_t> pixels = readBack(texture.get());
    ASSERT_EQ(pixels.size(), 6u) << int(c.format);
    // Only the colour is compared. 0xFF and 0x00 survive 5 and 6 bits, and 0x88, 0x44 and 0xFF
    // survive 4 bits because each is one nibble repeated.
    for (uint32_t pixel : pixels) EXPECT_EQ(pixel & 0xFFFFFFu, c.expect) << int(c.format);
  }
}

TEST_F(COpenGLTextureDisplayTest, SizeFollowsPowerOfTwoAndSquareSupport) {
  struct Case {
    uint8_t nonPowerOfTwo;
    uint8_t nonSquare;
    Dimension2d size;
  };
  // Without non-power-of-two support, 100 by 30 rounds up to 128 by 32. Forced square, it becomes
  // 128 by 128, and with support it stays 100 by 30.
  const Case cases[] = {
      {0, 1, Dimension2d(128, 32)}, {0, 0, Dimension2d(128, 128)}, {1, 1, Dimension2d(100, 30)}};
  CSoftwareImage* image = gradient(100, 30);
  for (const Case& c : cases) {
    driver->setFeatureEnabled(kFeatureNonPowerOfTwoTextures, c.nonPowerOfTwo);
    driver->setFeatureEnabled(kFeatureNonSquareTextures, c.nonSquare);
    // Skips the case when the driver cannot turn the feature on.
    if (c.nonPowerOfTwo && !driver->queryFeature(kFeatureNonPowerOfTwoTextures)) continue;
    RefPointer<COpenGLTexture> texture = make(image);
    EXPECT_EQ(texture->getSize(), c.size);
    EXPECT_EQ(texture->getImageSize(), Dimension2d(100, 30));
    // The image is stretched over the whole texture.
    const std::vector<uint32_t> pixels = readBack(texture.get());
    ASSERT_EQ(pixels.size(), size_t(c.size.width) * size_t(c.size.height));
    // The last texel is the image's bottom-right pixel at x = 99, y = 29: 0xFF000000 | 0x630000 |
    // 0x1D00 | 0x40.
    EXPECT_EQ(pixels.back(), 0xFF631D40u);
  }
  image->release();
}

TEST_F(COpenGLTextureDisplayTest, SixteenBitFlagTurnsThirtyTwoBitImagesIntoFourFourFourFour) {
  // The flag stays set for every texture made later in this test.
  driver->setTextureCreationFlag(kTextureAlways16Bit, true);
  CSoftwareImage* image = new CSoftwareImage(NodeCreationContext(), A8R8G8B8, 2, 2);
  // The colour arguments are alpha, red, green and blue.
  image->fill(Color(0xFF, 0x88, 0x44, 0xCC));
  RefPointer<COpenGLTexture> texture = make(image);
  image->release();
  EXPECT_EQ(texture->getColorFormat(), A4R4G4B4);
  EXPECT_EQ(texture->getPixelType(), GLenum(GL_UNSIGNED_SHORT_4_4_4_4_REV));
  // Both hex digits of each channel are equal, so the 4-bit round trip returns the same word.
  EXPECT_EQ(readBack(texture.get())[0], 0xFF8844CCu);
}

TEST_F(COpenGLTextureDisplayTest, ReleasingTheSourceImageGivesItsReferenceBack) {
  CSoftwareImage* image = gradient(4, 4);
  // Taken before any texture exists, so the later counts show exactly the textures' own
  // references.
  const int32_t before = image->getRefCount();
  driver->setTextureCreationFlag(kTextureReleaseSourceImage, true);
  RefPointer<COpenGLTexture> released = make(image);
  EXPECT_EQ(released->getSourceImage(), nullptr);
  // With the flag set, the texture gives up the image reference it took, leaving the count as
  // before.
  EXPECT_EQ(image->getRefCount(), before);

  driver->setTextureCreationFlag(kTextureReleaseSourceImage, false);
  RefPointer<COpenGLTexture> kept = make(image);
  EXPECT_EQ(kept->getSourceImage(), image);
  // Without the flag, the texture holds one extra reference until releaseSourceImage returns it.
  EXPECT_EQ(image->getRefCount(), before + 1);
  kept->releaseSourceImage();
  EXPECT_EQ(kept->getSourceImage(), nullptr);
  EXPECT_EQ(image->getRefCount(), before);
  image->release();
}

TEST_F(COpenGLTextureDisplayTest, OnlyAWritingLockUploadsOnUnlock) {
  CSoftwareImage* image = gradient(2, 2);
  RefPointer<COpenGLTexture> texture = make(image);
  image->release();

  uint32_t* pixels = static_cast<uint32_t*>(texture->lock(true));
  ASSERT_NE(pixels, nullptr);
  pixels[0] = 0xFFABCDEFu;
  texture->unlock();
  // The write made under lock(true) never reached GL.
  EXPECT_EQ(readBack(texture.get())[0], 0xFF000040u);

  // lock(false) makes unlock upload the copy.
  pixels = static_cast<uint32_t*>(texture->lock(false));
  ASSERT_NE(pixels, nullptr);
  pixels[0] = 0xFFABCDEFu;
  texture->unlock();
  const std::vector<uint32_t> after = readBack(texture.get());
  EXPECT_EQ(after[0], 0xFFABCDEFu);
  // The round trip keeps the rows where they were.
  EXPECT_EQ(after[2], 0xFF000140u);
  // x = 1, y = 1 gives 0xFF010140, so the second row came back as the second row.
  EXPECT_EQ(after[3], 0xFF010140u);
}

TEST_F(COpenGLTextureDisplayTest, MipLevelsAreBuiltFromTheSourceDownToOnePixel) {
  // With automatic mip maps off, the texture has to build its levels itself.
  driver->setFeatureEnabled(kFeatureAutomaticMipMaps, 0);
  CSoftwareImage* image = new CSoftwareImage(NodeCreationContext(), A8R8G8B8, 8, 2);
  image->fill(Color(0xFF, 0x20, 0x40, 0x60));
  RefPointer<COpenGLTexture> texture = make(image);
  image->release();
  ASSERT_TRUE(texture->hasMipMaps());
  glBindTexture(GL_TEXTURE_2D, texture->getOpenGLTextureName());
  // Each level halves both sides with a floor of 1, so 8 by 2 goes to 4 by 1, then 2 by 1, then 1
  // by 1.
  const Dimension2d levels[] = {Dimension2d(4, 1), Dimension2d(2, 1), Dimension2d(1, 1)};
  for (GLint level = 1; level <= 3; ++level) {
    GLint width = 0, height = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &height);
    EXPECT_EQ(Dimension2d(width, height), levels[level - 1]) << level;
    // A uniform image gives the same colour at every level.
    EXPECT_EQ(readBack(texture.get(), level)[0], 0xFF204060u) << level;
  }
}

TEST_F(COpenGLTextureDisplayTest, AnEmptyImageGivesAnEmptyTextureWithOneError) {
  CSoftwareImage* image = new CSoftwareImage(NodeCreationContext(), A8R8G8B8, 0, 0);
  ::testing::internal::CaptureStdout();
  RefPointer<COpenGLTexture> texture = make(image);
  const std::string log = ::testing::internal::GetCapturedStdout();
  image->release();
  ASSERT_NE(texture.get(), nullptr);
  // Exactly one error line is written, yet a texture object is still returned.
  EXPECT_EQ(log, "ERR: Invalid size of image for OpenGL Texture.\r\n");
  EXPECT_EQ(texture->getSize(), Dimension2d(0, 0));
  // With no pixels there is nothing to lock.
  EXPECT_EQ(texture->lock(false), nullptr);
}

TEST_F(COpenGLTextureDisplayTest, ATextureMadeAfterABoundOneWasFreedStillGetsBound) {
  CSoftwareImage* image = gradient(2, 2);
  COpenGLTexture* first = static_cast<COpenGLTexture*>(driver->createTextureFromImage(image));
  // Binding the first texture makes the driver record it as active on unit 0.
  ASSERT_TRUE(driver->setActiveTexture(0, first));
  first->release();
  // The allocator may well hand the same address to the next texture.
  RefPointer<COpenGLTexture> second = make(image);
  image->release();
  // Clears the GL binding and calls disableTextures(0), so the check below passes only if
  // setActiveTexture binds the second texture itself rather than relying on a pointer that matches
  // the freed one.
  glBindTexture(GL_TEXTURE_2D, 0);
  driver->disableTextures(0);
  ASSERT_TRUE(driver->setActiveTexture(0, second.get()));
  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  EXPECT_EQ(GLuint(bound), second->getOpenGLTextureName());
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
}

}  // namespace
}  // namespace yvo
