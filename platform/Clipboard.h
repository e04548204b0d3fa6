#pragma once

#include <string>

namespace yvo {
namespace platform {

// What the clipboard holds as text: the 16-bit form, the 8-bit form, or neither.
struct ClipboardText {
  bool hasUnicode = false;
  std::u16string unicode;
  bool hasNarrow = false;
  std::string narrow;
};

}  // namespace platform
}  // namespace yvo
