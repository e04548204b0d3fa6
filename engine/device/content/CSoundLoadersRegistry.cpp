/*
 * Finds a sound loader for a file by extension and then by content, rewinding before each attempt.
 * The second constructor replaces the default WAV and Ogg set with the given arrays.
 */
#include "engine/device/content/CSoundLoadersRegistry.h"

#include "engine/audio/CSoundFileLoaderOgg.h"
#include "engine/audio/CSoundFileLoaderWav.h"
#include "engine/audio/CSoundFileWriterWav.h"
#include "engine/device/files/IReadableFile.h"
#include "engine/foundation/TextUtils.h"

namespace yvo {

CSoundLoadersRegistry::CSoundLoadersRegistry() {
  loaders_.append(RefPointer<ISoundFileLoader>::adopt(new CSoundFileLoaderWav()));
  loaders_.append(RefPointer<ISoundFileLoader>::adopt(new CSoundFileLoaderOgg()));
  writers_.append(RefPointer<ISoundFileWriter>::adopt(new CSoundFileWriterWav()));
}

CSoundLoadersRegistry::CSoundLoadersRegistry(const Array<RefPointer<ISoundFileLoader>>& loaders,
                                             const Array<RefPointer<ISoundFileWriter>>& writers)
    : loaders_(loaders), writers_(writers) {}

CSoundLoadersRegistry::~CSoundLoadersRegistry() {
  loaders_.clear();
  writers_.clear();
}

CSoundDecoder* CSoundLoadersRegistry::loadSound(IReadableFile* file,
                                                const NodeCreationContext& context) const {
  if (!file) return nullptr;
  WString extension = getFileExtension(file->getFileName());
  // Lower-cased so that WAV and wav both reach a loader's acceptsExtension.
  extension.makeLower();

  for (const RefPointer<ISoundFileLoader>& loader : loaders_) {
    if (!loader->acceptsExtension(extension)) continue;
    file->seek(0, false);
    if (CSoundDecoder* decoder = loader->load(file, context)) return decoder;
  }
  // Byte-based fallback: every loader gets a look, so a file whose extension does not match its
  // data can still load.
  for (const RefPointer<ISoundFileLoader>& loader : loaders_) {
    // recognises expects a rewound file, and a failed earlier load may have moved the position.
    file->seek(0, false);
    if (!loader->recognises(file)) continue;
    file->seek(0, false);
    if (CSoundDecoder* decoder = loader->load(file, context)) return decoder;
  }
  return nullptr;
}

}  // namespace yvo
