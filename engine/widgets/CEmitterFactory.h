#pragma once

#include "engine/foundation/Map.h"
#include "engine/foundation/WString.h"
#include "engine/scene/IEventTarget.h"
#include "engine/scene/NodeCreationContext.h"

namespace yvo {

class BaseEmitter;

// Makes emitters by class name for the particle collections. Knows "PointEmitter" and
// "RectangleEmitter" from the start. Handles no events.
class CEmitterFactory : public IEventTarget {
 public:
  // A new emitter with one reference.
  using Creator = BaseEmitter* (*)(const NodeCreationContext& context);

  CEmitterFactory();
  ~CEmitterFactory() override;

  // A new emitter of the class with the context, or null for a name nobody registered.
  BaseEmitter* create(const WString& className, const NodeCreationContext& context) const;
  // A name already registered keeps its first creator.
  void registerCreator(const WString& className, Creator creator);

  static BaseEmitter* createPointEmitter(const NodeCreationContext& context);
  static BaseEmitter* createRectangleEmitter(const NodeCreationContext& context);

 private:
  Map<WString, Creator> creators_;
};

}  // namespace yvo
