/*
 * Builds, in one constructor, the object graph a level needs to read save data without a device.
 * It makes a template collection that a minimal scene manager exposes, a scheduler, and the level
 * scene. It also parses object configurations from an embedded XML text and fills a level config
 * with three client queue entries. The steps run in a fixed sequence: templates are loaded and
 * handed to the manager, nodes and pads are added, the level binds its children, and waves are
 * built and started last. read then passes any byte string whose first element is SaveData to
 * readSaveData.
 */
#pragma once

// A small prepared level for reading level save data: queue places, two pads, the heroine's
// place, waves of one client kind ("FzGirl", served "FzDance" on "DancePad1" and "DancePad2")
// and a 60-second day, its waves started. Header only, so fuzz targets built on their own use
// it as the tests do.
#include <cstdint>
#include <cstring>

#include "engine/device/files/CMemoryReadableFile.h"
#include "engine/device/files/CXmlStreamReader.h"
#include "engine/foundation/CScheduler.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/foundation/RefCounted.h"
#include "engine/scene/ControlNode.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/NodeCreationContext.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "game/level/ClientsQueueEntry.h"
#include "game/level/GClientNode.h"
#include "game/level/GGameLevelScene.h"
#include "game/level/GHeroNode.h"
#include "game/level/GLocationNode.h"
#include "game/level/LevelConfig.h"
#include "game/level/LocationConfig.h"
#include "game/level/ObjectConfigurations.h"

namespace plimova {
namespace testing {

class SaveDataLevel {
 public:
  static constexpr int32_t kLevelTime = 60;  // s

  SaveDataLevel() {
    templates = yvo::RefPointer<yvo::TemplateCollectionNode>::adopt(
        new yvo::TemplateCollectionNode(context, nullptr, &manager));
    addNode<GClientNode>(templates.get(), "FzGirlTemplate");
    addNode<yvo::ControlNode>(templates.get(), "FzOddTemplate");
    addNode<GHeroNode>(templates.get(), "FzHeroTemplate");
    // OnLoaded runs after all three templates are added; the manager then hands this collection to
    // anything that asks it for templates.
    templates->OnLoaded();
    manager.templates = templates.get();

    scheduler = yvo::RefPointer<yvo::CScheduler>::adopt(new yvo::CScheduler());
    level =
        yvo::RefPointer<GGameLevelScene>::adopt(new GGameLevelScene(context, nullptr, &manager));
    level->setSceneScheduler(scheduler.get());
    level->setSceneManager(&manager, level.get());
    objects = yvo::RefPointer<ObjectConfigurations>::adopt(new ObjectConfigurations());
    yvo::CXmlStreamReader* setup = readerOver(kObjects, sizeof(kObjects) - 1);
    objects->load(*setup);
    setup->release();
    config = yvo::RefPointer<LevelConfig>::adopt(new LevelConfig());
    config->levelTime = kLevelTime;
    config->targetMoney = 10.0f;
    config->targetExpertMoney = 20.0f;
    config->targetMasterMoney = 30.0f;
    // Three queue entries of the same client, each with time 100. Only the second (i == 1) gets
    // two members, so the entries hold one, two and one members.
    for (int32_t i = 0; i < 3; ++i) {
      ClientsQueueEntry entry;
      entry.client = nameOf("FzGirl");
      entry.time = 100;
      entry.members.append(ClientsQueueMember());
      if (i == 1) entry.members.append(ClientsQueueMember());
      config->clientsQueue.append(entry);
    }
    level->setLevelConfig(config.get());
    level->setObjectConfigurations(objects.get());

    addNode<yvo::ControlNode>(level.get(), "CharactersNode");
    auto* locations = addNode<yvo::ControlNode>(level.get(), "LocationsNode");
    auto* appear = addNode<yvo::ControlNode>(level.get(), "AppearLocations");
    addNode<GLocationNode>(appear, "Queue1");
    addNode<GLocationNode>(appear, "Queue2");
    addNode<GLocationNode>(appear, "Hero");
    // Both slots are filled by the loop below, and each pad gets the FzPad location config, which
    // provides FzDance with MaxAmount -1.
    GLocationNode* pads[2] = {};
    for (int32_t i = 0; i < 2; ++i) {
      pads[i] = addNode<GLocationNode>(locations, i == 0 ? "DancePad1" : "DancePad2");
      pads[i]->setLocationConfig(objects->findLocation(nameOf("FzPad")));
    }
    // The pads join the level's scene as the club's layout binds them, so that their recharges
    // and actions run on its clock.
    level->setSceneManager(&manager, level.get());
    for (GLocationNode* pad : pads) pad->setLevelScene(level.get());
    level->bindChildren();
    level->buildClientWaves(config->clientsQueue, templates.get());
    // The level is reset, unpaused and given no hero (-1) before its waves start, so read always
    // meets a level that is already running.
    level->resetLevel(true);
    level->setPaused(0);
    level->setHero(-1);
    level->startWaves();
  }
  // Resets the level and clears its scheduler first. The members then go in reverse declaration
  // order, so config, objects and level are released before scheduler, templates, manager and
  // context.
  ~SaveDataLevel() {
    level->resetLevel(true);
    level->setSceneScheduler(nullptr);
  }
  SaveDataLevel(const SaveDataLevel&) = delete;
  SaveDataLevel& operator=(const SaveDataLevel&) = delete;

