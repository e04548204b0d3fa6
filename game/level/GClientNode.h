#pragma once

#include <cstdint>

#include "engine/foundation/Array.h"
#include "engine/foundation/RefCounted.h"
#include "engine/foundation/Vector2d.h"
#include "engine/foundation/Vector3d.h"
#include "game/level/GCharacterNode.h"
#include "game/widgets/IHeartIconsOwner.h"

namespace yvo {
class BaseProgressBarNode;
class CEvent;
class CEventNodeClickFinishedNotify;
class CEventNodeStateBegin;
class CEventNodeStateComplete;
class CPropertyBag;
class IXmlStreamReader;
class IXmlStreamWriter;
class TemplateCollectionNode;
}  // namespace yvo

namespace plimova {

class ClientConfig;
class ClientWishList;
class GLocationNode;
class GMagnetMovableNode;
class GStaffNode;
class ResourceConfig;
struct ClientsQueueMember;
class GClientNode;

// Where a client is in its visit to the club.
enum ClientState : int32_t {
  kClientInactive = 0,
  kClientWaitingForPlace = 1,
  kClientAtLocation = 2,
  kClientWaitingForStaff = 3,
  kClientServedByStaff = 4,
  kClientSelfServing = 5,
  kClientOrderOnHold = 6,
  kClientWantsItem = 7,
  kClientItemPending = 8,
  kClientLeaving = 9,
  kClientChoosing = 10,
  kClientCheckingOut = 11,
};

// An extra item a client asks for during an order.
struct ClientItemRequest {
  int32_t resource = -1;  // name id
  int32_t time = 0;       // ms; -1 immediate
};

// A neighbour's pull on a client: a talker's seconds per heart or a dancer's speed.
struct ClientInfluence {
  GClientNode* source = nullptr;
  float value = 0.0f;
};

// One visitor of the club: waits in the queue, is carried onto locations, is served there,
// loses patience while it waits, pays and leaves. The level creates clients from its waves and
// drives them through the virtual operations below; they answer through game events.
class GClientNode : public GCharacterNode, public IHeartIconsOwner {
  YVO_TYPE(GCharacterNode, 1148)

 public:
  static constexpr int32_t kDefaultHeartCapacity = 5;
  // A Tecktonik dancer beside another client opens a sixth heart for it.
  static constexpr int32_t kTecktonikHeartCapacity = 6;
  static constexpr int32_t kIdleIntervalMin = 4000;   // ms
  static constexpr int32_t kIdleIntervalMax = 11000;  // ms

  GClientNode(const yvo::NodeCreationContext& context, yvo::BaseNode* parent = nullptr,
              yvo::ISceneManager* sceneManager = nullptr);
  ~GClientNode() override;

  yvo::BaseNode* clone(yvo::BaseNode* parent, yvo::ISceneManager* sceneManager) const override;
  using GCharacterNode::clone;
  const yvo::WString& getClassName() const override;
  const yvo::WString& getTypeName() const override;
  const yvo::PropertyTable& getPropertyTable() const override;
  static const yvo::PropertyTable& propertyTable();
  // "StandAnimationsCount" only when it is not 0.
  void getProperties(yvo::CPropertyBag& bag) const override;
  void setProperties(const yvo::CPropertyBag& bag) override;
  void copyFrom(const yvo::BaseNode& source, yvo::ISceneManager* sceneManager) override;
  static const yvo::MessageMap& getMessageMap();
  bool onEvent(yvo::CEvent* event) override;

  // Binds to the level and, with a configuration, takes the first wish.
  void setLevelScene(GGameLevelScene* scene) override;
  // Tints the "Color" child with the colour.
  void setColor(int32_t color) override;
  // The "Client" element of the level save data.
  void saveState(yvo::IXmlStreamWriter& writer) override;
  void loadState(yvo::IXmlStreamReader& reader) override;
  virtual void loadAdditionalItemRequests(yvo::IXmlStreamReader& reader);
  bool OnUpdate(uint32_t elapsed) override;
  bool OnStateComplete(yvo::CEventNodeStateComplete* event) override;
  void OnHoveredChanged() override;

  // Binds the ability children and makes the name label, hearts and wish icons.
  virtual void OnPostSceneNodeInit(yvo::TemplateCollectionNode* templates);
  // Takes references to the configuration and wish tree; hearts start at "InitialHearts".
  virtual void setClientData(ClientConfig* config, ClientsQueueMember* queueRecord,
                             ClientWishList* wishes);
  // The only way the client's state changes (named apart from the node's animation states).
  virtual void setClientState(int32_t state);

