#pragma once

#include <cstdint>

#include "engine/foundation/Array.h"
#include "engine/foundation/RefCounted.h"

namespace yvo {
class IXmlStreamReader;
}

namespace plimova {

// One point of a map path, in the frame where the traveller's position is set.
struct GMapPathPoint {
  float x = 0.0f;
  float y = 0.0f;
  // Sideways spread of walkers passing the point: between -d1 and +d2 across their travel.
  float d1 = 0.0f;
  float d2 = 0.0f;
  // The traveller's scale at the point.
  float s = 1.0f;
  // Length of the curve segment that begins here, measured by the first car on the path;
  // negative until then. Kept in memory only.
  float segmentLength = -1.0f;
};

// A polyline of a map path file. Only the points drive travellers; the other attributes are
// read and kept.
class GMapPath : public yvo::RefCounted {
 public:
  // Reads the "Path" element the reader stands on: its attributes, then every "p" up to the
  // next "Path" end tag. A self-closing "Path" has no end tag of its own, so it takes the
  // points that follow it up to the next one.
  void readFromXml(yvo::IXmlStreamReader& reader);

  int32_t id = -1;
  int32_t timeMin = 0;
  int32_t timeMax = 0;
  yvo::Array<int32_t> objects;
  bool bidirectional = false;
  yvo::Array<GMapPathPoint> points;
};

}  // namespace plimova
