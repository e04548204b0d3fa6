/*
 * Builds and queries per-class handler tables. derive copies a base table and overlays the class's
 * own rows, and find looks a handler up by exact type id.
 */
#include "engine/scene/MessageMap.h"

namespace yvo {

const MessageMap* MessageMap::derive(const MessageMap& base, std::initializer_list<Entry> rows) {
  MessageMap* map = new MessageMap();
  inherit(*map, base);
  for (const Entry& row : rows) map->assign(row.typeId, row.handler);
  return map;
}

bool MessageMap::inherit(MessageMap& target, const MessageMap& base) {
  for (auto it = base.entries_.begin(); it != base.entries_.end(); ++it) {
    target.entries_.findOrInsert(it->key, it->value);
  }
  return true;
}

void MessageMap::assign(int32_t typeId, MessageHandler handler) {
  // findOrInsert keeps an existing value, so the node's value is overwritten to replace it.
  entries_.findOrInsert(typeId, handler).node->value = handler;
}

MessageHandler MessageMap::find(int32_t typeId) const {
  auto it = entries_.find(typeId);
  return it.atEnd() ? nullptr : it->value;
}

}  // namespace yvo
