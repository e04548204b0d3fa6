#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "engine/device/files/CMemoryReadableFile.h"
#include "engine/device/files/CXmlStreamReader.h"
#include "engine/foundation/RefCounted.h"
#include "game/extras/GMapPath.h"
#include "game/extras/GMapPathCollection.h"

namespace plimova {
namespace testing {

// An XML reader over the text, held in memory.
inline yvo::RefPointer<yvo::CXmlStreamReader> xmlReaderOf(const std::string& text) {
  auto* block = new uint8_t[text.size() + 1];
  std::memcpy(block, text.data(), text.size());
  auto file = yvo::RefPointer<yvo::IReadableFile>::adopt(
      new yvo::CMemoryReadableFile(block, static_cast<int32_t>(text.size()), u"paths.xml", true));
  return yvo::RefPointer<yvo::CXmlStreamReader>::adopt(new yvo::CXmlStreamReader(file.get()));
}

// A collection loaded from the text; loaded tells what load answered.
inline yvo::RefPointer<GMapPathCollection> pathsOf(const std::string& text,
                                                   bool* loaded = nullptr) {
  auto paths = yvo::RefPointer<GMapPathCollection>::adopt(new GMapPathCollection());
  auto reader = xmlReaderOf(text);
  const bool result = paths->load(*reader);
  if (loaded) *loaded = result;
  return paths;
}

// A path through the points, none of them spread, all of scale 1.
inline yvo::RefPointer<GMapPath> pathThrough(const std::vector<std::pair<float, float>>& points) {
  auto path = yvo::RefPointer<GMapPath>::adopt(new GMapPath());
  for (const auto& p : points) {
    GMapPathPoint point;
    point.x = p.first;
    point.y = p.second;
    path->points.append(point);
  }
  return path;
}

}  // namespace testing
}  // namespace plimova
