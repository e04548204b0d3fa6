/*
 * Checks directChildAtPath, which resolves a slash-separated name path one level at a time through
 * direct children only. It returns null for a null root, an unknown name, a skipped level or a
 * path longer than the tree. The kind-checked form also returns null when the node found is of
 * another kind.
 */
#include "game/widgets/SceneLookups.h"

#include <gtest/gtest.h>

#include "engine/scene/ControlNode.h"
#include "engine/widgets/TextNode.h"

namespace plimova {
namespace {

yvo::BaseNode* addChild(yvo::BaseNode* parent, const char* name, bool text = false) {
  yvo::BaseNode* node = text ? static_cast<yvo::BaseNode*>(
                                   new yvo::TextNode(yvo::NodeCreationContext(), parent, nullptr))
                             : new yvo::ControlNode(yvo::NodeCreationContext(), parent, nullptr);
  node->setName(nameId(name));
  // Release drops the creator's reference, leaving the parent's as the only one.
  node->release();
  return node;
}

TEST(SceneLookups, APathWalksDirectChildrenOnly) {
  auto root = yvo::RefPointer<yvo::ControlNode>::adopt(
      new yvo::ControlNode(yvo::NodeCreationContext(), nullptr, nullptr));
  yvo::BaseNode* scene = addChild(root.get(), "Scene");
  yvo::BaseNode* menu = addChild(scene, "Menu");
  yvo::BaseNode* money = addChild(menu, "MoneyText", true);
  const struct {
    const char* path;
    yvo::BaseNode* found;
  } cases[] = {{"Scene", scene},
               {"Scene/Menu/MoneyText", money},
               {"Menu", nullptr},
               {"Scene/MoneyText", nullptr},
               {"Scene/Menu/MoneyText/More", nullptr},
               {"Scene/Other", nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(directChildAtPath(root.get(), c.path), c.found);
  }
  EXPECT_EQ(directChildAtPath(nullptr, "Scene"), nullptr);
  EXPECT_EQ(directChildAtPathOfKind<yvo::TextNode>(root.get(), "Scene/Menu/MoneyText"), money);
  // "Scene/Menu" exists but is a control node, so the text-node lookup refuses it.
  EXPECT_EQ(directChildAtPathOfKind<yvo::TextNode>(root.get(), "Scene/Menu"), nullptr);
}

}  // namespace
}  // namespace plimova
