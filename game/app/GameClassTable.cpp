/*
 * Registers each table row with the node factory by name.
 */
#include "game/app/GameClassTable.h"

#include "engine/foundation/WString.h"

namespace plimova {

bool registerGameClasses(yvo::NodeFactory& factory, const GameClassTable& table) {
  bool all = true;
  for (uint32_t i = 0; i < table.count; ++i) {
    const yvo::WString name(table.rows[i].name);
    factory.registerNodeClass(name, table.rows[i].create);
    // Checked before all, so each row's check still runs after an earlier failure.
    all = factory.isNodeClassRegistered(name) && all;
  }
  return all;
}

}  // namespace plimova
