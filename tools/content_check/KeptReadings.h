// What a pass of the check read from a file, kept for the file's path and bytes for every check
// of the process. The content tests check many copies that differ from the built content in one
// file each, and the passes over the large scene files are much of a check's work.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace plimova {
namespace checking {

template <typename Reading>
class KeptReadings {
 public:
  // The reading kept for the path and bytes; null when the file has not been read so.
  const Reading* find(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = byPath_.find(path);
    if (found == byPath_.end()) return nullptr;
    for (const auto& kept : found->second) {
      if (kept.first == bytes) return &kept.second;
    }
    return nullptr;
  }

  void keep(const std::string& path, const std::vector<uint8_t>& bytes, Reading reading) {
    std::lock_guard<std::mutex> lock(mutex_);
    byPath_[path].emplace_back(bytes, std::move(reading));
  }

 private:
  std::mutex mutex_;
  // Kept as long as the process; a deque, so that a reading found is never moved.
  std::map<std::string, std::deque<std::pair<std::vector<uint8_t>, Reading>>> byPath_;
};

}  // namespace checking
}  // namespace plimova
