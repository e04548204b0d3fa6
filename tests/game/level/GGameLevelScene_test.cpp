/*
 * Covers GGameLevelScene as a scene node: its type identity, the mini-game tables read whenever a
 * level is made, cloning and binding of its locations and characters nodes, and the references it
 * holds to configurations. In debug mode only, F1 cycles the editor through modes 0, 1 and 2. F2
 * saves the walk grid while the editor is on, and in mode 2 the mouse selects a location and
 * paints its walk area. The overlay tests record the video driver's calls to check what each mode
 * draws.
 */
#include "game/level/GGameLevelScene.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/device/core/CEventInput.h"
#include "engine/scene/IEventTarget.h"
#include "engine/video/CQuadBatcher.h"
#include "game/level/LevelConfig.h"
#include "game/level/MiniGameConfiguration.h"
#include "game/level/ObjectConfigurations.h"
#include "tests/game/level/LevelTesting.h"
#include "tests/support/MiniGameFilesTesting.h"
#include "tests/support/RecordingVideoDriver.h"
#include "tests/support/SceneTesting.h"

namespace plimova {
namespace {

using testing::DebugShell;
using testing::LevelRig;
using testing::nameId;
using testing::WalkGridBytes;
using yvo::test::RecordedCall;
using yvo::test::RecordingVideoDriver;

constexpr int32_t kF1 = 0x70;
constexpr int32_t kF2 = 0x71;

// Builds a mouse event of the given type at (x, y) and dispatches it to the children first, then
// to the level; returns whether it was handled.
template <typename Event>
bool sendMouse(GGameLevelScene& level, int32_t x, int32_t y) {
  auto event = yvo::RefPointer<Event>::adopt(new Event(x, y));
  return level.handle(yvo::kDispatchChildrenThenSelf, event.get());
}

TEST(GGameLevelSceneTest, IsASceneOfItsOwnKindAndClass) {
  LevelRig rig;
  GGameLevelScene& level = *rig.level;
  // The level answers isKindOf for its own type id 1141 and each listed id, but not for 1146.
  for (int32_t kind : {1141, 6, 5, 0}) EXPECT_TRUE(level.isKindOf(kind)) << kind;
  EXPECT_FALSE(level.isKindOf(1146));
  EXPECT_EQ(level.getTypeId(), 1141);
  EXPECT_EQ(level.getClassName(), yvo::WString(u"GGameLevelScene"));
  EXPECT_EQ(level.getTypeName(), yvo::WString(u"GGameLevelScene"));
  EXPECT_EQ(level.getPeriod(), 20u);
  EXPECT_EQ(level.getEditorMode(), GGameLevelScene::kEditorOff);
  // The level shares ControlNode's property table object rather than having one of its own.
  EXPECT_EQ(&level.getPropertyTable(), &yvo::ControlNode::propertyTable());
}

TEST(GGameLevelSceneTest, MakingALevelLoadsTheThreeMiniGameTablesRoulFirst) {
  testing::ConfigurationDevice device;
  device.files->put(testing::kRoulFile,
                    "<MiniGame><level><angle1 value=\"12\"/></level></MiniGame>");
  // An empty <level/> still counts as an entry, which is why dance has two.
  device.files->put(testing::kDanceFile,
                    "<MiniGame><level><speed value=\"300\"/></level><level/></MiniGame>");
  device.files->put(testing::kBallsFile,
                    "<MiniGame><level><ImageFilenames value=\"a.png\"/></level></MiniGame>");
  {
    LevelRig rig;
    ASSERT_EQ(MiniGameConfiguration::roul().size(), 1u);
    EXPECT_EQ(MiniGameConfiguration::roul()[0].angle1, 12);
    ASSERT_EQ(MiniGameConfiguration::dance().size(), 2u);
    EXPECT_EQ(MiniGameConfiguration::dance()[0].speed, 300.0f);
    ASSERT_EQ(MiniGameConfiguration::ball().size(), 1u);
    EXPECT_EQ(MiniGameConfiguration::ball()[0].imageFilenames[0], yvo::String("a.png"));
  }
  // Each level made reads them again, in the order roulette, dance, balls.
  device.files->files.clear();
  ::testing::internal::CaptureStdout();
  { LevelRig rig; }
  // Missing files each log one error line ending in CR LF.
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "ERR: Unable to find configuration for the minigame: "
            "levels/minigames/roul/MiniGameConfiguration.xml\r\n"
            "ERR: Unable to find configuration for the minigame: "
            "levels/minigames/dance/MiniGameConfiguration.xml\r\n"
            "ERR: Unable to find configuration for the minigame: "
            "levels/minigames/balls/MiniGameConfiguration.xml\r\n");
  // The tables are replaced rather than kept, so all three are empty after the failed reads.
  EXPECT_TRUE(MiniGameConfiguration::roul().empty());
  EXPECT_TRUE(MiniGameConfiguration::dance().empty());
  EXPECT_TRUE(MiniGameConfiguration::ball().empty());
}

TEST(GGameLevelSceneTest, ACloneIsALevelSceneWithItsChildrenBound) {
  LevelRig rig;
  rig.addLocation(10.0f, 10.0f, "Clone_A");
  rig.addLocation(50.0f, 10.0f, "Clone_B");
  // clone returns a new node, adopted here. The copy is already bound: it lists both locations
  // under its own new locations node.
  auto copy = yvo::RefPointer<yvo::BaseNode>::adopt(rig.level->clone(nullptr, nullptr));
  auto* level = yvo::kind_cast<GGameLevelScene>(copy.get());
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->getClassName(), yvo::WString(u"GGameLevelScene"));
  ASSERT_NE(level->getLocationsNode(), nullptr);
  EXPECT_NE(level->getLocationsNode(), rig.locations);
  EXPECT_EQ(level->getLocations().size(), 2u);
  EXPECT_NE(level->getCharactersNode(), nullptr);
}

