#include "engine/device/content/CContentManager.h"

#include "engine/device/content/CContentProcessorsManager.h"
#include "engine/device/files/IFilesManager.h"
#include "engine/foundation/TextUtils.h"
#include "engine/video/IVideoDriver.h"

namespace yvo {

namespace {

// Image files may ship packed: the same name with ".zimg" in place of its extension. Only a
// dot in the file's own name starts an extension; one in a folder name does not.
WString packedImageName(const WString& path) {
  const char16_t* text = path.c_str();
  int32_t dot = -1;
  for (int32_t i = static_cast<int32_t>(path.size()) - 1; i >= 0; --i) {
    if (isPathSeparator(text[i])) break;
    if (text[i] == u'.') {
      dot = i;
      break;
    }
  }
  WString name = dot < 0 ? path : path.subString(0, dot);
  name.append(WString(u".zimg"));
  return name;
}

bool mayBePackedImage(ContentTypeCode type) {
  return type == kContentTypeImage || type == kContentTypeAtlasTexture ||
         type == kContentTypeImageTexture;
}

uint32_t cacheId(const NodeCreationContext& key) {
  return static_cast<uint32_t>(key.pathId);
}

}  // namespace

CContentManager::CContentManager(IVideoDriver* videoDriver, IFilesManager* filesManager,
                                 CContentProcessorsManager* processors)
    : videoDriver_(RefPointer<IVideoDriver>::retain(videoDriver)),
      filesManager_(RefPointer<IFilesManager>::retain(filesManager)),
      processors_(RefPointer<CContentProcessorsManager>::retain(processors)) {
  basePaths_.append(WString());
  setCategoryMask(kEventCategoryDevice);
}

CContentManager::~CContentManager() {
  clear();
  processors_.reset();
  videoDriver_.reset();
  filesManager_.reset();
}

// ---- loading

IContent* CContentManager::load(ContentTypeCode type, const WString& path, bool relative) {
  if (path.size() == 0) return nullptr;
  const WString resolved = relative ? resolvePath(path) : path;
  NodeCreationContext key;
  key.init(this, resolved);
  if (IContent* cached = findCached(type, key)) return handOutCached(cached);
  if (!filesManager_) return nullptr;

  auto file = RefPointer<IReadableFile>::adopt(filesManager_->openReadFile(resolved));
  if (!file && mayBePackedImage(type)) {
    file = RefPointer<IReadableFile>::adopt(filesManager_->openReadFile(packedImageName(resolved)));
  }
  if (!file) return nullptr;
  return loadWithProcessor(type, key, file.get());
}

IContent* CContentManager::loadFromFile(ContentTypeCode type, IReadableFile* file) {
  if (!file) return nullptr;
  NodeCreationContext key;
  key.init(this, file->getFileName());
  if (IContent* cached = findCached(type, key)) return handOutCached(cached);
  return loadWithProcessor(type, key, file);
}

IContent* CContentManager::loadWithProcessor(ContentTypeCode type, const NodeCreationContext& key,
                                             IReadableFile* file) {
  IContentProcessor* processor = processors_ ? processors_->getProcessor(type) : nullptr;
  if (!processor || !file) return nullptr;
  IContent* loaded = processor->load(this, file, key);
  if (!loaded) return nullptr;
  const bool cached = addToCache(loaded);
  // The cache's reference stands in for the loader's.
  if (cached) loaded->release();
  return handOutLoaded(loaded, cached);
}

IContent* CContentManager::handOutCached(IContent* cached) {
  // Whatever the caching flag says, the caller must get a reference of its own: giving out
  // the cache's would leave the cache pointing at an object the caller may destroy.
  if ((cached->getContentFlags() & (IContent::kShared | IContent::kNeverCached)) == 0) {
    return cached->clone();
  }
  cached->addRef();
  return cached;
}

IContent* CContentManager::handOutLoaded(IContent* loaded, bool cached) {
  // An object the cache did not take is the caller's as loaded: handing out a clone or
  // another reference would leak it.
  return cached ? handOutCached(loaded) : loaded;
}

// ---- cache

IContent* CContentManager::findCached(ContentTypeCode type, const NodeCreationContext& key) const {
  const auto typeEntry = cache_.find(type);
  if (typeEntry == cache_.end()) return nullptr;
  const auto entry = typeEntry->second.find(cacheId(key));
  return entry == typeEntry->second.end() ? nullptr : entry->second;
}

bool CContentManager::addToCacheAs(const NodeCreationContext& key, IContent* content) {
  return insert(cacheId(key), content);
}

bool CContentManager::addToCache(IContent* content) {
  return content && insert(cacheId(content->getCreationContext()), content);
}

bool CContentManager::insert(uint32_t pathId, IContent* content) {
  if (!content || !cachingEnabled_ || (content->getContentFlags() & IContent::kNeverCached)) {
    return false;
  }
  ContentCacheMap& entries = cache_[content->getTypeCode()];
  if (!entries.emplace(pathId, content).second) return false;
  content->addRef();
  return true;
}

void CContentManager::remove(IContent* content) {
  if (!content) return;
  const auto typeEntry = cache_.find(content->getTypeCode());
  if (typeEntry == cache_.end()) return;
  const auto entry = typeEntry->second.find(cacheId(content->getCreationContext()));
  if (entry == typeEntry->second.end()) return;
  IContent* stored = entry->second;
  typeEntry->second.erase(entry);
  stored->release();
}

void CContentManager::purgeUnused() {
  // Releasing an object runs its destructor, which may release or drop other entries: after
  // each release the walk finds its place again by key instead of trusting an iterator.
  auto typeEntry = cache_.begin();
  while (typeEntry != cache_.end()) {
    const ContentTypeCode type = typeEntry->first;
    auto entry = typeEntry->second.begin();
    bool movedOn = false;
    while (entry != typeEntry->second.end()) {
      if (entry->second->getRefCount() != 1) {
        ++entry;
        continue;
      }
      const uint32_t id = entry->first;
      IContent* unused = entry->second;
      typeEntry->second.erase(entry);
      unused->release();
      typeEntry = cache_.find(type);
      if (typeEntry == cache_.end()) {
        typeEntry = cache_.upper_bound(type);
        movedOn = true;
        break;
      }
      entry = typeEntry->second.upper_bound(id);
    }
    if (!movedOn) ++typeEntry;
  }
}

void CContentManager::clear() {
  std::map<ContentTypeCode, ContentCacheMap> dropped;
  dropped.swap(cache_);
  for (auto& typeEntry : dropped) {
    for (auto& entry : typeEntry.second) entry.second->release();
  }
}

// ---- saving

bool CContentManager::save(ContentTypeCode type, IContent* content, const WString& path,
                           const void* options) {
  IContentProcessor* processor = processors_ ? processors_->getProcessor(type) : nullptr;
  // Without content there is nothing to write: the file is not even created, so an
  // existing one is not truncated for nothing.
  if (!processor || !content || !filesManager_) return false;
  auto file = RefPointer<IWritableFile>::adopt(filesManager_->openWriteFile(path, false));
  if (!file) return false;
  return processor->save(this, content, file.get(), options);
}

// ---- base paths

void CContentManager::pushBasePath(const WString& path) {
  basePaths_.append(path);
}

void CContentManager::popBasePath() {
  if (basePaths_.size() > 1) basePaths_.erase(basePaths_.size() - 1);
}

WString CContentManager::resolvePath(const WString& path) const {
  return resolveRelativePath(basePaths_[basePaths_.size() - 1], path);
}

WString CContentManager::makeRelativePath(const WString& path) const {
  return getRelativePath(basePaths_[basePaths_.size() - 1], path);
}

// ---- device events

bool CContentManager::onEvent(CEvent* event) {
  return handleOwnEvent(getMessageMap(), event);
}

bool CContentManager::OnVideoDriverRelease(CEventDeviceVideoDriverRelease*) {
  videoDriver_.reset();
  return false;
}

bool CContentManager::OnVideoDriverCreated(CEventDeviceVideoDriverCreated* event) {
  videoDriver_ = RefPointer<IVideoDriver>::retain(event->videoDriver);
  return false;
}

const MessageMap& CContentManager::getMessageMap() {
  static const MessageMap* map = MessageMap::derive(
      IEventTarget::getMessageMap(),
      {
          YVO_MESSAGE_ENTRY(CContentManager, CEventDeviceVideoDriverRelease, OnVideoDriverRelease),
          YVO_MESSAGE_ENTRY(CContentManager, CEventDeviceVideoDriverCreated, OnVideoDriverCreated),
      });
  return *map;
}

namespace {

struct CachedTypeVisit {
  RefPointer<IContentProcessor> processor;
  ContentTypeCode type = 0;
  int32_t order = 0;

  bool operator<(const CachedTypeVisit& other) const { return order < other.order; }
};

}  // namespace

bool CContentManager::sendToChildren(int32_t, CEvent* event) {
  if (!processors_) return false;
  EventTargetGuard self(this);
  Array<CachedTypeVisit> visits;
  for (const auto& typeEntry : cache_) {
    if (typeEntry.second.empty()) continue;
    IContentProcessor* processor = processors_->getProcessor(typeEntry.first);
    if (!processor) continue;
    CachedTypeVisit visit;
    visit.processor = RefPointer<IContentProcessor>::retain(processor);
    visit.type = typeEntry.first;
    visit.order = processor->getDeviceEventOrder();
    visits.append(visit);
  }
  visits.sort();
  for (const CachedTypeVisit& visit : visits) {
    // An earlier processor may have reloaded content and so changed the cache: look the
    // type's entries up again rather than keep a reference across the calls.
    const auto typeEntry = cache_.find(visit.type);
    if (typeEntry == cache_.end()) continue;
    visit.processor->OnCachedContentEvent(event, typeEntry->second);
  }
  return false;
}

}  // namespace yvo
