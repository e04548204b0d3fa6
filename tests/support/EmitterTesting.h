#pragma once

#include <cstdint>
#include <string>

#include "engine/device/files/CMemoryReadableFile.h"
#include "engine/device/files/CXmlStreamReader.h"
#include "engine/foundation/Array.h"
#include "engine/foundation/CRandom.h"
#include "engine/scene/CEngineServices.h"
#include "engine/widgets/Particle.h"

namespace yvo {
namespace testing {

// The engine's shared generator, seeded so a test's draws are the same on every run. Seeding
// keeps one of its words, so it starts afresh first: the draws do not hang on the tests before.
inline CRandom& seededSharedRandom(uint32_t seed = 20261212u) {
  CRandom& random = *CEngineServices::getInstance()->getRandom();
  random = CRandom();
  random.seed(seed);
  return random;
}

// A particle array with its storage reserved once, as a particle system keeps it.
inline Array<Particle> reservedParticles(uint32_t capacity) {
  Array<Particle> particles;
  particles.reallocate(capacity);
  return particles;
}

// A reader before the first node of the document; the text is stored as UTF-16 with a
// byte-order mark, as the game's collection files are. The caller releases it.
inline CXmlStreamReader* utf16ReaderOver(const std::string& text) {
  const size_t bytes = 2 * (text.size() + 1);
  auto* block = new uint8_t[bytes];
  block[0] = 0xFF;
  block[1] = 0xFE;
  for (size_t i = 0; i < text.size(); ++i) {
    block[2 + 2 * i] = static_cast<uint8_t>(text[i]);
    block[3 + 2 * i] = 0;
  }
  auto* file = new CMemoryReadableFile(block, static_cast<int32_t>(bytes), u"test.xml", true);
  auto* reader = new CXmlStreamReader(file);
  file->release();
  return reader;
}

}  // namespace testing
}  // namespace yvo
