/*
 * A timeline action that, each time it is applied, starts its listed states: an entry with no
 * child names is applied through the target's setState, otherwise each named child that is found
 * gets startState. Entries come from State child elements with Name and Children attributes and
 * are written back in the same form. An entry whose name interns to -1 is dropped on read and
 * skipped on apply.
 */
#include "engine/scene/SetStates.h"

#include "engine/device/files/IXmlStreamReader.h"
#include "engine/device/files/IXmlStreamWriter.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/foundation/TextUtils.h"
#include "engine/scene/BaseNode.h"

namespace yvo {

SetStates::SetStates() : Base(kPeriod) {}

const WString& SetStates::getClassName() const {
  static const WString* name = new WString(u"SetStates");
  return *name;
}

void SetStates::setTime(float, bool apply) {
  BaseNode* target = getTarget();
  if (!apply || !target) return;
  // The target's handlers may change this action's owner; walk a copy.
  const Array<Entry> entries = entries_;
  // Keeps the target alive while state handlers run, since they may release it.
  const RefPointer<BaseNode> keep = RefPointer<BaseNode>::retain(target);
  for (uint32_t e = 0; e < entries.size(); ++e) {
    const Entry& entry = entries[e];
    // Only entries added through addEntry can reach here with -1, since reading drops them.
    if (entry.state == -1) continue;
    if (entry.children.empty()) {
      target->setState(entry.state, nullptr);
      continue;
    }
    for (uint32_t c = 0; c < entry.children.size(); ++c) {
      // A listed name with no matching child is skipped without error.
      if (BaseNode* child = target->findChildByName(entry.children[c], 1)) {
        child->startState(entry.state, nullptr, -1);
      }
    }
  }
}

bool SetStates::readFromXml(IXmlStreamReader& reader, const NodeCreationContext&,
                            const WString& elementName) {
  entries_.clear();
  // A self-closing element carries no entries.
  if (reader.isSelfClosing()) return true;
  while (reader.readNext()) {
    const XmlNodeKind kind = reader.nodeKind();
    // Reaching this element's own end tag is the only path that answers true; other elements and
    // non-State tags are skipped, and running out of input answers false.
    if (kind == XmlNodeKind::ElementEnd && reader.tagName() == elementName) return true;
    if (kind != XmlNodeKind::Element || !(reader.tagName() == WString(u"State"))) continue;
    Entry entry;
    entry.state = NameRegistry::intern(String(reader.attributeText(u"Name").c_str()));
    if (entry.state == -1) continue;
    entry.children = splitNameList(String(reader.attributeText(u"Children").c_str()), true);
    entries_.append(entry);
  }
  return false;
}

void SetStates::writeToXml(IXmlStreamWriter& writer, const WString& elementName) const {
  Array<WString> names;
  Array<WString> values;
  collectNameAttributes(names, values);
  // Self-closing when there are no entries, which is why the early return below writes no closing
  // tag.
  writer.openTag(elementName.c_str(), entries_.empty(), names, values);
  writer.emitNewline();
  if (entries_.empty()) return;
  for (uint32_t e = 0; e < entries_.size(); ++e) {
    const WString state(NameRegistry::getName(entries_[e].state).c_str());
    const WString children = joinNameList(entries_[e].children);
    writer.openTagWithPairs(u"State", true, u"Name", state.c_str(), u"Children", children.c_str());
    writer.emitNewline();
  }
  writer.closeTag(elementName.c_str());
  writer.emitNewline();
}

RefPointer<Base> SetStates::clone(BaseNode*, const NodeCreationContext&) const {
  auto copy = RefPointer<SetStates>::adopt(new SetStates());
  copyBaseTo(*copy);
  // Entries, including their child name lists, are copied so the clone changes independently.
  copy->entries_ = entries_;
  return copy;
}

}  // namespace yvo
