#pragma once

#include "engine/device/content/IContentProcessor.h"
#include "engine/device/files/IFilesManager.h"
#include "engine/foundation/RefCounted.h"
#include "engine/scene/NodeFactory.h"

namespace yvo {

// 'snod': a node tree read from a scene file and written back into one. Nodes are made by
// class name through the node factory.
class CContentProcessorSceneNode : public IContentProcessor {
 public:
  // Takes a reference on each service (either may be null: nothing then loads).
  CContentProcessorSceneNode(IFilesManager* filesManager, NodeFactory* nodeFactory);

  ContentTypeCode getTypeCode() const override { return kContentTypeSceneNode; }
  // The first "SceneNode" element whose class can be made ("ClassOverride" before "Type")
  // becomes the result; elements of classes that cannot be made are read through.
  IContent* load(CContentManager* manager, IReadableFile* file,
                 const NodeCreationContext& context) override;
  bool save(CContentManager* manager, IContent* content, IWritableFile* file,
            const void* options) override;

 private:
  RefPointer<IFilesManager> filesManager_;
  RefPointer<NodeFactory> nodeFactory_;
};

}  // namespace yvo
