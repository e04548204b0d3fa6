/*
 * Gives machines their shared helpers: resource lookup through the level's object configurations,
 * the first provided resource, and a blank stock entry to start a product from. The node overrides
 * otherwise pass straight through to the location base.
 */
#include "game/level/GDeviceNode.h"

#include "game/level/LocationConfig.h"
#include "game/level/ObjectConfigurations.h"
#include "game/level/ProvidedResource.h"

namespace plimova {

GDeviceNode::GDeviceNode(const yvo::NodeCreationContext& context, yvo::BaseNode* parent,
                         yvo::ISceneManager* sceneManager)
    : GLocationNode(context, parent, sceneManager) {}

GDeviceNode::~GDeviceNode() = default;

yvo::BaseNode* GDeviceNode::clone(yvo::BaseNode* parent, yvo::ISceneManager* sceneManager) const {
  return cloneAs<GDeviceNode>(parent, sceneManager);
}

const yvo::WString& GDeviceNode::getClassName() const {
  static const yvo::WString* name = new yvo::WString(u"GDeviceNode");
  return *name;
}

const yvo::WString& GDeviceNode::getTypeName() const {
  return GDeviceNode::getClassName();
}

void GDeviceNode::OnLoaded() {
  // Calls the game object's version directly, not GLocationNode's.
  GObjectNode::OnLoaded();
}

void GDeviceNode::loadTemplate() {
  // Without a scene manager the template is not bound.
  if (getSceneManager()) GLocationNode::loadTemplate();
}

void GDeviceNode::copyFrom(const yvo::BaseNode& source, yvo::ISceneManager* sceneManager) {
  GLocationNode::copyFrom(source, sceneManager);
}

ResourceConfig* GDeviceNode::findResource(int32_t name) const {
  ObjectConfigurations* configurations = getObjectConfigurations();
  // -1 names no resource and is never looked up.
  return configurations && name != -1 ? configurations->findResource(name) : nullptr;
}

ResourceConfig* GDeviceNode::getBaseResource() const {
  const LocationConfig* config = getLocationConfig();
  if (!config || config->providedResources.empty()) return nullptr;
  return findResource(config->providedResources[0].resource);
}

LocationStockEntry GDeviceNode::emptyProduct(const ProvidedResource& provided, int32_t product) {
  LocationStockEntry entry;
  entry.resource = product;
  entry.initialAmount = provided.initialAmount;
  entry.maximumAmount = provided.maxAmount;
  // The amounts come from the provided resource; only the name can differ, as it does for a
  // converter's product.
  entry.amount = 0.0f;
  return entry;
}

}  // namespace plimova
