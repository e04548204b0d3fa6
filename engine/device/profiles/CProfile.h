#pragma once

#include "engine/foundation/CPropertyBag.h"
#include "engine/foundation/WString.h"

namespace yvo {

class CProfileManager;
class IXmlStreamReader;
class IXmlStreamWriter;

// One named bag of a player's (or the account's, or the machine's) settings, stored as a
// "Parameters" element inside the element that names the profile.
class CProfile : public CPropertyBag {
 public:
  explicit CProfile(CProfileManager* manager, const WString& name = WString());
  ~CProfile() override;

  const WString& getName() const { return name_; }
  CProfileManager* getManager() const { return manager_; }

  // The reader stands on the profile's element: the values of its "Parameters" child replace
  // the bag's. Without such a child the bag keeps what it holds, and reading never goes past
  // the end of the profile's own element. False for a null reader or a document cut short.
  bool readXml(IXmlStreamReader* reader);
  // The "Parameters" element with its opening and closing tags. False for a null writer.
  bool writeXml(IXmlStreamWriter* writer) const;
  // Adds, in order, each default whose name the bag lacks or holds without a value; the value
  // objects are shared, and a later set replaces the profile's entry without touching the
  // defaults.
  void fillDefaults(const CPropertyBag& defaults);
  // Rewrites the file that holds this profile; false when nothing was written.
  bool save();

 private:
  friend class CProfileManager;

  void keepEachKeyOnce();

  WString name_;
  CProfileManager* manager_;
};

}  // namespace yvo
