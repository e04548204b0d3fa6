/*
 * Tests NameRegistry, which turns texts into int32_t ids. registerName gives each new text the
 * next id, starting at 1 in order of first registration, and returns the same id on a repeat; the
 * empty text maps to -1. findName maps an id back to its text, and every unknown id returns a
 * reference to String::emptyString(). A shared instance is reached through getInstance, with
 * intern and getName as shortcuts to it.
 */
#include "engine/foundation/NameRegistry.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace yvo {
namespace {

TEST(NameRegistryTest, IdsFollowTheOrderOfFirstRegistration) {
  NameRegistry registry;
  struct Case {
    const char* text;
    int32_t id;
  };
  // Case and spaces matter: "A", " a" and "a " each get their own id.
  const Case cases[] = {
      {"", -1},  {"a", 1},  {"b", 2}, {"a", 1}, {"A", 3},
      {" a", 4}, {"a ", 5}, {"b", 2}, {"", -1}, {"\xE9t\xE9", 6},
  };
  for (const Case& c : cases) EXPECT_EQ(registry.registerName(c.text), c.id) << c.text;
  EXPECT_EQ(registry.findName(1), "a");
  EXPECT_EQ(registry.findName(4), " a");
  EXPECT_EQ(registry.findName(6), "\xE9t\xE9");
}

TEST(NameRegistryTest, UnknownIdsGiveTheSharedEmptyText) {
  NameRegistry registry;
  registry.registerName("first");
  registry.registerName("second");
  EXPECT_EQ(registry.findName(-1), "");
  // Id 0 is never assigned, and 3 is one past the two names registered here.
  for (int32_t id : {0, 3, 1000, -2, INT_MIN, INT_MAX}) {
    EXPECT_EQ(&registry.findName(id), &String::emptyString()) << id;
  }
}

TEST(NameRegistryTest, NamesStayWhereTheyAreAsTheRegistryGrows) {
  NameRegistry registry;
  const int32_t id = registry.registerName("Stable");
  const String& name = registry.findName(id);
  for (int i = 0; i < 500; ++i) registry.registerName(String(("name" + std::to_string(i)).c_str()));
  // The reference from findName stays valid through 500 more registrations. Those take ids 2 to
  // 501, so "name499" is 501.
  EXPECT_EQ(&registry.findName(id), &name);
  EXPECT_EQ(name, "Stable");
  EXPECT_EQ(registry.registerName("name499"), 501);
  EXPECT_EQ(registry.findName(501), "name499");
}

TEST(NameRegistryTest, ProcessWideRegistryInternsAndNamesBack) {
  EXPECT_EQ(&NameRegistry::getInstance(), &NameRegistry::getInstance());
  EXPECT_EQ(NameRegistry::intern(""), -1);
  EXPECT_EQ(NameRegistry::getName(-1), "");
  const int32_t first = NameRegistry::intern("NameRegistryTest.first");
  const int32_t second = NameRegistry::intern("NameRegistryTest.second");
  // The shared registry may already hold names from elsewhere in the process, so only relative ids
  // are checked.
  EXPECT_GT(first, 0);
  EXPECT_EQ(second, first + 1);
  EXPECT_EQ(NameRegistry::intern("NameRegistryTest.first"), first);
  EXPECT_EQ(NameRegistry::getName(second), "NameRegistryTest.second");
  EXPECT_EQ(NameRegistry::getName(0), "");
  EXPECT_EQ(NameRegistry::getName(second + 1000), "");
}

}  // namespace
}  // namespace yvo
