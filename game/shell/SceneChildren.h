#pragma once

#include <cstdint>

#include "engine/foundation/NameRegistry.h"
#include "engine/scene/BaseNode.h"

namespace plimova {

inline int32_t internName(const char* text) {
  return yvo::NameRegistry::intern(yvo::String(text));
}

// The direct child of that name when it is of the node class's kind, else null.
template <typename Node>
Node* findChildOfKind(const yvo::BaseNode* parent, int32_t nameId) {
  yvo::BaseNode* child = parent ? parent->findChildByName(nameId, 1) : nullptr;
  return child && child->isKindOf(Node::kTypeId) ? static_cast<Node*>(child) : nullptr;
}

}  // namespace plimova
