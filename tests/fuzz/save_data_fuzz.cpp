// Reads arbitrary bytes as the level save data into a small prepared level (queue places,
// pads, the heroine, waves of one client kind), plays on for a few hundred ticks, so that
// counters and times read at their limits are carried further, and writes it out again.
#include <cstdint>
#include <cstring>

#include "engine/device/files/CMemoryReadableFile.h"
#include "engine/device/files/CVirtualFile.h"
#include "engine/device/files/CXmlStreamReader.h"
#include "engine/device/files/CXmlStreamWriter.h"
#include "engine/foundation/CScheduler.h"
#include "engine/foundation/NameRegistry.h"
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

namespace {

int32_t nameOf(const char* text) {
  return yvo::NameRegistry::intern(yvo::String(text));
}

yvo::CXmlStreamReader* readerOver(const char* text, size_t size) {
  uint8_t* block = new uint8_t[size + 1];
  if (size > 0) std::memcpy(block, text, size);
  auto* file = new yvo::CMemoryReadableFile(block, static_cast<int32_t>(size), u"save.dat", true);
  auto* reader = new yvo::CXmlStreamReader(file);
  file->release();
  return reader;
}

// Holds the level's templates; the level's queued events are dropped.
class FuzzManager : public yvo::ISceneManager {
 public:
  bool isDepthSorting() const override { return false; }
  void postEvent(yvo::IEventTarget*, int32_t, yvo::CEvent*) override {}
  yvo::TemplateCollectionNode* getTemplateCollection() const override { return templates; }
  yvo::TemplateCollectionNode* templates = nullptr;
};

const char kObjects[] = R"(<ObjectConfigurations>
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

template <typename Node>
Node* addNode(const yvo::NodeCreationContext& context, yvo::BaseNode* parent, const char* name) {
  auto* node = new Node(context, parent, nullptr);
  node->setName(nameOf(name));
  node->release();
  return node;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 16)) return 0;
  yvo::NodeCreationContext context;
  FuzzManager manager;
  auto templates = yvo::RefPointer<yvo::TemplateCollectionNode>::adopt(
      new yvo::TemplateCollectionNode(context, nullptr, &manager));
  addNode<plimova::GClientNode>(context, templates.get(), "FzGirlTemplate");
  addNode<yvo::ControlNode>(context, templates.get(), "FzOddTemplate");
  addNode<plimova::GHeroNode>(context, templates.get(), "FzHeroTemplate");
  templates->OnLoaded();
  manager.templates = templates.get();

  auto scheduler = yvo::RefPointer<yvo::CScheduler>::adopt(new yvo::CScheduler());
  auto level = yvo::RefPointer<plimova::GGameLevelScene>::adopt(
      new plimova::GGameLevelScene(context, nullptr, &manager));
  level->setSceneScheduler(scheduler.get());
  level->setSceneManager(&manager, level.get());
  auto objects =
      yvo::RefPointer<plimova::ObjectConfigurations>::adopt(new plimova::ObjectConfigurations());
  yvo::CXmlStreamReader* setup = readerOver(kObjects, sizeof(kObjects) - 1);
  objects->load(*setup);
  setup->release();
  auto config = yvo::RefPointer<plimova::LevelConfig>::adopt(new plimova::LevelConfig());
  config->levelTime = 60;
  config->targetMoney = 10.0f;
  config->targetExpertMoney = 20.0f;
  config->targetMasterMoney = 30.0f;
  for (int32_t i = 0; i < 3; ++i) {
    plimova::ClientsQueueEntry entry;
    entry.client = nameOf("FzGirl");
    entry.time = 100;
    entry.members.append(plimova::ClientsQueueMember());
    if (i == 1) entry.members.append(plimova::ClientsQueueMember());
    config->clientsQueue.append(entry);
  }
  level->setLevelConfig(config.get());
  level->setObjectConfigurations(objects.get());

  addNode<yvo::ControlNode>(context, level.get(), "CharactersNode");
  auto* locations = addNode<yvo::ControlNode>(context, level.get(), "LocationsNode");
  auto* appear = addNode<yvo::ControlNode>(context, level.get(), "AppearLocations");
  addNode<plimova::GLocationNode>(context, appear, "Queue1");
  addNode<plimova::GLocationNode>(context, appear, "Queue2");
  addNode<plimova::GLocationNode>(context, appear, "Hero");
  plimova::GLocationNode* pads[2] = {};
  for (int32_t i = 0; i < 2; ++i) {
    pads[i] =
        addNode<plimova::GLocationNode>(context, locations, i == 0 ? "DancePad1" : "DancePad2");
    pads[i]->setLocationConfig(objects->findLocation(nameOf("FzPad")));
  }
  // The pads join the level's scene as the club's layout binds them, so that their recharges
  // and actions run on its clock.
  level->setSceneManager(&manager, level.get());
  for (plimova::GLocationNode* pad : pads) pad->setLevelScene(level.get());
  level->bindChildren();
  level->buildClientWaves(config->clientsQueue, templates.get());
  level->resetLevel(true);
  level->setPaused(0);
  level->setHero(-1);
  level->startWaves();

  yvo::CXmlStreamReader* reader = readerOver(reinterpret_cast<const char*>(data), size);
  while (reader->readNext() && reader->nodeKind() != yvo::XmlNodeKind::Element) {
  }
  if (reader->nodeKind() == yvo::XmlNodeKind::Element &&
      reader->tagName() == yvo::WString(u"SaveData")) {
    level->readSaveData(*reader);
  }
  reader->release();

  // Six seconds of play: served orders, lost patience, finished recharges.
  for (int32_t i = 0; i < 300; ++i) scheduler->update(20);

  auto* file = new yvo::CVirtualFile(u"out.xml", 1024);
  auto* writer = new yvo::CXmlStreamWriter(file);
  level->writeSaveData(*writer);
  writer->release();
  file->release();

  level->resetLevel(true);
  level->setSceneScheduler(nullptr);
  return 0;
}
