#pragma once

#include "engine/foundation/Array.h"

namespace yvo {
class BaseNode;
}

namespace plimova {

// Lookups the mini-games bind their children with: direct children only, by name; null
// when the parent or the child is missing.
yvo::BaseNode* findDirectChild(const yvo::BaseNode* parent, const char* name);
// Every direct child of the parent, in child order; nothing without a parent.
void appendDirectChildren(const yvo::BaseNode* parent, yvo::Array<yvo::BaseNode*>& list);

}  // namespace plimova
