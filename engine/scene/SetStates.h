#pragma once

#include <cstdint>

#include "engine/foundation/Array.h"
#include "engine/scene/Base.h"

namespace yvo {

// Starts named states on the target's children whenever it is moved in time with its
// values applied: on the named direct children, or through the target's setState on all of
// them when no child is named.
class SetStates : public Base {
  YVO_TYPE(Base, 3)

 public:
  static constexpr uint32_t kPeriod = 1;

  struct Entry {
    int32_t state = -1;
    Array<int32_t> children;  // name ids; empty: every child
  };

  SetStates();

  const WString& getClassName() const override;
  // The time itself plays no part.
  void setTime(float t, bool apply) override;

  bool readFromXml(IXmlStreamReader& reader, const NodeCreationContext& context,
                   const WString& elementName) override;
  void writeToXml(IXmlStreamWriter& writer, const WString& elementName) const override;
  RefPointer<Base> clone(BaseNode* target, const NodeCreationContext& context) const override;

  const Array<Entry>& getEntries() const { return entries_; }
  void addEntry(const Entry& entry) { entries_.append(entry); }

 private:
  Array<Entry> entries_;
};

}  // namespace yvo
