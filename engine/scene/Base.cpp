/*
 * Gives node actions their default behaviour. start links the action to a scheduler and marks it
 * running. stop unlinks it and can report the end. postFinished clears the running flag and sends
 * a CEventActionFinished to the owner state when that state takes node events. Writing emits an
 * element with only the Type and Name attributes, and cloning copies only the name and the period.
 */
#include "engine/scene/Base.h"

#include "engine/device/files/IXmlStreamWriter.h"
#include "engine/foundation/IScheduler.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/scene/CEventNode.h"
#include "engine/scene/NodeState.h"

namespace yvo {

const WString& Base::getClassName() const {
  static const WString* name = new WString(u"Base");
  return *name;
}

void Base::setTime(float, bool) {}

bool Base::start(IScheduler* scheduler) {
  attach(scheduler);
  running_ = true;
  return true;
}

void Base::stop(bool, bool report) {
  // attach(nullptr) is called only when a scheduler is linked, so stopping an action that never
  // started does not touch the scheduler.
  if (getScheduler()) attach(nullptr);
  if (report) postFinished(0, false);
}

bool Base::readFromXml(IXmlStreamReader&, const NodeCreationContext&, const WString&) {
  return true;
}

void Base::writeToXml(IXmlStreamWriter& writer, const WString& elementName) const {
  Array<WString> names;
  Array<WString> values;
  collectNameAttributes(names, values);
  writer.openTag(elementName.c_str(), true, names, values);
  writer.emitNewline();
}

RefPointer<Base> Base::clone(BaseNode*, const NodeCreationContext&) const {
  // The copy is built with this action's period; copyBaseTo then copies the name, and the owner,
  // target and running flag stay at their defaults.
  auto copy = RefPointer<Base>::adopt(new Base(getPeriod()));
  copyBaseTo(*copy);
  return copy;
}

bool Base::OnUpdate(uint32_t) {
  return false;
}

bool Base::postFinished(int32_t value, bool jumpedBack) {
  running_ = false;
  NodeState* owner = owner_;
  // An owner that is missing or lacks kEventCategoryNode gets no event, and the running flag is
  // still cleared.
  if (!owner || (owner->getCategoryMask() & kEventCategoryNode) == 0) return false;
  auto event =
      RefPointer<CEventActionFinished>::adopt(new CEventActionFinished(this, value, jumpedBack));
  return owner->onEvent(event.get());
}

void Base::collectNameAttributes(Array<WString>& names, Array<WString>& values) const {
  names.append(WString(u"Type"));
  values.append(getClassName());
  if (name_ != -1) {
    names.append(WString(u"Name"));
    // The name id is turned back into its text through NameRegistry and widened for the attribute
    // value.
    values.append(WString(NameRegistry::getName(name_).c_str()));
  }
}

void Base::copyBaseTo(Base& copy) const {
  copy.name_ = name_;
  copy.setPeriod(getPeriod());
}

}  // namespace yvo
