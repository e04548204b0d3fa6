/*
 * Keeps named property values in insertion order, with an index from each name to an entry's
 * position. Values come from typed helpers or, when read from XML, from the type registry, which
 * picks the value type by each child element's tag; the entry's name comes from its Name
 * attribute. Writing walks the entries in order and lets each value write itself. Reading clears
 * the bag first and fills it from the child elements until the matching end tag. Typed getters
 * return zero, false or empty text when the name is missing or holds another kind of value.
 */
#include "engine/foundation/CPropertyBag.h"

#include "engine/device/files/IXmlStreamReader.h"
#include "engine/device/files/IXmlStreamWriter.h"
#include "engine/foundation/CLogWriter.h"
#include "engine/foundation/CPropertyDataColor.h"
#include "engine/foundation/CPropertyDataNumeric.h"
#include "engine/foundation/CPropertyDataResource.h"
#include "engine/foundation/CPropertyDataString.h"
#include "engine/foundation/CPropertyDataVector.h"
#include "engine/foundation/CPropertyTypeRegistry.h"
#include "engine/scene/CEngineServices.h"

namespace yvo {

namespace {

// Reading and writing both use this, so a bag written under the default name reads back under it.
const WString& elementNameOr(const WString& name) {
  static const WString defaultName(u"Properties");
  return name.empty() ? defaultName : name;
}

}  // namespace

CPropertyBag::CPropertyBag(CContentManager* context) : context_(context) {}

CPropertyBag::~CPropertyBag() {
  clear();
}

void CPropertyBag::clear() {
  entries_.clear();
  index_.clear();
}

// Appends even when the name is already present. findOrInsert can return the existing node, so its
// value is then set to the new position. Adding "Speed" twice gives entries 0 and 1, and
// indexOf("Speed") returns 1; entry 0 stays in the bag and is still written out.
void CPropertyBag::add(const String& name, CPropertyData* value) {
  const int32_t index = static_cast<int32_t>(entries_.size());
  entries_.append(Entry{name, PropertyPointer::retain(value)});
  auto result = index_.findOrInsert(name, index);
  result.node->value = index;
}

// Replaces the value in place, so the entry keeps its position and the written order does not
// change.
void CPropertyBag::set(const String& name, CPropertyData* value) {
  const int32_t index = indexOf(name);
  if (index < 0) {
    add(name, value);
    return;
  }
  entries_[static_cast<uint32_t>(index)].value = PropertyPointer::retain(value);
}

PropertyPointer CPropertyBag::get(const String& name) const {
  const int32_t index = indexOf(name);
  return index < 0 ? PropertyPointer() : entries_[static_cast<uint32_t>(index)].value;
}

int32_t CPropertyBag::indexOf(const String& name) const {
  auto found = index_.find(name);
  return found.atEnd() ? -1 : found->value;
}

// An index past the end gives an empty pointer instead of reaching the array's assert.
PropertyPointer CPropertyBag::getValueAt(uint32_t index) const {
  return index < entries_.size() ? entries_[index].value : PropertyPointer();
}

void CPropertyBag::setValueAt(uint32_t index, CPropertyData* value) {
  if (index < entries_.size()) entries_[index].value = PropertyPointer::retain(value);
}

// Each value is cloned, so the copy shares no values with this bag. The index is copied as it is;
// its positions stay valid because the entries are appended in the same order.
RefPointer<CPropertyBag> CPropertyBag::clone() const {
  auto copy = RefPointer<CPropertyBag>::adopt(new CPropertyBag(context_));
  for (const Entry& entry : entries_) {
    copy->entries_.append(Entry{entry.name, clonePropertyValue(entry.value.get())});
  }
  for (auto it = index_.begin(); it != index_.end(); ++it) {
    copy->index_.findOrInsert(it->key, it->value);
  }
  return copy;
}

bool CPropertyBag::readXml(IXmlStreamReader* reader, bool checkName, const WString& elementName) {
  if (!reader) return false;
  // Nested bags read through this call too; only the outermost reports a cut-short document,
  // so one failure gives one log line however deep it happened.
  static int32_t readingDepth = 0;
  struct DepthGuard {
    DepthGuard() { ++readingDepth; }
    ~DepthGuard() { --readingDepth; }
  } guard;
  // The bag is cleared before the name check, so a wrong element name leaves it empty and returns
  // false.
  clear();
  const WString& expected = elementNameOr(elementName);
  if (checkName && reader->tagName() != expected) return false;
  // A self-closing element has no entries; the empty bag counts as read.
  if (reader->isSelfClosing()) return true;
  while (reader->readNext()) {
    const XmlNodeKind kind = reader->nodeKind();
    if (kind == XmlNodeKind::Element) {
      readEntry(*reader);
    } else if (kind == XmlNodeKind::ElementEnd && reader->tagName() == expected) {
      return true;
    }
  }
  // Cut short (a truncated or malformed file): keep what was read, but do not call it a read.
  if (readingDepth == 1) {
    CLogWriter::getInstance()->log(
        String("Property bag: the document ended inside the element ") + expected.c_str(), 3);
  }
  return false;
}

// The tag name selects the value type. When the registry returns nothing, nothing is read from the
// element.
void CPropertyBag::readEntry(IXmlStreamReader& reader) {
  const WString keyword = reader.tagName();
  const WString name = reader.attributeText(u"Name");
  PropertyPointer value =
      CEngineServices::getInstance()->getPropertyTypeRegistry()->create(keyword, context_);
  if (value) value->readXml(reader);
  // A unit that narrows to zero ends the name, as it ends the name written back; otherwise
  // the entry would be saved under a shorter name, or none, and lost on the next read.
  const String narrowed(name.c_str());
  const String entryName(narrowed.c_str());
  // An entry whose name is empty after narrowing is dropped, and so is its value.
  if (entryName.empty()) return;
  add(entryName, value.get());
}

// With writeWrapper false only the entries are written, so a caller can place them inside its own
// element. The prologue, when asked for, comes before the wrapper.
bool CPropertyBag::writeXml(IXmlStreamWriter* writer, bool writePrologue,
                            const WString& elementName, bool writeWrapper) const {
  if (!writer) return false;
  if (writePrologue) writer->emitPrologue();
  const WString& element = elementNameOr(elementName);
  if (writeWrapper) {
    writer->openTagWithPairs(element.c_str(), false);
    writer->emitNewline();
  }
  for (const Entry& entry : entries_) {
    // Entries without a value are left out, so they do not survive a write and a read.
    if (!entry.value) continue;
    entry.value->writeXml(*writer, entry.name);
    writer->emitNewline();
  }
  if (writeWrapper) {
    writer->closeTag(element.c_str());
    writer->emitNewline();
  }
  return true;
}

// The add helpers always append a new entry; the set helpers replace the entry the name already
// has.
void CPropertyBag::addInt(const String& name, int32_t value) {
  add(name, CPropertyDataInt::create(value).get());
}

void CPropertyBag::setInt(const String& name, int32_t value) {
  set(name, CPropertyDataInt::create(value).get());
}

void CPropertyBag::addBool(const String& name, bool value) {
  add(name, CPropertyDataBool::create(value).get());
}

void CPropertyBag::setBool(const String& name, bool value) {
  set(name, CPropertyDataBool::create(value).get());
}

void CPropertyBag::addFloat(const String& name, float value) {
  add(name, CPropertyDataFloat::create(value).get());
}

void CPropertyBag::setFloat(const String& name, float value) {
  set(name, CPropertyDataFloat::create(value).get());
}

void CPropertyBag::addColor(const String& name, Color value) {
  add(name, CPropertyDataColor::create(value).get());
}

void CPropertyBag::addVector2d(const String& name, const Vector2d& value) {
  add(name, CPropertyDataVector2d::create(value).get());
}

void CPropertyBag::addVector3d(const String& name, const Vector3d& value) {
  add(name, CPropertyDataVector3d::create(value).get());
}

void CPropertyBag::addString(const String& name, const String& value) {
  add(name, CPropertyDataString::create(value).get());
}

void CPropertyBag::setString(const String& name, const String& value) {
  set(name, CPropertyDataString::create(value).get());
}

void CPropertyBag::addStringW(const String& name, const WString& value) {
  add(name, CPropertyDataStringW::create(value).get());
}

void CPropertyBag::setStringW(const String& name, const WString& value) {
  set(name, CPropertyDataStringW::create(value).get());
}

void CPropertyBag::addStringWArray(const String& name, const Array<WString>& value) {
  add(name, CPropertyDataStringWArray::create(value).get());
}

void CPropertyBag::addFont(const String& name, IFont* value) {
  add(name, CPropertyDataFont::create(value).get());
}

void CPropertyBag::addAtlasTexture(const String& name, CAtlasTexture* value) {
  add(name, CPropertyDataAtlasTexture::create(value).get());
}

// kind_cast gives null for a value of another kind, so a missing name and a name holding, for
// example, a float both give 0.
int32_t CPropertyBag::getInt(const String& name) const {
  const PropertyPointer value = get(name);
  const auto* data = kind_cast<CPropertyDataInt>(value.get());
  return data ? data->getValue() : 0;
}

bool CPropertyBag::getBool(const String& name) const {
  const PropertyPointer value = get(name);
  const auto* data = kind_cast<CPropertyDataBool>(value.get());
  return data ? data->getValue() : false;
}

float CPropertyBag::getFloat(const String& name) const {
  const PropertyPointer value = get(name);
  const auto* data = kind_cast<CPropertyDataFloat>(value.get());
  return data ? data->getValue() : 0.0f;
}

// Missing names give whatever getPropertyText returns for a null value.
String CPropertyBag::getString(const String& name) const {
  return getPropertyText(get(name).get());
}

WString CPropertyBag::getStringW(const String& name) const {
  return getPropertyWideText(get(name).get());
}

}  // namespace yvo
