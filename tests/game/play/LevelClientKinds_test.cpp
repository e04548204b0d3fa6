// The client kinds of the built content: each kind's ability children where the client looks
// for them, and the abilities played by real clients on the built first level's dance pads.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/foundation/NameRegistry.h"
#include "engine/scene/BaseNode.h"
#include "engine/scene/CEngineServices.h"
#include "engine/scene/KeyFrame.h"
#include "engine/scene/NodeState.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "game/level/ClientConfig.h"
#include "game/level/ClientWishList.h"
#include "game/level/GClientNode.h"
#include "game/level/GGameLevelScene.h"
#include "game/level/GLocationNode.h"
#include "game/level/ObjectConfigurations.h"
#include "game/program/GameClassRegistry.h"
#include "game/widgets/GHipHopHeartsNode.h"
#include "game/widgets/GMagnetMovableNode.h"
#include "tests/support/LevelHarness.h"

namespace plimova {
namespace client_kinds {

using testing::LevelHarness;

int32_t nameOf(const char* text) {
  return yvo::NameRegistry::intern(yvo::String(text));
}

yvo::BaseNode* child(const yvo::BaseNode* node, const char* name) {
  return node ? node->findChildByName(nameOf(name), 1) : nullptr;
}

// Where each kind's abilities live: the children the client binds by name.
struct KindAbilities {
  const char* kind;
  const char* ability;      // "Ability" or the talker's or c-walker's own child, or null
  const char* abilityMark;  // the mark the ability shows, under that child
  bool hearts;              // "Ability" holds the hearts the kind sends flying
};

const KindAbilities kKinds[] = {
    {"Newbie", nullptr, nullptr, false},        {"Jogger", nullptr, nullptr, false},
    {"StreetDancer", "Ability", "Mark", false}, {"Chatter", "WaverAbility", "Mark", false},
    {"HipHop", "Ability", "Mark", true},        {"Tecktonik", "Ability", "Mark", true},
    {"Cwalk", "CWalkAbility", "Mark", false},   {"Trendsetter", nullptr, nullptr, false},
};

const char* const kAbilityChildren[] = {"Ability", "WaverAbility", "CWalkAbility"};

class LevelClientKinds : public ::testing::Test {
 protected:
  void SetUp() override {
    // The effect nodes of the abilities load as themselves only once the game's classes are in.
    registerGameClasses(*yvo::CEngineServices::getInstance()->getNodeFactory(),
                        getLoadedGameClasses());
    ASSERT_TRUE(harness_.start(1)) << harness_.getError();
    level_ = harness_.getLevel();
    templates_ = harness_.getWorldManager()->getTemplateCollection();
    ASSERT_NE(templates_, nullptr);
    for (GLocationNode* location : level_->getLocations()) {
      if (location->getName() == nameOf("DancePad1")) padA_ = location;
      if (location->getName() == nameOf("DancePad2")) padB_ = location;
    }
    ASSERT_NE(padA_, nullptr);
    ASSERT_NE(padB_, nullptr);
  }

  ClientConfig* config(const char* kind) {
    return level_->getObjectConfigurations()->findClient(nameOf(kind));
  }

  // A client of the kind as a wave brings it in, wishing to dance, standing in the club.
  GClientNode* arrive(const char* kind) {
    ClientConfig* kindConfig = config(kind);
    if (!kindConfig) return nullptr;
    auto* source = yvo::kind_cast<GClientNode>(templates_->findTemplate(kindConfig->templateName));
    if (!source) return nullptr;
    auto client = yvo::RefPointer<GClientNode>::adopt(
        yvo::kind_cast<GClientNode>(source->clone(nullptr, nullptr)));
    client->setName(nameOf((std::string("Kind") + kind + std::to_string(++made_)).c_str()));
    client->setVisible(true);
    client->OnPostSceneNodeInit(templates_);
    auto tree = yvo::RefPointer<ClientWishList>::adopt(new ClientWishList());
    auto group = yvo::RefPointer<ClientWishList>::adopt(new ClientWishList());
    auto item = yvo::RefPointer<ClientWishList>::adopt(new ClientWishList());
    item->name = nameOf("Dance");
    group->addChild(item);
    tree->addChild(group);
    client->setClientData(kindConfig, nullptr, tree.get());
    client->setParent(level_->getCharactersNode());
    client->setColor(1);
    client->setLevelScene(level_);
    client->setPosition(yvo::Vector3d(500.0f, 600.0f, 600.0f));
    // Drawn once, as the game draws after every update: effects start on their first frame.
    run(40);
    return client.get();
  }

