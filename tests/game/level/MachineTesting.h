#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/foundation/CRandom.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/foundation/RefCounted.h"
#include "engine/scene/CEngineServices.h"
#include "engine/scene/CEventNode.h"
#include "engine/scene/ControlNode.h"
#include "engine/scene/NodeCreationContext.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "engine/widgets/SpriteNode.h"
#include "game/level/GGameLevelScene.h"
#include "game/level/GHeroNode.h"
#include "game/level/GLocationNode.h"
#include "game/level/LocationConfig.h"
#include "game/level/ObjectConfigurations.h"
#include "game/level/ProvidedResource.h"
#include "game/level/ResourceConfig.h"
#include "game/level/StaffConfig.h"
#include "tests/support/FakeContentManager.h"
#include "tests/support/LevelTesting.h"
#include "tests/support/RecordingSound.h"

namespace plimova {
namespace testing {

inline std::string nameText(int32_t id) {
  return id == -1 ? "-" : yvo::NameRegistry::getName(id).c_str();
}

// A control that notes every state started on it and every state set on it, by name.
class StateLog : public yvo::ControlNode {
 public:
  using yvo::ControlNode::ControlNode;
  yvo::BaseNode* clone(yvo::BaseNode* parent, yvo::ISceneManager* manager) const override {
    return cloneAs<StateLog>(parent, manager);
  }
  void startState(int32_t id, yvo::StateFallback fallback, int32_t notifyId) override {
    started.push_back(nameText(id));
    yvo::ControlNode::startState(id, fallback, notifyId);
  }
  void setState(int32_t id, yvo::StateFallback fallback) override {
    set.push_back(nameText(id));
    yvo::ControlNode::setState(id, fallback);
  }
  std::string lastStarted() const { return started.empty() ? "-" : started.back(); }
  std::string lastSet() const { return set.empty() ? "-" : set.back(); }

  std::vector<std::string> started;
  std::vector<std::string> set;
};

// Builds template content from the collection, as the level's scene manager does.
class TemplatingManager : public RecordingManager {
 public:
  bool instantiateTemplate(int32_t name, yvo::BaseNode* root) override {
    return templates && templates->instantiate(name, root);
  }
};

// A level whose click handling is recorded: every click it is told of, and whether it is to
// take the click as its own before the machine does.
class ClickLevel : public GGameLevelScene {
 public:
  using GGameLevelScene::GGameLevelScene;
  bool OnClickFinishedNotify(yvo::CEventNodeClickFinishedNotify* event) override {
    clicked.push_back(event->node);
    if (takesClicks) return true;
    return GGameLevelScene::OnClickFinishedNotify(event);
  }
  std::vector<yvo::BaseNode*> clicked;
  bool takesClicks = false;
};

// A level under a recording parent with a template collection, object configurations read
// from text, a cue player over recording sounds, and its "LocationsNode" for machines.
class MachineRig {
 public:
  explicit MachineRig(std::vector<std::string> cues = {"Trash", "LocationClick", "ClientClick"})
      : sounds(std::move(cues)) {
    yvo::CEngineServices::getInstance()->getRandom()->seed(1234);
    context.init(&content, u"levels/setting1/Level.zscn");
    parentNode =
        yvo::RefPointer<yvo::ControlNode>::adopt(new yvo::ControlNode(context, nullptr, &manager));
    parentNode->addPreHandler(&parent);
    level = new ClickLevel(context, parentNode.get(), &manager);
    level->release();
    level->setBounds(yvo::Vector3d(1040.0f, 780.0f, 0.0f));
    level->setCuePlayer(sounds.player);
    config = yvo::RefPointer<LevelConfig>::adopt(new LevelConfig());
    objects = yvo::RefPointer<ObjectConfigurations>::adopt(new ObjectConfigurations());
    level->setLevelConfig(config.get());
    level->setObjectConfigurations(objects.get());
    templates = yvo::RefPointer<yvo::TemplateCollectionNode>::adopt(
        new yvo::TemplateCollectionNode(context, nullptr, &manager));
    manager.templates = templates;
    characters = add<yvo::ControlNode>(level, "CharactersNode");
    locations = add<yvo::ControlNode>(level, "LocationsNode");
  }

  // Reads object configuration records and expands them as the game's loading does.
  void loadObjects(const std::string& xml) {
    yvo::IXmlStreamReader* reader = yvo::testing::readerOnFirstElement(xml);
    objects->load(*reader);
    reader->release();
    objects->createResourceVariants();
    objects->expandLocationResources();
  }

