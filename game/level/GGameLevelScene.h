#pragma once

#include <cstdint>

#include "engine/foundation/Array.h"
#include "engine/foundation/ITimedCallback.h"
#include "engine/foundation/Map.h"
#include "engine/foundation/RefCounted.h"
#include "engine/foundation/Vector2d.h"
#include "engine/foundation/Vector3d.h"
#include "engine/foundation/WString.h"
#include "engine/scene/SceneNode.h"
#include "game/level/WalkGrid.h"
#include "game/level/WalkGridFile.h"

namespace yvo {
class CEvent;
class CEventInputMouse;
class CEventNodeClickFinishedNotify;
class CEventNodeClicked;
class CEventNodeFocusInNotify;
class CEventNodeFocusOutNotify;
class CEventNodeHoverInNotify;
class CEventNodeHoverOutNotify;
class CEventNodeSceneTransitionBegin;
class CEventNodeSceneTransitionEnd;
class CPropertyBag;
class CRandom;
class CSoundCue;
class CSoundCuePlayer;
class IXmlStreamReader;
class IXmlStreamWriter;
class TemplateCollectionNode;
}  // namespace yvo

namespace plimova {

class ClientWishList;
class GClientNode;
class GEventClientFinished;
class GEventClientPicked;
class GEventClientStateChanged;
class GEventLocationStateChanged;
class GEventObjectClicked;
class GEventOrderCompleted;
class GEventStaffItemsChanged;
class GEventStopDayClock;
class GGameLevelSceneHeartFlight;
class GHeroNode;
class GLocationNode;
class GStaffNode;
class LevelConfig;
class ObjectConfigurations;
class ResourceConfig;
class UpgradesConfiguration;
struct ClientOrder;
struct ClientsQueueEntry;

// The money slots of a level.
enum MoneySlot : int32_t {
  kMoneyCheckout = 0,
  kMoneyColorMatch = 1,
  kMoneyChain = 2,
  kMoneySwap = 3,
  kMoneyRecycle = 4,
  kMoneyBoost = 5,
};

// One group of the day's clients.
struct ClientWave {
  bool spawned = false;
  // Below 0: waiting for its trigger; otherwise ms left before it arrives.
  int32_t countdown = -1;
  // In member order as they arrived; null for a client that has left the level.
  yvo::Array<GClientNode*> arrivedClients;
  // The clients made for the members, one reference each.
  yvo::Array<yvo::RefPointer<GClientNode>> clientNodes;
  // Names read back from a saved level (-1 for a client that had left).
  yvo::Array<int32_t> trackedNames;
};

// A money credit that waits.
struct DelayedMoney {
  int32_t slot = 0;
  int32_t amount = 0;
  int32_t remaining = 0;  // ms
};

// An event the level sends up later, with one reference.
struct DelayedMessage {
  yvo::RefPointer<yvo::CEvent> event;
  int32_t remaining = 0;  // ms
};

// Two neighbouring places that a pair of linked clients can take together.
struct PadPair {
  GLocationNode* padA = nullptr;
  GLocationNode* padB = nullptr;
  float minX = 0.0f;
  float minY = 0.0f;
  float maxX = 0.0f;
  float maxY = 0.0f;
};

// The scene of one level: the club of a setting, parent of its characters and locations, and
// the owner of the working day: the day clock and its result, the client waves and the queue,
// the money slots, the player's input, the staff and upgrades, the club-wide items, the walk
// grid with its path finder, and the developer's walk-grid editor (F1 cycles its modes and F2
// saves, in debug mode only).
class GGameLevelScene : public yvo::SceneNode, public yvo::ITimedCallback {
  YVO_TYPE(yvo::SceneNode, 1141)

 public:
  static constexpr uint32_t kUpdatePeriod = 20;
  // The grid a setting without a readable walk grid file gets.
  static constexpr int32_t kDefaultCellSize = 20;
  static constexpr int32_t kDefaultGridWidth = 52;
  static constexpr int32_t kDefaultGridHeight = 39;
  // Drawn over the level while the editor is on.
  static constexpr float kEditorDepth = -100.0f;
  static constexpr int32_t kMoneySlotCount = 6;
  // Pixels the pointer may move in drag mode before a pressed client follows it.
  static constexpr float kDragDeadZone = 5.0f;
  // Depth of the carried client.
  static constexpr float kCarryDepth = 1000.0f;
  // Money the counter moves per slot and second.
  static constexpr float kCounterSpeed = 400.0f;
  // Speed-up after the last wave: the rest of the day passes this much faster, plus one.
  static constexpr int32_t kSpeedUpFactor = 100;
  // A wave walk slower than this is logged.
  static constexpr uint32_t kSlowWaveWalkMs = 50;
  static constexpr int32_t kNoPickPoint = -1000;