  // Wishes, orders and payment.
  virtual void enterLocation(GLocationNode* location);
  virtual void nextWish();
  virtual void startService(bool force, float animationSpeed);
  virtual void checkOut();
  virtual void completeOrder(int32_t resource, int32_t item);
  // True when the client took the item.
  virtual bool receiveItem(GStaffNode* giver, int32_t item);
  // Sets up the order of the chosen item; button is the clicked panel button (-1 none).
  virtual void startOrder(int32_t resource, int32_t button);
  // Makes the first request due by the time current; false when none is.
  virtual bool checkRequestDue(int32_t time, int32_t itemResource);
  virtual void updateRequestRotation(uint32_t elapsed);
  virtual void showActionPanel(bool show);
  virtual bool OnActionPanelClicked(yvo::CEventNodeClickFinishedNotify* event);
  virtual void updateWishIcons(bool keepImages);
  // Drops the wishes the level cannot serve; false when none is left.
  virtual bool prepareWishes(const yvo::Array<int32_t>& levelResources);
  virtual ResourceConfig* getWantedResource() const;
  virtual ResourceConfig* getOrderResource() const;
  virtual ResourceConfig* getRequestedResource() const;
  virtual int32_t getNextWishResource() const;
  // The resources of the current wish (for the first client of a group, its pair wishes).
  virtual yvo::Array<int32_t> getWantedResources() const;
  virtual bool wantsServiceAt(GLocationNode* location) const;
  virtual void updatePairWishes();
  // Lays the linked group out behind this client.
  virtual void layoutGroup();

  // Patience, hearts and reactions.
  virtual void updatePatience(uint32_t elapsed, bool waiting);
  void updateHeartIcons() override;
  // Also keeps the hearts shown until a flying heart has landed.
  void setHeartIconsLocked(bool locked) override;
  virtual void addHearts(float amount);
  virtual void setHeartCapacity(int32_t capacity);
  // The heart icon that a hearts value fills, or null.
  virtual yvo::BaseNode* getHeartIcon(float hearts) const;
  virtual bool canTakeHearts() const;
  virtual void playReaction(bool happy, bool hold);
  virtual void playIdleAnimation();
  virtual void playHappyMusic();
  virtual void setMouseOverReaction(bool hovered);
  virtual void updateBodyTint(const yvo::Array<int32_t>& carriedItems);
  virtual void updateItemHighlight(const yvo::Array<int32_t>& carriedItems);

  // Calls of the heroine or a worker.
  virtual void callWorker(GStaffNode* worker);
  // The worker gave up the visit that was to serve the client: she waits for a click again.
  void callOff(GStaffNode* worker);
  virtual void beginStaffService(GStaffNode* worker);
  virtual void finishBoostedOrder();
  virtual void applyFirstAid();
  virtual void releaseHeldReaction();
  virtual bool isServiceDoneAndHeld() const;

  // Neighbours on the dance pads.
  virtual void leaveNeighbours();
  virtual void placeOnDancePad(GLocationNode* location);

  // Links of a group moving together. Null unlinks the chain behind this client.
  // False, with one warning, for a link that would close a loop.
  virtual bool linkNext(GClientNode* next);
  bool hasFollower(const GClientNode* client) const;
  virtual void setPreviewLocation(GLocationNode* location);
  virtual void moveToMountPoint();
  // At the location's (or queue place's) client mount point, depth y + 0.1 x.
  virtual void placeAtClientMountPoint(GLocationNode* location);
  virtual void showDebugName();
  virtual bool OnStateBegin(yvo::CEventNodeStateBegin* event);

