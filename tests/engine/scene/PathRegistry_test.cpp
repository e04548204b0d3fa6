/*
 * Tests that PathRegistry gives each distinct path the next id in order of first request, returns
 * the same id for a repeated path and -1 for the empty path, and maps ids back to paths; and that
 * NodeCreationContext::init stores its manager and registers its path in the shared registry
 * instance.
 */
#include "engine/scene/PathRegistry.h"

#include <gtest/gtest.h>

#include "engine/foundation/String.h"
#include "engine/scene/NodeCreationContext.h"

namespace yvo {
namespace {

TEST(PathRegistryTest, IdsFollowTheOrderOfFirstUse) {
  PathRegistry registry;
  struct Case {
    const char16_t* path;
    int32_t id;
  };
  // Separators and case make different paths: the registry compares texts exactly.
  const Case cases[] = {
      {u"A", 1},
      {u"B", 2},
      {u"A", 1},
      {u"", -1},
      {u"a", 3},
      {u"scenes/x.zscn", 4},
      {u"scenes\\x.zscn", 5},
      {u"B", 2},
  };
  // Trace: "A" takes 1, "B" 2, "A" again keeps 1, and "" gets -1 without using a number, so "a"
  // takes 3.
  for (const Case& c : cases) {
    EXPECT_EQ(registry.getId(c.path), c.id) << String(c.path).c_str();
  }
  EXPECT_TRUE(registry.getPath(1) == u"A");
  EXPECT_TRUE(registry.getPath(5) == u"scenes\\x.zscn");
  EXPECT_TRUE(registry.getPath(-1).empty());
}

TEST(PathRegistryTest, IdsNeverIssuedGiveTheEmptyPath) {
  PathRegistry registry;
  registry.getId(u"only");
  for (int32_t id : {0, 2, -2, 1000}) {
    // Addresses are compared, so every unknown id must yield the one shared empty string itself.
    EXPECT_EQ(&registry.getPath(id), &WString::emptyString()) << id;
  }
}

TEST(NodeCreationContextTest, InitRegistersThePathInTheSharedRegistry) {
  NodeCreationContext empty;
  EXPECT_EQ(empty.contentManager, nullptr);
  EXPECT_EQ(empty.pathId, -1);
  EXPECT_TRUE(empty.getPath().empty());

  auto* manager = reinterpret_cast<CContentManager*>(uintptr_t{0x1000});
  NodeCreationContext context;
  context.init(manager, u"fonts/NodeCreationContextTest.xml");
  EXPECT_EQ(context.contentManager, manager);
  EXPECT_EQ(context.pathId,
            PathRegistry::getInstance().getId(u"fonts/NodeCreationContextTest.xml"));
  EXPECT_TRUE(context.getPath() == u"fonts/NodeCreationContextTest.xml");

  // An empty path sets the id back to -1 instead of keeping the previous one.
  context.init(nullptr, u"");
  EXPECT_EQ(context.pathId, -1);
}

}  // namespace
}  // namespace yvo