  enum EditorMode : int32_t { kEditorOff = 0, kEditorGrid = 1, kEditorAreas = 2 };
  enum Painting : int32_t { kPaintingNone = 0, kPaintingSet = 1, kPaintingClear = 2 };

  GGameLevelScene(const yvo::NodeCreationContext& context, yvo::BaseNode* parent = nullptr,
                  yvo::ISceneManager* sceneManager = nullptr);
  ~GGameLevelScene() override;

  yvo::BaseNode* clone(yvo::BaseNode* parent, yvo::ISceneManager* sceneManager) const override;
  using yvo::SceneNode::clone;
  const yvo::WString& getClassName() const override;
  const yvo::WString& getTypeName() const override;

  // While the editor is on, the scene also draws itself over the level.
  void collectRenderables(yvo::RenderList& list) override;
  // The control's drawing, then the editor overlays of the mode.
  void draw(yvo::IVideoDriver* driver, const yvo::Rect* clip = nullptr) override;
  void OnLoaded() override;
  // The control's handling, then the editor keys; never reports a key as handled itself.
  bool OnKeyUp(yvo::CEventInputKeyUp* event) override;
  bool sendToChildren(int32_t mode, yvo::CEvent* event) override;
  void focusDefaultObject() override {}
  // One tick of the day; false only while frozen.
  bool OnUpdate(uint32_t elapsed) override;

  static const yvo::MessageMap& getMessageMap();
  bool onEvent(yvo::CEvent* event) override;

  // Scene and click handlers.
  virtual bool OnTransitionBegin(yvo::CEventNodeSceneTransitionBegin* event);
  virtual bool OnTransitionEnd(yvo::CEventNodeSceneTransitionEnd* event);
  virtual bool OnNodeClicked(yvo::CEventNodeClicked* event);
  virtual bool OnClickFinishedNotify(yvo::CEventNodeClickFinishedNotify* event);
  virtual bool OnHoverInNotify(yvo::CEventNodeHoverInNotify* event);
  virtual bool OnHoverOutNotify(yvo::CEventNodeHoverOutNotify* event);
  virtual bool OnFocusInNotify(yvo::CEventNodeFocusInNotify* event);
  virtual bool OnFocusOutNotify(yvo::CEventNodeFocusOutNotify* event);

  // Game event handlers.
  bool OnClientPicked(GEventClientPicked* event);
  bool OnObjectClicked(GEventObjectClicked* event);
  bool OnClientStateChanged(GEventClientStateChanged* event);
  bool OnLocationStateChanged(GEventLocationStateChanged* event);
  bool OnOrderCompleted(GEventOrderCompleted* event);
  bool OnClientFinished(GEventClientFinished* event);
  bool OnStaffItemsChanged(GEventStaffItemsChanged* event);
  bool OnStopDayClock(GEventStopDayClock* event);

  // Each releases the one held and keeps one reference to the new one; null clears.
  void setLevelConfig(LevelConfig* config);
  LevelConfig* getLevelConfig() const { return levelConfig_.get(); }
  void setObjectConfigurations(ObjectConfigurations* configurations);
  ObjectConfigurations* getObjectConfigurations() const { return objectConfigurations_.get(); }
  void setTutorial(yvo::RefCounted* tutorial);
  yvo::RefCounted* getTutorial() const { return tutorial_.get(); }

  // Binds the background, the appear locations (hero, fitness, masseur and queue places), the
  // character and location groups, the upgrade buttons and the effects holder.
  void bindChildren();

  // Life cycle.
  void setDayClockStopped(bool stopped) { dayClockStopped_ = stopped; }
  bool isDayClockStopped() const { return dayClockStopped_; }
  void setTutorialActive(bool active) { tutorialActive_ = active; }
  bool isTutorialActive() const { return tutorialActive_; }
  // Empties the club for a new day; false marks a restart.
  void resetLevel(bool firstStart);
  // 0 plays; any other mode freezes the level (1 is the shop's view of the club).
  void setPaused(int32_t mode);
  int32_t getPauseMode() const { return pauseMode_; }
  void onSceneShown() {}
  void onLevelFinished() {}

  // Day loop. False when the same event is already waiting.
  bool postDelayedMessage(yvo::CEvent* event, int32_t delay);
  const yvo::Array<DelayedMessage>& getDelayedMessages() const { return delayedMessages_; }

