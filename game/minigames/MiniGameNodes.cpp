/*
 * Name lookups that stay among a node's own children, with a null parent tolerated.
 */
#include "game/minigames/MiniGameNodes.h"

#include "engine/foundation/NameRegistry.h"
#include "engine/scene/BaseNode.h"

namespace plimova {

yvo::BaseNode* findDirectChild(const yvo::BaseNode* parent, const char* name) {
  if (!parent) return nullptr;
  // The name is interned before lookup, and the depth argument keeps the search to the parent's
  // own children.
  return parent->findChildByName(yvo::NameRegistry::intern(yvo::String(name)), 1);
}

void appendDirectChildren(const yvo::BaseNode* parent, yvo::Array<yvo::BaseNode*>& list) {
  if (!parent) return;
  // Appends to the list without clearing it first.
  for (uint32_t i = 0; i < parent->getChildCount(); ++i) list.append(parent->getChild(i));
}

}  // namespace plimova
