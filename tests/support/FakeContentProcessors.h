#pragma once

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "engine/device/content/CContentManager.h"
#include "engine/device/content/CContentProcessorsManager.h"
#include "engine/device/content/IContentProcessor.h"
#include "engine/foundation/String.h"
#include "engine/scene/IContent.h"

namespace yvo {
namespace testing {

// The texts of every FakeContent destroyed so far, in order.
inline std::vector<std::string>& destroyedFakeContent() {
  static std::vector<std::string> texts;
  return texts;
}

// Content made by the fake processors: the text of its file, and the content it loaded from
// the paths named in that file. A clone copies the text and notes its prototype.
class FakeContent : public IContent {
 public:
  FakeContent(ContentTypeCode type, const NodeCreationContext& context, uint32_t flags,
              std::string text)
      : IContent(context, flags), text(std::move(text)), type_(type) {}
  ~FakeContent() override { destroyedFakeContent().push_back(text); }

  IContent* clone() const override {
    if (!cloneable) return nullptr;
    auto* copy = new FakeContent(type_, getCreationContext(), getContentFlags(), text);
    copy->prototype = this;
    return copy;
  }
  ContentTypeCode getTypeCode() const override { return type_; }

  std::string text;
  bool cloneable = true;
  const FakeContent* prototype = nullptr;
  std::vector<RefPointer<IContent>> nested;

 private:
  ContentTypeCode type_;
};

// A processor of one type that makes FakeContent from a file's text. A text whose lines start
// with "load " loads each named path as its own type, relative, with the file's name pushed
// as the base path meanwhile. It records what it is asked; saving writes the content's text.
class FakeContentProcessor : public IContentProcessor {
 public:
  FakeContentProcessor(ContentTypeCode type, uint32_t contentFlags, int32_t order = 0)
      : type_(type), contentFlags_(contentFlags), order_(order) {}

  ContentTypeCode getTypeCode() const override { return type_; }
  int32_t getDeviceEventOrder() const override { return order_; }

  IContent* load(CContentManager* manager, IReadableFile* file,
                 const NodeCreationContext& context) override {
    loadedFiles.push_back(String(file->getFileName().c_str()).c_str());
    loadContexts.push_back(context);
    if (failLoads) return nullptr;
    std::string text(static_cast<size_t>(file->getSize()), '\0');
    if (!text.empty()) file->read(&text[0], file->getSize());
    auto* content = new FakeContent(makesType_ ? makesType_ : type_, context, contentFlags_, text);
    if (text.rfind("load ", 0) == 0) {
      manager->pushBasePath(file->getFileName());
      std::istringstream lines(text);
      for (std::string line; std::getline(lines, line);) {
        if (line.rfind("load ", 0) != 0) continue;
        content->nested.push_back(RefPointer<IContent>::adopt(
            manager->load(type_, WString(line.substr(5).c_str()), true)));
      }
      manager->popBasePath();
    }
    return content;
  }

  bool save(CContentManager*, IContent* content, IWritableFile* file,
            const void* options) override {
    savedOptions.push_back(options);
    const std::string& text = static_cast<FakeContent*>(content)->text;
    file->write(text.data(), static_cast<int32_t>(text.size()));
    return saveResult;
  }

  // Notes the visit; on dropOnEvent it empties the cache of its type as a driver-bound
  // type would.
  void OnCachedContentEvent(CEvent* event, ContentCacheMap& cache) override {
    if (visits) {
      std::string name;
      for (int shift = 0; shift < 32; shift += 8) name += static_cast<char>(type_ >> shift);
      visits->push_back(name + " " + std::to_string(event->getTypeId()) + " " +
                        std::to_string(cache.size()));
    }
    if (event->getTypeId() == dropOnEvent) {
      for (auto& entry : cache) entry.second->release();
      cache.clear();
    }
  }

  // Makes content of another type than its own (a processor that mislabels its result).
  void setMadeType(ContentTypeCode type) { makesType_ = type; }

  bool failLoads = false;
  bool saveResult = true;
  int32_t dropOnEvent = -1;
  std::vector<std::string>* visits = nullptr;
  std::vector<std::string> loadedFiles;
  std::vector<NodeCreationContext> loadContexts;
  std::vector<const void*> savedOptions;

 private:
  ContentTypeCode type_;
  ContentTypeCode makesType_ = 0;
  uint32_t contentFlags_;
  int32_t order_;
};

// Processors in the order added; the first of a type is the one found.
class FakeProcessorsManager : public CContentProcessorsManager {
 public:
  // Takes over the caller's reference and gives the processor back for setting up.
  FakeContentProcessor* add(FakeContentProcessor* processor) {
    processors.push_back(RefPointer<FakeContentProcessor>::adopt(processor));
    return processor;
  }

  IContentProcessor* getProcessor(ContentTypeCode code) override {
    for (const auto& processor : processors) {
      if (processor->getTypeCode() == code) return processor.get();
    }
    return nullptr;
  }

  std::vector<RefPointer<FakeContentProcessor>> processors;
};

}  // namespace testing
}  // namespace yvo