  // Waves and the queue.
  void buildClientWaves(yvo::Array<ClientsQueueEntry>& queue,
                        yvo::TemplateCollectionNode* templates);
  void startWaves();
  void updateWaveTriggers(GClientNode* client, bool firstCheck, bool orderCompleted,
                          bool currentRequest);
  bool spawnWave(GLocationNode* place, int32_t wave);
  void compactQueue(bool makeRoom);
  int32_t chooseClientColor(int32_t requested);
  // A new tree with one reference.
  yvo::RefPointer<ClientWishList> buildWishTree(const yvo::Array<ClientOrder>& orders);
  yvo::Array<ClientWave>& getWaves() { return waves_; }
  // A client leaving the level: its entries among the waves' arrivals become none.
  void forgetArrival(const GClientNode* client);

  // Money.
  void addMoney(float amount, int32_t slot, const yvo::Vector3d& position,
                const yvo::WString& text);
  void addDelayedMoney(int32_t slot, int32_t amount, int32_t delay);
  void addChainBonus(int32_t item, const yvo::Vector3d& position);
  // The displayed money of a slot; 6 and above (and below 0) the sum, at least 0.
  float getMoney(int32_t slot) const;
  float getRealMoney(int32_t slot) const;
  int32_t starsForMoney(float money) const;
  bool updateDelayedMoney(uint32_t elapsed);
  bool updateMoneyCounter(uint32_t elapsed);
  const yvo::Array<DelayedMoney>& getDelayedMoney() const { return delayedMoney_; }

  // The level save data: the "SaveData" element after the writer's prologue.
  void writeSaveData(yvo::IXmlStreamWriter& writer);
  // Restores from the reader standing on "SaveData" up to its end. The level is prepared for
  // the day (reset, upgrades, waves) beforehand; nothing is reset here.
  void readSaveData(yvo::IXmlStreamReader& reader);

  // Player input.
  bool sendHeroTo(GLocationNode* location);
  bool askStaff(GClientNode* client, bool heroAllowed);
  void serveAfterDrop(GLocationNode* location, GClientNode* client);
  bool previewPairDrop(const yvo::Vector2d& point);

  // Staff, upgrades and the dance pads.
  void applyUpgrades(UpgradesConfiguration* upgrades, bool preview);
  void applyLocationUpgrades(UpgradesConfiguration* upgrades);
  void applyStaffUpgrades(UpgradesConfiguration* upgrades, bool preview);
  void applyEnvironmentUpgrades(UpgradesConfiguration* upgrades);
  void arrangeDancePads();
  void setHero(int32_t type);
  void setMasseur(int32_t type);
  void setFitness(int32_t type);
  void rebuildPadPairs();
  void addPadPair(int32_t nameA, int32_t nameB);
  yvo::Array<GClientNode*> findNeighbours(const GClientNode* client) const;
  void addUpgradeToIntroduce(int32_t upgrade);
  int32_t takeUpgradeToIntroduce();

  // Club-wide items.
  bool boostQueue(GLocationNode* location, float amount);
  bool boostNeediestClient(GLocationNode* location, float amount);
  bool applyClubItem(GLocationNode* location, float amount);

  // Look-ups for the level's objects.
  yvo::Array<GLocationNode*> findAppearLocations(int32_t name) const;
  GClientNode* findClient(int32_t name) const;
  GStaffNode* findStaff(int32_t name) const;
  GLocationNode* findLocationOfferingItem(const ResourceConfig* resource) const;
  GLocationNode* findLocationWithResource(const ResourceConfig* resource) const;

  // The cue player the level plays through; the device's when none is set (not owned).
  void setCuePlayer(yvo::CSoundCuePlayer* player) { cuePlayer_ = player; }
  yvo::CSoundCuePlayer* getCuePlayer() const;

  // The player's "DragViaClick" choice: click mode when set, drag mode otherwise. A client
  // held when the mode changes goes back to her place: her gesture belongs to the old mode.
  void setDragViaClick(bool clickMode);
  bool isDragViaClick() const { return dragViaClick_; }
  // Takes the carrying mode from a player's profile; without a profile the mode stays.
  void readDragViaClick(const yvo::CPropertyBag* player);

