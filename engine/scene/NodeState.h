#pragma once

#include <cstdint>

#include "engine/foundation/Array.h"
#include "engine/foundation/RefCounted.h"
#include "engine/foundation/String.h"
#include "engine/scene/CEventNode.h"
#include "engine/scene/IEventTarget.h"
#include "engine/scene/IPropertyHolder.h"
#include "engine/scene/NodeCreationContext.h"
#include "engine/scene/PropertyTable.h"

namespace yvo {

class Base;
class BaseNode;
class IActionFactory;
class IScheduler;
class IXmlStreamReader;
class IXmlStreamWriter;

// A named state of a node: main actions that run on the scene's scheduler until they end,
// start actions applied once when it starts and end actions applied once when it ends. It
// reports its start (72) and its end (73) to its node.
class NodeState : public IPropertyHolder, public IEventTarget, public IPropertySerializable {
 public:
  static constexpr uint32_t kCategoryMask = 0x1020;

  explicit NodeState(int32_t nameId = -1);
  ~NodeState() override;

  const PropertyTable& getPropertyTable() const override;

  static const MessageMap& getMessageMap();
  bool onEvent(CEvent* event) override;
  // To the target node, when it accepts the event.
  bool sendToParent(int32_t mode, CEvent* event) override;

  // States keep no bag values.
  void getProperties(CPropertyBag&) const override {}
  void setProperties(const CPropertyBag&) override {}

  int32_t getNameId() const { return name_; }
  void setNameId(int32_t nameId) { name_ = nameId; }
  const String& getName() const;
  void setName(const String& name);
  int32_t getNextState() const { return nextState_; }
  void setNextState(int32_t stateId) { nextState_ = stateId; }
  int32_t getNotifyId() const { return notifyId_; }
  int32_t getRunningCount() const { return runningCount_; }
  bool hasEnded() const { return ended_; }

  BaseNode* getTarget() const { return target_; }
  // Also the target of every action.
  void setTarget(BaseNode* target);

  // The first main action of that name, or null.
  Base* findAction(int32_t nameId) const;
  // The main action at index, or null.
  Base* getAction(uint32_t index) const;
  uint32_t getActionCount() const { return actions_.size(); }
  const Array<Base*>& getActions() const { return actions_; }
  const Array<Base*>& getStartActions() const { return startActions_; }
  const Array<Base*>& getEndActions() const { return endActions_; }

  // Each takes a reference and makes this state the action's owner.
  void addAction(Base* action);
  void addStartAction(Base* action);
  void addEndAction(Base* action);
  // Stops the main actions without report, unlinks and releases every action.
  void clearActions();

  // Moves every main action to t, applying its values when asked.
  void setTime(float t, bool apply);
  // Applies the time-0 values and runs the main actions on the scheduler (none: nothing
  // runs and no end is reported). A notify id of -1 reports under the state's own name.
  void start(IScheduler* scheduler, int32_t notifyId);
  // Stops the main actions, applies the end actions once per run and reports a cancelled
  // end when the state was running.
  void stop(bool toEnd);
  virtual bool OnActionFinished(CEventActionFinished* event);
  // Sends 73 to the target node.
  void postFinished(bool cancelled);

  // The same name, next state and cloned actions; nothing of a run is copied.
  RefPointer<NodeState> clone(BaseNode* target, const NodeCreationContext& context) const;

  // Reads the actions of the "State" element the reader stands on, up to its end tag.
  // False when the document ends first.
  bool readFromXml(IXmlStreamReader& reader, const IActionFactory* factory,
                   const NodeCreationContext& context);
  void writeToXml(IXmlStreamWriter& writer) const;

 private:
  bool forwardToTarget(CEvent* event);
  void add(Array<Base*>& list, Base* action);
  void applyAtStart(const Array<Base*>& list);

  BaseNode* target_ = nullptr;
  int32_t name_;
  int32_t nextState_ = -1;
  int32_t notifyId_ = -1;
  int32_t runningCount_ = 0;
  bool ended_ = false;
  Array<Base*> actions_;
  Array<Base*> startActions_;
  Array<Base*> endActions_;
};

}  // namespace yvo
