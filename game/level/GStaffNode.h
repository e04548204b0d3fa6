#pragma once

#include <cstdint>

#include "engine/foundation/Array.h"
#include "engine/foundation/RefCounted.h"
#include "game/level/GCharacterNode.h"

namespace yvo {
class IXmlStreamReader;
class SoundNode;
class SpriteNode;
}  // namespace yvo

namespace plimova {

class GClientNode;
class GLocationNode;
class ResourceConfig;
class StaffConfig;

enum StaffState : int32_t {
  kStaffNone = 0,
  kStaffIdle = 1,
  kStaffWalking = 2,
  kStaffWorking = 3,
};

// What a worker goes to a location for.
enum StaffAction : int32_t {
  kStaffActionCome = 0,
  kStaffActionServe = 1,
  kStaffActionItem = 2,
  kStaffActionRecharge = 3,
};

struct StaffVisit {
  GLocationNode* location = nullptr;
  int32_t locationName = -1;  // only while a saved level is read
  int32_t target = -1;        // client node name id; -1 none
  int32_t action = kStaffActionCome;
};

// A worker of the club (masseur, fitness trainer, and the heroine's base): walks a queue of
// visits to locations, serves clients, carries items in its hands and recharges locations.
class GStaffNode : public GCharacterNode {
  YVO_TYPE(GCharacterNode, 1150)

 public:
  GStaffNode(const yvo::NodeCreationContext& context, yvo::BaseNode* parent = nullptr,
             yvo::ISceneManager* sceneManager = nullptr);
  ~GStaffNode() override;

  yvo::BaseNode* clone(yvo::BaseNode* parent, yvo::ISceneManager* sceneManager) const override;
  using GCharacterNode::clone;
  const yvo::WString& getClassName() const override;
  const yvo::WString& getTypeName() const override;

  // Finds "ProgressIcon" (hidden), the hands' icons under "CarriedIcons" and "Sound".
  void OnLoaded() override;
  // Binds and walks as a character, then stands idle.
  void setLevelScene(GGameLevelScene* scene) override;
  // A worker the shop can neither show nor sell is taken out of sight.
  void setUpgradeMode(bool on, void* context, UpgradeStep* current, UpgradeStep* next) override;
  // Walks, then counts the idle fidgets or ends a service whose clients are done.
  bool OnUpdate(uint32_t elapsed) override;
  void OnWalkStarted() override;
  void OnWalkFinished() override;
  // The "Staff" element of the level save data.
  void saveState(yvo::IXmlStreamWriter& writer) override;
  void loadState(yvo::IXmlStreamReader& reader) override;

  virtual void setLocation(GLocationNode* location);
  virtual bool isAvailable() const;
  virtual bool canWorkAt(GLocationNode* location) const;
  virtual void queueLocation(GLocationNode* location, int32_t target, int32_t action);
  virtual void dropLastQueued();
  virtual void clearQueue();
  virtual void serveClientNow(GClientNode* client);
  virtual void resetWorkAnimation();
  virtual void releaseClient(GClientNode* client);
  virtual void collectGarbage(GLocationNode* location);
  virtual void loadLocationsQueue(yvo::IXmlStreamReader& reader);
  virtual void showServiceIcon(GClientNode* client, int32_t resource);
  virtual void OnClientReleased(GClientNode* client);
  virtual void setStaffState(int32_t state);
  virtual void finishVisit();
  virtual void walkToNextLocation();
  virtual void optimizeQueue();
  virtual void OnVisitDone(GLocationNode* location);
  virtual bool serveClient(GClientNode* client, bool& done, bool onArrival);
  virtual bool actAtLocation(bool& done);
  virtual void playStandAnimation();

  // Serves or acts at the first visit's location at the end of a walk.
  void OnArrived();

  // Visits read from the save data wait for their location's element: that location links
  // the visits that name it.
  void linkVisitsTo(GLocationNode* location);

  void setStaffConfig(StaffConfig* config);
  StaffConfig* getStaffConfig() const { return config_.get(); }
  bool takeItem(GLocationNode* location, int32_t target);
  bool giveItem(GLocationNode* location);
  virtual bool hasFreeHand() const;
  int32_t findFreeHand() const;
  void refreshCarriedIcons();
  void showProgress(float value);
  bool isWaterOrTowelPlace(const GLocationNode* location) const;
  void removeVisit(int32_t index);

  int32_t getStaffState() const { return staffState_; }
  int32_t getStateTime() const { return stateTime_; }
  bool isReturningHome() const { return returnHome_; }
  yvo::BaseNode* getProgressIcon() const { return progressIcon_; }
  const yvo::Array<yvo::SpriteNode*>& getCarriedIcons() const { return carriedIcons_; }
  yvo::SoundNode* getSound() const { return sound_; }
  GLocationNode* getLocation() const { return location_; }
  const yvo::Array<StaffVisit>& getVisits() const { return visits_; }
  // Resource name ids, -1 for an empty hand; hand 0 is the right hand.
  const yvo::Array<int32_t>& getHands() const { return hands_; }
  yvo::Array<int32_t>& getHands() { return hands_; }

 protected:
  // Tells the level that items changed hands.
  void sendItemsChanged();
  // The configuration lists the resource among what this worker provides.
  bool provides(int32_t resource) const;
  ResourceConfig* findResource(int32_t name) const;
  // Swaps a carried item for what the device makes of it; false when no hand holds a
  // convertible item or the device refuses.
  bool convertAt(GLocationNode* location, const StaffVisit& visit, bool& result);
  // Visits left the queue: a client at their places who waits for this worker, which no
  // longer plans to go there, is called off.
  void callOffDropped(const yvo::Array<StaffVisit>& dropped);
  bool plansVisitTo(const GLocationNode* location) const;

  int32_t staffState_ = kStaffNone;
  int32_t stateTime_ = 0;  // ms
  GLocationNode* location_ = nullptr;
  yvo::Array<StaffVisit> visits_;
  bool returnHome_ = false;
  yvo::RefPointer<StaffConfig> config_;
  yvo::Array<int32_t> hands_;
  yvo::BaseNode* progressIcon_ = nullptr;
  yvo::Array<yvo::SpriteNode*> carriedIcons_;
  yvo::SoundNode* sound_ = nullptr;
};

}  // namespace plimova
