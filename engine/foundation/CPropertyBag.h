#pragma once

#include <cstdint>

#include "engine/foundation/Array.h"
#include "engine/foundation/CPropertyData.h"
#include "engine/foundation/Color.h"
#include "engine/foundation/Map.h"
#include "engine/foundation/RefCounted.h"
#include "engine/foundation/String.h"
#include "engine/foundation/Vector2d.h"
#include "engine/foundation/Vector3d.h"
#include "engine/foundation/WString.h"

namespace yvo {

class CAtlasTexture;
class CContentManager;
class IFont;
class IXmlStreamReader;
class IXmlStreamWriter;

// Ordered, named property values and their "Properties" XML element. Entries keep their
// insertion order; a name added twice finds the later entry while the earlier one stays in
// the list (it is still written, cloned and reachable by index). Main thread only.
class CPropertyBag : public RefCounted {
 public:
  struct Entry {
    String name;
    PropertyPointer value;  // may be null
  };

  // The content manager is handed to the resource values the bag makes while reading.
  explicit CPropertyBag(CContentManager* context = nullptr);
  ~CPropertyBag() override;
  CPropertyBag(const CPropertyBag&) = delete;
  CPropertyBag& operator=(const CPropertyBag&) = delete;

  CContentManager* getContext() const { return context_; }

  // Appends an entry without looking the name up first.
  void add(const String& name, CPropertyData* value);
  // Replaces the value of the entry the name finds, else appends.
  void set(const String& name, CPropertyData* value);
  // Null when the name is absent or its value is null.
  PropertyPointer get(const String& name) const;
  int32_t indexOf(const String& name) const;

  uint32_t getCount() const { return entries_.size(); }
  // Direct access; the index must be below getCount().
  const Entry& getEntry(uint32_t index) const { return entries_[index]; }
  // Null for an index at or beyond the count.
  PropertyPointer getValueAt(uint32_t index) const;
  // Ignored for an index at or beyond the count.
  void setValueAt(uint32_t index, CPropertyData* value);

  // A deep copy with the same context.
  RefPointer<CPropertyBag> clone() const;

  // Replaces the content with the entries of the element the reader stands on ("Properties"
  // when elementName is empty). False for a null reader, a failed name check (the bag is then
  // empty) or a document that ends before the element does (the entries read so far stay).
  bool readXml(IXmlStreamReader* reader, bool checkName = true,
               const WString& elementName = WString::emptyString());
  // Every entry that holds a value, each on its own line. False only for a null writer.
  bool writeXml(IXmlStreamWriter* writer, bool writePrologue = false,
                const WString& elementName = WString::emptyString(),
                bool writeWrapper = true) const;

  void addInt(const String& name, int32_t value);
  void setInt(const String& name, int32_t value);
  void addBool(const String& name, bool value);
  void setBool(const String& name, bool value);
  void addFloat(const String& name, float value);
  void setFloat(const String& name, float value);
  void addColor(const String& name, Color value);
  void addVector2d(const String& name, const Vector2d& value);
  void addVector3d(const String& name, const Vector3d& value);
  void addString(const String& name, const String& value);
  void setString(const String& name, const String& value);
  void addStringW(const String& name, const WString& value);
  void setStringW(const String& name, const WString& value);
  void addStringWArray(const String& name, const Array<WString>& value);
  void addFont(const String& name, IFont* value);
  void addAtlasTexture(const String& name, CAtlasTexture* value);

  // 0, false, 0.0 when the name is absent or its value is of another kind.
  int32_t getInt(const String& name) const;
  bool getBool(const String& name) const;
  float getFloat(const String& name) const;
  // The text form of a value of any kind; empty when the name is absent or its value null.
  String getString(const String& name) const;
  WString getStringW(const String& name) const;

 protected:
  void clear();

 private:
  void readEntry(IXmlStreamReader& reader);

  CContentManager* context_;
  Array<Entry> entries_;
  Map<String, int32_t> index_;
};

}  // namespace yvo
