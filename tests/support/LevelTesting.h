#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/CSoundCuePlayer.h"
#include "engine/device/core/CEventSystem.h"
#include "engine/foundation/CRandom.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/foundation/RefCounted.h"
#include "engine/scene/CEngineServices.h"
#include "engine/scene/ControlNode.h"
#include "engine/scene/IEventTarget.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/NodeCreationContext.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "game/level/ClientsQueueEntry.h"
#include "game/level/GClientNode.h"
#include "game/level/GEvent.h"
#include "game/level/GGameLevelScene.h"
#include "game/level/GHeroNode.h"
#include "game/level/GLocationNode.h"
#include "game/level/LevelConfig.h"
#include "game/level/LocationConfig.h"
#include "game/level/ObjectConfigurations.h"
#include "game/level/StaffConfig.h"
#include "game/widgets/GShellServices.h"
#include "tests/support/RecordingSound.h"

namespace plimova {
namespace testing {

inline int32_t levelName(const char* name) {
  return yvo::NameRegistry::intern(yvo::String(name));
}

// The level's cue player over recording sounds, one sound per cue the level plays.
class LevelSounds : public yvo::testing::CueBoard {
 public:
  LevelSounds()
      : CueBoard({"DayStarted", "DayOver", "NewClient", "Money2", "QueueBoxAction", "BoomboxAction",
                  "ClientClick", "LocationClick"}) {}
};

// Shell services that record awards, music ducking and answer unlocks as told.
class RecordingShell : public GShellServices {
 public:
  RecordingShell() { install(this); }
  ~RecordingShell() override { install(nullptr); }
  bool updateAchievement(int32_t index, int32_t value) override {
    awards.push_back({index, value});
    return unlockAll;
  }
  void duckMusic(bool restore) override { ducks.push_back(restore); }

  struct Award {
    int32_t index;
    int32_t value;
  };
  std::vector<Award> awards;
  std::vector<bool> ducks;
  bool unlockAll = false;
};

// Records what the level queues for its parent's next tick.
class RecordingManager : public yvo::ISceneManager {
 public:
  bool isDepthSorting() const override { return false; }
  void postEvent(yvo::IEventTarget*, int32_t, yvo::CEvent* event) override {
    posted.push_back(yvo::RefPointer<yvo::CEvent>::retain(event));
  }
  yvo::TemplateCollectionNode* getTemplateCollection() const override { return templates.get(); }
  // Controls get their template content only when a test asks for it.
  bool instantiateTemplate(int32_t name, yvo::BaseNode* root) override {
    return instantiates && templates && templates->instantiate(name, root);
  }
  int32_t count(int32_t typeId) const {
    int32_t n = 0;
    for (const auto& event : posted) n += event->getTypeId() == typeId ? 1 : 0;
    return n;
  }
  std::vector<yvo::RefPointer<yvo::CEvent>> posted;
  yvo::RefPointer<yvo::TemplateCollectionNode> templates;
  bool instantiates = false;
};

// The parent of the level: records what is sent up at once, and, like the game-play scene,
// credits money texts with no delay.
class RecordingParent : public yvo::IEventTarget {
 public:
  bool onEvent(yvo::CEvent* event) override {
    sent.push_back(yvo::RefPointer<yvo::CEvent>::retain(event));
    return false;
  }
  int32_t count(int32_t typeId) const {
    int32_t n = 0;
    for (const auto& event : sent) n += event->getTypeId() == typeId ? 1 : 0;
    return n;
  }
  std::vector<yvo::RefPointer<yvo::CEvent>> sent;
};

// Whether a point of the level (whose groups sit at the origin) is inside the node's box.
inline bool boxHit(const yvo::BaseNode& node, const yvo::Vector2d& point) {
  const yvo::Vector3d& at = node.getPosition();
  const yvo::Vector3d& size = node.getBounds();
  return point.x > at.x && point.x < at.x + size.x && point.y > at.y && point.y < at.y + size.y;
}

// A client whose wishes the test decides.
class StandInClient : public GClientNode {
 public:
  using GClientNode::GClientNode;
  bool prepareWishes(const yvo::Array<int32_t>&) override { return keepsWish; }
  bool wantsServiceAt(GLocationNode* location) const override {
    for (GLocationNode* wanted : wantedPlaces) {
      if (wanted == location) return true;
    }
    return false;
  }
  ResourceConfig* getOrderResource() const override { return order; }
  ResourceConfig* getRequestedResource() const override { return request; }
  void setClientState(int32_t state) override { state_ = state; }
  // Hit over its own box, as if its template had a full-size hit area.
  bool hitTest(const yvo::Vector2d& point) override { return boxHit(*this, point); }
  void setHearts(float hearts) { hearts_ = hearts; }
  void playHappyMusic() override { ++happy; }
  yvo::BaseNode* getHeartIcon(float) const override { return heartIcon; }
  void setHeartIconsLocked(bool locked) override {
    iconLocks.push_back(locked);
    GClientNode::setHeartIconsLocked(locked);
  }
  void updateItemHighlight(const yvo::Array<int32_t>& carriedItems) override {
    highlights.push_back(std::vector<int32_t>(carriedItems.begin(), carriedItems.end()));
    GClientNode::updateItemHighlight(carriedItems);
  }
  void updateBodyTint(const yvo::Array<int32_t>& carriedItems) override {
    tints.push_back(std::vector<int32_t>(carriedItems.begin(), carriedItems.end()));
    GClientNode::updateBodyTint(carriedItems);
  }
  void leaveNeighbours() override {
    ++neighbourLeaves;
    GClientNode::leaveNeighbours();
  }

