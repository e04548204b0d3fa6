/*
 * Manages every profile and the two files that hold them. The user file, in the user data folder,
 * holds the common profile and the player profiles; the common file, in the common data folder,
 * holds the global profile. Loading decodes a file through the key pass into memory. For the user
 * file, it also cuts the text at the first flaw before reading. Saving writes the XML to memory,
 * passes it through the key into a temporary file, flushes it, checks its size, and renames it
 * over the old file. The manager owns one reference to each profile and clears each profile's back
 * pointer when releasing it.
 */
#include "engine/device/profiles/CProfileManager.h"

#include <cerrno>
#include <cstdio>

#include "engine/device/files/CVirtualFile.h"
#include "engine/device/files/CXmlStreamReader.h"
#include "engine/device/files/IFilesManager.h"
#include "engine/device/files/IXmlStreamReader.h"
#include "engine/device/files/IXmlStreamWriter.h"
#include "engine/device/files/XmlFlaw.h"
#include "engine/foundation/CLogWriter.h"
#include "engine/foundation/CPropertyBag.h"
#include "platform/Clock.h"
#include "platform/SystemError.h"

namespace yvo {

namespace {

// The same name is used in both folders and for the in-memory files.
const char16_t kFileName[] = u"profile.dat";
const char16_t kTemporarySuffix[] = u".tmp";
const int32_t kMemoryChunkSize = 65536;

CVirtualFile* newMemoryFile() {
  return new CVirtualFile(WString(kFileName), kMemoryChunkSize);
}

// Finds the first sign that the file's text is not well-formed and, when text follows it, puts
// the file cut there in the file's place.
XmlFlaw cutAtFirstFlaw(IReadableFile*& file) {
  // Decoded once more just to look at the text: the file is a few kilobytes.
  CXmlStreamReader* decoded = new CXmlStreamReader(file);
  // The caller then reads the same file from its start.
  file->seek(0);
  const XmlFlaw flaw = findXmlFlaw(decoded->text(), decoded->textLength());
  // Flaws reported at the end of the text have an offset equal to the length. They leave nothing
  // to cut, so the file is kept.
  if (flaw && flaw.offset < decoded->textLength()) {
    // The reader sees a file cut at the flaw, as a torn write leaves it.
    CVirtualFile* cut = newMemoryFile();
    // The UTF-16LE byte-order mark, as emitPrologue writes it. The units that follow are written
    // low byte first.
    const uint8_t mark[2] = {0xFF, 0xFE};
    cut->write(mark, 2);
    for (int32_t i = 0; i < flaw.offset; ++i) {
      const char16_t unit = decoded->text()[i];
      const uint8_t bytes[2] = {static_cast<uint8_t>(unit & 0xFF), static_cast<uint8_t>(unit >> 8)};
      cut->write(bytes, 2);
    }
    cut->seek(0);
    // The caller's reference to the old file is given up; the cut file replaces it with one
    // reference.
    file->release();
    file = cut;
  }
  decoded->release();
  return flaw;
}

}  // namespace

CProfileManager::CProfileManager(IFilesManager* filesManager, CPropertyBag* settings)
    : filesManager_(RefPointer<IFilesManager>::retain(filesManager)),
      settings_(RefPointer<CPropertyBag>::retain(settings)) {
  // These four profiles exist for the manager's whole life and are released only in the
  // destructor.
  globalProfile_ = new CProfile(this);
  commonProfile_ = new CProfile(this);
  commonDefaults_ = new CProfile(this);
  playerDefaults_ = new CProfile(this);
}

CProfileManager::~CProfileManager() {
  // A profile someone else still holds must not reach back into a destroyed manager.
  for (CProfile* profile : playerProfiles_) {
    profile->manager_ = nullptr;
    profile->release();
  }
  for (CProfile* profile : {globalProfile_, commonProfile_, commonDefaults_, playerDefaults_}) {
    profile->manager_ = nullptr;
    profile->release();
  }
}

CProfile* CProfileManager::getProfile(int32_t index) const {
  if (index < 0 || index >= getProfileCount()) return nullptr;
  return playerProfiles_[static_cast<uint32_t>(index)];
}

CProfile* CProfileManager::findProfile(const WString& name) const {
  for (CProfile* profile : playerProfiles_) {
    if (profile->getName() == name) return profile;
  }
  return nullptr;
}

bool CProfileManager::addProfile(const WString& name) {
  // A profile without a name would be dropped when the file is read back.
  if (name.empty() || findProfile(name)) return false;
  CProfile* profile = new CProfile(this, name);
  profile->fillDefaults(*playerDefaults_);
  playerProfiles_.append(profile);
  return true;
}

void CProfileManager::removeProfile(int32_t index) {
  CProfile* profile = getProfile(index);
  if (!profile) return;
  playerProfiles_.erase(static_cast<uint32_t>(index));
  // Any removal leaves no profile active, whichever index was removed.
  activeProfile_ = nullptr;
  // The manager pointer is cleared before release, so a holder's later save() fails instead of
  // calling into this manager.
  profile->manager_ = nullptr;
  profile->release();
}

bool CProfileManager::setActiveProfile(int32_t index) {
  CProfile* profile = getProfile(index);
  if (!profile) return false;
  activeProfile_ = profile;
  return true;
}

bool CProfileManager::loadAll() {
  loadUserProfiles();
  loadCommonProfile();
  // Defaults are filled after reading, so values from the file win and only missing or valueless
  // entries take the default.
  commonProfile_->fillDefaults(*commonDefaults_);
  // Failures of either load are not reported; a missing file just leaves the profiles as they
  // were.
  return true;
}

WString CProfileManager::profilePath(const WString& folder) const {
  // An empty path is treated as a failure by openDecoded and saveFile.
  if (folder.empty()) return WString();
  WString path(folder);
  path.append(u"/");
  path.append(kFileName);
  return path;
}

bool CProfileManager::isPlayerProfile(const CProfile* profile) const {
  for (const CProfile* player : playerProfiles_) {
    if (player == profile) return true;
  }
  return false;
}

IReadableFile* CProfileManager::openDecoded(const WString& path) {
  if (!filesManager_ || path.empty()) return nullptr;
  IReadableFile* disk = filesManager_->openReadFile(path);
  if (!disk) return nullptr;
  CVirtualFile* memory = newMemoryFile();
  applyKeyPass(disk, memory);
  disk->release();
  memory->seek(0);
  // The whole file is in memory and rewound; the caller owns the one reference.
  return memory;
}

bool CProfileManager::applyKeyPass(IReadableFile* source, IWritableFile* destination) {
  if (!source || !destination) return false;
  // The key position carries across chunks, so the output does not depend on where the chunks
  // split. Because the position restarts at each call, passing the output through again gives back
  // the input.
  uint8_t chunk[kChunkSize];
  const uint32_t keyLength = keyText_.size();
  uint32_t keyPosition = 0;
  for (;;) {
    const int32_t count = source->read(chunk, kChunkSize);
    // A read of zero or fewer bytes ends the pass as a success.
    if (count <= 0) return true;
    if (keyLength > 0) {
      for (int32_t i = 0; i < count; ++i) {
        // Each key unit contributes its low byte. With a three-unit key, bytes 0, 3, 6 and so on
        // use unit 0.
        chunk[i] ^= static_cast<uint8_t>(keyText_.c_str()[keyPosition]);
        if (++keyPosition == keyLength) keyPosition = 0;
      }
    }
    if (destination->write(chunk, count) != count) return false;
  }
}

bool CProfileManager::writeThroughKeyPass(IReadableFile* memoryFile, const WString& path) {
  if (!filesManager_ || !memoryFile || path.empty()) return false;
  WString temporary(path);
  temporary.append(kTemporarySuffix);
  // Measured from the current position, so this counts only the bytes the pass will copy.
  const int32_t expected = memoryFile->getSize() - memoryFile->getPosition();
  bool written = false;
  // The error is cleared so that an error left by an earlier call is not reported as this one's.
  platform::setLastError(0);
  int32_t error = 0;
  if (IWritableFile* disk = filesManager_->openWriteFile(temporary, false)) {
    written = applyKeyPass(memoryFile, disk);
    // On the disk before the rename: renamed but unflushed, a power cut could leave an empty
    // profile in place of the old one. The rename flushes the folder in turn.
    if (written) written = disk->flush();
    // Released, the disk file is closed; reading its size back shows whether the buffered
    // bytes really arrived.
    disk->release();
    if (written) {
      IReadableFile* check = filesManager_->openReadFile(temporary);
      written = check && check->getSize() == expected;
      if (check) check->release();
    }
    if (written) written = filesManager_->renameFile(temporary, path);
    // The temporary file is removed on any failure, so no partial file is left beside the profile.
    if (!written) {
      error = platform::getLastError();
      filesManager_->removeFile(temporary);
    }
  } else {
    error = platform::getLastError();
  }
  if (!written) {
    WString line(u"Failed to save the profiles to ");
    line.append(path);
    // Bytes that went missing without an error from the system count as an I/O error.
    line.append(u": ");
    line.append(WString(platform::errorText(error != 0 ? error : EIO).c_str()));
    CLogWriter::getInstance()->log(line, 3);
  }
  return written;
}

bool CProfileManager::loadUserProfiles() {
  // With no files manager the path is empty, and openDecoded returns null.
  const WString path = profilePath(filesManager_ ? filesManager_->getUserDataDir() : WString());
  IReadableFile* file = openDecoded(path);
  if (!file) return false;
  // The cut happens before the reader is opened, so the reader never sees the text past the flaw.
  const XmlFlaw flaw = cutAtFirstFlaw(file);
  IXmlStreamReader* reader = filesManager_->openXmlReader(file);
  if (!reader) {
    file->release();
    return false;
  }
  int32_t playersRead = 0;
  while (reader->readNext()) {
    const XmlNodeKind kind = reader->nodeKind();
    if (kind == XmlNodeKind::ElementEnd && reader->tagName() == u"Profiles") break;
    if (kind != XmlNodeKind::Element) continue;
    if (reader->tagName() == u"CommonProfile") {
      commonProfile_->readXml(reader);
    } else if (reader->tagName() == u"Profile") {
      const WString name = reader->attributeText(u"Name");
      const bool active = reader->attributeText(u"Active") == u"true";
      // An empty name, or one already taken, skips that profile's element. addProfile already
      // filled the defaults.
      if (name.empty() || !addProfile(name)) continue;
      // addProfile appended the new profile last.
      CProfile* profile = playerProfiles_[playerProfiles_.size() - 1];
      if (profile->readXml(reader)) ++playersRead;
      // Filled again after reading, so a default that reading dropped or left without a value is
      // restored.
      profile->fillDefaults(*playerDefaults_);
      // When several profiles are marked active, the last one read wins.
      if (active) activeProfile_ = profile;
    }
  }
  reader->release();
  file->release();
  if (flaw) {
    // The next save would write only what was read: the rest survives in the copy.
    const WString copy = keepDamagedCopy(path);
    // When the copy fails, saveUserProfiles refuses to write, so the unread part of the file on
    // disk is not lost.
    userFileProtected_ = copy.empty();
    char place[160];
    // The phrase is cut short if it passes the buffer's 160 bytes.
    std::snprintf(place, sizeof place, ": reading stopped at line %d, column %d (%s); read %d %s",
                  static_cast<int>(flaw.line), static_cast<int>(flaw.column), flaw.describe(),
                  static_cast<int>(playersRead), playersRead == 1 ? "player" : "players");
    WString line(u"Damaged players' file ");
    line.append(path);
    line.append(WString(place));
    line.append(u" before the damage; ");
    if (copy.empty()) {
      line.append(u"no copy could be made, so it is not saved over");
    } else {
      line.append(u"copy kept as ");
      line.append(copy);
    }
    CLogWriter::getInstance()->log(line, 3);
  }
  return true;
}

WString CProfileManager::keepDamagedCopy(const WString& path) {
  // The path is read straight from the disk, so the copy holds the file's bytes before the key
  // pass, damage included.
  IReadableFile* source = filesManager_ ? filesManager_->openReadFile(path) : nullptr;
  if (!source) return WString();
  const platform::LocalDateTime now = platform::localDateTime();
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, ".damaged-%04d%02d%02d-%02d%02d%02d",
                static_cast<int>(now.year), static_cast<int>(now.month), static_cast<int>(now.day),
                static_cast<int>(now.hour), static_cast<int>(now.minute),
                static_cast<int>(now.second));
  WString copy(path);
  copy.append(WString(stamp));
  // A copy made earlier in the same second is never replaced.
  for (int32_t n = 2; filesManager_->hasFile(copy, false) && n < 100; ++n) {
    copy = path;
    copy.append(WString(stamp));
    copy.append(u"-");
    copy.append(WString(n));
  }
  bool copied = false;
  if (!filesManager_->hasFile(copy, false)) {
    if (IWritableFile* destination = filesManager_->openWriteFile(copy, false)) {
      uint8_t chunk[kChunkSize];
      copied = true;
      for (;;) {
        const int32_t count = source->read(chunk, kChunkSize);
        if (count <= 0) break;
        if (destination->write(chunk, count) != count) {
          copied = false;
          break;
        }
      }
      if (copied) copied = destination->flush();
      destination->release();
      // A partial copy is removed, so only complete copies remain.
      if (!copied) filesManager_->removeFile(copy);
    }
  }
  source->release();
  if (!copied) return WString();
  damagedCopyPath_ = copy;
  return copy;
}

