/*
 * Answers machine queries and moves clipboard text by forwarding to the platform layer and
 * converting the results into the engine's wide strings and 32-bit counts.
 */
#include "engine/device/core/CPlatformServices.h"

#include <string>

#include "platform/SystemInfo.h"
#include "platform/TextConversion.h"
#include "platform/WindowSystem.h"

namespace yvo {
namespace {

// For example, 8589934592 KB exceeds UINT32_MAX and becomes 4294967295.
uint32_t saturated(uint64_t value) {
  return value > UINT32_MAX ? UINT32_MAX : uint32_t(value);
}

}  // namespace

WString CPlatformServices::getOSVersionText() {
  // The platform gives UTF-8, which is turned into UTF-16 before it is wrapped in a WString.
  const std::u16string text = platform::fromUtf8(platform::osVersionText());
  return WString(text.c_str());
}

void CPlatformServices::copyToClipboard(const WString& text) {
  if (text.empty()) return;
  platform::windowSystem().writeClipboard(std::u16string(text.c_str(), text.size()));
}

WString CPlatformServices::pasteFromClipboard() {
  platform::ClipboardText clipboard;
  if (!platform::windowSystem().readClipboard(clipboard)) return WString();
  // When the clipboard holds both kinds, the 16-bit text wins.
  if (clipboard.hasUnicode) return WString(clipboard.unicode.c_str());
  if (clipboard.hasNarrow) return WString(clipboard.narrow.c_str());
  return WString();
}

bool CPlatformServices::getProcessorSpeed(uint32_t* megahertz) {
  uint32_t value = 0;
  if (!platform::processorSpeedMhz(value)) return false;
  if (megahertz != nullptr) *megahertz = value;
  return true;
}

bool CPlatformServices::getMemoryStatus(uint32_t* totalKb, uint32_t* availableKb) {
  uint64_t total = 0;
  uint64_t available = 0;
  // A failed query reports zeros for both values but still returns true.
  if (!platform::memoryStatusKb(total, available)) total = available = 0;
  if (totalKb != nullptr) *totalKb = saturated(total);
  if (availableKb != nullptr) *availableKb = saturated(available);
  return true;
}

}  // namespace yvo
