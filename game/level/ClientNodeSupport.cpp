/*
 * Implements the small helpers the client code shares: interning names, playing sound cues,
 * setting a pie's angles, showing or hiding optional parts, finding direct children, and walking
 * wish trees. The two wish-tree helpers recurse depth-first. Pruning visits the children from last
 * to first, so erasing index i never shifts an index still to be visited.
 */
#include "game/level/ClientNodeSupport.h"

#include "engine/audio/CSoundCuePlayer.h"
#include "engine/device/core/CYVODevice.h"
#include "engine/foundation/CPropertyBag.h"
#include "engine/foundation/CRandom.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/scene/BaseNode.h"
#include "engine/scene/CEngineServices.h"
#include "game/level/ClientWishList.h"
#include "game/level/GGameLevelScene.h"

namespace plimova {
namespace clientsupport {

int32_t nameOf(const char* text) {
  return yvo::NameRegistry::intern(yvo::String(text));
}

void playCue(GGameLevelScene* level, int32_t cue, bool onlyIfNotPlaying) {
  yvo::CYVODevice* device = yvo::getDevice();
  // The level's cue player is preferred and the device's is used only when there is no level. A
  // level whose getCuePlayer returns null plays nothing; it does not fall back to the device.
  yvo::CSoundCuePlayer* player = level    ? level->getCuePlayer()
                                 : device ? device->getSoundCuePlayer()
                                          : nullptr;
  // A cue of -1 means no cue, so nothing is played for it.
  if (player && cue != -1) player->playCue(cue, onlyIfNotPlaying, 0);
}

yvo::CRandom& sharedRandom() {
  return *yvo::CEngineServices::getInstance()->getRandom();
}

void setPieAngles(yvo::BaseNode* pie, float start, float end) {
  yvo::CPropertyBag bag;
  bag.addFloat("Angle1", start);
  bag.addFloat("Angle2", end);
  pie->setProperties(bag);
}

void setPartVisible(yvo::BaseNode* part, bool visible) {
  if (part) part->setVisible(visible);
}

int32_t cueBySex(const char* text, bool isMan) {
  yvo::String name(text);
  // For example "ClientGoneAngry" with isMan false is interned as "ClientGoneAngryW".
  name.append(isMan ? "M" : "W");
  return yvo::NameRegistry::intern(name);
}

yvo::BaseNode* childNamed(const yvo::BaseNode* node, int32_t name) {
  return node ? node->findChildByName(name, 1) : nullptr;
}

ClientWishList* firstAvailableItem(ClientWishList* node) {
  if (!node) return nullptr;
  // The root never qualifies because it has no parent. Unnamed inner nodes are not returned, but
  // their children are searched in order.
  if (node->parent && node->name != -1) return node;
  for (uint32_t i = 0; i < node->children.size(); ++i) {
    if (ClientWishList* found = firstAvailableItem(node->children[i].get())) return found;
  }
  return nullptr;
}

void pruneWishTree(ClientWishList* node) {
  if (!node) return;
  // Walks backwards so that erasing the current child leaves the children still to be visited at
  // their indices.
  for (uint32_t i = node->children.size(); i-- > 0;) {
    ClientWishList* child = node->children[i].get();
    pruneWishTree(child);
    // The child is pruned first, so a node whose children were all removed and that has no
    // resource is removed as well. Its parent link is cleared before the erase, so a caller still
    // holding the child keeps no pointer into this tree.
    if (child->children.size() == 0 && child->name == -1) {
      child->parent = nullptr;
      node->children.erase(i);
    }
  }
}

yvo::WString wideName(int32_t name) {
  // An unset name (-1) gives the empty string instead of a registry lookup.
  if (name == -1) return yvo::WString();
  return yvo::WString(yvo::NameRegistry::getName(name).c_str());
}

}  // namespace clientsupport
}  // namespace plimova
