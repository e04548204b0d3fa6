#include "game/level/ClientWishList.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/device/files/CXmlStreamWriter.h"
#include "engine/foundation/NameRegistry.h"
#include "game/level/GameNames.h"
#include "tests/support/FakeContentManager.h"
#include "tests/support/SceneTesting.h"

namespace plimova {
namespace {

using yvo::testing::readerOnFirstElement;
using yvo::testing::writtenText;


// The reader is already on the first element, and read consumes that element with everything
// inside it.
yvo::RefPointer<ClientWishList> readTree(const std::string& text) {
  auto tree = yvo::RefPointer<ClientWishList>::adopt(new ClientWishList());
  yvo::IXmlStreamReader* reader = readerOnFirstElement(text);
  tree->read(*reader);
  reader->release();
  return tree;
}

// The whole tree in one line, parents checked on the way.
std::string describe(const ClientWishList& node) {
  // Names print through the registry and the filter as its number, so two trees give equal text
  // only when names, filters, items and child order all match.
  std::string text = "(" + std::string(yvo::NameRegistry::getName(node.name).c_str()) + " " +
                     std::to_string(node.filter);
  for (uint32_t i = 0; i < node.additionalItems.size(); ++i) {
    const AdditionalItem& item = node.additionalItems[i];
    text += " [" + std::string(yvo::NameRegistry::getName(item.resource).c_str()) + " " +
            std::to_string(item.timeRangeMin) + ".." + std::to_string(item.timeRangeMax) + " p" +
            std::to_string(item.probability) + " m";
    for (uint32_t m = 0; m < item.modifications.size(); ++m) {
      text += std::to_string(item.modifications[m]) + ",";
    }
    text += "]";
  }
  for (uint32_t i = 0; i < node.children.size(); ++i) {
    // Every child must point back at the node that holds it.
    EXPECT_EQ(node.children[i]->parent, &node);
    text += " " + describe(*node.children[i]);
  }
  return text + ")";
}

// "Nonsense" and a missing Filter both fall back to the sequential filter. "1;x2" still gives two
// modifications. TimeRange "5" sets only the minimum. Juice, inside an unknown element, becomes
// the root's third child.
const char kTree[] = R"(<ClientWishList Name="Evening" Filter="Any2">
  <Resource Name="Dance">
    <AdditionalItems><I Name="Towel" Modifications="1;x2" TimeRange="1000;2000" Probability="0.5"/>
      <I Name="Water"/></AdditionalItems>
  </Resource>
  <Resource Filter="Any">
    <Resource Name="Massage" Filter="Nonsense"/>
    <Resource Name="Sauna" Filter="Any3"></Resource>
  </Resource>
  <Unknown><Resource Name="Juice"/></Unknown>
  <AdditionalItems><I Name="Snack" TimeRange="5"/></AdditionalItems>
</ClientWishList>)";

TEST(ClientWishListTest, ReadsTheTree) {
  yvo::RefPointer<ClientWishList> tree = readTree(kTree);
  EXPECT_EQ(tree->parent, nullptr);
  EXPECT_EQ(tree->name, yvo::testing::nameId("Evening"));
  EXPECT_EQ(tree->filter, kWishListFilterAny2);
  EXPECT_EQ(tree->serviceProgress, 0.0f);
  ASSERT_EQ(tree->children.size(), 3u);
  const ClientWishList& dance = *tree->children[0];
  EXPECT_EQ(dance.name, yvo::testing::nameId("Dance"));
  EXPECT_EQ(dance.filter, kWishListFilterSequental);
  ASSERT_EQ(dance.additionalItems.size(), 2u);
  EXPECT_EQ(dance.additionalItems[0].resource, yvo::testing::nameId("Towel"));
  EXPECT_EQ(dance.additionalItems[0].modifications.size(), 2u);
  EXPECT_EQ(dance.additionalItems[0].timeRangeMin, 1000);
  EXPECT_EQ(dance.additionalItems[0].timeRangeMax, 2000);
  EXPECT_EQ(dance.additionalItems[0].probability, 0.5f);
  // Here a missing probability is 0.
  EXPECT_EQ(dance.additionalItems[1].probability, 0.0f);
  const ClientWishList& group = *tree->children[1];
  // A Resource without a Name keeps the name -1.
  EXPECT_EQ(group.name, -1);
  EXPECT_EQ(group.filter, kWishListFilterAny);
  ASSERT_EQ(group.children.size(), 2u);
  EXPECT_EQ(group.children[0]->filter, kWishListFilterSequental);
  EXPECT_EQ(group.children[1]->filter, kWishListFilterAny3);
  // An unknown element is passed over; its children still count.
  EXPECT_EQ(tree->children[2]->name, yvo::testing::nameId("Juice"));
  ASSERT_EQ(tree->additionalItems.size(), 1u);
  EXPECT_EQ(tree->additionalItems[0].timeRangeMin, 5);
  // With one number in TimeRange, the maximum stays 0.
  EXPECT_EQ(tree->additionalItems[0].timeRangeMax, 0);
  describe(*tree);
}

// The reader starts on Root; readNext moves it onto the self-closing ClientWishList. After read,
// the next element must still be the Resource that follows, so read consumes nothing past its own
// element.
TEST(ClientWishListTest, SelfClosingNodesHaveNothingAndSwallowNothing) {
  yvo::IXmlStreamReader* reader = readerOnFirstElement(
      R"(<Root><ClientWishList Name="Empty"/><Resource Name="After"/></Root>)");
  ASSERT_TRUE(reader->readNext());
  auto tree = yvo::RefPointer<ClientWishList>::adopt(new ClientWishList());
  tree->read(*reader);
  EXPECT_EQ(tree->name, yvo::testing::nameId("Empty"));
  EXPECT_EQ(tree->children.size(), 0u);
  EXPECT_EQ(tree->additionalItems.size(), 0u);
  ASSERT_TRUE(reader->readNext());
  EXPECT_EQ(reader->tagName(), yvo::WString(u"Resource"));
  reader->release();

  // A self-closing item list must not run on to the end of the node.
  yvo::RefPointer<ClientWishList> listed =
      readTree(R"(<ClientWishList><AdditionalItems/><Resource Name="Dance"/></ClientWishList>)");
  EXPECT_EQ(listed->additionalItems.size(), 0u);
  ASSERT_EQ(listed->children.size(), 1u);
}

// Writing and reading back gives the same tree. Probability is written with six decimals, and the
// modifications read from "1;x2" are written as "1;2".
TEST(ClientWishListTest, WrittenTreeReadsBackEqual) {
  yvo::RefPointer<ClientWishList> tree = readTree(kTree);
  const std::string text = writtenText([&](yvo::IXmlStreamWriter& w) { tree->write(w); });
  yvo::RefPointer<ClientWishList> again = readTree(text);
  EXPECT_EQ(describe(*again), describe(*tree)) << text;
  EXPECT_NE(text.find("Probability=\"0.500000\""), std::string::npos) << text;
  EXPECT_NE(text.find("Modifications=\"1;2\""), std::string::npos) << text;
  EXPECT_NE(text.find("TimeRange=\"1000;2000\""), std::string::npos) << text;
}

// A default node writes as one self-closing element with no attributes. A child is written as a
// Resource element carrying only its non-default name and filter, and no AdditionalItems element
// appears when there are no items.
TEST(ClientWishListTest, WriterLeavesOutDefaultsAndClosesEmptyNodesAtOnce) {
  auto root = yvo::RefPointer<ClientWishList>::adopt(new ClientWishList());
  EXPECT_EQ(writtenText([&](yvo::IXmlStreamWriter& w) { root->write(w); }),
            "<ClientWishList />\r\n");

  auto child = yvo::RefPointer<ClientWishList>::adopt(new ClientWishList());
  child->name = yvo::testing::nameId("Dance");
  child->filter = kWishListFilterAny1;
  root->addChild(child);
  root->name = yvo::testing::nameId("Morning");
  EXPECT_EQ(child->parent, root.get());
  const std::string text = writtenText([&](yvo::IXmlStreamWriter& w) { root->write(w); });
  EXPECT_NE(text.find("<ClientWishList Name=\"Morning\">"), std::string::npos) << text;
  EXPECT_NE(text.find("<Resource Name=\"Dance\" Filter=\"Any1\" />"), std::string::npos) << text;
  EXPECT_NE(text.find("</ClientWishList>"), std::string::npos) << text;
  EXPECT_EQ(text.find("AdditionalItems"), std::string::npos) << text;
}

// The child is held by its own reference. Destroying the root clears the child's parent rather
// than leaving it pointing at the freed node.
TEST(ClientWishListTest, ChildOutlivingItsParentForgetsIt) {
  auto root = yvo::RefPointer<ClientWishList>::adopt(new ClientWishList());
  auto child = yvo::RefPointer<ClientWishList>::adopt(new ClientWishList());
  root->addChild(child);
  root.reset();
  EXPECT_EQ(child->parent, nullptr);
}

}  // namespace
}  // namespace plimova
