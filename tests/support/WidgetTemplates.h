#pragma once

#include "engine/foundation/NameRegistry.h"
#include "engine/foundation/Vector3d.h"
#include "engine/scene/BaseNode.h"
#include "tests/support/FakeSceneHost.h"

namespace yvo {
namespace testing {

// A template part that is hit anywhere inside its bounds, as a picture without holes is.
class HitPartNode : public BaseNode {
 public:
  HitPartNode(const NodeCreationContext& context, BaseNode* parent, ISceneManager* manager)
      : BaseNode(context, parent, manager) {}
  bool hitTest(const Vector2d& point) override { return isVisible() && isPointInside(point); }
  BaseNode* clone(BaseNode* parent, ISceneManager* manager) const override {
    return cloneAs<HitPartNode>(parent, manager);
  }
};

// Adds an empty template of the given name to the fake manager's collection.
inline BaseNode* addTemplate(FakeSceneManager& manager, const char* name) {
  if (!manager.templates) {
    manager.templates =
        RefPointer<BaseNode>::adopt(new BaseNode(NodeCreationContext(), nullptr, nullptr));
  }
  auto* node = new BaseNode(NodeCreationContext(), manager.templates.get(), nullptr);
  node->setName(NameRegistry::intern(String(name)));
  node->release();
  return node;
}

// A named hittable part of the given placement under parent, held by the parent only.
inline BaseNode* addPart(BaseNode* parent, const char* name, const Vector3d& position,
                         const Vector3d& bounds) {
  auto* node = new HitPartNode(NodeCreationContext(), parent, nullptr);
  node->setName(NameRegistry::intern(String(name)));
  node->setPosition(position);
  node->setBounds(bounds);
  node->release();
  return node;
}

}  // namespace testing
}  // namespace yvo
