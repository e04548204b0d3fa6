/*
 * A timeline action that, each time it is applied, writes every value in its property bag onto the
 * target's property of the same name. Names are resolved to rows of the target's property table
 * into propertyMap_ when a target is set or the bag is reread, so setTime only uses the cached
 * rows. The bag is read from and written to the action's XML element, and a clone gets its own
 * copy of the bag.
 */
#include "engine/scene/SetProps.h"

#include "engine/device/files/IXmlStreamReader.h"
#include "engine/device/files/IXmlStreamWriter.h"
#include "engine/scene/BaseNode.h"

namespace yvo {

// Starts with an empty bag, so getBag always has a bag to return.
SetProps::SetProps() : Base(kPeriod), bag_(RefPointer<CPropertyBag>::adopt(new CPropertyBag())) {}

const WString& SetProps::getClassName() const {
  static const WString* name = new WString(u"SetProps");
  return *name;
}

void SetProps::setTarget(BaseNode* target) {
  Base::setTarget(target);
  // Binding needs both a target and at least one entry.
  if (target && bag_->getCount() > 0) bindProperties();
}

void SetProps::bindProperties() {
  // One slot per bag entry, in bag order, so entry j's row sits at propertyMap_[j]; a name the
  // table does not know stores whatever find answers, which setTime skips when it is negative.
  propertyMap_.clear();
  const PropertyTable& table = getTarget()->getPropertyTable();
  for (uint32_t j = 0; j < bag_->getCount(); ++j) {
    propertyMap_.append(table.find(bag_->getEntry(j).name));
  }
}

int32_t SetProps::getPropertyIndex(uint32_t entry) const {
  // An entry past the bound map reads as unbound: with 3 bag entries and 2 bound slots, entry 2
  // gives -1.
  return entry < propertyMap_.size() ? propertyMap_[entry] : -1;
}

void SetProps::setTime(float, bool apply) {
  BaseNode* target = getTarget();
  if (!apply || !target) return;
  const PropertyTable& table = target->getPropertyTable();
  for (uint32_t j = 0; j < bag_->getCount(); ++j) {
    const int32_t index = getPropertyIndex(j);
    // Values are set in bag order, so when two entries bind to the same row the later value
    // remains.
    if (index >= 0) table.set(*target, index, bag_->getValueAt(j).get());
  }
}

bool SetProps::readFromXml(IXmlStreamReader& reader, const NodeCreationContext& context,
                           const WString& elementName) {
  // A fresh bag that loads through the context's content manager; clearing the map keeps rows
  // bound for the old bag from being applied to the new entries.
  bag_ = RefPointer<CPropertyBag>::adopt(new CPropertyBag(context.contentManager));
  propertyMap_.clear();
  const bool complete = bag_->readXml(&reader, true, elementName);
  if (getTarget() && bag_->getCount() > 0) bindProperties();
  return complete;
}

void SetProps::writeToXml(IXmlStreamWriter& writer, const WString& elementName) const {
  Array<WString> names;
  Array<WString> values;
  collectNameAttributes(names, values);
  bool hasValues = false;
  // True as soon as any entry has a value; with none the element is written self-closing and
  // nothing follows.
  for (uint32_t j = 0; j < bag_->getCount(); ++j) hasValues = hasValues || bag_->getEntry(j).value;
  writer.openTag(elementName.c_str(), !hasValues, names, values);
  writer.emitNewline();
  if (!hasValues) return;
  bag_->writeXml(&writer, false, WString::emptyString(), false);
  writer.closeTag(elementName.c_str());
  writer.emitNewline();
}

RefPointer<Base> SetProps::clone(BaseNode*, const NodeCreationContext&) const {
  auto copy = RefPointer<SetProps>::adopt(new SetProps());
  copyBaseTo(*copy);
  // The copy's bag is a separate clone and its map starts empty, so it is bound only once the copy
  // gets a target.
  copy->bag_ = bag_->clone();
  return copy;
}

}  // namespace yvo
