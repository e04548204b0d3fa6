#pragma once

#include <cstdint>

#include "engine/foundation/RefCounted.h"
#include "engine/foundation/WString.h"

namespace yvo {

// Questions about the machine, and text to and from the clipboard. Failures are silent: an
// empty text or false.
class CPlatformServices : public virtual RefCounted {
 public:
  CPlatformServices() = default;
  ~CPlatformServices() override = default;

  // The operating system's name, release and build; empty when the system cannot be asked.
  virtual WString getOSVersionText();
  // Nothing for an empty text or a clipboard that cannot be opened.
  virtual void copyToClipboard(const WString& text);
  // The clipboard's 16-bit text, else its 8-bit text widened byte by byte, else empty.
  virtual WString pasteFromClipboard();
  // The first processor's clock; false when the system does not say. Null outputs are allowed.
  virtual bool getProcessorSpeed(uint32_t* megahertz);
  // Physical memory in kilobytes, saturated at the largest 32-bit value; zeros when the
  // system does not say. Null outputs are allowed. Always true.
  virtual bool getMemoryStatus(uint32_t* totalKb, uint32_t* availableKb);
};

}  // namespace yvo
