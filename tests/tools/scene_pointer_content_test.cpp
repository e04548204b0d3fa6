#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/device/core/CEventInput.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/scene/BaseNode.h"
#include "engine/scene/ControlNode.h"
#include "engine/scene/SceneNode.h"
#include "tests/support/SceneLayout.h"

namespace plimova {
// Named: the tests of this folder share unity files.
namespace scene_pointer_content {

using namespace yvo;

std::string pathOf(BaseNode* node) {
  std::string path;
  for (; node && !kind_cast<SceneNode>(node); node = node->getParent()) {
    path = NameRegistry::getName(node->getName()).c_str() + (path.empty() ? "" : "/" + path);
  }
  return path;
}

// The controls of the node's subtree that a pointer event sent into the scene never reaches:
// a node on the way that takes no pointer events keeps them from its children.
void unreachableControls(BaseNode* node, bool reached, const CEvent& pointer,
                         std::vector<std::string>& found) {
  reached = reached && node->accepts(&pointer);
  // A control that is never hit (a text panel, a bar) needs no pointer.
  if (!reached && node->canBeHit() && kind_cast<ControlNode>(node)) found.push_back(pathOf(node));
  for (uint32_t i = 0; i < node->getChildCount(); ++i) {
    unreachableControls(node->getChild(i), reached, pointer, found);
  }
}

// Every button, edit, list and slider of the built screens takes the pointer: the groups that
// hold them are controls, not plain nodes.
TEST(ScenePointerContent, EveryControlOfEveryScreenGetsThePointer) {
  yvo::testing::SceneLayout layout(YVO_ASSETS_DIR);
  const CEventInputMouseMove pointer(0, 0);
  std::vector<std::string> files;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(YVO_ASSETS_DIR) + "/scenes")) {
    if (entry.path().extension() == ".zscn")
      files.push_back("scenes/" + entry.path().filename().string());
  }
  std::sort(files.begin(), files.end());
  ASSERT_FALSE(files.empty());
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    BaseNode* root = layout.scene(file);
    ASSERT_NE(root, nullptr);
    // Only screens: the collections of templates are no scene the pointer moves over.
    if (!kind_cast<SceneNode>(root)) continue;
    std::vector<std::string> found;
    unreachableControls(root, true, pointer, found);
    for (const std::string& control : found) ADD_FAILURE() << control << " never gets the pointer";
  }
}

}  // namespace scene_pointer_content
}  // namespace plimova
