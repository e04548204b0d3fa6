/*
 * Specialises the portable manager. Disk existence goes through the platform's exists test, and
 * the user, common and cache folders are worked out on each request when no override has been set.
 * Publisher and title names are read from the settings bag at every call, so the data folder paths
 * follow later changes to it.
 */
#include "engine/device/files/CFilesManagerWin32.h"

#include <string>

#include "engine/foundation/CLogWriter.h"
#include "engine/foundation/CPropertyDataString.h"
#include "engine/foundation/TextUtils.h"
#include "platform/DataFolders.h"
#include "platform/FileSystem.h"

namespace yvo {

namespace {

WString toWideText(const std::u16string& text) {
  // Only the C string is handed over, so the text ends at its first null character.
  return WString(text.c_str());
}

}  // namespace

CFilesManagerWin32::CFilesManagerWin32(CYVODevice* device, const CPropertyBag* settings)
    : CFilesManager(device), m_settings(settings) {}

WString CFilesManagerWin32::readSetting(const char* name) const {
  // Without a bag, any name other than PublisherName gets the title default.
  if (!m_settings) return WString(std::string(name) == "PublisherName" ? "YVO" : "YVO Title");
  PropertyPointer value = m_settings->get(name);
  // A wide string property is used as it is; any other kind goes through getString and is widened
  // from its C string.
  if (const CPropertyDataStringW* text = kind_cast<CPropertyDataStringW>(value.get()))
    return text->getValue();
  return WString(m_settings->getString(name).c_str());
}

bool CFilesManagerWin32::hasFile(const WString& path, bool alsoArchives) {
  if (alsoArchives) return CFilesManager::hasFile(path, true);
  return platform::exists(textView(path));
}

WString CFilesManagerWin32::dataFolder(const WString& overrideDir, DataFolderGetter getter,
                                       const char* failure) const {
  // A non-empty override skips both the settings and the platform lookup.
  if (!overrideDir.empty()) return overrideDir;
  const WString publisher = readSetting("PublisherName");
  const WString title = readSetting("TitleName");
  std::u16string folder;
  // On failure the folder string is ignored, one error is logged and the caller gets an empty
  // name.
  if (!getter(textView(publisher), textView(title), folder)) {
    CLogWriter::getInstance()->log(failure, kLogError);
    return WString();
  }
  return toWideText(folder);
}

WString CFilesManagerWin32::getUserDataDir() {
  return dataFolder(m_userDataDir, platform::getUserDataFolder,
                    "Could not find the user data folder");
}

WString CFilesManagerWin32::getCommonDataDir() {
  return dataFolder(m_commonDataDir, platform::getMachineDataFolder,
                    "Could not find the common data folder");
}

WString CFilesManagerWin32::getCacheDir() {
  if (!m_cacheDir.empty()) return m_cacheDir;
  // Started from the top of the disk, a relative "cache" would be made at the root: refused.
  const std::u16string current = platform::getCurrentFolder();
  // Short-circuit order means createFolder runs only when the current folder is known and is not
  // the root.
  if (current.empty() || current == u"/" || !platform::createFolder(u"cache")) {
    CLogWriter::getInstance()->log("Could not find the cache folder", kLogError);
    return WString();
  }
  // The name is relative, so it resolves against whatever folder is current when it is used.
  return WString("cache");
}

}  // namespace yvo
