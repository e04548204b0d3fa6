#pragma once

#include <cstdint>
#include <map>

#include "engine/device/core/CEventDevice.h"
#include "engine/device/content/IContentManager.h"
#include "engine/device/content/IContentProcessor.h"
#include "engine/foundation/Array.h"
#include "engine/foundation/RefCounted.h"
#include "engine/foundation/WString.h"

namespace yvo {

class CContentProcessorsManager;
class IFilesManager;
class IVideoDriver;

// The content manager: loads through the files manager and the processor of each type, and
// caches by type and path id. Cached objects are handed out by their content flags: shared
// ones themselves, prototypes as clones; never-cached ones are not kept. A device event
// handler (device events only) that keeps its video driver current and lets each processor
// fix up its cached objects. Main thread only.
class CContentManager : public IContentManager {
 public:
  // Takes a reference on each service given; any may be null (nothing then loads or saves).
  explicit CContentManager(IVideoDriver* videoDriver = nullptr,
                           IFilesManager* filesManager = nullptr,
                           CContentProcessorsManager* processors = nullptr);
  ~CContentManager() override;

  bool onEvent(CEvent* event) override;
  // The pass over cached content by processor order; never reports the event handled.
  bool sendToChildren(int32_t mode, CEvent* event) override;

  void setCachingEnabled(bool enabled) override { cachingEnabled_ = enabled; }
  bool isCachingEnabled() const override { return cachingEnabled_; }
  IContent* loadFromFile(ContentTypeCode type, IReadableFile* file) override;
  IContent* load(ContentTypeCode type, const WString& path, bool relative) override;
  IContent* findCached(ContentTypeCode type, const NodeCreationContext& key) const override;
  bool save(ContentTypeCode type, IContent* content, const WString& path,
            const void* options) override;
  bool addToCacheAs(const NodeCreationContext& key, IContent* content) override;
  bool addToCache(IContent* content) override;
  void remove(IContent* content) override;
  void purgeUnused() override;
  void clear() override;
  void pushBasePath(const WString& path) override;
  void popBasePath() override;
  WString resolvePath(const WString& path) const override;
  WString makeRelativePath(const WString& path) const override;

  // load with the atlas texture type.
  IContent* loadAtlasTexture(const WString& path, bool relative) {
    return load(kContentTypeAtlasTexture, path, relative);
  }
  // Other names the same two cache operations go by.
  bool addCached(const NodeCreationContext& key, IContent* content) {
    return addToCacheAs(key, content);
  }
  bool registerContent(IContent* content) { return addToCache(content); }

  // Reads the file with the type's processor, offering the result to the cache; the file
  // stays the caller's. The result carries one reference.
  IContent* loadWithProcessor(ContentTypeCode type, const NodeCreationContext& key,
                              IReadableFile* file);

  virtual bool OnVideoDriverRelease(CEventDeviceVideoDriverRelease* event);
  virtual bool OnVideoDriverCreated(CEventDeviceVideoDriverCreated* event);
  static const MessageMap& getMessageMap();

  IVideoDriver* getVideoDriver() const { return videoDriver_.get(); }
  IFilesManager* getFilesManager() const { return filesManager_.get(); }
  CContentProcessorsManager* getProcessorsManager() const { return processors_.get(); }
  uint32_t getBasePathCount() const { return basePaths_.size(); }

 private:
  // What a caller gets for an object found in the cache.
  IContent* handOutCached(IContent* cached);
  // The loaded object as a caller gets it, given whether the cache took it.
  IContent* handOutLoaded(IContent* loaded, bool cached);
  bool insert(uint32_t pathId, IContent* content);

  RefPointer<IVideoDriver> videoDriver_;
  RefPointer<IFilesManager> filesManager_;
  RefPointer<CContentProcessorsManager> processors_;
  bool cachingEnabled_ = true;
  Array<WString> basePaths_;
  std::map<ContentTypeCode, ContentCacheMap> cache_;
};

}  // namespace yvo
