/*
 * Tests how a client shows its state: heart icons and the effects their changes spawn, heart
 * capacity, the action panel that offers variants of a wished resource with one right button, wish
 * and click icons, and hearts that fly to it from a giving neighbour. The fixture loads inline
 * object configurations, adds one pad offering DsDance and two dance-floor pads sharing a
 * DancePad1 config, and fills a template collection from which each client builds its displays in
 * OnPostSceneNodeInit. Random sources are seeded so that the right button can be predicted.
 * Helpers read visible heart icon states, count change effects, load hearts through loadState and
 * click panel buttons by sending a click-finished event. Some tests clear the manager's templates
 * around one call to reach the paths without a panel.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/foundation/CRandom.h"
#include "engine/foundation/CScheduler.h"
#include "engine/scene/CEngineServices.h"
#include "engine/scene/CEventNode.h"
#include "engine/scene/NodeState.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "game/level/ClientConfig.h"
#include "game/level/ClientWishList.h"
#include "game/level/GClientNode.h"
#include "game/level/LevelConfig.h"
#include "game/level/LocationConfig.h"
#include "game/level/ObjectConfigurations.h"
#include "game/level/ResourceConfig.h"
#include "game/widgets/GHipHopHeartsNode.h"
#include "game/widgets/GMagnetMovableNode.h"
#include "tests/support/FakeContentManager.h"
#include "tests/support/LevelTesting.h"
#include "tests/support/SceneTesting.h"

namespace plimova {
namespace {

using testing::levelName;

// The three variant resources give 2 hearts for a right pick and 0.5 for a wrong one. DsImpatient
// starts with 2 hearts and loses one per second at a scene, so 25 updates of 20 ms take half a
// heart.
const char* const kDisplayObjects = R"(<ObjectConfigurations>
  <Resource><Name Value="DsDance"/></Resource>
  <Resource><Name Value="DsSalsa"/><MiniGameHeartsBoost Value="2"/>
    <MiniGameHeartsBoostFail Value="0.5"/><MiniGameServedByStaffTime Value="700"/></Resource>
  <Resource><Name Value="DsTango"/><MiniGameHeartsBoost Value="2"/>
    <MiniGameHeartsBoostFail Value="0.5"/></Resource>
  <Resource><Name Value="DsWaltz"/><MiniGameHeartsBoost Value="2"/>
    <MiniGameHeartsBoostFail Value="0.5"/></Resource>
  <Resource><Name Value="DsPolka"/></Resource>
  <Client><Name Value="HipHop"/></Client>
  <Client><Name Value="DsImpatient"/><InitialHearts Value="2"/><SecondsPerHeartScene Value="1"/>
    <ResourceTimings><Resource Name="DsDance" ServedByStaffTime="2000" ServedBySelfTime="5000"/>
    </ResourceTimings></Client>
  <Client><Name Value="DsGirl"/><SecondsPerHeartQueue Value="1000"/>
    <ResourceTimings><Resource Name="DsDance" ServedByStaffTime="2000" ServedBySelfTime="5000"/>
    </ResourceTimings></Client>
</ObjectConfigurations>)";

// Every heart icon and the change effect get all three states, so any of them can be entered.
const char* const kIconStates[] = {"Full", "Medium", "Empty"};

// Clients made with the level's templates: five heart icons, the heart change effect, the
// wish icons and the two action panels.
class ClientDisplayTest : public ::testing::Test {
 protected:
  // The engine's random source is seeded so each run draws the same numbers.
  void SetUp() override {
    yvo::CEngineServices::getInstance()->getRandom()->seed(77);
    yvo::IXmlStreamReader* reader = yvo::testing::readerOnFirstElement(kDisplayObjects);
    rig_.objects->load(*reader);
    reader->release();
    rig_.addGroups();
    // pad_ is the plain place for orders; it offers DsDance only.
    pad_ = rig_.addLocation("DsPad", 100.0f, 200.0f);
    ProvidedResource dance;
    dance.resource = levelName("DsDance");
    padConfig_->providedResources.append(dance);
    pad_->setLocationConfig(padConfig_.get());
    // Both floor pads share one config named DancePad1, at x 100 and x 300 with y 300.
    floorConfig_->name = levelName("DancePad1");
    floorA_ = rig_.addLocation("DancePad1", 100.0f, 300.0f);
    floorA_->setLocationConfig(floorConfig_.get());
    floorB_ = rig_.addLocation("DancePad2", 300.0f, 300.0f);
    floorB_->setLocationConfig(floorConfig_.get());
    // The node that flying hearts are put under, added before bind like the pads.
    effectsHolder_ = rig_.add(rig_.level, "EffectsHolder");
    rig_.bind();
    rig_.level->rebuildPadPairs();
    rig_.level->setSceneManager(&rig_.manager, rig_.level);

    templates_ = yvo::RefPointer<yvo::TemplateCollectionNode>::adopt(
        new yvo::TemplateCollectionNode(rig_.context, nullptr, &rig_.manager));
    rig_.manager.templates = templates_;
    yvo::BaseNode* hearts = rig_.add<yvo::BaseNode>(templates_.get(), "ClientHearts");
    // Six icons spaced 10 units apart, one more than the default capacity of 5, so
    // setHeartCapacity(6) has an icon to show.
    for (int32_t i = 0; i < 6; ++i) {
      yvo::BaseNode* icon = rig_.add<yvo::BaseNode>(hearts, "Heart");
      icon->setPosition(yvo::Vector3d(10.0f * static_cast<float>(i), 0.0f, 0.0f));
      for (const char* state : kIconStates)
        yvo::testing::giveTimedState(icon, levelName(state), 10);
    }
    yvo::BaseNode* effect = rig_.add<yvo::BaseNode>(templates_.get(), "Heart051Effect");
    for (const char* state : kIconStates)
      yvo::testing::giveTimedState(effect, levelName(state), 10);
    yvo::BaseNode* icons = rig_.add<yvo::BaseNode>(templates_.get(), "Icons");
    for (const char* name :
         {"Item0", "Item1", "Item2", "Icon", "Busy", "WantBusy", "WantClick", "Item"}) {
      rig_.add<yvo::BaseNode>(icons, name);
    }
    // Each panel holds a Glow node besides its buttons, so a panel's child count is its buttons
    // plus one. Buttons sit 40 units apart.
    for (const char* panel : {"ActionPanel2", "ActionPanel3"}) {
      yvo::BaseNode* node = rig_.add<yvo::BaseNode>(templates_.get(), panel);
      rig_.add<yvo::BaseNode>(node, "Glow");
      const int32_t buttons = std::string(panel) == "ActionPanel2" ? 2 : 3;
      for (int32_t k = 1; k <= buttons; ++k) {
        yvo::BaseNode* button =
            rig_.add<yvo::BaseNode>(node, ("Button" + std::to_string(k)).c_str());
        button->setPosition(yvo::Vector3d(40.0f * static_cast<float>(k), 0.0f, 0.0f));
      }
    }
    // The template GHipHopHeartsNode spawns its hearts from; the bounds give the spawned objects a
    // size.
    yvo::BaseNode* heartObject = rig_.add<yvo::BaseNode>(templates_.get(), "DsHeartObject");
    heartObject->setBounds(yvo::Vector3d(20.0f, 16.0f, 0.0f));
    // Called once every template is in place.
    templates_->OnLoaded();
  }

  // A client with withHearts gets its ability's hearts node before OnPostSceneNodeInit, and
  // displays are built from the templates before setClientData assigns the kind and wish tree.
  GClientNode* makeClient(const char* name, const char* wish = "DsDance",
                          const char* kind = "DsGirl", bool withHearts = false) {
    auto tree = yvo::RefPointer<ClientWishList>::adopt(new ClientWishList());
    auto group = yvo::RefPointer<ClientWishList>::adopt(new ClientWishList());
    auto item = yvo::RefPointer<ClientWishList>::adopt(new ClientWishList());
    item->name = levelName(wish);
    group->addChild(item);
    tree->addChild(group);
    GClientNode* client = rig_.add<GClientNode>(rig_.characters, name);
    if (withHearts) {
      // The ability's circling hearts, three of them, ready to be sent.
      yvo::BaseNode* ability = rig_.add<yvo::BaseNode>(client, "Ability");
      auto* hearts = rig_.add<GHipHopHeartsNode>(ability, "Hearts");
      hearts->setObjTemplateID(levelName("DsHeartObject"));
      hearts->spawnObjects(3, 0.0f);
    }
    client->OnPostSceneNodeInit(templates_.get());
    client->setClientData(rig_.objects->findClient(levelName(kind)), nullptr, tree.get());
    client->setLevelScene(rig_.level);
    keep_.push_back(yvo::RefPointer<GClientNode>::retain(client));
    return client;
  }

  // Skips children not named Heart, such as change effects, and hidden icons, so the list length
  // is the shown capacity; an icon without a current state reads as a dash.
  static std::vector<std::string> iconStates(const GClientNode* client) {
    std::vector<std::string> states;
    yvo::BaseNode* hearts = client->getHeartsNode();
    for (uint32_t i = 0; i < hearts->getChildCount(); ++i) {
      yvo::BaseNode* icon = hearts->getChild(i);
      if (icon->getName() != levelName("Heart") || !icon->isVisible()) continue;
      yvo::NodeState* state = icon->getCurrentState();
      states.push_back(state ? yvo::NameRegistry::getName(state->getNameId()).c_str() : "-");
    }
    return states;
  }
  // Change effects are spawned as children of the hearts node, next to the icons.
  static int32_t effects(const GClientNode* client) {
    int32_t n = 0;
    yvo::BaseNode* hearts = client->getHeartsNode();
    for (uint32_t i = 0; i < hearts->getChildCount(); ++i) {
      n += hearts->getChild(i)->getName() == levelName("Heart051Effect") ? 1 : 0;
    }
    return n;
  }
  // Loads hearts the way a saved client is loaded. std::to_string writes six decimals, for example
  // 2.300000 for 2.3.
  void setHearts(GClientNode* client, float hearts) {
    const std::string text =
        "<Client Name=\"DsX\"><Hearts Value=\"" + std::to_string(hearts) + "\"/></Client>";
    yvo::IXmlStreamReader* reader = yvo::testing::readerOnFirstElement(text);
    client->loadState(*reader);
    reader->release();
  }
  // The button is searched only one level below the panel. Returns false when there is no panel or
  // no such button, otherwise whatever the client's onEvent answers.
  bool click(GClientNode* client, const char* button) {
    yvo::BaseNode* panel = client->getActionPanel();
    yvo::BaseNode* node = panel ? panel->findChildByName(levelName(button), 1) : nullptr;
    if (!node) return false;
    yvo::CEventNodeClickFinishedNotify event(node);
    return client->onEvent(&event);
  }

  testing::LevelSceneRig rig_;
  testing::StandInLocation* pad_ = nullptr;
  // Created with the fixture so SetUp can fill them; floorConfig_ is shared by both floor pads.
  yvo::RefPointer<LocationConfig> padConfig_ =
      yvo::RefPointer<LocationConfig>::adopt(new LocationConfig());
  yvo::RefPointer<yvo::TemplateCollectionNode> templates_;
  yvo::RefPointer<LocationConfig> floorConfig_ =
      yvo::RefPointer<LocationConfig>::adopt(new LocationConfig());
  testing::StandInLocation* floorA_ = nullptr;
  testing::StandInLocation* floorB_ = nullptr;
  yvo::ControlNode* effectsHolder_ = nullptr;
  std::vector<yvo::RefPointer<GClientNode>> keep_;
};

// A fraction of .3 or .4 shows the next icon as Medium, while .6 already shows it Full; the last
// case is 0.4, where the first icon reads Medium and the rest Empty.
TEST_F(ClientDisplayTest, HeartIconsShowWholeHalfAndEmptyHearts) {
  struct Case {
    float hearts;
    std::vector<std::string> icons;
  };
  const Case cases[] = {
      {2.3f, {"Full", "Full", "Medium", "Empty", "Empty"}},
      {2.6f, {"Full", "Full", "Full", "Empty", "Empty"}},
      {5.0f, {"Full", "Full", "Full", "Full", "Full"}},
      {0.4f, {"Medium", "Empty", "Empty", "Empty", "Empty"}},
  };
  for (const Case& c : cases) {
    GClientNode* client = makeClient("DsH");
    setHearts(client, c.hearts);
    EXPECT_EQ(iconStates(client), c.icons) << c.hearts;
  }
}

TEST_F(ClientDisplayTest, EachChangedIconSpawnsOneChangeEffect) {
  GClientNode* client = makeClient("DsH");
  setHearts(client, 5.0f);
  const int32_t before = effects(client);
  client->addHearts(-2.5f);  // 2.5 snaps to 2.499: the last three icons change
  EXPECT_EQ(iconStates(client),
            (std::vector<std::string>{"Full", "Full", "Medium", "Empty", "Empty"}));
  // From 5 hearts to 2.499, the third icon turns Medium and the fourth and fifth turn Empty: three
  // changes, three effects.
  EXPECT_EQ(effects(client) - before, 3);
  // Locked icons wait for the flying heart.
  client->setHeartIconsLocked(true);
  // 3.499 hearts would make the fourth icon Medium, but while locked it keeps showing Empty and is
  // redrawn only on unlock.
  client->addHearts(1.0f);
  EXPECT_EQ(iconStates(client)[3], "Empty");
  client->setHeartIconsLocked(false);
  EXPECT_EQ(iconStates(client)[3], "Medium");
}

// With capacity 5, a heart count of 9 is capped at the last shown icon, child 4; at capacity 6,
// child 5 is reachable.
TEST_F(ClientDisplayTest, HeartCapacityShowsThatManyIconsAndCapsTheIconLookup) {
  GClientNode* client = makeClient("DsH");
  EXPECT_EQ(iconStates(client).size(), 5u);
  EXPECT_EQ(client->getHeartIcon(4.0f), client->getHeartsNode()->getChild(4));
  EXPECT_EQ(client->getHeartIcon(9.0f), client->getHeartsNode()->getChild(4));
  client->setHeartCapacity(6);
  EXPECT_EQ(iconStates(client).size(), 6u);
  EXPECT_EQ(client->getHeartIcon(5.0f), client->getHeartsNode()->getChild(5));
  setHearts(client, 5.995f);
  // At 5.995 of 6 hearts, the client already takes no more.
  EXPECT_FALSE(client->canTakeHearts());
}

// Two variants give the two-button panel and four give the three-button one, so only the first
// three are offered. The shown panel is named ActionPanel whatever template it came from. The
// right button is the first draw after seeding with 5, modulo the button count, which a fresh
// CRandom seeded alike reproduces.
TEST_F(ClientDisplayTest, TheActionPanelOffersTheFirstThreeVariantsAndOneRightButton) {
  ResourceConfig* dance = rig_.objects->findResource(levelName("DsDance"));
  struct Case {
    std::vector<const char*> variants;
    const char* panel;
    uint32_t buttons;
  };
  const Case cases[] = {{{"DsSalsa", "DsTango"}, "ActionPanel2", 2},
                        {{"DsSalsa", "DsTango", "DsWaltz", "DsPolka"}, "ActionPanel3", 3}};
  for (const Case& c : cases) {
    dance->specificResources.clear();
    for (const char* variant : c.variants) dance->specificResources.append(levelName(variant));
    rig_.level->getRandom()->seed(5);
    yvo::CRandom expected;
    expected.seed(5);
    GClientNode* client = makeClient("DsP");
    client->enterLocation(pad_);
    EXPECT_EQ(client->getState(), kClientChoosing);
    ASSERT_NE(client->getActionPanel(), nullptr);
    EXPECT_EQ(client->getActionPanel()->getName(), levelName("ActionPanel"));
    EXPECT_EQ(client->getActionPanel()->getChildCount(), c.buttons + 1) << c.panel;
    EXPECT_EQ(client->getRightButton(), static_cast<int32_t>(expected.nextTwister() % c.buttons));
  }
}

TEST_F(ClientDisplayTest, PickingTheRightButtonGivesTheFullBonusAndAnyOtherTheFailBonus) {
  ResourceConfig* dance = rig_.objects->findResource(levelName("DsDance"));
  for (const char* variant : {"DsSalsa", "DsTango", "DsWaltz"}) {
    dance->specificResources.append(levelName(variant));
  }
  // Timings are those of the resource the item had.
  for (int32_t pick = 0; pick < 3; ++pick) {
    GClientNode* client = makeClient("DsPick");
    client->enterLocation(pad_);
    ASSERT_EQ(client->getState(), kClientChoosing);
    const int32_t right = client->getRightButton();
    const std::string button = "Button" + std::to_string(pick + 1);
    EXPECT_TRUE(click(client, button.c_str()));
    EXPECT_EQ(client->getActionPanel(), nullptr);
    EXPECT_EQ(client->getState(), kClientAtLocation);
    EXPECT_EQ(client->getOrderHeartsBonus(), pick == right ? 2.0f : 0.5f) << pick;
    const char* const picked[] = {"DsSalsa", "DsTango", "DsWaltz"};
    EXPECT_EQ(client->getOrderResource()->name, levelName(picked[pick]));
    EXPECT_EQ(client->getStaffServiceTime(), 2000);
    // The client leaves before the next round makes another one.
    client->enterLocation(nullptr);
  }
}

// A single variant gives nothing to choose, and without templates no panel can be made; each case
// orders the first variant at once.
TEST_F(ClientDisplayTest, WithoutAPanelToShowTheOrderTakesTheFirstVariant) {
  ResourceConfig* dance = rig_.objects->findResource(levelName("DsDance"));
  struct Case {
    const char* label;
    std::vector<const char*> variants;
    bool templates;
  };
  const Case cases[] = {
      {"one variant", {"DsSalsa"}, true},
      {"two variants, no panel template", {"DsSalsa", "DsTango"}, false},
      {"three variants, no panel template", {"DsSalsa", "DsTango", "DsWaltz"}, false}};
  for (const Case& c : cases) {
    dance->specificResources.clear();
    for (const char* variant : c.variants) dance->specificResources.append(levelName(variant));
    GClientNode* client = makeClient("DsNoPanel");
    // The templates are taken away only while entering, and are restored right after so later
    // cases have them.
    if (!c.templates) rig_.manager.templates.reset();
    client->enterLocation(pad_);
    rig_.manager.templates = templates_;
    EXPECT_EQ(client->getActionPanel(), nullptr) << c.label;
    EXPECT_EQ(client->getState(), kClientAtLocation) << c.label;
    ASSERT_NE(client->getOrderResource(), nullptr) << c.label;
    EXPECT_EQ(client->getOrderResource()->name, levelName("DsSalsa")) << c.label;
    // No button could be the wrong one.
    EXPECT_EQ(client->getOrderHeartsBonus(), 2.0f) << c.label;
    EXPECT_EQ(client->getStaffServiceTime(), 2000) << c.label;
    client->enterLocation(nullptr);
  }
}

// 25 updates are 500 ms, half a heart for DsImpatient. From 1.5 hearts the rest goes in 75 more
// updates, within the loop's 100, so the client leaves while choosing and its panel goes with it.
TEST_F(ClientDisplayTest, AClientLosesPatienceWhileItChooses) {
  ResourceConfig* dance = rig_.objects->findResource(levelName("DsDance"));
  for (const char* variant : {"DsSalsa", "DsTango"}) {
    dance->specificResources.append(levelName(variant));
  }
  GClientNode* client = makeClient("DsSlow", "DsDance", "DsImpatient");
  client->enterLocation(pad_);
  ASSERT_EQ(client->getState(), kClientChoosing);
  const float start = client->getHearts();
  for (int32_t i = 0; i < 25; ++i) client->OnUpdate(20);
  EXPECT_EQ(client->getState(), kClientChoosing);
  EXPECT_NEAR(client->getHearts(), start - 0.5f, 1e-4f);
  for (int32_t i = 0; i < 100 && client->getState() == kClientChoosing; ++i) client->OnUpdate(20);
  EXPECT_EQ(client->getState(), kClientLeaving);
  EXPECT_EQ(client->getActionPanel(), nullptr);
}

TEST_F(ClientDisplayTest, AClientSavedWhileChoosingGetsItsPanelBackOrStartsItsOrder) {
  ResourceConfig* dance = rig_.objects->findResource(levelName("DsDance"));
  for (const char* variant : {"DsSalsa", "DsTango"}) {
    dance->specificResources.append(levelName(variant));
  }
  // A saved client with order index 0, which comes back as choosing when templates exist.
  const char* const saved =
      "<Client Name=\"DsSaved\"><ClientState Value=\"10\"/><CurrentOrderIndex Value=\"0\"/>"
      "</Client>";
  // With templates the panel is rebuilt and Button2 orders the second variant, DsTango; without
  // them the order starts at once with the first, DsSalsa.
  for (bool templates : {true, false}) {
    GClientNode* client = makeClient("DsSaved");
    ASSERT_EQ(client->getChosenItem(), 0);
    if (!templates) rig_.manager.templates.reset();
    yvo::IXmlStreamReader* reader = yvo::testing::readerOnFirstElement(saved);
    client->loadState(*reader);
    reader->release();
    rig_.manager.templates = templates_;
    if (templates) {
      EXPECT_EQ(client->getState(), kClientChoosing);
      ASSERT_NE(client->getActionPanel(), nullptr);
      EXPECT_TRUE(click(client, "Button2"));
      EXPECT_EQ(client->getOrderResource()->name, levelName("DsTango"));
    } else {
      EXPECT_EQ(client->getActionPanel(), nullptr);
      EXPECT_EQ(client->getState(), kClientAtLocation);
      EXPECT_EQ(client->getOrderResource()->name, levelName("DsSalsa"));
    }
  }
}

// A node named Button1 directly under the client is not one of its panel's buttons, so the client
// does not claim the click.
TEST_F(ClientDisplayTest, AClickOutsideThePanelIsNotTheClients) {
  GClientNode* client = makeClient("DsC");
  yvo::BaseNode* other = rig_.add<yvo::BaseNode>(client, "Button1");
  yvo::CEventNodeClickFinishedNotify event(other);
  EXPECT_FALSE(client->onEvent(&event));
}

// WantClick is hidden before the client reaches a place, shows once it stands there waiting, and
// stays after callWorker moves it to waiting for staff.
TEST_F(ClientDisplayTest, WantClickShowsWhileTheClientWaitsForAClick) {
  GClientNode* client = makeClient("DsW");
  yvo::BaseNode* wantClick = client->getIconsNode()->findChildByName(levelName("WantClick"), 1);
  ASSERT_NE(wantClick, nullptr);
  EXPECT_FALSE(wantClick->isVisible());
  client->enterLocation(pad_);
  ASSERT_EQ(client->getState(), kClientAtLocation);
  EXPECT_TRUE(wantClick->isVisible());
  client->callWorker(nullptr);
  EXPECT_EQ(client->getState(), kClientWaitingForStaff);
  EXPECT_TRUE(wantClick->isVisible());
  // The first item's icon shows the wish.
  EXPECT_TRUE(client->getIconsNode()->getChild(0)->isVisible());
}

// A follower linked behind another client hides its item icons until a preview place is set.
TEST_F(ClientDisplayTest, AFollowerShowsNoItemIconsUnlessPreviewed) {
  GClientNode* first = makeClient("DsF1");
  GClientNode* follower = makeClient("DsF2");
  ASSERT_TRUE(first->linkNext(follower));
  follower->updateWishIcons(false);
  EXPECT_FALSE(follower->getIconsNode()->getChild(0)->isVisible());
  follower->setPreviewLocation(pad_);
  follower->updateWishIcons(false);
  EXPECT_TRUE(follower->getIconsNode()->getChild(0)->isVisible());
}

// The HipHop boost gives the girl one heart when the giver is placed beside her.
TEST_F(ClientDisplayTest, GiftedHeartsFlyFromTheGiverToTheIconTheyWillFill) {
  rig_.config->nextClientPlaceBoosts =
      yvo::RefPointer<NextClientPlaceBoostList>::adopt(new NextClientPlaceBoostList());
  NextClientPlaceBoost boost;
  boost.name1 = levelName("HipHop");
  boost.name2.append(levelName("DsGirl"));
  boost.hearts2 = 1.0f;
  boost.probability = 1.0f;
  rig_.config->nextClientPlaceBoosts->entries.append(boost);
  GClientNode* girl = makeClient("DsG");
  setHearts(girl, 2.0f);
  girl->enterLocation(floorA_);
  girl->placeOnDancePad(floorA_);
  GClientNode* giver = makeClient("DsHH", "DsDance", "HipHop", true);
  giver->enterLocation(floorB_);
  giver->placeOnDancePad(floorB_);

  // The heart is counted at once, while a magnet node is put under the effects holder to fly it.
  EXPECT_EQ(girl->getHearts(), 3.0f);
  ASSERT_EQ(effectsHolder_->getChildCount(), 1u);
  auto* magnet = yvo::kind_cast<GMagnetMovableNode>(effectsHolder_->getChild(0));
  ASSERT_NE(magnet, nullptr);
  EXPECT_EQ(magnet->getTarget(), girl->getHeartsNode()->getChild(3));
  EXPECT_EQ(magnet->getOwnerClient(), static_cast<IHeartIconsOwner*>(girl));
  // The receiver stands left of the giver.
  EXPECT_EQ(magnet->getThrowVelocity().x, -40.0f);
  EXPECT_EQ(magnet->getThrowVelocity().y, -80.0f);
  // The magnet carries one spawned heart object.
  EXPECT_EQ(magnet->getChildCount(), 1u);
  // The icons wait for the heart.
  EXPECT_TRUE(girl->areHeartIconsLocked());
  // The third icon stays Empty while the icons are locked for the landing.
  EXPECT_EQ(iconStates(girl)[2], "Empty");

  // A receiver that goes before the heart lands is not called back.
  const yvo::RefPointer<GMagnetMovableNode> flight =
      yvo::RefPointer<GMagnetMovableNode>::retain(magnet);
  girl->enterLocation(nullptr);
  giver->enterLocation(nullptr);
  rig_.characters->removeChild(girl);
  keep_.erase(keep_.begin());
  EXPECT_EQ(flight->getOwnerClient(), nullptr);
}

}  // namespace
}  // namespace plimova
