#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace yvo {
namespace platform {

// Disk calls by 16-bit path with "/" or "\\" separators. Every lookup that misses retries
// without regard to ASCII case per component, like File::open. Failures are results.

// True when a file or a folder exists at the path.
bool exists(std::u16string_view path);
bool isFolder(std::u16string_view path);

// Removes a file (not a folder).
bool removeFile(std::u16string_view path);

// Renames a file or folder. An existing file at the new path is replaced in one step, so a
// reader sees either the old or the new content, never a missing file. The folder of the new
// path is then flushed to the disk, so the rename survives a power cut: a save writes a
// temporary file, syncs it (File::sync) and renames it over the old one. False when the rename
// fails, and also when that flush fails (the new name is then in place but may not last).
bool renameFile(std::u16string_view from, std::u16string_view to);

// Waits until the names in the folder (new, renamed, removed) are on the disk.
bool syncFolder(std::u16string_view path);

// Creates one folder; its parent must exist. True when the folder exists afterwards, whether
// it was made now or was already there.
bool createFolder(std::u16string_view path);
// Creates the folder and every missing folder above it.
bool createFolders(std::u16string_view path);

struct FolderEntry {
  std::u16string name;
  bool isFolder = false;
};

// The entries of a folder without "." and "..", ordered by their disk names' bytes.
bool listFolder(std::u16string_view path, std::vector<FolderEntry>& entries);

// The process's current folder, "/" separated; empty when it cannot be read.
std::u16string getCurrentFolder();
bool setCurrentFolder(std::u16string_view path);

}  // namespace platform
}  // namespace yvo
