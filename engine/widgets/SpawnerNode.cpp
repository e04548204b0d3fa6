/*
 * Runs a spawner as a timed callback on its scene's scheduler. Each OnUpdate adds the elapsed
 * milliseconds to accumulatedTime_, which starts below zero by a random start delay. Every whole
 * interval of a freshly drawn rate becomes one clone, made in spawn. Template names are kept as
 * registry ids and resolved into held template nodes whenever a scene manager, a scene activation
 * or a template change supplies a collection. setEnabled, and collectRenderables for an enabled
 * spawner that is not yet attached, decide whether the node sits on a scheduler. Properties arrive
 * through the derived table or as a whole bag in setProperties, and getProperties writes only
 * values that differ from the defaults.
 */
#include "engine/widgets/SpawnerNode.h"

#include <cmath>

#include "engine/foundation/CPropertyDataNumeric.h"
#include "engine/foundation/CPropertyDataProperties.h"
#include "engine/foundation/CPropertyDataString.h"
#include "engine/foundation/CPropertyDataVector.h"
#include "engine/foundation/CRandom.h"
#include "engine/foundation/IScheduler.h"
#include "engine/foundation/MathUtils.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/foundation/TextUtils.h"
#include "engine/scene/CEngineServices.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/ISceneNode.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TemplateCollectionNode.h"

