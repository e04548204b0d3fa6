#pragma once

#include <cstdint>

#include "engine/foundation/ITimedCallback.h"
#include "engine/foundation/RefCounted.h"
#include "engine/scene/ControlNode.h"

namespace yvo {
class IXmlStreamReader;
class IXmlStreamWriter;
class TextNode;
}  // namespace yvo

namespace plimova {

class GEventOrderCompleted;
class GGameLevelScene;
class ObjectConfigurations;
class UpgradeStep;

// The base of everything that lives in a level: walking characters and locations. A clickable
// control bound to its level scene, with the in-level shop overlay, show and hide animations,
// a colour, hooks for the level save data and a timed callback on the level's scheduler. The
// overlay parts ("Pointers", "Selector", "Shop_UpPrice", "UpLevelIcons", "Glow") come from the
// object's template; each is optional.
class GObjectNode : public yvo::ControlNode, public yvo::ITimedCallback {
  YVO_TYPE(yvo::ControlNode, 1146)

 public:
  static constexpr uint32_t kUpdatePeriod = 30;

  GObjectNode(const yvo::NodeCreationContext& context, yvo::BaseNode* parent = nullptr,
              yvo::ISceneManager* sceneManager = nullptr);
  ~GObjectNode() override;

  yvo::BaseNode* clone(yvo::BaseNode* parent, yvo::ISceneManager* sceneManager) const override;
  using yvo::ControlNode::clone;
  const yvo::WString& getClassName() const override;
  const yvo::WString& getTypeName() const override;

  // Finds "Pointers" among the direct children.
  void OnLoaded() override;
  // Links to parts inside the template content are dropped before that content is replaced.
  void copyFrom(const yvo::BaseNode& source, yvo::ISceneManager* sceneManager) override;
  // After the template is built, links the overlay parts (direct children first, then the
  // template content's) and hides "Glow".
  void loadTemplate() override;
  // A finished "ShopDisappear" applies the pending template and settles "Glow".
  bool OnStateFinished(yvo::CEventStateFinished* event) override;

  static const yvo::MessageMap& getMessageMap();
  bool onEvent(yvo::CEvent* event) override;

  // The base does nothing on its callback and stays on the scheduler.
  bool OnUpdate(uint32_t elapsed) override;

  // A null scene is ignored. Otherwise stores the scene and takes one reference to its object
  // configurations, releasing the previous one.
  virtual void setLevelScene(GGameLevelScene* scene);
  // The shop's overlay on or off; next is null when no further step can be bought now. The
  // context belongs to the caller.
  virtual void setUpgradeMode(bool on, void* context, UpgradeStep* current, UpgradeStep* next);
  virtual void show(int32_t templateName);
  virtual void hide(int32_t templateName);
  virtual void setColor(int32_t color);
  virtual void saveState(yvo::IXmlStreamWriter& writer);
  virtual void loadState(yvo::IXmlStreamReader& reader);
  // False: not handled.
  virtual bool OnOrderCompleted(GEventOrderCompleted* event);

  GGameLevelScene* getLevelScene() const { return levelScene_; }
  ObjectConfigurations* getObjectConfigurations() const { return objectConfigurations_.get(); }
  int32_t getColor() const { return color_; }
  int32_t getIdleCountdown() const { return idleCountdown_; }
  void setIdleCountdown(int32_t milliseconds) { idleCountdown_ = milliseconds; }
  bool isUpgradeMode() const { return upgradeMode_; }
  bool isShown() const { return shown_; }
  int32_t getPendingTemplate() const { return pendingTemplate_; }
  // Applied when "ShopDisappear" finishes; -1 for none.
  void setPendingTemplate(int32_t templateName) { pendingTemplate_ = templateName; }

  yvo::BaseNode* getPointersNode() const { return pointersNode_; }
  yvo::BaseNode* getSelectorNode() const { return selectorNode_; }
  yvo::TextNode* getPriceText() const { return priceText_; }
  yvo::BaseNode* getLevelIconsNode() const { return levelIconsNode_; }
  yvo::BaseNode* getGlowNode() const { return glowNode_; }

  // State names, interned on first use.
  static int32_t stateShow();
  static int32_t stateHide();
  static int32_t stateShopAppear();
  static int32_t stateShopDisappear();

 protected:
  // For subclasses that show an object without applying its template at once.
  void setShown(bool shown) { shown_ = shown; }

 private:
  // The named part among the direct children, else (with a manager and template content)
  // among the template content's direct children.
  yvo::BaseNode* findPart(int32_t name) const;
  // Removes and releases the direct child of the name, forgetting any link to it.
  void removePart(int32_t name);
  void forgetLinksInto(const yvo::BaseNode* subtree);

  GGameLevelScene* levelScene_ = nullptr;
  yvo::RefPointer<ObjectConfigurations> objectConfigurations_;
  int32_t color_ = 0;
  int32_t idleCountdown_ = 0;
  yvo::BaseNode* pointersNode_ = nullptr;
  yvo::BaseNode* selectorNode_ = nullptr;
  yvo::TextNode* priceText_ = nullptr;
  yvo::BaseNode* levelIconsNode_ = nullptr;
  yvo::BaseNode* glowNode_ = nullptr;
  bool upgradeMode_ = false;
  int32_t pendingTemplate_ = -1;
  bool shown_ = false;
};

}  // namespace plimova
