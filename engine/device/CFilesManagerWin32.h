#pragma once

#include "engine/device/CFilesManager.h"

namespace yvo {

// The device's files manager: existence counts folders too, and the user, common and cache
// folders come from the platform layer's data folders under the publisher and title names.
class CFilesManagerWin32 : public CFilesManager {
 public:
  explicit CFilesManagerWin32(CYVODevice* device = nullptr);

  bool hasFile(const WString& path, bool alsoArchives) override;
  // The names of the two folder levels; the device passes its "PublisherName" and "TitleName"
  // settings. Until then they are the device's defaults.
  void setFolderNames(const WString& publisher, const WString& title);

  // Each is rebuilt on every call, creating missing levels; empty (and one log line) when no
  // folder can be found, and nothing is then created anywhere.
  WString getUserDataDir() override;
  WString getCommonDataDir() override;
  // "cache" under the current folder, created when missing; empty (and one log line) when the
  // current folder is the root or cannot be read.
  WString getCacheDir() override;

 private:
  WString m_publisher;
  WString m_title;
};

}  // namespace yvo
