/*
 * Reads bitmap fonts from XML font files. The reader is scanned for the first "Font" element of
 * type "Bitmap"; a font is made with the creation context and reads itself from the reader, while
 * the file's name is pushed as the manager's base path. The video driver reference only follows
 * device events and loading does not use it.
 */
#include "engine/device/content/CContentProcessorFont.h"

#include "engine/device/content/CContentManager.h"
#include "engine/device/files/IXmlStreamReader.h"
#include "engine/widgets/CBitmapFont.h"

namespace yvo {

CContentProcessorFont::CContentProcessorFont(IFilesManager* filesManager, IVideoDriver* videoDriver)
    : filesManager_(RefPointer<IFilesManager>::retain(filesManager)),
      videoDriver_(RefPointer<IVideoDriver>::retain(videoDriver)) {
  setCategoryMask(kEventCategoryDevice);
}

IContent* CContentProcessorFont::load(CContentManager* manager, IReadableFile* file,
                                      const NodeCreationContext& context) {
  if (!filesManager_ || !file) return nullptr;
  auto reader = RefPointer<IXmlStreamReader>::adopt(filesManager_->openXmlReader(file));
  if (!reader) return nullptr;
  const WString fontTag(u"Font");
  // A Font element of another type is skipped, but its end tag stops the scan, so a later bitmap
  // font is not reached.
  while (reader->readNext()) {
    if (reader->tagName() != fontTag) continue;
    if (reader->nodeKind() == XmlNodeKind::ElementEnd) break;
    if (reader->nodeKind() != XmlNodeKind::Element) continue;
    if (reader->attributeText(u"Type") != WString(u"Bitmap")) continue;
    auto* font = new CBitmapFont(context);
    // The push and pop must pair around readXml to keep the manager's base path stack balanced;
    // without a manager no base path is set.
    if (manager) manager->pushBasePath(file->getFileName());
    font->readXml(reader.get(), 0);
    if (manager) manager->popBasePath();
    // The new font carries its one reference to the caller.
    return font;
  }
  return nullptr;
}

bool CContentProcessorFont::OnVideoDriverRelease(CEventDeviceVideoDriverRelease*) {
  videoDriver_.reset();
  return false;
}

bool CContentProcessorFont::OnVideoDriverCreated(CEventDeviceVideoDriverCreated* event) {
  videoDriver_ = RefPointer<IVideoDriver>::retain(event->videoDriver);
  return false;
}

}  // namespace yvo
