/*
 * Loads a particle collection document. readXml walks the reader's nodes and makes one emitter per
 * emitter element through the engine's emitter factory, then lets that emitter read its own
 * element. It registers each named emitter with the content manager and keeps it in a name-keyed
 * map. The walk stops at the collection's closing tag or at the end of the stream. clear drops
 * only the map's references, so entries registered with the content manager remain.
 */
#include "engine/widgets/ParticleCollection.h"

#include "engine/device/content/CContentManager.h"
#include "engine/device/files/IXmlStreamReader.h"
#include "engine/scene/CEngineServices.h"
#include "engine/widgets/BaseEmitter.h"
#include "engine/widgets/CEmitterFactory.h"

namespace yvo {

namespace {

const WString kCollectionElement(u"ParticleCollection");

}  // namespace

ParticleCollection::ParticleCollection(const NodeCreationContext& context)
    : IContent(context, kNeverCached) {}

ParticleCollection::~ParticleCollection() {
  clear();
}

void ParticleCollection::readXml(IXmlStreamReader* reader) {
  clear();
  CContentManager* manager = getCreationContext().contentManager;
  // An empty reader, or one already at its end, leaves the collection empty.
  if (!manager || !reader || !reader->readNext()) return;
  CEmitterFactory* factory = CEngineServices::getInstance()->getEmitterFactory();
  do {
    const XmlNodeKind kind = reader->nodeKind();
    if (kind == XmlNodeKind::Element && reader->tagName() == kEmitterElement) {
      NodeCreationContext emitterContext;
      emitterContext.init(manager, WString());
      // An unknown class makes nothing; its content is passed over like any other.
      auto emitter = RefPointer<BaseEmitter>::adopt(
          factory->create(reader->attributeText(u"Type"), emitterContext));
      // A continue inside the do-while still evaluates readNext, so skipping an element moves the
      // reader on.
      if (!emitter) continue;
      emitter->readXml(reader);
      // Unnamed emitters cannot be looked up, so they are neither registered nor kept.
      if (emitter->getName().empty()) continue;
      NodeCreationContext key;
      key.init(manager, WString(emitter->getName().c_str()));
      // The first emitter registered under a name is the one particle systems find.
      manager->addCached(key, emitter.get());
      addEmitter(emitter.get());
    } else if (kind == XmlNodeKind::ElementEnd && reader->tagName() == kCollectionElement) {
      return;
    }
  } while (reader->readNext());
}

void ParticleCollection::addEmitter(BaseEmitter* emitter) {
  if (!emitter) return;
  // findOrInsert leaves an existing entry untouched, which is how the first emitter with a given
  // name wins.
  emitters_.findOrInsert(emitter->getName(), RefPointer<BaseEmitter>::retain(emitter));
}

void ParticleCollection::clear() {
  emitters_.clear();
}

BaseEmitter* ParticleCollection::findEmitter(const String& name) const {
  const auto found = emitters_.find(name);
  return found.atEnd() ? nullptr : found->value.get();
}

}  // namespace yvo
