/*
 * Keeps, in one process-wide registry guarded by a mutex, the named tables of entry points that
 * loadModule and moduleSymbol hand out. A handle is the address of a registry entry, so
 * registering again replaces that entry's table in place and unregistering only clears it. Lookups
 * through an older handle take the same lock and see the current table.
 */
#include "platform/Module.h"

#include <map>
#include <memory>
#include <mutex>

namespace yvo {
namespace platform {

struct Module {
  bool present = false;
  ModuleSymbols symbols;
};

namespace {

struct Registry {
  std::mutex mutex;
  // Entries are never erased: a handle is a pointer that must outlive every driver holding it.
  std::map<std::string, std::unique_ptr<Module>> modules;
};

Registry& registry() {
  static Registry* instance = new Registry();  // never destroyed, see conventions
  return *instance;
}

}  // namespace

void registerModule(const std::string& name, ModuleSymbols symbols) {
  Registry& r = registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  // operator[] creates an empty pointer for a new name; an existing entry keeps its address and so
  // keeps its handles.
  std::unique_ptr<Module>& entry = r.modules[name];
  if (!entry) entry = std::make_unique<Module>();
  entry->present = true;
  entry->symbols = std::move(symbols);
}

void unregisterModule(const std::string& name) {
  Registry& r = registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  auto it = r.modules.find(name);
  if (it == r.modules.end()) return;
  // The entry is kept so that its handles stay valid; present == false makes lookups through it
  // answer null.
  it->second->present = false;
  it->second->symbols.clear();
}

ModuleHandle loadModule(const std::string& name) {
  Registry& r = registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  auto it = r.modules.find(name);
  if (it == r.modules.end() || !it->second->present) return nullptr;
  return it->second.get();
}

ModuleProc moduleSymbol(ModuleHandle module, const std::string& name) {
  if (!module) return nullptr;
  Registry& r = registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  // The lock is taken even for a known handle, because registerModule may be replacing this table
  // on another thread.
  if (!module->present) return nullptr;
  // A linear search in table order, so when a name is repeated the first entry wins.
  for (const auto& symbol : module->symbols) {
    if (symbol.first == name) return symbol.second;
  }
  return nullptr;
}

}  // namespace platform
}  // namespace yvo
