/*
 * Reads and writes atlas texture collections as XML through the files manager. Loading goes
 * through the shared XML loading helper, which hands the reader to the collection's readXml.
 * Saving opens an XML writer on the file, emits the prologue and lets the collection write itself.
 */
#include "engine/device/content/CContentProcessorAtlasTextureCollection.h"

#include "engine/device/content/ContentProcessorXml.h"
#include "engine/device/files/IXmlStreamWriter.h"
#include "engine/widgets/CAtlasTextureCollection.h"

namespace yvo {

CContentProcessorAtlasTextureCollection::CContentProcessorAtlasTextureCollection(
    IFilesManager* filesManager)
    : filesManager_(RefPointer<IFilesManager>::retain(filesManager)) {}

IContent* CContentProcessorAtlasTextureCollection::load(CContentManager* manager,
                                                        IReadableFile* file,
                                                        const NodeCreationContext& context) {
  // The lambda is the only step specific to this type: readXml with flags 0.
  return loadXmlContent<CAtlasTextureCollection>(
      filesManager_.get(), manager, file, context,
      [](CAtlasTextureCollection& collection, IXmlStreamReader* reader) {
        collection.readXml(reader, 0);
      });
}

bool CContentProcessorAtlasTextureCollection::save(CContentManager*, IContent* content,
                                                   IWritableFile* file, const void* options) {
  // Content of any other type is refused because the cast below relies on it.
  if (!filesManager_ || !content || content->getTypeCode() != getTypeCode() || !file) {
    return false;
  }
  auto writer = RefPointer<IXmlStreamWriter>::adopt(filesManager_->openXmlWriter(file));
  if (!writer) return false;
  writer->emitPrologue();
  // Without options the flags are 0; options pointing to 1 pass 1 to writeXml.
  const uint32_t flags = options ? *static_cast<const uint32_t*>(options) : 0;
  static_cast<CAtlasTextureCollection*>(content)->writeXml(writer.get(), flags);
  // The writer is released on return by its RefPointer.
  return true;
}

}  // namespace yvo
