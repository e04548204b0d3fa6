/*
 * Gives content processors do-nothing driver event handlers and a message map that routes the four
 * driver events to them, so a processor overrides only the events it handles.
 */
#include "engine/device/content/IContentProcessor.h"

namespace yvo {

bool IContentProcessor::onEvent(CEvent* event) {
  return handleOwnEvent(getMessageMap(), event);
}

// By default no cached content needs fixing.
void IContentProcessor::OnCachedContentEvent(CEvent*, ContentCacheMap&) {}

bool IContentProcessor::OnVideoDriverRelease(CEventDeviceVideoDriverRelease*) {
  // Returning false leaves the event unhandled, so other targets still see it.
  return false;
}

bool IContentProcessor::OnVideoDriverCreated(CEventDeviceVideoDriverCreated*) {
  return false;
}

bool IContentProcessor::OnAudioDriverRelease(CEventDeviceAudioDriverRelease*) {
  return false;
}

bool IContentProcessor::OnAudioDriverCreated(CEventDeviceAudioDriverCreated*) {
  return false;
}

const MessageMap& IContentProcessor::getMessageMap() {
  // Built once, on the first call, from the base IEventTarget map plus the four driver entries.
  static const MessageMap* map =
      MessageMap::derive(IEventTarget::getMessageMap(),
                         {
                             YVO_MESSAGE_ENTRY(IContentProcessor, CEventDeviceVideoDriverRelease,
                                               OnVideoDriverRelease),
                             YVO_MESSAGE_ENTRY(IContentProcessor, CEventDeviceVideoDriverCreated,
                                               OnVideoDriverCreated),
                             YVO_MESSAGE_ENTRY(IContentProcessor, CEventDeviceAudioDriverRelease,
                                               OnAudioDriverRelease),
                             YVO_MESSAGE_ENTRY(IContentProcessor, CEventDeviceAudioDriverCreated,
                                               OnAudioDriverCreated),
                         });
  return *map;
}

}  // namespace yvo
