/*
 * Maps class names to creator functions so particle code can make emitters from a name. The
 * constructor registers the two built-in emitters, and create looks up the name and calls its
 * creator.
 */
#include "engine/widgets/CEmitterFactory.h"

#include "engine/widgets/PointEmitter.h"
#include "engine/widgets/RectangleEmitter.h"

namespace yvo {

CEmitterFactory::CEmitterFactory() {
  registerCreator(u"PointEmitter", &CEmitterFactory::createPointEmitter);
  registerCreator(u"RectangleEmitter", &CEmitterFactory::createRectangleEmitter);
}

CEmitterFactory::~CEmitterFactory() = default;

BaseEmitter* CEmitterFactory::create(const WString& className,
                                     const NodeCreationContext& context) const {
  const auto found = creators_.find(className);
  // A name registered with a null creator counts as unknown.
  if (found.atEnd() || !found->value) return nullptr;
  return found->value(context);
}

void CEmitterFactory::registerCreator(const WString& className, Creator creator) {
  creators_.findOrInsert(className, creator);
}

BaseEmitter* CEmitterFactory::createPointEmitter(const NodeCreationContext& context) {
  return new PointEmitter(context);
}

BaseEmitter* CEmitterFactory::createRectangleEmitter(const NodeCreationContext& context) {
  return new RectangleEmitter(context);
}

}  // namespace yvo
