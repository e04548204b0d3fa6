// Reads arbitrary bytes as a client's element of the level save data into a client of a small
// level, lets the level run a few ticks, and writes the client out again.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/device/files/CMemoryReadableFile.h"
#include "engine/device/files/CVirtualFile.h"
#include "engine/device/files/CXmlStreamReader.h"
#include "engine/device/files/CXmlStreamWriter.h"
#include "engine/foundation/CScheduler.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/scene/ControlNode.h"
#include "engine/scene/NodeCreationContext.h"
#include "game/level/ClientWishList.h"
#include "game/level/ClientsQueueEntry.h"
#include "game/level/GClientNode.h"
#include "game/level/GGameLevelScene.h"
#include "game/level/GLocationNode.h"
#include "game/level/LevelConfig.h"
#include "game/level/LocationConfig.h"
#include "game/level/ObjectConfigurations.h"

namespace {

using plimova::GClientNode;

// Every name the level compares goes through here, so each text must match the one used in
// kObjects below.
int32_t nameOf(const char* text) {
  return yvo::NameRegistry::intern(yvo::String(text));
}

// Reads over a copy with a spare byte; the reader comes back with one reference that the caller
// must release.
yvo::CXmlStreamReader* readerOver(const char* text, size_t size) {
  uint8_t* block = new uint8_t[size + 1];
  if (size > 0) std::memcpy(block, text, size);
  auto* file = new yvo::CMemoryReadableFile(block, static_cast<int32_t>(size), u"save.dat", true);
  auto* reader = new yvo::CXmlStreamReader(file);
  file->release();
  return reader;
}

// A fixed setup: FzDance, which brings FzWater as an extra item, FzWater itself, a CheckOut
// resource, and the one client type FzGirl with timings for FzDance and CheckOut.
const char kObjects[] = R"(<ObjectConfigurations>
  <Resource><Name Value="FzDance"/><MoneyBoost Value="3"/>
    <AdditionalItems><Item Name="FzWater"/></AdditionalItems></Resource>
  <Resource><Name Value="FzWater"/><ClientBoostType Value="1"/></Resource>
  <Resource><Name Value="CheckOut"/><ItemType Value="6"/></Resource>
  <Client><Name Value="FzGirl"/><AdditionalItemsRotationTime Value="4000"/>
    <ResourceTimings><Resource Name="FzDance" ServedByStaffTime="100" ServedBySelfTime="300"/>
    <Resource Name="CheckOut" ServedByStaffTime="100"/></ResourceTimings>
    <TalkActions TalksWaitTime="100"/></Client>
</ObjectConfigurations>)";

// Two wish groups in order, FzDance then CheckOut, each holding one item; the caller owns the
// returned reference.
plimova::ClientWishList* wishes() {
  auto* tree = new plimova::ClientWishList();
  for (const char* name : {"FzDance", "CheckOut"}) {
    auto group = yvo::RefPointer<plimova::ClientWishList>::adopt(new plimova::ClientWishList());
    auto item = yvo::RefPointer<plimova::ClientWishList>::adopt(new plimova::ClientWishList());
    item->name = nameOf(name);
    group->addChild(item);
    tree->addChild(group);
  }
  return tree;
}

