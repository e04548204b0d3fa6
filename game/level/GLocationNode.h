#pragma once

#include <cstdint>

#include "engine/foundation/Array.h"
#include "engine/foundation/RefCounted.h"
#include "engine/foundation/Vector2d.h"
#include "game/level/GObjectNode.h"

namespace yvo {
class BaseProgressBarNode;
class CPropertyBag;
class IXmlStreamReader;
class IXmlStreamWriter;
}  // namespace yvo

namespace plimova {

class GClientNode;
class GHeroNode;
class GStaffNode;
class LocationConfig;
class ResourceConfig;

// What a location is doing.
enum LocationState : int32_t {
  kLocationInactive = 0,
  kLocationReady = 1,
  kLocationInUse = 2,
  kLocationNeedsRecharge = 3,
  kLocationStaffRecharging = 4,
  kLocationSelfRecharging = 5,
  kLocationResourceAction = 6,
};

// One provided resource and how much of it is left.
struct LocationStockEntry {
  int32_t resource = -1;  // name id
  int32_t initialAmount = 0;
  int32_t maximumAmount = 0;
  float amount = 0.0f;

  // A maximum of 0 or less is unlimited: never consumed, never recharged.
  bool isLimited() const { return maximumAmount > 0; }
};

// A place of the club that clients and workers go to: dance pads, massage tables, machines.
// Holds its clients, who stands at it, its stock and its state; the level drives it through
// the virtual operations below and hears of its state changes through game events.
class GLocationNode : public GObjectNode {
  YVO_TYPE(GObjectNode, 1151)

 public:
  GLocationNode(const yvo::NodeCreationContext& context, yvo::BaseNode* parent = nullptr,
                yvo::ISceneManager* sceneManager = nullptr);
  ~GLocationNode() override;

  // Indicators hidden by name are laid out again once their "Disappear" has had this long.
  static constexpr int32_t kIndicatorRelayout = 500;  // ms
  // The queue display shows at most this many visit icons.
  static constexpr int32_t kMaxQueueIcons = 4;

  yvo::BaseNode* clone(yvo::BaseNode* parent, yvo::ISceneManager* sceneManager) const override;
  using GObjectNode::clone;
  const yvo::WString& getClassName() const override;
  const yvo::WString& getTypeName() const override;
  // "Level", written only when it is not 0.
  const yvo::PropertyTable& getPropertyTable() const override;
  static const yvo::PropertyTable& propertyTable();
  void getProperties(yvo::CPropertyBag& bag) const override;
  void setProperties(const yvo::CPropertyBag& bag) override;
  // Copies the level; links into the replaced template content are dropped first.
  void copyFrom(const yvo::BaseNode& source, yvo::ISceneManager* sceneManager) override;

  // With a configuration: fresh stock, Ready (or recharging when a resource starts empty) and
  // the timed callback on the scene's scheduler. Without one the place stays Inactive.
  void setLevelScene(GGameLevelScene* scene) override;
  // Hides the recharge bar while the overlay is on; the capacity shows the configured maximum.
  void setUpgradeMode(bool on, void* context, UpgradeStep* current, UpgradeStep* next) override;
  // Links the display parts of the template and makes the capacity icons once.
  void loadTemplate() override;
  // Counts the colour chain and shows it.
  void setColor(int32_t color) override;
  // The "Location" element of the level save data.
  void saveState(yvo::IXmlStreamWriter& writer) override;
  void loadState(yvo::IXmlStreamReader& reader) override;
  // The clients here follow the place's hover.
  void OnHoveredChanged() override;
  // Recharges, resource actions and the indicator timer, every 30 ms of the day.
  bool OnUpdate(uint32_t elapsed) override;

  virtual bool isMiniGamePlace() const;
  // Appends the client unless listed; its index.
  virtual int32_t addClient(GClientNode* client);
  // Removes the client; the last one out empties the place.
  virtual void removeClient(GClientNode* client);
  virtual void OnEmptied();
  virtual bool canAcceptClient(GClientNode* client) const;
  virtual int32_t getSelectedItem() const;
  virtual void playAction(int32_t unused);
  virtual void startResourceAction(int32_t resource);
  virtual bool selectItem(GStaffNode* worker, int32_t target);
  virtual void resetSelection(GStaffNode* worker, int32_t target, bool taken);
  virtual bool needsRecharge() const;
  virtual bool startStaffRecharge(GStaffNode* worker);
  virtual bool offersConversion() const;
  virtual bool acceptsItem(int32_t item) const;
  virtual bool takeItem(GStaffNode* worker, ResourceConfig* item);
  virtual float getServiceQuality() const;
  virtual bool isDirty() const;
  virtual yvo::Vector2d getClientMountPoint(const GClientNode* client) const;
  virtual yvo::Vector2d getActionClientMountPoint(const GClientNode* client) const;
  // The only way the location's state changes (named apart from the node's animation states).
  virtual void setLocationState(int32_t state);
  virtual void playRechargingAnimation();
  virtual void playRechargedAnimation();
  // The queue number display of the heroine's visits (0 clears it).
  virtual void showQueueIndex(int32_t index);
  // The drag highlight while the player carries a client it can take.
  virtual void setDragHighlight(bool on);
  // Marks the place where the carried client would be dropped.
  virtual void setPlacedHighlight(bool on);
  // Place indicators by name id; hiding -1 hides every visible one except "ColorMatch".
  virtual void showIndicator(int32_t id);
  virtual void hideIndicator(int32_t id);