  // The level's own generator.
  yvo::CRandom* getRandom() const { return random_.get(); }
  bool isDayOver() const { return dayOver_; }
  bool isResultPosted() const { return resultPosted_; }
  bool isRestarted() const { return restarted_; }
  int32_t getStars() const { return stars_; }
  int32_t getServedClients() const { return servedClients_; }
  int32_t getLostClients() const { return lostClients_; }
  float getLevelHearts() const { return levelHearts_; }
  int32_t getDayClock() const { return dayClock_; }
  int32_t getSpeedUpClock() const { return speedUpClock_; }
  int32_t getChainType() const { return chainType_; }
  int32_t getChainSize() const { return chainSize_; }
  GHeroNode* getHero() const { return hero_; }
  const yvo::Array<GStaffNode*>& getStaff() const { return staff_; }
  GClientNode* getHeldClient() const { return heldClient_; }
  GClientNode* getPrimaryClient() const { return primaryClient_; }
  int32_t getPickPointX() const { return pickPointX_; }
  const yvo::Array<GLocationNode*>& getQueuePlaces() const { return queuePlaces_; }
  const yvo::Array<GLocationNode*>& getMasseurPlaces() const { return masseurPlaces_; }
  GLocationNode* getHeroPlace() const { return heroPlace_; }
  GLocationNode* getFitnessPlace() const { return fitnessPlace_; }
  yvo::BaseNode* getBackground() const { return background_; }
  yvo::BaseNode* getEffectsHolder() const { return effectsHolder_; }
  const yvo::Array<PadPair>& getPadPairs() const { return padPairs_; }
  int32_t getCurrentPadPair() const { return currentPadPair_; }
  const yvo::Array<int32_t>& getUpgradesToIntroduce() const { return upgradesToIntroduce_; }
  yvo::CSoundCue* getBoostCue() const { return boostCue_.get(); }
  // Hearts flying from a boombox to a client, until they land.
  uint32_t getHeartFlightCount() const { return heartFlights_.size(); }
  const yvo::Array<yvo::RefPointer<GClientNode>>& getDeferredPicks() const {
    return deferredPicks_;
  }
  yvo::ControlNode* getCharactersNode() const { return charactersNode_; }
  yvo::ControlNode* getLocationsNode() const { return locationsNode_; }
  const yvo::Array<GLocationNode*>& getLocations() const { return locations_; }

  // Reads folder + "wgrid.bin" through the files manager over the default 52 x 39 grid of
  // cell size 20. False when the file cannot be opened or its size is out of range.
  bool loadWalkGrid(const yvo::WString& folder);
  // Saves the grid as "assets/levels/setting<N>/wgrid.bin" on the disk.
  void writeWalkGrid();
  // Rebuilds the weights: every location's area stamped at its cell, in list order.
  void stampWalkAreas();
  // The area of the name, created empty when there is none.
  WalkArea& findWalkArea(int32_t name);
  // Sets (weight not 0) or removes (0) the selected location's entry for the cell under the
  // point, in level coordinates.
  void editWalkArea(const yvo::Vector2d& point, uint32_t weight);
  void drawWalkGrid(yvo::IVideoDriver* driver);
  void drawWalkArea(yvo::IVideoDriver* driver);
  // The send-to-children step: the editor's mouse in editor mode 2, then the children.
  bool filterInput(int32_t mode, yvo::CEvent* event);

  const WalkGrid& getWalkGrid() const { return walkGrid_; }
  int32_t getCellSize() const { return walkFile_.cellSize; }
  const yvo::Map<int32_t, WalkArea>& getWalkAreas() const { return walkFile_.areas; }
  const yvo::Array<int32_t>& getReservedList() const { return walkFile_.reserved; }
  int32_t getEditorMode() const { return editorMode_; }
  GLocationNode* getSelectedLocation() const { return selectedLocation_.get(); }
  int32_t getPainting() const { return painting_; }

  // Appends the path from one point to the other, destination first and start last; a
  // straight segment without a grid, nothing when no path is found.
  void findPath(const yvo::Vector2d& from, const yvo::Vector2d& to, yvo::Array<yvo::Vector2d>& path,
                bool diagonal);
  // The cells from start (front) to goal (back), smoothed when diagonal steps are allowed.
  bool searchPath(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY,
                  yvo::Array<WalkCell>& path, bool diagonal);
  void smoothPath(yvo::Array<WalkCell>& path) const;

