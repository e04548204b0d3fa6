/*
 * Fills two lists from a logos XML stream: start-up logo entries, which are later taken from the
 * front with removeFirst, and main-menu logos, kept in file order.
 */
#include "game/app/GLogoList.h"

#include "engine/device/files/IXmlStreamReader.h"
#include "engine/foundation/NumberText.h"
#include "engine/foundation/WString.h"

namespace plimova {

void GLogoList::load(yvo::IXmlStreamReader& reader) {
  while (reader.readNext()) {
    const yvo::XmlNodeKind kind = reader.nodeKind();
    // Returns at the closing "Logos" tag, leaving the reader just past it; other end tags and any
    // text are skipped by the next check.
    if (kind == yvo::XmlNodeKind::ElementEnd && reader.tagName() == u"Logos") return;
    if (kind != yvo::XmlNodeKind::Element) continue;
    if (reader.tagName() == u"Logo") {
      GLogoEntry entry;
      entry.image = yvo::narrowAttribute(reader, u"Image");
      entry.time = reader.attributeInt(u"Time", 0);
      // Only the exact text "true" makes a logo skippable; "True" or "1" leave it false.
      entry.skippable = reader.attributeText(u"Skippable") == u"true";
      logos_.append(entry);
    } else if (reader.tagName() == u"MMLogo") {
      GMainMenuLogo logo;
      logo.image = yvo::narrowAttribute(reader, u"Image");
      logo.position = yvo::parseVector2d(reader.attributeText(u"Pos").c_str());
      logo.url = yvo::narrowAttribute(reader, u"URL");
      mainMenuLogos_.append(logo);
    }
  }
}

void GLogoList::removeFirst() {
  if (logos_.size() > 0) logos_.erase(0);
}

}  // namespace plimova
