#include "engine/video/ColorKey.h"

#include <gtest/gtest.h>

#include "tests/support/FakeDriverTexture.h"

namespace yvo {
namespace {

using test::FakeDriverTexture;

TEST(ColorKeyTest, OnA8R8G8B8ClearsMatchingTexelsAndMakesTheRestOpaque) {
  RefPointer<FakeDriverTexture> texture =
      RefPointer<FakeDriverTexture>::adopt(new FakeDriverTexture(A8R8G8B8, 2, 2));
  texture->setTexel(0, 0, 0x00FF00FFu);  // the key colour with another alpha
  texture->setTexel(1, 0, 0x12345678u);
  texture->setTexel(0, 1, 0xFFFF00FFu);  // the key colour
  texture->setTexel(1, 1, 0x80FF00FEu);  // one off the key
  applyColorKey(texture.get(), Color(0x40FF00FFu));
  EXPECT_EQ(texture->texel(0, 0), 0u);
  EXPECT_EQ(texture->texel(1, 0), 0xFF345678u);
  EXPECT_EQ(texture->texel(0, 1), 0u);
  EXPECT_EQ(texture->texel(1, 1), 0xFFFF00FEu);
  EXPECT_EQ(texture->lockCount, 1);
  EXPECT_FALSE(texture->lastLockReadOnly);
  EXPECT_EQ(texture->unlockCount, 1);
}

TEST(ColorKeyTest, OnA1R5G5B5ComparesTheConvertedColour) {
  RefPointer<FakeDriverTexture> texture =
      RefPointer<FakeDriverTexture>::adopt(new FakeDriverTexture(A1R5G5B5, 3, 1));
  // Pure green in A1R5G5B5, with and without its alpha bit, and pure blue.
  texture->setTexel(0, 0, 0x03E0u);
  texture->setTexel(1, 0, 0x83E0u);
  texture->setTexel(2, 0, 0x001Fu);
  // Low bits below the 5-bit precision do not matter; the alpha of the key does not either.
  applyColorKey(texture.get(), Color(0x0004FF07u));
  EXPECT_EQ(texture->texel(0, 0), 0u);
  EXPECT_EQ(texture->texel(1, 0), 0u);
  EXPECT_EQ(texture->texel(2, 0), 0x801Fu);
}

TEST(ColorKeyTest, FromAPixelUsesThatTexel) {
  RefPointer<FakeDriverTexture> wide =
      RefPointer<FakeDriverTexture>::adopt(new FakeDriverTexture(A8R8G8B8, 3, 2));
  wide->setTexel(2, 1, 0x00112233u);
  wide->setTexel(0, 0, 0x7F112233u);
  wide->setTexel(1, 0, 0x7F112234u);
  applyColorKeyFromPixel(wide.get(), Position2d(2, 1));
  EXPECT_EQ(wide->texel(2, 1), 0u);
  EXPECT_EQ(wide->texel(0, 0), 0u);
  EXPECT_EQ(wide->texel(1, 0), 0xFF112234u);
  EXPECT_EQ(wide->lockCount, 1);

  RefPointer<FakeDriverTexture> packed =
      RefPointer<FakeDriverTexture>::adopt(new FakeDriverTexture(A1R5G5B5, 2, 2));
  packed->setTexel(1, 1, 0x7C00u);
  packed->setTexel(0, 0, 0xFC00u);
  packed->setTexel(1, 0, 0x7C01u);
  applyColorKeyFromPixel(packed.get(), Position2d(1, 1));
  EXPECT_EQ(packed->texel(1, 1), 0u);
  EXPECT_EQ(packed->texel(0, 0), 0u);
  EXPECT_EQ(packed->texel(1, 0), 0xFC01u);
  EXPECT_EQ(packed->texel(0, 1), 0x8000u);
}

TEST(ColorKeyTest, Failures) {
  ::testing::internal::CaptureStdout();
  applyColorKey(nullptr, Color(0u));
  applyColorKeyFromPixel(nullptr, Position2d(0, 0));
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");

  RefPointer<FakeDriverTexture> other =
      RefPointer<FakeDriverTexture>::adopt(new FakeDriverTexture(R5G6B5, 2, 2));
  ::testing::internal::CaptureStdout();
  applyColorKey(other.get(), Color(0u));
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "ERR: Error: Unsupported texture color format for making color key channel.\r\n");
  EXPECT_EQ(other->lockCount, 0);

