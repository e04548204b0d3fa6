#pragma once

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/ISoundSource.h"
#include "engine/device/content/CContentManager.h"
#include "engine/device/files/CMemoryReadableFile.h"
#include "engine/device/files/CVirtualFile.h"
#include "engine/device/files/CXmlStreamReader.h"
#include "engine/device/files/CXmlStreamWriter.h"
#include "engine/foundation/String.h"
#include "engine/foundation/TextUtils.h"
#include "engine/widgets/CAtlasTexture.h"
#include "engine/widgets/IFont.h"

namespace yvo {
namespace testing {

class FakeFont : public IFont {
 public:
  explicit FakeFont(const NodeCreationContext& context) : IFont(context, kShared) {}

  void getGlyphSize(Vector2d& size, char16_t, bool) const override { size = Vector2d(); }
  void getTextExtent(Vector2d& size, const char16_t*, const Vector2d&) const override {
    size = Vector2d();
  }
  bool readXml(IXmlStreamReader*, uint32_t) override { return false; }
  bool writeXml(IXmlStreamWriter*, uint32_t) override { return false; }
};

class FakeSound : public ISoundSource {
 public:
  explicit FakeSound(const NodeCreationContext& context) : ISoundSource(context, kShared) {}

  ISoundSource* clone() const override { return new FakeSound(getCreationContext()); }
  int32_t getState() const override { return state_; }
  bool play() override {
    state_ = kPlaying;
    return true;
  }
  void stop() override { state_ = kStopped; }
  void setPaused(bool paused) override {
    if (state_ != kStopped) state_ = paused ? kPaused : kPlaying;
  }
  float getVolume() const override { return volume_; }
  void setVolume(float volume) override { volume_ = volume; }
  bool getLoop() const override { return loop_; }
  void setLoop(bool loop) override { loop_ = loop; }

 private:
  int32_t state_ = kStopped;
  float volume_ = 1.0f;
  bool loop_ = false;
};

// A content manager over a fixed set of resources, keyed by type and the path as asked. It
// records every load; relative paths are not resolved, the base path only shapes
// makeRelativePath.
class FakeContentManager : public CContentManager {
 public:
  struct Request {
    ContentTypeCode type;
    std::string path;
    bool relative;
  };

  ~FakeContentManager() override {
    for (auto& entry : resources_) entry.second->release();
  }

  // Makes a resource of the kind at the path, created with this manager as its context.
  template <typename T>
  T* add(const char16_t* path) {
    NodeCreationContext context;
    context.init(this, path);
    T* resource = new T(context);
    resources_[{T::kContentType, String(path).c_str()}] = resource;
    return resource;
  }

  IContent* load(ContentTypeCode type, const WString& path, bool relative) override {
    const std::string key = String(path.c_str()).c_str();
    requests.push_back({type, key, relative});
    auto found = resources_.find({type, key});
    if (found == resources_.end()) return nullptr;
    found->second->addRef();
    return found->second;
  }

  WString makeRelativePath(const WString& path) const override {
    return getRelativePath(basePath, path);
  }

  std::vector<std::string> requestedPaths() const {
    std::vector<std::string> paths;
    for (const Request& r : requests) paths.push_back(r.path);
    return paths;
  }

  WString basePath;
  std::vector<Request> requests;

 private:
  std::map<std::pair<ContentTypeCode, std::string>, IContent*> resources_;
};

// A reader standing on the first element of the ASCII document; the caller releases it.
inline CXmlStreamReader* readerOnFirstElement(const std::string& text) {
  uint8_t* block = new uint8_t[text.size() + 1];
  std::memcpy(block, text.data(), text.size());
  auto* file = new CMemoryReadableFile(block, static_cast<int32_t>(text.size()), u"test.xml", true);
  auto* reader = new CXmlStreamReader(file);
  file->release();
  while (reader->readNext() && reader->nodeKind() != XmlNodeKind::Element) {
  }
  return reader;
}

// Runs the writing calls against a writer over memory and gives the text written, each
// UTF-16 unit narrowed, without the byte-order mark.
template <typename Write>
std::string writtenText(Write write) {
  auto* file = new CVirtualFile(u"out.xml", 256);
  auto* writer = new CXmlStreamWriter(file);
  write(*writer);
  writer->release();
  std::string bytes(static_cast<size_t>(file->getSize()), '\0');
  file->seek(0);
  if (!bytes.empty()) file->read(&bytes[0], file->getSize());
  file->release();
  std::string text;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const char16_t unit = static_cast<char16_t>(static_cast<uint8_t>(bytes[i]) |
                                                static_cast<uint8_t>(bytes[i + 1]) << 8);
    if (unit != 0xFEFF) text += static_cast<char>(unit);
  }
  return text;
}

}  // namespace testing
}  // namespace yvo
