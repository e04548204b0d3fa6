#pragma once

#include <cmath>
#include <cstdint>
#include <utility>

#include "engine/foundation/Array.h"
#include "engine/foundation/CPropertyBag.h"
#include "engine/foundation/ITimedCallback.h"
#include "engine/foundation/RefCounted.h"
#include "engine/foundation/Vector2d.h"
#include "engine/foundation/Vector3d.h"
#include "engine/scene/BaseNode.h"
#include "game/widgets/EffectNodeSupport.h"

namespace yvo {
class TemplateCollectionNode;
}

namespace plimova {

// What the two heart effects share: a template from the scene manager's collection, cloned
// into ghost children that circle the node, and a 30 ms tick that runs exactly while the
// effect is started. The effect starts the first time it is drawn while visible with a
// template, and stops when it is hidden (its objects go) or its template changes. Both classes
// answer isKindOf only for their own id and 0: this class adds no id.
class GEllipseEffectNode : public yvo::BaseNode, public yvo::ITimedCallback {
 public:
  static constexpr uint32_t kUpdatePeriod = 30;

  ~GEllipseEffectNode() override;

  // Looks the template up in the scene manager's collection (none without one) and stops a
  // running effect, so the next drawing starts afresh with it.
  void setObjTemplateID(int32_t nameId);
  int32_t getObjTemplateID() const { return templateName_; }
  yvo::BaseNode* getTemplate() const { return template_.get(); }
  bool isRunning() const { return getScheduler() != nullptr; }

  // Clones count objects of the template, spread evenly round the ellipse; without a start
  // angle the first one's is a random whole degree. Nothing without a template or for a count
  // of 0 or less.
  void spawnObjects(int32_t count);
  void spawnObjects(int32_t count, float startAngle);
  virtual uint32_t getObjectCount() const = 0;

  // True when an effect above this one clones the same template: this one is then part of
  // that effect's objects, and starting it would clone effects into effects one level deeper at
  // every drawing, without end. Such an effect stays stopped.
  bool isInsideItsOwnObjects() const;

  // The count of a new set: "ObjectsCountRange" cut to integers, both ends included. A range
  // whose maximum is below its minimum gives the minimum rather than any 32-bit count.
  static int32_t drawObjectCount(const yvo::Vector2d& range);

  void collectRenderables(yvo::RenderList& list) override;
  bool OnSceneActivated(yvo::CEventNodeSceneActivated* event) override;
  bool OnTemplatesChanged(yvo::CEventNodeTemplatesChanged* event) override;
  bool OnUpdate(uint32_t elapsed) override;

 protected:
  GEllipseEffectNode(const yvo::NodeCreationContext& context, yvo::BaseNode* parent,
                     yvo::ISceneManager* sceneManager);

  virtual const yvo::Vector2d& getObjectsCountRange() const = 0;
  virtual void spawn(int32_t count, bool hasStartAngle, float startAngle) = 0;
  virtual void moveObjects(float seconds) = 0;
  // Takes every object out of the tree and empties the list.
  virtual void removeObjects() = 0;

  // A visible ghost clone of the template under this node, at the position; null without a
  // template.
  yvo::BaseNode* cloneTemplateAt(const yvo::Vector3d& position);
  // (x, y) turned a quarter to the left and scaled by the angular speed in degrees per second:
  // how fast an object at that place moves along its orbit.
  static yvo::Vector2d orbitVelocity(const yvo::Vector3d& position, float angularVelocity);

  // The "ObjTemplateID" row: the template's name as text; setting it resolves the template.
  static yvo::PropertyTableEntry objTemplateRow();
  void copyTemplateFrom(const GEllipseEffectNode& source);
  void writeTemplateName(yvo::CPropertyBag& bag) const;
  void readTemplateName(const yvo::CPropertyBag& bag);

  // The first of the records nearest to x in position x, or -1 for none.
  template <typename Record>
  static int32_t nearestIndex(const yvo::Array<Record>& objects, float x) {
    int32_t best = -1;
    float bestDistance = 0.0f;
    for (uint32_t i = 0; i < objects.size(); ++i) {
      const float distance = std::fabs(objects[i].node->getPosition().x - x);
      if (best < 0 || distance < bestDistance) {
        best = static_cast<int32_t>(i);
        bestDistance = distance;
      }
    }
    return best;
  }

  // Takes the record at index off the list (the last one takes its place) and gives its node.
  template <typename Record>
  static yvo::RefPointer<yvo::BaseNode> takeAt(yvo::Array<Record>& objects, uint32_t index) {
    yvo::RefPointer<yvo::BaseNode> node = objects[index].node;
    const uint32_t last = objects.size() - 1;
    if (index != last) objects[index] = objects[last];
    objects.erase(last);
    return node;
  }

  // Empties the list, then takes every node of it out of the tree.
  template <typename Record>
  static void removeAll(yvo::Array<Record>& objects) {
    yvo::Array<Record> taken(std::move(objects));
    objects = yvo::Array<Record>();
    for (Record& record : taken) leaveParent(*record.node);
  }

 private:
  void resolveTemplate(yvo::TemplateCollectionNode* collection);

  int32_t templateName_ = -1;
  yvo::RefPointer<yvo::BaseNode> template_;
};

}  // namespace plimova
