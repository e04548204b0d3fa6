#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/device/core/CYVODevice.h"
#include "engine/device/files/CXmlStreamReader.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/foundation/Vector3d.h"
#include "engine/scene/BaseNode.h"
#include "tests/support/FakeFilesManager.h"

namespace plimova {
namespace testing {

// A files manager over memory that also serves XML readers, in whatever encoding the bytes
// are in.
class XmlFilesManager : public yvo::testing::FakeFilesManager {
 public:
  yvo::IXmlStreamReader* openXmlReaderAt(const yvo::WString& path) override {
    yvo::IReadableFile* file = openReadFile(path);
    if (!file) return nullptr;
    auto* reader = new yvo::CXmlStreamReader(file);
    file->release();
    return reader;
  }
};

// A device whose files manager serves the mini-game files; global while it lives.
class MiniGameDevice : public yvo::CYVODevice {
 public:
  MiniGameDevice() {
    files = new XmlFilesManager();
    filesManager_ = yvo::RefPointer<yvo::IFilesManager>::adopt(files);
    yvo::setGlobalDevice(this);
  }
  ~MiniGameDevice() override { yvo::setGlobalDevice(nullptr); }

  XmlFilesManager* files;
};

inline int32_t miniGameName(const char* name) {
  return yvo::NameRegistry::intern(yvo::String(name));
}

// A plain named node under parent, held by its parent only.
template <typename Node = yvo::BaseNode>
Node* addNamedNode(yvo::BaseNode* parent, const char* name,
                   const yvo::NodeCreationContext& context = yvo::NodeCreationContext()) {
  auto* node = new Node(context, parent, nullptr);
  node->setName(miniGameName(name));
  node->release();
  return node;
}

// The text as UTF-16LE with a byte-order mark, each byte widened.
inline std::string utf16Document(const std::string& text) {
  std::string bytes = "\xFF\xFE";
  for (char c : text) {
    bytes += c;
    bytes += '\0';
  }
  return bytes;
}

}  // namespace testing
}  // namespace plimova
