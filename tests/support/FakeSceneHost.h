#pragma once

#include <cstdint>
#include <vector>

#include "engine/foundation/CPropertyDataNumeric.h"
#include "engine/foundation/CScheduler.h"
#include "engine/foundation/RefCounted.h"
#include "engine/scene/BaseNode.h"
#include "engine/scene/CEventNode.h"
#include "engine/scene/IEventTarget.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/ISceneNode.h"

namespace yvo {
namespace testing {

// A scene manager that keeps what nodes post, with a depth-sorting switch.
class FakeSceneManager : public ISceneManager {
 public:
  struct Posted {
    IEventTarget* receiver;
    int32_t mode;
    RefPointer<CEvent> event;
  };

  bool isDepthSorting() const override { return depthSorting; }
  void postEvent(IEventTarget* receiver, int32_t mode, CEvent* event) override {
    posted.push_back({receiver, mode, RefPointer<CEvent>::retain(event)});
  }

  // The collection's identity only: controls hand it on in events and never look inside.
  TemplateCollectionNode* getTemplateCollection() const override {
    return reinterpret_cast<TemplateCollectionNode*>(templates.get());
  }
  // As a collection does: root emptied, then the template's children and states copied.
  bool instantiateTemplate(int32_t templateName, BaseNode* root) override {
    if (!root) return false;
    for (uint32_t i = 0; i < root->getChildCount(); ++i) root->getChild(i)->stopAllStates(false);
    root->stopAllStates(false);
    root->destroyChildren();
    root->releaseStates();
    if (templateName == -1) return true;
    BaseNode* found = templates ? templates->findChildByName(templateName, 1) : nullptr;
    if (!found) return false;
    found->copyChildrenAndStatesTo(*root);
    return true;
  }

  // The type ids of what was posted, in order.
  std::vector<int32_t> postedIds() const {
    std::vector<int32_t> ids;
    for (const Posted& p : posted) ids.push_back(p.event->getTypeId());
    return ids;
  }

  bool depthSorting = false;
  std::vector<Posted> posted;
  // Stands in for the template collection: its direct children are the templates, by name.
  RefPointer<BaseNode> templates;
};

// A scene with its own scheduler, stepped by the test.
class FakeScene : public ISceneNode {
 public:
  FakeScene() : scheduler_(RefPointer<CScheduler>::adopt(new CScheduler())) {}
  IScheduler* getScheduler() const override { return scheduler_.get(); }
  CScheduler& scheduler() { return *scheduler_; }
  // Advances scheduler time in steps, as frame updates do.
  void run(uint32_t milliseconds, uint32_t step = 10) {
    for (uint32_t done = 0; done < milliseconds; done += step) scheduler_->update(step);
  }

 private:
  RefPointer<CScheduler> scheduler_;
};

// Watches a receiver's events as a pre-handler and never consumes them.
class EventRecorder : public IEventTarget {
 public:
  struct Seen {
    int32_t typeId;
    int32_t stateId;  // the state or notify id the event carries, -1 for others
    bool flag;        // cancelled (73) or jumped back (71)
  };

  bool onEvent(CEvent* event) override {
    Seen seen{event->getTypeId(), -1, false};
    if (auto* e = kind_cast<CEventStateStarted>(event)) seen.stateId = e->notifyId;
    if (auto* e = kind_cast<CEventStateFinished>(event)) {
      seen.stateId = e->notifyId;
      seen.flag = e->cancelled;
    }
    if (auto* e = kind_cast<CEventNodeStateNotFound>(event)) seen.stateId = e->stateId;
    if (auto* e = kind_cast<CEventNodeChildStateFinished>(event)) seen.stateId = e->stateId;
    if (auto* e = kind_cast<CEventNodeStateBegin>(event)) seen.stateId = e->stateId;
    if (auto* e = kind_cast<CEventNodeStateComplete>(event)) seen.stateId = e->stateId;
    if (auto* e = kind_cast<CEventActionFinished>(event)) seen.flag = e->jumpedBack;
    events.push_back(seen);
    return false;
  }

  // Only the events of one type id.
  std::vector<Seen> of(int32_t typeId) const {
    std::vector<Seen> found;
    for (const Seen& seen : events) {
      if (seen.typeId == typeId) found.push_back(seen);
    }
    return found;
  }
  std::vector<int32_t> typeIds() const {
    std::vector<int32_t> ids;
    for (const Seen& seen : events) ids.push_back(seen.typeId);
    return ids;
  }

  std::vector<Seen> events;
};

// A node with one property of its own, the float "Alpha", after the base rows.
class AlphaNode : public BaseNode {
 public:
  explicit AlphaNode(BaseNode* parent = nullptr)
      : BaseNode(NodeCreationContext(), parent, nullptr) {}

  const PropertyTable& getPropertyTable() const override {
    static const PropertyTable* table = PropertyTable::derive(
        BaseNode::propertyTable(),
        {{"Alpha",
          [](IPropertyHolder& h, const CPropertyData* v) {
            const auto* value = kind_cast<CPropertyDataFloat>(v);
            static_cast<AlphaNode&>(h).alpha = value ? value->getValue() : 0.0f;
            ++static_cast<AlphaNode&>(h).sets;
          },
          [](const IPropertyHolder& h) -> PropertyPointer {
            return CPropertyDataFloat::create(static_cast<const AlphaNode&>(h).alpha);
          }}});
    return *table;
  }

  float alpha = -1.0f;
  int sets = 0;
};

}  // namespace testing
}  // namespace yvo
