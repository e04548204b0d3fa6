/*
 * Reads, writes and links the nodes of a wish tree. read makes a child node for each nested
 * "Resource" element and recurses into it, so the reader comes back at that child's end tag and
 * the parent's loop goes on with the next sibling. write mirrors this layout and emits the
 * attributes only when they differ from their defaults. Parent pointers are plain back-links, kept
 * in step by addChild and the destructor.
 */
#include "game/level/ClientWishList.h"

#include "engine/device/files/IXmlStreamReader.h"
#include "engine/device/files/IXmlStreamWriter.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/foundation/NumberText.h"
#include "engine/foundation/TextUtils.h"
#include "game/level/ConfigValues.h"
#include "game/level/GameNames.h"

namespace plimova {

ClientWishList::~ClientWishList() {
  for (uint32_t i = 0; i < children.size(); ++i) {
    // Only a link that still points here is cleared; a child that was attached elsewhere meanwhile
    // keeps its new parent.
    if (children[i]->parent == this) children[i]->parent = nullptr;
  }
}

void ClientWishList::addChild(const yvo::RefPointer<ClientWishList>& child) {
  // The parent is set before the append, so the child already knows it is nested when it is read.
  child->parent = this;
  children.append(child);
}

void ClientWishList::read(yvo::IXmlStreamReader& reader) {
  // The element name depends on whether the node has a parent, which is why addChild must run
  // before child->read below. Otherwise a nested node would wait for a "ClientWishList" end tag.
  const char16_t* elementName = parent ? u"Resource" : u"ClientWishList";
  name = configName(reader.attributeText(u"Name"));
  filter = wishListFilterFromName(reader.attributeText(u"Filter"));
  // Stops at this node's own end tag; a self-closing node yields no children.
  ConfigChildren nodes(reader, elementName);
  while (nodes.next()) {
    if (isConfigElement(reader, u"Resource")) {
      auto child = yvo::RefPointer<ClientWishList>::adopt(new ClientWishList());
      // The recursive read consumes the whole nested element, end tag included. Because of this
      // the inner "Resource" end tag never ends this loop early.
      addChild(child);
      child->read(reader);
    } else if (isConfigElement(reader, u"AdditionalItems")) {
      readWishListAdditionalItems(reader, additionalItems);
    }
  }
}

void ClientWishList::write(yvo::IXmlStreamWriter& writer) const {
  const char16_t* elementName = parent ? u"Resource" : u"ClientWishList";
  yvo::Array<yvo::WString> names;
  yvo::Array<yvo::WString> values;
  // Both attributes are left out at their defaults: name -1 and filter 0.
  if (name != -1) {
    names.append(u"Name");
    values.append(yvo::WString(yvo::NameRegistry::getName(name).c_str()));
  }
  if (filter != 0) {
    names.append(u"Filter");
    values.append(wishListFilterName(filter));
  }
  // A node with no children and no additional items is written self-closing and returns here, so
  // no close tag follows it.
  const bool empty = children.size() == 0 && additionalItems.size() == 0;
  writer.openTag(elementName, empty, names, values);
  writer.emitNewline();
  if (empty) return;

  for (uint32_t i = 0; i < children.size(); ++i) children[i]->write(writer);
  if (additionalItems.size() != 0) {
    writer.openTag(u"AdditionalItems", false, yvo::Array<yvo::WString>(),
                   yvo::Array<yvo::WString>());
    writer.emitNewline();
    for (uint32_t i = 0; i < additionalItems.size(); ++i) {
      const AdditionalItem& item = additionalItems[i];
      // The time range is written as the two-number list min, max, which configIntList reads back.
      yvo::Array<int32_t> range;
      range.append(item.timeRangeMin);
      range.append(item.timeRangeMax);
      char probability[yvo::kNumberTextSize];
      yvo::writeFloat(probability, item.probability);
      const yvo::WString itemName(yvo::NameRegistry::getName(item.resource).c_str());
      const yvo::WString modifications(yvo::joinIntList(item.modifications).c_str());
      const yvo::WString timeRange(yvo::joinIntList(range).c_str());
      const yvo::WString probabilityText(probability);
      // Each additional item becomes a self-closing "I" element carrying its four attributes.
      writer.openTagWithPairs(u"I", true, u"Name", itemName.c_str(), u"Modifications",
                              modifications.c_str(), u"TimeRange", timeRange.c_str(),
                              u"Probability", probabilityText.c_str());
      writer.emitNewline();
    }
    writer.closeTag(u"AdditionalItems");
    writer.emitNewline();
  }
  writer.closeTag(elementName);
  writer.emitNewline();
}

}  // namespace plimova
