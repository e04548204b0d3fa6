/*
 * A converter holds at most one stock entry. takeItem creates it from the first provided resource
 * that converts from the item a worker brought, and the base location's recharge, which only a
 * worker starts here, makes it. While that entry is present and needs no recharge, acceptsItem
 * refuses further items. setLevelScene empties the stock and sets the recharge state, so each day
 * starts waiting for an item.
 */
#include "game/level/GConverterNode.h"

#include "engine/foundation/NameRegistry.h"
#include "game/level/LocationConfig.h"
#include "game/level/ProvidedResource.h"
#include "game/level/ResourceConfig.h"

namespace plimova {

GConverterNode::GConverterNode(const yvo::NodeCreationContext& context, yvo::BaseNode* parent,
                               yvo::ISceneManager* sceneManager)
    : GDeviceNode(context, parent, sceneManager) {}

GConverterNode::~GConverterNode() = default;

yvo::BaseNode* GConverterNode::clone(yvo::BaseNode* parent,
                                     yvo::ISceneManager* sceneManager) const {
  return cloneAs<GConverterNode>(parent, sceneManager);
}

const yvo::WString& GConverterNode::getClassName() const {
  // Created once and never destroyed, so the reference stays valid during static teardown.
  static const yvo::WString* name = new yvo::WString(u"GConverterNode");
  return *name;
}

const yvo::WString& GConverterNode::getTypeName() const {
  return GConverterNode::getClassName();
}

void GConverterNode::setLevelScene(GGameLevelScene* scene) {
  GDeviceNode::setLevelScene(scene);
  // Without a location configuration, the base class's setup is all that happens.
  if (!getLocationConfig()) return;
  stock_.clear();
  updateCapacity();
  setLocationState(kLocationNeedsRecharge);
}

bool GConverterNode::needsRecharge() const {
  return GDeviceNode::needsRecharge() || stock_.empty();
}

bool GConverterNode::startStaffRecharge(GStaffNode* worker) {
  // Without a worker the call comes from the place itself (a product run out, or the day's
  // first stock starting empty); with no staff time that would make products from nothing.
  if (!worker) return false;
  return GDeviceNode::startStaffRecharge(worker);
}

bool GConverterNode::acceptsItem(int32_t item) const {
  // A held product that needs no recharge blocks further items; empty stock always counts as
  // needing a recharge.
  if (!stock_.empty() && !needsRecharge()) return false;
  const LocationConfig* config = getLocationConfig();
  // An empty hand (-1) is no item, even for a resource that converts from nothing.
  if (!config || item == -1) return false;
  for (const ProvidedResource& provided : config->providedResources) {
    const ResourceConfig* resource = findResource(provided.resource);
    if (resource && resource->convertsFrom == item) return true;
  }
  return false;
}

bool GConverterNode::takeItem(GStaffNode*, ResourceConfig* item) {
  // Cleared before the search so that a failed take leaves nothing held. With providers of A from
  // X and of B from X, an X yields only an empty A.
  stock_.clear();
  const LocationConfig* config = getLocationConfig();
  if (!config || !item || item->name == -1) return false;
  for (const ProvidedResource& provided : config->providedResources) {
    const ResourceConfig* resource = findResource(provided.resource);
    if (resource && resource->convertsFrom == item->name) {
      stock_.append(emptyProduct(provided, provided.resource));
      return true;
    }
  }
  return false;
}

void GConverterNode::playRechargingAnimation() {
  playProductState("Recharging");
}

void GConverterNode::playRechargedAnimation() {
  playProductState("RechargeEnded");
}

void GConverterNode::playProductState(const char* prefix) {
  // With no product the state does not change; otherwise it becomes, for example, "Recharging"
  // followed by the product's name.
  if (stock_.empty()) return;
  yvo::String state(prefix);
  state.append(yvo::NameRegistry::getName(stock_[0].resource));
  setState(yvo::NameRegistry::intern(state));
}

}  // namespace plimova
