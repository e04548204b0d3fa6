/*
 * Keeps one content processor per content type, built from the services passed at construction,
 * and relays device events to them. registerProcessor refuses a second processor for a type, so
 * getProcessor finds at most one match. The manager's own event handling only tracks the video
 * driver, and broadcastEvent passes each event on to the processors. The destructor drops the
 * processors before the services.
 */
#include "engine/device/content/CContentProcessorsManager.h"

#include "engine/audio/IAudioDriver.h"
#include "engine/device/content/CContentProcessorAtlasTexture.h"
#include "engine/device/content/CContentProcessorAtlasTextureCollection.h"
#include "engine/device/content/CContentProcessorFont.h"
#include "engine/device/content/CContentProcessorImage.h"
#include "engine/device/content/CContentProcessorImageTexture.h"
#include "engine/device/content/CContentProcessorParticleCollection.h"
#include "engine/device/content/CContentProcessorParticleEmitter.h"
#include "engine/device/content/CContentProcessorSceneNode.h"
#include "engine/device/content/CContentProcessorSound.h"
#include "engine/device/content/CContentProcessorSoundPack.h"
#include "engine/device/files/IFilesManager.h"
#include "engine/foundation/CLogWriter.h"
#include "engine/foundation/String.h"
#include "engine/scene/NodeFactory.h"
#include "engine/video/IVideoDriver.h"

namespace yvo {

namespace {

// registerProcessor retains its own reference, so releasing the creation reference here leaves the
// list as the only owner, and a refused duplicate is left with no list reference.
void registerAdopted(CContentProcessorsManager& manager, IContentProcessor* processor) {
  manager.registerProcessor(processor);
  processor->release();
}

}  // namespace

// Only device-category events are offered to this manager.
CContentProcessorsManager::CContentProcessorsManager() {
  setCategoryMask(kEventCategoryDevice);
}

CContentProcessorsManager::CContentProcessorsManager(IVideoDriver* videoDriver,
                                                     IAudioDriver* audioDriver,
                                                     IFilesManager* filesManager,
                                                     NodeFactory* nodeFactory)
    : videoDriver_(RefPointer<IVideoDriver>::retain(videoDriver)),
      audioDriver_(RefPointer<IAudioDriver>::retain(audioDriver)),
      filesManager_(RefPointer<IFilesManager>::retain(filesManager)),
      nodeFactory_(RefPointer<NodeFactory>::retain(nodeFactory)) {
  setCategoryMask(kEventCategoryDevice);
  // Each processor gets the raw service pointers rather than this manager's references, and
  // registration order is the order broadcastEvent offers events.
  registerAdopted(*this, new CContentProcessorImageTexture(videoDriver));
  registerAdopted(*this, new CContentProcessorAtlasTexture(videoDriver));
  registerAdopted(*this, new CContentProcessorAtlasTextureCollection(filesManager));
  registerAdopted(*this, new CContentProcessorImage());
  registerAdopted(*this, new CContentProcessorSceneNode(filesManager, nodeFactory));
  registerAdopted(*this, new CContentProcessorFont(filesManager, videoDriver));
  registerAdopted(*this, new CContentProcessorParticleCollection(filesManager));
  registerAdopted(*this, new CContentProcessorParticleEmitter(filesManager));
  registerAdopted(*this, new CContentProcessorSound(audioDriver));
  registerAdopted(*this, new CContentProcessorSoundPack(filesManager));
}

CContentProcessorsManager::~CContentProcessorsManager() {
  // The processors go first, in the order they came, then the services.
  for (uint32_t i = 0; i < processors_.size(); ++i) processors_[i].reset();
  // The resets leave null entries, and clearing empties the list before the services are dropped.
  processors_.clear();
  videoDriver_.reset();
  audioDriver_.reset();
  filesManager_.reset();
  nodeFactory_.reset();
}

bool CContentProcessorsManager::onEvent(CEvent* event) {
  return handleOwnEvent(getMessageMap(), event);
}

bool CContentProcessorsManager::broadcastEvent(int32_t, CEvent* event) {
  EventTargetGuard self(this);
  // A handler may register processors meanwhile: only those listed when the event came
  // and still listed are offered it.
  detail::ListSnapshot<IContentProcessor> snapshot(processors_);
  for (uint32_t i = 0; i < snapshot.size(); ++i) {
    IContentProcessor* processor = snapshot[i];
    // Skips a processor that the live list no longer holds as the snapshot recorded it.
    if (!detail::ListSnapshot<IContentProcessor>::stillListed(processors_, i, processor)) continue;
    if (processor->accepts(event)) processor->onEvent(event);
  }
  return false;
}

IContentProcessor* CContentProcessorsManager::getProcessor(ContentTypeCode code) {
  for (uint32_t i = 0; i < processors_.size(); ++i) {
    // Linear search in registration order, where the first match wins.
    if (processors_[i]->getTypeCode() == code) return processors_[i].get();
  }
  return nullptr;
}

void CContentProcessorsManager::registerProcessor(IContentProcessor* processor) {
  if (!processor) return;
  // The first processor of a type stays.
  if (getProcessor(processor->getTypeCode())) {
    CLogWriter::getInstance()->log(String("CContentProcessorsManager: ") +
                                       "IContentProcessor for the type #" +
                                       String(processor->getTypeCode()) + " is already present",
                                   kLogWarning);
    // Nothing is retained, so the caller's reference is the refused processor's only one.
    return;
  }
  // The list takes its own reference, separate from the caller's.
  processors_.append(RefPointer<IContentProcessor>::retain(processor));
}

bool CContentProcessorsManager::OnVideoDriverRelease(CEventDeviceVideoDriverRelease*) {
  // Drops only this manager's reference; processors get the same event through broadcastEvent.
  // Returning false leaves the event unhandled.
  videoDriver_.reset();
  return false;
}

bool CContentProcessorsManager::OnVideoDriverCreated(CEventDeviceVideoDriverCreated* event) {
  // Holds a reference on the new driver in place of any previous one, and getVideoDriver returns
  // it from now on.
  videoDriver_ = RefPointer<IVideoDriver>::retain(event->videoDriver);
  return false;
}

const MessageMap& CContentProcessorsManager::getMessageMap() {
  // Built once, on the first call, from the base IEventTarget map plus the two video driver
  // entries, which onEvent dispatches through handleOwnEvent.
  static const MessageMap* map = MessageMap::derive(
      IEventTarget::getMessageMap(),
      {
          YVO_MESSAGE_ENTRY(CContentProcessorsManager, CEventDeviceVideoDriverRelease,
                            OnVideoDriverRelease),
          YVO_MESSAGE_ENTRY(CContentProcessorsManager, CEventDeviceVideoDriverCreated,
                            OnVideoDriverCreated),
      });
  return *map;
}

}  // namespace yvo
