/*
 * Runs one named state of a node, which holds three ref-counted action lists: the main actions,
 * those applied when the state starts and those applied when it ends. start applies the start
 * list, rewinds the main actions and starts them on the scheduler, with runningCount_ set to their
 * number. Each CEventActionFinished lowers the count, and at zero the end list is applied and a
 * CEventStateFinished goes to the target. stop ends the state early and reports a cancelled
 * finish.
 */
#include "engine/scene/NodeState.h"

#include "engine/device/files/IXmlStreamReader.h"
#include "engine/device/files/IXmlStreamWriter.h"
#include "engine/foundation/CPropertyDataString.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/scene/Base.h"
#include "engine/scene/BaseNode.h"
#include "engine/scene/IActionFactory.h"

namespace yvo {

namespace {

// A copy of the list's references, so actions released by a handler during a walk stay
// alive until the walk is over.
Array<RefPointer<Base>> actionSnapshot(const Array<Base*>& list) {
  Array<RefPointer<Base>> actions;
  for (uint32_t i = 0; i < list.size(); ++i) actions.append(RefPointer<Base>::retain(list[i]));
  return actions;
}

}  // namespace

// Adds kCategoryMask to the mask the base class already set.
NodeState::NodeState(int32_t nameId) : name_(nameId) {
  setCategoryMask(getCategoryMask() | kCategoryMask);
}

NodeState::~NodeState() {
  clearActions();
}

const PropertyTable& NodeState::getPropertyTable() const {
  // One Name property, set through getPropertyNameId and read back as a string built from the name
  // id. The table is built once and never freed.
  static const PropertyTable* table = PropertyTable::derive(
      PropertyTable::empty(),
      {{"Name",
        [](IPropertyHolder& h, const CPropertyData* v) {
          static_cast<NodeState&>(h).setNameId(getPropertyNameId(v));
        },
        [](const IPropertyHolder& h) -> PropertyPointer {
          return CPropertyDataString::create(static_cast<const NodeState&>(h).getNameId());
        }}});
  return *table;
}

const MessageMap& NodeState::getMessageMap() {
  // Events of type id 70 are passed on to the target, and action ends go to OnActionFinished. Ids
  // from the base map keep their handlers.
  static const MessageMap* map =
      MessageMap::derive(IEventTarget::getMessageMap(),
                         {
                             YVO_MESSAGE_ENTRY_ID(NodeState, 70, forwardToTarget),
                             YVO_MESSAGE_ENTRY(NodeState, CEventActionFinished, OnActionFinished),
                         });
  return *map;
}

bool NodeState::onEvent(CEvent* event) {
  return handleOwnEvent(getMessageMap(), event);
}

bool NodeState::sendToParent(int32_t mode, CEvent* event) {
  return sendToParentTarget(target_, mode, event);
}

bool NodeState::forwardToTarget(CEvent* event) {
  return sendToParent(kDispatchSelf, event);
}

const String& NodeState::getName() const {
  return NameRegistry::getName(name_);
}

void NodeState::setName(const String& name) {
  name_ = NameRegistry::intern(name);
}

void NodeState::setTarget(BaseNode* target) {
  target_ = target;
  for (const Array<Base*>* list : {&actions_, &startActions_, &endActions_}) {
    for (uint32_t i = 0; i < list->size(); ++i) (*list)[i]->setTarget(target);
  }
}

Base* NodeState::findAction(int32_t nameId) const {
  // Only the main list is searched, and the first match wins.
  for (uint32_t i = 0; i < actions_.size(); ++i) {
    if (actions_[i]->getName() == nameId) return actions_[i];
  }
  return nullptr;
}

Base* NodeState::getAction(uint32_t index) const {
  return index < actions_.size() ? actions_[index] : nullptr;
}

// The list takes a reference of its own. Owner and target are set before the action joins, and a
// null action is ignored.
void NodeState::add(Array<Base*>& list, Base* action) {
  if (!action) return;
  action->addRef();
  action->setOwnerState(this);
  action->setTarget(target_);
  list.append(action);
}

void NodeState::addAction(Base* action) {
  add(actions_, action);
}

void NodeState::addStartAction(Base* action) {
  add(startActions_, action);
}

void NodeState::addEndAction(Base* action) {
  add(endActions_, action);
}

void NodeState::clearActions() {
  // The lists are moved out and emptied first, so anything reached from stop or release sees a
  // state without actions. Only main actions are stopped, without a report; every action is then
  // unlinked and its list reference dropped.
  Array<Base*> actions(std::move(actions_));
  Array<Base*> startActions(std::move(startActions_));
  Array<Base*> endActions(std::move(endActions_));
  actions_ = Array<Base*>();
  startActions_ = Array<Base*>();
  endActions_ = Array<Base*>();
  for (uint32_t i = 0; i < actions.size(); ++i) actions[i]->stop(false, false);
  for (Array<Base*>* list : {&actions, &startActions, &endActions}) {
    for (uint32_t i = 0; i < list->size(); ++i) {
      Base* action = (*list)[i];
      action->setOwnerState(nullptr);
      action->setTarget(nullptr);
      action->release();
    }
  }
}

void NodeState::setTime(float t, bool apply) {
  const Array<RefPointer<Base>> actions = actionSnapshot(actions_);
  for (uint32_t i = 0; i < actions.size(); ++i) actions[i]->setTime(t, apply);
}

void NodeState::applyAtStart(const Array<Base*>& list) {
  const Array<RefPointer<Base>> actions = actionSnapshot(list);
  // Time 0 with apply puts each action at its starting values, which for a KeyFrame means its time
  // shift.
  for (uint32_t i = 0; i < actions.size(); ++i) actions[i]->setTime(0.0f, true);
}

void NodeState::start(IScheduler* scheduler, int32_t notifyId) {
  EventTargetGuard self(this);
  if (notifyId == -1) notifyId = name_;
  notifyId_ = notifyId;
  auto started = RefPointer<CEventStateStarted>::adopt(new CEventStateStarted(this, notifyId));
  sendToParent(kDispatchSelf, started.get());
  ended_ = false;
  applyAtStart(startActions_);
  setTime(0.0f, true);
  // Without a scheduler the state is only applied: no action runs or reports, and no finished
  // event is posted.
  if (!scheduler) {
    runningCount_ = 0;
    return;
  }
  // The count is in place before any action can report.
  runningCount_ = static_cast<int32_t>(actions_.size());
  const Array<RefPointer<Base>> actions = actionSnapshot(actions_);
  for (uint32_t i = 0; i < actions.size(); ++i) actions[i]->start(scheduler);
  // A state with no main actions finishes at once, not cancelled.
  if (actions.empty()) postFinished(false);
}

void NodeState::stop(bool toEnd) {
  EventTargetGuard self(this);
  const Array<RefPointer<Base>> actions = actionSnapshot(actions_);
  for (uint32_t i = 0; i < actions.size(); ++i) actions[i]->stop(toEnd, false);
  // ended_ keeps the end list from being applied twice, whether the end came here or from
  // OnActionFinished.
  if (!ended_) {
    ended_ = true;
    applyAtStart(endActions_);
  }
  // Only a state still waiting for its actions reports, and then as cancelled.
  if (runningCount_ > 0) {
    runningCount_ = 0;
    postFinished(true);
  }
}

bool NodeState::OnActionFinished(CEventActionFinished* event) {
  EventTargetGuard self(this);
  // The node sees every action end.
  sendToParent(kDispatchSelf, event);
  // A report after stop, or without a started run, is forwarded but not counted. Example: with
  // three main actions, the third report brings the count to 0 and ends the state.
  if (runningCount_ == 0) return false;
  if (--runningCount_ > 0) return false;
  // When the last report comes from a jump back, the end list is skipped and ended_ stays false.
  if (!event->jumpedBack) {
    ended_ = true;
    applyAtStart(endActions_);
  }
  postFinished(false);
  return false;
}

void NodeState::postFinished(bool cancelled) {
  auto finished =
      RefPointer<CEventStateFinished>::adopt(new CEventStateFinished(this, notifyId_, cancelled));
  sendToParent(kDispatchSelf, finished.get());
}

RefPointer<NodeState> NodeState::clone(BaseNode* target, const NodeCreationContext& context) const {
  // Each action is cloned for the new target and context and added with its own reference. The
  // clone's RefPointer then drops the extra one.
  auto copy = RefPointer<NodeState>::adopt(new NodeState(name_));
  copy->nextState_ = nextState_;
  copy->target_ = target;
  const Array<Base*>* from[] = {&actions_, &startActions_, &endActions_};
  Array<Base*>* to[] = {&copy->actions_, &copy->startActions_, &copy->endActions_};
  for (int list = 0; list < 3; ++list) {
    for (uint32_t i = 0; i < from[list]->size(); ++i) {
      RefPointer<Base> action = (*from[list])[i]->clone(target, context);
      copy->add(*to[list], action.get());
    }
  }
  return copy;
}

// Reads Animator, StartAnimator and EndAnimator children into the main, start and end lists until
// the State end tag; other elements are passed over. Returns false if the input ends first or an
// action does not read to its end tag. An action that fails that way is still kept.
bool NodeState::readFromXml(IXmlStreamReader& reader, const IActionFactory* factory,
                            const NodeCreationContext& context) {
  clearActions();
  if (reader.isSelfClosing()) return true;
  const WString stateTag(u"State");
  const WString mainTag(u"Animator");
  const WString startTag(u"StartAnimator");
  const WString endTag(u"EndAnimator");
  while (reader.readNext()) {
    const XmlNodeKind kind = reader.nodeKind();
    if (kind == XmlNodeKind::ElementEnd && reader.tagName() == stateTag) return true;
    if (kind != XmlNodeKind::Element) continue;
    const WString tag = reader.tagName();
    Array<Base*>* list = tag == mainTag    ? &actions_
                         : tag == startTag ? &startActions_
                         : tag == endTag   ? &endActions_
                                           : nullptr;
    if (!list) continue;
    RefPointer<Base> action;
    if (factory)
      action = RefPointer<Base>::adopt(factory->createAction(reader.attributeText(u"Type")));
    if (!action) {
      // Unknown classes are skipped whole, so their content is not taken for ours.
      if (reader.isSelfClosing()) continue;
      // Counts open elements so the reader stops at the unknown action's own end tag. Running out
      // of input first fails the read.
      int32_t depth = 1;
      while (depth > 0 && reader.readNext()) {
        if (reader.nodeKind() == XmlNodeKind::Element && !reader.isSelfClosing()) ++depth;
        if (reader.nodeKind() == XmlNodeKind::ElementEnd) --depth;
      }
      if (depth > 0) return false;
      continue;
    }
    action->setName(NameRegistry::intern(String(reader.attributeText(u"Name").c_str())));
    const bool complete = action->readFromXml(reader, context, tag);
    add(*list, action.get());
    if (!complete) return false;
  }
  return false;
}

void NodeState::writeToXml(IXmlStreamWriter& writer) const {
  const WString name(getName().c_str());
  const WString next(nextState_ == -1 ? u"" : WString(NameRegistry::getName(nextState_).c_str()));
  writer.openTagWithPairs(u"State", false, u"Name", name.c_str(), u"NextState",
                          nextState_ == -1 ? nullptr : next.c_str());
  writer.emitNewline();
  const WString mainTag(u"Animator");
  const WString startTag(u"StartAnimator");
  const WString endTag(u"EndAnimator");
  // Lists are written in main, start, end order, each action under its list's tag, which
  // readFromXml maps back.
  for (uint32_t i = 0; i < actions_.size(); ++i) actions_[i]->writeToXml(writer, mainTag);
  for (uint32_t i = 0; i < startActions_.size(); ++i)
    startActions_[i]->writeToXml(writer, startTag);
  for (uint32_t i = 0; i < endActions_.size(); ++i) endActions_[i]->writeToXml(writer, endTag);
  writer.closeTag(u"State");
  writer.emitNewline();
}

}  // namespace yvo
