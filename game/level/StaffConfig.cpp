/*
 * Fills a StaffConfig from the name/value children of its "Staff" element, ignoring unknown tags.
 * Provided resources go through readStaffProvidedResources, so a missing maximum is 1 and the
 * entries do not start full.
 */
#include "game/level/StaffConfig.h"

#include "engine/device/files/IXmlStreamReader.h"
#include "game/level/ConfigValues.h"

namespace plimova {

void StaffConfig::read(yvo::IXmlStreamReader& reader) {
  ConfigChildren children(reader, u"Staff");
  while (children.next()) {
    const yvo::WString& tag = reader.tagName();
    if (tag == u"Name") {
      name = configName(reader.attributeText(u"Value"));
    } else if (tag == u"Template") {
      templateName = configName(reader.attributeText(u"Value"));
    } else if (tag == u"NextLevelName") {
      nextLevelName = configName(reader.attributeText(u"Value"));
    } else if (tag == u"Level") {
      level = reader.attributeInt(u"Value", 0);
    } else if (tag == u"Velocity") {
      // A Velocity element without Value gives 0, while a missing Velocity element keeps the
      // field's default of 250.
      velocity = reader.attributeFloat(u"Value", 0.0f);
    } else if (tag == u"StandAnimationsCount") {
      standAnimationsCount = reader.attributeInt(u"Value", 0);
    } else if (tag == u"ProvidedResources") {
      // The entries are appended, so two ProvidedResources elements add up.
      readStaffProvidedResources(reader, providedResources);
    }
  }
}

}  // namespace plimova
