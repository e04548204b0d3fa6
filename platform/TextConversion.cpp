#include "platform/TextConversion.h"

#include <cstdint>

namespace yvo {
namespace platform {
namespace {

bool isHighSurrogate(uint32_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}
bool isLowSurrogate(uint32_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}
bool isContinuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

void appendUtf8(std::string& out, uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// Decodes one well-formed sequence at bytes[i]; returns its length, or 0 when the lead byte
// does not start one (overlong forms, values above U+10FFFF and cut-off sequences included).
// Encoded surrogates are accepted here; the caller decides what to do with them.
size_t decodeSequence(const unsigned char* bytes, size_t length, size_t i, uint32_t& code) {
  const unsigned char lead = bytes[i];
  size_t count;
  uint32_t minimum;
  if (lead >= 0xC2 && lead <= 0xDF) {
    count = 2;
    code = lead & 0x1F;
    minimum = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    count = 3;
    code = lead & 0x0F;
    minimum = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    count = 4;
    code = lead & 0x07;
    minimum = 0x10000;
  } else {
    return 0;
  }
  if (length - i < count) return 0;
  for (size_t k = 1; k < count; ++k) {
    if (!isContinuation(bytes[i + k])) return 0;
    code = (code << 6) | (bytes[i + k] & 0x3F);
  }
  if (code < minimum || code > 0x10FFFF) return 0;
  return count;
}

}  // namespace

std::string toUtf8(const char16_t* text, size_t length) {
  std::string out;
  if (text == nullptr) return out;
  out.reserve(length);
  for (size_t i = 0; i < length; ++i) {
    const uint32_t unit = text[i];
    if (unit >= 0xFF80) {
      out += static_cast<char>(unit & 0xFF);
    } else if (isHighSurrogate(unit) && i + 1 < length && isLowSurrogate(text[i + 1])) {
      const uint32_t low = text[++i];
      appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
    } else {
      appendUtf8(out, unit);
    }
  }
  return out;
}

std::string toUtf8(const std::u16string& text) {
  return toUtf8(text.data(), text.size());
}

std::u16string fromUtf8(const char* text, size_t length) {
  std::u16string out;
  if (text == nullptr) return out;
  out.reserve(length);
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
  size_t i = 0;
  while (i < length) {
    if (bytes[i] < 0x80) {
      out += static_cast<char16_t>(bytes[i++]);
      continue;
    }
    uint32_t code = 0;
    size_t count = decodeSequence(bytes, length, i, code);
    // U+FF80..U+FFFF stand for raw bytes in 16-bit text, so a character in that range read
    // from the system keeps its bytes as they are and writes back unchanged.
    if (count != 0 && code >= 0xFF80 && code <= 0xFFFF) count = 0;
    if (count != 0 && isHighSurrogate(code)) {
      // A lone high surrogate round-trips; one followed by an encoded low surrogate would
      // come back as a four-byte sequence, so those bytes stay raw to keep the name intact.
      uint32_t next = 0;
      if (i + count < length && decodeSequence(bytes, length, i + count, next) == 3 &&
          isLowSurrogate(next)) {
        count = 0;
      }
    }
    if (count == 0) {
      out += static_cast<char16_t>(0xFF00 | bytes[i++]);
      continue;
    }
    if (code >= 0x10000) {
      code -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (code >> 10));
      out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
    } else {
      out += static_cast<char16_t>(code);
    }
    i += count;
  }
  return out;
}

std::u16string fromUtf8(const std::string& bytes) {
  return fromUtf8(bytes.data(), bytes.size());
}

}  // namespace platform
}  // namespace yvo
