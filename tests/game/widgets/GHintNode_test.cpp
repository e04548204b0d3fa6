/*
 * Checks that a GHintNode read from a scene file links its direct children Title, Text, Arrow,
 * ArrowL and ArrowR to its accessors, and that it starts hidden even though the file sets Visible
 * to true. Each test starts the game and writes a scene file through loadHint. It then loads that
 * file through the content manager and compares each accessor with the child found by that name. A
 * clone is checked the same way, so the copy has to link its own children. Title and Text stay
 * null unless they are TextNodes, and a child nested one level deeper is not linked.
 */
#include "game/widgets/GHintNode.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/device/content/CContentManager.h"
#include "engine/widgets/TextNode.h"
#include "tests/support/MenuSceneTestRig.h"

namespace plimova {
namespace {

class GHintNodeTest : public testing::MenuSceneTest {
 protected:
  // The hint node of a scene file written at the path.
  yvo::RefPointer<yvo::BaseNode> loadHint(const std::string& path, const std::string& children) {
    // The root always carries Visible=true, so a hidden result shows that the node hides itself
    // after loading; the children text is spliced in after the Properties block.
    writeAsset(path,
               "<SceneNode Type=\"GHintNode\"><Properties><string Name=\"Name\" "
               "Value=\"HintNode\"/><bool Name=\"Visible\" Value=\"true\"/></Properties>" +
                   children + "</SceneNode>");
    // adopt takes over the reference that load returns, so the content is released when this
    // pointer goes out of scope.
    auto content = yvo::RefPointer<yvo::IContent>::adopt(app_->getContentManager()->load(
        yvo::kContentTypeSceneNode, yvo::WString(path.c_str()), true));
    // A failed load, or content of another type, yields null, and the tests' ASSERT_NE on the cast
    // result then reports it.
    if (!content || content->getTypeCode() != yvo::kContentTypeSceneNode) return nullptr;
    // retain adds the caller's own reference before content drops its reference, so the node
    // outlives this function.
    return yvo::RefPointer<yvo::BaseNode>::retain(static_cast<yvo::BaseNode*>(content.get()));
  }
  // Looks a child up by name so each accessor can be compared with the node the scene really
  // holds.
  static yvo::BaseNode* child(const yvo::BaseNode* node, const char* name) {
    return node->findChildByName(nameOf(name), 1);
  }
};

// The children mix TextNode, SpriteNode, BaseNode and ControlNode, so Arrow, ArrowL and ArrowR are
// shown to bind whatever their type.
TEST_F(GHintNodeTest, LoadingBindsTheTextsAndArrowsAndHidesThePanel) {
  startGame();
  auto loaded =
      loadHint("scenes/Hint.zscn", node("TextNode", "Title") + node("TextNode", "Text") +
                                       node("SpriteNode", "Arrow") + node("BaseNode", "ArrowL") +
                                       node("ControlNode", "ArrowR"));
  auto* hint = yvo::kind_cast<GHintNode>(loaded.get());
  ASSERT_NE(hint, nullptr);
  // Hidden although the file wrote Visible=true.
  EXPECT_FALSE(hint->isVisible());
  EXPECT_EQ(hint->getTitleText(), child(hint, "Title"));
  EXPECT_EQ(hint->getBodyText(), child(hint, "Text"));
  EXPECT_EQ(hint->getArrow(), child(hint, "Arrow"));
  EXPECT_EQ(hint->getArrowLeft(), child(hint, "ArrowL"));
  EXPECT_EQ(hint->getArrowRight(), child(hint, "ArrowR"));

  // A copy binds its own children and is hidden too.
  hint->setVisible(true);
  // Showing the source first proves the clone hides itself rather than copying the source's
  // visibility.
  auto copy = yvo::RefPointer<yvo::BaseNode>::adopt(hint->clone(nullptr, nullptr));
  auto* clone = yvo::kind_cast<GHintNode>(copy.get());
  ASSERT_NE(clone, nullptr);
  EXPECT_FALSE(clone->isVisible());
  ASSERT_NE(clone->getTitleText(), nullptr);
  EXPECT_EQ(clone->getTitleText(), child(clone, "Title"));
  // Different pointers prove the copy linked its own children instead of sharing the source's
  // links.
  EXPECT_NE(clone->getTitleText(), hint->getTitleText());
  EXPECT_EQ(clone->getArrowRight(), child(clone, "ArrowR"));
}

// Title as a SpriteNode and Text as a BaseNode stay null. Arrow nested under Panel stays null,
// ArrowL as a plain BaseNode still binds, and with no ArrowR child that accessor is null.
TEST_F(GHintNodeTest, ATitleThatIsNoTextIsLeftUnbound) {
  startGame();
  auto loaded = loadHint("scenes/SpriteTitleHint.zscn",
                         node("SpriteNode", "Title") + node("BaseNode", "Text") +
                             node("BaseNode", "Panel", node("BaseNode", "Arrow")) +
                             node("BaseNode", "ArrowL"));
  auto* hint = yvo::kind_cast<GHintNode>(loaded.get());
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(hint->getTitleText(), nullptr);
  EXPECT_EQ(hint->getBodyText(), nullptr);
  // Only direct children count.
  EXPECT_EQ(hint->getArrow(), nullptr);
  EXPECT_EQ(hint->getArrowLeft(), child(hint, "ArrowL"));
  EXPECT_EQ(hint->getArrowRight(), nullptr);
  EXPECT_FALSE(hint->isVisible());
}

}  // namespace
}  // namespace plimova
