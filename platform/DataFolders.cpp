#include "platform/DataFolders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/SystemPath.h"
#include "platform/TextConversion.h"

namespace yvo {
namespace platform {
namespace {

struct HookState {
  std::mutex mutex;
  bool active = false;
  DataFolderHook hook;
  bool hasBaseline = false;
  DataFolderHook baseline;
};

// Never destroyed: a getter may run from another static's destructor at exit.
HookState& hookState() {
  static HookState* state = new HookState;
  return *state;
}

// The hook in force: a test's own, else the baseline. False when the real folders apply.
bool currentHook(DataFolderHook& hook) {
  HookState& state = hookState();
  std::lock_guard<std::mutex> guard(state.mutex);
  if (state.active) {
    hook = state.hook;
    return true;
  }
  if (state.hasBaseline) {
    hook = state.baseline;
    return true;
  }
  return false;
}

bool isAbsolute(std::u16string_view path) {
  return !path.empty() && path[0] == u'/';
}

std::u16string withoutTrailingSeparators(std::u16string path) {
  while (path.size() > 1 && (path.back() == u'/' || path.back() == u'\\')) path.pop_back();
  return path;
}

std::u16string homeFromSystem() {
  if (const char* home = std::getenv("HOME")) {
    if (home[0] == '/') return fromUtf8(home);
  }
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
  passwd entry;
  passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
      found != nullptr && found->pw_dir != nullptr && found->pw_dir[0] == '/') {
    return fromUtf8(found->pw_dir);
  }
  return std::u16string();
}

bool appendLevel(std::u16string& folder, std::u16string_view name) {
  if (name.empty()) return true;
  if (name == u"." || name == u"..") return false;
  for (char16_t unit : name) {
    if (unit == u'/' || unit == u'\\' || unit == 0) return false;
  }
  folder += u'/';
  folder += name;
  return true;
}

// The base joined with both levels; false when a name is refused or the base is unusable.
bool joinLevels(const std::u16string& base, std::u16string_view publisher,
                std::u16string_view title, std::u16string& folder) {
  folder = withoutTrailingSeparators(base);
  // The root itself is never a data folder: nothing is made at the top of the disk.
  if (!isAbsolute(folder) || folder == u"/") return false;
  return appendLevel(folder, publisher) && appendLevel(folder, title);
}

// The folder's name on the disk, which may differ in case from the one asked for.
std::string diskName(const std::u16string& folder) {
  return resolveSystemPath(toSystemPath(folder));
}

bool isWritableFolder(const std::u16string& folder) {
  return isFolder(folder) && ::access(diskName(folder).c_str(), W_OK | X_OK) == 0;
}

}  // namespace

void setDataFolderHook(const DataFolderHook& hook) {
  HookState& state = hookState();
  std::lock_guard<std::mutex> guard(state.mutex);
  state.active = true;
  state.hook = hook;
}

void clearDataFolderHook() {
  HookState& state = hookState();
  std::lock_guard<std::mutex> guard(state.mutex);
  state.active = false;
  state.hook = DataFolderHook();
}

void setBaselineDataFolderHook(const DataFolderHook& hook) {
  HookState& state = hookState();
  std::lock_guard<std::mutex> guard(state.mutex);
  state.hasBaseline = true;
  state.baseline = hook;
}

bool getUserAppDataFolder(std::u16string& folder) {
  folder.clear();
  DataFolderHook hook;
  const bool hooked = currentHook(hook);
  bool hasXdg = hook.hasXdgDataHome;
  std::u16string xdg = hook.xdgDataHome;
  std::u16string home = hook.home;
  if (!hooked || hook.fromEnvironment) {
    hasXdg = false;
    xdg.clear();
    if (const char* value = std::getenv("XDG_DATA_HOME")) {
      hasXdg = true;
      xdg = fromUtf8(value);
    }
    home = homeFromSystem();
  }

  // A relative $XDG_DATA_HOME is invalid and ignored, as if it were unset. The root itself
  // is no usable base: the folders made below it would sit at the top of the disk.
  std::u16string base;
  if (hasXdg && isAbsolute(xdg)) base = withoutTrailingSeparators(xdg);
  if (base.empty() || base == u"/") {
    base = withoutTrailingSeparators(home);
    if (!isAbsolute(base) || base == u"/") return false;
    base += u"/.local/share";
  }
  folder = base;
  return true;
}

bool getUserDataFolder(std::u16string_view publisher, std::u16string_view title,
                       std::u16string& folder) {
  std::u16string base;
  if (!getUserAppDataFolder(base) || !joinLevels(base, publisher, title, folder) ||
      !createFolders(folder)) {
    folder.clear();
    return false;
  }
  return true;
}

bool getMachineDataFolder(std::u16string_view publisher, std::u16string_view title,
                          std::u16string& folder) {
  DataFolderHook hook;
  const std::u16string root = currentHook(hook) ? hook.machineRoot : u"/var/lib";
  if (joinLevels(root, publisher, title, folder)) {
    const bool existed = isFolder(folder);
    if (existed || createFolders(folder)) {
      // Every user may add files, but only a file's owner may delete or replace it.
      if (!existed) ::chmod(diskName(folder).c_str(), 01777);
      if (isWritableFolder(folder)) return true;
    }
  }
  return getUserDataFolder(publisher, title, folder);
}

}  // namespace platform
}  // namespace yvo
