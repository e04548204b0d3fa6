#pragma once

#include <string>
#include <string_view>

#include "engine/device/files/CFilesManager.h"
#include "engine/foundation/CPropertyBag.h"

namespace yvo {

// The device's files manager: existence counts folders too, and the user, common and cache
// folders come from the platform layer's data folders under the publisher and title names.
class CFilesManagerWin32 : public CFilesManager {
 public:
  // The settings are the device's bag; its "PublisherName" and "TitleName" are read on every
  // folder request, so later changes take effect. Without settings the names are the device's
  // defaults, "YVO" and "YVO Title".
  explicit CFilesManagerWin32(CYVODevice* device = nullptr, const CPropertyBag* settings = nullptr);

  bool hasFile(const WString& path, bool alsoArchives) override;
  // Each is rebuilt on every call, creating missing levels; empty (and one log line) when no
  // folder can be found, and nothing is then created anywhere.
  WString getUserDataDir() override;
  WString getCommonDataDir() override;
  // "cache" under the current folder, created when missing; empty (and one log line) when the
  // current folder is the root or cannot be read.
  WString getCacheDir() override;

 private:
  using DataFolderGetter = bool (*)(std::u16string_view publisher, std::u16string_view title,
                                    std::u16string& folder);

  WString readSetting(const char* name) const;
  // The override when set, else the getter's folder under the publisher and title names.
  WString dataFolder(const WString& overrideDir, DataFolderGetter getter,
                     const char* failure) const;

  const CPropertyBag* m_settings;
};

}  // namespace yvo
