#include <set>
#include <string>
#include <vector>

#include "engine/foundation/NameRegistry.h"
#include "engine/scene/BaseNode.h"
#include "engine/scene/ControlNode.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "engine/widgets/NineGridSpriteNode.h"
#include "engine/widgets/SpriteNode.h"
#include "engine/widgets/TextNode.h"
#include "game/content/GContentContract.h"
#include "tools/content_check/CContentChecker.h"
#include "tools/content_check/CheckingText.h"

namespace plimova {

using namespace yvo;
using namespace checking;

namespace {

// Control templates the code names itself rather than a scene file.
constexpr const char* kCodeNamedControlTemplates[] = {"MessageBox1Button", "MessageBox2Buttons",
                                                      "MapButtonCurrent", "Options_OnButton"};

bool drawsSomethingToHit(const BaseNode* node) {
  return node->isKindOf(SpriteNode::kTypeId) || node->isKindOf(NineGridSpriteNode::kTypeId) ||
         node->isKindOf(TextNode::kTypeId) ||
         (node->isKindOf(ControlNode::kTypeId) &&
          static_cast<const ControlNode*>(node)->getTemplateName() != -1);
}

// A list's "Element" is hidden in the template and shown in each of its cells.
bool reachable(const BaseNode* node) {
  if (!node->canBeHit()) return false;
  return node->isVisible() || node->getName() == NameRegistry::intern(String("Element"));
}

bool hasHittablePart(const BaseNode* node) {
  for (uint32_t i = 0; i < node->getChildCount(); ++i) {
    const BaseNode* child = node->getChild(i);
    if (!reachable(child)) continue;
    if (drawsSomethingToHit(child) || hasHittablePart(child)) return true;
  }
  return false;
}

bool hasHoverLook(const BaseNode* node) {
  const int32_t hover = NameRegistry::intern(String("NormalHover"));
  if (node->getState(hover)) return true;
  for (uint32_t i = 0; i < node->getChildCount(); ++i) {
    if (node->getChild(i)->getState(hover)) return true;
  }
  return false;
}

// Controls drawn by their own children: one that looks different under the pointer must let
// the pointer find it, or its look and its hint never come.
void findUnhittableHoverControls(const BaseNode* node, const std::string& path,
                                 std::vector<std::string>& found) {
  for (uint32_t i = 0; i < node->getChildCount(); ++i) {
    const BaseNode* child = node->getChild(i);
    if (!child->canBeHit()) continue;
    const std::string here = childPath(path, child->getName());
    const auto* control = kind_cast<ControlNode>(child);
    // A list's cells take each item's template, which the pointer finds.
    const bool listCell = child->getName() == NameRegistry::intern(String("Element"));
    if (control && !listCell && control->getTemplateName() == -1 && hasHoverLook(child) &&
        !hasHittablePart(child)) {
      found.push_back(here);
    }
    findUnhittableHoverControls(child, here, found);
  }
}

void collectTemplateNames(const BaseNode* node, std::set<int32_t>& names) {
  if (node->isKindOf(ControlNode::kTypeId)) {
    const int32_t name = static_cast<const ControlNode*>(node)->getTemplateName();
    if (name != -1) names.insert(name);
  }
  for (uint32_t i = 0; i < node->getChildCount(); ++i)
    collectTemplateNames(node->getChild(i), names);
}

}  // namespace

void CContentChecker::checkControlTemplates(const std::vector<BaseNode*>& scenes,
                                            TemplateCollectionNode* collection) {
  if (!collection) return;
  std::set<int32_t> names;
  for (const BaseNode* scene : scenes) collectTemplateNames(scene, names);
  for (const char* name : kCodeNamedControlTemplates) names.insert(nameId(name));
  for (const int32_t name : names) {
    const BaseNode* found = collection->findTemplate(name);
    // A template no collection has is the contract rows' to name.
    if (!found || hasHittablePart(found)) continue;
    // No click would ever reach the control: every part under it lets the point through.
    fail(content::kUiTemplatesPath, 0, "a control template nothing can hit",
         std::string(NameRegistry::getName(name).c_str()));
  }
}

void CContentChecker::checkHoverControls(const std::string& path, const BaseNode* scene) {
  std::vector<std::string> found;
  findUnhittableHoverControls(scene, "", found);
  for (const std::string& control : found) {
    fail(path, 0, "a control with a hover look nothing can hit", control);
  }
}

}  // namespace plimova
