#pragma once

#include <cstdint>

#include "engine/audio/CSoundCue.h"
#include "engine/device/content/IContentProcessor.h"
#include "engine/foundation/Array.h"
#include "engine/foundation/RefCounted.h"
#include "engine/scene/IContent.h"

namespace yvo {

class CContentManager;
class CSoundCuePlayer;
class IXmlStreamReader;

// The cues of the sound pack file, in file order. The content manager hands it out shared.
class CSoundPack : public IContent {
 public:
  static constexpr ContentTypeCode kContentType = kContentTypeSoundPack;

  explicit CSoundPack(const NodeCreationContext& key);
  ~CSoundPack() override;

  ContentTypeCode getTypeCode() const override { return kContentType; }

  // Adds one cue per "SoundCue" element up to the end of "SoundPack"; the reader may stand
  // before the root or on it. Sounds load through the manager, or through the creation
  // context's manager when it is null.
  void readXml(IXmlStreamReader* reader, CContentManager* manager = nullptr);
  // Registers every cue in file order; the player keeps the first cue of a name.
  void registerCues(CSoundCuePlayer* player);

  uint32_t getCueCount() const { return cues_.size(); }
  CSoundCue* getCue(uint32_t index) const { return cues_[index].get(); }

 private:
  Array<RefPointer<CSoundCue>> cues_;
};

}  // namespace yvo
