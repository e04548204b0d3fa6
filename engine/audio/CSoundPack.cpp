/*
 * Builds a sound pack from XML: readXml walks the stream for SoundCue elements, interns each cue's
 * Name attribute, lets the cue read its own content and keeps it in file order; registerCues later
 * hands each cue to a cue player.
 */
#include "engine/audio/CSoundPack.h"

#include "engine/audio/CSoundCuePlayer.h"
#include "engine/device/files/IXmlStreamReader.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/foundation/String.h"

namespace yvo {

namespace {

// Reads past the content of the element the reader stands on, to its end.
void skipElement(IXmlStreamReader* reader) {
  if (reader->isSelfClosing()) return;
  // depth counts nested open elements, so only the end tag met at depth 0 closes the skipped
  // element; self-closing children have no end tag and are not counted.
  int32_t depth = 0;
  while (reader->readNext()) {
    const XmlNodeKind kind = reader->nodeKind();
    if (kind == XmlNodeKind::Element && !reader->isSelfClosing()) {
      ++depth;
    } else if (kind == XmlNodeKind::ElementEnd) {
      if (depth == 0) return;
      --depth;
    }
  }
}

}  // namespace

CSoundPack::CSoundPack(const NodeCreationContext& key) : IContent(key, kShared) {}

CSoundPack::~CSoundPack() = default;

void CSoundPack::readXml(IXmlStreamReader* reader, CContentManager* manager) {
  if (!reader) return;
  if (!manager) manager = getCreationContext().contentManager;
  bool inPack = false;
  // When the reader already stands on the root it is entered here; a self-closing root holds no
  // cues.
  if (reader->nodeKind() == XmlNodeKind::Element && reader->tagName() == u"SoundPack") {
    if (reader->isSelfClosing()) return;
    inPack = true;
  }
  while (reader->readNext()) {
    const XmlNodeKind kind = reader->nodeKind();
    if (kind == XmlNodeKind::ElementEnd) {
      // End tags of other elements are passed over; before the root is entered, even a SoundPack
      // end tag does not stop the walk.
      if (inPack && reader->tagName() == u"SoundPack") return;
      continue;
    }
    if (kind != XmlNodeKind::Element) continue;
    const WString& tag = reader->tagName();
    if (tag == u"SoundPack") {
      if (reader->isSelfClosing()) return;
      inPack = true;
    } else if (tag == u"SoundCue") {
      const int32_t name = NameRegistry::intern(String(reader->attributeText(u"Name").c_str()));
      RefPointer<CSoundCue> cue = RefPointer<CSoundCue>::adopt(new CSoundCue(name));
      cue->readXml(reader, manager);
      cues_.append(cue);
    } else {
      // Unknown elements are skipped whole, so a SoundCue nested inside one is not read.
      skipElement(reader);
    }
  }
}

void CSoundPack::registerCues(CSoundCuePlayer* player) {
  if (!player) return;
  for (uint32_t i = 0; i < cues_.size(); ++i) player->addCue(cues_[i].get());
}

}  // namespace yvo
