#pragma once

#include "engine/foundation/Map.h"
#include "engine/foundation/RefCounted.h"
#include "engine/foundation/String.h"
#include "engine/foundation/WString.h"

namespace yvo {

class IXmlStreamReader;

// The player-visible texts by key. Keys are narrow and compared byte by byte; keys read from
// files are narrowed unit by unit. A missing key is never an error: it shows as "%key%".
class CDictionary : public RefCounted {
 public:
  CDictionary() = default;
  ~CDictionary() override;
  CDictionary(const CDictionary&) = delete;
  CDictionary& operator=(const CDictionary&) = delete;

  // Replaces every "%key%" with the key's text (not expanded again); "%%" gives one "%".
  // An opening "%" without a closing one drops the rest of the text.
  virtual WString expandText(const WString& text);
  // The entry's text, or "%" + key + "%" when the key is missing.
  virtual WString getText(const String& key);
  // The key's text with each "#p" or "#P" replaced by the next argument; at most four are used.
  virtual WString formatText(const String& key, const WString& arg1, const WString& arg2,
                             const WString& arg3, const WString& arg4);
  // Adds the entries of every "Dictionary" or "texts" element the reader reaches; a key read
  // again takes the new text. False only for a null reader.
  virtual bool load(IXmlStreamReader* reader);
  virtual void clear();

  // The text slot of a key, created empty when the key is new.
  WString& findOrInsert(const String& key);
  uint32_t getCount() const { return entries_.size(); }

 private:
  void readDictionaryElement(IXmlStreamReader& reader);
  void readTextsElement(IXmlStreamReader& reader);

  Map<String, WString> entries_;
};

}  // namespace yvo
