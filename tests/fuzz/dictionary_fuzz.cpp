// Loads arbitrary bytes as a dictionary file, loads them again (which must only re-set the same
// entries), and runs the reference expansion and the argument insertion over the same bytes
// taken as wide text.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/device/profiles/CDictionary.h"
#include "engine/device/files/CMemoryReadableFile.h"
#include "engine/device/files/CXmlStreamReader.h"

namespace {

uint32_t loadInto(yvo::CDictionary& dictionary, const uint8_t* data, size_t size) {
  uint8_t* block = new uint8_t[size + 1];
  if (size > 0) std::memcpy(block, data, size);
  yvo::IReadableFile* file =
      new yvo::CMemoryReadableFile(block, static_cast<int32_t>(size), u"Dictionary.xml", true);
  auto* reader = new yvo::CXmlStreamReader(file);
  file->release();
  if (!dictionary.load(reader)) std::abort();
  reader->release();
  return dictionary.getCount();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  auto* dictionary = new yvo::CDictionary();
  const uint32_t count = loadInto(*dictionary, data, size);
  if (loadInto(*dictionary, data, size) != count) std::abort();

  yvo::WString text;
  bool hasPercent = false;
  for (size_t i = 0; i + 1 < size; i += 2) {
    char16_t unit = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    if (unit == 0) unit = u' ';
    hasPercent = hasPercent || unit == u'%';
    text.appendChar(unit);
  }
  const yvo::WString expanded = dictionary->expandText(text);
  // Text without references comes back as it was.
  if (!hasPercent && !(expanded == text)) std::abort();

  const yvo::String key(text.c_str());
  const yvo::WString formatted = dictionary->formatText(key, text, expanded, u"", u"#p");
  uint32_t sum = expanded.size() + formatted.size();
  sum += dictionary->getText(key).size();
  delete dictionary;
  return sum == 0xFFFFFFFFu ? 1 : 0;
}
