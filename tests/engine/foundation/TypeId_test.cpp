/*
 * Checks type identity on a four-class hierarchy: Shape is the root with id 1, Polygon and Circle
 * derive from it, and Square derives from Polygon. isKindOf must accept a class's own id, each
 * ancestor's id and 0. kind_cast must return the same object for a matching kind and null
 * otherwise, including for a null input.
 */
#include "engine/foundation/TypeId.h"

#include <gtest/gtest.h>

#include "engine/foundation/RefCounted.h"

namespace yvo {
namespace {

class Shape : public virtual RefCounted {
  YVO_TYPE_ROOT(1)
};

class Polygon : public Shape {
  YVO_TYPE(Shape, 2)
};

class Square : public Polygon {
  YVO_TYPE(Polygon, 3)
};

class Circle : public Shape {
  YVO_TYPE(Shape, 4)
};

TEST(TypeIdTest, IsKindOfAnswersTheChainAndZero) {
  Square square;
  Circle circle;
  struct Case {
    const Shape* shape;
    int32_t id;
    bool expected;
  };
  // Square's chain is 3, 2, 1 plus 0, and Circle's is 4, 1 plus 0; a sibling's id, the unused 5
  // and -1 all give false.
  const Case cases[] = {
      {&square, 3, true},  {&square, 2, true},  {&square, 1, true},  {&square, 0, true},
      {&square, 4, false}, {&square, 5, false}, {&circle, 4, true},  {&circle, 1, true},
      {&circle, 0, true},  {&circle, 2, false}, {&circle, 3, false}, {&circle, -1, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.shape->isKindOf(c.id), c.expected)
        << "type " << c.shape->getTypeId() << " id " << c.id;
  }
  EXPECT_EQ(square.getTypeId(), Square::kTypeId);
  EXPECT_EQ(static_cast<const Shape&>(circle).getTypeId(), 4);
}

TEST(TypeIdTest, KindCastReturnsTheObjectOnlyForItsKind) {
  Square square;
  Circle circle;
  Shape* shape = &square;
  EXPECT_EQ(kind_cast<Square>(shape), &square);
  EXPECT_EQ(kind_cast<Polygon>(shape), &square);
  EXPECT_EQ(kind_cast<Circle>(shape), nullptr);
  shape = &circle;
  EXPECT_EQ(kind_cast<Polygon>(shape), nullptr);
  const Shape* constShape = &circle;
  EXPECT_EQ(kind_cast<Circle>(constShape), &circle);
  EXPECT_EQ(kind_cast<Circle>(static_cast<Shape*>(nullptr)), nullptr);
}

}  // namespace
}  // namespace yvo
