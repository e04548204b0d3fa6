/*
 * Fills a GMapPath from the reader. An empty ID becomes -1, Time splits into timeMin and timeMax,
 * Objects becomes a name list, and only a Bi of 1 sets bidirectional.
 */
#include "game/map/GMapPath.h"

#include <utility>

#include "engine/device/files/IXmlStreamReader.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/foundation/NumberText.h"
#include "engine/foundation/String.h"
#include "engine/foundation/TextUtils.h"

namespace plimova {

namespace {

// Attribute text narrowed to 8-bit characters.

}  // namespace

void GMapPath::readFromXml(yvo::IXmlStreamReader& reader) {
  // Points are cleared first, so reading again replaces them instead of appending.
  points.clear();
  const yvo::String name = yvo::narrowAttribute(reader, u"ID");
  id = name.empty() ? -1 : yvo::NameRegistry::intern(name);
  const std::pair<int32_t, int32_t> time = yvo::parseIntPair(reader.attributeText(u"Time").c_str());
  timeMin = time.first;
  timeMax = time.second;
  objects = yvo::splitNameList(yvo::narrowAttribute(reader, u"Objects"), true);
  bidirectional = reader.attributeInt(u"Bi", 0) == 1;

  // The stream running out also ends the loop, keeping the points read so far.
  while (reader.readNext()) {
    const yvo::XmlNodeKind kind = reader.nodeKind();
    if (kind == yvo::XmlNodeKind::Element && reader.tagName() == u"p") {
      GMapPathPoint point;
      const yvo::Vector2d at = yvo::parseVector2d(reader.attributeText(u"p").c_str());
      point.x = at.x;
      point.y = at.y;
      // A missing d1 or d2 gives no spread on that side; a missing s gives scale 1.
      point.d1 = reader.attributeFloat(u"d1", 0.0f);
      point.d2 = reader.attributeFloat(u"d2", 0.0f);
      point.s = reader.attributeFloat(u"s", 1.0f);
      points.append(point);
    } else if (kind == yvo::XmlNodeKind::ElementEnd && reader.tagName() == u"Path") {
      return;
    }
  }
}

}  // namespace plimova