 private:
  bool editorMouse(const yvo::CEventInputMouse& event);
  // Day loop steps.
  void sendDelayedMessages(uint32_t elapsed);
  bool runDay(uint32_t elapsed);
  // "LevelTime" in ms; below 1 the day has no length of its own.
  int32_t dayLength() const;
  void walkWaves(uint32_t elapsed, bool& wavesPending);
  bool isClubEmpty() const;
  // Save data steps.
  void readTrackedClients(yvo::IXmlStreamReader& reader);
  void readSavedClient(yvo::IXmlStreamReader& reader);
  // The money a slot is saved with: the real money and the credits still waiting for it.
  int32_t savedMoney(int32_t slot) const;
  // Input steps.
  bool carry(const yvo::Vector2d& screenPoint);
  bool pick(const yvo::Vector2d& screenPoint);
  GClientNode* firstOfGroup(GClientNode* client) const;
  GLocationNode* locationAt(const yvo::Vector2d& screenPoint) const;
  yvo::Vector2d toLevel(const yvo::Vector2d& screenPoint) const;
  void setDragHighlights(bool on);
  void highlightDropTargets();
  void releaseHeld(GClientNode* held);
  bool pickClient(GClientNode* client, GClientNode* first, bool byClick);
  bool dropOn(yvo::BaseNode* node, bool cancel);
  // The player's picks and clicks go through the scene's own handling, so that the receivers
  // listed before it (a running tutorial) may see them first and hold them back.
  bool postClientPicked(GClientNode* client, GClientNode* partner, bool byClick);
  bool postObjectClicked(yvo::BaseNode* node, bool cancel);
  bool isTopScene() const;
  void placeLocation(GLocationNode* location, int32_t color);
  void sendAward(int32_t award);
  yvo::CSoundCue* playCue(const char* name, bool onlyIfNotPlaying);
  // Sends one of the boombox's hearts to the client's icon that the gain will fill.
  void sendFlyingHeart(GLocationNode* boombox, GClientNode* client, float amount);
  // Grid cells are only meaningful with a positive cell size.
  bool hasCells() const { return walkFile_.cellSize > 0; }
  int32_t toCell(float coordinate) const;

  yvo::RefPointer<LevelConfig> levelConfig_;
  yvo::RefPointer<ObjectConfigurations> objectConfigurations_;
  yvo::RefPointer<yvo::RefCounted> tutorial_;
  yvo::RefPointer<yvo::CRandom> random_;

  int32_t pauseMode_ = 0;
  bool dayClockStopped_ = false;
  bool dayOver_ = false;
  bool resultPosted_ = false;
  bool restarted_ = false;
  bool tutorialActive_ = false;
  int32_t stars_ = 0;
  int32_t servedClients_ = 0;
  int32_t lostClients_ = 0;
  float displayedMoney_[kMoneySlotCount] = {};
  float realMoney_[kMoneySlotCount] = {};
  float levelHearts_ = 0.0f;
  yvo::Array<DelayedMoney> delayedMoney_;
  int32_t dayClock_ = 0;      // ms
  int32_t speedUpClock_ = 0;  // ms
  int32_t chainType_ = -1;
  int32_t chainSize_ = 0;

  yvo::Array<GLocationNode*> queuePlaces_;
  yvo::Array<GLocationNode*> masseurPlaces_;
  GLocationNode* fitnessPlace_ = nullptr;
  GLocationNode* heroPlace_ = nullptr;
  yvo::BaseNode* background_ = nullptr;
  yvo::BaseNode* backgroundPart_ = nullptr;
  yvo::ControlNode* envButtons_ = nullptr;
  yvo::BaseNode* effectsHolder_ = nullptr;
  yvo::Array<DelayedMessage> delayedMessages_;
  GHeroNode* hero_ = nullptr;
  yvo::Array<GStaffNode*> staff_;
  GClientNode* heldClient_ = nullptr;
  GClientNode* primaryClient_ = nullptr;
  yvo::Vector3d grabOffset_;
  int32_t pickPointX_ = kNoPickPoint;
  int32_t pickPointY_ = kNoPickPoint;
  yvo::Vector2d pointer_;  // last pointer position seen, screen coordinates
  yvo::Array<PadPair> padPairs_;
  int32_t currentPadPair_ = -1;
  yvo::Array<yvo::RefPointer<GClientNode>> deferredPicks_;
  yvo::Array<ClientWave> waves_;
  yvo::Array<int32_t> upgradesToIntroduce_;
  yvo::RefPointer<yvo::CSoundCue> boostCue_;
  yvo::Array<yvo::RefPointer<GGameLevelSceneHeartFlight>> heartFlights_;
  yvo::CSoundCuePlayer* cuePlayer_ = nullptr;
  bool dragViaClick_ = false;

  yvo::ControlNode* charactersNode_ = nullptr;
  yvo::ControlNode* locationsNode_ = nullptr;
  yvo::Array<GLocationNode*> locations_;

  WalkGrid walkGrid_;
  // Cell size, grid size, reserved list and walk areas as the file has them.
  WalkGridFile walkFile_;
  int32_t editorMode_ = kEditorOff;
  yvo::RefPointer<GLocationNode> selectedLocation_;
  int32_t painting_ = kPaintingNone;
};

}  // namespace plimova
