/*
 * Reads a node tree from a scene XML file and writes one back. Loading scans for "SceneNode"
 * elements, makes the node by class name through the node factory and lets it read its subtree,
 * handing on the factory. Saving writes the prologue and lets the node write itself. In both cases
 * the file's name is the manager's base path while the node reads or writes.
 */
#include "engine/device/content/CContentProcessorSceneNode.h"

#include "engine/device/content/CContentManager.h"
#include "engine/device/files/IXmlStreamReader.h"
#include "engine/device/files/IXmlStreamWriter.h"
#include "engine/scene/BaseNode.h"

namespace yvo {

CContentProcessorSceneNode::CContentProcessorSceneNode(IFilesManager* filesManager,
                                                       NodeFactory* nodeFactory)
    : filesManager_(RefPointer<IFilesManager>::retain(filesManager)),
      nodeFactory_(RefPointer<NodeFactory>::retain(nodeFactory)) {}

IContent* CContentProcessorSceneNode::load(CContentManager* manager, IReadableFile* file,
                                           const NodeCreationContext& context) {
  // Both services are needed; if either is missing, nothing loads.
  if (!filesManager_ || !nodeFactory_ || !file) return nullptr;
  auto reader = RefPointer<IXmlStreamReader>::adopt(filesManager_->openXmlReader(file));
  if (!reader) return nullptr;
  const WString sceneNode(u"SceneNode");
  while (reader->readNext()) {
    if (reader->tagName() != sceneNode) continue;
    // The first SceneNode end tag stops the scan with null.
    if (reader->nodeKind() == XmlNodeKind::ElementEnd) break;
    if (reader->nodeKind() != XmlNodeKind::Element) continue;
    BaseNode* node = nullptr;
    const WString& classOverride = reader->attributeText(u"ClassOverride");
    // An empty ClassOverride is not tried, and one the factory cannot make falls back to Type.
    if (classOverride.size() > 0) node = nodeFactory_->createNode(classOverride, context);
    if (!node) node = nodeFactory_->createNode(reader->attributeText(u"Type"), context);
    // An element neither name can make is passed over; the scan then goes into its children, where
    // a nested SceneNode element may become the result.
    if (!node) continue;
    if (manager) manager->pushBasePath(file->getFileName());
    // The factory is handed on so the node can make its child nodes.
    node->readFromXml(reader.get(), nodeFactory_.get());
    if (manager) manager->popBasePath();
    // One file is one tree: a later element must not replace the node just read.
    return node;
  }
  return nullptr;
}

bool CContentProcessorSceneNode::save(CContentManager* manager, IContent* content,
                                      IWritableFile* file, const void*) {
  // The dynamic_cast rejects anything that is not a BaseNode, so no type code is checked.
  auto* node = dynamic_cast<BaseNode*>(content);
  if (!filesManager_ || !node || !file) return false;
  auto writer = RefPointer<IXmlStreamWriter>::adopt(filesManager_->openXmlWriter(file));
  if (!writer) return false;
  writer->emitPrologue();
  if (manager) manager->pushBasePath(file->getFileName());
  node->writeToXml(writer.get());
  if (manager) manager->popBasePath();
  // True means the writer opened and the node was asked to write itself.
  return true;
}

}  // namespace yvo
