/*
 * Loads a sound pack from XML through the shared XML loader and hands the pack the content manager
 * for reading.
 */
#include "engine/device/content/CContentProcessorSoundPack.h"

#include "engine/audio/CSoundPack.h"
#include "engine/device/content/ContentProcessorXml.h"

namespace yvo {

CContentProcessorSoundPack::CContentProcessorSoundPack(IFilesManager* filesManager)
    : filesManager_(RefPointer<IFilesManager>::retain(filesManager)) {}

IContent* CContentProcessorSoundPack::load(CContentManager* manager, IReadableFile* file,
                                           const NodeCreationContext& context) {
  // The lambda captures the manager pointer by value, so readXml gets the same pointer, which may
  // be null.
  return loadXmlContent<CSoundPack>(
      filesManager_.get(), manager, file, context,
      [manager](CSoundPack& pack, IXmlStreamReader* reader) { pack.readXml(reader, manager); });
}

}  // namespace yvo
