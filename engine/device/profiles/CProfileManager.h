#pragma once

#include <cstdint>

#include "engine/device/profiles/CProfile.h"
#include "engine/foundation/Array.h"
#include "engine/foundation/RefCounted.h"
#include "engine/foundation/String.h"
#include "engine/foundation/WString.h"

namespace yvo {

class CPropertyBag;
class IFilesManager;
class IReadableFile;
class IWritableFile;

// The players' profiles and the account's shared profile in "profile.dat" of the user data
// folder, and the machine-wide profile in "profile.dat" of the common data folder. Two bags of
// defaults fill in whatever a loaded or added profile lacks. A save writes a temporary file
// beside the old one and renames it over it, so a failed save keeps the previous file. A
// players' file that is not well-formed is read only up to the first sign of it, and copied
// aside before anything can overwrite it; what was read before the damage stays loaded.
class CProfileManager : public RefCounted {
 public:
  static constexpr int32_t kChunkSize = 4096;

  CProfileManager(IFilesManager* filesManager, CPropertyBag* settings);
  ~CProfileManager() override;
  CProfileManager(const CProfileManager&) = delete;
  CProfileManager& operator=(const CProfileManager&) = delete;

  int32_t getProfileCount() const { return static_cast<int32_t>(playerProfiles_.size()); }
  // Null when the index is out of range.
  CProfile* getProfile(int32_t index) const;
  // The first player profile with exactly that name (case-sensitive), or null.
  CProfile* findProfile(const WString& name) const;
  // Appends a profile filled from the player defaults; neither selects nor saves it. False for
  // an empty name or one already taken.
  bool addProfile(const WString& name);
  // Drops the profile and leaves no profile active; nothing when out of range.
  void removeProfile(int32_t index);
  // False and no change when out of range.
  bool setActiveProfile(int32_t index);

  CProfile* getActiveProfile() const { return activeProfile_; }
  CProfile* getCommonDefaults() const { return commonDefaults_; }
  CProfile* getPlayerDefaults() const { return playerDefaults_; }
  CProfile* getGlobalProfile() const { return globalProfile_; }
  CProfile* getCommonProfile() const { return commonProfile_; }

  // The user file, then the machine-wide file, then the shared profile's defaults. A missing
  // or unreadable file changes nothing, so this is always true.
  bool loadAll();
  // False when there is no file. A file whose text is not well-formed (a "<" inside a start tag
  // or a value, an end tag that closes another element, an element left open, no element at
  // all) is read up to that place only, is copied aside (see `getDamagedCopyPath`) and gets one
  // log line saying where the reading stopped; while that copy could not be made, the user file
  // is not saved over.
  bool loadUserProfiles();
  bool loadCommonProfile();
  bool saveUserProfiles();
  bool saveCommonProfile();
  // The user file for the shared and the player profiles, the machine-wide file for the
  // machine-wide profile; false for anything else (the defaults).
  bool saveProfileFile(CProfile* profile);
  // Where the last damaged players' file was copied; empty when none was.
  const WString& getDamagedCopyPath() const { return damagedCopyPath_; }

  // The file decoded into memory and positioned at 0, or null when it cannot be opened.
  IReadableFile* openDecoded(const WString& path);
  // Encodes the memory file from its current position into a temporary file beside the path
  // and renames it over the path; true only when every byte reached the disk.
  bool writeThroughKeyPass(IReadableFile* memoryFile, const WString& path);
  // Copies the source to the destination in chunks, each byte combined with the key when there
  // is one; false when a write takes fewer bytes than it was given.
  bool applyKeyPass(IReadableFile* source, IWritableFile* destination);

 protected:
  // Empty: both files are plain XML. The pass keeps its key position across chunks.
  String keyText_;

 private:
  // The file's path in the folder, or empty when the folder is not known.
  WString profilePath(const WString& folder) const;
  bool isPlayerProfile(const CProfile* profile) const;
  bool writeUserXml(IXmlStreamWriter* writer) const;
  bool writeCommonXml(IXmlStreamWriter* writer) const;
  bool saveFile(const WString& folder, bool (CProfileManager::*writeXml)(IXmlStreamWriter*) const);
  // Copies the file byte for byte to a name beside it that is not taken yet; the copy's path,
  // or empty when it could not be made.
  WString keepDamagedCopy(const WString& path);

  RefPointer<IFilesManager> filesManager_;
  RefPointer<CPropertyBag> settings_;
  CProfile* commonDefaults_;
  CProfile* playerDefaults_;
  CProfile* globalProfile_;
  CProfile* commonProfile_;
  CProfile* activeProfile_ = nullptr;
  Array<CProfile*> playerProfiles_;
  WString damagedCopyPath_;
  // Set while a damaged user file could not be copied aside: saving would lose its rest.
  bool userFileProtected_ = false;
};

}  // namespace yvo