GClientNode* makeClient(const yvo::NodeCreationContext& context, yvo::BaseNode* parent,
                        plimova::GGameLevelScene* level, plimova::ObjectConfigurations* objects,
                        const char* name) {
  // Created under parent; the creation reference is dropped before returning, and the caller
  // retains the client right after.
  auto* client = new GClientNode(context, parent, nullptr);
  client->setName(nameOf(name));
  plimova::ClientWishList* tree = wishes();
  // Every client uses the FzGirl configuration and a fresh wish tree, released here once set.
  client->setClientData(objects->findClient(nameOf("FzGirl")), nullptr, tree);
  tree->release();
  client->setLevelScene(level);
  client->release();
  return client;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Inputs over 64 KiB are skipped.
  if (size > (1u << 16)) return 0;
  yvo::NodeCreationContext context;
  auto scheduler = yvo::RefPointer<yvo::CScheduler>::adopt(new yvo::CScheduler());
  auto level =
      yvo::RefPointer<plimova::GGameLevelScene>::adopt(new plimova::GGameLevelScene(context));
  level->setSceneScheduler(scheduler.get());
  // No scene manager is given.
  level->setSceneManager(nullptr, level.get());
  auto objects =
      yvo::RefPointer<plimova::ObjectConfigurations>::adopt(new plimova::ObjectConfigurations());
  yvo::CXmlStreamReader* setup = readerOver(kObjects, sizeof(kObjects) - 1);
  objects->load(*setup);
  setup->release();
  auto levelConfig = yvo::RefPointer<plimova::LevelConfig>::adopt(new plimova::LevelConfig());
  // The level config gets one queue entry with one default member.
  levelConfig->clientsQueue.append(plimova::ClientsQueueEntry());
  levelConfig->clientsQueue[0].members.append(plimova::ClientsQueueMember());
  level->setObjectConfigurations(objects.get());
  level->setLevelConfig(levelConfig.get());

  // Both nodes are named before bindChildren at the end of setup.
  auto* characters = new yvo::ControlNode(context, level.get(), nullptr);
  characters->setName(nameOf("CharactersNode"));
  characters->release();
  auto* locations = new yvo::ControlNode(context, level.get(), nullptr);
  locations->setName(nameOf("LocationsNode"));
  locations->release();
  auto* pad = new plimova::GLocationNode(context, locations, nullptr);
  pad->setName(nameOf("FzPad"));
  auto padConfig = yvo::RefPointer<plimova::LocationConfig>::adopt(new plimova::LocationConfig());
  // The pad provides FzDance, the first wish in every client's tree.
  padConfig->name = nameOf("DancePad1");
  plimova::ProvidedResource dance;
  dance.resource = nameOf("FzDance");
  padConfig->providedResources.append(dance);
  pad->setLocationConfig(padConfig.get());
  pad->release();
  level->bindChildren();

  // The other client is in the pad before any state is loaded, so a loaded client meets an
  // occupied location.
  GClientNode* other = makeClient(context, characters, level.get(), objects.get(), "FzOther");
  GClientNode* client = makeClient(context, characters, level.get(), objects.get(), "FzClient");
  auto keep = yvo::RefPointer<GClientNode>::retain(client);
  auto keepOther = yvo::RefPointer<GClientNode>::retain(other);
  other->enterLocation(pad);

  yvo::CXmlStreamReader* reader = readerOver(reinterpret_cast<const char*>(data), size);
  // Skips to the first element; only a Client element is loaded, and anything else leaves the
  // client as made.
  while (reader->readNext() && reader->nodeKind() != yvo::XmlNodeKind::Element) {
  }
  if (reader->nodeKind() == yvo::XmlNodeKind::Element &&
      reader->tagName() == yvo::WString(u"Client")) {
    client->loadState(*reader);
  }
  reader->release();

  // Whatever was read, the group links end and the choice is one the wish has.
  int32_t steps = 0;
  // Following the group links forward, then backward, must end within eight steps; a loop or a
  // longer chain stops the run.
  for (const GClientNode* c = client; c; c = c->getNext()) {
    if (++steps > 8) std::abort();
  }
  steps = 0;
  for (const GClientNode* c = client; c; c = c->getPrevious()) {
    if (++steps > 8) std::abort();
  }
  // -1 means no choice; any other value must index a child of the current wish, so a choice with
  // no wish stops the run.
  if (client->getChosenItem() != -1 &&
      (!client->getCurrentWish() || static_cast<uint32_t>(client->getChosenItem()) >=
                                        client->getCurrentWish()->children.size())) {
    std::abort();
  }
  // The state must lie between the first and last client states.
  if (client->getState() < plimova::kClientInactive ||
      client->getState() > plimova::kClientCheckingOut) {
    std::abort();
  }

  // A client still in the tree but in no location is put in the pad before the ticks run.
  if (client->getParent() && client->getLocation() == nullptr) client->enterLocation(pad);
  // Twenty updates of 20 each.
  for (int32_t i = 0; i < 20; ++i) scheduler->update(20);

  // The saved state goes to memory and is never inspected.
  auto* file = new yvo::CVirtualFile(u"out.xml", 256);
  auto* writer = new yvo::CXmlStreamWriter(file);
  client->saveState(*writer);
  writer->release();
  file->release();

  // Clears the group links and locations of both clients before the references above unwind.
  client->linkNext(nullptr);
  other->linkNext(nullptr);
  client->enterLocation(nullptr);
  other->enterLocation(nullptr);
  // Detaches the scheduler before it is released at the end of scope.
  level->setSceneScheduler(nullptr);
  return 0;
}
