// Reads arbitrary bytes as an atlas collection file against a content manager that already
// holds three images (a sound one, one of zero size and one without a driver texture), checks
// that every entry it made has a usable image and finite texture coordinates, and writes the
// collection back.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/device/content/CContentManager.h"
#include "engine/device/content/CImageTexture.h"
#include "engine/device/files/CMemoryReadableFile.h"
#include "engine/device/files/CVirtualFile.h"
#include "engine/device/files/CXmlStreamReader.h"
#include "engine/device/files/CXmlStreamWriter.h"
#include "engine/widgets/CAtlasTextureCollection.h"

namespace {

using namespace yvo;

// A texture that only knows its size.
class SizedTexture : public IDriverTexture {
 public:
  SizedTexture(int32_t width, int32_t height) : size_(width, height) {}
  void* lock(bool) override { return nullptr; }
  void unlock() override {}
  // Image size and texture size are the same here, so the collection sees no padding.
  Dimension2d getImageSize() const override { return size_; }
  Dimension2d getSize() const override { return size_; }
  int32_t getDriverType() const override { return 0; }
  ColorFormat getColorFormat() const override { return A8R8G8B8; }
  int32_t getPitch() const override { return 0; }
  bool hasMipMaps() const override { return false; }
  void regenerateMipMapLevels() override {}
  bool isRenderTarget() const override { return false; }
  // No source image, so nothing can be read back from this texture's pixels.
  CSoftwareImage* getSourceImage() const override { return nullptr; }
  void releaseSourceImage() override {}
  bool isFrameBufferObject() const override { return false; }
  void bindRenderTarget() override {}
  void unbindRenderTarget() override {}

 private:
  Dimension2d size_;
};

// Builds an image texture named name over texture and puts it into the manager's cache under that
// name, so a collection naming the file finds it without loading. The reference from new is
// dropped afterwards; the texture lives on only through what the image holds. A null texture gives
// an image with no driver texture.
void cacheImage(CContentManager& manager, const char16_t* name, IDriverTexture* texture) {
  NodeCreationContext key;
  key.init(&manager, name);
  auto image = RefPointer<CImageTexture>::adopt(new CImageTexture(key, name, texture));
  manager.addToCacheAs(key, image.get());
  if (texture) texture->release();
}

bool finite(const FloatRect& r) {
  return std::isfinite(r.left) && std::isfinite(r.top) && std::isfinite(r.right) &&
         std::isfinite(r.bottom);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  auto manager = RefPointer<CContentManager>::adopt(new CContentManager());
  cacheImage(*manager, u"a.png", new SizedTexture(100, 50));
  // Zero width and height: texture coordinates derived from this image must still come out finite
  // for the check in the loop below to pass.
  cacheImage(*manager, u"b.png", new SizedTexture(0, 0));
  // No driver texture, so the collection must make no entry on this image, or the loop below stops
  // the run.
  cacheImage(*manager, u"c.png", nullptr);

  // One spare byte, so an empty input still gets a block.
  uint8_t* block = new uint8_t[size + 1];
  if (size > 0) std::memcpy(block, data, size);
  auto* file = new CMemoryReadableFile(block, static_cast<int32_t>(size), u"Atlas.xml", true);
  auto reader = RefPointer<CXmlStreamReader>::adopt(new CXmlStreamReader(file));
  file->release();
  // Skips everything before the first element; with no element the loop stops at the end and
  // readXml gets a reader with nothing left.
  while (reader->readNext() && reader->nodeKind() != XmlNodeKind::Element) {
  }

  NodeCreationContext context;
  context.init(manager.get(), u"Atlas.xml");
  auto collection =
      RefPointer<CAtlasTextureCollection>::adopt(new CAtlasTextureCollection(context));
  // Any input, however malformed, must be read without failure; a failed read stops the run.
  if (!collection->readXml(reader.get(), 0)) std::abort();
  // The images and their file names stay in step, one per entry.
  if (collection->getImages().size() != collection->getImageFiles().size()) std::abort();
  for (uint32_t i = 0; i < collection->getAtlasTextureCount(); ++i) {
    const CAtlasTexture* entry = collection->getAtlasTexture(i);
    if (!entry || entry->getName().size() == 0) std::abort();
    if (!entry->getImageTexture() || !entry->getImageTexture()->getDriverTexture()) std::abort();
    if (!finite(entry->getUVRect())) std::abort();
  }

  // Output goes to memory and is never inspected; only the write's success is checked.
  auto* out = new CVirtualFile(u"out.xml", 256);
  auto writer = RefPointer<CXmlStreamWriter>::adopt(new CXmlStreamWriter(out));
  out->release();
  writer->emitPrologue();
  if (!collection->writeXml(writer.get(), 0)) std::abort();
  return 0;
}
