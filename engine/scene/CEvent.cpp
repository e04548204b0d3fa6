/*
 * Gives every event class one shared name, built on first use.
 */
#include "engine/scene/CEvent.h"

#include "engine/foundation/WString.h"

namespace yvo {

const WString& CEvent::getClassName() const {
  static const WString* name = new WString(u"#thisClassName");
  return *name;
}

}  // namespace yvo
