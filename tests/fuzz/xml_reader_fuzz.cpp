// Drives the XML reader over arbitrary bytes: every node and every attribute accessor.
#include <cstdint>
#include <cstring>

#include "engine/device/CMemoryReadableFile.h"
#include "engine/device/CXmlStreamReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 24)) return 0;
  uint8_t* block = new uint8_t[size + 1];
  if (size > 0) std::memcpy(block, data, size);
  yvo::IReadableFile* file =
      new yvo::CMemoryReadableFile(block, static_cast<int32_t>(size), u"fuzz.xml", true);
  yvo::CXmlStreamReader* reader = new yvo::CXmlStreamReader(file);
  file->release();

  uint32_t sum = 0;
  // Each successful call moves forward, so the loop ends; the bound only guards that promise.
  for (size_t nodes = 0; nodes <= size + 1 && reader->readNext(); ++nodes) {
    sum += static_cast<uint32_t>(reader->nodeKind()) + reader->isSelfClosing();
    sum += reader->tagName().size() + reader->textContent().size();
    const int32_t count = reader->countAttributes();
    for (int32_t i = -1; i <= count; ++i) {
      const yvo::WString& name = reader->attributeNameAt(i);
      sum += name.size() + reader->attributeTextAt(i).size();
      sum += reader->attributeText(name).size();
      sum += static_cast<uint32_t>(reader->attributeIntAt(i, 1));
      sum += static_cast<uint32_t>(reader->attributeInt(name, 2));
      sum += reader->attributeFloatAt(i, 0.5f) > 0.0f;
      sum += reader->attributeFloat(name, 0.5f) > 0.0f;
    }
  }
  reader->release();
  return sum == 0xFFFFFFFFu ? 1 : 0;
}
