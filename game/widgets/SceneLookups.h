#pragma once

#include <cstdint>

#include "engine/foundation/WString.h"
#include "engine/scene/BaseNode.h"

namespace yvo {
class CDictionary;
class CProfile;
}  // namespace yvo

namespace plimova {

// Small look-ups the menu and meta screens share.

int32_t nameId(const char* text);

// The direct child of the name, or null (also for a null parent).
yvo::BaseNode* directChild(const yvo::BaseNode* parent, const char* name);

// The direct child of the name when it is of the kind; null otherwise.
template <typename Node>
Node* directChildOfKind(const yvo::BaseNode* parent, const char* name) {
  yvo::BaseNode* node = directChild(parent, name);
  return node && node->isKindOf(Node::kTypeId) ? static_cast<Node*>(node) : nullptr;
}

// The node at a "/"-separated path of names, each a direct child of the one before; null when
// a step is missing (also for a null root).
yvo::BaseNode* directChildAtPath(const yvo::BaseNode* root, const char* path);
template <typename Node>
Node* directChildAtPathOfKind(const yvo::BaseNode* root, const char* path) {
  yvo::BaseNode* node = directChildAtPath(root, path);
  return node && node->isKindOf(Node::kTypeId) ? static_cast<Node*>(node) : nullptr;
}
// The active player's profile, null when there is none.
yvo::CProfile* activePlayer();

yvo::CDictionary* gameDictionary();

// The "MoneyDollar" entry with the amount grouped by the thousands delimiter.
yvo::WString moneyText(int32_t amount);

// The amount grouped by the thousands delimiter.
yvo::WString groupedNumber(int32_t amount);

}  // namespace plimova
