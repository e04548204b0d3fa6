/*
 * Fills the collection from a shared XML reader: each "Path" start tag gets a new GMapPath that
 * reads its own element from the same reader, and the "Paths" end tag stops the scan.
 */
#include "game/map/GMapPathCollection.h"

#include "engine/device/files/IXmlStreamReader.h"

namespace plimova {

bool GMapPathCollection::load(yvo::IXmlStreamReader& reader) {
  paths.clear();
  while (reader.readNext()) {
    const yvo::XmlNodeKind kind = reader.nodeKind();
    if (kind == yvo::XmlNodeKind::Element && reader.tagName() == u"Path") {
      auto path = yvo::RefPointer<GMapPath>::adopt(new GMapPath());
      path->readFromXml(reader);
      paths.append(path);
    } else if (kind == yvo::XmlNodeKind::ElementEnd && reader.tagName() == u"Paths") {
      return true;
    }
  }
  return false;
}

}  // namespace plimova
