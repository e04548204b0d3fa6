#pragma once

#include <string>
#include <string_view>

namespace yvo {
namespace platform {

// Where a player's data and the machine's shared data live, "/" separated, without a trailing
// separator. Each getter returns false and leaves the folder empty when no folder can be
// determined or made; nothing is ever created at the file-system root.

// The user's application-data folder: $XDG_DATA_HOME when it is an absolute path, otherwise
// the home folder + "/.local/share". Not created.
bool getUserAppDataFolder(std::u16string& folder);

// The application-data folder + "/" + publisher + "/" + title, created when missing. Empty
// names add no level; names that are "." or ".." or hold a separator are refused, so a stored
// setting cannot lead outside the application-data folder.
bool getUserDataFolder(std::u16string_view publisher, std::u16string_view title,
                       std::u16string& folder);

// "/var/lib/" + publisher + "/" + title when it can be created and written, otherwise the user
// data folder. A title folder made here is opened to every user, since every player of the
// machine shares what is stored in it; its sticky bit lets only a file's owner remove it.
bool getMachineDataFolder(std::u16string_view publisher, std::u16string_view title,
                          std::u16string& folder);

// For tests: while set, the getters read these values instead of the environment, the user
// database and "/var/lib".
struct DataFolderHook {
  // Reads $XDG_DATA_HOME and the home folder from the process as without a hook; only
  // machineRoot stands in. Lets a test exercise the environment rules without touching
  // "/var/lib".
  bool fromEnvironment = false;
  bool hasXdgDataHome = false;
  std::u16string xdgDataHome;  // stands in for $XDG_DATA_HOME when hasXdgDataHome is set
  std::u16string home;         // stands in for the home folder; empty means there is none
  std::u16string machineRoot;  // stands in for "/var/lib"
};
void setDataFolderHook(const DataFolderHook& hook);
// Returns to the baseline hook when one is set, else to the real folders.
void clearDataFolderHook();
// The hook in force whenever no other is set. Test programs set one before their first test,
// so that no test reaches the real home or "/var/lib", even after a test clears its own hook.
void setBaselineDataFolderHook(const DataFolderHook& hook);

}  // namespace platform
}  // namespace yvo