  int32_t getState() const { return state_; }
  int32_t getStateTime() const { return stateTime_; }
  GLocationNode* getLocation() const { return location_; }
  // Only while a saved level is read: the location's element links its clients back, without
  // the arrival that entering a location is.
  void restoreLocation(GLocationNode* location) { location_ = location; }
  GStaffNode* getWorker() const { return worker_; }
  GStaffNode* getWorkerToCall() const { return workerToCall_; }
  GClientNode* getPrevious() const { return previous_; }
  GClientNode* getNext() const { return next_; }
  GLocationNode* getPreviewLocation() const { return previewLocation_; }
  ClientConfig* getClientConfig() const { return clientConfig_.get(); }
  ClientsQueueMember* getQueueRecord() const { return queueRecord_; }
  ClientWishList* getWishTree() const { return wishTree_.get(); }
  float getHearts() const { return hearts_; }
  int32_t getHeartCapacity() const { return heartCapacity_; }
  bool areHeartIconsLocked() const { return heartIconsLocked_; }
  float getOrderHeartsBonus() const { return orderHeartsBonus_; }
  void setOrderHeartsBonus(float bonus) { orderHeartsBonus_ = bonus; }
  bool isActionPanelNeeded() const { return actionPanelNeeded_; }
  float getPurse() const { return purse_; }
  int32_t getVisitedCount() const { return visitedCount_; }
  int32_t getStaffServiceTime() const { return staffServiceTime_; }
  int32_t getSelfServiceTime() const { return selfServiceTime_; }
  ClientWishList* getCurrentWish() const { return currentWish_; }
  int32_t getChosenItem() const { return chosenItem_; }
  // The chosen item's service progress (ms), 0 without one.
  float getOrderProgress() const;
  const yvo::Array<ClientItemRequest>& getItemRequests() const { return itemRequests_; }
  int32_t getCurrentRequest() const { return currentRequest_; }
  bool isBoosted() const { return boosted_; }
  float getSpeedMultiplier() const { return speedMultiplier_; }
  float getServingSpeed() const { return servingSpeed_; }
  float getTalkRate() const { return talkRate_; }
  bool isTalking() const { return talking_; }
  int32_t getTotalTime() const { return totalTime_; }
  int32_t getStartedState() const { return startedState_; }
  int32_t getHeldReaction() const { return heldReaction_; }
  int32_t getRightButton() const { return rightButton_; }
  int32_t getStandAnimationsCount() const { return standAnimationsCount_; }
  yvo::BaseNode* getIconsNode() const { return iconsNode_; }
  yvo::BaseNode* getHeartsNode() const { return heartsNode_; }
  yvo::BaseNode* getActionPanel() const { return actionPanel_; }
  yvo::BaseNode* getTalkCloud() const { return talkCloud_; }
  const yvo::Array<GClientNode*>& getTalkers() const { return talkers_; }
  const yvo::Array<GClientNode*>& getBlockers() const { return blockers_; }

 protected:
  int32_t state_ = kClientInactive;
  int32_t stateTime_ = 0;  // ms since the last setState
  GLocationNode* location_ = nullptr;
  GStaffNode* worker_ = nullptr;
  int32_t visitedCount_ = 0;
  GClientNode* previous_ = nullptr;
  GClientNode* next_ = nullptr;
  GLocationNode* previewLocation_ = nullptr;
  yvo::Array<int32_t> pairWishIndexes_;
  bool heartIconsLocked_ = false;
  bool heartsShown_ = false;
  yvo::RefPointer<ClientConfig> clientConfig_;
  ClientsQueueMember* queueRecord_ = nullptr;
  yvo::RefPointer<ClientWishList> wishTree_;
  float purse_ = 0.0f;
  float hearts_ = 0.0f;
  int32_t heartCapacity_ = kDefaultHeartCapacity;
  float orderHeartsBonus_ = 0.0f;
  int32_t staffServiceTime_ = 0;  // ms
  int32_t selfServiceTime_ = 0;   // ms
  int32_t additionalStaffTime_ = 0;
  ClientWishList* currentWish_ = nullptr;
  int32_t chosenItem_ = -1;
  yvo::Array<int32_t> otherItems_;
  bool actionPanelNeeded_ = false;
  bool boosted_ = false;
  GStaffNode* workerToCall_ = nullptr;
  yvo::Array<ClientItemRequest> itemRequests_;
  int32_t currentRequest_ = -1;
  int32_t requestRotationClock_ = 0;
  bool itemHighlight_ = false;
  bool rotationWarning_ = false;
  bool immediateRequest_ = false;
  float speedMultiplier_ = 1.0f;
  yvo::BaseNode* nameLabel_ = nullptr;
  yvo::BaseNode* iconsNode_ = nullptr;
  yvo::BaseProgressBarNode* progressNode_ = nullptr;
  yvo::BaseNode* heartsNode_ = nullptr;
  yvo::BaseNode* actionPanel_ = nullptr;
  yvo::BaseNode* abilityNode_ = nullptr;
  yvo::BaseNode* waverAbilityNode_ = nullptr;
  yvo::BaseNode* abilityBlockerNode_ = nullptr;
  yvo::BaseNode* walkAbilityNode_ = nullptr;
  yvo::BaseNode* talkCloud_ = nullptr;
  int32_t totalTime_ = 0;  // ms since creation
  int32_t goodbyeAnimation_ = -1;
  int32_t heldReaction_ = -1;
  int32_t pendingAnimation_ = -1;
  int32_t pendingCue_ = -1;
  int32_t danceAnimation_ = -1;
  int32_t serviceAnimation_ = -1;
  int32_t standAnimationsCount_ = 0;
  int32_t startedState_ = -1;
  bool talking_ = false;
  yvo::Array<GClientNode*> talkers_;
  yvo::Array<ClientInfluence> talkInfluences_;
  yvo::Array<ClientInfluence> speedInfluences_;
  yvo::Array<GClientNode*> blockers_;
  yvo::Array<GClientNode*> hipHopLinks_;
  yvo::Array<GClientNode*> tecktonikLinks_;
  float talkRate_ = 0.0f;
  float servingSpeed_ = 1.0f;
  bool animationGuard_ = false;
  int32_t rightButton_ = -1;
  bool goodbyeDone_ = false;
  // Hearts flying to this client; told to drop it when it goes first.
  yvo::Array<yvo::RefPointer<GMagnetMovableNode>> heartFlights_;

