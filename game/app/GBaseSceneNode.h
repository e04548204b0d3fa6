#pragma once

#include <cstdint>

#include "engine/foundation/ITimedCallback.h"
#include "engine/scene/SceneNode.h"

namespace yvo {
class CEventListItemClicked;
class CEventListItemNotify;
class CEventNodeClickFinishedNotify;
class CEventNodeClicked;
class CEventNodeFocusInNotify;
class CEventNodeFocusOutNotify;
class CEventNodeHoverInNotify;
class CEventNodeHoverOutNotify;
class CEventNodeMessageBoxResult;
class CEventNodeSceneTransitionBegin;
class CEventNodeSceneTransitionEnd;
class CEventSystemFlowDestroy;
class CEventSystemWindowActivate;
class CEventTabChanged;
class CEventTabChangedNotify;
class CEventValueChanged;
}  // namespace yvo

namespace plimova {

// Common base of the game's menu and meta screens: the standard button sounds, overridable
// handlers for the events a screen cares about, and a 30 ms callback that runs only while the
// scene is the one shown. Derived scenes call the base handlers first.
class GBaseSceneNode : public yvo::SceneNode, public yvo::ITimedCallback {
  YVO_TYPE(SceneNode, 1100)

 public:
  static constexpr uint32_t kUpdatePeriod = 30;

  GBaseSceneNode(const yvo::NodeCreationContext& context, yvo::BaseNode* parent = nullptr,
                 yvo::ISceneManager* sceneManager = nullptr);
  ~GBaseSceneNode() override;

  static const yvo::WString& className();
  static yvo::BaseNode* create(const yvo::NodeCreationContext& context);

  yvo::BaseNode* clone(yvo::BaseNode* parent, yvo::ISceneManager* sceneManager) const override;
  using yvo::BaseNode::clone;
  const yvo::WString& getClassName() const override;
  const yvo::WString& getTypeName() const override;
  void copyFrom(const yvo::BaseNode& source, yvo::ISceneManager* sceneManager) override;
  bool OnKeyUp(yvo::CEventInputKeyUp* event) override;

  static const yvo::MessageMap& getMessageMap();
  bool onEvent(yvo::CEvent* event) override;

  virtual bool OnWindowActivate(yvo::CEventSystemWindowActivate* event);
  virtual bool OnFlowDestroy(yvo::CEventSystemFlowDestroy* event);
  virtual bool OnMessageBoxResult(yvo::CEventNodeMessageBoxResult* event);
  virtual bool OnSceneTransitionBegin(yvo::CEventNodeSceneTransitionBegin* event);
  virtual bool OnSceneTransitionEnd(yvo::CEventNodeSceneTransitionEnd* event);
  virtual bool OnTabChanged(yvo::CEventTabChanged* event);
  virtual bool OnTabChangedNotify(yvo::CEventTabChangedNotify* event);
  virtual bool OnNodeClicked(yvo::CEventNodeClicked* event);
  virtual bool OnClickFinishedNotify(yvo::CEventNodeClickFinishedNotify* event);
  virtual bool OnHoverInNotify(yvo::CEventNodeHoverInNotify* event);
  virtual bool OnHoverOutNotify(yvo::CEventNodeHoverOutNotify* event);
  virtual bool OnFocusInNotify(yvo::CEventNodeFocusInNotify* event);
  virtual bool OnFocusOutNotify(yvo::CEventNodeFocusOutNotify* event);
  virtual bool OnValueChanged(yvo::CEventValueChanged* event);
  virtual bool OnListItemClicked(yvo::CEventListItemClicked* event);
  virtual bool OnListItemNotify(yvo::CEventListItemNotify* event);

  // The 30 ms callback: counts the time the scene holds the focus; true stays scheduled.
  bool OnUpdate(uint32_t elapsed) override;

  uint32_t getFocusedTime() const { return focusedTime_; }
  // The scene's own scheduler (the node's), and the one the 30 ms callback runs on.
  using yvo::SceneNode::getScheduler;
  yvo::IScheduler* getCallbackScheduler() const { return ITimedCallback::getScheduler(); }

 protected:
  // Plays a cue of the sound pack by name, with its group's default fade-in.
  static void playSound(const char* cueName);

  uint32_t focusedTime_ = 0;
};

}  // namespace plimova
