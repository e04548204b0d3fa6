#pragma once

#include <cstdint>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/foundation/CScheduler.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/foundation/RefCounted.h"
#include "engine/scene/CEventNode.h"
#include "engine/scene/IEventTarget.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "game/level/GEvent.h"
#include "game/level/GLocationNode.h"
#include "game/level/GStaffNode.h"
#include "game/level/LocationConfig.h"
#include "game/level/ObjectConfigurations.h"
#include "tests/support/FakeContentManager.h"
#include "tests/support/LevelTesting.h"
#include "tests/support/RecordingSound.h"

namespace plimova {
namespace testing {

inline std::string idText(int32_t id) {
  return id == -1 ? std::string() : std::string(yvo::NameRegistry::getName(id).c_str());
}

// What a location tells about itself: its state changes (old, new) and the visual states set
// on it, by name, in order.
class LocationLog : public yvo::IEventTarget {
 public:
  bool onEvent(yvo::CEvent* event) override {
    if (auto* changed = yvo::kind_cast<GEventLocationStateChanged>(event)) {
      changes.push_back({changed->oldState, changed->newState});
    }
    if (auto* begin = yvo::kind_cast<yvo::CEventNodeStateBegin>(event)) {
      states.push_back(idText(begin->stateId));
    }
    return false;
  }
  bool sawState(const std::string& state) const {
    for (const std::string& seen : states) {
      if (seen == state) return true;
    }
    return false;
  }
  std::vector<std::pair<int32_t, int32_t>> changes;
  std::vector<std::string> states;
};

// A worker that notes the locations it collected garbage at.
class GarbageWorker : public GStaffNode {
 public:
  using GStaffNode::GStaffNode;
  void collectGarbage(GLocationNode* location) override {
    collectedAt.push_back(location);
    sawState = location->getState();
  }
  std::vector<GLocationNode*> collectedAt;
  int32_t sawState = -1;
};

// A manager whose controls build their template content from its collection.
class TemplateManager : public RecordingManager {
 public:
  bool instantiateTemplate(int32_t templateName, yvo::BaseNode* root) override {
    return templates && templates->instantiate(templateName, root);
  }
};

// Resources and cues of the location tests; a level with its groups bound and a scheduler.
class LocationRig {
 public:
  static constexpr const char* kObjects = R"(<ObjectConfigurations>
  <Resource><Name Value="LcWater"/></Resource>
  <Resource><Name Value="LcTowel"/><ActionAnimationTime Value="90"/></Resource>
  <Resource><Name Value="LcDance"/></Resource>
  <Resource><Name Value="LcJuice"/><ConvertsFrom Value="LcWater"/></Resource>
</ObjectConfigurations>)";

  LocationRig() {
    yvo::IXmlStreamReader* reader = yvo::testing::readerOnFirstElement(kObjects);
    rig.objects->load(*reader);
    reader->release();
    rig.addGroups();
    rig.bind();
    // State changes go up to the level through the group.
    rig.locations->addPreHandler(&log);
    scheduler = yvo::RefPointer<yvo::CScheduler>::adopt(new yvo::CScheduler());
    rig.level->setSceneScheduler(scheduler.get());
    rig.level->setSceneManager(&rig.manager, rig.level);
    rig.level->setCuePlayer(cues.player);
  }
  ~LocationRig() { rig.level->setSceneScheduler(nullptr); }

  // A configuration of the name with the recharge times and stock entries {resource, initial,
  // maximum} given.
  LocationConfig* addType(const char* name, int32_t staffTime, int32_t selfTime,
                          std::vector<std::tuple<const char*, int32_t, int32_t>> stock) {
    LocationConfig* config = rig.addLocationType(name);
    config->staffRechargeTime = staffTime;
    config->selfRechargeTime = selfTime;
    config->actionCue = levelName("LcAction");
    config->rechargingCue = levelName("LcRecharging");
    config->rechargedCue = levelName("LcRecharged");
    for (const auto& entry : stock) {
      ProvidedResource provided;
      provided.resource = levelName(std::get<0>(entry));
      provided.initialAmount = std::get<1>(entry);
      provided.maxAmount = std::get<2>(entry);
      provided.currentAmount = static_cast<float>(provided.initialAmount);
      config->providedResources.append(provided);
    }
    return config;
  }

  // A location under "LocationsNode", logged, bound to the level with the configuration.
  GLocationNode* addLocation(const char* name, LocationConfig* config) {
    auto* location = rig.add<GLocationNode>(rig.locations, name);
    location->setPosition(yvo::Vector3d(200.0f, 300.0f, 0.0f));
    location->addPreHandler(&log);
    location->setLocationConfig(config);
    location->setLevelScene(rig.level);
    return location;
  }

  static void tick(GLocationNode* location, int32_t count, uint32_t elapsed = 30) {
    for (int32_t i = 0; i < count; ++i) location->OnUpdate(elapsed);
  }

  // Declared first, so it outlives the level and the places that report to it.
  LocationLog log;
  yvo::testing::CueBoard cues{
      {"LcAction", "LcRecharging", "LcRecharged", "BonusColor1", "BonusColor2", "BonusColor3"}};
  LevelSceneRig rig;
  yvo::RefPointer<yvo::CScheduler> scheduler;
};

}  // namespace testing
}  // namespace plimova
