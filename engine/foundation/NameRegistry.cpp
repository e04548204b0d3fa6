/*
 * Keeps two maps in step, text to id and id to text, seeded in the constructor with the empty text
 * and -1. registerName adds to both only for a new text, so asking for the empty text returns -1.
 * The static entry points go through one registry created on first use and never deleted.
 */
#include "engine/foundation/NameRegistry.h"

namespace yvo {

NameRegistry::NameRegistry() {
  const String empty;
  ids_.findOrInsert(empty, -1);
  names_.findOrInsert(-1, empty);
}

NameRegistry& NameRegistry::getInstance() {
  static NameRegistry* const instance = new NameRegistry();
  return *instance;
}

int32_t NameRegistry::intern(const String& text) {
  return getInstance().registerName(text);
}

const String& NameRegistry::getName(int32_t id) {
  return getInstance().findName(id);
}

int32_t NameRegistry::registerName(const String& text) {
  // The next id is only offered; a text already present keeps its id and lastId_ does not move, so
  // the ids handed out stay consecutive.
  const int32_t id = lastId_ + 1;
  const Map<String, int32_t>::InsertResult entry = ids_.findOrInsert(text, id);
  if (!entry.inserted) return entry.node->value;
  lastId_ = id;
  names_.findOrInsert(id, text);
  return id;
}

const String& NameRegistry::findName(int32_t id) const {
  const Map<int32_t, String>::ConstIterator it = names_.find(id);
  return it.atEnd() ? String::emptyString() : it->value;
}

}  // namespace yvo
