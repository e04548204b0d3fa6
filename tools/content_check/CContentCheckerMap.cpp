// The map's decorations: each finds, in what the map places and in the UI templates, the
// parts and states its class looks up by name; without them it would stand still or vanish.
#include <string>

#include "engine/foundation/NameRegistry.h"
#include "engine/scene/BaseNode.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "game/content/GContentContract.h"
#include "game/map/GBaloonNode.h"
#include "game/map/GCircularBirdNode.h"
#include "game/map/GJumpingRowNode.h"
#include "game/map/GWaveNode.h"
#include "tools/content_check/CContentChecker.h"
#include "tools/content_check/CheckingText.h"

namespace plimova {

using namespace yvo;
using namespace checking;

namespace {

// True as soon as one direct child of node has the state; neither the node itself nor deeper
// descendants count, so a node with no children always yields false.
bool anyChildHasState(const BaseNode* node, int32_t state) {
  for (uint32_t i = 0; i < node->getChildCount(); ++i)
    if (node->getChild(i)->getState(state)) return true;
  return false;
}

}  // namespace

// Checks in a fixed order and stops at the first gap: template, then its body, then the states, so
// no lookup runs on a null node. An id of -1 means the bird names no template, and it is reported
// as "none named". For every entry of kMapDirections the body needs two states: the direction's
// own name and that name followed by kBirdFlapSuffix.
void CContentChecker::checkBird(const GCircularBirdNode& bird, const std::string& path,
                                TemplateCollectionNode* uiTemplates) {
  const std::string file = content::kMapScenePath;
  const int32_t id = bird.getBirdTemplate();
  // uiTemplates is null when the UI templates did not load as a template collection, so both that
  // case and id -1 fall through to the missing-template report.
  BaseNode* found = uiTemplates && id != -1 ? uiTemplates->findTemplate(id) : nullptr;
  if (!found) {
    fail(file, 0, "bird template missing",
         path + ": " + (id == -1 ? std::string("none named") : NameRegistry::getName(id).c_str()));
    return;
  }
  const BaseNode* body = found->findChildByName(nameId(content::kBirdBody), 1);
  if (!body) {
    fail(file, 0, "bird template without its body",
         path + ": " + NameRegistry::getName(id).c_str() + "/" + content::kBirdBody);
    return;
  }
  // Each missing state is reported on its own, so one broken body can yield several failures.
  for (const char* direction : content::kMapDirections) {
    for (const std::string& state :
         {std::string(direction), std::string(direction) + content::kBirdFlapSuffix}) {
      if (!body->getState(nameId(state.c_str())))
        fail(file, 0, "bird state missing",
             path + ": " + NameRegistry::getName(id).c_str() + "/" + content::kBirdBody + ":" +
                 state);
    }
  }
}

// Walks the map depth first from node. A null node ends the walk, which is also how a map scene
// that did not load is handled. The kind tests are separate ifs, so a node that matches several
// kinds gets every matching check.
void CContentChecker::checkMapDecorations(TemplateCollectionNode* uiTemplates, BaseNode* node,
                                          const std::string& path) {
  if (!node) return;
  const std::string file = content::kMapScenePath;
  if (const auto* bird = kind_cast<GCircularBirdNode>(node)) checkBird(*bird, path, uiTemplates);
  // The crest and its state are checked first; the lifetime test runs whether or not the crest was
  // found.
  if (const auto* wave = kind_cast<GWaveNode>(node)) {
    const BaseNode* crest = node->findChildByName(nameId(content::kWaveChild), 1);
    if (!crest)
      fail(file, 0, "wave without its crest", path + "/" + content::kWaveChild);
    else if (!crest->getState(nameId(content::kWaveState)))
      fail(file, 0, "wave state missing",
           path + "/" + content::kWaveChild + ":" + content::kWaveState);
    // A wave without a life is never faded in.
    if (wave->lifeTime <= 0) fail(file, 0, "wave that never shows", path);
  }
  // Each direct child of the row is a member, and one of that member's own children must hold the
  // action state; a member with no children always fails.
  if (kind_cast<GJumpingRowNode>(node)) {
    for (uint32_t i = 0; i < node->getChildCount(); ++i) {
      const BaseNode* member = node->getChild(i);
      if (!anyChildHasState(member, nameId(content::kJumperAction)))
        fail(
            file, 0, "jumper without its action",
            path + "/" + nameText(member->getName()) + ": no part plays " + content::kJumperAction);
    }
  }
  // A lifetime of zero fails as well as a negative one.
  if (const auto* balloon = kind_cast<GBaloonNode>(node)) {
    if (balloon->lifeTime <= 0) fail(file, 0, "balloon that leaves at once", path);
  }
  // Children are walked after their parent's checks, each under a path that childPath builds from
  // the parent's path and the child's name.
  for (uint32_t i = 0; i < node->getChildCount(); ++i) {
    BaseNode* child = node->getChild(i);
    checkMapDecorations(uiTemplates, child, childPath(path, child->getName()));
  }
}

}  // namespace plimova
