#pragma once

#include "engine/device/core/CEventDevice.h"
#include "engine/device/content/IContentProcessor.h"
#include "engine/foundation/Array.h"
#include "engine/foundation/RefCounted.h"
#include "engine/scene/IContent.h"
#include "engine/scene/IEventTarget.h"

namespace yvo {

class IAudioDriver;
class IFilesManager;
class IVideoDriver;
class NodeFactory;

// Owner of the content processors, one per content type. The device registers it as its first
// event handler, so each processor holds the new driver before anyone reloads content.
class CContentProcessorsManager : public IEventTarget {
 public:
  // Takes a reference on each service given (any may be null) and registers the engine's ten
  // processors.
  CContentProcessorsManager(IVideoDriver* videoDriver, IAudioDriver* audioDriver,
                            IFilesManager* filesManager, NodeFactory* nodeFactory);
  ~CContentProcessorsManager() override;

  // Drops or takes the video driver; never reports the event handled.
  bool onEvent(CEvent* event) override;
  bool sendToChildren(int32_t mode, CEvent* event) override { return broadcastEvent(mode, event); }
  // The processors' own handling in registration order, for those whose mask meets the
  // event's category; never reports the event handled.
  virtual bool broadcastEvent(int32_t mode, CEvent* event);

  // The first registered processor of the type, or null; no reference is added.
  virtual IContentProcessor* getProcessor(ContentTypeCode code);
  // Adds the processor unless one of its type is already registered (logged as a warning);
  // null is ignored.
  virtual void registerProcessor(IContentProcessor* processor);

  virtual bool OnVideoDriverRelease(CEventDeviceVideoDriverRelease* event);
  virtual bool OnVideoDriverCreated(CEventDeviceVideoDriverCreated* event);
  static const MessageMap& getMessageMap();

  IVideoDriver* getVideoDriver() const { return videoDriver_.get(); }
  IAudioDriver* getAudioDriver() const { return audioDriver_.get(); }
  IFilesManager* getFilesManager() const { return filesManager_.get(); }
  NodeFactory* getNodeFactory() const { return nodeFactory_.get(); }
  const Array<RefPointer<IContentProcessor>>& getProcessors() const { return processors_; }

 protected:
  // Holds no services and no processors, for managers that register their own.
  CContentProcessorsManager();

 private:
  RefPointer<IVideoDriver> videoDriver_;
  RefPointer<IAudioDriver> audioDriver_;
  RefPointer<IFilesManager> filesManager_;
  RefPointer<NodeFactory> nodeFactory_;
  Array<RefPointer<IContentProcessor>> processors_;
};

}  // namespace yvo
