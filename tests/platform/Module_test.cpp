/*
 * Checks a registry that maps module file names to tables of named functions: registerModule
 * installs a table, loadModule returns a handle for a registered name, and moduleSymbol resolves a
 * function name through that handle. The tests expect exact name matching, nothing from unknown
 * names or a null handle, and handles that outlive unregistering and then see a later table
 * registered under the same name.
 */
#include "platform/Module.h"

#include <gtest/gtest.h>

namespace yvo {
namespace platform {
namespace {

int answerOne() {
  return 1;
}
int answerTwo() {
  return 2;
}

// Functions go into the table as ModuleProc and come back through call, which casts to the exact
// int() type before calling, since calling through a mismatched function type is undefined.
ModuleProc proc(int (*f)()) {
  return reinterpret_cast<ModuleProc>(f);
}
int call(ModuleProc p) {
  return reinterpret_cast<int (*)()>(p)();
}

TEST(ModuleTest, ResolvesRegisteredNamesExactly) {
  registerModule("test_exact.dll", {{"One", proc(answerOne)}, {"Two", proc(answerTwo)}});
  ModuleHandle module = loadModule("test_exact.dll");
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(call(moduleSymbol(module, "One")), 1);
  EXPECT_EQ(call(moduleSymbol(module, "Two")), 2);
  // Names match exactly: no case folding, no suffix guessing.
  EXPECT_EQ(loadModule("TEST_EXACT.DLL"), nullptr);
  EXPECT_EQ(loadModule("test_exact"), nullptr);
  EXPECT_EQ(moduleSymbol(module, "one"), nullptr);
  EXPECT_EQ(moduleSymbol(module, "Three"), nullptr);
  // Unregistering at the end keeps the name from carrying into later tests in the same process.
  unregisterModule("test_exact.dll");
}

TEST(ModuleTest, UnknownModuleAndNullHandleResolveNothing) {
  EXPECT_EQ(loadModule("never_registered.dll"), nullptr);
  EXPECT_EQ(moduleSymbol(nullptr, "One"), nullptr);
  unregisterModule("never_registered.dll");  // harmless
}

TEST(ModuleTest, HandlesOutliveUnregisteringAndSeeReplacements) {
  registerModule("test_swap.dll", {{"F", proc(answerOne)}});
  ModuleHandle module = loadModule("test_swap.dll");
  ASSERT_NE(module, nullptr);
  unregisterModule("test_swap.dll");
  EXPECT_EQ(loadModule("test_swap.dll"), nullptr);
  EXPECT_EQ(moduleSymbol(module, "F"), nullptr);
  registerModule("test_swap.dll", {{"F", proc(answerTwo)}});
  // Re-registering gives back the very same handle, and the old handle now resolves F to
  // answerTwo, so a handle follows the name rather than one table.
  EXPECT_EQ(loadModule("test_swap.dll"), module);
  EXPECT_EQ(call(moduleSymbol(module, "F")), 2);
  unregisterModule("test_swap.dll");
}

}  // namespace
}  // namespace platform
}  // namespace yvo
