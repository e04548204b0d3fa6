// Offers arbitrary bytes as an open file to every processor that reads XML, as the content
// manager does: each result must be of the processor's type, and the base path must be back
// where it was. Names inside the file load nothing, as the content manager has no files.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/device/content/CContentManager.h"
#include "engine/device/content/CContentProcessorsManager.h"
#include "engine/device/files/CFilesManager.h"
#include "engine/device/files/CMemoryReadableFile.h"
#include "engine/scene/CEngineServices.h"
#include "engine/scene/NodeFactory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace yvo;
  if (size > (1u << 20)) return 0;
  auto files = RefPointer<CFilesManager>::adopt(new CFilesManager());
  auto processors = RefPointer<CContentProcessorsManager>::adopt(new CContentProcessorsManager(
      nullptr, nullptr, files.get(), CEngineServices::getInstance()->getNodeFactory()));
  auto manager =
      RefPointer<CContentManager>::adopt(new CContentManager(nullptr, nullptr, processors.get()));
  const ContentTypeCode types[] = {kContentTypeSceneNode,       kContentTypeFont,
                                   kContentTypeAtlasCollection, kContentTypeParticleCollection,
                                   kContentTypeParticleEmitter, kContentTypeSoundPack};
  for (ContentTypeCode type : types) {
    uint8_t* block = new uint8_t[size + 1];
    if (size > 0) std::memcpy(block, data, size);
    auto file = RefPointer<CMemoryReadableFile>::adopt(
        new CMemoryReadableFile(block, static_cast<int32_t>(size), u"dir/file.xml", true));
    NodeCreationContext context;
    context.init(manager.get(), u"dir/file.xml");
    IContentProcessor* processor = processors->getProcessor(type);
    if (!processor) std::abort();
    IContent* content = processor->load(manager.get(), file.get(), context);
    if (manager->getBasePathCount() != 1) std::abort();
    if (content) {
      if (content->getTypeCode() != type) std::abort();
      content->release();
    }
  }
  return 0;
}
