/*
 * Reads one particle emitter from XML through the shared XML loading helper, whose lambda calls
 * the emitter's readXml with flags 0. Saving is refused with a logged warning.
 */
#include "engine/device/content/CContentProcessorParticleEmitter.h"

#include "engine/device/content/ContentProcessorXml.h"
#include "engine/foundation/CLogWriter.h"
#include "engine/foundation/String.h"
#include "engine/widgets/BaseEmitter.h"

namespace yvo {

CContentProcessorParticleEmitter::CContentProcessorParticleEmitter(IFilesManager* filesManager)
    : filesManager_(RefPointer<IFilesManager>::retain(filesManager)) {}

IContent* CContentProcessorParticleEmitter::load(CContentManager* manager, IReadableFile* file,
                                                 const NodeCreationContext& context) {
  return loadXmlContent<BaseEmitter>(
      filesManager_.get(), manager, file, context,
      [](BaseEmitter& content, IXmlStreamReader* reader) { content.readXml(reader, 0); });
}

bool CContentProcessorParticleEmitter::save(CContentManager*, IContent*, IWritableFile* file,
                                            const void*) {
  // With no file, the warning carries an empty name.
  const WString name = file ? file->getFileName() : WString();
  CLogWriter::getInstance()->log(
      String("Particle collection can't be saved: ") + String(name.c_str()), kLogWarning);
  // Nothing is written, whatever the content.
  return false;
}

}  // namespace yvo
