/*
 * Builds a level's client waves from its clients queue, decides when each wave's countdown starts,
 * spawns a wave at a place and moves clients along the queue places. buildClientWaves must run
 * first: it makes one wave per queue entry, so a wave and its queue entry share one index, which
 * updateWaveTriggers and spawnWave rely on. For each member it clones the client's template and
 * gives the clone a wish tree from buildWishTree. Trigger checks run at the start, on each spawn
 * and on client events. They arm a wave's countdown from references to clients of earlier waves.
 * waves_, levelConfig_, charactersNode_ and tutorialActive_ are shared across these steps.
 */
#include "engine/foundation/CRandom.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/foundation/NumberText.h"
#include "engine/scene/CEngineServices.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "game/level/ClientConfig.h"
#include "game/level/ClientWishList.h"
#include "game/level/ClientsQueueEntry.h"
#include "game/level/GClientNode.h"
#include "game/level/GGameLevelScene.h"
#include "game/level/GLocationNode.h"
#include "game/level/LevelConfig.h"
#include "game/level/ObjectConfigurations.h"
#include "game/level/ResourceConfig.h"

namespace plimova {

void GGameLevelScene::buildClientWaves(yvo::Array<ClientsQueueEntry>& queue,
                                       yvo::TemplateCollectionNode* templates) {
  // Every queue entry gets a wave, even one skipped below, so waves_ and the queue stay aligned by
  // index.
  waves_.clear();
  for (uint32_t i = 0; i < queue.size(); ++i) {
    waves_.append(ClientWave());
    ClientsQueueEntry& entry = queue[i];
    ClientConfig* config =
        objectConfigurations_ ? objectConfigurations_->findClient(entry.client) : nullptr;
    // A skipped entry leaves an empty wave; spawnWave marks such a wave spawned and moves the
    // trigger chain on.
    if (!config || config->templateName == -1 || entry.members.empty() || !templates) continue;
    auto* clientTemplate =
        yvo::kind_cast<GClientNode>(templates->findTemplate(config->templateName));
    if (!clientTemplate) continue;
    for (uint32_t j = 0; j < entry.members.size(); ++j) {
      ClientsQueueMember& member = entry.members[j];
      auto clone = yvo::RefPointer<GClientNode>::adopt(
          yvo::kind_cast<GClientNode>(clientTemplate->clone(nullptr, nullptr)));
      if (!clone) continue;
      // Clones are named by wave and member, both counted from 1: the single member of wave 2 is
      // "2", and the three members of wave 2 are "2_1", "2_2" and "2_3".
      yvo::String name = yvo::toString(static_cast<int32_t>(i + 1));
      if (entry.members.size() > 1) {
        name = name + yvo::String("_") + yvo::toString(static_cast<int32_t>(j + 1));
      }
      clone->setName(yvo::NameRegistry::intern(name));
      clone->setVisible(true);
      clone->OnPostSceneNodeInit(templates);
      // Members without orders get an empty wish tree from this shared empty list.
      static const yvo::Array<ClientOrder> kNoOrders;
      yvo::RefPointer<ClientWishList> wishes =
          buildWishTree(member.orders ? member.orders->orders : kNoOrders);
      // The config's values are written back into the queue member, which is why the queue is
      // taken as non-const.
      if (member.minHeartsFromConfig) member.superPadMinHearts = config->superPadMinHearts;
      if (member.clicksFromConfig) member.superPadClicks = config->superPadClicks;
      // The clone receives the address of the member inside the queue array.
      clone->setClientData(config, &member, wishes.get());
      waves_[i].clientNodes.append(clone);
    }
  }
}

yvo::RefPointer<ClientWishList> GGameLevelScene::buildWishTree(
    const yvo::Array<ClientOrder>& orders) {
  auto root = yvo::RefPointer<ClientWishList>::adopt(new ClientWishList());
  ObjectConfigurations* configs = objectConfigurations_.get();
  auto resourceOf = [configs](const ClientOrder& order) -> const ResourceConfig* {
    return configs ? configs->findResource(order.resource) : nullptr;
  };
  // Exchange sort by wave index, compared as unsigned, so a negative index sorts after every
  // non-negative one. For wave indexes 2, 0, 1 the first pass gives 0, 2, 1 and the second 0, 1,
  // 2. An order with no resource config stops its own pass and is later skipped.
  yvo::Array<ClientOrder> sorted = orders;
  for (uint32_t i = 0; i < sorted.size(); ++i) {
    for (uint32_t j = i + 1; j < sorted.size(); ++j) {
      const ResourceConfig* atI = resourceOf(sorted[i]);
      if (atI == nullptr) break;
      const ResourceConfig* atJ = resourceOf(sorted[j]);
      if (atJ == nullptr) continue;
      if (static_cast<uint32_t>(atJ->waveIndex) < static_cast<uint32_t>(atI->waveIndex)) {
        std::swap(sorted[i], sorted[j]);
      }
    }
  }
  // Consecutive orders with one wave index share a group; indexes 0, 0, 1 give a group of two
  // leaves and a group of one. The null group forces a new group for the first order whatever
  // groupIndex holds.
  yvo::RefPointer<ClientWishList> group;
  int32_t groupIndex = 0;
  for (const ClientOrder& order : sorted) {
    const ResourceConfig* resource = resourceOf(order);
    if (resource == nullptr) continue;
    if (!group || resource->waveIndex != groupIndex) {
      group = yvo::RefPointer<ClientWishList>::adopt(new ClientWishList());
      groupIndex = resource->waveIndex;
      root->addChild(group);
    }
    auto leaf = yvo::RefPointer<ClientWishList>::adopt(new ClientWishList());
    leaf->name = order.resource;
    for (const ClientOrderItem& item : order.items) {
      // Inactive items add nothing to the leaf.
      if (!item.active) continue;
      AdditionalItem extra;
      extra.resource = item.resource;
      extra.modifications = item.modifications;
      extra.timeRangeMin = item.timeRangeMin;
      extra.timeRangeMax = item.timeRangeMax;
      // A default time range takes the range the resource's own config gives that item; without a
      // match the item's own range stays.
      if (item.defaultTimeRange) {
        for (const AdditionalItem& own : resource->additionalItems) {
          if (own.resource == item.resource) {
            extra.timeRangeMin = own.timeRangeMin;
            extra.timeRangeMax = own.timeRangeMax;
            break;
          }
        }
      }
      extra.probability = 1.0f;
      leaf->additionalItems.append(extra);
    }
    group->addChild(leaf);
  }
  // The CheckOut leaf comes last and only when at least one group was added.
  if (!root->children.empty()) {
    auto checkOut = yvo::RefPointer<ClientWishList>::adopt(new ClientWishList());
    checkOut->name = yvo::NameRegistry::intern(yvo::String("CheckOut"));
    root->addChild(checkOut);
  }
  return root;
}

void GGameLevelScene::startWaves() {
  // A first check with no client arms the leading waves that have no references.
  updateWaveTriggers(nullptr, true, false, false);
}

void GGameLevelScene::updateWaveTriggers(GClientNode* client, bool firstCheck, bool orderCompleted,
                                         bool currentRequest) {
  if (!levelConfig_) return;
  const yvo::Array<ClientsQueueEntry>& queue = levelConfig_->clientsQueue;
  for (uint32_t i = 0; i < waves_.size() && i < queue.size(); ++i) {
    // A wave already spawned or with a countdown running is left alone.
    if (waves_[i].spawned || waves_[i].countdown >= 0) continue;
    const ClientsQueueEntry& entry = queue[i];
    bool triggered = false;
    // A wave without references chains after its predecessor: it fires only on a first check, and
    // only when it is the first wave or the one before it has spawned.
    if (entry.referenceClients.empty() && firstCheck && (i == 0 || waves_[i - 1].spawned)) {
      triggered = true;
    }
    for (uint32_t r = 0; !triggered && r < entry.referenceClients.size(); ++r) {
      // References count waves from 1, so 1 means waves_[0]; out-of-range references are ignored.
      const int32_t referenced = entry.referenceClients[r] - 1;
      if (referenced < 0 || static_cast<uint32_t>(referenced) >= waves_.size()) continue;
      const ClientWave& wave = waves_[static_cast<uint32_t>(referenced)];
      if (!wave.spawned) continue;
      // A pair setting of 2 watches the wave's second arrived client; any other value watches the
      // first.
      const uint32_t watchedIndex = entry.referenceClientInPair == 2 ? 1 : 0;
      // A watched client that never arrived, or whose slot spawnWave emptied, fires at once, as
      // does any reference during the tutorial.
      if (wave.arrivedClients.size() <= watchedIndex ||
          wave.arrivedClients[watchedIndex] == nullptr || tutorialActive_) {
        triggered = true;
        break;
      }
      // Only a call about the watched client itself can match its actions.
      if (wave.arrivedClients[watchedIndex] != client) continue;
      const yvo::Array<int32_t>& actions =
          orderCompleted ? entry.referenceEndActions : entry.referenceStartActions;
      const ResourceConfig* resource =
          currentRequest ? client->getRequestedResource() : client->getOrderResource();
      if (resource == nullptr) continue;
      for (int32_t action : actions) {
        // An action matches the resource's name or, when one is set, its unmodified resource.
        if (action == resource->name ||
            (resource->unmodifiedResource != -1 && action == resource->unmodifiedResource)) {
          triggered = true;
          break;
        }
      }
    }
    // The tutorial starts the wave with no delay; otherwise the entry's time is the countdown.
    if (triggered) waves_[i].countdown = tutorialActive_ ? 0 : entry.time;
  }
}

bool GGameLevelScene::spawnWave(GLocationNode* place, int32_t index) {
  if (!levelConfig_ || !objectConfigurations_ || !charactersNode_ || !place || index < 0 ||
      static_cast<uint32_t>(index) >= waves_.size() ||
      waves_[static_cast<uint32_t>(index)].spawned) {
    return false;
  }
  ClientWave& wave = waves_[static_cast<uint32_t>(index)];
  // The flag is set before any early return, so a wave is never spawned twice, even an empty one.
  wave.spawned = true;
  if (wave.clientNodes.empty()) {
    // Rechecking lets the wave after an empty one start its chain.
    if (!tutorialActive_) updateWaveTriggers(nullptr, true, false, false);
    return false;
  }
  const yvo::Array<ClientsQueueEntry>& queue = levelConfig_->clientsQueue;
  const ClientsQueueEntry* entry =
      static_cast<uint32_t>(index) < queue.size() ? &queue[static_cast<uint32_t>(index)] : nullptr;
  // Stock resources of all locations, duplicates kept, are what a client may wish for.
  yvo::Array<int32_t> levelResources;
  for (const GLocationNode* location : locations_) {
    for (const LocationStockEntry& stock : location->getStock())
      levelResources.append(stock.resource);
  }
  GClientNode* first = nullptr;
  GClientNode* last = nullptr;
  // Copies: a client may be taken out of the wave by the trigger rule's callers meanwhile.
  yvo::Array<yvo::RefPointer<GClientNode>> clients = wave.clientNodes;
  for (uint32_t i = 0; i < clients.size(); ++i) {
    GClientNode* client = clients[i].get();
    // A client with no wish is not placed. It is briefly listed as arrived with its order
    // completed, so references to it can fire. Its slot is then emptied, so later checks fire at
    // once.
    if (!client->prepareWishes(levelResources)) {
      wave.arrivedClients.append(client);
      updateWaveTriggers(client, false, true, false);
      wave.arrivedClients[wave.arrivedClients.size() - 1] = nullptr;
      continue;
    }
    client->setParent(charactersNode_);
    // The requested color is read from the member at the same index, 0 when there is none.
    const int32_t requested = entry && i < entry->members.size() ? entry->members[i].color : 0;
    client->setColor(chooseClientColor(requested));
    client->setLevelScene(this);
    // The first member that keeps a wish leads the group, so no client stays outside the
    // queue when the first member had nothing to ask for.
    if (first == nullptr) {
      first = client;
      client->enterLocation(place);
      client->placeAtClientMountPoint(place);
    } else {
      client->leaveNeighbours();
      // Later members are linked behind the previous one, forming the group the leader lays out.
      last->linkNext(client);
    }
    last = client;
    wave.arrivedClients.append(client);
  }
  if (first != nullptr) first->layoutGroup();
  // When nobody was placed, triggers are rechecked even in the tutorial, so the chain does not
  // stall.
  if (first == nullptr || !tutorialActive_) updateWaveTriggers(first, true, false, false);
  if (first == nullptr) return false;
  playCue("NewClient", false);
  return true;
}

// A requested color 1 to 5 is kept. Otherwise the least used of the first colorsCount colors (at
// most 5) among current characters wins, ties broken at random. With 3 colors and counts 2, 0, 0
// the candidates are 2 and 3. With no colors the result is 1.
int32_t GGameLevelScene::chooseClientColor(int32_t requested) {
  if (requested >= 1 && requested <= 5) return requested;
  const int32_t colors = levelConfig_ ? levelConfig_->colorsCount : 2;
  int32_t counts[6] = {};
  if (charactersNode_ != nullptr) {
    for (uint32_t i = 0; i < charactersNode_->getChildCount(); ++i) {
      auto* client = yvo::kind_cast<GClientNode>(charactersNode_->getChild(i));
      if (client && client->getColor() >= 1 && client->getColor() <= 5)
        ++counts[client->getColor()];
    }
  }
  int32_t minimum = 0;
  yvo::Array<int32_t> candidates;
  for (int32_t color = 1; color <= colors && color <= 5; ++color) {
    // The empty candidate list makes the first color set the minimum.
    if (candidates.empty() || counts[color] < minimum) {
      candidates.clear();
      minimum = counts[color];
    }
    if (counts[color] == minimum) candidates.append(color);
  }
  if (candidates.empty()) return 1;
  if (candidates.size() == 1) return candidates[0];
  const uint32_t draw = yvo::CEngineServices::getInstance()->getRandom()->nextUInt();
  return candidates[draw % candidates.size()];
}

void GGameLevelScene::compactQueue(bool makeRoom) {
  const uint32_t count = queuePlaces_.size();
  if (!makeRoom) {
    // One front-to-back pass: each empty place takes the first client of the place behind it.
    for (uint32_t k = 0; k + 1 < count; ++k) {
      GLocationNode* here = queuePlaces_[k];
      GLocationNode* next = queuePlaces_[k + 1];
      if (here->getClientCount() != 0 || next->getClientCount() == 0) continue;
      GClientNode* client = next->getClients()[0];
      // A held client changes location but keeps its position.
      if (client != heldClient_) {
        client->placeAtClientMountPoint(here);
        client->layoutGroup();
      }
      client->enterLocation(here);
    }
    return;
  }
  // count means no place is free, and then nothing moves.
  uint32_t freePlace = count;
  for (uint32_t k = 0; k < count; ++k) {
    if (queuePlaces_[k]->getClientCount() == 0) {
      freePlace = k;
      break;
    }
  }
  if (freePlace == count) return;
  // From the first free place back to the front, each place takes the client of the place before
  // it. When place 0 is the free one the loop does not run.
  for (uint32_t k = freePlace; k >= 1; --k) {
    GLocationNode* here = queuePlaces_[k];
    GLocationNode* before = queuePlaces_[k - 1];
    if (here->getClientCount() != 0 || before->getClientCount() == 0) continue;
    GClientNode* client = before->getClients()[0];
    client->enterLocation(here);
    if (client != heldClient_) {
      client->placeAtClientMountPoint(here);
      client->layoutGroup();
    }
  }
}

}  // namespace plimova
