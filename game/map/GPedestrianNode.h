#pragma once

#include <cstdint>

#include "engine/foundation/ITimedCallback.h"
#include "game/map/GPathMovableNode.h"

namespace plimova {

// A walker of the map that walks for a while, stands for a while looking around (one of the
// eight "*Stand" states on its "Body"), and walks on; it leaves the tree when its path ends.
// It starts on its first drawing, ticking on its scene's scheduler.
class GPedestrianNode : public GPathMovableNode, public yvo::ITimedCallback {
  YVO_TYPE(GPathMovableNode, 1135)

 public:
  static constexpr uint32_t kUpdatePeriod = 30;

  enum Mode : int32_t { kNotStarted = 0, kWalking = 1, kStanding = 2 };

  GPedestrianNode(const yvo::NodeCreationContext& context, yvo::BaseNode* parent = nullptr,
                  yvo::ISceneManager* sceneManager = nullptr);
  ~GPedestrianNode() override;

  static yvo::BaseNode* create(const yvo::NodeCreationContext& context);
  static const yvo::WString& className();

  // Sets the direction state again after standing.
  virtual void resumeDirection(const yvo::Vector2d& direction);

  bool OnUpdate(uint32_t elapsed) override;

  yvo::BaseNode* clone(yvo::BaseNode* parent, yvo::ISceneManager* sceneManager) const override;
  using yvo::BaseNode::clone;
  const yvo::WString& getClassName() const override;
  const yvo::WString& getTypeName() const override;
  void collectRenderables(yvo::RenderList& list) override;
  void OnLoaded() override;
  void copyFrom(const yvo::BaseNode& source, yvo::ISceneManager* sceneManager) override;

  yvo::BaseNode* getBody() const { return body_.get(); }
  int32_t getMode() const { return mode_; }
  int32_t getModeTimer() const { return modeTimer_; }
  int32_t getLookTimer() const { return lookTimer_; }

  // Milliseconds.
  float walkTimeMin = 10000.0f;
  float walkTimeMax = 30000.0f;
  float standTimeMin = 4000.0f;
  float standTimeMax = 6000.0f;
  float lookTimeMin = 1000.0f;
  float lookTimeMax = 3000.0f;

 private:
  yvo::RefPointer<yvo::BaseNode> body_;
  int32_t mode_ = kNotStarted;
  int32_t modeTimer_ = 0;
  int32_t lookTimer_ = 0;
};

}  // namespace plimova
