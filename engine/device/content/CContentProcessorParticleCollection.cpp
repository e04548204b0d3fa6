/*
 * Reads particle collections from XML through the shared XML loading helper, whose lambda calls
 * the collection's readXml. Saving is refused with a logged warning.
 */
#include "engine/device/content/CContentProcessorParticleCollection.h"

#include "engine/device/content/ContentProcessorXml.h"
#include "engine/foundation/CLogWriter.h"
#include "engine/foundation/String.h"
#include "engine/widgets/ParticleCollection.h"

namespace yvo {

CContentProcessorParticleCollection::CContentProcessorParticleCollection(
    IFilesManager* filesManager)
    : filesManager_(RefPointer<IFilesManager>::retain(filesManager)) {}

IContent* CContentProcessorParticleCollection::load(CContentManager* manager, IReadableFile* file,
                                                    const NodeCreationContext& context) {
  // Here readXml takes no flags, unlike the other XML content types.
  return loadXmlContent<ParticleCollection>(
      filesManager_.get(), manager, file, context,
      [](ParticleCollection& content, IXmlStreamReader* reader) { content.readXml(reader); });
}

bool CContentProcessorParticleCollection::save(CContentManager*, IContent*, IWritableFile* file,
                                               const void*) {
  // A null file still logs, with an empty name.
  const WString name = file ? file->getFileName() : WString();
  CLogWriter::getInstance()->log(
      String("Particle collection can't be saved: ") + String(name.c_str()), kLogWarning);
  // False for any content, and nothing is written.
  return false;
}

}  // namespace yvo