bool CProfileManager::loadCommonProfile() {
  IReadableFile* file =
      openDecoded(profilePath(filesManager_ ? filesManager_->getCommonDataDir() : WString()));
  if (!file) return false;
  IXmlStreamReader* reader = filesManager_->openXmlReader(file);
  if (!reader) {
    file->release();
    return false;
  }
  while (reader->readNext()) {
    const XmlNodeKind kind = reader->nodeKind();
    if (kind == XmlNodeKind::ElementEnd && reader->tagName() == u"Profiles") break;
    if (kind == XmlNodeKind::Element && reader->tagName() == u"GlobalProfile") {
      globalProfile_->readXml(reader);
    }
  }
  reader->release();
  file->release();
  return true;
}

bool CProfileManager::writeUserXml(IXmlStreamWriter* writer) const {
  // The layout matches what loadUserProfiles reads back: a "CommonProfile" element, then one
  // "Profile" element per player, all inside "Profiles".
  writer->openTagWithPairs(u"Profiles", false);
  writer->emitNewline();
  writer->openTagWithPairs(u"CommonProfile", false);
  writer->emitNewline();
  commonProfile_->writeXml(writer);
  writer->closeTag(u"CommonProfile");
  writer->emitNewline();
  for (const CProfile* profile : playerProfiles_) {
    const bool active = profile == activeProfile_;
    // The pair is null for every other profile, so only the active profile gets an "Active"
    // attribute.
    writer->openTagWithPairs(u"Profile", false, u"Name", profile->getName().c_str(),
                             active ? u"Active" : nullptr, active ? u"true" : nullptr);
    writer->emitNewline();
    profile->writeXml(writer);
    writer->closeTag(u"Profile");
    writer->emitNewline();
  }
  writer->closeTag(u"Profiles");
  writer->emitNewline();
  return true;
}

