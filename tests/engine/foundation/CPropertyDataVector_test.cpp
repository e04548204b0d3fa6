/*
 * Checks the 2D vector, 3D vector and rect property values. It covers their semicolon-separated
 * text with six decimals, equality, per-component linear interpolation and eased interpolation,
 * which needs a known curve for vectors and is ignored by the rect.
 */
#include "engine/foundation/CPropertyDataVector.h"

#include <gtest/gtest.h>

namespace yvo {
namespace {

TEST(CPropertyDataVectorTest, TextForms) {
  auto v2 = CPropertyDataVector2d::create(Vector2d(1.5f, -2.0f));
  EXPECT_EQ(v2->toString(), "1.500000;-2.000000");
  // Missing trailing components read as 0: "7" gives (7, 0), "1;2" gives (1, 2, 0), and "10;20;5"
  // leaves the rect's fourth value at 0.
  v2->fromWideString(u"3;4");
  EXPECT_EQ(v2->getValue(), Vector2d(3.0f, 4.0f));
  v2->fromString("7");
  EXPECT_EQ(v2->getValue(), Vector2d(7.0f, 0.0f));

  auto v3 = CPropertyDataVector3d::create(Vector3d(1.0f, 2.0f, 3.0f));
  EXPECT_TRUE(v3->toWideString() == u"1.000000;2.000000;3.000000");
  v3->fromWideString(u"1;2");
  EXPECT_EQ(v3->getValue(), Vector3d(1.0f, 2.0f, 0.0f));

  auto rect = CPropertyDataRect::create(4.0f, 3.0f, 2.0f, 1.0f);
  EXPECT_EQ(rect->toString(), "4.000000;3.000000;2.000000;1.000000");
  rect->fromWideString(u"10;20;5");
  EXPECT_EQ(rect->getValues()[0], 10.0f);
  EXPECT_EQ(rect->getValues()[2], 5.0f);
  EXPECT_EQ(rect->getValues()[3], 0.0f);
}

TEST(CPropertyDataVectorTest, EqualityIsExactExceptForVector3dWithinOneMillionth) {
  auto v3 = CPropertyDataVector3d::create(Vector3d(1.0f, 2.0f, 3.0f));
  // Only Vector3d allows a difference below one millionth: 5e-7 counts as equal and 1e-5 does not.
  // Vector2d with the same 5e-7 difference is unequal, and a rect never equals a vector.
  EXPECT_TRUE(v3->equals(*CPropertyDataVector3d::create(Vector3d(1.0f, 2.0f, 3.0000005f))));
  EXPECT_FALSE(v3->equals(*CPropertyDataVector3d::create(Vector3d(1.0f, 2.0f, 3.00001f))));
  auto v2 = CPropertyDataVector2d::create(Vector2d(1.0f, 2.0f));
  EXPECT_TRUE(v2->equals(*v2->clone()));
  EXPECT_FALSE(v2->equals(*CPropertyDataVector2d::create(Vector2d(1.0f, 2.0000005f))));
  auto rect = CPropertyDataRect::create(1, 2, 3, 4);
  EXPECT_TRUE(rect->equals(*rect->clone()));
  EXPECT_FALSE(rect->equals(*CPropertyDataRect::create(1, 2, 3, 5)));
  EXPECT_FALSE(rect->equals(*v2));
}

TEST(CPropertyDataVectorTest, LinearInterpolationPerComponent) {
  auto a2 = CPropertyDataVector2d::create(Vector2d(0.0f, 10.0f));
  auto b2 = CPropertyDataVector2d::create(Vector2d(10.0f, 0.0f));
  auto out2 = CPropertyDataVector2d::create(Vector2d());
  // Each component is start + (end - start) * t, so (0, 10) -> (10, 0) at 0.25 gives (2.5, 7.5).
  EXPECT_TRUE(a2->interpolate(*b2, *out2, 0.25f));
  EXPECT_EQ(out2->getValue(), Vector2d(2.5f, 7.5f));

  auto a3 = CPropertyDataVector3d::create(Vector3d(0.0f, 0.0f, 4.0f));
  auto b3 = CPropertyDataVector3d::create(Vector3d(2.0f, -2.0f, 0.0f));
  auto out3 = CPropertyDataVector3d::create(Vector3d());
  EXPECT_TRUE(a3->interpolate(*b3, *out3, 0.5f));
  EXPECT_EQ(out3->getValue(), Vector3d(1.0f, -1.0f, 2.0f));

  auto ar = CPropertyDataRect::create(0, 0, 10, 10);
  auto br = CPropertyDataRect::create(10, 20, 30, 40);
  auto outr = CPropertyDataRect::create(0, 0, 0, 0);
  // The rect ignores the curve: eased is linear.
  EXPECT_TRUE(ar->interpolateEased(*br, *outr, 0.5f, EasingKind::QuadIn));
  EXPECT_TRUE(outr->equals(*CPropertyDataRect::create(5, 10, 20, 25)));
}

TEST(CPropertyDataVectorTest, EasedVectorsNeedAKnownCurve) {
  auto a2 = CPropertyDataVector2d::create(Vector2d(0.0f, 0.0f));
  auto b2 = CPropertyDataVector2d::create(Vector2d(4.0f, 8.0f));
  auto out2 = CPropertyDataVector2d::create(Vector2d(-1.0f, -1.0f));
  // QuadIn at 0.5 scales by 0.25: (4, 8) gives (1, 2) and (4, 8, -4) gives (1, 2, -1).
  EXPECT_TRUE(a2->interpolateEased(*b2, *out2, 0.5f, EasingKind::QuadIn));
  EXPECT_EQ(out2->getValue(), Vector2d(1.0f, 2.0f));
  out2->setValue(Vector2d(-1.0f, -1.0f));
  // Unlike the scalar values, an unknown curve makes vectors return false and leave out as it was.
  EXPECT_FALSE(a2->interpolateEased(*b2, *out2, 0.5f, static_cast<EasingKind>(31)));
  EXPECT_EQ(out2->getValue(), Vector2d(-1.0f, -1.0f));

  auto a3 = CPropertyDataVector3d::create(Vector3d(0.0f, 0.0f, 0.0f));
  auto b3 = CPropertyDataVector3d::create(Vector3d(4.0f, 8.0f, -4.0f));
  auto out3 = CPropertyDataVector3d::create(Vector3d(9.0f, 9.0f, 9.0f));
  EXPECT_FALSE(a3->interpolateEased(*b3, *out3, 0.5f, static_cast<EasingKind>(0xFFFFFFFFu)));
  EXPECT_EQ(out3->getValue(), Vector3d(9.0f, 9.0f, 9.0f));
  EXPECT_TRUE(a3->interpolateEased(*b3, *out3, 0.5f, EasingKind::QuadIn));
  EXPECT_EQ(out3->getValue(), Vector3d(1.0f, 2.0f, -1.0f));
}

}  // namespace
}  // namespace yvo
