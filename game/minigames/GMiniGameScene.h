#pragma once

#include <cstdint>

#include "engine/foundation/ITimedCallback.h"
#include "engine/scene/SceneNode.h"

namespace yvo {
class CEventInputMouseLeftDown;
class CEventNodeClickFinishedNotify;
class CEventNodeSceneTransitionBegin;
}  // namespace yvo

namespace plimova {

class GClientNode;

// What a mini-game is started with: the level's record index and the client it is played for.
struct GMiniGameStartParams {
  int32_t levelIndex = 0;
  GClientNode* client = nullptr;
};

// Base of the mini-game scenes. A game is set up for one client by start, runs on a 20 ms
// callback on its own scene's scheduler while shown, sees every left press before its
// children, keeps its result in won and chosenValue and leaves by going back to the scene
// below. The base itself cannot be cloned.
class GMiniGameScene : public yvo::SceneNode {
  YVO_TYPE(SceneNode, 1142)

 public:
  static constexpr uint32_t kUpdatePeriod = 20;

  GMiniGameScene(const yvo::NodeCreationContext& context, yvo::BaseNode* parent = nullptr,
                 yvo::ISceneManager* sceneManager = nullptr);
  ~GMiniGameScene() override;

  static const yvo::WString& className();

  yvo::BaseNode* clone(yvo::BaseNode* parent, yvo::ISceneManager* sceneManager) const override;
  using yvo::BaseNode::clone;
  const yvo::WString& getClassName() const override;
  const yvo::WString& getTypeName() const override;
  void copyFrom(const yvo::BaseNode& source, yvo::ISceneManager* sceneManager) override;

  static const yvo::MessageMap& getMessageMap();
  bool onEvent(yvo::CEvent* event) override;
  bool sendToChildren(int32_t mode, yvo::CEvent* event) override;

  virtual void start(const GMiniGameStartParams& params);
  virtual bool OnTransitionBegin(yvo::CEventNodeSceneTransitionBegin* event);
  virtual bool OnClickFinishedNotify(yvo::CEventNodeClickFinishedNotify* event);
  // A left press anywhere in the scene, offered before the children; true keeps it from them.
  bool OnMouseDown(yvo::CEventInputMouseLeftDown* event) override;
  // The 20 ms tick; false stops it.
  virtual bool OnUpdate(uint32_t elapsed);

  GClientNode* getClient() const { return client_; }
  int32_t getWon() const { return won_; }
  int32_t getChosenValue() const { return chosenValue_; }
  // The scheduler the tick is linked to, or null.
  yvo::IScheduler* getUpdateScheduler() const { return updateCallback_.getScheduler(); }

 protected:
  // Back to the scene directly below, with the scenes' back states.
  void leaveGame();

  GClientNode* client_ = nullptr;
  int32_t won_ = 0;
  int32_t chosenValue_ = 0;

 private:
  class UpdateCallback : public yvo::ITimedCallback {
   public:
    explicit UpdateCallback(GMiniGameScene& scene) : ITimedCallback(kUpdatePeriod), scene_(scene) {}
    bool OnUpdate(uint32_t elapsed) override { return scene_.OnUpdate(elapsed); }

   private:
    GMiniGameScene& scene_;
  };

  // The scene's own press handling as a control; the game hears the press in sendToChildren.
  static bool controlMouseDown(yvo::IEventTarget* receiver, yvo::CEvent* event);

  UpdateCallback updateCallback_{*this};
};

}  // namespace plimova