TEST(GGameLevelSceneTest, BindingListsOnlyLocationsUnderTheLocationsNode) {
  LevelRig rig;
  rig.addLocation(10.0f, 10.0f, "Bind_A");
  rig.addControl("Stray");  // a control beside, not a location
  // A plain ControlNode under the locations node is skipped as well, since only location nodes are
  // listed.
  auto* plain = new yvo::ControlNode(rig.context, rig.locations, nullptr);
  plain->release();
  rig.addLocation(30.0f, 10.0f, "Bind_B");
  rig.level->bindChildren();
  ASSERT_EQ(rig.level->getLocations().size(), 2u);
  // Locations are listed in the order they were added.
  EXPECT_EQ(rig.level->getLocations()[0]->getTemplateName(), nameId("Bind_A"));
  EXPECT_EQ(rig.level->getLocations()[1]->getTemplateName(), nameId("Bind_B"));
  EXPECT_EQ(rig.level->getCharactersNode(), rig.characters);

  // Groups that are not controls are not bound.
  auto level = yvo::RefPointer<GGameLevelScene>::adopt(new GGameLevelScene(rig.context));
  // A node with the right name that is not a control is ignored, leaving no locations node.
  auto* group = new yvo::BaseNode(rig.context, level.get(), nullptr);
  group->setName(nameId("LocationsNode"));
  group->release();
  level->bindChildren();
  EXPECT_EQ(level->getLocationsNode(), nullptr);
  EXPECT_TRUE(level->getLocations().empty());
}

TEST(GGameLevelSceneTest, HoldsOneReferenceToEachConfiguration) {
  LevelRig rig;
  auto objects = yvo::RefPointer<ObjectConfigurations>::adopt(new ObjectConfigurations());
  auto level = yvo::RefPointer<LevelConfig>::adopt(new LevelConfig());
  rig.level->setObjectConfigurations(objects.get());
  rig.level->setLevelConfig(level.get());
  // A count of 2 is the test's own reference plus the level's.
  EXPECT_EQ(objects->getRefCount(), 2);
  EXPECT_EQ(level->getRefCount(), 2);
  EXPECT_EQ(rig.level->getObjectConfigurations(), objects.get());
  // Setting the same object again takes no second reference.
  rig.level->setObjectConfigurations(objects.get());
  EXPECT_EQ(objects->getRefCount(), 2);
  // Passing nullptr gives each reference back.
  rig.level->setObjectConfigurations(nullptr);
  rig.level->setLevelConfig(nullptr);
  EXPECT_EQ(objects->getRefCount(), 1);
  EXPECT_EQ(level->getRefCount(), 1);
  EXPECT_EQ(rig.level->getLevelConfig(), nullptr);
}

