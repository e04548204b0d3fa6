#pragma once

#include "engine/device/content/CContentManager.h"
#include "engine/device/files/IFilesManager.h"
#include "engine/device/files/IReadableFile.h"
#include "engine/device/files/IXmlStreamReader.h"
#include "engine/foundation/RefCounted.h"
#include "engine/scene/IContent.h"
#include "engine/scene/NodeCreationContext.h"

namespace yvo {

// The shared way of the XML content types: a reader over the open file, the object made with
// the creation context and read with the file's name as the base path, so names inside the
// file resolve against it. Null, with no message, when no reader can be made.
template <typename Content, typename Read>
IContent* loadXmlContent(IFilesManager* files, CContentManager* manager, IReadableFile* file,
                         const NodeCreationContext& context, Read read) {
  if (!files || !file) return nullptr;
  auto reader = RefPointer<IXmlStreamReader>::adopt(files->openXmlReader(file));
  if (!reader) return nullptr;
  auto* content = new Content(context);
  if (manager) manager->pushBasePath(file->getFileName());
  read(*content, reader.get());
  if (manager) manager->popBasePath();
  return content;
}

}  // namespace yvo