  // Reads the bytes as the level's save data when they hold a "SaveData" element first.
  void read(const char* bytes, size_t size) {
    // The loop ends when readNext fails or an element is reached. Only a first element named
    // SaveData is passed on, so any other input, empty input included, is dropped without reading.
    yvo::CXmlStreamReader* reader = readerOver(bytes, size);
    while (reader->readNext() && reader->nodeKind() != yvo::XmlNodeKind::Element) {
    }
    if (reader->nodeKind() == yvo::XmlNodeKind::Element &&
        reader->tagName() == yvo::WString(u"SaveData")) {
      level->readSaveData(*reader);
    }
    reader->release();
  }

  // Interns the text in the shared name registry, so the same text gives the same id in the level,
  // the templates and the configs.
  static int32_t nameOf(const char* text) { return yvo::NameRegistry::intern(yvo::String(text)); }

  // Holds the level's templates; the level's queued events are dropped.
  class Manager : public yvo::ISceneManager {
   public:
    bool isDepthSorting() const override { return false; }
    // Events posted through this manager are discarded, so nothing queued runs later.
    void postEvent(yvo::IEventTarget*, int32_t, yvo::CEvent*) override {}
    yvo::TemplateCollectionNode* getTemplateCollection() const override { return templates; }
    yvo::TemplateCollectionNode* templates = nullptr;
  };

  yvo::NodeCreationContext context;
  Manager manager;
  yvo::RefPointer<yvo::TemplateCollectionNode> templates;
  yvo::RefPointer<yvo::CScheduler> scheduler;
  yvo::RefPointer<GGameLevelScene> level;
  yvo::RefPointer<ObjectConfigurations> objects;
  yvo::RefPointer<LevelConfig> config;

 private:
  // Read with sizeof - 1 bytes, so the terminating null is not fed to the reader. FzOdd and Hero1
  // have templates but appear in no queue entry.
  static constexpr char kObjects[] = R"(<ObjectConfigurations>
  <Resource><Name Value="FzDance"/><MoneyBoost Value="3"/><ChainType Value="Dance"/></Resource>
  <Resource><Name Value="FzTowel"/><ItemType Value="1"/></Resource>
  <Resource><Name Value="CheckOut"/><ItemType Value="6"/></Resource>
  <Location><Name Value="FzPad"/><ProvidedResources><Resource Name="FzDance" MaxAmount="-1"/>
    </ProvidedResources></Location>
  <Client><Name Value="FzGirl"/><TemplateName Value="FzGirlTemplate"/>
    <SecondsPerHeartQueue Value="1"/><SecondsPerHeartScene Value="1"/>
    <ResourceTimings><Resource Name="FzDance" ServedByStaffTime="100" ServedBySelfTime="300"/>
    <Resource Name="CheckOut" ServedByStaffTime="100"/></ResourceTimings></Client>
  <Client><Name Value="FzOdd"/><TemplateName Value="FzOddTemplate"/></Client>
  <Staff><Name Value="Hero1"/><TemplateName Value="FzHeroTemplate"/></Staff>
</ObjectConfigurations>)";

  // Copies the text into a new block one byte longer than size, so an empty text still gets a
  // block. The local file reference is released right after the reader is made from it, and the
  // caller releases the returned reader.
  static yvo::CXmlStreamReader* readerOver(const char* text, size_t size) {
    uint8_t* block = new uint8_t[size + 1];
    if (size > 0) std::memcpy(block, text, size);
    auto* file = new yvo::CMemoryReadableFile(block, static_cast<int32_t>(size), u"save.dat", true);
    auto* reader = new yvo::CXmlStreamReader(file);
    file->release();
    return reader;
  }

  // Creates the node under parent and drops this function's reference at once. The returned
  // pointer stays usable only while another owner, such as the parent, keeps the node.
  template <typename Node>
  Node* addNode(yvo::BaseNode* parent, const char* name) {
    auto* node = new Node(context, parent, nullptr);
    node->setName(nameOf(name));
    node->release();
    return node;
  }
};

}  // namespace testing
}  // namespace plimova