  template <typename Node>
  Node* add(yvo::BaseNode* parentOf, const char* name) {
    auto* node = new Node(context, parentOf, &manager);
    node->setName(levelName(name));
    node->release();
    return node;
  }

  // A template of the collection; its children are the content a machine copies.
  yvo::BaseNode* addTemplate(const char* name) {
    yvo::BaseNode* look = add<yvo::BaseNode>(templates.get(), name);
    templates->OnLoaded();
    return look;
  }

  // A machine of the class under "LocationsNode", with its configuration (when named) and
  // its template (when named) applied; bind() lists it with the level.
  template <typename Machine>
  Machine* addMachine(const char* name, const char* configName, const char* templateName,
                      float x = 300.0f, float y = 200.0f) {
    auto* machine = add<Machine>(locations, name);
    machine->setPosition(yvo::Vector3d(x, y, 0.0f));
    if (configName) machine->setLocationConfig(objects->findLocation(levelName(configName)));
    if (templateName) machine->setTemplateName(levelName(templateName));
    return machine;
  }

  void bind() { level->bindChildren(); }

  // The heroine, made by the level from her template.
  GHeroNode* addHero() {
    add<GHeroNode>(templates.get(), "HeroTemplate");
    templates->OnLoaded();
    auto staff = yvo::RefPointer<StaffConfig>::adopt(new StaffConfig());
    staff->name = levelName("Hero1");
    staff->templateName = levelName("HeroTemplate");
    const_cast<ObjectConfigurations::Table<StaffConfig>&>(objects->getStaff())
        .findOrInsert(staff->name, staff);
    level->setHero(-1);
    return level->getHero();
  }

  ResourceConfig* resource(const char* name) const {
    return objects->findResource(levelName(name));
  }

  // The click notification a control sends when a click on it ends, delivered as the scene
  // manager delivers it: to the control, then up its parents.
  bool click(yvo::BaseNode* control) {
    auto event = yvo::RefPointer<yvo::CEventNodeClickFinishedNotify>::adopt(
        new yvo::CEventNodeClickFinishedNotify(control));
    return control->handle(yvo::kDispatchSelfThenParent, event.get());
  }

  yvo::testing::FakeContentManager content;
  yvo::NodeCreationContext context;
  // Outlives the level, which may hold a cue of it.
  yvo::testing::CueBoard sounds;
  RecordingShell shell;
  TemplatingManager manager;
  RecordingParent parent;
  yvo::RefPointer<yvo::ControlNode> parentNode;
  ClickLevel* level = nullptr;
  yvo::RefPointer<LevelConfig> config;
  yvo::RefPointer<ObjectConfigurations> objects;
  yvo::RefPointer<yvo::TemplateCollectionNode> templates;
  yvo::ControlNode* characters = nullptr;
  yvo::ControlNode* locations = nullptr;
};

// The heroine as the level makes her from her template, whose "CarriedIcons" give her two
// hands; she serves the resources named by hand. Works on any rig with a templating manager.
template <typename Rig>
GHeroNode* addTwoHandedHero(Rig& rig, std::initializer_list<const char*> provided = {}) {
  auto* look = rig.template add<GHeroNode>(rig.manager.templates.get(), "HandedHeroTemplate");
  auto* icons = rig.template add<yvo::ControlNode>(look, "CarriedIcons");
  rig.template add<yvo::SpriteNode>(icons, "RightHand");
  rig.template add<yvo::SpriteNode>(icons, "LeftHand");
  rig.manager.templates->OnLoaded();
  auto staff = yvo::RefPointer<StaffConfig>::adopt(new StaffConfig());
  staff->name = levelName("Hero1");
  staff->templateName = levelName("HandedHeroTemplate");
  staff->velocity = 1000.0f;  // 20 units per 20 ms tick
  for (const char* resource : provided) {
    ProvidedResource entry;
    entry.resource = levelName(resource);
    staff->providedResources.append(entry);
  }
  const_cast<ObjectConfigurations::Table<StaffConfig>&>(rig.objects->getStaff())
      .findOrInsert(staff->name, staff);
  rig.level->setHero(-1);
  return rig.level->getHero();
}

// Steps the heroine in 20 ms updates until she stands still (at most the given number).
inline void walkHeroineOut(GHeroNode* hero, int32_t limit = 500) {
  for (int32_t i = 0; i < limit && hero->getPath().size() >= 2; ++i) hero->OnUpdate(20);
}

inline std::vector<std::string> handNames(const GStaffNode* worker) {
  std::vector<std::string> names;
  for (int32_t hand : worker->getHands()) names.push_back(nameText(hand));
  return names;
}

}  // namespace testing
}  // namespace plimova