bool CProfileManager::writeCommonXml(IXmlStreamWriter* writer) const {
  writer->openTagWithPairs(u"Profiles", false);
  writer->emitNewline();
  writer->openTagWithPairs(u"GlobalProfile", false);
  writer->emitNewline();
  globalProfile_->writeXml(writer);
  writer->closeTag(u"GlobalProfile");
  writer->emitNewline();
  writer->closeTag(u"Profiles");
  writer->emitNewline();
  return true;
}

bool CProfileManager::saveFile(const WString& folder,
                               bool (CProfileManager::*writeXml)(IXmlStreamWriter*) const) {
  if (!filesManager_) return false;
  const WString path = profilePath(folder);
  if (path.empty()) {
    CLogWriter::getInstance()->log("Failed to save the profiles: no data folder", 3);
    return false;
  }
  CVirtualFile* memory = newMemoryFile();
  IXmlStreamWriter* writer = filesManager_->openXmlWriter(memory);
  if (!writer) {
    memory->release();
    return false;
  }
  writer->emitPrologue();
  (this->*writeXml)(writer);
  writer->release();
  // Rewound so the key pass starts at the byte-order mark, and the expected size covers the whole
  // document.
  memory->seek(0);
  const bool saved = writeThroughKeyPass(memory, path);
  memory->release();
  return saved;
}

bool CProfileManager::saveUserProfiles() {
  // Set when a damaged user file could not be copied. Saving would then overwrite the only copy of
  // its unread text.
  if (userFileProtected_) return false;
  return saveFile(filesManager_ ? filesManager_->getUserDataDir() : WString(),
                  &CProfileManager::writeUserXml);
}

bool CProfileManager::saveCommonProfile() {
  return saveFile(filesManager_ ? filesManager_->getCommonDataDir() : WString(),
                  &CProfileManager::writeCommonXml);
}

bool CProfileManager::saveProfileFile(CProfile* profile) {
  if (!profile) return false;
  // The common profile lives in the user file, and the global profile in the common file. The two
  // default profiles belong to no file and return false.
  if (profile == commonProfile_ || isPlayerProfile(profile)) return saveUserProfiles();
  if (profile == globalProfile_) return saveCommonProfile();
  return false;
}

}  // namespace yvo