  void setLocationConfig(LocationConfig* config);
  LocationConfig* getLocationConfig() const { return config_.get(); }
  yvo::Vector2d getHeroMountPoint() const;
  yvo::Vector2d getStaffMountPoint() const;
  float getActionClientRotation(const GClientNode* client) const;
  virtual void setHero(GHeroNode* hero);
  virtual void setStaff(GStaffNode* staff);
  GHeroNode* getHero() const { return hero_; }
  GStaffNode* getStaff() const { return staff_; }
  int32_t getColorMatchCount() const { return colorChain_; }
  void setLevel(int32_t level) { level_ = level; }
  int32_t getLevel() const { return level_; }
  GClientNode* findClientByName(int32_t name) const;
  // Planar distances; one candidate is answered unmeasured, ties go to the earlier client.
  virtual GClientNode* findNearestClient(const yvo::Vector2d& point) const;
  virtual GClientNode* findNearestClientInState(const yvo::Vector2d& point, int32_t state) const;
  void rollDirt();
  void consumeResource(int32_t resource);
  void refillToReady();
  // Whether the stock lists the resource.
  bool hasResource(int32_t resource) const;

  // Displays.
  // Visible indicators first (the first child keeps its place), then one row from the right.
  void layoutIndicators();
  void updateRechargeProgress();
  void updateCapacity();

  int32_t getState() const { return state_; }
  int32_t getStateTime() const { return stateTime_; }
  const yvo::Array<GClientNode*>& getClients() const { return clients_; }
  int32_t getClientCount() const { return static_cast<int32_t>(clients_.size()); }
  const yvo::Array<LocationStockEntry>& getStock() const { return stock_; }
  yvo::Array<LocationStockEntry>& getStock() { return stock_; }
  void setDirty(bool dirty) { dirty_ = dirty; }
  bool isSwapLocked() const { return swapLock_; }
  void setSwapLock(bool locked) { swapLock_ = locked; }
  bool isDragHighlighted() const { return dragHighlight_; }
  GStaffNode* getRecharger() const { return recharger_; }
  int32_t getActionResource() const { return actionResource_; }
  int32_t getActionDuration() const { return actionDuration_; }
  int32_t getStaffPart() const { return staffPart_; }
  int32_t getSelfPart() const { return selfPart_; }
  int32_t getIndicatorTimer() const { return indicatorTimer_; }
  int32_t getQueueEntryCount() const { return static_cast<int32_t>(queueEntries_.size()); }
  yvo::BaseNode* getColorNode() const { return colorNode_; }
  yvo::BaseNode* getIndicatorsNode() const { return indicatorsNode_; }
  yvo::BaseNode* getColorMatchIcon() const { return colorMatchIcon_; }
  yvo::BaseNode* getQueueDisplay() const { return queueDisplay_; }
  yvo::BaseProgressBarNode* getRechargeBar() const { return rechargeBar_; }
  yvo::BaseNode* getCapacityIcons() const { return capacityIcons_; }

 protected:
  int32_t state_ = kLocationInactive;
  int32_t stateTime_ = 0;  // ms
  yvo::Array<GClientNode*> clients_;
  GHeroNode* hero_ = nullptr;
  GStaffNode* staff_ = nullptr;
  GStaffNode* recharger_ = nullptr;
  int32_t actionResource_ = -1;
  int32_t actionDuration_ = 0;  // ms
  int32_t staffPart_ = 0;       // ms
  int32_t selfPart_ = 0;        // ms
  yvo::RefPointer<LocationConfig> config_;
  yvo::Array<LocationStockEntry> stock_;
  int32_t colorChain_ = 0;
  bool dirty_ = false;
  bool swapLock_ = false;
  int32_t level_ = 0;
  int32_t lastCapacityShown_ = -1;
  bool dragHighlight_ = false;

 private:
  void refillStock(uint32_t elapsed);
  void finishRecharge();
  void showColor(int32_t oldColor);
  // The ring shown or hidden and tinted for the location's colour, without a blink.
  void applyColorLook(uint32_t value);
  void showColorMatch(uint32_t colorValue);
  void fillBlinkFrames(int32_t oldColor, uint32_t newValue);
  void forgetDisplayLinks();
  void readClients(const yvo::WString& names);
  void readWorker(int32_t link, int32_t name);
  void readStock(yvo::IXmlStreamReader& reader);
  void linkQueuedVisits();

  // Display parts inside the template content, and the capacity icons (a child of ours).
  yvo::BaseNode* colorNode_ = nullptr;
  yvo::BaseNode* indicatorsNode_ = nullptr;
  yvo::BaseNode* colorMatchIcon_ = nullptr;
  yvo::BaseNode* queueDisplay_ = nullptr;
  yvo::BaseProgressBarNode* rechargeBar_ = nullptr;
  yvo::BaseNode* capacityIcons_ = nullptr;
  int32_t indicatorTimer_ = -1;  // ms; -1 idle
  yvo::Array<int32_t> queueEntries_;
};

}  // namespace plimova