 private:
  GGameLevelScene* levelScene() const { return getLevelScene(); }
  void postToParents(yvo::CEvent* event);
  void drawIdleCountdown();
  // Stops the children's states under the guard, then starts the animation.
  void playAnimation(int32_t animation);
  void playGoodbye();
  bool hasStateAnywhere(int32_t stateId) const;
  void finishGoodbye();
  void runIdleCountdown(uint32_t elapsed);
  void chooseFollowUpAnimation(int32_t completed);
  bool isIdlePose(int32_t state) const;
  bool isGroupHovered() const;
  bool isLocationHovered() const;
  void refreshBodyTintFromHero();
  void advanceService(uint32_t elapsed);
  void startServiceAnimation(ResourceConfig* resource, float speed);
  void releaseWorker();
  ResourceConfig* findResource(int32_t name) const;
  ClientWishList* chosenItemNode() const;
  // Staff plus self service time of the order, held at the int32 range.
  int32_t totalServiceTime() const;
  // Without a panel to click, the order takes the first variant as the right choice.
  void startFirstVariant(ResourceConfig* wanted);
  // A restored client in no state it could go on from takes its wish again.
  void restartRestoredClient();
  // Restored hearts within what a client of the kind can hold, and service times within its
  // configuration's.
  void clampRestoredPatienceAndTimes();
  void drawItemRequests(ResourceConfig* resource, ClientWishList* item);
  void dropWishTree();
  void testTalkStart();
  void applyTalkActions(bool start);
  void endTalk();
  void addTalkInfluence(GClientNode* talker, float secondsPerHeart);
  void removeTalkInfluence(GClientNode* talker);
  void addSpeedInfluence(GClientNode* dancer, float multiplier);
  void removeSpeedInfluence(GClientNode* dancer);
  void addHeartLink(yvo::Array<GClientNode*>& links, GClientNode* sender, const char* indicator);
  void removeHeartLink(yvo::Array<GClientNode*>& links, GClientNode* sender, const char* indicator);
  void showIndicator(const char* indicator);
  void hideIndicator(const char* indicator);
  bool addBlocker(GClientNode* blocker);
  void removeBlocker(GClientNode* blocker);
  void applyNeighbourAbilities(bool placing);
  void showBlockerMark();
  void sendTalkCloud(GClientNode* talker);
  bool isKind(const char* kind) const;
  bool isAtConfiguredLocation() const;
  bool isAtDancePad() const;
  float superPadMinHearts() const;
  // A heart of the sender's "Hearts" effect flies to the receiver's icon for its hearts plus
  // the amount; false when a part is missing.
  bool sendHearts(GClientNode* receiver, float amount);
  // The key frames of the running states below the client run at the speed.
  void setChildStateSpeed(float speed);
};

}  // namespace plimova