  void place(GClientNode* client, GLocationNode* pad) {
    client->enterLocation(pad);
    client->placeOnDancePad(pad);
  }

  // Clients of the two kinds arrive and dance side by side, the first on pad A.
  void pair(const char* kindA, const char* kindB, GClientNode*& onA, GClientNode*& onB) {
    onA = arrive(kindA);
    onB = arrive(kindB);
    ASSERT_NE(onA, nullptr) << kindA;
    ASSERT_NE(onB, nullptr) << kindB;
    place(onA, padA_);
    place(onB, padB_);
  }

  void run(uint32_t ms) { ASSERT_FALSE(harness_.run({}, harness_.getTime() + ms)); }

  bool indicatorShown(GLocationNode* pad, const char* indicator) {
    yvo::BaseNode* shown = child(child(pad->getTemplateRoot(), "Indicators"), indicator);
    return shown && shown->isVisible();
  }

  static bool markShown(GClientNode* client, const char* holder) {
    yvo::BaseNode* mark = child(child(client, holder), "Mark");
    return mark && mark->isVisible();
  }

  uint32_t flyingHearts() {
    uint32_t count = 0;
    yvo::BaseNode* holder = level_->getEffectsHolder();
    for (uint32_t i = 0; i < holder->getChildCount(); ++i) {
      if (holder->getChild(i)->isKindOf(GMagnetMovableNode::kTypeId)) ++count;
    }
    return count;
  }