namespace yvo {

namespace {

// The most clones one update makes, whatever the rate asks for.
constexpr int32_t kMaxBatch = 4096;

SpawnerNode& spawnerOf(IPropertyHolder& holder) {
  return static_cast<SpawnerNode&>(holder);
}
const SpawnerNode& spawnerOf(const IPropertyHolder& holder) {
  return static_cast<const SpawnerNode&>(holder);
}

// A value of another kind, or null, reads as (0, 0).
Vector2d rangeOf(const CPropertyData* value) {
  const auto* data = kind_cast<CPropertyDataVector2d>(value);
  return data ? data->getValue() : Vector2d();
}

// Each call makes a fresh draw between range.x and range.y, so every clone and every update gets
// its own value.
float randomInRange(const Vector2d& range) {
  return CEngineServices::getInstance()->getRandom()->nextFloatRange(range.x, range.y);
}

using RangeSetter = void (SpawnerNode::*)(const Vector2d&);
using RangeGetter = const Vector2d& (SpawnerNode::*)() const;

// The table rows of the ranges; setters only store the value.
template <RangeSetter set, RangeGetter get>
PropertyTableEntry rangeRow(const char* name) {
  // The setter and getter are template arguments, so each row's lambdas stay captureless.
  return {name, [](IPropertyHolder& h, const CPropertyData* v) { (spawnerOf(h).*set)(rangeOf(v)); },
          [](const IPropertyHolder& h) -> PropertyPointer {
            return CPropertyDataVector2d::create((spawnerOf(h).*get)());
          }};
}

// The value of the name in the bag, and whether the bag holds the name at all.
bool lookUp(const CPropertyBag& bag, const char* name, PropertyPointer* value) {
  const int32_t index = bag.indexOf(name);
  // A missing name leaves *value untouched, so callers must test the result rather than the
  // pointer.
  if (index < 0) return false;
  *value = bag.getValueAt(static_cast<uint32_t>(index));
  return true;
}

}  // namespace

// Nothing here attaches the callback; setEnabled or collectRenderables does that later.
SpawnerNode::SpawnerNode(const NodeCreationContext& context, BaseNode* parent,
                         ISceneManager* sceneManager)
    : BaseNode(context, parent, sceneManager), ITimedCallback(kUpdatePeriod) {}

// attach(nullptr) takes the callback off its scheduler, so OnUpdate is not reached through it once
// the node is gone.
SpawnerNode::~SpawnerNode() {
  releaseTemplates();
  objectsProperties_.reset();
  attach(nullptr);
}

const PropertyTable& SpawnerNode::getPropertyTable() const {
  return propertyTable();
}

const PropertyTable& SpawnerNode::propertyTable() {
  static const PropertyTable* table = PropertyTable::derive(
      BaseNode::propertyTable(),
      {
          {"ObjTemplate",
           [](IPropertyHolder& h, const CPropertyData* v) {
             spawnerOf(h).setObjTemplate(v ? v->toString() : String());
           },
           [](const IPropertyHolder& h) -> PropertyPointer {
             return CPropertyDataString::create(spawnerOf(h).getObjTemplate());
           }},
          {"Enabled",
           [](IPropertyHolder& h, const CPropertyData* v) {
             spawnerOf(h).setEnabled(getPropertyBool(v));
           },
           [](const IPropertyHolder& h) -> PropertyPointer {
             return CPropertyDataBool::create(spawnerOf(h).isEnabled());
           }},
          {"IsSpawnedObjectGhost",
           [](IPropertyHolder& h, const CPropertyData* v) {
             spawnerOf(h).setSpawnedObjectGhost(getPropertyBool(v));
           },
           [](const IPropertyHolder& h) -> PropertyPointer {
             return CPropertyDataBool::create(spawnerOf(h).isSpawnedObjectGhost());
           }},
          rangeRow<&SpawnerNode::setSpawnStartDelayRange, &SpawnerNode::getSpawnStartDelayRange>(
              "ObjectsSpawnStartDelayRange"),
          rangeRow<&SpawnerNode::setPerSecRange, &SpawnerNode::getPerSecRange>(
              "ObjectsPerSecRange"),
          rangeRow<&SpawnerNode::setLifeTimeRange, &SpawnerNode::getLifeTimeRange>(
              "ObjectsLifeTimeRange"),
          rangeRow<&SpawnerNode::setXDeltaRange, &SpawnerNode::getXDeltaRange>(
              "ObjectsXDeltaRange"),
          rangeRow<&SpawnerNode::setYDeltaRange, &SpawnerNode::getYDeltaRange>(
              "ObjectsYDeltaRange"),
          rangeRow<&SpawnerNode::setRotationDeltaRange, &SpawnerNode::getRotationDeltaRange>(
              "ObjectsRotationDeltaRange"),
      });
  return *table;
}

// Null when the node is in no scene; attaching to it leaves the spawner off every scheduler.
IScheduler* SpawnerNode::getSceneScheduler() const {
  return getScene() ? getScene()->getScheduler() : nullptr;
}

void SpawnerNode::releaseTemplates() {
  templates_.clear();
}

// The delay is negated, so it becomes time that OnUpdate must first make up. A draw of 500 sets
// -500, and spawning begins once 500 more has been added.
void SpawnerNode::drawStartDelay() {
  accumulatedTime_ = -randomInRange(spawnStartDelayRange_);
}

// Without a scene manager, the ids wait until OnSceneActivated, OnTemplatesChanged or copyFrom
// resolves them.
void SpawnerNode::setObjTemplate(const String& names) {
  templateNames_ = splitNameList(names, true);
  if (getSceneManager()) resolveTemplates(getSceneManager()->getTemplateCollection());
}

// Rebuilds the ";"-joined text from the ids, so the names can be read back in by setObjTemplate.
String SpawnerNode::getObjTemplate() const {
  String text;
  for (uint32_t i = 0; i < templateNames_.size(); ++i) {
    if (i > 0) text.append(";");
    text.append(NameRegistry::getName(templateNames_[i]));
  }
  return text;
}

// Old templates are released before the lookup, so a name that is no longer found drops out
// instead of staying stale. An empty result makes spawn do nothing.
void SpawnerNode::resolveTemplates(TemplateCollectionNode* collection) {
  if (!collection) return;
  releaseTemplates();
  for (uint32_t i = 0; i < templateNames_.size(); ++i) {
    BaseNode* found = collection->findTemplate(templateNames_[i]);
    if (found) templates_.append(RefPointer<BaseNode>::retain(found));
  }
}

// Each call with true draws a new delay, even when the spawner is already enabled. It attaches
// only when the scene's scheduler differs from the current one.
void SpawnerNode::setEnabled(bool enabled) {
  enabled_ = enabled;
  if (enabled) {
    drawStartDelay();
    IScheduler* scheduler = getSceneScheduler();
    if (scheduler != getScheduler()) attach(scheduler);
  } else {
    accumulatedTime_ = 0.0f;
    attach(nullptr);
  }
}

bool SpawnerNode::OnUpdate(uint32_t elapsed) {
  accumulatedTime_ += static_cast<float>(elapsed);
  // Written as !(x > 0), so a NaN time also waits.
  if (!(accumulatedTime_ > 0.0f)) return true;
  const float rate = randomInRange(perSecRange_);
  const float interval = 1000.0f / rate;
  // With a rate of 4 per second the interval is 250. If 600 has gathered, count is 2 and 100 is
  // carried over. A rate of 0 gives an infinite interval and a count of 0; a negative rate gives a
  // count below 1, so nothing spawns and the time is kept.
  int32_t count = saturateToInt(accumulatedTime_ / interval);
  if (count > kMaxBatch) {
    // A rate out of a file could ask for millions of clones in one tick and stall the game:
    // one batch is bounded and the backlog beyond it is dropped.
    count = kMaxBatch;
    // fmod keeps only the remainder below one interval. For example, 1e7 gathered at a 10 interval
    // asks for 1e6 clones; 4096 are made and the time becomes 0.
    accumulatedTime_ = std::fmod(accumulatedTime_, interval);
  } else if (count > 0) {
    accumulatedTime_ -= interval * static_cast<float>(count);
  }
  if (count > 0) spawn(count);
  return true;
}

void SpawnerNode::spawn(int32_t count) {
  // With no templates, the time OnUpdate already took off is lost.
  if (templates_.empty()) return;
  CRandom* random = CEngineServices::getInstance()->getRandom();
  // Held for the batch: a spawned node's setters may change this spawner's templates.
  RefPointer<BaseNode> chosen = templates_[random->nextUInt() % templates_.size()];
  // Held for the same reason as chosen: setObjectsProperties, reached from a clone's setters,
  // could otherwise free the bag during the loop.
  RefPointer<CPropertyBag> properties = objectsProperties_;
  for (int32_t i = 0; i < count; ++i) {
    // Each clone becomes a child of this spawner and gets no scene manager. A null clone is
    // skipped but still counts toward the batch.
    BaseNode* node = chosen->clone(this, nullptr);
    if (!node) continue;
    const float x = randomInRange(xDeltaRange_);
    const float y = randomInRange(yDeltaRange_);
    // x and y are replaced outright by the drawn offsets; z is kept from the template.
    node->setPosition(Vector3d(x, y, node->getPosition().z));
    // The template's x and y rotations are overwritten with 0.
    node->setRotation(Vector3d(0.0f, 0.0f, randomInRange(rotationDeltaRange_)));
    node->markTransformDirty();
    if (spawnedObjectGhost_) node->setGhost(true);
    // Shown whatever the template's own visibility is.
    node->setVisible(true);
    // Bag entries are applied after position, rotation, ghost and visibility, so an entry naming
    // one of those properties wins.
    if (properties) {
      for (uint32_t k = 0; k < properties->getCount(); ++k) {
        const CPropertyBag::Entry& entry = properties->getEntry(k);
        IPropertyHolder::setPropertyByName(*node, entry.name, entry.value.get());
      }
    }
    RefPointer<CPropertyDataInt> lifeTime =
        CPropertyDataInt::create(saturateToInt(randomInRange(lifeTimeRange_)));
    // Set last, so it replaces any "LifeTime" entry from the bag; saturateToInt limits very large
    // draws.
    IPropertyHolder::setPropertyByName(*node, "LifeTime", lifeTime.get());
  }
}

BaseNode* SpawnerNode::clone(BaseNode* parent, ISceneManager* sceneManager) const {
  return cloneAs<SpawnerNode>(parent, sceneManager);
}

const WString& SpawnerNode::getClassName() const {
  static const WString* name = new WString(u"SpawnerNode");
  return *name;
}

const WString& SpawnerNode::getTypeName() const {
  return SpawnerNode::getClassName();
}

void SpawnerNode::collectRenderables(RenderList& list) {
  BaseNode::collectRenderables(list);
  // Runs after the base pass and only attaches an enabled spawner that has no scheduler; with no
  // scene, the spawner stays off.
  if (enabled_ && !getScheduler()) attach(getSceneScheduler());
}

void SpawnerNode::copyFrom(const BaseNode& source, ISceneManager* sceneManager) {
  BaseNode::copyFrom(source, sceneManager);
  const SpawnerNode* other = kind_cast<SpawnerNode>(&source);
  if (!other || other == this) return;
  spawnedObjectGhost_ = other->spawnedObjectGhost_;
  spawnStartDelayRange_ = other->spawnStartDelayRange_;
  drawStartDelay();
  perSecRange_ = other->perSecRange_;
  lifeTimeRange_ = other->lifeTimeRange_;
  xDeltaRange_ = other->xDeltaRange_;
  yDeltaRange_ = other->yDeltaRange_;
  rotationDeltaRange_ = other->rotationDeltaRange_;
  templateNames_ = other->templateNames_;
  if (getSceneManager()) resolveTemplates(getSceneManager()->getTemplateCollection());
  // Enabling comes after the templates are resolved and draws its own start delay.
  setEnabled(other->enabled_);
  // The bag is shared with the source, so later changes to it reach both spawners.
  objectsProperties_ = other->objectsProperties_;
}

bool SpawnerNode::OnSceneActivated(CEventNodeSceneActivated* event) {
  // An event without a manager comes from the one that shows this node.
  ISceneManager* manager = event && event->sceneManager ? event->sceneManager : getSceneManager();
  if (manager) resolveTemplates(manager->getTemplateCollection());
  return false;
}

bool SpawnerNode::OnTemplatesChanged(CEventNodeTemplatesChanged* event) {
  // A null event is ignored; a null collection leaves the templates untouched.
  if (event) resolveTemplates(event->templateCollection);
  return false;
}

// Only values that differ from the defaults are written. Because ghost and enabled default to
// true, each is written only when false. setProperties keeps a field's current value when its name
// is absent, so an omitted default is not restored on load.
void SpawnerNode::getProperties(CPropertyBag& bag) const {
  BaseNode::getProperties(bag);
  const Vector2d zero(0.0f, 0.0f);
  if (!templateNames_.empty()) bag.addString("ObjTemplate", getObjTemplate());
  if (!spawnedObjectGhost_) bag.addBool("IsSpawnedObjectGhost", false);
  if (!enabled_) bag.addBool("Enabled", false);
  if (!(spawnStartDelayRange_ == zero)) {
    bag.addVector2d("ObjectsSpawnStartDelayRange", spawnStartDelayRange_);
  }
  if (!(perSecRange_ == Vector2d(1.0f, 1.0f))) bag.addVector2d("ObjectsPerSecRange", perSecRange_);
  if (!(lifeTimeRange_ == Vector2d(1000.0f, 1000.0f))) {
    bag.addVector2d("ObjectsLifeTimeRange", lifeTimeRange_);
  }
  if (!(xDeltaRange_ == zero)) bag.addVector2d("ObjectsXDeltaRange", xDeltaRange_);
  if (!(yDeltaRange_ == zero)) bag.addVector2d("ObjectsYDeltaRange", yDeltaRange_);
  if (!(rotationDeltaRange_ == zero)) {
    bag.addVector2d("ObjectsRotationDeltaRange", rotationDeltaRange_);
  }
  if (objectsProperties_) {
    bag.add("ObjectsProperties", CPropertyDataProperties::create(objectsProperties_.get()).get());
  }
}

void SpawnerNode::setProperties(const CPropertyBag& bag) {
  BaseNode::setProperties(bag);
  PropertyPointer value;
  if (lookUp(bag, "ObjectsSpawnStartDelayRange", &value))
    spawnStartDelayRange_ = rangeOf(value.get());
  // Drawn even when the bag has no delay entry, so every load restarts the wait.
  drawStartDelay();
  if (lookUp(bag, "ObjectsPerSecRange", &value)) perSecRange_ = rangeOf(value.get());
  if (lookUp(bag, "ObjectsLifeTimeRange", &value)) lifeTimeRange_ = rangeOf(value.get());
  if (lookUp(bag, "ObjectsXDeltaRange", &value)) xDeltaRange_ = rangeOf(value.get());
  if (lookUp(bag, "ObjectsYDeltaRange", &value)) yDeltaRange_ = rangeOf(value.get());
  if (lookUp(bag, "ObjectsRotationDeltaRange", &value)) {
    rotationDeltaRange_ = rangeOf(value.get());
  }
  if (lookUp(bag, "ObjectsProperties", &value)) {
    const auto* nested = kind_cast<CPropertyDataProperties>(value.get());
    // A value that is not a nested bag clears the shared properties.
    setObjectsProperties(nested ? nested->getValue() : nullptr);
  }
  // A null value gives an empty string, which clears the names.
  if (lookUp(bag, "ObjTemplate", &value)) setObjTemplate(value ? value->toString() : String());
  // Applied after the templates, so an enabled spawner attaches with its templates already
  // resolved.
  if (lookUp(bag, "Enabled", &value)) setEnabled(getPropertyBool(value.get()));
  if (lookUp(bag, "IsSpawnedObjectGhost", &value))
    spawnedObjectGhost_ = getPropertyBool(value.get());
}

}  // namespace yvo
