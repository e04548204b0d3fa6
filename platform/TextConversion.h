#pragma once

#include <cstddef>
#include <string>

namespace yvo {
namespace platform {

// Conversion between the engine's 16-bit text and the UTF-8 the system speaks, used only where
// text crosses into the operating system (paths, titles, standard output, clipboard).
//
// Units U+FF80..U+FFFF become the single bytes 0x80..0xFF: they are narrow bytes that were
// widened by sign extension, so a widened narrow name still names the same bytes on disk.
// The other way, every byte that is not part of a well-formed UTF-8 sequence becomes the unit
// U+FF00 + byte, so any name read from the disk converts back to the same bytes. For the same
// reason a well-formed sequence of a character in U+FF80..U+FFFF is kept as its raw bytes.
// An unpaired surrogate is written as its own three-byte sequence and read back as the same
// lone unit, so no 16-bit text is lost on the way through.

std::string toUtf8(const char16_t* text, size_t length);
std::string toUtf8(const std::u16string& text);

std::u16string fromUtf8(const char* bytes, size_t length);
std::u16string fromUtf8(const std::string& bytes);

}  // namespace platform
}  // namespace yvo
