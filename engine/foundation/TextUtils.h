#pragma once

#include <cstdint>
#include <string_view>

#include "engine/foundation/Array.h"
#include "engine/foundation/String.h"
#include "engine/foundation/WString.h"

namespace yvo {

// "MM:SS" of a millisecond count; whole hours are dropped.
WString formatMinutesSeconds(uint32_t milliseconds);

// Decimal digits grouped in threes from the right; a "-" stays in front of the first group.
WString formatThousands(int32_t value, char16_t separator);

// Name ids to "a;b;c" (names widened); -1 contributes an empty name.
WString joinNameList(const Array<int32_t>& ids);

// "a; b;;c" to name ids: every piece between ";" is trimmed and interned; empty pieces give -1,
// or are dropped when skipEmpty is set.
Array<int32_t> splitNameList(const String& text, bool skipEmpty);

// Decimal values joined by ";".
String joinIntList(const Array<int32_t>& values);

// Paths: "/" and "\" both separate folders.

// The drive letter (without its colon), or "//server/share" of a network path, else empty.
WString getPathRoot(const WString& path);
// Up to and including the last "/", "\" or ":"; empty when there is none or it comes first.
WString getFileDirectory(const WString& path);
// The text after the last "." of the last path component, else empty.
WString getFileExtension(const WString& path);
// The target as seen from the base's folder, "/" separated with "../" steps. The target as it
// is when the base is empty or the roots differ.
WString getRelativePath(const WString& base, const WString& target);
// The relative path joined to the folder of the base, "../" and "./" steps applied.
WString resolveRelativePath(const WString& base, const WString& relative);
// The full path against the current folder, "/" separated, "." and ".." resolved; empty when
// the current folder cannot be read or the path is empty.
WString getAbsolutePath(const WString& path);

// Either separator of a path.
bool isPathSeparator(char16_t c);
// The text's units, without a copy; valid while the text is unchanged.
std::u16string_view textView(const WString& text);

}  // namespace yvo