TEST(GGameLevelSceneTest, F1CyclesTheEditorOnlyInDebugMode) {
  LevelRig rig;
  DebugShell shell;
  // Without debug mode F1 is ignored, and the key is reported unhandled either way.
  EXPECT_FALSE(yvo::testing::sendKeyUp(rig.level.get(), kF1));
  EXPECT_EQ(rig.level->getEditorMode(), 0);

  shell.debug = true;
  // Modes run 1, 2, 0 and around again.
  const int32_t expected[] = {1, 2, 0, 1};
  for (int32_t mode : expected) {
    EXPECT_FALSE(yvo::testing::sendKeyUp(rig.level.get(), kF1));
    EXPECT_EQ(rig.level->getEditorMode(), mode);
  }
  // Other keys change nothing.
  EXPECT_FALSE(yvo::testing::sendKeyUp(rig.level.get(), 0x72));
  EXPECT_EQ(rig.level->getEditorMode(), 1);
}

TEST(GGameLevelSceneTest, F2SavesOnlyWhileTheEditorIsOn) {
  LevelRig rig;
  DebugShell shell;
  shell.debug = true;
  auto config = yvo::RefPointer<LevelConfig>::adopt(new LevelConfig());
  config->settingIndex = 4;
  rig.level->setLevelConfig(config.get());
  // In mode 0, F2 creates no file.
  yvo::testing::sendKeyUp(rig.level.get(), kF2);
  EXPECT_TRUE(rig.files->created.empty());
  yvo::testing::sendKeyUp(rig.level.get(), kF1);
  yvo::testing::sendKeyUp(rig.level.get(), kF2);
  yvo::testing::sendKeyUp(rig.level.get(), kF1);
  yvo::testing::sendKeyUp(rig.level.get(), kF2);
  // One save from mode 1 and one from mode 2, both at the path built from settingIndex 4.
  EXPECT_EQ(rig.files->created, (std::vector<std::string>{"assets/levels/setting4/wgrid.bin",
                                                          "assets/levels/setting4/wgrid.bin"}));
}

// Mode 2 with the grid of cell size 20 and one location at (200, 200), cell (10, 10).
class EditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rig_.putGrid("levels/setting1/", WalkGridBytes().header(20, 52, 39).i32(0).i32(0).text);
    ASSERT_TRUE(rig_.level->loadWalkGrid(u"levels/setting1/"));
    pad_ = rig_.addLocation(200.0f, 200.0f, "Editor_Pad");
    rig_.level->bindChildren();
    rig_.level->updateAbsoluteTransform();
    shell_.debug = true;
    // Two F1 presses in debug mode go from off through mode 1 to mode 2.
    yvo::testing::sendKeyUp(rig_.level.get(), kF1);
    yvo::testing::sendKeyUp(rig_.level.get(), kF1);
  }

  // Copies the entries of the location's area, found by its template name, into a vector for
  // comparison.
  std::vector<uint32_t> entries() {
    const WalkArea& area = rig_.level->findWalkArea(nameId("Editor_Pad"));
    return std::vector<uint32_t>(area.entries.begin(), area.entries.end());
  }

  LevelRig rig_;
  DebugShell shell_;
  GLocationNode* pad_ = nullptr;
};

TEST_F(EditorTest, TheMiddleButtonSelectsTheLocationUnderThePointer) {
  // (205, 195) is close to the location's position, so it is selected; a press far from any
  // location clears the selection.
  sendMouse<yvo::CEventInputMouseMiddleDown>(*rig_.level, 205, 195);
  EXPECT_EQ(rig_.level->getSelectedLocation(), pad_);
  sendMouse<yvo::CEventInputMouseMiddleDown>(*rig_.level, 600, 600);
  EXPECT_EQ(rig_.level->getSelectedLocation(), nullptr);
}

