#pragma once

#include <cstdint>

#include "engine/device/content/CImageTexture.h"
#include "engine/device/content/IContentProcessor.h"
#include "engine/foundation/Array.h"
#include "engine/foundation/RefCounted.h"
#include "engine/foundation/String.h"
#include "engine/foundation/WString.h"
#include "engine/scene/IContent.h"
#include "engine/widgets/CAtlasTexture.h"

namespace yvo {

class IXmlStreamReader;
class IXmlStreamWriter;

// Where a packer placed one named picture: on which image and at which pixels.
struct AtlasPackingRecord {
  String name;
  int32_t imageIndex = 0;
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;

  // By image, then by name.
  bool operator<(const AtlasPackingRecord& other) const {
    if (imageIndex != other.imageIndex) return imageIndex < other.imageIndex;
    return name < other.name;
  }
};

// An atlas file: the packed images and the named pictures on them. Reading makes one atlas
// texture per entry and offers each to the content manager's cache under its name, so later
// requests for that name find it; the first collection to name an entry wins. Main thread
// only.
class CAtlasTextureCollection : public IContent {
 public:
  static constexpr ContentTypeCode kContentType = kContentTypeAtlasCollection;

  explicit CAtlasTextureCollection(const NodeCreationContext& context);

  ContentTypeCode getTypeCode() const override { return kContentType; }

  // Reads the body of the "AtlasTextureCollection" element the reader stands in, up to its end
  // tag. Images and entries load through the context's content manager, relative to its
  // current base path. False, with nothing read, without a reader or a content manager. The
  // flags are not used.
  bool readXml(IXmlStreamReader* reader, uint32_t flags);
  // The image list and the packing records, after the caller's prologue. False without a
  // writer. The flags are not used.
  bool writeXml(IXmlStreamWriter* writer, uint32_t flags);

  uint32_t getAtlasTextureCount() const { return atlasTextures_.size(); }
  // Null for an index at or beyond the count.
  CAtlasTexture* getAtlasTexture(uint32_t index) const;

  const Array<WString>& getImageFiles() const { return imageFiles_; }
  // One per image file; an entry is null when its image did not load.
  const Array<RefPointer<CImageTexture>>& getImages() const { return images_; }
  // Packers fill these; reading leaves them empty.
  Array<AtlasPackingRecord>& getPackingRecords() { return packingRecords_; }

 private:
  void readEntry(IXmlStreamReader& reader, CContentManager& manager);

  Array<WString> imageFiles_;
  Array<RefPointer<CImageTexture>> images_;
  Array<RefPointer<CAtlasTexture>> atlasTextures_;
  Array<AtlasPackingRecord> packingRecords_;
};

}  // namespace yvo
