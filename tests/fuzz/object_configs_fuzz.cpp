// Reads arbitrary bytes as an object configuration file, runs the variant and location passes
// as the loading does after the resource and location files, then walks every record.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/device/files/CMemoryReadableFile.h"
#include "engine/device/files/CXmlStreamReader.h"
#include "game/level/ObjectConfigurations.h"

namespace {

yvo::CXmlStreamReader* readerOver(const uint8_t* data, size_t size) {
  uint8_t* block = new uint8_t[size + 1];
  if (size > 0) std::memcpy(block, data, size);
  auto* file = new yvo::CMemoryReadableFile(block, static_cast<int32_t>(size),
                                            u"levels/common/ResourceConfigs.xml", true);
  auto* reader = new yvo::CXmlStreamReader(file);
  file->release();
  return reader;
}

int32_t depth(const plimova::ClientWishList& node) {
  int32_t deepest = 0;
  for (uint32_t i = 0; i < node.children.size(); ++i) {
    if (node.children[i]->parent != &node) std::abort();
    const int32_t d = depth(*node.children[i]);
    if (d > deepest) deepest = d;
  }
  return deepest + 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  auto* objects = new plimova::ObjectConfigurations();
  yvo::CXmlStreamReader* reader = readerOver(data, size);
  // The same reader holds up to five files' worth of roots; each load reads one.
  while (objects->load(*reader)) {
  }
  reader->release();
  objects->createResourceVariants();
  objects->expandLocationResources();

  for (auto r = objects->getResources().begin(); !r.atEnd(); ++r) {
    const plimova::ResourceConfig& resource = *r->value;
    for (uint32_t i = 0; i < resource.modificationsCount.size(); ++i) {
      if (resource.modificationsCount[i] <= 1) std::abort();
    }
    if (resource.waitAnimationName == -1 && resource.actionAnimationName != -1) std::abort();
  }
  for (auto l = objects->getLocations().begin(); !l.atEnd(); ++l) {
    const plimova::LocationConfig& location = *l->value;
    // After the expansion a location provides only resources that exist.
    for (uint32_t i = 0; i < location.providedResources.size(); ++i) {
      if (!objects->findResource(location.providedResources[i].resource)) std::abort();
    }
    location.getClientMountPoint(1);
    location.getActionClientMountPoint(1);
    location.getActionClientRotation(1);
  }
  for (auto w = objects->getWishLists().begin(); !w.atEnd(); ++w) {
    if (w->value->parent) std::abort();
    if (depth(*w->value) > 300) std::abort();
  }
  objects->clear();
  objects->release();
  return 0;
}