  bool keepsWish = true;
  std::vector<GLocationNode*> wantedPlaces;
  ResourceConfig* order = nullptr;
  ResourceConfig* request = nullptr;
  int32_t happy = 0;
  yvo::BaseNode* heartIcon = nullptr;
  std::vector<bool> iconLocks;
  // The carried items of each highlight and tint refresh, in call order.
  std::vector<std::vector<int32_t>> highlights;
  std::vector<std::vector<int32_t>> tints;
  int32_t neighbourLeaves = 0;
};

// A place that is ready for clients, with stock as the test gives it.
class StandInLocation : public GLocationNode {
 public:
  using GLocationNode::GLocationNode;
  void makeReady() { state_ = kLocationReady; }
  bool hitTest(const yvo::Vector2d& point) override { return boxHit(*this, point); }
  // Notes whether the swap lock was set each time a client arrived.
  int32_t addClient(GClientNode* client) override {
    lockedOnArrival.push_back(isSwapLocked());
    return GLocationNode::addClient(client);
  }
  std::vector<bool> lockedOnArrival;
  bool acceptsItem(int32_t item) const override {
    for (int32_t accepted : acceptedItems) {
      if (accepted == item) return true;
    }
    return false;
  }
  std::vector<int32_t> acceptedItems;
  // Each indicator call as "show Name", "hide Name" or "hide all", and each client removal as
  // "remove", in call order.
  void removeClient(GClientNode* client) override {
    displayCalls.push_back("remove");
    GLocationNode::removeClient(client);
  }
  void showIndicator(int32_t id) override {
    displayCalls.push_back("show " + std::string(yvo::NameRegistry::getName(id).c_str()));
  }
  void hideIndicator(int32_t id) override {
    displayCalls.push_back(id == -1
                               ? std::string("hide all")
                               : "hide " + std::string(yvo::NameRegistry::getName(id).c_str()));
  }
  std::vector<std::string> displayCalls;
};

// The heroine's stand-in: records the visits queued.
class StandInHero : public GHeroNode {
 public:
  using GHeroNode::GHeroNode;
};

// A level scene under a recording parent, with its groups, a level configuration, object
// configurations and seeded generators.
class LevelSceneRig {
 public:
  LevelSceneRig() {
    yvo::CEngineServices::getInstance()->getRandom()->seed(1234);
    parentNode =
        yvo::RefPointer<yvo::ControlNode>::adopt(new yvo::ControlNode(context, nullptr, &manager));
    parentNode->addPreHandler(&parent);
    level = new GGameLevelScene(context, parentNode.get(), &manager);
    level->release();
    level->setBounds(yvo::Vector3d(1040.0f, 780.0f, 0.0f));
    level->setCuePlayer(sounds.player);
    config = yvo::RefPointer<LevelConfig>::adopt(new LevelConfig());
    objects = yvo::RefPointer<ObjectConfigurations>::adopt(new ObjectConfigurations());
    level->setLevelConfig(config.get());
    level->setObjectConfigurations(objects.get());
  }

