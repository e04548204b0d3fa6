#pragma once

#include <cstdint>

#include "engine/foundation/Array.h"
#include "game/level/ClientsQueueEntry.h"
#include "game/tutorial/GTutorialAction.h"

namespace plimova {

class GLocationNode;
class ObjectConfigurations;

// The kinds that act on the running level each time their hint is shown. Without a level
// they do nothing.

// "NextClient": runs the level's first wave check, optionally leaving tutorial mode first.
class GTutorialActionNextClient : public GTutorialAction {
 public:
  void setTarget(GGameLevelScene* target) override;
  void read(yvo::IXmlStreamReader& reader) override;

  bool getAllowNext() const { return allowNext_; }

 protected:
  bool allowNext_ = false;
};

// "EnableLocation": enables or disables the first location of the name.
class GTutorialActionEnableLocation : public GTutorialAction {
 public:
  void setTarget(GGameLevelScene* target) override;
  void read(yvo::IXmlStreamReader& reader) override;

  int32_t getLocationName() const { return locationName_; }
  bool getEnable() const { return enable_; }

 protected:
  int32_t locationName_ = -1;
  bool enable_ = true;
};

// "InsertClientsQueue": rebuilds the level's waves from the queue of its "ClientsQueue" child.
class GTutorialActionInsertClientsQueue : public GTutorialAction {
 public:
  // The queue's wish lists and resources are looked up in the objects (not owned; may be
  // null), which need only last while the action reads.
  explicit GTutorialActionInsertClientsQueue(const ObjectConfigurations* objects = nullptr)
      : objects_(objects) {}

  void setTarget(GGameLevelScene* target) override;
  void read(yvo::IXmlStreamReader& reader) override;

  const yvo::Array<ClientsQueueEntry>& getClientsQueue() const { return clientsQueue_; }

 protected:
  yvo::Array<ClientsQueueEntry> clientsQueue_;
  const ObjectConfigurations* objects_ = nullptr;
};

// "PauseGenerate": keeps the day clock stopped while its hint is current; never completes.
class GTutorialActionPauseGenerate : public GTutorialAction {
 public:
  void setTarget(GGameLevelScene* target) override;
  void update(uint32_t elapsed) override;
  bool isDone() const override { return false; }
  void finish() override;
  // Reads nothing, not even "SkipCount".
  void read(yvo::IXmlStreamReader& reader) override;
};

// "SetRandom": seeds the level's own generator; never completes.
class GTutorialActionSetRandom : public GTutorialAction {
 public:
  static constexpr int32_t kDefaultSeed = 134645756;

  void setTarget(GGameLevelScene* target) override;
  bool isDone() const override { return false; }
  // Reads "Seed" only.
  void read(yvo::IXmlStreamReader& reader) override;

  int32_t getSeed() const { return seed_; }

 protected:
  int32_t seed_ = kDefaultSeed;
};

// "GiveItem": every client of a listed name receives the item, once per listing.
class GTutorialActionGiveItem : public GTutorialAction {
 public:
  void setTarget(GGameLevelScene* target) override;
  void read(yvo::IXmlStreamReader& reader) override;

  const yvo::Array<int32_t>& getNames() const { return names_; }
  int32_t getItem() const { return item_; }

 protected:
  yvo::Array<int32_t> names_;
  int32_t item_ = -1;
};

// "ChargeLocation": refills the first location of the name.
class GTutorialActionChargeLocation : public GTutorialAction {
 public:
  void setTarget(GGameLevelScene* target) override;
  void read(yvo::IXmlStreamReader& reader) override;

  int32_t getLocationName() const { return locationName_; }

 protected:
  int32_t locationName_ = -1;
};

// The first location of the level's list with the name, or null.
GLocationNode* findLevelLocation(const GGameLevelScene* level, int32_t name);

}  // namespace plimova
