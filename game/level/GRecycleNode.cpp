/*
 * A recycle location that accepts any non-empty hand, charges the level the item's money penalty
 * and cycles through a three-step fill look. Once it has a level scene and a location config it is
 * marked ready and shows "TrashOff". Each item it takes then advances the fill state and plays the
 * "Trash" cue.
 */
#include "game/level/GRecycleNode.h"

#include "engine/foundation/NameRegistry.h"
#include "game/level/ClientNodeSupport.h"
#include "game/level/GGameLevelScene.h"
#include "game/level/ResourceConfig.h"

namespace plimova {

using clientsupport::nameOf;

GRecycleNode::GRecycleNode(const yvo::NodeCreationContext& context, yvo::BaseNode* parent,
                           yvo::ISceneManager* sceneManager)
    : GDeviceNode(context, parent, sceneManager) {}

GRecycleNode::~GRecycleNode() = default;

yvo::BaseNode* GRecycleNode::clone(yvo::BaseNode* parent, yvo::ISceneManager* sceneManager) const {
  return cloneAs<GRecycleNode>(parent, sceneManager);
}

const yvo::WString& GRecycleNode::getClassName() const {
  static const yvo::WString* name = new yvo::WString(u"GRecycleNode");
  return *name;
}

const yvo::WString& GRecycleNode::getTypeName() const {
  return GRecycleNode::getClassName();
}

void GRecycleNode::setLevelScene(GGameLevelScene* scene) {
  GDeviceNode::setLevelScene(scene);
  // Without a location config the node keeps whatever state the base class left.
  if (!getLocationConfig()) return;
  setLocationState(kLocationReady);
  setState(nameOf("TrashOff"));
}

bool GRecycleNode::acceptsItem(int32_t item) const {
  return item != -1;
}

bool GRecycleNode::takeItem(GStaffNode*, ResourceConfig* item) {
  // Nothing to throw away: no penalty and no fill step.
  if (!item) return false;
  // The penalty is booked as negative money in the recycle slot, with its popup offset by (+10,
  // -50) from the bin.
  if (GGameLevelScene* level = getLevelScene()) {
    const yvo::Vector3d& at = getPosition();
    level->addMoney(-item->recycleMoneyPenalty, kMoneyRecycle,
                    yvo::Vector3d(at.x + 10.0f, at.y - 50.0f, at.z), yvo::WString(u" "));
  }
  ++thrownCount_;
  static const char* const kFillStates[] = {"Trash0", "Trash1", "Trash2"};
  // The count rises before it is used, so the first item shows "Trash1", the second "Trash2", the
  // third "Trash0", and so on. Setting a new level scene does not reset the count.
  setState(nameOf(kFillStates[thrownCount_ % 3]));
  clientsupport::playCue(getLevelScene(), nameOf("Trash"), false);
  return true;
}

}  // namespace plimova
