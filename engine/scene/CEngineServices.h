#pragma once

#include "engine/foundation/RefCounted.h"

namespace yvo {

class CDictionary;
class CEmitterFactory;
class CImageLoadersRegistry;
class CNamedObjectsRegistry;
class NodeFactory;
class CPropertyTypeRegistry;
class CRandom;
class CSoundLoadersRegistry;

// The engine's process-wide registries and shared services, reached from everywhere.
class CEngineServices {
 public:
  CEngineServices(const CEngineServices&) = delete;
  CEngineServices& operator=(const CEngineServices&) = delete;

  // Built on the first call and never destroyed, so objects released late at exit still
  // reach their registries.
  static CEngineServices* getInstance();

  CPropertyTypeRegistry* getPropertyTypeRegistry() const { return propertyTypeRegistry_.get(); }
  CSoundLoadersRegistry* getSoundLoadersRegistry() const { return soundLoadersRegistry_.get(); }
  // The player-visible texts the game loads at start-up.
  CDictionary* getDictionary() const { return dictionary_.get(); }
  CNamedObjectsRegistry* getNamedObjectsRegistry() const { return namedObjectsRegistry_.get(); }
  CImageLoadersRegistry* getImageLoadersRegistry() const { return imageLoadersRegistry_.get(); }
  // Makes nodes and actions by class name, for scene files and the game.
  NodeFactory* getNodeFactory() const { return nodeFactory_.get(); }
  CEmitterFactory* getEmitterFactory() const { return emitterFactory_.get(); }
  // The generator every game part draws from.
  CRandom* getRandom() const { return random_.get(); }

 private:
  CEngineServices();
  ~CEngineServices();

  RefPointer<CPropertyTypeRegistry> propertyTypeRegistry_;
  RefPointer<CSoundLoadersRegistry> soundLoadersRegistry_;
  RefPointer<CDictionary> dictionary_;
  RefPointer<CNamedObjectsRegistry> namedObjectsRegistry_;
  RefPointer<CImageLoadersRegistry> imageLoadersRegistry_;
  RefPointer<NodeFactory> nodeFactory_;
  RefPointer<CEmitterFactory> emitterFactory_;
  RefPointer<CRandom> random_;
};

}  // namespace yvo
