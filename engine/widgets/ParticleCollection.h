#pragma once

#include <cstdint>

#include "engine/foundation/Map.h"
#include "engine/foundation/RefCounted.h"
#include "engine/foundation/String.h"
#include "engine/scene/IContent.h"

namespace yvo {

class BaseEmitter;
class IXmlStreamReader;

// The named emitters of one particle collection file ("ParticleCollection" root, one
// "ParticleEmitter" element per emitter). Reading registers every named emitter with the
// content manager, where particle systems find it by name; the collection keeps its own
// reference to each. Never cached, never cloned, never saved. Main thread only.
class ParticleCollection : public IContent {
 public:
  static constexpr ContentTypeCode kContentType = 0x63747270;  // 'prtc'

  explicit ParticleCollection(const NodeCreationContext& context);
  ~ParticleCollection() override;

  ContentTypeCode getTypeCode() const override { return kContentType; }

  // Replaces the content with the emitters of the document the reader is at the start of.
  // Without a content manager nothing is read.
  void readXml(IXmlStreamReader* reader);
  // Keeps the emitter under its name; a name already held keeps its first emitter.
  void addEmitter(BaseEmitter* emitter);
  void clear();

  // The emitter kept under the name, or null; no reference is added.
  BaseEmitter* findEmitter(const String& name) const;
  uint32_t getEmitterCount() const { return emitters_.size(); }
  // By name, in name order.
  const Map<String, RefPointer<BaseEmitter>>& getEmitters() const { return emitters_; }

 private:
  Map<String, RefPointer<BaseEmitter>> emitters_;
};

}  // namespace yvo