  RefPointer<FakeDriverTexture> locked =
      RefPointer<FakeDriverTexture>::adopt(new FakeDriverTexture(A8R8G8B8, 2, 2));
  locked->failLock = true;
  ::testing::internal::CaptureStdout();
  applyColorKey(locked.get(), Color(0u));
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "ERR: Could not lock texture for making color key channel.\r\n");
  EXPECT_EQ(locked->unlockCount, 0);

  RefPointer<FakeDriverTexture> small =
      RefPointer<FakeDriverTexture>::adopt(new FakeDriverTexture(A8R8G8B8, 2, 2));
  small->setTexel(0, 0, 0xFF000000u);
  for (const Position2d& outside : {Position2d(2, 0), Position2d(0, 2), Position2d(-1, 0)}) {
    ::testing::internal::CaptureStdout();
    applyColorKeyFromPixel(small.get(), outside);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "ERR: Could not make color key channel: the key pixel lies outside the "
              "texture.\r\n");
  }
  EXPECT_EQ(small->lockCount, 0);
  EXPECT_EQ(small->texel(0, 0), 0xFF000000u);
}

TEST(ColorKeyTest, RowsArePitchWideAndTheKeyPixelIsFoundInItsOwnRow) {
  // A texture whose rows carry two texels of padding: those are keyed as well, and the key
  // pixel's texel is read from its row, not from the padding of the row before.
  class PaddedTexture : public FakeDriverTexture {
   public:
    PaddedTexture() : FakeDriverTexture(A8R8G8B8, 4, 2) {}
    Dimension2d getSize() const override { return Dimension2d(2, 2); }
  };
  RefPointer<PaddedTexture> texture = RefPointer<PaddedTexture>::adopt(new PaddedTexture());
  texture->setTexel(2, 0, 0x00ABCDEFu);  // padding where x + y * width would look for (0, 1)
  texture->setTexel(0, 1, 0x00123456u);  // the key pixel (0, 1)
  texture->setTexel(3, 1, 0x44123456u);  // padding that matches the key
  texture->setTexel(1, 0, 0x00000001u);
  applyColorKeyFromPixel(texture.get(), Position2d(0, 1));
  EXPECT_EQ(texture->texel(0, 1), 0u);
  EXPECT_EQ(texture->texel(3, 1), 0u);
  EXPECT_EQ(texture->texel(2, 0), 0xFFABCDEFu);
  EXPECT_EQ(texture->texel(1, 0), 0xFF000001u);

  // Rows too short to hold the key pixel's column leave the texture as it was.
  class ShortRowTexture : public FakeDriverTexture {
   public:
    ShortRowTexture() : FakeDriverTexture(A1R5G5B5, 2, 2) {}
    Dimension2d getSize() const override { return Dimension2d(4, 2); }
  };
  RefPointer<ShortRowTexture> narrow = RefPointer<ShortRowTexture>::adopt(new ShortRowTexture());
  narrow->setTexel(0, 0, 0x1234u);
  ::testing::internal::CaptureStdout();
  applyColorKeyFromPixel(narrow.get(), Position2d(3, 0));
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "ERR: Could not make color key channel: the key pixel lies outside the texture.\r\n");
  EXPECT_EQ(narrow->texel(0, 0), 0x1234u);
  EXPECT_EQ(narrow->unlockCount, narrow->lockCount);
}

}  // namespace
}  // namespace yvo