TEST_F(EditorTest, PaintingSetsAndClearsOneEntryPerCell) {
  // Without a selection nothing is painted.
  EXPECT_FALSE(sendMouse<yvo::CEventInputMouseLeftDown>(*rig_.level, 185, 245));
  EXPECT_EQ(rig_.level->getPainting(), 0);
  sendMouse<yvo::CEventInputMouseMiddleDown>(*rig_.level, 200, 200);

  // (185, 245) is cell (9, 12): dx -1, dy 2.
  EXPECT_TRUE(sendMouse<yvo::CEventInputMouseLeftDown>(*rig_.level, 185, 245));
  // Painting 1 means adding, 2 (below) means removing, and 0 means idle.
  EXPECT_EQ(rig_.level->getPainting(), 1);
  sendMouse<yvo::CEventInputMouseLeftUp>(*rig_.level, 185, 245);
  EXPECT_EQ(rig_.level->getPainting(), 0);
  // A second press in the same cell (9, 12) still leaves one entry, with weight 255.
  sendMouse<yvo::CEventInputMouseLeftDown>(*rig_.level, 181, 250);
  EXPECT_EQ(entries(), (std::vector<uint32_t>{WalkArea::makeEntry(-1, 2, 255)}));

  // Moving while painting adds the cells passed; moving after release adds nothing.
  sendMouse<yvo::CEventInputMouseMove>(*rig_.level, 225, 205);
  sendMouse<yvo::CEventInputMouseLeftUp>(*rig_.level, 225, 205);
  sendMouse<yvo::CEventInputMouseMove>(*rig_.level, 300, 300);
  EXPECT_EQ(entries(), (std::vector<uint32_t>{WalkArea::makeEntry(-1, 2, 255),
                                              WalkArea::makeEntry(1, 0, 255)}));

  // The right button removes; the last entry takes the removed one's place.
  EXPECT_TRUE(sendMouse<yvo::CEventInputMouseRightDown>(*rig_.level, 185, 245));
  EXPECT_EQ(rig_.level->getPainting(), 2);
  sendMouse<yvo::CEventInputMouseRightUp>(*rig_.level, 185, 245);
  EXPECT_EQ(rig_.level->getPainting(), 0);
  // Removing (-1, 2) from [(-1, 2), (1, 0)] moves (1, 0) into slot 0.
  EXPECT_EQ(entries(), (std::vector<uint32_t>{WalkArea::makeEntry(1, 0, 255)}));
  // Clearing a cell without an entry changes nothing.
  sendMouse<yvo::CEventInputMouseRightDown>(*rig_.level, 185, 245);
  EXPECT_EQ(entries(), (std::vector<uint32_t>{WalkArea::makeEntry(1, 0, 255)}));
}

TEST_F(EditorTest, EditingReplacesTheWeightOfAnEntryAndKeepsItsTopByte) {
  sendMouse<yvo::CEventInputMouseMiddleDown>(*rig_.level, 200, 200);
  // Both points fall in cell (10, 10), offset (0, 0), so the second call replaces the weight
  // instead of adding an entry.
  rig_.level->editWalkArea(yvo::Vector2d(205.0f, 205.0f), 40);
  rig_.level->editWalkArea(yvo::Vector2d(219.0f, 219.0f), 90);
  EXPECT_EQ(entries(), (std::vector<uint32_t>{WalkArea::makeEntry(0, 0, 90)}));
  // The grid changes only at the next stamping.
  EXPECT_EQ(rig_.level->getWalkGrid().getWeight(10, 10), 0u);
  rig_.level->stampWalkAreas();
  EXPECT_EQ(rig_.level->getWalkGrid().getWeight(10, 10), 90u);
}

TEST_F(EditorTest, TheMouseIsTheGamesOutsideModeTwo) {
  sendMouse<yvo::CEventInputMouseMiddleDown>(*rig_.level, 200, 200);
  yvo::testing::sendKeyUp(rig_.level.get(), kF1);  // off: selection and painting dropped
  EXPECT_EQ(rig_.level->getSelectedLocation(), nullptr);
  yvo::testing::sendKeyUp(rig_.level.get(), kF1);  // grid only
  // In mode 1 the middle and left buttons neither select nor paint.
  sendMouse<yvo::CEventInputMouseMiddleDown>(*rig_.level, 200, 200);
  sendMouse<yvo::CEventInputMouseLeftDown>(*rig_.level, 200, 200);
  EXPECT_EQ(rig_.level->getSelectedLocation(), nullptr);
  EXPECT_TRUE(entries().empty());
}

