#pragma once

#include <vector>

#include "engine/device/content/CContentManager.h"
#include "engine/device/content/CContentProcessorsManager.h"
#include "engine/device/files/CXmlStreamReader.h"
#include "engine/device/files/CXmlStreamWriter.h"
#include "engine/device/content/IContentProcessor.h"
#include "engine/scene/BaseNode.h"
#include "engine/scene/NodeFactory.h"

namespace yvo {
namespace testing {

// Loads and saves scene files as the engine's scene-node processor does: the root is the first
// "SceneNode" element whose class can be made ("ClassOverride" before "Type"), read with the
// file's name as the base path. Counts the files it was asked to read.
class FakeSceneFileProcessor : public IContentProcessor {
 public:
  explicit FakeSceneFileProcessor(const NodeFactory* factory) : factory_(factory) {}

  ContentTypeCode getTypeCode() const override { return BaseNode::kContentType; }

  IContent* load(CContentManager* manager, IReadableFile* file,
                 const NodeCreationContext& context) override {
    ++loads;
    auto reader = RefPointer<CXmlStreamReader>::adopt(new CXmlStreamReader(file));
    const WString sceneNode(u"SceneNode");
    while (reader->readNext()) {
      if (reader->tagName() != sceneNode) continue;
      if (reader->nodeKind() == XmlNodeKind::ElementEnd) break;
      if (reader->nodeKind() != XmlNodeKind::Element) continue;
      BaseNode* root = nullptr;
      const WString classOverride = reader->attributeText(u"ClassOverride");
      if (classOverride.size() > 0) root = factory_->createNode(classOverride, context);
      if (!root) root = factory_->createNode(reader->attributeText(u"Type"), context);
      if (!root) continue;
      manager->pushBasePath(file->getFileName());
      root->readFromXml(reader.get(), factory_);
      manager->popBasePath();
      return root;
    }
    return nullptr;
  }

  bool save(CContentManager* manager, IContent* content, IWritableFile* file,
            const void*) override {
    auto writer = RefPointer<CXmlStreamWriter>::adopt(new CXmlStreamWriter(file));
    writer->emitPrologue();
    manager->pushBasePath(file->getFileName());
    static_cast<BaseNode*>(content)->writeToXml(writer.get());
    manager->popBasePath();
    return true;
  }

  int loads = 0;

 private:
  const NodeFactory* factory_;
};

// Hands out the one scene-node processor.
class SceneFileProcessors : public CContentProcessorsManager {
 public:
  explicit SceneFileProcessors(const NodeFactory* factory)
      : processor(RefPointer<FakeSceneFileProcessor>::adopt(new FakeSceneFileProcessor(factory))) {}

  IContentProcessor* getProcessor(ContentTypeCode code) override {
    return code == processor->getTypeCode() ? processor.get() : nullptr;
  }

  RefPointer<FakeSceneFileProcessor> processor;
};

}  // namespace testing
}  // namespace yvo
