#pragma once

#include <cstdint>
#include <map>

#include "engine/device/core/CEventDevice.h"
#include "engine/device/files/IReadableFile.h"
#include "engine/device/files/IWritableFile.h"
#include "engine/scene/IContent.h"
#include "engine/scene/IEventTarget.h"
#include "engine/scene/NodeCreationContext.h"

namespace yvo {

class CContentManager;

// The four characters of a content type, the first in the lowest byte, so the code's
// little-endian bytes spell it.
constexpr ContentTypeCode makeContentTypeCode(char c0, char c1, char c2, char c3) {
  return static_cast<uint32_t>(static_cast<uint8_t>(c0)) |
         static_cast<uint32_t>(static_cast<uint8_t>(c1)) << 8 |
         static_cast<uint32_t>(static_cast<uint8_t>(c2)) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(c3)) << 24;
}

constexpr ContentTypeCode kContentTypeImageTexture = makeContentTypeCode('i', 't', 'e', 'x');
constexpr ContentTypeCode kContentTypeAtlasTexture = makeContentTypeCode('a', 't', 'e', 'x');
constexpr ContentTypeCode kContentTypeAtlasCollection = makeContentTypeCode('a', 't', 'x', 'c');
constexpr ContentTypeCode kContentTypeImage = makeContentTypeCode('i', 'm', 'a', 'g');
constexpr ContentTypeCode kContentTypeSceneNode = makeContentTypeCode('s', 'n', 'o', 'd');
constexpr ContentTypeCode kContentTypeFont = makeContentTypeCode('f', 'o', 'n', 't');
constexpr ContentTypeCode kContentTypeParticleCollection = makeContentTypeCode('p', 'r', 't', 'c');
constexpr ContentTypeCode kContentTypeParticleEmitter = makeContentTypeCode('p', 'e', 'm', 't');
constexpr ContentTypeCode kContentTypeSound = makeContentTypeCode('i', 's', 'n', 'd');
constexpr ContentTypeCode kContentTypeSoundPack = makeContentTypeCode('s', 'n', 'd', 'p');

// A content manager's cached objects of one type by path id (the unsigned form of the id, so
// -1 sorts last). Each entry holds one reference; whoever erases an entry releases it.
using ContentCacheMap = std::map<uint32_t, IContent*>;

// Loader and saver of one content type. A processor only reads or writes a file that is
// already open; caching, path resolution and retries are the content manager's.
class IContentProcessor : public IEventTarget {
 public:
  // Own handling: pre-handlers, the class map (driver events 10 to 13), post-handlers.
  bool onEvent(CEvent* event) override;

  // Where this type comes in the content manager's pass over cached content on device
  // events; lower values go first.
  virtual int32_t getDeviceEventOrder() const { return 0; }
  virtual ContentTypeCode getTypeCode() const = 0;
  // A new object made with the creation context, with one reference; null on failure.
  virtual IContent* load(CContentManager* manager, IReadableFile* file,
                         const NodeCreationContext& context) = 0;
  // Options point to type-specific data and may be null.
  virtual bool save(CContentManager* manager, IContent* content, IWritableFile* file,
                    const void* options) = 0;
  // Lets the type fix up its cached objects after a device event.
  virtual void OnCachedContentEvent(CEvent* event, ContentCacheMap& cache);

  virtual bool OnVideoDriverRelease(CEventDeviceVideoDriverRelease* event);
  virtual bool OnVideoDriverCreated(CEventDeviceVideoDriverCreated* event);
  virtual bool OnAudioDriverRelease(CEventDeviceAudioDriverRelease* event);
  virtual bool OnAudioDriverCreated(CEventDeviceAudioDriverCreated* event);

  static const MessageMap& getMessageMap();
};

}  // namespace yvo
