/*
 * Reads and writes atlas collection XML. Reading walks the collection element once: each "a"
 * element adds an image file and its loaded image at the next index, and each "t" element turns a
 * pixel rectangle on one of those images into texture coordinates and makes an atlas texture,
 * registered with the content manager and kept in atlasTextures_. Writing does not use those
 * textures: it emits the image file list and the packing records, sorted in place by image, then
 * by name.
 */
#include "engine/widgets/CAtlasTextureCollection.h"

#include "engine/device/content/CContentManager.h"
#include "engine/device/files/IXmlStreamReader.h"
#include "engine/device/files/IXmlStreamWriter.h"
#include "engine/foundation/MathUtils.h"
#include "engine/foundation/NumberText.h"
#include "engine/foundation/Rect.h"

namespace yvo {

namespace {

const WString& tagCollection() {
  static const WString name(u"AtlasTextureCollection");
  return name;
}

// Four numbers, each truncated toward zero; missing ones are 0.
Rect parseRect4i(const WString& text) {
  float values[4];
  parseFloat4(text.c_str(), values);
  return Rect(saturateToInt(values[0]), saturateToInt(values[1]), saturateToInt(values[2]),
              saturateToInt(values[3]));
}

RefPointer<CImageTexture> loadImage(CContentManager& manager, const WString& file) {
  // The load hands back a reference; on a wrong content type it is dropped here and the caller
  // gets null, the same as for a failed load.
  IContent* loaded = manager.load(kContentTypeImageTexture, file, true);
  if (loaded && loaded->getTypeCode() != kContentTypeImageTexture) {
    loaded->release();
    return nullptr;
  }
  // Adopt takes over the load's reference instead of adding another.
  return RefPointer<CImageTexture>::adopt(static_cast<CImageTexture*>(loaded));
}

}  // namespace

CAtlasTextureCollection::CAtlasTextureCollection(const NodeCreationContext& context)
    : IContent(context, kShared) {}

CAtlasTexture* CAtlasTextureCollection::getAtlasTexture(uint32_t index) const {
  return index < atlasTextures_.size() ? atlasTextures_[index].get() : nullptr;
}

bool CAtlasTextureCollection::readXml(IXmlStreamReader* reader, uint32_t) {
  // Emptied before the reader check, so a false return also leaves the collection empty.
  packingRecords_.clear();
  imageFiles_.clear();
  // Image indexes count from this read's first image, so nothing of an earlier read stays.
  images_.clear();
  atlasTextures_.clear();
  CContentManager* manager = getCreationContext().contentManager;
  if (!reader || !manager) return false;

  // Stops at the collection's end tag or when the reader runs out; either way the result is true.
  while (reader->readNext()) {
    const XmlNodeKind kind = reader->nodeKind();
    if (kind == XmlNodeKind::ElementEnd && reader->tagName() == tagCollection()) break;
    if (kind != XmlNodeKind::Element) continue;
    const WString& tag = reader->tagName();
    if (tag == u"a") {
      const WString file = reader->attributeText(u"f");
      // Appended even when null, so the n-th "a" element stays image index n for the entries.
      imageFiles_.append(file);
      images_.append(loadImage(*manager, file));
    } else if (tag == u"t") {
      // An entry can only use images from "a" elements read before it.
      readEntry(*reader, *manager);
    }
  }
  return true;
}

void CAtlasTextureCollection::readEntry(IXmlStreamReader& reader, CContentManager& manager) {
  const WString name = reader.attributeText(u"n");
  const int32_t index = reader.attributeInt(u"i", 0);
  Rect rect = parseRect4i(reader.attributeText(u"r"));
  const Vector2d before = parseVector2d(reader.attributeText(u"b").c_str());
  const Vector2d after = parseVector2d(reader.attributeText(u"a").c_str());
  // A negative index becomes a large unsigned value and fails the bound check; entries without a
  // name are skipped too.
  if (name.size() == 0 || static_cast<uint32_t>(index) >= images_.size()) return;

  RefPointer<CImageTexture> image = images_[index];
  // A failed image is loaded again for each of its entries; a success here is not stored back in
  // images_.
  if (!image) image = loadImage(manager, imageFiles_[index]);
  if (!image) return;
  // Without its driver texture the image's size is unknown, and a zero size gives no
  // texture coordinates.
  IDriverTexture* texture = image->getDriverTexture();
  if (!texture) return;
  const Dimension2d size = texture->getImageSize();
  if (size.width <= 0 || size.height <= 0) return;

  // An inverted rectangle falls back to the whole image; one with equal edges is kept as it is.
  if (rect.right < rect.left || rect.bottom < rect.top) {
    rect = Rect(0, 0, size.width, size.height);
  }
  const float width = static_cast<float>(size.width);
  const float height = static_cast<float>(size.height);
  // Pixels divided by the image size: 64,32,128,96 on a 256x128 image gives 0.25, 0.25, 0.5, 0.75.
  FloatRect uv;
  uv.left = static_cast<float>(rect.left) / width;
  uv.top = static_cast<float>(rect.top) / height;
  uv.right = static_cast<float>(rect.right) / width;
  uv.bottom = static_cast<float>(rect.bottom) / height;

  NodeCreationContext context;
  // The entry name becomes the texture's path, which its constructor splits into prefix, frame
  // number and suffix.
  context.init(&manager, name);
  auto entry =
      RefPointer<CAtlasTexture>::adopt(new CAtlasTexture(context, image.get(), uv, before, after));
  // The collection keeps its own reference in atlasTextures_ whether or not the cache takes this
  // entry.
  manager.registerContent(entry.get());
  atlasTextures_.append(entry);
}

bool CAtlasTextureCollection::writeXml(IXmlStreamWriter* writer, uint32_t) {
  if (!writer) return false;
  // Sorts the stored records in place, by image then name, so writing reorders the object's own
  // list.
  packingRecords_.sort();
  writer->openTagWithPairs(tagCollection().c_str(), false);
  writer->emitNewline();
  for (uint32_t i = 0; i < imageFiles_.size(); ++i) {
    const WString index = toWString(static_cast<int32_t>(i));
    // Index is written into the file, but readXml ignores it and numbers images by their order.
    writer->openTagWithPairs(u"a", true, u"Index", index.c_str(), u"f", imageFiles_[i].c_str());
    writer->emitNewline();
  }
  writer->emitNewline();
  for (uint32_t i = 0; i < packingRecords_.size(); ++i) {
    const AtlasPackingRecord& record = packingRecords_[i];
    // The rect attribute is left,top,right,bottom in pixels, the form parseRect4i reads back.
    WString rect = toWString(record.left);
    for (int32_t value : {record.top, record.right, record.bottom}) {
      rect.append(u",");
      rect.append(toWString(value));
    }
    const WString name(record.name.c_str());
    const WString index = toWString(record.imageIndex);
    // Margins are not written, and atlas textures read from a file are not written either; only
    // packing records are.
    writer->openTagWithPairs(u"t", true, u"n", name.c_str(), u"i", index.c_str(), u"r",
                             rect.c_str());
    writer->emitNewline();
  }
  writer->closeTag(tagCollection().c_str());
  writer->emitNewline();
  return true;
}

}  // namespace yvo
