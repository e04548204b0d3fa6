#include <gtest/gtest.h>

#include "engine/device/files/CFilesManager.h"
#include "engine/device/files/IXmlStreamReader.h"
#include "engine/foundation/RefCounted.h"
#include "game/map/GMapPathCollection.h"
#include "game/tutorial/GTutorialHint.h"
#include "game/tutorial/GTutorialScript.h"

namespace plimova {
namespace {

using namespace yvo;

// The map tutorial reads whole through the game's own tutorial reader: two hints, each with
// its text, an action and the heroine, the second pointing at the button of the next level (1.2,
// the first being won when it shows), its window above the level row and Play.
TEST(MapContent, TutorialReadsThroughTheTutorialReader) {
  auto manager = RefPointer<CFilesManager>::adopt(new CFilesManager());
  manager->mountArchive(WString(YVO_ASSETS_DIR), nullptr);
  IXmlStreamReader* reader = manager->openXmlReaderAt(u"levels/tutorials/MapLevel1.xml");
  ASSERT_NE(reader, nullptr);
  auto script = RefPointer<GTutorialScript>::adopt(new GTutorialScript());
  script->read(*reader, nullptr);
  reader->release();

  ASSERT_EQ(script->hints.size(), 2u);
  EXPECT_EQ(script->hints[0]->text, WString(u"%Map_Tutorial1%"));
  EXPECT_EQ(script->hints[1]->text, WString(u"%Map_Tutorial2%"));
  for (uint32_t i = 0; i < script->hints.size(); ++i) {
    EXPECT_EQ(script->hints[i]->actions.size(), 1u) << i;
    // The heroine fills the plain window's left part, as in the club; her 90 x 156 picture
    // stays on the screen.
    ASSERT_TRUE(script->hints[i]->hasHeroinePosition) << i;
    const Vector3d& velna = script->hints[i]->heroinePosition;
    EXPECT_GE(velna.x, 0.0f) << i;
    EXPECT_GE(velna.y, 0.0f) << i;
    EXPECT_LE(velna.x + 90.0f, 1024.0f) << i;
    EXPECT_LE(velna.y + 156.0f, 768.0f) << i;
  }
  EXPECT_EQ(script->hints[0]->arrows.size(), 0u);
  ASSERT_EQ(script->hints[1]->arrows.size(), 1u);
  // The second level button spans x 259..319 and the row starts at y 682; the window is
  // 460 x 156 from its position.
  EXPECT_GE(script->hints[1]->arrows[0].position.x, 259.0f);
  EXPECT_LE(script->hints[1]->arrows[0].position.x, 319.0f);
  // In front of the map picture and of the buttons (depth 10), or it is never seen.
  EXPECT_GT(script->hints[1]->arrows[0].position.z, 10.0f);
  for (uint32_t i = 0; i < script->hints.size(); ++i) {
    EXPECT_LE(script->hints[i]->position.y + 156.0f, 682.0f) << i;
  }
  EXPECT_EQ(script->forcedItems.size(), 0u);
}

// Every path file of the map reads to its closing tag through the game's path reader, with
// paths that travellers can start on.
TEST(MapContent, PathFilesReadThroughThePathReader) {
  auto manager = RefPointer<CFilesManager>::adopt(new CFilesManager());
  manager->mountArchive(WString(YVO_ASSETS_DIR), nullptr);
  for (const char16_t* file : {u"scenes/MapCarPaths.xml", u"scenes/MapScooterPaths.xml",
                               u"scenes/MapPlanePaths.xml", u"scenes/MapHumanPaths.xml"}) {
    SCOPED_TRACE(String(file).c_str());
    IXmlStreamReader* reader = manager->openXmlReaderAt(file);
    ASSERT_NE(reader, nullptr);
    auto paths = RefPointer<GMapPathCollection>::adopt(new GMapPathCollection());
    EXPECT_TRUE(paths->load(*reader));
    reader->release();
    ASSERT_GE(paths->getPathCount(), 1u);
    for (uint32_t i = 0; i < paths->getPathCount(); ++i) {
      EXPECT_GE(paths->getPath(i)->points.size(), 2u) << i;
    }
  }
}

}  // namespace
}  // namespace plimova
