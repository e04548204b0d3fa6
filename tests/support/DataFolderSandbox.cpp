// Linked into every test program: before the first test runs, the data folders point into a
// temporary folder of this process, so no test reaches the real home or "/var/lib", even one
// that never sets a hook of its own or clears the one it set.
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "platform/DataFolders.h"
#include "platform/TextConversion.h"

namespace {

class DataFolderSandbox {
 public:
  DataFolderSandbox() {
    yvo::platform::DataFolderHook hook;
    std::error_code ignored;
    std::string pattern =
        (std::filesystem::temp_directory_path(ignored) / "yvo-data-XXXXXX").string();
    if (::mkdtemp(&pattern[0]) != nullptr) {
      m_path = pattern;
      hook.home = yvo::platform::fromUtf8(m_path + "/home");
      hook.machineRoot = yvo::platform::fromUtf8(m_path + "/machine");
      std::filesystem::create_directory(m_path + "/home", ignored);
      std::filesystem::create_directory(m_path + "/machine", ignored);
    }
    // Without a temporary folder every getter fails rather than falling back to the real ones.
    yvo::platform::setBaselineDataFolderHook(hook);
  }
  ~DataFolderSandbox() {
    std::error_code ignored;
    if (!m_path.empty()) std::filesystem::remove_all(m_path, ignored);
  }

 private:
  std::string m_path;
};

const DataFolderSandbox gSandbox;

}  // namespace
