#include "game/tutorial/GTutorialScript.h"

#include "engine/device/files/IXmlStreamReader.h"
#include "engine/foundation/String.h"
#include "engine/foundation/TextUtils.h"

namespace plimova {

void GTutorialScript::read(yvo::IXmlStreamReader& reader, const ObjectConfigurations* objects) {
  hints.clear();
  while (reader.readNext()) {
    const yvo::XmlNodeKind kind = reader.nodeKind();
    if (kind == yvo::XmlNodeKind::ElementEnd && reader.tagName() == u"Tutorial") return;
    if (kind != yvo::XmlNodeKind::Element) continue;
    if (reader.tagName() == u"Tutorial") {
      forcedItems = yvo::splitNameList(
          yvo::String(reader.attributeText(u"ForcedItemsForClients").c_str()), true);
    } else if (reader.tagName() == u"Hint") {
      auto hint = yvo::RefPointer<GTutorialHint>::adopt(new GTutorialHint());
      hint->read(reader, objects);
      hints.append(hint);
    }
  }
}

}  // namespace plimova
