// The level templates' trees: the wish icons' bubbles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>

#include "tests/support/ContentCopy.h"

namespace plimova {
namespace content_checker_templates {

namespace fs = std::filesystem;
using namespace testing;

// A plain sprite standing first among the wish icons takes the first item's place: the bubble
// shows and no picture is ever set on it.
TEST(ContentCheck, PlainBubbleBeforeTheItemIconsIsRefused) {
  ContentCopy copy;
  const fs::path file = copy.root / "levels/common/TemplateCollection.zscn";
  std::string text = readFile(file);
  const size_t icons = text.find("Value=\"Icons\"");
  ASSERT_NE(icons, std::string::npos);
  const size_t children = text.find("</Properties>", icons) + std::strlen("</Properties>");
  text.insert(children,
              "<SceneNode Type=\"SpriteNode\"><Properties><string Name=\"Name\" "
              "Value=\"Bubble\"/></Properties></SceneNode>");
  writeFile(file, text);
  const auto& problems = copy.run().problems();
  const std::string file0 = "levels/common/TemplateCollection.zscn:0: ";
  for (const std::string& expected :
       {file0 + "template tree: Icons child 0 (Bubble) has no child Icon",
        file0 + "wish bubble without icon: Icons/Bubble has no sprite child Icon to show the "
                "item's picture"}) {
    EXPECT_NE(std::find(problems.begin(), problems.end(), expected), problems.end())
        << expected << "\n"
        << ::testing::PrintToString(problems);
  }
}

}  // namespace content_checker_templates
}  // namespace plimova
