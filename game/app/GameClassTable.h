#pragma once

#include <cstdint>

#include "engine/scene/NodeFactory.h"

namespace plimova {

// One game node class as scene files name it: the class name, the creator the node factory
// calls, and the type id the new node answers.
struct GameClass {
  const char16_t* name;
  yvo::NodeCreator create;
  int32_t typeId;
};

// A fixed table of classes, in registration order.
struct GameClassTable {
  const GameClass* rows;
  uint32_t count;
};

// Registers every class of the table; a name the factory already knows keeps its creator.
// True when every class of the table is registered afterwards.
bool registerGameClasses(yvo::NodeFactory& factory, const GameClassTable& table);

}  // namespace plimova
