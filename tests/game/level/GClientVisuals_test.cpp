/*
 * Tests how a GClientNode looks and reacts: the talk cloud cloned from a talker's ability, ability
 * states and spawner renewal around blockers, wish icons and markers, the service pie on hover,
 * mouse-over through a linked group, body tint, the debug name label and a log line for slow
 * set-up. The fixture builds a level rig with two dance pads, a template collection holding the
 * icon slots, and a scheduler. makeClient gives a client its states, lets a dress function add
 * children, runs OnPostSceneNodeInit, and only then sets client data and the level scene. Time
 * passes only through tick, at 20 ms per scheduler update, and the cue board counts sound starts
 * per cue name.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/CSoundCuePlayer.h"
#include "engine/foundation/CPropertyBag.h"
#include "engine/foundation/CPropertyDataVector.h"
#include "engine/foundation/CScheduler.h"
#include "engine/scene/CEngineServices.h"
#include "engine/scene/KeyFrame.h"
#include "engine/scene/NodeState.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "engine/widgets/CAtlasTexture.h"
#include "engine/widgets/SpawnerNode.h"
#include "engine/widgets/SpriteNode.h"
#include "engine/widgets/TextNode.h"
#include "game/level/ClientConfig.h"
#include "game/level/ClientWishList.h"
#include "game/level/GClientNode.h"
#include "game/level/LocationConfig.h"
#include "game/level/ObjectConfigurations.h"
#include "platform/FakeClock.h"
#include "tests/support/FakeContentManager.h"
#include "tests/support/FakeDevice.h"
#include "tests/support/LevelTesting.h"
#include "tests/support/RecordingSound.h"
#include "tests/support/SceneTesting.h"

namespace plimova {
namespace {

using testing::levelName;

// Cue names the CueBoard records. Tests compare start counts per name, so a cue played twice shows
// up as a count of 2.
const char* const kVisualCues[] = {"ClientOverM", "CwalkAction", "WaverAction"};

// Stands in for the pie sectors: keeps the angles it was given by name.
class RecordingPie : public yvo::BaseNode {
 public:
  using yvo::BaseNode::BaseNode;
  // Clones as RecordingPie, so the pies copied from the Icons template into each client keep
  // recording their angles.
  yvo::BaseNode* clone(yvo::BaseNode* parent, yvo::ISceneManager* manager) const override {
    return cloneAs<RecordingPie>(parent, manager);
  }
  void setProperties(const yvo::CPropertyBag& bag) override {
    yvo::BaseNode::setProperties(bag);
    // Each angle is written only when the bag carries its key. An angle never sent keeps -1, which
    // AnUnservedItemShowsWithoutItsPie checks.
    if (bag.get("Angle1")) angle1 = bag.getFloat("Angle1");
    if (bag.get("Angle2")) angle2 = bag.getFloat("Angle2");
  }
  // -1 means "never set": a real pie angle sent here is 0 or above.
  float angle1 = -1.0f;
  float angle2 = -1.0f;
};

// An ability child whose set-up takes the given real time.
class SlowAbility : public yvo::BaseNode {
 public:
  using yvo::BaseNode::BaseNode;
  // Set-up appears to take `delay` ms of real time because the installed fake clock is moved
  // forward while the templates-changed event is handled. The event is consumed, and other events
  // go to the base class.
  bool onEvent(yvo::CEvent* event) override {
    if (event->getTypeId() == yvo::CEventNodeTemplatesChanged::kTypeId) {
      yvo::platform::FakeClock::installed()->advanceMs(delay);
      return true;
    }
    return yvo::BaseNode::onEvent(event);
  }
  uint32_t delay = 0;
};

// Reports debug mode for as long as an instance exists, so a test can scope debug behaviour with a
// local variable.
class AlwaysDebugShell : public testing::RecordingShell {
 public:
  bool isDebugMode() const override { return true; }
};

// VsGirl serves herself VsDance in 1000 ms, so the pie angles follow that time. VsTalker needs
// 2000 ms of staff time for VsDance, so it waits at its place. Its TalkActions target VsGirl with
// rate 4 after 3000 ms, which is 150 ticks. VsUrban can discard its neighbours' abilities and acts
// as a blocker. VsBoost and VsTray are items of boost type 1 and 2.
const char* const kVisualObjects = R"(<ObjectConfigurations>
  <Resource><Name Value="VsDance"/><IconName Value="dance"/></Resource>
  <Resource><Name Value="VsSnack"/><IconName Value="snack"/></Resource>
  <Resource><Name Value="VsBoost"/><IconName Value="boost"/><ItemType Value="1"/>
    <ClientBoostType Value="1"/></Resource>
  <Resource><Name Value="VsTray"/><ItemType Value="1"/><ClientBoostType Value="2"/></Resource>
  <Client><Name Value="VsGirl"/><SecondsPerHeartQueue Value="1000"/>
    <SecondsPerHeartScene Value="1000"/>
    <ResourceTimings><Resource Name="VsDance" ServedByStaffTime="0" ServedBySelfTime="1000"/>
      <Resource Name="VsSnack" ServedByStaffTime="0" ServedBySelfTime="100000"/>
    </ResourceTimings></Client>
  <Client><Name Value="Cwalk"/><SecondsPerHeartScene Value="1000"/></Client>
  <Client><Name Value="VsTalker"/><SecondsPerHeartScene Value="1000"/>
    <ResourceTimings><Resource Name="VsDance" ServedByStaffTime="2000" ServedBySelfTime="5000"/>
    </ResourceTimings>
    <TalkActions TalksWaitTime="3000"><Client Client="VsGirl" SecondsPerHeart="4" Stop="1"/>
    </TalkActions></Client>
  <Client><Name Value="VsUrban"/><CanDiscardNeigbhoursAbilities Value="1"/>
    <SecondsPerHeartScene Value="1000"/></Client>
</ObjectConfigurations>)";

// An ability node with its own states and a "Mark" child that follows the state changes.
yvo::BaseNode* makeAbility(GClientNode* client, const char* name) {
  // Builds an ability node with a "Mark" child. Both get the same two timed states, so a test can
  // see whether Mark follows the ability's state.
  auto* ability =
      new yvo::BaseNode(client->getCreationContext(), client, client->getSceneManager());
  ability->setName(testing::levelName(name));
  // release drops the reference from new, leaving only the parent's hold.
  ability->release();
  auto* mark = new yvo::BaseNode(client->getCreationContext(), ability, client->getSceneManager());
  mark->setName(testing::levelName("Mark"));
  mark->release();
  for (yvo::BaseNode* node : {ability, mark}) {
    for (const char* state : {"AbilityActive", "AbilityInactive"})
      yvo::testing::giveTimedState(node, testing::levelName(state), 200);
  }
  return ability;
}

// Gives "-" both for a missing node and for a node with no current state, so tests can compare
// plain strings.
std::string stateOf(const yvo::BaseNode* node) {
  const yvo::NodeState* state = node ? node->getCurrentState() : nullptr;
  // Turns the state's name id back into its text so it can be compared with literal state names.
  return state ? yvo::NameRegistry::getName(state->getNameId()).c_str() : "-";
}

// Looks one level down for the "Icon" sprite and gives its texture name, or "-" when there is no
// sprite or texture. The const_cast exists only because findChildByName is not const.
std::string imageOf(const yvo::BaseNode* slot) {
  auto* sprite = yvo::kind_cast<yvo::SpriteNode>(
      const_cast<yvo::BaseNode*>(slot)->findChildByName(levelName("Icon"), 1));
  const yvo::CAtlasTexture* texture = sprite ? sprite->getAtlasTexture() : nullptr;
  return texture ? yvo::String(texture->getName().c_str()).c_str() : "-";
}

// Clients made from templates whose icons load images from a content manager, whose wish
// icons hold recording pies, on two dance-floor places side by side.
class ClientVisualTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fixed seed makes any random choice in the level the same on every run.
    yvo::CEngineServices::getInstance()->getRandom()->seed(31);
    // Only the dance and snack images exist in content. VsBoost names an icon "boost" for which no
    // image is registered.
    content_.add<yvo::CAtlasTexture>(u"levels/common/Icons/dance.png");
    content_.add<yvo::CAtlasTexture>(u"levels/common/Icons/snack.png");
    context_.init(&content_, u"client.scene");
    // The reader is placed on the root element before loading and released once loading ends.
    yvo::IXmlStreamReader* reader = yvo::testing::readerOnFirstElement(kVisualObjects);
    rig_.objects->load(*reader);
    reader->release();
    rig_.level->setCuePlayer(cues_.player);
    rig_.addGroups();
    // The pads stand at x 100 and 300 on the same y. rebuildPadPairs runs after both are added and
    // bound so they become neighbours, which the talk and blocker tests need.
    padA_ = addPad("DancePad1", 100.0f);
    padB_ = addPad("DancePad2", 300.0f);
    rig_.bind();
    rig_.level->rebuildPadPairs();
    // The fixture owns the scheduler. TearDown detaches it so the level keeps no pointer to a
    // scheduler the fixture is about to drop.
    scheduler_ = yvo::RefPointer<yvo::CScheduler>::adopt(new yvo::CScheduler());
    rig_.level->setSceneScheduler(scheduler_.get());
    rig_.level->setSceneManager(&rig_.manager, rig_.level);

    // Templates: "Icons" holds slots Item0 to Item2, each with an Icon sprite and a RecordingPie.
    // It also holds a request "Icon" and the four marker nodes. Client set-up copies these
    // templates.
    templates_ = yvo::RefPointer<yvo::TemplateCollectionNode>::adopt(
        new yvo::TemplateCollectionNode(context_, nullptr, &rig_.manager));
    rig_.manager.templates = templates_;
    yvo::BaseNode* icons = make<yvo::BaseNode>(templates_.get(), "Icons");
    for (const char* slot : {"Item0", "Item1", "Item2"}) {
      yvo::BaseNode* item = make<yvo::BaseNode>(icons, slot);
      make<yvo::SpriteNode>(item, "Icon");
      make<RecordingPie>(item, "ActionProgress2");
    }
    yvo::BaseNode* request = make<yvo::BaseNode>(icons, "Icon");
    make<yvo::SpriteNode>(request, "Icon");
    for (const char* marker : {"Busy", "WantBusy", "WantClick", "Item"})
      make<yvo::BaseNode>(icons, marker);
    // OnLoaded runs after every template node is added. Tests that add templates later call it
    // again.
    templates_->OnLoaded();
  }
  void TearDown() override { rig_.level->setSceneScheduler(nullptr); }

  template <typename Node>
  Node* make(yvo::BaseNode* parent, const char* name) {
    // Nodes are built with the fixture's context and scene manager, and hang under the given
    // parent by name.
    auto* node = new Node(context_, parent, &rig_.manager);
    node->setName(levelName(name));
    node->release();
    return node;
  }
  static void giveStates(yvo::BaseNode* node, std::initializer_list<const char*> states) {
    // Each state lasts 200 ms.
    for (const char* state : states) yvo::testing::giveTimedState(node, levelName(state), 200);
  }

  // Each pad offers VsDance and VsSnack. configs_ keeps every config referenced for the fixture's
  // life, since the local RefPointer goes away on return.
  testing::StandInLocation* addPad(const char* name, float x) {
    testing::StandInLocation* pad = rig_.addLocation(name, x, 200.0f);
    auto config = yvo::RefPointer<LocationConfig>::adopt(new LocationConfig());
    config->name = levelName("DancePad1");
    for (const char* offered : {"VsDance", "VsSnack"}) {
      ProvidedResource provided;
      provided.resource = levelName(offered);
      config->providedResources.append(provided);
    }
    pad->setLocationConfig(config.get());
    configs_.push_back(config);
    return pad;
  }

  // A client of the kind wishing one of the items; `dress` adds its own children (abilities,
  // body) before its set-up runs.
  template <typename Dress>
  GClientNode* makeClient(const char* name, const char* kind, std::vector<const char*> items,
                          Dress dress) {
    // The wish list is a root with one group, whose children are the wished items in order. Item
    // order becomes slot order: the first wish fills Item0.
    auto tree = yvo::RefPointer<ClientWishList>::adopt(new ClientWishList());
    auto group = yvo::RefPointer<ClientWishList>::adopt(new ClientWishList());
    for (const char* wish : items) {
      auto item = yvo::RefPointer<ClientWishList>::adopt(new ClientWishList());
      item->name = levelName(wish);
      group->addChild(item);
    }
    tree->addChild(group);
    GClientNode* client = make<GClientNode>(rig_.characters, name);
    // The hover and low-hearts states are given before set-up, so set-up finds them.
    giveStates(client, {"Stand", "Stand1", "MouseOver", "MouseOverKill", "Less2Hearts"});
    // Dressing comes before OnPostSceneNodeInit, so abilities and body parts exist when set-up
    // runs. ASetUpSlowerThanTenMillisecondsIsLogged times that call through this order.
    dress(client);
    client->OnPostSceneNodeInit(templates_.get());
    // The client's data is looked up by kind, so several clients can share one kind under
    // different names.
    client->setClientData(rig_.objects->findClient(levelName(kind)), nullptr, tree.get());
    client->setLevelScene(rig_.level);
    // keep_ retains each client so it lives until the fixture ends, even after it leaves its pad.
    keep_.push_back(yvo::RefPointer<GClientNode>::retain(client));
    return client;
  }
  GClientNode* makeClient(const char* name, const char* kind,
                          std::vector<const char*> items = {"VsDance"}) {
    // The default dress adds nothing.
    return makeClient(name, kind, items, [](GClientNode*) {});
  }
  void place(GClientNode* client, GLocationNode* pad) {
    // Entering the location comes first; placeOnDancePad then puts the client on the pad itself.
    client->enterLocation(pad);
    client->placeOnDancePad(pad);
  }
  void tick(int32_t count) {
    // Each update is 20 ms: tick(150) is 3000 ms, the talker's wait before talking.
    for (int32_t i = 0; i < count; ++i) scheduler_->update(20);
  }
  yvo::BaseNode* slot(GClientNode* client, const char* name) {
    // Looks one level under the client's icons node, where the copied template slots sit.
    return client->getIconsNode()->findChildByName(levelName(name), 1);
  }

  yvo::testing::FakeContentManager content_;
  yvo::NodeCreationContext context_;
  // The board records starts for the three visual cue names.
  yvo::testing::CueBoard cues_{{std::begin(kVisualCues), std::end(kVisualCues)}};
  testing::LevelSceneRig rig_;
  testing::StandInLocation* padA_ = nullptr;
  testing::StandInLocation* padB_ = nullptr;
  std::vector<yvo::RefPointer<LocationConfig>> configs_;
  yvo::RefPointer<yvo::TemplateCollectionNode> templates_;
  yvo::RefPointer<yvo::CScheduler> scheduler_;
  std::vector<yvo::RefPointer<GClientNode>> keep_;
};

// The talker's cloud: a clone of its "CloudEffect" that moves from the talker to the client.
void dressTalker(GClientNode* client) {
  // The CloudEffect sits under WaverAbility with a SelfDestruct state and a MoveTo key-frame
  // state. Both frames, at 0 and 500 ms, hold (7, 7, 7). That way the clone's rewritten positions
  // can be told apart from this source.
  yvo::BaseNode* waver = makeAbility(client, "WaverAbility");
  auto* cloud = new yvo::BaseNode(client->getCreationContext(), waver, client->getSceneManager());
  cloud->setName(levelName("CloudEffect"));
  cloud->release();
  yvo::testing::giveTimedState(cloud, levelName("SelfDestruct"), 200);
  auto* move = new yvo::NodeState(levelName("MoveTo"));
  auto* frames = new yvo::KeyFrame();
  auto bag = yvo::RefPointer<yvo::CPropertyBag>::adopt(new yvo::CPropertyBag());
  bag->addVector3d("Position", yvo::Vector3d(1.0f, 1.0f, 1.0f));
  frames->setBag(bag.get());
  for (uint32_t t : {0u, 500u}) {
    yvo::KeyFrame::Frame frame;
    frame.t = t;
    frame.i = 0;
    frame.values.append(yvo::CPropertyDataVector3d::create(yvo::Vector3d(7.0f, 7.0f, 7.0f)));
    frames->appendFrame(frame);
  }
  move->addAction(frames);
  // The state holds the frames and the node holds the state, so the creation references are
  // dropped right after adding.
  frames->release();
  cloud->addState(move);
  move->release();
}

// Reads the first value of a MoveTo frame. It expects action 0 to be a KeyFrame whose values are
// 3D vectors, as dressTalker builds them.
yvo::Vector3d frameValue(yvo::BaseNode* cloud, uint32_t index) {
  yvo::NodeState* move = cloud->getState(levelName("MoveTo"));
  auto* frames = yvo::kind_cast<yvo::KeyFrame>(move->getAction(0));
  auto* value = static_cast<yvo::CPropertyDataVector3d*>(frames->getFrame(index).values[0].get());
  return value->getValue();
}

TEST_F(ClientVisualTest, TheTalkCloudFliesFromTheTalkerAndGoesWhenTheTalkEnds) {
  GClientNode* girl = makeClient("VsA", "VsGirl", {"VsSnack"});
  place(girl, padA_);
  GClientNode* talker = makeClient("VsT", "VsTalker", {"VsDance"}, dressTalker);
  place(talker, padB_);
  yvo::BaseNode* waver = talker->findChildByName(levelName("WaverAbility"), 1);
  // 149 ticks are 2980 ms, just short of the talker's 3000 ms wait; the 150th tick reaches it.
  tick(149);
  EXPECT_EQ(girl->getTalkCloud(), nullptr);
  tick(1);
  yvo::BaseNode* cloud = girl->getTalkCloud();
  ASSERT_NE(cloud, nullptr);
  EXPECT_EQ(cloud->getParent(), girl);
  EXPECT_EQ(cloud->getName(), levelName("CloudEffect"));
  EXPECT_EQ(stateOf(cloud), "MoveTo");
  // The ability is set active (its parts follow) and starts its own active state.
  EXPECT_EQ(stateOf(waver), "AbilityActive");
  EXPECT_EQ(stateOf(waver->findChildByName(levelName("Mark"), 1)), "AbilityActive");
  // The clone's first frame is rewritten to the talker's offset from the girl at height 10, and
  // the last frame to zero. The cloud therefore flies from the talker onto the girl.
  const yvo::Vector3d from = talker->getPosition() - girl->getPosition();
  EXPECT_EQ(frameValue(cloud, 0).x, from.x);
  EXPECT_EQ(frameValue(cloud, 0).y, from.y);
  EXPECT_EQ(frameValue(cloud, 0).z, 10.0f);
  EXPECT_EQ(frameValue(cloud, 1).x, 0.0f);
  EXPECT_EQ(frameValue(cloud, 1).y, 0.0f);
  EXPECT_EQ(frameValue(cloud, 1).z, 0.0f);
  // The talker's own template is left as it was.
  yvo::BaseNode* source = waver->findChildByName(levelName("CloudEffect"), 1);
  EXPECT_EQ(frameValue(source, 0).x, 7.0f);
  EXPECT_EQ(cues_.starts("WaverAction"), 1);

  // Holds the cloud because ending the talk clears the girl's pointer. The test can then still see
  // the cloud stay under the girl in SelfDestruct.
  const yvo::RefPointer<yvo::BaseNode> held = yvo::RefPointer<yvo::BaseNode>::retain(cloud);
  // Calling a worker ends the talk: the cloud is dropped from the girl and the waver goes back to
  // inactive.
  talker->callWorker(nullptr);
  EXPECT_EQ(girl->getTalkCloud(), nullptr);
  EXPECT_EQ(stateOf(held.get()), "SelfDestruct");
  EXPECT_EQ(stateOf(waver), "AbilityInactive");
  EXPECT_EQ(held->getParent(), girl);
}

TEST_F(ClientVisualTest, ATalkerWithoutItsAbilitySendsNoCloudButStillHolds) {
  GClientNode* girl = makeClient("VsA", "VsGirl", {"VsSnack"});
  place(girl, padA_);
  GClientNode* talker = makeClient("VsT", "VsTalker");
  place(talker, padB_);
  tick(150);
  ASSERT_TRUE(talker->isTalking());
  // The rate 4 comes from SecondsPerHeart="4" in the talker's TalkActions for VsGirl.
  EXPECT_EQ(girl->getTalkRate(), 4.0f);
  EXPECT_EQ(girl->getTalkCloud(), nullptr);
}

void dressCwalk(GClientNode* client) {
  makeAbility(client, "CWalkAbility");
}

// Cwalk has no TalkActions, so the talk fails on this dancer. Its CWalkAbility shows active and
// plays CwalkAction once, until a worker ends the talk.
TEST_F(ClientVisualTest, ATalkFailingOnACwalkDancerShowsItsAbilityUntilTheTalkEnds) {
  GClientNode* dancer = makeClient("VsC", "Cwalk", {"VsSnack"}, dressCwalk);
  place(dancer, padA_);
  GClientNode* talker = makeClient("VsT", "VsTalker", {"VsDance"}, dressTalker);
  place(talker, padB_);
  yvo::BaseNode* walk =
      dancer->findChildByName(levelName("CWalkAbility"), 1)->findChildByName(levelName("Mark"), 1);
  // Entering a place switches it off.
  EXPECT_EQ(stateOf(walk), "AbilityInactive");
  tick(150);
  ASSERT_TRUE(talker->isTalking());
  EXPECT_EQ(stateOf(walk), "AbilityActive");
  EXPECT_EQ(cues_.starts("CwalkAction"), 1);
  // Nothing was applied to the dancer: no hold, no drain, no cloud, no talk cue.
  EXPECT_TRUE(dancer->getTalkers().empty());
  EXPECT_EQ(dancer->getTalkRate(), 0.0f);
  EXPECT_EQ(dancer->getTalkCloud(), nullptr);
  EXPECT_EQ(cues_.starts("WaverAction"), 0);
  talker->callWorker(nullptr);
  EXPECT_EQ(stateOf(walk), "AbilityInactive");
}

void dressSpawners(GClientNode* client) {
  // The Ability ends with three children: Mark from makeAbility, the Sparks spawner and Glow. The
  // count of 3 checked later relies on this.
  yvo::BaseNode* ability = makeAbility(client, "Ability");
  auto* spawner = new yvo::SpawnerNode(client->getCreationContext(), ability, nullptr);
  spawner->setName(levelName("Sparks"));
  spawner->release();
  auto* other = new yvo::BaseNode(client->getCreationContext(), ability, nullptr);
  other->setName(levelName("Glow"));
  other->release();
}

TEST_F(ClientVisualTest, PlacingRenewsTheAbilitySpawnersAndALastBlockerLeavingRenewsThemAgain) {
  GClientNode* girl = makeClient("VsA", "VsGirl", {"VsSnack"}, dressSpawners);
  yvo::BaseNode* ability = girl->findChildByName(levelName("Ability"), 1);
  auto spawnerOf = [&]() { return ability->findChildByName(levelName("Sparks"), 1); };
  // Keeps the first spawner alive, so the test can see it was replaced and detached rather than
  // reused.
  const yvo::RefPointer<yvo::BaseNode> first = yvo::RefPointer<yvo::BaseNode>::retain(spawnerOf());
  yvo::BaseNode* glow = ability->findChildByName(levelName("Glow"), 1);
  place(girl, padA_);
  ASSERT_NE(spawnerOf(), nullptr);
  EXPECT_NE(spawnerOf(), first.get());
  EXPECT_TRUE(spawnerOf()->isKindOf(yvo::SpawnerNode::kTypeId));
  EXPECT_EQ(first->getParent(), nullptr);
  EXPECT_EQ(ability->getChildCount(), 3u);
  EXPECT_EQ(ability->findChildByName(levelName("Glow"), 1), glow);
  EXPECT_EQ(stateOf(ability->findChildByName(levelName("Mark"), 1)), "AbilityActive");

  // A blocker switches the ability off; the one placed while blocked keeps its spawner.
  GClientNode* urban = makeClient("VsU", "VsUrban");
  // Placing the urban client on the neighbouring pad makes it the girl's one blocker, which
  // switches her ability off.
  place(urban, padB_);
  ASSERT_EQ(girl->getBlockers().size(), 1u);
  EXPECT_EQ(stateOf(ability), "AbilityInactive");
  const yvo::RefPointer<yvo::BaseNode> second = yvo::RefPointer<yvo::BaseNode>::retain(spawnerOf());
  // When the last blocker leaves, the Sparks spawner is replaced again, Glow stays, and Mark
  // becomes active again.
  urban->enterLocation(nullptr);
  EXPECT_TRUE(girl->getBlockers().empty());
  EXPECT_NE(spawnerOf(), second.get());
  EXPECT_EQ(ability->getChildCount(), 3u);
  EXPECT_EQ(stateOf(ability->findChildByName(levelName("Mark"), 1)), "AbilityActive");
}

TEST_F(ClientVisualTest, WishIconsShowEachItemsImageAndKeepTheMarkers) {
  // Two wishes fill Item0 and Item1 in wish order and leave Item2 hidden. Snack comes first, so
  // Item0 shows snack.png.
  GClientNode* girl = makeClient("VsA", "VsGirl", {"VsSnack", "VsDance"});
  EXPECT_EQ(girl->getState(), kClientWaitingForPlace);
  EXPECT_TRUE(slot(girl, "Item0")->isVisible());
  EXPECT_TRUE(slot(girl, "Item1")->isVisible());
  EXPECT_FALSE(slot(girl, "Item2")->isVisible());
  EXPECT_FALSE(slot(girl, "Icon")->isVisible());
  EXPECT_EQ(imageOf(slot(girl, "Item0")), "levels/common/Icons/snack.png");
  EXPECT_EQ(imageOf(slot(girl, "Item1")), "levels/common/Icons/dance.png");
  for (const char* marker : {"Busy", "WantBusy", "WantClick", "Item"})
    EXPECT_FALSE(slot(girl, marker)->isVisible()) << marker;

  // A talker holding a neighbour shows it busy, and itself talking.
  girl = makeClient("VsH", "VsGirl", {"VsSnack"});
  place(girl, padA_);
  GClientNode* talker = makeClient("VsT", "VsTalker");
  place(talker, padB_);
  EXPECT_TRUE(slot(talker, "WantClick")->isVisible());
  // 151 ticks are 3020 ms, past the 3000 ms talk wait, so the talker is holding the girl.
  tick(151);
  ASSERT_EQ(girl->getState(), kClientOrderOnHold);
  EXPECT_TRUE(slot(girl, "Busy")->isVisible());
  EXPECT_FALSE(slot(girl, "WantBusy")->isVisible());
  EXPECT_TRUE(slot(talker, "WantBusy")->isVisible());
  EXPECT_FALSE(slot(talker, "Busy")->isVisible());
  EXPECT_TRUE(slot(talker, "WantClick")->isVisible());
  EXPECT_EQ(imageOf(slot(girl, "Item0")), "levels/common/Icons/snack.png");
}

TEST_F(ClientVisualTest, ThePieShowsTheServiceShareOnlyWhileHovered) {
  struct Case {
    int32_t ticks;
    float angle;
  };
  // Expected angles are the elapsed time over VsDance's 1000 ms self-serve time, times 360, in
  // whole degrees. 17 ticks are 340 ms, 122.4 degrees, expected as 122. 25 ticks are 500 ms, 180.
  // 1 tick is 20 ms, 7.2, expected as 7.
  const Case cases[] = {{17, 122.0f}, {25, 180.0f}, {1, 7.0f}};
  for (const Case& c : cases) {
    // Each case makes a fresh client and leaves the pad at the end, so the next case starts
    // serving from zero.
    GClientNode* girl = makeClient("VsA", "VsGirl");
    girl->enterLocation(padA_);
    ASSERT_EQ(girl->getState(), kClientSelfServing);
    auto* pie = static_cast<RecordingPie*>(
        slot(girl, "Item0")->findChildByName(levelName("ActionProgress2"), 1));
    tick(c.ticks);
    // A served item shows only while hovered.
    EXPECT_FALSE(slot(girl, "Item0")->isVisible()) << c.ticks;
    girl->setHovered(true);
    EXPECT_TRUE(slot(girl, "Item0")->isVisible()) << c.ticks;
    EXPECT_TRUE(pie->isVisible()) << c.ticks;
    // The pie's first angle stays at 0; only the second grows with the share served.
    EXPECT_EQ(pie->angle1, 0.0f) << c.ticks;
    EXPECT_EQ(pie->angle2, c.angle) << c.ticks;
    girl->setHovered(false);
    EXPECT_FALSE(slot(girl, "Item0")->isVisible()) << c.ticks;
    girl->enterLocation(nullptr);
  }
}

TEST_F(ClientVisualTest, AnUnservedItemShowsWithoutItsPie) {
  // Not at a place, the client has no service running. When hovered, its wish shows, but the pie
  // stays hidden and is never given an angle.
  GClientNode* girl = makeClient("VsA", "VsGirl");
  girl->setHovered(true);
  auto* pie = static_cast<RecordingPie*>(
      slot(girl, "Item0")->findChildByName(levelName("ActionProgress2"), 1));
  EXPECT_TRUE(slot(girl, "Item0")->isVisible());
  EXPECT_FALSE(pie->isVisible());
  EXPECT_EQ(pie->angle2, -1.0f);
}

TEST_F(ClientVisualTest, MouseOverReachesTheWaitingGroupOnTheNextTickWithOneCue) {
  GClientNode* first = makeClient("VsA", "VsGirl");
  GClientNode* follower = makeClient("VsB", "VsGirl");
  // Linking makes the follower part of the first client's waiting group, which receives the
  // mouse-over reaction.
  ASSERT_TRUE(first->linkNext(follower));
  first->setMouseOverReaction(true);
  // The reaction is not played at once but queued for the next tick, when the whole group gets it
  // and one cue plays.
  EXPECT_NE(first->getStartedState(), levelName("MouseOver"));
  tick(1);
  EXPECT_EQ(first->getStartedState(), levelName("MouseOver"));
  EXPECT_EQ(follower->getStartedState(), levelName("MouseOver"));
  EXPECT_EQ(cues_.starts("ClientOverM"), 1);
  // Already showing it: nothing more is queued.
  first->setMouseOverReaction(true);
  tick(1);
  EXPECT_EQ(cues_.starts("ClientOverM"), 1);
  first->setMouseOverReaction(false);
  tick(1);
  EXPECT_EQ(first->getStartedState(), levelName("MouseOverKill"));
  EXPECT_EQ(follower->getStartedState(), levelName("MouseOverKill"));
}

TEST_F(ClientVisualTest, MouseOverStopsAtTheFirstClientThatIsNotWaiting) {
  GClientNode* first = makeClient("VsA", "VsGirl");
  GClientNode* served = makeClient("VsB", "VsGirl");
  // The served client is already serving itself, so the reaction stops at the first client and
  // leaves the served one's state as it was.
  ASSERT_TRUE(first->linkNext(served));
  served->enterLocation(padA_);
  ASSERT_EQ(served->getState(), kClientSelfServing);
  const int32_t before = served->getStartedState();
  first->setMouseOverReaction(true);
  tick(1);
  EXPECT_EQ(first->getStartedState(), levelName("MouseOver"));
  EXPECT_EQ(served->getStartedState(), before);
}

TEST_F(ClientVisualTest, HoveringAClientAtAPlaceReactsAndRefreshesItsIcons) {
  // The talker's order needs a worker: it waits at the place in state 2.
  GClientNode* waiting = makeClient("VsT", "VsTalker");
  waiting->enterLocation(padA_);
  // VsTalker needs 2000 ms of staff time for VsDance, so it stays in kClientAtLocation rather than
  // serving itself.
  ASSERT_EQ(waiting->getState(), kClientAtLocation);
  waiting->setHovered(true);
  tick(1);
  EXPECT_EQ(waiting->getStartedState(), levelName("MouseOver"));
  EXPECT_EQ(cues_.starts("ClientOverM"), 1);
  // A hovered place handles the client's hover itself: the place plays the reaction on its
  // client, and the client's own hover over it adds nothing.
  waiting->setHovered(false);
  tick(1);
  EXPECT_EQ(waiting->getStartedState(), levelName("MouseOverKill"));
  padA_->setHovered(true);
  tick(1);
  EXPECT_EQ(waiting->getStartedState(), levelName("MouseOver"));
  waiting->setHovered(true);
  tick(1);
  EXPECT_EQ(waiting->getStartedState(), levelName("MouseOver"));
  waiting->setHovered(false);
  padA_->setHovered(false);

  // A served client plays nothing but shows its served item while hovered.
  GClientNode* served = makeClient("VsA", "VsGirl");
  served->enterLocation(padB_);
  ASSERT_EQ(served->getState(), kClientSelfServing);
  // After 5 ticks (100 ms) of self-serving, the served item is hidden until hovered.
  tick(5);
  EXPECT_FALSE(slot(served, "Item0")->isVisible());
  const int32_t before = served->getStartedState();
  served->setHovered(true);
  EXPECT_TRUE(slot(served, "Item0")->isVisible());
  tick(1);
  EXPECT_EQ(served->getStartedState(), before);
}

void dressBody(GClientNode* client) {
  // Gives the client a "Body" child whose tint updateBodyTint sets.
  auto* body = new yvo::BaseNode(client->getCreationContext(), client, client->getSceneManager());
  body->setName(levelName("Body"));
  body->release();
}

TEST_F(ClientVisualTest, TheBodyTurnsRedForABoostTheHeroineCarriesWhileHeartsAreLow) {
  struct Case {
    float hearts;
    const char* item;
    bool atPlace;
    uint32_t argb;
  };
  // Red 0xFF600000 shows only for VsBoost (boost type 1) carried at a place with hearts at 2.0 or
  // 1.2. 2.499 hearts, VsTray (type 2) or VsDance give black. Off a place the tint is never
  // written.
  const Case cases[] = {
      {2.0f, "VsBoost", true, 0xFF600000u},   {1.2f, "VsBoost", true, 0xFF600000u},
      {2.499f, "VsBoost", true, 0xFF000000u}, {1.2f, "VsTray", true, 0xFF000000u},
      {1.2f, "VsDance", true, 0xFF000000u},   {1.2f, "VsBoost", false, 0x12345678u},
  };
  for (const Case& c : cases) {
    GClientNode* girl = makeClient("VsA", "VsGirl", {"VsSnack"}, dressBody);
    yvo::BaseNode* body = girl->findChildByName(levelName("Body"), 1);
    // A recognisable starting tint shows whether updateBodyTint wrote the colour at all.
    body->setTintColor(yvo::Color(0x12345678u));
    if (c.atPlace) girl->enterLocation(padA_);
    // addHearts takes a difference, so adding the target minus the current hearts leaves exactly
    // the case's count.
    girl->addHearts(c.hearts - girl->getHearts());
    yvo::Array<int32_t> carried;
    carried.append(levelName("VsSnack"));
    carried.append(levelName(c.item));
    girl->updateBodyTint(carried);
    EXPECT_EQ(body->getTintColor().color, c.argb) << c.hearts << " " << c.item;
    girl->enterLocation(nullptr);
  }
}

TEST_F(ClientVisualTest, DebugModeLabelsTheClientWithItsName) {
  AlwaysDebugShell shell;
  // A hidden TextNode named ClientName becomes the label template. OnLoaded is called again
  // because it was added after set-up.
  auto* label = new yvo::TextNode(context_, templates_.get(), &rig_.manager);
  label->setName(levelName("ClientName"));
  label->setVisible(false);
  label->release();
  templates_->OnLoaded();
  GClientNode* girl = makeClient("VsLabelled", "VsGirl");
  auto* shown = yvo::kind_cast<yvo::TextNode>(girl->findChildByName(levelName("ClientName"), 1));
  ASSERT_NE(shown, nullptr);
  EXPECT_TRUE(shown->isVisible());
  EXPECT_EQ(yvo::String(shown->getText().c_str()), yvo::String("VsLabelled"));
  // A label emptied since is written again at the next tick.
  shown->setText(yvo::WString());
  tick(1);
  EXPECT_EQ(yvo::String(shown->getText().c_str()), yvo::String("VsLabelled"));
}

TEST_F(ClientVisualTest, OutsideDebugModeOrWithoutATextTemplateThereIsNoLabel) {
  // First the label template is a plain BaseNode, so even in debug mode no label is made. Then a
  // TextNode replaces it, but the shell no longer reports debug mode, so again no label is made.
  auto* label = new yvo::BaseNode(context_, templates_.get(), &rig_.manager);
  label->setName(levelName("ClientName"));
  label->release();
  templates_->OnLoaded();
  {
    AlwaysDebugShell shell;
    GClientNode* girl = makeClient("VsPlain", "VsGirl");
    EXPECT_EQ(girl->findChildByName(levelName("ClientName"), 1), nullptr);
  }
  // Removing the BaseNode first leaves the TextNode as the only ClientName template.
  templates_->removeChild(label);
  auto* text = new yvo::TextNode(context_, templates_.get(), &rig_.manager);
  text->setName(levelName("ClientName"));
  text->release();
  templates_->OnLoaded();
  GClientNode* girl = makeClient("VsQuiet", "VsGirl");
  EXPECT_EQ(girl->findChildByName(levelName("ClientName"), 1), nullptr);
}

TEST_F(ClientVisualTest, ASetUpSlowerThanTenMillisecondsIsLogged) {
  // The 11 ms set-up is logged with its time. The 10 ms one leaves no mention of
  // OnPostSceneNodeInit at all, so only times above 10 ms are logged.
  for (uint32_t delay : {11u, 10u}) {
    // A fake clock starting at 1000 is installed for each case, which SlowAbility moves forward.
    yvo::platform::FakeClock clock(1000);
    yvo::testing::FakeDevice device(nullptr);
    ::testing::internal::CaptureStdout();
    makeClient("VsSlow", "VsGirl", {"VsDance"}, [&](GClientNode* client) {
      auto* slow = new SlowAbility(client->getCreationContext(), client, nullptr);
      slow->setName(levelName("Ability"));
      slow->delay = delay;
      slow->release();
    });
    const std::string out = ::testing::internal::GetCapturedStdout();
    const bool logged =
        out.find("INF: GClientNode::OnPostSceneNodeInit() time: 11\r\n") != std::string::npos;
    EXPECT_EQ(logged, delay == 11) << out;
    if (delay == 10) {
      EXPECT_EQ(out.find("OnPostSceneNodeInit"), std::string::npos) << out;
    }
  }
}

}  // namespace
}  // namespace plimova
