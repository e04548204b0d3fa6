#pragma once

#include <string>
#include <utility>
#include <vector>

namespace yvo {
namespace platform {

// A loadable module is an in-process table of named entry points registered under an exact
// library name ("d3d9.dll"); no shared library is ever opened.
struct Module;
using ModuleHandle = const Module*;
// An entry point as stored; callers cast it back to its real function type.
using ModuleProc = void (*)();
using ModuleSymbols = std::vector<std::pair<std::string, ModuleProc>>;

// Registers (or replaces) the module of that exact name. Handles already given out stay valid
// and see the new table.
void registerModule(const std::string& name, ModuleSymbols symbols);
// Makes the name unknown again; handles stay valid but resolve nothing.
void unregisterModule(const std::string& name);

// The module registered under exactly that name, or null when none is.
ModuleHandle loadModule(const std::string& name);
// The entry point of that exact name, or null for a null handle, an unregistered module or an
// unknown name.
ModuleProc moduleSymbol(ModuleHandle module, const std::string& name);

}  // namespace platform
}  // namespace yvo
