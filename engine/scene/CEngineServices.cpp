#include "engine/scene/CEngineServices.h"

#include "engine/foundation/CPropertyTypeRegistry.h"
#include "engine/foundation/CRandom.h"

namespace yvo {

CEngineServices::CEngineServices()
    : propertyTypeRegistry_(RefPointer<CPropertyTypeRegistry>::adopt(new CPropertyTypeRegistry())),
      random_(RefPointer<CRandom>::adopt(new CRandom())) {}

CEngineServices::~CEngineServices() = default;

CEngineServices* CEngineServices::getInstance() {
  static CEngineServices* instance = new CEngineServices();
  return instance;
}

}  // namespace yvo
