// Small helpers shared by the archive and files-manager tests.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/device/files/CMemoryReadableFile.h"
#include "engine/device/files/IReadableFile.h"
#include "engine/foundation/RefCounted.h"
#include "engine/foundation/WString.h"

namespace yvo {
namespace test {

// The password the game's archives are packed with.
inline constexpr char kPassword[] = "qwlmbtk7x1586204(#~#3592kp61vhgrmx27014yzwqd8p940716w3hzlkcs";

inline std::string narrow(const WString& text) {
  std::string out;
  for (uint32_t i = 0; i < text.size(); ++i) out.push_back(static_cast<char>(text[i]));
  return out;
}

inline WString wide(const std::string& text) {
  return WString(text.c_str());
}

// A read-only view on bytes the test keeps alive.
inline RefPointer<IReadableFile> memoryFile(std::vector<uint8_t>& bytes, const char* name) {
  return RefPointer<IReadableFile>::adopt(new CMemoryReadableFile(
      bytes.data(), static_cast<int32_t>(bytes.size()), WString(name), false));
}

inline std::string readAll(IReadableFile* file) {
  std::string out(static_cast<size_t>(file->getSize()), '\0');
  file->seek(0);
  const int32_t got = out.empty() ? 0 : file->read(&out[0], static_cast<int32_t>(out.size()));
  out.resize(static_cast<size_t>(got < 0 ? 0 : got));
  return out;
}

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "yvo-XXXXXX").string();
    path_ = mkdtemp(&pattern[0]);
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }
  std::string str() const { return path_.string(); }

  void write(const std::string& relative, const std::string& content) const {
    std::filesystem::path p = path_ / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << content;
  }
  void write(const std::string& relative, const std::vector<uint8_t>& bytes) const {
    write(relative, std::string(bytes.begin(), bytes.end()));
  }

 private:
  std::filesystem::path path_;
};

// Makes a folder the current one for the scope and puts the old one back.
class CurrentFolderScope {
 public:
  explicit CurrentFolderScope(const std::filesystem::path& folder)
      : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ~CurrentFolderScope() { std::filesystem::current_path(previous_); }

 private:
  std::filesystem::path previous_;
};

// Collects what the log writes to the standard output while it lives.
class LogCapture {
 public:
  LogCapture() { ::testing::internal::CaptureStdout(); }
  ~LogCapture() {
    if (!taken_) ::testing::internal::GetCapturedStdout();
  }
  // The error records ("ERR: " lines) written so far; ends the capture.
  std::vector<std::string> errors() {
    taken_ = true;
    std::istringstream in(::testing::internal::GetCapturedStdout());
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
      while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
      if (line.rfind("ERR: ", 0) == 0) lines.push_back(line.substr(5));
    }
    return lines;
  }

 private:
  bool taken_ = false;
};

}  // namespace test
}  // namespace yvo