TEST_F(EditorTest, ALocationWithoutAreaGetsAnEmptyOneWhenEdited) {
  GLocationNode* bare = rig_.addLocation(400.0f, 400.0f, "Editor_Bare");
  rig_.level->updateAbsoluteTransform();
  sendMouse<yvo::CEventInputMouseMiddleDown>(*rig_.level, 400, 400);
  ASSERT_EQ(rig_.level->getSelectedLocation(), bare);
  ASSERT_TRUE(rig_.level->getWalkAreas().empty());
  // Editing with weight 0 creates the area under the location's template name but puts no entry in
  // it.
  rig_.level->editWalkArea(yvo::Vector2d(400.0f, 400.0f), 0);
  ASSERT_EQ(rig_.level->getWalkAreas().size(), 1u);
  EXPECT_EQ(rig_.level->getWalkAreas().begin()->key, nameId("Editor_Bare"));
  EXPECT_TRUE(rig_.level->getWalkAreas().begin()->value.entries.empty());
}

// Drawing.

class OverlayTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    // The recording driver keeps every call that draw makes.
    driver_ = yvo::RefPointer<RecordingVideoDriver>::adopt(RecordingVideoDriver::create());
  }

  // Leaves one quad in the batcher, so that a flush shows as a draw.
  void queueQuad() {
    yvo::BatchQuad quad;
    quad.material = &quadMaterial_;
    driver_->getQuadBatcher()->addQuad(quad);
    // Clearing after the quad is queued leaves only calls made during draw in the record.
    driver_->clearCalls();
  }

  std::vector<const RecordedCall*> draws() const {
    return driver_->callsOf(RecordedCall::kDrawPrimitives);
  }

  yvo::RefPointer<RecordingVideoDriver> driver_;
  yvo::CMaterial quadMaterial_;
};

TEST_F(OverlayTest, TheGridIsOneLineListAfterAFlushInLevelCoordinates) {
  // From mode 2, two presses go through off to mode 1, the grid-only mode.
  yvo::testing::sendKeyUp(rig_.level.get(), kF1);
  yvo::testing::sendKeyUp(rig_.level.get(), kF1);  // mode 1
  queueQuad();
  rig_.level->draw(driver_.get());
  // The flushed quad is drawn first, then the overlay's three calls.
  const std::vector<RecordedCall>& all = driver_->getCalls();
  ASSERT_GE(all.size(), 4u);
  ASSERT_EQ(draws().size(), 2u);
  // The flushed quad counts as 2 primitives; the overlay's line list is the second draw.
  EXPECT_EQ(draws()[0]->primitiveCount, 2u);
  const std::vector<RecordedCall> calls(all.end() - 4, all.end());
  EXPECT_EQ(calls[0].kind, RecordedCall::kDrawPrimitives);
  // The overlay sets an identity world transform and its own material before drawing, so its
  // vertices are in level coordinates.
  EXPECT_EQ(calls[1].kind, RecordedCall::kSetTransform);
  EXPECT_EQ(calls[1].index, yvo::kTransformWorld);
  EXPECT_TRUE(calls[1].matrix.isIdentity());
  EXPECT_EQ(calls[2].kind, RecordedCall::kSetMaterial);
  EXPECT_EQ(calls[2].material.materialType, 15);
  const RecordedCall& lines = calls[3];
  EXPECT_EQ(lines.kind, RecordedCall::kDrawPrimitives);
  EXPECT_EQ(lines.primitiveType, yvo::kPrimitiveLines);
  EXPECT_FALSE(lines.hasIndices);
  // 186 vertices make 93 lines: 39 rows need 40 horizontal lines and 52 columns need 53 vertical
  // ones.
  ASSERT_EQ(lines.vertexCount, 186u);
  EXPECT_EQ(lines.primitiveCount, 93u);
  // 40 horizontal lines across the bounds, then 53 vertical ones down them.
  EXPECT_EQ(lines.vertices[2].y, 20.0f);
  EXPECT_EQ(lines.vertices[3].x, 1040.0f);
  EXPECT_EQ(lines.vertices[79].y, 780.0f);
  EXPECT_EQ(lines.vertices[80].x, 0.0f);
  EXPECT_EQ(lines.vertices[185].x, 1040.0f);
  EXPECT_EQ(lines.vertices[185].y, 780.0f);
  // Every grid vertex has the same colour.
  for (const yvo::Vertex2D& v : lines.vertices) ASSERT_EQ(v.color.color, 0x7F00FF00u);
}

