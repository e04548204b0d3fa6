#pragma once

#include "engine/foundation/RefCounted.h"

namespace yvo {

class CPropertyTypeRegistry;
class CRandom;

// The engine's process-wide registries and shared services, reached from everywhere.
class CEngineServices {
 public:
  CEngineServices(const CEngineServices&) = delete;
  CEngineServices& operator=(const CEngineServices&) = delete;

  // Built on the first call and never destroyed, so objects released late at exit still
  // reach their registries.
  static CEngineServices* getInstance();

  CPropertyTypeRegistry* getPropertyTypeRegistry() const { return propertyTypeRegistry_.get(); }
  // The generator every game part draws from.
  CRandom* getRandom() const { return random_.get(); }

 private:
  CEngineServices();
  ~CEngineServices();

  RefPointer<CPropertyTypeRegistry> propertyTypeRegistry_;
  RefPointer<CRandom> random_;
};

}  // namespace yvo
