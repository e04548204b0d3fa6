/*
 * Tests how a path collection reads an XML paths file: the number pairs in point texts, point and
 * path attributes with their defaults, tolerance of other elements and roots, what the load result
 * reports, behaviour on truncated or self-closing input, and replacement of paths on reload. The
 * helpers wrap a single attribute string in a one-path or one-point document and load it through
 * `pathsOf`.
 */
#include "game/map/GMapPathCollection.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/foundation/NameRegistry.h"
#include "tests/game/map/MapPathTestRig.h"
#include "tests/support/EffectTestRig.h"

namespace plimova {
namespace {

using testing::nameId;
using testing::pathsOf;

// The one point of a one-path file whose point element carries these attributes.
GMapPathPoint fileOnePoint(const std::string& attributes) {
  // The count checks are non-fatal, so a wrong count is reported but the helper still indexes the
  // first path and point.
  auto paths = pathsOf("<Paths><Path><p " + attributes + "/></Path></Paths>");
  EXPECT_EQ(paths->getPathCount(), 1u);
  EXPECT_EQ(paths->getPath(0)->points.size(), 1u);
  return paths->getPath(0)->points[0];
}

// The one path of a file whose path element carries these attributes.
yvo::RefPointer<GMapPath> fileOnePath(const std::string& attributes) {
  auto paths = pathsOf("<Paths><Path " + attributes + "></Path></Paths>");
  EXPECT_EQ(paths->getPathCount(), 1u);
  return yvo::RefPointer<GMapPath>::retain(paths->getPath(0));
}

TEST(GMapPathCollection, PointTextsReadAsTwoNumbers) {
  struct Case {
    const char* text;
    float x;
    float y;
  };
  // Point texts give two numbers separated by commas, semicolons or spaces, and exponent notation
  // is accepted. A missing number reads as 0, anything after the second number is ignored, and
  // text that is not a number gives 0, 0.
  const Case cases[] = {
      {"-12.5e1, 30", -125.0f, 30.0f},
      {"7", 7.0f, 0.0f},
      {"3;4", 3.0f, 4.0f},
      {"+2 .5", 2.0f, 5.0f},
      {"", 0.0f, 0.0f},
      {"1 2 3", 1.0f, 2.0f},
      {"abc", 0.0f, 0.0f},
      {"1E2,-1e-1", 100.0f, -0.1f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const GMapPathPoint point = fileOnePoint(std::string("p='") + c.text + "'");
    EXPECT_FLOAT_EQ(point.x, c.x);
    EXPECT_FLOAT_EQ(point.y, c.y);
  }
}

TEST(GMapPathCollection, PointDefaultsAndUnmeasuredLength) {
  const GMapPathPoint plain = fileOnePoint("p='1,2'");
  EXPECT_EQ(plain.d1, 0.0f);
  EXPECT_EQ(plain.d2, 0.0f);
  // A point has spreads d1 and d2 of 0 and a scale s of 1 by default. A segment length of −1 marks
  // a length not yet measured, and no attribute sets it.
  EXPECT_EQ(plain.s, 1.0f);
  EXPECT_EQ(plain.segmentLength, -1.0f);

  const GMapPathPoint spread = fileOnePoint("p='1,2' d1='3.5' d2='4' s='0.25'");
  EXPECT_EQ(spread.d1, 3.5f);
  EXPECT_EQ(spread.d2, 4.0f);
  EXPECT_EQ(spread.s, 0.25f);
  EXPECT_EQ(spread.segmentLength, -1.0f);
}

TEST(GMapPathCollection, PathAttributes) {
  auto timed = fileOnePath("ID='Harbour' Time='2.9,-3.7' Objects=' A; ;B ' Bi='1'");
  EXPECT_EQ(timed->id, nameId("Harbour"));
  // Time values are truncated toward zero, and min is not required to be at most max: "2.9,-3.7"
  // gives 2 and −3.
  EXPECT_EQ(timed->timeMin, 2);
  EXPECT_EQ(timed->timeMax, -3);
  // Object names are split at semicolons and trimmed, and empty entries are dropped: " A; ;B "
  // gives A and B.
  ASSERT_EQ(timed->objects.size(), 2u);
  EXPECT_EQ(timed->objects[0], nameId("A"));
  EXPECT_EQ(timed->objects[1], nameId("B"));
  EXPECT_TRUE(timed->bidirectional);

  auto bare = fileOnePath("");
  // A missing or empty ID gives −1.
  EXPECT_EQ(bare->id, -1);
  EXPECT_EQ(bare->timeMin, 0);
  EXPECT_EQ(bare->timeMax, 0);
  EXPECT_EQ(bare->objects.size(), 0u);
  EXPECT_FALSE(bare->bidirectional);
  EXPECT_EQ(bare->points.size(), 0u);

  EXPECT_EQ(fileOnePath("ID=''")->id, -1);
  // Only Bi='1' makes a path bidirectional.
  EXPECT_FALSE(fileOnePath("Bi='2'")->bidirectional);
  EXPECT_FALSE(fileOnePath("Bi='x'")->bidirectional);
}

TEST(GMapPathCollection, PathsAndPointsInFileOrderWhateverTheRoot) {
  bool loaded = false;
  // The declaration, the comment and the unknown note element are skipped. Paths inside other
  // elements such as Group are still found, and they are kept in file order.
  auto paths = pathsOf(
      "<?xml version='1.0'?><Traffic><!-- cars -->"
      "<Path ID='a'><p p='0,0'/><note>text</note><p p='10,0'/><p p='10,10'/></Path>"
      "<Group><Path ID='b'><p p='5,5'/></Path></Group>"
      "</Traffic>",
      &loaded);
  // The root's end tag is not "</Paths>", so the input ends first.
  EXPECT_FALSE(loaded);
  ASSERT_EQ(paths->getPathCount(), 2u);
  EXPECT_EQ(paths->getPath(0)->id, nameId("a"));
  ASSERT_EQ(paths->getPath(0)->points.size(), 3u);
  EXPECT_EQ(paths->getPath(0)->points[1].x, 10.0f);
  EXPECT_EQ(paths->getPath(0)->points[2].y, 10.0f);
  EXPECT_EQ(paths->getPath(1)->points.size(), 1u);

  // Loading counts as successful only when a "</Paths>" end tag is met, whatever the root's start
  // tag.
  auto other = pathsOf("<Roads><Path><p p='1,1'/></Path></Paths>", &loaded);
  EXPECT_TRUE(loaded);
  EXPECT_EQ(other->getPathCount(), 1u);
}

TEST(GMapPathCollection, AFileWithoutPathsIsEmpty) {
  bool loaded = false;
  EXPECT_EQ(pathsOf("<Paths></Paths>", &loaded)->getPathCount(), 0u);
  EXPECT_TRUE(loaded);
  // A self-closing root has no "</Paths>" end tag, so loading reports failure, as it does for
  // empty input.
  EXPECT_EQ(pathsOf("<Paths/>", &loaded)->getPathCount(), 0u);
  EXPECT_FALSE(loaded);
  EXPECT_EQ(pathsOf("", &loaded)->getPathCount(), 0u);
  EXPECT_FALSE(loaded);
}

TEST(GMapPathCollection, TruncatedInputKeepsThePathsReadSoFar) {
  bool loaded = true;
  auto paths =
      pathsOf("<Paths><Path ID='a'><p p='1,1'/><p p='2,2'/></Path><Path ID='b'><p p='3", &loaded);
  EXPECT_FALSE(loaded);
  // At least the first complete path survives; whether the cut-off second one is kept is not
  // asserted.
  ASSERT_GE(paths->getPathCount(), 1u);
  EXPECT_EQ(paths->getPath(0)->points.size(), 2u);
}

TEST(GMapPathCollection, ASelfClosingPathTakesTheFollowingPointsAsItsOwn) {
  auto paths = pathsOf(
      "<Paths><Path ID='a'/><Path ID='b'><p p='1,1'/><p p='2,2'/></Path>"
      "<Path ID='c'><p p='3,3'/></Path></Paths>");
  // "a" reads on through "b"'s start tag to "b"'s end tag: "b" is never seen as a path.
  ASSERT_EQ(paths->getPathCount(), 2u);
  EXPECT_EQ(paths->getPath(0)->id, nameId("a"));
  EXPECT_EQ(paths->getPath(0)->points.size(), 2u);
  EXPECT_EQ(paths->getPath(1)->id, nameId("c"));
}

TEST(GMapPathCollection, LoadingAgainReplacesThePaths) {
  auto paths = pathsOf("<Paths><Path/><Path/></Paths>");
  auto reader = testing::xmlReaderOf("<Paths><Path><p p='1,2'/></Path></Paths>");
  // Held here so that its address cannot be handed to the new path.
  auto first = yvo::RefPointer<GMapPath>::retain(paths->getPath(0));
  EXPECT_TRUE(paths->load(*reader));
  ASSERT_EQ(paths->getPathCount(), 1u);
  EXPECT_NE(paths->getPath(0), first.get());
  EXPECT_EQ(paths->getPath(0)->points.size(), 1u);
  // The collection let go of the old path, which kept what it had.
  EXPECT_EQ(first->getRefCount(), 1);
  EXPECT_EQ(first->points.size(), 0u);
}

}  // namespace
}  // namespace plimova