TEST_F(OverlayTest, TheAreaIsTwoRedTrianglesPerCellWithTheWeightAsAlpha) {
  sendMouse<yvo::CEventInputMouseMiddleDown>(*rig_.level, 200, 200);
  // (185, 245) is cell (9, 12), given weight 200; (205, 205) is cell (10, 10), given weight 60.
  rig_.level->editWalkArea(yvo::Vector2d(185.0f, 245.0f), 200);
  rig_.level->editWalkArea(yvo::Vector2d(205.0f, 205.0f), 60);
  driver_->clearCalls();
  rig_.level->draw(driver_.get());
  ASSERT_EQ(draws().size(), 2u);
  const RecordedCall& squares = *draws()[1];
  EXPECT_EQ(squares.primitiveType, yvo::kPrimitiveTriangles);
  // Two cells at two triangles each, three vertices per triangle. Vertices 0 to 5 cover cell (9,
  // 12) from corner (180, 240) to (200, 260), and vertex 6 starts cell (10, 10).
  ASSERT_EQ(squares.vertexCount, 12u);
  EXPECT_EQ(squares.primitiveCount, 4u);
  EXPECT_EQ(squares.vertices[0].x, 180.0f);
  EXPECT_EQ(squares.vertices[0].y, 240.0f);
  EXPECT_EQ(squares.vertices[2].x, 200.0f);
  EXPECT_EQ(squares.vertices[2].y, 260.0f);
  // The top byte of each colour is the cell's weight: 0xC8 is 200 and 0x3C is 60.
  EXPECT_EQ(squares.vertices[0].color.color, 0xC8FF0000u);
  EXPECT_EQ(squares.vertices[6].color.color, 0x3CFF0000u);
}

TEST_F(OverlayTest, AOneCellAreaAndNoSelectionDrawOnlyTheGrid) {
  driver_->clearCalls();
  rig_.level->draw(driver_.get());
  // With no selection only the grid is drawn.
  EXPECT_EQ(draws().size(), 1u);
  sendMouse<yvo::CEventInputMouseMiddleDown>(*rig_.level, 200, 200);
  rig_.level->editWalkArea(yvo::Vector2d(205.0f, 205.0f), 60);
  driver_->clearCalls();
  rig_.level->draw(driver_.get());
  // A selected location whose area has one entry still adds no square draw.
  EXPECT_EQ(draws().size(), 1u);
}

TEST_F(OverlayTest, TheSceneDrawsItselfOverTheLevelOnlyWhileTheEditorIsOn) {
  auto entriesOfScene = [&] {
    yvo::RenderList list;
    rig_.level->collectRenderables(list);
    std::vector<float> depths;
    for (const yvo::RenderEntry& entry : list) {
      if (entry.node == rig_.level.get()) depths.push_back(entry.z);
    }
    return depths;
  };
  // With the editor on, the level adds one entry of its own at depth -100.
  EXPECT_EQ(entriesOfScene(), (std::vector<float>{-100.0f}));
  rig_.level->setChildrenClipped(true);
  EXPECT_EQ(entriesOfScene(), (std::vector<float>{0.0f}));  // the control's own clip entry
  rig_.level->setChildrenClipped(false);
  rig_.level->setVisible(false);
  // A hidden level adds no entry of its own.
  EXPECT_TRUE(entriesOfScene().empty());
  rig_.level->setVisible(true);
  yvo::testing::sendKeyUp(rig_.level.get(), kF1);  // off
  // With the editor off the level adds no entry, and draw makes no draw calls.
  EXPECT_TRUE(entriesOfScene().empty());
  driver_->clearCalls();
  rig_.level->draw(driver_.get());
  EXPECT_TRUE(draws().empty());
}

}  // namespace
}  // namespace plimova
