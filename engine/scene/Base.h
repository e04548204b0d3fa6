#pragma once

#include <cstdint>

#include "engine/foundation/ITimedCallback.h"
#include "engine/foundation/RefCounted.h"
#include "engine/foundation/TypeId.h"
#include "engine/foundation/WString.h"
#include "engine/scene/IEventTarget.h"
#include "engine/scene/IPropertyHolder.h"
#include "engine/scene/NodeCreationContext.h"

namespace yvo {

class BaseNode;
class IScheduler;
class IXmlStreamReader;
class IXmlStreamWriter;
class NodeState;

// Base class of the node actions that make up a state. An action belongs to one state (its
// owner) and works on the state's node (its target); main actions run as timed callbacks on
// the scene's scheduler. Actions accept no events.
class Base : public IEventTarget,
             public IPropertyHolder,
             public IPropertySerializable,
             public ITimedCallback {
  YVO_TYPE_ROOT(0)

 public:
  static constexpr uint32_t kDefaultPeriod = 20;

  explicit Base(uint32_t period = kDefaultPeriod) : ITimedCallback(period) {}
  ~Base() override = default;

  virtual const WString& getClassName() const;
  virtual const WString& getTypeName() const { return getClassName(); }

  void getProperties(CPropertyBag&) const override {}
  void setProperties(const CPropertyBag&) override {}

  void setOwnerState(NodeState* owner) { owner_ = owner; }
  NodeState* getOwnerState() const { return owner_; }
  virtual void setTarget(BaseNode* target) { target_ = target; }
  BaseNode* getTarget() const { return target_; }
  int32_t getName() const { return name_; }
  void setName(int32_t nameId) { name_ = nameId; }
  bool isRunning() const { return running_; }

  // Moves the action to t milliseconds of its timeline, applying its values when asked.
  virtual void setTime(float t, bool apply);
  // Milliseconds into the timeline, and its whole length.
  virtual float getPosition() const { return 0.0f; }
  virtual float getLength() const { return 0.0f; }
  // Links the action to the scheduler (leaving its old one) and marks it running.
  virtual bool start(IScheduler* scheduler);
  // Leaves the scheduler; with report, also reports the end to the owner.
  virtual void stop(bool toEnd, bool report);

  // Reads the rest of the action's element (the state reads "Type" and "Name"); false when
  // the document ends before the element does.
  virtual bool readFromXml(IXmlStreamReader& reader, const NodeCreationContext& context,
                           const WString& elementName);
  virtual void writeToXml(IXmlStreamWriter& writer, const WString& elementName) const;
  // A copy for a cloned state: no owner, target, scheduler or run.
  virtual RefPointer<Base> clone(BaseNode* target, const NodeCreationContext& context) const;

  bool OnUpdate(uint32_t elapsed) override;

  // Clears the running flag and sends 71 to the owner when it takes node events; its
  // answer, else false.
  bool postFinished(int32_t value, bool jumpedBack);

 protected:
  // "Type" and, when named, "Name": the attributes every action element starts with.
  void collectNameAttributes(Array<WString>& names, Array<WString>& values) const;
  void copyBaseTo(Base& copy) const;
  void setRunning(bool running) { running_ = running; }

 private:
  int32_t name_ = -1;
  NodeState* owner_ = nullptr;
  BaseNode* target_ = nullptr;
  bool running_ = false;
};

}  // namespace yvo
