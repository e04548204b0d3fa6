/*
 * Tests how a client's request bubble shows, switches and hides while the client waits for an
 * extra item during self-service. The fixture builds a level with one pad, loads a client config
 * whose dance is self-served for 5000 ms and whose extra items rotate every 4000 ms, and builds an
 * "Icons" template the client copies its icons from. A manual scheduler advances 20 ms per tick,
 * so tick counts map straight onto those timings. Each test creates a client, moves it through its
 * states, and reads each icon slot's visibility, texture name and current state.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/foundation/CScheduler.h"
#include "engine/scene/CEngineServices.h"
#include "engine/scene/NodeState.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "engine/widgets/CAtlasTexture.h"
#include "engine/widgets/SpriteNode.h"
#include "game/level/ClientConfig.h"
#include "game/level/ClientWishList.h"
#include "game/level/GClientNode.h"
#include "game/level/GStaffNode.h"
#include "game/level/LocationConfig.h"
#include "game/level/ObjectConfigurations.h"
#include "tests/support/FakeContentManager.h"
#include "tests/support/LevelTesting.h"
#include "tests/support/SceneTesting.h"

namespace plimova {
namespace {

using testing::levelName;

// The dance asks for water, a towel or a second water; the client serves itself for 5 s.
const char* const kRequestIconObjects = R"(<ObjectConfigurations>
  <Resource><Name Value="RiDance"/><IconName Value="dance"/>
    <AdditionalItems><Item Name="RiWater"/><Item Name="RiTowel"/></AdditionalItems></Resource>
  <Resource><Name Value="RiWater"/><IconName Value="water"/></Resource>
  <Resource><Name Value="RiTowel"/><IconName Value="towel"/></Resource>
  <Resource><Name Value="RiStretch"/><IconName Value="stretch"/></Resource>
  <Client><Name Value="RiGirl"/><SecondsPerHeartScene Value="1000"/>
    <AdditionalItemsRotationTime Value="4000"/>
    <ResourceTimings><Resource Name="RiDance" ServedByStaffTime="0" ServedBySelfTime="5000"/>
    </ResourceTimings></Client>
</ObjectConfigurations>)";

// Gives the name of the node's current state, or "-" when there is no node or it is in no state,
// so assertions can compare plain strings.
std::string requestIconState(const yvo::BaseNode* node) {
  const yvo::NodeState* state = node ? node->getCurrentState() : nullptr;
  return state ? yvo::NameRegistry::getName(state->getNameId()).c_str() : "-";
}

// Reads the texture name of the sprite named "Icon" under a slot, or "-" when there is no sprite
// or no texture yet, which is how an empty bubble shows.
std::string requestIconImage(yvo::BaseNode* slot) {
  auto* sprite = yvo::kind_cast<yvo::SpriteNode>(slot->findChildByName(levelName("Icon"), 1));
  const yvo::CAtlasTexture* texture = sprite ? sprite->getAtlasTexture() : nullptr;
  return texture ? yvo::String(texture->getName().c_str()).c_str() : "-";
}

// A client from an "Icons" template (three item icons, the request icon with its "Appear"
// state, the markers) on a place that offers the dance and what it asks for.
class ClientRequestIconTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fixed seed makes any random choice in the level the same on every run.
    yvo::CEngineServices::getInstance()->getRandom()->seed(17);
    // Only these three pictures are registered, so "stretch.png" is left missing on purpose for
    // the missing-picture test.
    for (const char16_t* path : {u"levels/common/Icons/dance.png", u"levels/common/Icons/water.png",
                                 u"levels/common/Icons/towel.png"}) {
      content_.add<yvo::CAtlasTexture>(path);
    }
    context_.init(&content_, u"client.scene");
    yvo::IXmlStreamReader* reader = yvo::testing::readerOnFirstElement(kRequestIconObjects);
    rig_.objects->load(*reader);
    reader->release();
    rig_.addGroups();
    pad_ = rig_.addLocation("RiPad", 100.0f, 200.0f);
    padConfig_->name = levelName("RiPadKind");
    // The pad offers the wished dance and every item a request can name, including the stretch
    // that has no picture.
    for (const char* offered : {"RiDance", "RiWater", "RiTowel", "RiStretch"}) {
      ProvidedResource provided;
      provided.resource = levelName(offered);
      padConfig_->providedResources.append(provided);
    }
    pad_->setLocationConfig(padConfig_.get());
    rig_.bind();
    // The level runs on this manual scheduler, so time moves only when tick() is called.
    scheduler_ = yvo::RefPointer<yvo::CScheduler>::adopt(new yvo::CScheduler());
    rig_.level->setSceneScheduler(scheduler_.get());
    rig_.level->setSceneManager(&rig_.manager, rig_.level);
    worker_ = rig_.add<GStaffNode>(rig_.characters, "RiWorker");

    templates_ = yvo::RefPointer<yvo::TemplateCollectionNode>::adopt(
        new yvo::TemplateCollectionNode(context_, nullptr, &rig_.manager));
    rig_.manager.templates = templates_;
    // The "Icons" template holds three item slots, each with a sprite and a progress node; one
    // request slot whose "Appear" and "Rest" states are timed; and the four marker nodes.
    yvo::BaseNode* icons = make<yvo::BaseNode>(templates_.get(), "Icons");
    for (const char* slot : {"Item0", "Item1", "Item2"}) {
      yvo::BaseNode* item = make<yvo::BaseNode>(icons, slot);
      make<yvo::SpriteNode>(item, "Icon");
      make<yvo::BaseNode>(item, "ActionProgress2");
    }
    yvo::BaseNode* request = make<yvo::BaseNode>(icons, "Icon");
    make<yvo::SpriteNode>(request, "Icon");
    for (const char* state : {"Appear", "Rest"})
      yvo::testing::giveTimedState(request, levelName(state), 200);
    for (const char* marker : {"Busy", "WantBusy", "WantClick", "Item"})
      make<yvo::BaseNode>(icons, marker);
    // Called once the whole template tree is built, before any client copies it.
    templates_->OnLoaded();
  }
  // Detaches the fixture's scheduler from the level before the fixture member that owns it is
  // destroyed.
  void TearDown() override { rig_.level->setSceneScheduler(nullptr); }

  template <typename Node>
  Node* make(yvo::BaseNode* parent, const char* name) {
    // The creation reference is released right after naming, so callers use the returned raw
    // pointer only while the parent still holds the node.
    auto* node = new Node(context_, parent, &rig_.manager);
    node->setName(levelName(name));
    node->release();
    return node;
  }

  // A client wishing the dance, which asks for the given items at half of its service.
  GClientNode* makeClient(std::vector<const char*> requests, const char* wished = "RiDance") {
    // The wish list nests three levels, root → group → item, and the item lists the additional
    // requests.
    auto tree = yvo::RefPointer<ClientWishList>::adopt(new ClientWishList());
    auto group = yvo::RefPointer<ClientWishList>::adopt(new ClientWishList());
    auto item = yvo::RefPointer<ClientWishList>::adopt(new ClientWishList());
    item->name = levelName(wished);
    for (const char* name : requests) {
      AdditionalItem wanted;
      wanted.resource = levelName(name);
      // Min and max are both 50, so the request always falls due at exactly half of the 5000 ms
      // self-service, which is 2500 ms.
      wanted.timeRangeMin = 50;
      wanted.timeRangeMax = 50;
      item->additionalItems.append(wanted);
    }
    group->addChild(item);
    tree->addChild(group);
    auto* client = make<GClientNode>(rig_.characters, "RiClient");
    client->OnPostSceneNodeInit(templates_.get());
    client->setClientData(rig_.objects->findClient(levelName("RiGirl")), nullptr, tree.get());
    client->setLevelScene(rig_.level);
    // The extra reference keeps the client alive after a test removes it from the characters node.
    keep_.push_back(yvo::RefPointer<GClientNode>::retain(client));
    return client;
  }
  void tick(int32_t count) {
    // Each step advances 20 ms; for example, 125 steps make 2500 ms.
    for (int32_t i = 0; i < count; ++i) scheduler_->update(20);
  }
  yvo::BaseNode* slot(GClientNode* client, const char* name) {
    return client->getIconsNode()->findChildByName(levelName(name), 1);
  }
  // Placed and served until the requests fall due at 2500 ms.
  GClientNode* clientWantingItem(std::vector<const char*> requests) {
    GClientNode* client = makeClient(requests);
    client->enterLocation(pad_);
    // The dance's staff time is 0 and its self time is 5000 ms, so entering the pad starts
    // self-service right away.
    EXPECT_EQ(client->getState(), kClientSelfServing);
    EXPECT_EQ(client->getItemRequests().size(), requests.size());
    // 125 ticks × 20 ms = 2500 ms, the moment the 50% requests fall due.
    tick(125);
    EXPECT_EQ(client->getState(), kClientWantsItem);
    return client;
  }

  yvo::testing::FakeContentManager content_;
  yvo::NodeCreationContext context_;
  testing::LevelSceneRig rig_;
  testing::StandInLocation* pad_ = nullptr;
  yvo::RefPointer<LocationConfig> padConfig_ =
      yvo::RefPointer<LocationConfig>::adopt(new LocationConfig());
  yvo::RefPointer<yvo::TemplateCollectionNode> templates_;
  yvo::RefPointer<yvo::CScheduler> scheduler_;
  std::vector<yvo::RefPointer<GClientNode>> keep_;
  GStaffNode* worker_ = nullptr;
};

TEST_F(ClientRequestIconTest, ADueRequestShowsItsResourcesImageAndAppears) {
  GClientNode* client = makeClient({"RiWater"});
  client->enterLocation(pad_);
  yvo::BaseNode* request = slot(client, "Icon");
  // 124 ticks make 2480 ms, one tick short of the due point, so no image has been set yet.
  tick(124);
  ASSERT_EQ(client->getState(), kClientSelfServing);
  EXPECT_FALSE(request->isVisible());
  EXPECT_EQ(requestIconImage(request), "-");
  // The 125th tick reaches 2500 ms and raises the request with the water picture.
  tick(1);
  ASSERT_EQ(client->getState(), kClientWantsItem);
  EXPECT_TRUE(request->isVisible());
  EXPECT_EQ(requestIconImage(request), "levels/common/Icons/water.png");
  EXPECT_EQ(requestIconState(request), "Appear");
  // The item icons give way to the request, even under the mouse; no marker shows.
  for (bool hovered : {false, true}) {
    client->setHovered(hovered);
    EXPECT_TRUE(request->isVisible()) << hovered;
    for (const char* other : {"Item0", "Item1", "Item2", "Busy", "WantBusy", "WantClick"})
      EXPECT_FALSE(slot(client, other)->isVisible()) << other << " " << hovered;
  }
  client->setHovered(false);
  // The request icon has no pie, and its image is not shown on the item icons.
  EXPECT_EQ(requestIconImage(slot(client, "Item0")), "levels/common/Icons/dance.png");
}

// No picture has been made for the stretch: its bubble stays empty, and the log says which
// resource and which file, once however often the icons are refreshed.
TEST_F(ClientRequestIconTest, AMissingIconPictureIsLoggedOnceWithTheResourceAndThePath) {
  ::testing::internal::CaptureStdout();
  // The stretch has no registered picture, so its item icon gets no texture.
  GClientNode* client = makeClient({}, "RiStretch");
  client->setHovered(true);
  client->setHovered(false);
  tick(10);
  // A second client with a dance whose picture exists, to show that only the missing file is
  // logged.
  GClientNode* other = makeClient({});
  other->setHovered(true);
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_TRUE(slot(client, "Item0")->isVisible());
  EXPECT_EQ(requestIconImage(slot(client, "Item0")), "-");
  EXPECT_EQ(requestIconImage(slot(other, "Item0")), "levels/common/Icons/dance.png");
  const std::string line =
      "GClientNode: no icon for resource RiStretch at levels/common/Icons/stretch.png";
  const size_t at = out.find(line);
  ASSERT_NE(at, std::string::npos) << out;
  // A second search from just past the first match proves the line was written only once across
  // both hover changes and the ticks.
  EXPECT_EQ(out.find(line, at + 1), std::string::npos) << out;
  // Pictures that exist say nothing.
  EXPECT_EQ(out.find("no icon for resource RiDance"), std::string::npos) << out;
}

TEST_F(ClientRequestIconTest, ARefreshWithTheSameImageDoesNotAppearAgain) {
  GClientNode* client = clientWantingItem({"RiWater"});
  yvo::BaseNode* request = slot(client, "Icon");
  ASSERT_EQ(requestIconState(request), "Appear");
  // Moving the bubble to "Rest" first makes any restart of "Appear" visible in the final check.
  request->startState(levelName("Rest"));
  // Hover changes, a call for a worker and the ticks of the wait all refresh the icons.
  client->setHovered(true);
  client->setHovered(false);
  tick(10);
  // Calling a worker moves the client to item-pending, and this too refreshes the icons.
  client->callWorker(worker_);
  ASSERT_EQ(client->getState(), kClientItemPending);
  tick(10);
  EXPECT_TRUE(request->isVisible());
  EXPECT_EQ(requestIconImage(request), "levels/common/Icons/water.png");
  EXPECT_EQ(requestIconState(request), "Rest");
}

TEST_F(ClientRequestIconTest, ARotationChangesTheImageAndAppearsOnlyForANewImage) {
  struct Case {
    const char* second;
    const char* image;
    bool appears;
  };
  // Rotating from water to the towel changes the picture and replays "Appear"; rotating from water
  // to a second water keeps the same picture, so the bubble stays in "Rest".
  const Case cases[] = {{"RiTowel", "levels/common/Icons/towel.png", true},
                        {"RiWater", "levels/common/Icons/water.png", false}};
  for (const Case& c : cases) {
    GClientNode* client = clientWantingItem({"RiWater", c.second});
    yvo::BaseNode* request = slot(client, "Icon");
    ASSERT_EQ(client->getCurrentRequest(), 0) << c.second;
    EXPECT_EQ(requestIconImage(request), "levels/common/Icons/water.png");
    request->startState(levelName("Rest"));
    // 199 ticks make 3980 ms since the request fell due, just before the 4000 ms rotation.
    tick(199);
    EXPECT_EQ(client->getCurrentRequest(), 0) << c.second;
    EXPECT_EQ(requestIconState(request), "Rest") << c.second;
    // This tick reaches 4000 ms, so the current request moves from index 0 to index 1.
    tick(1);
    ASSERT_EQ(client->getCurrentRequest(), 1) << c.second;
    EXPECT_TRUE(request->isVisible()) << c.second;
    EXPECT_EQ(requestIconImage(request), c.image) << c.second;
    EXPECT_EQ(requestIconState(request), c.appears ? "Appear" : "Rest") << c.second;
    for (const char* other : {"Item0", "Item1", "Item2", "WantClick"})
      EXPECT_FALSE(slot(client, other)->isVisible()) << other << " " << c.second;
    // The client leaves the pad and is removed so the next case starts with a fresh client; keep_
    // still holds the old one.
    client->enterLocation(nullptr);
    rig_.characters->removeChild(client);
  }
}

TEST_F(ClientRequestIconTest, HandingTheItemOverHidesTheRequestAndTheItemIconsReturn) {
  GClientNode* client = clientWantingItem({"RiTowel"});
  yvo::BaseNode* request = slot(client, "Icon");
  client->callWorker(worker_);
  ASSERT_EQ(client->getState(), kClientItemPending);
  // Handing over the requested towel succeeds and returns the client to self-serving its dance.
  EXPECT_TRUE(client->receiveItem(worker_, levelName("RiTowel")));
  ASSERT_EQ(client->getState(), kClientSelfServing);
  EXPECT_FALSE(request->isVisible());
  // The item being served shows only while hovered, with its own image.
  EXPECT_FALSE(slot(client, "Item0")->isVisible());
  client->setHovered(true);
  EXPECT_TRUE(slot(client, "Item0")->isVisible());
  EXPECT_EQ(requestIconImage(slot(client, "Item0")), "levels/common/Icons/dance.png");
  EXPECT_FALSE(request->isVisible());
  client->setHovered(false);
  // A few more ticks show that the bubble does not come back after the item is handed over.
  tick(5);
  EXPECT_FALSE(request->isVisible());
}

}  // namespace
}  // namespace plimova
