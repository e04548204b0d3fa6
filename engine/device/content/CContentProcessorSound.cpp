/*
 * Makes sounds through the current audio driver and drops the cached sounds when that driver is
 * released. Loading hands the file and context straight to the driver, and the audio device event
 * handlers swap the driver reference.
 */
#include "engine/device/content/CContentProcessorSound.h"

#include "engine/audio/ISoundSource.h"

namespace yvo {

CContentProcessorSound::CContentProcessorSound(IAudioDriver* audioDriver)
    : audioDriver_(RefPointer<IAudioDriver>::retain(audioDriver)) {
  setCategoryMask(kEventCategoryDevice);
}

IContent* CContentProcessorSound::load(CContentManager*, IReadableFile* file,
                                       const NodeCreationContext& context) {
  if (!audioDriver_ || !file) return nullptr;
  // The driver's sound is returned as is.
  return audioDriver_->createSoundFromFile(file, context);
}

void CContentProcessorSound::OnCachedContentEvent(CEvent* event, ContentCacheMap& cache) {
  // Only an audio driver release touches the cache; nothing is rebuilt when a driver is created.
  if (event->getTypeId() != CEventDeviceAudioDriverRelease::kTypeId) return;
  // Emptied before the releases run, so nothing reached from a destructor sees a dead entry.
  ContentCacheMap dropped;
  dropped.swap(cache);
  // Each entry's cache reference is released; sounds with other holders stay alive.
  for (auto& entry : dropped) entry.second->release();
}

bool CContentProcessorSound::OnAudioDriverRelease(CEventDeviceAudioDriverRelease*) {
  audioDriver_.reset();
  return false;
}

bool CContentProcessorSound::OnAudioDriverCreated(CEventDeviceAudioDriverCreated* event) {
  audioDriver_ = RefPointer<IAudioDriver>::retain(event->audioDriver);
  return false;
}

}  // namespace yvo
