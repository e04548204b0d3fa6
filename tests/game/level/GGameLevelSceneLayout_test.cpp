/*
 * Tests how a level scene arranges bought dance pads onto the children of a layout node, pairs
 * adjacent pads and tables, and finds a client's neighbours on the paired location. They also
 * cover placing the masseur, placing queued clients at per-kind mount points, and configuring or
 * hiding locations from an upgrades configuration. Each test builds a LevelSceneRig in the same
 * order: addGroups, then locations or queue places, then bind, and only then calls the level
 * method under test. The PadClub and MountClub fixtures package that setup for the pad-layout and
 * mount-point tests.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/level/ClientConfig.h"
#include "game/level/GStaffNode.h"
#include "game/level/LocationConfig.h"
#include "game/level/UpgradesConfiguration.h"
#include "game/level/WalkGrid.h"
#include "tests/support/FakeContentManager.h"
#include "tests/support/LevelTesting.h"

namespace plimova {
namespace {

using testing::levelName;
using testing::LevelSceneRig;
using testing::StandInClient;
using testing::StandInLocation;

// A layout node of the name with children at x = 100, 200, ... and y = 400.
yvo::ControlNode* addPadLayout(LevelSceneRig& rig, const char* name, int32_t children) {
  // The layout is a direct child of the level, and its children are all named "Spot". Child i sits
  // at x = 100 * (i + 1), so five children give x = 100, 200, 300, 400, 500, all at y = 400 and z
  // = 7.
  yvo::ControlNode* layout = rig.add(rig.level, name);
  for (int32_t i = 0; i < children; ++i) {
    yvo::ControlNode* spot = rig.add(layout, "Spot");
    spot->setPosition(yvo::Vector3d(100.0f * static_cast<float>(i + 1), 400.0f, 7.0f));
  }
  return layout;
}

// The bought pads (DancePad1 ..) with a template each, in a club with every layout.
struct PadClub {
  // Every bought pad starts at the origin with the PadArea template, so any later position can
  // only come from the layout. DancePad6 is added at (5, 5) to check that an unbought pad keeps
  // its place.
  explicit PadClub(int32_t bought, bool withLayouts = true) {
    rig.addGroups();
    for (int32_t i = 1; i <= bought; ++i) {
      const std::string name = "DancePad" + std::to_string(i);
      StandInLocation* pad = rig.addLocation(name.c_str(), 0.0f, 0.0f);
      pad->setTemplateName(levelName("PadArea"));
      pads.push_back(pad);
    }
    // A pad not bought stays where it is.
    unbought = rig.addLocation("DancePad6", 5.0f, 5.0f);
    // With six bought, the check on the unbought pad is skipped by clearing the pointer.
    if (bought == 6) unbought = nullptr;
    if (withLayouts) {
      addPadLayout(rig, "DancePadsLayout4", 6);
      addPadLayout(rig, "DancePadsLayout5", 5);
      addPadLayout(rig, "DancePadsLayout6", 6);
    }
    rig.bind();
    // The walk grid is loaded from a path with no setting behind it, which gives the layout tests
    // a grid whose weights come only from what arranging stamps.
    rig.level->loadWalkGrid(yvo::WString(u"no-such-setting/"));
    // The PadArea walk area gets one entry whose weight of 9 is the value read back later at the
    // first pad's cell.
    rig.level->findWalkArea(levelName("PadArea")).entries.append(WalkArea::makeEntry(0, 0, 9));
  }
  LevelSceneRig rig;
  std::vector<StandInLocation*> pads;
  StandInLocation* unbought = nullptr;
};

TEST(LevelScenePadLayout, BoughtPadsTakeTheCentredChildrenOfTheirLayout) {
  struct Row {
    int32_t bought;
    float firstX;  // x of the child the first pad takes
  };
  // 3 of 5 children: 1..3; 4 of 6 in the four-pad layout: 1..4; 6 of 6: 0..5; 2 of 6: 2..3.
  const Row rows[] = {{3, 200.0f}, {4, 200.0f}, {6, 100.0f}, {2, 300.0f}, {1, 300.0f}};
  // The expected first x follows from a start child of (children - bought) / 2. For example, 4 of
  // 6 starts at child 1, which is x = 200, and 1 of 6 starts at child 2, which is x = 300. Each
  // further pad takes the next child, 100 further right.
  for (const Row& row : rows) {
    PadClub club(row.bought);
    club.rig.level->arrangeDancePads();
    for (int32_t i = 0; i < row.bought; ++i) {
      const yvo::Vector3d& at = club.pads[static_cast<uint32_t>(i)]->getPosition();
      EXPECT_EQ(at.x, row.firstX + 100.0f * static_cast<float>(i)) << row.bought << " pad " << i;
      EXPECT_EQ(at.y, 400.0f);
      EXPECT_EQ(at.z, 7.0f);
    }
    if (club.unbought) {
      EXPECT_EQ(club.unbought->getPosition().x, 5.0f) << row.bought;
    }
    // The walk grid is stamped at the new places and the pairs are rebuilt.
    const int32_t cell = club.rig.level->getCellSize();
    // The cell size divides the pad position below, so a zero size would make the cell lookup
    // meaningless.
    ASSERT_GT(cell, 0);
    const auto& first = club.pads[0]->getPosition();
    EXPECT_EQ(club.rig.level->getWalkGrid().getWeight(static_cast<int32_t>(first.x) / cell,
                                                      static_cast<int32_t>(first.y) / cell),
              9u)
        << row.bought;
    // Pads pair two by two, so 3 bought give 1 pair, 6 give 3, and 1 gives none.
    EXPECT_EQ(club.rig.level->getPadPairs().size(), static_cast<uint32_t>(row.bought / 2))
        << row.bought;
  }
}

TEST(LevelScenePadLayout, WithoutALayoutOrWithTooFewSpotsNothingMoves) {
  for (bool tooFew : {false, true}) {
    PadClub club(3, false);
    // The too-few case adds a five-pad layout with only two spots after bind, for three bought
    // pads.
    if (tooFew) addPadLayout(club.rig, "DancePadsLayout5", 2);
    club.rig.level->arrangeDancePads();
    for (StandInLocation* pad : club.pads) EXPECT_EQ(pad->getPosition().x, 0.0f) << tooFew;
    EXPECT_TRUE(club.rig.level->getPadPairs().empty());
    // The pads stay at the origin, so a weight of 0 at cell (0, 0) shows the walk area was not
    // stamped.
    EXPECT_EQ(club.rig.level->getWalkGrid().getWeight(0, 0), 0u);
  }
}

TEST(LevelScenePadPairs, PairsNeedBothPadsAndListNeighbours) {
  LevelSceneRig rig;
  rig.addGroups();
  StandInLocation* a = rig.addLocation("DancePad1", 100.0f, 100.0f);
  StandInLocation* b = rig.addLocation("DancePad2", 300.0f, 100.0f);
  // DancePad3 has no DancePad4 to pair with, and it gets no bounds, so it forms no pair.
  rig.addLocation("DancePad3", 500.0f, 100.0f);
  StandInLocation* t1 = rig.addLocation("MassageTable1", 100.0f, 300.0f);
  StandInLocation* t2 = rig.addLocation("MassageTable2", 200.0f, 300.0f);
  // The bounds act as half extents around the position in the pair rectangle below.
  for (StandInLocation* pad : {a, b, t1, t2}) pad->setBounds(yvo::Vector3d(80.0f, 40.0f, 0.0f));
  rig.bind();
  rig.level->rebuildPadPairs();
  const auto& pairs = rig.level->getPadPairs();
  ASSERT_EQ(pairs.size(), 2u);
  EXPECT_EQ(pairs[0].padA, a);
  EXPECT_EQ(pairs[0].padB, b);
  // The rectangle is 100 - 80 = 20 and 300 + 80 = 380 in x, and 100 - 40 = 60 and 100 + 40 = 140
  // in y.
  EXPECT_EQ(pairs[0].minX, 20.0f);
  EXPECT_EQ(pairs[0].minY, 60.0f);
  EXPECT_EQ(pairs[0].maxX, 380.0f);
  EXPECT_EQ(pairs[0].maxY, 140.0f);
  EXPECT_EQ(pairs[1].padA, t1);
  auto* onA = rig.addClient("X", a);
  auto* onB1 = rig.addClient("Y", b);
  auto* onB2 = rig.addClient("Z", b);
  // Neighbours are the clients on the other location of the pair, in the order they were added.
  // The client on a itself is not included.
  const yvo::Array<GClientNode*> neighbours = rig.level->findNeighbours(onA);
  ASSERT_EQ(neighbours.size(), 2u);
  EXPECT_EQ(neighbours[0], onB1);
  EXPECT_EQ(neighbours[1], onB2);
  // t2 is paired with t1, but nobody stands on t1, so there are no neighbours.
  EXPECT_TRUE(rig.level->findNeighbours(rig.addClient("Q", t2)).empty());
  // Rebuilding empties the list first.
  rig.level->rebuildPadPairs();
  EXPECT_EQ(rig.level->getPadPairs().size(), 2u);
}

TEST(LevelSceneMasseur, TheMasseurTakesAFreePlaceOrNoneAtAll) {
  LevelSceneRig rig;
  rig.addGroups();
  StandInLocation* place = rig.addQueuePlace("Masseur");
  place->setPosition(yvo::Vector3d(320.0f, 240.0f, 5.0f));
  rig.bind();
  rig.addStaffType<GStaffNode>("Masseur1", "MasseurTemplate");
  // The staff type is registered as Masseur1, yet the node it makes is named Masseur, hangs under
  // the characters group, and takes the free place's position.
  rig.level->setMasseur(levelName("Masseur1"));
  ASSERT_EQ(rig.level->getStaff().size(), 1u);
  GStaffNode* masseur = rig.level->getStaff()[0];
  EXPECT_EQ(masseur->getName(), levelName("Masseur"));
  EXPECT_EQ(masseur->getParent(), rig.characters);
  EXPECT_EQ(masseur->getPosition().x, 320.0f);
  EXPECT_EQ(masseur->getPosition().z, 5.0f);
  EXPECT_TRUE(masseur->isVisible());

  // Every masseur place busy: the old one goes and no new one comes.
  rig.addClient("C", place);
  // The retained reference keeps the old masseur alive after it is removed, so its detached parent
  // can still be checked.
  yvo::RefPointer<GStaffNode> old = yvo::RefPointer<GStaffNode>::retain(masseur);
  rig.level->setMasseur(levelName("Masseur1"));
  EXPECT_TRUE(rig.level->getStaff().empty());
  EXPECT_EQ(old->getParent(), nullptr);
  // An unknown type makes nobody either.
  rig.level->setMasseur(levelName("NoSuchMasseur"));
  EXPECT_TRUE(rig.level->getStaff().empty());
}

TEST(LevelSceneUpgrades, ALocationWithoutABoughtStepDisappears) {
  LevelSceneRig rig;
  rig.addGroups();
  StandInLocation* bar = rig.addLocation("Bar", 0.0f, 0.0f);
  rig.bind();
  LevelLocationType type;
  type.place = levelName("Bar");
  type.color = 4;
  rig.config->locationTypes.append(type);
  // Without an upgrades configuration, Bar has no bought step, yet its location type still gives
  // it colour 4 and it stays bound to the level scene.
  rig.level->applyLocationUpgrades(nullptr);
  EXPECT_FALSE(bar->isVisible());
  EXPECT_FALSE(bar->getEnabled());
  EXPECT_EQ(bar->getLocationConfig(), nullptr);
  EXPECT_EQ(bar->getTemplateName(), -1);
  EXPECT_EQ(bar->getColor(), 4);
  EXPECT_EQ(bar->getLevelScene(), rig.level);
}

// Two queue places whose clients stand at (10, 20) from them, dancers at (15, 15), and act at
// (1, 2) turned by 10 degrees, dancers at (4, 6) turned by 15.
struct MountClub {
  // Both places share one config. Standing clients of kind Dancer get (10, 20) + (5, -5) = (15,
  // 15). In action, Dancers get (1 + 3, 2 + 4) = (4, 6), turned by 10 + 5 = 15. The z of the
  // action vectors is the turn.
  MountClub() {
    rig.addGroups();
    entrance = rig.addQueuePlace();
    entrance->setPosition(yvo::Vector3d(600.0f, 100.0f, 0.0f));
    next = rig.addQueuePlace();
    next->setPosition(yvo::Vector3d(600.0f, 200.0f, 0.0f));
    rig.bind();
    config = yvo::RefPointer<LocationConfig>::adopt(new LocationConfig());
    config->clientMountPoint = yvo::Vector2d(10.0f, 20.0f);
    config->clientMountOffsets.findOrInsert(levelName("Dancer"), yvo::Vector2d(5.0f, -5.0f));
    config->actionClientMountPoint = yvo::Vector3d(1.0f, 2.0f, 10.0f);
    config->actionClientMountOffsets.findOrInsert(levelName("Dancer"),
                                                  yvo::Vector3d(3.0f, 4.0f, 5.0f));
    for (StandInLocation* place : {entrance, next}) place->setLocationConfig(config.get());
  }
  StandInClient* clientOfKind(const char* kind) {
    StandInClient* client = rig.addClient("C", next);
    // An empty kind leaves the client without client data, so no kind-specific offset can apply.
    if (*kind) {
      auto clientConfig = yvo::RefPointer<ClientConfig>::adopt(new ClientConfig());
      clientConfig->name = levelName(kind);
      client->setClientData(clientConfig.get(), nullptr, nullptr);
    }
    // The client waits at the second place while the entrance is empty, which is the gap
    // compactQueue closes.
    client->setClientState(kClientWaitingForPlace);
    return client;
  }
  LevelSceneRig rig;
  StandInLocation* entrance = nullptr;
  StandInLocation* next = nullptr;
  yvo::RefPointer<LocationConfig> config;
};

TEST(LevelSceneMountPoints, AClientStandsAtThePointOfItsKind) {
  struct Row {
    const char* kind;
    float x;
    float y;
  };
  // Dancer lands at (600 + 15, 100 + 15). Other and no kind use the plain point (600 + 10, 100 +
  // 20).
  const Row rows[] = {{"Dancer", 615.0f, 115.0f}, {"Other", 610.0f, 120.0f}, {"", 610.0f, 120.0f}};
  for (const Row& row : rows) {
    MountClub club;
    StandInClient* client = club.clientOfKind(row.kind);
    // Closing the gap at the entrance places the client there.
    club.rig.level->compactQueue(false);
    ASSERT_EQ(client->getLocation(), club.entrance) << row.kind;
    EXPECT_EQ(client->getPosition().x, row.x) << row.kind;
    EXPECT_EQ(client->getPosition().y, row.y) << row.kind;
    // Depth follows y + 0.1 * x, for example 115 + 61.5 = 176.5 for the Dancer. Float rounding is
    // why this check uses EXPECT_FLOAT_EQ.
    EXPECT_FLOAT_EQ(client->getPosition().z, row.y + 0.1f * row.x) << row.kind;
  }
}

TEST(LevelSceneMountPoints, InActionTheKindMovesAndTurnsTheClient) {
  MountClub club;
  StandInClient* dancer = club.clientOfKind("Dancer");
  EXPECT_EQ(club.entrance->getActionClientMountPoint(dancer), yvo::Vector2d(4.0f, 6.0f));
  EXPECT_EQ(club.entrance->getActionClientRotation(dancer), 15.0f);
  StandInClient* other = club.clientOfKind("Other");
  EXPECT_EQ(club.entrance->getActionClientMountPoint(other), yvo::Vector2d(1.0f, 2.0f));
  EXPECT_EQ(club.entrance->getActionClientRotation(other), 10.0f);
  // With no client, the plain mount point is returned.
  EXPECT_EQ(club.entrance->getClientMountPoint(nullptr), yvo::Vector2d(10.0f, 20.0f));
}

TEST(LevelScenePadPairs, AClickAreaOfThePadsTemplateReplacesItsBounds) {
  LevelSceneRig rig;
  // A template collection is installed so that setting PadArea below gives each pad a template
  // root to hold a ClickArea.
  rig.manager.templates = yvo::RefPointer<yvo::TemplateCollectionNode>::adopt(
      new yvo::TemplateCollectionNode(rig.context, nullptr, &rig.manager));
  rig.addGroups();
  StandInLocation* a = rig.addLocation("DancePad1", 100.0f, 100.0f);
  StandInLocation* b = rig.addLocation("DancePad2", 300.0f, 100.0f);
  rig.bind();
  struct Area {
    StandInLocation* pad;
    yvo::Vector3d at;
    yvo::Vector3d size;
  };
  for (const Area& area :
       {Area{a, yvo::Vector3d(-30.0f, -20.0f, 0.0f), yvo::Vector3d(60.0f, 40.0f, 0.0f)},
        Area{b, yvo::Vector3d(-10.0f, -50.0f, 0.0f), yvo::Vector3d(20.0f, 120.0f, 0.0f)}}) {
    // Bounds far larger than the click area, which alone must count.
    area.pad->setBounds(yvo::Vector3d(500.0f, 500.0f, 0.0f));
    area.pad->setTemplateName(levelName("PadArea"));
    ASSERT_NE(area.pad->getTemplateRoot(), nullptr);
    // The pair rectangle uses the click area from the position plus at up to the position plus at
    // plus size, and ignores the 500-unit bounds.
    yvo::ControlNode* click = rig.add(area.pad->getTemplateRoot(), "ClickArea");
    click->setPosition(area.at);
    click->setBounds(area.size);
  }
  rig.level->rebuildPadPairs();
  ASSERT_EQ(rig.level->getPadPairs().size(), 1u);
  const PadPair& pair = rig.level->getPadPairs()[0];
  // a's click area spans x 70..130 and y 80..120. b's spans x 290..310 and y 50..170. Their union
  // gives the four expected values.
  EXPECT_EQ(pair.minX, 70.0f);
  EXPECT_EQ(pair.minY, 50.0f);
  EXPECT_EQ(pair.maxX, 310.0f);
  EXPECT_EQ(pair.maxY, 170.0f);
}

// An upgrades configuration of the text with the free steps of level 1 current.
yvo::RefPointer<UpgradesConfiguration> upgradesOf(const std::string& text) {
  auto upgrades = yvo::RefPointer<UpgradesConfiguration>::adopt(new UpgradesConfiguration());
  yvo::IXmlStreamReader* reader = yvo::testing::readerOnFirstElement(text);
  upgrades->load(*reader);
  // The reader is released once load has read it.
  reader->release();
  upgrades->loadOwned(1, "Level1");
  return upgrades;
}

// All four lines cost 0 at level 1. Bar has no Type, so its step installs nothing.
const char kMachineUpgrades[] = R"(<Upgrades><Level Index="1"><Locations>
  <U Name="EnergyDrinkMachine" Type="EnergyDrinkMachine3" Price="0"/>
  <U Name="SandwichMachine" Type="SandwichMachine3" Price="0"/>
  <U Name="DancePad1" Type="DancePad1" Price="0"/>
  <U Name="Bar" Price="0"/>
</Locations></Level></Upgrades>)";

TEST(LevelSceneUpgrades, LevelThreeMachinesAreReplacedOnlyWhilePlaying) {
  struct Expect {
    const char* location;
    const char* templateName;  // "" for none
    const char* config;        // "" for none
  };
  struct Row {
    int32_t pauseMode;
    std::vector<Expect> expects;
  };
  // Playing (pause mode 0) moves the level 3 machines onto the numbered locations with _1 and _2
  // templates. Pause mode 1 keeps them on the base locations.
  const Row rows[] = {
      {0,
       {{"EnergyDrinkMachine", "", ""},
        {"EnergyDrinkMachine2_1", "EnergyDrinkMachine2_1", "EnergyDrinkMachine3"},
        {"EnergyDrinkMachine2_2", "EnergyDrinkMachine2_2", "EnergyDrinkMachine3"},
        {"SandwichMachine", "SandwichMachine3_1", "SandwichMachine3"},
        {"SandwichMachine2", "SandwichMachine3_2", "SandwichMachine3"}}},
      // The shop's view shows each machine as its own line has it.
      {1,
       {{"EnergyDrinkMachine", "EnergyDrinkMachine3", "EnergyDrinkMachine3"},
        {"EnergyDrinkMachine2_1", "", ""},
        {"EnergyDrinkMachine2_2", "", ""},
        {"SandwichMachine", "SandwichMachine3", "SandwichMachine3"},
        {"SandwichMachine2", "", ""}}},
  };
  // Here -1 stands for no template and no config, matching what an unconfigured location reports.
  auto nameOrNone = [](const char* text) { return *text ? levelName(text) : -1; };
  for (const Row& row : rows) {
    LevelSceneRig rig;
    rig.addGroups();
    for (const Expect& expect : row.expects) rig.addLocation(expect.location, 0.0f, 0.0f);
    rig.bind();
    rig.addLocationType("EnergyDrinkMachine3");
    rig.addLocationType("SandwichMachine3");
    rig.level->setPaused(row.pauseMode);
    auto upgrades = upgradesOf(kMachineUpgrades);
    rig.level->applyLocationUpgrades(upgrades.get());
    for (uint32_t i = 0; i < row.expects.size(); ++i) {
      const Expect& expect = row.expects[i];
      // This relies on getLocations keeping the order in which the locations were added.
      GLocationNode* location = rig.level->getLocations()[i];
      const std::string what = std::to_string(row.pauseMode) + " " + expect.location;
      EXPECT_EQ(location->getTemplateName(), nameOrNone(expect.templateName)) << what;
      LocationConfig* config = location->getLocationConfig();
      EXPECT_EQ(config ? config->name : -1, nameOrNone(expect.config)) << what;
      // Visibility and enabled state both track whether a config was assigned.
      EXPECT_EQ(location->isVisible(), config != nullptr) << what;
      EXPECT_EQ(location->getEnabled(), config != nullptr) << what;
    }
  }
}

TEST(LevelSceneUpgrades, OnlyALocationWithABoughtStepIsConfigured) {
  LevelSceneRig rig;
  rig.addGroups();
  StandInLocation* pad = rig.addLocation("DancePad1", 0.0f, 0.0f);
  // A line whose step installs nothing, and no line at all.
  StandInLocation* bar = rig.addLocation("Bar", 0.0f, 0.0f);
  StandInLocation* sofa = rig.addLocation("Sofa", 0.0f, 0.0f);
  rig.bind();
  // The location type returned here is the exact config object expected on the pad.
  LocationConfig* padType = rig.addLocationType("DancePad1");
  auto upgrades = upgradesOf(kMachineUpgrades);
  rig.level->setPaused(0);
  rig.level->applyLocationUpgrades(upgrades.get());
  EXPECT_EQ(pad->getLocationConfig(), padType);
  // The template name comes from the line's Type, DancePad1.
  EXPECT_EQ(pad->getTemplateName(), levelName("DancePad1"));
  EXPECT_TRUE(pad->isVisible());
  EXPECT_TRUE(pad->getEnabled());
  // Bar's line installs nothing and Sofa has no line. Both end up unconfigured and hidden but stay
  // bound to the level scene.
  for (StandInLocation* unbought : {bar, sofa}) {
    EXPECT_EQ(unbought->getLocationConfig(), nullptr);
    EXPECT_EQ(unbought->getTemplateName(), -1);
    EXPECT_FALSE(unbought->isVisible());
    EXPECT_FALSE(unbought->getEnabled());
    EXPECT_EQ(unbought->getLevelScene(), rig.level);
  }
}

}  // namespace
}  // namespace plimova