  template <typename Node = yvo::ControlNode>
  Node* add(yvo::BaseNode* parentOf, const char* name) {
    auto* node = new Node(context, parentOf, &manager);
    node->setName(levelName(name));
    node->release();
    return node;
  }

  // The usual groups; call bind() after adding places.
  void addGroups() {
    characters = add(level, "CharactersNode");
    locations = add(level, "LocationsNode");
    appear = add(level, "AppearLocations");
  }
  StandInLocation* addQueuePlace(const char* name = "Queue") {
    auto* place = add<StandInLocation>(appear, name);
    place->makeReady();
    return place;
  }
  StandInLocation* addLocation(const char* name, float x, float y) {
    auto* location = add<StandInLocation>(locations, name);
    location->setPosition(yvo::Vector3d(x, y, 0.0f));
    location->makeReady();
    return location;
  }
  void bind() { level->bindChildren(); }

  StandInClient* addClient(const char* name, GLocationNode* at, float hearts = 3.0f) {
    auto* client = add<StandInClient>(characters, name);
    client->setHearts(hearts);
    if (at) client->enterLocation(at);
    return client;
  }

  // A worker configuration of the type whose template, of the node class given, is in the
  // scene manager's template collection.
  template <typename Node>
  void addStaffType(const char* type, const char* templateName) {
    if (!manager.templates) {
      manager.templates = yvo::RefPointer<yvo::TemplateCollectionNode>::adopt(
          new yvo::TemplateCollectionNode(context, nullptr, &manager));
    }
    add<Node>(manager.templates.get(), templateName);
    manager.templates->OnLoaded();
    auto config = yvo::RefPointer<StaffConfig>::adopt(new StaffConfig());
    config->name = levelName(type);
    config->templateName = levelName(templateName);
    const_cast<ObjectConfigurations::Table<StaffConfig>&>(objects->getStaff())
        .findOrInsert(config->name, config);
  }
  // A location configuration of the name, found by the level from now on.
  LocationConfig* addLocationType(const char* name) {
    auto config = yvo::RefPointer<LocationConfig>::adopt(new LocationConfig());
    config->name = levelName(name);
    const_cast<ObjectConfigurations::Table<LocationConfig>&>(objects->getLocations())
        .findOrInsert(config->name, config);
    return config.get();
  }
  // The heroine, made by the level from a template as the game makes her.
  GHeroNode* addHero() {
    addStaffType<GHeroNode>("Hero1", "HeroTemplate");
    level->setHero(-1);
    return level->getHero();
  }

  // A wave of the given members (not yet in the level) for a new clients-queue entry.
  ClientWave& addWave(const ClientsQueueEntry& entry, std::vector<StandInClient*>* made = nullptr) {
    config->clientsQueue.append(entry);
    level->getWaves().append(ClientWave());
    ClientWave& wave = level->getWaves()[level->getWaves().size() - 1];
    const uint32_t index = level->getWaves().size();
    for (uint32_t j = 0; j < entry.members.size(); ++j) {
      auto client =
          yvo::RefPointer<StandInClient>::adopt(new StandInClient(context, nullptr, &manager));
      std::string name = std::to_string(index);
      if (entry.members.size() > 1) name += "_" + std::to_string(j + 1);
      client->setName(levelName(name.c_str()));
      client->setClientState(kClientWaitingForPlace);
      if (made) made->push_back(client.get());
      wave.clientNodes.append(yvo::RefPointer<GClientNode>(client));
    }
    return wave;
  }

  void tick(int32_t count = 1, uint32_t elapsed = 20) {
    for (int32_t i = 0; i < count; ++i) level->OnUpdate(elapsed);
  }

  yvo::NodeCreationContext context;
  // Outlives the level, which may hold a cue of it.
  LevelSounds sounds;
  RecordingShell shell;
  RecordingManager manager;
  RecordingParent parent;
  yvo::RefPointer<yvo::ControlNode> parentNode;
  GGameLevelScene* level = nullptr;
  yvo::RefPointer<LevelConfig> config;
  yvo::RefPointer<ObjectConfigurations> objects;
  yvo::ControlNode* characters = nullptr;
  yvo::ControlNode* locations = nullptr;
  yvo::ControlNode* appear = nullptr;
};

}  // namespace testing
}  // namespace plimova
