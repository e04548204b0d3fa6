/*
 * Builds the single process-wide set of engine services: the constructor creates each registry,
 * both factories, the dictionary and the random generator, and a reference-counted pointer owns
 * each one. getInstance creates the object through a function-local static on its first call, and
 * the language runs that initialization only once.
 */
#include "engine/scene/CEngineServices.h"

#include "engine/device/profiles/CDictionary.h"
#include "engine/device/content/CImageLoadersRegistry.h"
#include "engine/device/content/CNamedObjectsRegistry.h"
#include "engine/device/content/CSoundLoadersRegistry.h"
#include "engine/foundation/CPropertyTypeRegistry.h"
#include "engine/foundation/CRandom.h"
#include "engine/scene/NodeFactory.h"
#include "engine/widgets/CEmitterFactory.h"

namespace yvo {

// adopt takes over the reference that new gives, so no extra count is added.
CEngineServices::CEngineServices()
    : propertyTypeRegistry_(RefPointer<CPropertyTypeRegistry>::adopt(new CPropertyTypeRegistry())),
      soundLoadersRegistry_(RefPointer<CSoundLoadersRegistry>::adopt(new CSoundLoadersRegistry())),
      dictionary_(RefPointer<CDictionary>::adopt(new CDictionary())),
      namedObjectsRegistry_(RefPointer<CNamedObjectsRegistry>::adopt(new CNamedObjectsRegistry())),
      imageLoadersRegistry_(RefPointer<CImageLoadersRegistry>::adopt(new CImageLoadersRegistry())),
      nodeFactory_(RefPointer<NodeFactory>::adopt(new NodeFactory())),
      emitterFactory_(RefPointer<CEmitterFactory>::adopt(new CEmitterFactory())),
      random_(RefPointer<CRandom>::adopt(new CRandom())) {}

CEngineServices::~CEngineServices() = default;

CEngineServices* CEngineServices::getInstance() {
  static CEngineServices* instance = new CEngineServices();
  return instance;
}

}  // namespace yvo