  LevelHarness harness_{YVO_ASSETS_DIR};
  GGameLevelScene* level_ = nullptr;
  yvo::TemplateCollectionNode* templates_ = nullptr;
  GLocationNode* padA_ = nullptr;
  GLocationNode* padB_ = nullptr;
  int32_t made_ = 0;
};

TEST_F(LevelClientKinds, EveryKindHasItsTemplateWishListsAndAbilityChildren) {
  for (const KindAbilities& kind : kKinds) {
    SCOPED_TRACE(kind.kind);
    ClientConfig* kindConfig = config(kind.kind);
    ASSERT_NE(kindConfig, nullptr);
    for (const char* list : {"Dance", "DanceTowel", "DanceWater", "Refresh"}) {
      EXPECT_NE(level_->getObjectConfigurations()->findWishList(
                    nameOf((std::string(kind.kind) + list).c_str())),
                nullptr)
          << list;
    }
    auto* source = yvo::kind_cast<GClientNode>(templates_->findTemplate(kindConfig->templateName));
    ASSERT_NE(source, nullptr);
    for (const char* name : kAbilityChildren) {
      const bool expected = kind.ability && std::string(kind.ability) == name;
      EXPECT_EQ(child(source, name) != nullptr, expected) << name;
    }
    // Any client may be switched off by a neighbour, and shows it.
    yvo::BaseNode* blocker = child(source, "AbilityBlocker");
    ASSERT_NE(blocker, nullptr);
    EXPECT_NE(blocker->getState(nameOf("AbilityActive")), nullptr);
    if (!kind.ability) continue;
    yvo::BaseNode* holder = child(source, kind.ability);
    // The client sets the holder's states (its children's) and starts them on the holder.
    for (const char* state : {"AbilityActive", "AbilityInactive"}) {
      EXPECT_NE(holder->getState(nameOf(state)), nullptr) << state;
      EXPECT_NE(child(holder, kind.abilityMark)->getState(nameOf(state)), nullptr) << state;
    }
    EXPECT_FALSE(child(holder, kind.abilityMark)->isVisible());
    auto* hearts = yvo::kind_cast<GHipHopHeartsNode>(child(holder, "Hearts"));
    EXPECT_EQ(hearts != nullptr, kind.hearts);
    if (hearts) {
      EXPECT_GT(hearts->getObjectsCountRange().x, 0.0f);
    }
  }
}

TEST_F(LevelClientKinds, TheTalkersCloudFliesFromItsTalker) {
  ASSERT_NE(config("Chatter"), nullptr);
  auto* source = templates_->findTemplate(config("Chatter")->templateName);
  yvo::BaseNode* cloud = child(child(source, "WaverAbility"), "CloudEffect");
  ASSERT_NE(cloud, nullptr);
  yvo::NodeState* move = cloud->getState(nameOf("MoveTo"));
  ASSERT_NE(move, nullptr);
  ASSERT_GT(move->getActionCount(), 0u);
  auto* frames = yvo::kind_cast<yvo::KeyFrame>(move->getAction(0));
  ASSERT_NE(frames, nullptr);
  EXPECT_EQ(frames->getFrameCount(), 2u);
  EXPECT_NE(cloud->getState(nameOf("SelfDestruct")), nullptr);
}

TEST_F(LevelClientKinds, KindsOfAbilitiesAreConfigured) {
  for (const KindAbilities& kind : kKinds) ASSERT_NE(config(kind.kind), nullptr) << kind.kind;
  EXPECT_EQ(config("StreetDancer")->neigbhoursServMul, 1.5f);
  EXPECT_TRUE(config("Trendsetter")->canDiscardNeigbhoursAbilities);
  const ClientConfig* chatter = config("Chatter");
  EXPECT_NE(chatter->talksWaitTime, -1);
  EXPECT_FALSE(chatter->talkActions.empty());
  for (uint32_t i = 0; i < chatter->talkActions.size(); ++i) {
    // Every kind finishes its dance alone: a held order would wait on the talker.
    EXPECT_FALSE(chatter->talkActions[i].stop);
    EXPECT_NE(chatter->talkActions[i].client, nameOf("Cwalk"));
  }
  // Both voices of each: men and women among the kinds.
  int32_t men = 0;
  for (const KindAbilities& kind : kKinds) men += config(kind.kind)->isMan ? 1 : 0;
  EXPECT_GT(men, 0);
  EXPECT_LT(men, static_cast<int32_t>(sizeof(kKinds) / sizeof(kKinds[0])));
}

TEST_F(LevelClientKinds, TheSoundPackHoldsTheAbilitiesCues) {
  std::ifstream file(std::string(YVO_ASSETS_DIR) + "/sounds/SoundPack.xml", std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  for (const char* cue : {"WaverAction", "CwalkAction", "StreetDancerAction", "UrbanDancerAction",
                          "HipHopAction", "TecktonikAction"}) {
    EXPECT_NE(text.str().find(std::string("Name=\"") + cue + "\""), std::string::npos) << cue;
  }
}

TEST_F(LevelClientKinds, AStreetDancerSpeedsUpTheDancerBesideHim) {
  GClientNode* newbie = arrive("Newbie");
  GClientNode* dancer = arrive("StreetDancer");
  ASSERT_NE(newbie, nullptr);
  ASSERT_NE(dancer, nullptr);
  place(newbie, padA_);
  EXPECT_EQ(newbie->getServingSpeed(), 1.0f);
  place(dancer, padB_);
  EXPECT_EQ(newbie->getServingSpeed(), 1.5f);
  EXPECT_EQ(dancer->getServingSpeed(), 1.0f);
  run(200);
  EXPECT_TRUE(indicatorShown(padA_, "StreetDancer"));
  EXPECT_FALSE(indicatorShown(padB_, "StreetDancer"));
  EXPECT_TRUE(markShown(dancer, "Ability"));
  // Gone from the pad, he takes his pace with him.
  dancer->enterLocation(nullptr);
  EXPECT_EQ(newbie->getServingSpeed(), 1.0f);
  run(600);
  EXPECT_FALSE(indicatorShown(padA_, "StreetDancer"));
  EXPECT_FALSE(markShown(dancer, "Ability"));
}

TEST_F(LevelClientKinds, AChatterKeptWaitingDrainsHerNeighboursPatience) {
  GClientNode *newbie, *chatter;
  ASSERT_NO_FATAL_FAILURE(pair("Newbie", "Chatter", newbie, chatter));
  EXPECT_EQ(newbie->getTalkRate(), 0.0f);
  run(static_cast<uint32_t>(config("Chatter")->talksWaitTime) + 100);
  ASSERT_TRUE(chatter->isTalking());
  EXPECT_EQ(newbie->getTalkRate(), 6.0f);
  EXPECT_NE(newbie->getTalkCloud(), nullptr);
  EXPECT_TRUE(markShown(chatter, "WaverAbility"));
  EXPECT_TRUE(indicatorShown(padA_, "Waver"));
  // Six seconds a heart, less on the pad: far faster than her own 18 seconds.
  const float before = newbie->getHearts();
  run(3000);
  EXPECT_NEAR(before - newbie->getHearts(), 3.0f / 6.0f * 0.8f, 0.02f);
  // A talker's talk ends with her next state, and her neighbour's cloud goes.
  chatter->setClientState(chatter->getState());
  EXPECT_EQ(newbie->getTalkRate(), 0.0f);
  run(1000);
  EXPECT_FALSE(indicatorShown(padA_, "Waver"));
  EXPECT_EQ(child(newbie, "CloudEffect"), nullptr);
}

TEST_F(LevelClientKinds, AShuffleWalkerLetsTheTalkPassAndShowsIt) {
  GClientNode *walker, *chatter;
  ASSERT_NO_FATAL_FAILURE(pair("Cwalk", "Chatter", walker, chatter));
  EXPECT_FALSE(markShown(walker, "CWalkAbility"));
  run(static_cast<uint32_t>(config("Chatter")->talksWaitTime) + 100);
  ASSERT_TRUE(chatter->isTalking());
  EXPECT_EQ(walker->getTalkRate(), 0.0f);
  EXPECT_TRUE(markShown(walker, "CWalkAbility"));
}

TEST_F(LevelClientKinds, AnElectroDancerOpensASixthHeartForHerNeighbour) {
  GClientNode* newbie = arrive("Newbie");
  GClientNode* electro = arrive("Tecktonik");
  ASSERT_NE(electro, nullptr);
  place(newbie, padA_);
  EXPECT_EQ(newbie->getHeartCapacity(), 5);
  const uint32_t flying = flyingHearts();
  place(electro, padB_);
  EXPECT_EQ(newbie->getHeartCapacity(), 6);
  EXPECT_EQ(electro->getHeartCapacity(), 5);
  // Her heart flies over to the new sixth icon.
  EXPECT_EQ(flyingHearts(), flying + 1);
  run(200);
  EXPECT_TRUE(indicatorShown(padA_, "Tecktonik"));
  EXPECT_TRUE(child(newbie->getHeartsNode(), "Heart6")->isVisible());
}

TEST_F(LevelClientKinds, AGrooveGiverHandsHisNeighbourAHeart) {
  GClientNode* newbie = arrive("Newbie");
  GClientNode* giver = arrive("HipHop");
  ASSERT_NE(giver, nullptr);
  newbie->addHearts(-2.0f);
  const float hearts = newbie->getHearts();
  place(newbie, padA_);
  const uint32_t flying = flyingHearts();
  place(giver, padB_);
  EXPECT_FLOAT_EQ(newbie->getHearts(), hearts + 1.0f);
  EXPECT_EQ(flyingHearts(), flying + 1);
  run(200);
  EXPECT_TRUE(indicatorShown(padA_, "HipHop"));
  EXPECT_TRUE(markShown(giver, "Ability"));
}

TEST_F(LevelClientKinds, ATrendsetterSwitchesOffTheAbilitiesBesideHer) {
  GClientNode *dancer, *trendsetter;
  ASSERT_NO_FATAL_FAILURE(pair("StreetDancer", "Trendsetter", dancer, trendsetter));
  EXPECT_EQ(trendsetter->getServingSpeed(), 1.0f);
  EXPECT_FALSE(indicatorShown(padB_, "StreetDancer"));
  run(100);
  EXPECT_TRUE(markShown(dancer, "AbilityBlocker"));
  EXPECT_TRUE(markShown(trendsetter, "AbilityBlocker"));
  // The marks say so for a moment, then go.
  run(3000);
  EXPECT_FALSE(markShown(dancer, "AbilityBlocker"));
  EXPECT_FALSE(markShown(trendsetter, "AbilityBlocker"));
}

}  // namespace client_kinds
}  // namespace plimova
