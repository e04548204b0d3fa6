#pragma once

#include <cstdint>

#include "engine/foundation/Array.h"
#include "engine/foundation/RefCounted.h"
#include "engine/foundation/String.h"
#include "engine/foundation/Vector3d.h"
#include "engine/foundation/WString.h"
#include "game/tutorial/GTutorialAction.h"
#include "game/tutorial/GTutorialArrow.h"

namespace yvo {
class IXmlStreamReader;
}

namespace plimova {

class ObjectConfigurations;

// One step of a tutorial: the text window, its picture or the heroine, the pointing arrows
// and the actions that decide when the step is over.
class GTutorialHint : public yvo::RefCounted {
 public:
  // Reads the children of the "Hint" element the reader stands on, up to its end tag or the
  // end of the input. Later values overwrite earlier ones; actions and arrows append. A position
  // or rotation that is not a finite number is refused (the value stays as it was, the arrow is
  // left out); returns how many were refused.
  int32_t read(yvo::IXmlStreamReader& reader, const ObjectConfigurations* objects);
  // Reads the "Action" elements up to the end tag of "Actions" or the end of the input;
  // actions of an unknown "Type" are skipped.
  void readActions(yvo::IXmlStreamReader& reader, const ObjectConfigurations* objects);
  // Reads the "Arrow" elements up to the end tag of "Arrows" or the end of the input; returns
  // how many arrows were left out for a position or rotation that is not finite.
  int32_t readArrows(yvo::IXmlStreamReader& reader);

  yvo::WString text;
  yvo::Vector3d position;
  bool hasHeroinePosition = false;
  yvo::Vector3d heroinePosition;  // in the same coordinates as position
  yvo::String image;              // file name under "scenes/images/Tutorial/"
  yvo::Array<GTutorialArrow> arrows;
  yvo::Array<yvo::RefPointer<GTutorialAction>> actions;
};

}  // namespace plimova
