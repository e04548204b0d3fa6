// Reads arbitrary bytes as a "Properties" element into a bag with a content manager, writes the
// bag back, reads that again, and blends neighbouring values of one kind.
#include <cstdint>
#include <cstring>

#include "engine/device/content/CContentManager.h"
#include "engine/device/files/CMemoryReadableFile.h"
#include "engine/device/files/CVirtualFile.h"
#include "engine/device/files/CXmlStreamReader.h"
#include "engine/device/files/CXmlStreamWriter.h"
#include "engine/foundation/CPropertyBag.h"

namespace {

// Loads nothing, so resource values take their reading paths without any resource.
class EmptyContentManager : public yvo::CContentManager {
 public:
  yvo::IContent* load(yvo::ContentTypeCode, const yvo::WString&, bool) override { return nullptr; }
  yvo::WString makeRelativePath(const yvo::WString& path) const override { return path; }
};

yvo::CXmlStreamReader* readerOver(yvo::IReadableFile* file) {
  auto* reader = new yvo::CXmlStreamReader(file);
  while (reader->readNext() && reader->nodeKind() != yvo::XmlNodeKind::Element) {
  }
  return reader;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  uint8_t* block = new uint8_t[size + 1];
  if (size > 0) std::memcpy(block, data, size);
  yvo::IReadableFile* file =
      new yvo::CMemoryReadableFile(block, static_cast<int32_t>(size), u"fuzz.xml", true);
  yvo::CXmlStreamReader* reader = readerOver(file);
  file->release();

  auto* manager = new EmptyContentManager();
  auto bag = yvo::RefPointer<yvo::CPropertyBag>::adopt(new yvo::CPropertyBag(manager));
  bag->readXml(reader, false);
  reader->release();

  for (uint32_t i = 0; i + 1 < bag->getCount(); ++i) {
    yvo::PropertyPointer start = bag->getValueAt(i);
    yvo::PropertyPointer end = bag->getValueAt(i + 1);
    if (!start || !end) continue;
    yvo::PropertyPointer out = start->clone();
    start->prepareInterpolation(*end);
    start->interpolate(*end, *out, 0.5f);
    start->interpolateEased(*end, *out, 0.5f, yvo::EasingKind::BackInOut);
    start->equals(*out);
  }

  uint32_t valued = 0;
  for (uint32_t i = 0; i < bag->getCount(); ++i) valued += bag->getEntry(i).value ? 1 : 0;

  auto* written = new yvo::CVirtualFile(u"out.xml", 4096);
  auto* writer = new yvo::CXmlStreamWriter(written);
  bag->clone()->writeXml(writer, true);
  writer->release();
  written->seek(0);
  reader = readerOver(written);
  written->release();
  auto again = yvo::RefPointer<yvo::CPropertyBag>::adopt(new yvo::CPropertyBag(manager));
  const bool readBack = again->readXml(reader);
  reader->release();
  manager->release();
  // What the bag writes it must read back whole: one entry per value written.
  if (!readBack || again->getCount() != valued) __builtin_trap();
  return 0;
}
