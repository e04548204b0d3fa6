/*
 * Finds the D3DX shader assembler and compiler in the d3dx9 library the first time each is asked
 * for, and caches what was found. The cache holds either the entry point or a remembered failure,
 * so each name is looked up at most once until resetForTesting clears both caches.
 */
#include "engine/video/CD3DX9Functions.h"

#include <string>

#include "engine/foundation/CLogWriter.h"
#include "platform/Module.h"

namespace yvo {

namespace {

// function holds the entry point once found. unavailable records a failed lookup so that it is
// never retried.
struct Lookup {
  platform::ModuleProc function = nullptr;
  bool unavailable = false;
};

Lookup& assembler() {
  static Lookup lookup;
  return lookup;
}

Lookup& compiler() {
  static Lookup lookup;
  return lookup;
}

// Gives the library name: 30 makes "d3dx9_30.dll".
constexpr int kD3DXVersion = 30;

platform::ModuleProc findFunction(Lookup& lookup, const char* name) {
  // A cached entry point or a remembered failure ends the lookup here; only the first call loads
  // anything.
  if (lookup.function || lookup.unavailable) return lookup.function;
  const std::string library = "d3dx9_" + std::to_string(kD3DXVersion) + ".dll";
  // Loads the library by name and asks it for the symbol. A null result marks the tool unavailable
  // and is logged as an error.
  lookup.function = platform::moduleSymbol(platform::loadModule(library), name);
  if (!lookup.function) {
    lookup.unavailable = true;
    const std::string line = std::string("Could not load shader function ") + name +
                             " from dll, shaders disabled: " + library;
    CLogWriter::getInstance()->log(line.c_str(), kLogError);
  }
  return lookup.function;
}

}  // namespace

D3DXAssembleShaderFunction CD3DX9Functions::assembleShader() {
  return reinterpret_cast<D3DXAssembleShaderFunction>(
      findFunction(assembler(), "D3DXAssembleShader"));
}

D3DXCompileShaderFunction CD3DX9Functions::compileShader() {
  return reinterpret_cast<D3DXCompileShaderFunction>(findFunction(compiler(), "D3DXCompileShader"));
}

void CD3DX9Functions::resetForTesting() {
  assembler() = Lookup();
  compiler() = Lookup();
}

}  // namespace yvo
