#pragma once

#include <cstdint>

#include "engine/foundation/Array.h"
#include "engine/foundation/CPropertyBag.h"
#include "engine/foundation/ITimedCallback.h"
#include "engine/foundation/RefCounted.h"
#include "engine/foundation/String.h"
#include "engine/foundation/Vector2d.h"
#include "engine/scene/BaseNode.h"

namespace yvo {

class IScheduler;
class TemplateCollectionNode;

// Emits whole nodes: at a random rate it clones one of its templates from the scene
// manager's template collection as its own child, at a random offset and rotation, and hands
// each clone extra properties and a random "LifeTime" through its property table. Spawned
// nodes leave by their own doing; the spawner never removes them. Draws nothing of its own.
// Every random value comes from the engine's shared generator. Main thread only.
class SpawnerNode : public BaseNode, public ITimedCallback {
  YVO_TYPE(BaseNode, 19)

 public:
  static constexpr uint32_t kUpdatePeriod = 30;

  SpawnerNode(const NodeCreationContext& context, BaseNode* parent = nullptr,
              ISceneManager* sceneManager = nullptr);
  ~SpawnerNode() override;

  const PropertyTable& getPropertyTable() const override;
  static const PropertyTable& propertyTable();

  // Names separated by ";"; resolved at once when the node has a scene manager.
  void setObjTemplate(const String& names);
  String getObjTemplate() const;
  const Array<int32_t>& getTemplateNames() const { return templateNames_; }
  // Replaces the templates with the collection's nodes of the names (unknown names left
  // out); nothing without a collection.
  void resolveTemplates(TemplateCollectionNode* collection);
  uint32_t getTemplateCount() const { return templates_.size(); }
  BaseNode* getTemplate(uint32_t index) const { return templates_[index].get(); }

  // On: draws a new start delay and joins the scene's scheduler; off: resets the time and
  // leaves the scheduler.
  void setEnabled(bool enabled);
  bool isEnabled() const { return enabled_; }
  void setSpawnedObjectGhost(bool ghost) { spawnedObjectGhost_ = ghost; }
  bool isSpawnedObjectGhost() const { return spawnedObjectGhost_; }

  void setSpawnStartDelayRange(const Vector2d& range) { spawnStartDelayRange_ = range; }
  const Vector2d& getSpawnStartDelayRange() const { return spawnStartDelayRange_; }
  void setPerSecRange(const Vector2d& range) { perSecRange_ = range; }
  const Vector2d& getPerSecRange() const { return perSecRange_; }
  void setLifeTimeRange(const Vector2d& range) { lifeTimeRange_ = range; }
  const Vector2d& getLifeTimeRange() const { return lifeTimeRange_; }
  void setXDeltaRange(const Vector2d& range) { xDeltaRange_ = range; }
  const Vector2d& getXDeltaRange() const { return xDeltaRange_; }
  void setYDeltaRange(const Vector2d& range) { yDeltaRange_ = range; }
  const Vector2d& getYDeltaRange() const { return yDeltaRange_; }
  void setRotationDeltaRange(const Vector2d& range) { rotationDeltaRange_ = range; }
  const Vector2d& getRotationDeltaRange() const { return rotationDeltaRange_; }
  // Shared, not copied.
  void setObjectsProperties(CPropertyBag* bag) {
    objectsProperties_ = RefPointer<CPropertyBag>::retain(bag);
  }
  CPropertyBag* getObjectsProperties() const { return objectsProperties_.get(); }
  // Negative while the start delay runs.
  float getAccumulatedTime() const { return accumulatedTime_; }

  // Spawns every whole interval of the time gathered; always stays on the scheduler.
  bool OnUpdate(uint32_t elapsed) override;
  // Clones one template, chosen once for the batch, count times.
  void spawn(int32_t count);

  BaseNode* clone(BaseNode* parent, ISceneManager* sceneManager) const override;
  using BaseNode::clone;
  const WString& getClassName() const override;
  const WString& getTypeName() const override;
  // Joins the scene's scheduler even while hidden, so hidden spawners keep spawning.
  void collectRenderables(RenderList& list) override;
  void copyFrom(const BaseNode& source, ISceneManager* sceneManager) override;
  bool OnSceneActivated(CEventNodeSceneActivated* event) override;
  bool OnTemplatesChanged(CEventNodeTemplatesChanged* event) override;
  void getProperties(CPropertyBag& bag) const override;
  void setProperties(const CPropertyBag& bag) override;

 private:
  IScheduler* getSceneScheduler() const;
  void releaseTemplates();
  void drawStartDelay();

  Array<int32_t> templateNames_;
  Array<RefPointer<BaseNode>> templates_;
  bool enabled_ = true;
  bool spawnedObjectGhost_ = true;
  Vector2d spawnStartDelayRange_{0.0f, 0.0f};
  Vector2d perSecRange_{1.0f, 1.0f};
  Vector2d lifeTimeRange_{1000.0f, 1000.0f};
  Vector2d xDeltaRange_{0.0f, 0.0f};
  Vector2d yDeltaRange_{0.0f, 0.0f};
  Vector2d rotationDeltaRange_{0.0f, 0.0f};
  RefPointer<CPropertyBag> objectsProperties_;
  float accumulatedTime_ = 0.0f;
};

}  // namespace yvo
