#pragma once

#include <string>
#include <string_view>

namespace yvo {
namespace platform {

// How the platform layer turns an engine path into the name the disk knows. Shared by the file
// and folder calls; the engine itself never needs it.

// The path as system bytes with every "\\" turned into "/"; empty for an empty path or one that
// holds a zero unit (no system call could take it).
std::string toSystemPath(std::u16string_view path);

// The disk name for a system path. The exact name wins when it exists; otherwise each
// component that is missing is looked up in its folder's listing with ASCII case folding
// (assets are authored on case-insensitive systems). From the first component that has no
// match on, the rest is kept as written, so a path to be created keeps the caller's spelling
// below the folders that exist. `exists` (optional) tells whether the whole path was found.
std::string resolveSystemPath(const std::string& path, bool* exists = nullptr);

// True when the two names are equal under ASCII case folding; bytes above 127 compare exactly.
bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b);

}  // namespace platform
}  // namespace yvo
