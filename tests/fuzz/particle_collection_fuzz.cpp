// Reads arbitrary bytes as a particle collection file twice, then runs a clone of every
// emitter it kept for a few steps into a small particle array.
#include <cstdint>
#include <cstring>

#include "engine/device/content/CContentManager.h"
#include "engine/device/files/CMemoryReadableFile.h"
#include "engine/device/files/CXmlStreamReader.h"
#include "engine/device/content/IContentProcessor.h"
#include "engine/foundation/Array.h"
#include "engine/widgets/BaseEmitter.h"
#include "engine/widgets/ParticleCollection.h"

namespace {

// The context ties the collection to the manager under the name fuzz.xml, so emitters read from
// the file can be registered there.
yvo::ParticleCollection* readCollection(yvo::CContentManager* manager, const uint8_t* data,
                                        size_t size) {
  uint8_t* block = new uint8_t[size + 1];
  if (size > 0) std::memcpy(block, data, size);
  auto* file = new yvo::CMemoryReadableFile(block, static_cast<int32_t>(size), u"fuzz.xml", true);
  auto* reader = new yvo::CXmlStreamReader(file);
  file->release();
  yvo::NodeCreationContext context;
  context.init(manager, u"fuzz.xml");
  auto* collection = new yvo::ParticleCollection(context);
  collection->readXml(reader);
  reader->release();
  return collection;
}

// Looks up the emitter cached in the manager under the given name; null when none is registered.
yvo::BaseEmitter* registered(yvo::CContentManager* manager, const yvo::String& name) {
  yvo::NodeCreationContext key;
  key.init(manager, yvo::WString(name.c_str()));
  return static_cast<yvo::BaseEmitter*>(manager->findCached(yvo::kContentTypeParticleEmitter, key));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  auto* manager = new yvo::CContentManager();
  yvo::ParticleCollection* first = readCollection(manager, data, size);
  yvo::ParticleCollection* second = readCollection(manager, data, size);
  // Both reads keep the same named emitters; only the first read's are registered.
  if (first->getEmitterCount() != second->getEmitterCount()) __builtin_trap();

  yvo::Array<yvo::Particle> particles;
  // One 64-slot array is shared by every cloned emitter in turn.
  particles.reallocate(64);
  for (auto it = first->getEmitters().begin(); !it.atEnd(); ++it) {
    yvo::BaseEmitter* emitter = it->value.get();
    // The map key must be the emitter's own non-empty name.
    if (emitter->getName().empty() || !(emitter->getName() == it->key)) __builtin_trap();
    if (registered(manager, it->key) != emitter) __builtin_trap();
    // Clones run instead of the kept emitters, so the kept ones are still registered and
    // unchanged.
    yvo::BaseEmitter* clone = static_cast<yvo::BaseEmitter*>(emitter->clone());
    if (!clone || clone->getTypeId() != emitter->getTypeId()) __builtin_trap();
    clone->setParticleArray(&particles);
    // Passes growing values 0, 250 and so on up to 1750 on each step.
    for (uint32_t step = 0; step < 8; ++step) clone->OnUpdate(step * 250);
    clone->release();
    // The capacity must still be 64, so an emitter may fill the given array but never grow it.
    if (particles.capacity() != 64) __builtin_trap();
    for (yvo::Particle& particle : particles) particle.step(0.03f);
    // The array is emptied and resized back to 64 so the next emitter starts with the same space.
    particles.clear();
    particles.reallocate(64);
  }
  // The second collection is released first, then the first one, whose emitters are the ones
  // registered, and the manager last.
  second->release();
  first->release();
  manager->release();
  return 0;
}
