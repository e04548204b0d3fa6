#pragma once

#include "engine/device/IContentProcessor.h"
#include "engine/scene/IContent.h"
#include "engine/scene/IEventTarget.h"

namespace yvo {

// Owner of the content processors, one per content type. Only what the content manager asks
// of it is declared so far.
class CContentProcessorsManager : public IEventTarget {
 public:
  // The first registered processor of the type, or null; no reference is added.
  virtual IContentProcessor* getProcessor(ContentTypeCode code) = 0;
};

}  // namespace yvo
