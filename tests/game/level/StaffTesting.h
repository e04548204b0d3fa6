/*
 * Test doubles and a rig for staff tests. The recording subclasses of sprite, worker, place and
 * client nodes capture the state ids, queue numbers, items and hearts that game code passes them,
 * and most of them still forward to the base behaviour. StaffRig builds a level scene tied to a
 * cue player and an event pre-handler, and registers six resource configs. It also makes staff
 * configs, workers with one RecordingIcon per hand, ready places and clients. Tests drive workers
 * with OnUpdate in 20 ms steps through tick and walkOut, then read the recorded vectors.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/foundation/NameRegistry.h"
#include "engine/foundation/RefCounted.h"
#include "engine/widgets/SpriteNode.h"
#include "game/level/GEvent.h"
#include "game/level/GHeroNode.h"
#include "game/level/GLocationNode.h"
#include "game/level/GStaffNode.h"
#include "game/level/ResourceConfig.h"
#include "game/level/StaffConfig.h"
#include "game/widgets/GSectorSpriteNode.h"
#include "tests/support/LevelTesting.h"
#include "tests/support/RecordingSound.h"

namespace plimova {
namespace testing {

// Turns an interned id back into its registered name. The id -1 gives an empty string, so "no
// state" or "no item" is recorded as "" instead of being looked up.
inline std::string staffIdText(int32_t id) {
  return id == -1 ? std::string() : std::string(yvo::NameRegistry::getName(id).c_str());
}

// A hand's icon: records the states started on it.
class RecordingIcon : public yvo::SpriteNode {
 public:
  using yvo::SpriteNode::SpriteNode;
  // Appends the state's name, then forwards to the sprite, so the icon still animates and the list
  // keeps call order.
  void startState(int32_t stateId, yvo::StateFallback fallback, int32_t notifyId) override {
    started.push_back(staffIdText(stateId));
    yvo::SpriteNode::startState(stateId, fallback, notifyId);
  }
  std::vector<std::string> started;
};

// Records the animation states set on a worker.
template <typename Base>
class Recording : public Base {
 public:
  using Base::Base;
  // Records, then forwards. Recording<GStaffNode> and Recording<GHeroNode> therefore act like
  // their bases while keeping every state set, in order.
  void setState(int32_t stateId, yvo::StateFallback fallback) override {
    states.push_back(staffIdText(stateId));
    Base::setState(stateId, fallback);
  }
  std::vector<std::string> states;
};
using RecordingWorker = Recording<GStaffNode>;
using RecordingHeroine = Recording<GHeroNode>;

// A place of the club whose item hand-over, recharge and queue display a test can see.
class StaffPlace : public GLocationNode {
 public:
  using GLocationNode::GLocationNode;
  // Writes the protected state straight to kLocationReady, so workers can use the place as soon as
  // it is added.
  void makeReady() { state_ = kLocationReady; }
  void setStateDirectly(int32_t state) { state_ = state; }
  // Stock entries by resource name, full to the maximum.
  void stock(std::initializer_list<const char*> resources, int32_t maximum = 4) {
    // Replaces any earlier stock. Each entry starts full: stock({"Water"}) gives one Water entry
    // with amount 4 of maximum 4.
    stock_.clear();
    for (const char* resource : resources) {
      LocationStockEntry entry;
      entry.resource = levelName(resource);
      entry.initialAmount = maximum;
      entry.maximumAmount = maximum;
      entry.amount = static_cast<float>(maximum);
      stock_.append(entry);
    }
  }
  // Keeps every index shown, in call order, and still updates the base display.
  void showQueueIndex(int32_t index) override {
    queueIndexes.push_back(index);
    GLocationNode::showQueueIndex(index);
  }
  // Accepts only items whose interned name matches an entry of acceptedItems, so an empty list
  // refuses everything.
  bool acceptsItem(int32_t item) const override {
    for (const std::string& accepted : acceptedItems) {
      if (levelName(accepted.c_str()) == item) return true;
    }
    return false;
  }
  // With refusesItems set, the hand-over fails and nothing is recorded. Otherwise the item's name
  // is logged, or "?" for a null config, and the place reports success.
  bool takeItem(GStaffNode*, ResourceConfig* item) override {
    if (refusesItems) return false;
    given.push_back(item != nullptr ? staffIdText(item->name) : std::string("?"));
    return true;
  }
  // Every queue number shown since the last look, 0 for a cleared display.
  std::vector<int32_t> takeQueueIndexes() {
    // Swapping leaves queueIndexes empty, so the next call returns only indexes shown after this
    // one.
    std::vector<int32_t> shown;
    shown.swap(queueIndexes);
    return shown;
  }

  std::vector<int32_t> queueIndexes;
  std::vector<std::string> acceptedItems;
  std::vector<std::string> given;
  bool refusesItems = false;
};

// A client whose wanted resource the test sets, recording what the worker does with it.
class ServedClient : public GClientNode {
 public:
  using GClientNode::GClientNode;
  // Sets the state without any transition, so a test can put a client in any state.
  void setClientState(int32_t state) override { state_ = state; }
  ResourceConfig* getWantedResource() const override { return wanted; }
  // Logs every offer, including -1. It succeeds only when the item equals accepts, and -1 is
  // excluded, so with the default accepts of -1 every offer is refused.
  bool receiveItem(GStaffNode*, int32_t item) override {
    offered.push_back(staffIdText(item));
    return item != -1 && item == accepts;
  }
  // Counts the call, links the worker and sets kClientServedByStaff, so the client now shows as
  // served by staff.
  void beginStaffService(GStaffNode* worker) override {
    ++services;
    worker_ = worker;
    state_ = kClientServedByStaff;
  }
  void checkOut() override { ++checkOuts; }
  void addHearts(float amount) override { hearts.push_back(amount); }
  // Sets the client's own location and also adds it to the place's client list, so the link exists
  // from both sides.
  void put(GLocationNode* place) {
    location_ = place;
    place->addClient(this);
  }

  ResourceConfig* wanted = nullptr;
  int32_t accepts = -1;
  std::vector<std::string> offered;
  std::vector<float> hearts;
  int32_t services = 0;
  int32_t checkOuts = 0;
};

// A level with the club's resources and a way to make workers whose hands have icons.
class StaffRig {
 public:
  // Hooks the cue player and the event pre-handler onto the level before the groups are added and
  // bound. It then registers the six resources, with item types 0 to 5, that tests look up by
  // name.
  StaffRig() {
    rig.level->setCuePlayer(cues.player);
    rig.level->addPreHandler(&events);
    rig.addGroups();
    rig.bind();
    addResource("Water", 1, "WaterIcon");
    addResource("Towel", 1, "TowelIcon");
    addResource("Shake", 2, "ShakeIcon");
    addResource("Garbage", 1, "GarbageIcon");
    addResource("Boombox", 5, "BoomboxIcon");
    addResource("Massage", 0, "MassageIcon");
  }

  ResourceConfig* addResource(const char* name, int32_t itemType, const char* icon) {
    auto config = yvo::RefPointer<ResourceConfig>::adopt(new ResourceConfig());
    config->name = levelName(name);
    config->itemType = itemType;
    config->iconName = yvo::WString(icon);
    // The resource table is exposed only as const; the cast lets the rig insert configs that
    // resource() later finds by name id.
    const_cast<ObjectConfigurations::Table<ResourceConfig>&>(rig.objects->getResources())
        .findOrInsert(config->name, config);
    return config.get();
  }

  StaffConfig* addStaffConfig(const char* type, std::initializer_list<const char*> provided = {}) {
    auto config = yvo::RefPointer<StaffConfig>::adopt(new StaffConfig());
    config->name = levelName(type);
    config->velocity = 1000.0f;  // 20 units per 20 ms tick
    for (const char* resource : provided) {
      ProvidedResource entry;
      entry.resource = levelName(resource);
      config->providedResources.append(entry);
    }
    // configs keeps a reference for the rig's lifetime, so the raw pointer returned here stays
    // usable after the local RefPointer goes.
    configs.push_back(config);
    return config.get();
  }

  // A worker of the node class under "CharactersNode" at the point, with one icon per hand,
  // bound to the level.
  template <typename Worker>
  Worker* addWorker(const char* name, StaffConfig* config, int32_t hands, float x, float y) {
    // Builds the children the worker reads before OnLoaded: CarriedIcons with one icon per hand,
    // and ProgressIcon with Icon and ActionProgress1. Only then is it configured, placed and bound
    // to the level.
    auto* worker = rig.add<Worker>(rig.characters, name);
    auto* icons = rig.add(worker, "CarriedIcons");
    for (int32_t i = 0; i < hands; ++i) {
      auto* icon = new RecordingIcon(rig.context, icons, &rig.manager);
      // Released right after construction; the worker reaches the icon later only through
      // getCarriedIcons.
      icon->release();
    }
    auto* progress = rig.add(worker, "ProgressIcon");
    rig.add<yvo::SpriteNode>(progress, "Icon");
    rig.add<GSectorSpriteNode>(progress, "ActionProgress1");
    worker->OnLoaded();
    worker->setStaffConfig(config);
    worker->setPosition(yvo::Vector3d(x, y, 0.0f));
    worker->setLevelScene(rig.level);
    return worker;
  }

  RecordingHeroine* addHeroine(float x = 0.0f, float y = 0.0f) {
    // The heroine gets a fresh Hero1 config and two hands.
    return addWorker<RecordingHeroine>("Hero", addStaffConfig("Hero1"), 2, x, y);
  }

  StaffPlace* addPlace(const char* name, float x, float y) {
    auto* place = rig.add<StaffPlace>(rig.locations, name);
    place->setPosition(yvo::Vector3d(x, y, 0.0f));
    place->makeReady();
    return place;
  }

  RecordingIcon* icon(GStaffNode* worker, uint32_t hand) {
    // The cast holds only for workers built by addWorker, whose carried icons are RecordingIcons.
    // The hand must be below the hand count.
    return static_cast<RecordingIcon*>(worker->getCarriedIcons()[hand]);
  }

  // Steps the worker's timed callback in 20 ms updates.
  static void tick(GStaffNode* worker, int32_t count = 1) {
    // Each update passes 20 ms. At velocity 1000 a worker moves 20 units per tick, so tick(w, 5)
    // covers 100 ms and 100 units.
    for (int32_t i = 0; i < count; ++i) worker->OnUpdate(20);
  }
  // Ticks until the worker stops walking (at most the given number of ticks).
  static void walkOut(GStaffNode* worker, int32_t limit = 500) {
    // A path of fewer than two points counts as arrived. The limit stops a worker that never
    // arrives; 500 ticks is 10 s.
    for (int32_t i = 0; i < limit && worker->getPath().size() >= 2; ++i) worker->OnUpdate(20);
  }

  std::vector<std::string> visitPlaces(const GStaffNode* worker) const {
    std::vector<std::string> names;
    for (const StaffVisit& visit : worker->getVisits()) {
      // Visits without a location show as "?", so the list length still matches the visit count.
      names.push_back(visit.location != nullptr ? staffIdText(visit.location->getName()) : "?");
    }
    return names;
  }

  ServedClient* addClient(const char* name, GLocationNode* at, int32_t state) {
    auto* client = rig.add<ServedClient>(rig.characters, name);
    // The state is set before put, so the place receives a client already in that state. A null
    // place leaves the client unplaced.
    client->setClientState(state);
    if (at != nullptr) client->put(at);
    return client;
  }
  ResourceConfig* resource(const char* name) { return rig.objects->findResource(levelName(name)); }
  // Counts GEventStaffItemsChanged events seen by the pre-handler since the rig was built.
  int32_t itemsChanged() const { return events.count(GEventStaffItemsChanged::kTypeId); }

  // Declared first: the level may hold cues of it until it goes.
  yvo::testing::CueBoard cues{{"HeroLocationsQueueBroken", "ItemTaken", "HeroSteps"}};
  RecordingParent events;
  LevelSceneRig rig;
  // Holds every config made by addStaffConfig, so the raw pointers that workers hold stay valid.
  std::vector<yvo::RefPointer<StaffConfig>> configs;
};

}  // namespace testing
}  // namespace plimova
