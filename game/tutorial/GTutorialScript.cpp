/*
 * Loads a whole tutorial file. read scans for the Tutorial element and takes its forced item list,
 * builds a GTutorialHint for each Hint element and sums the values each hint refused. warnRefused
 * then writes one log warning when that sum is not zero.
 */
#include "game/tutorial/GTutorialScript.h"

#include "engine/device/files/IXmlStreamReader.h"
#include "engine/foundation/CLogWriter.h"
#include "engine/foundation/NumberText.h"
#include "engine/foundation/TextUtils.h"

namespace plimova {

namespace {

void warnRefused(const yvo::String& fileName, int32_t refused) {
  if (refused == 0) return;
  yvo::String line("Tutorial file \"");
  line.append(fileName);
  line.append("\": ");
  line.append(yvo::toString(refused));
  line.append(" position(s) or rotation(s) that are not finite numbers refused");
  yvo::CLogWriter::getInstance()->log(line, yvo::kLogWarning);
}

}  // namespace

void GTutorialScript::read(yvo::IXmlStreamReader& reader, const ObjectConfigurations* objects,
                           const yvo::String& fileName) {
  // Only the hints are cleared; forcedItems keeps its old list unless a Tutorial start tag is met.
  hints.clear();
  int32_t refused = 0;
  while (reader.readNext()) {
    const yvo::XmlNodeKind kind = reader.nodeKind();
    if (kind == yvo::XmlNodeKind::ElementEnd && reader.tagName() == u"Tutorial") break;
    if (kind != yvo::XmlNodeKind::Element) continue;
    // The Tutorial start tag is seen only when the reader stands before it; a reader already on it
    // moves past it with the first readNext.
    if (reader.tagName() == u"Tutorial") {
      forcedItems = yvo::splitNameList(
          yvo::String(reader.attributeText(u"ForcedItemsForClients").c_str()), true);
    } else if (reader.tagName() == u"Hint") {
      auto hint = yvo::RefPointer<GTutorialHint>::adopt(new GTutorialHint());
      refused += hint->read(reader, objects);
      // A hint is kept even when some of its values were refused.
      hints.append(hint);
    }
  }
  warnRefused(fileName, refused);
}

}  // namespace plimova
