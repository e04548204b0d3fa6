#include "engine/device/profiles/CProfile.h"

#include "engine/device/files/IXmlStreamReader.h"
#include "engine/device/profiles/CProfileManager.h"

namespace yvo {

namespace {

const char16_t kParameters[] = u"Parameters";

}  // namespace

CProfile::CProfile(CProfileManager* manager, const WString& name)
    : name_(name), manager_(manager) {}

CProfile::~CProfile() = default;

bool CProfile::readXml(IXmlStreamReader* reader) {
  if (!reader) return false;
  const WString owner = reader->tagName();
  if (reader->isSelfClosing()) return true;
  while (reader->readNext()) {
    const XmlNodeKind kind = reader->nodeKind();
    if (kind == XmlNodeKind::Element && reader->tagName() == kParameters) {
      const bool whole = CPropertyBag::readXml(reader, true, WString(kParameters));
      keepEachKeyOnce();
      return whole;
    }
    // A profile without values must not read the next profile's values as its own.
    if (kind == XmlNodeKind::ElementEnd && reader->tagName() == owner) return true;
  }
  return false;
}

void CProfile::keepEachKeyOnce() {
  // A key read twice (a file cut short or edited by hand) would be saved twice: the later,
  // live value takes the first one's place.
  Array<Entry> read;
  for (uint32_t i = 0; i < getCount(); ++i) read.append(getEntry(i));
  clear();
  for (uint32_t i = 0; i < read.size(); ++i) set(read[i].name, read[i].value.get());
}

bool CProfile::writeXml(IXmlStreamWriter* writer) const {
  if (!writer) return false;
  return CPropertyBag::writeXml(writer, false, WString(kParameters), true);
}

void CProfile::fillDefaults(const CPropertyBag& defaults) {
  for (uint32_t i = 0; i < defaults.getCount(); ++i) {
    const Entry& entry = defaults.getEntry(i);
    const int32_t index = indexOf(entry.name);
    if (index == -1) {
      add(entry.name, entry.value.get());
    } else if (!getValueAt(static_cast<uint32_t>(index))) {
      // An entry of a kind that could not be read holds nothing; without the default the
      // setting would read as zero and vanish on the next save.
      setValueAt(static_cast<uint32_t>(index), entry.value.get());
    }
  }
}

bool CProfile::save() {
  return manager_ ? manager_->saveProfileFile(this) : false;
}

}  // namespace yvo
