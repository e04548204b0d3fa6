/*
 * Declares a scene node that owns one text node through a counted reference and builds the text it
 * shows with a static formatter, which can be called without any scene. Its OnLoaded does nothing.
 */
#pragma once

#include <cstdint>

#include "engine/foundation/RefCounted.h"
#include "game/app/GBaseSceneNode.h"

namespace yvo {
class TextNode;
}

namespace plimova {

// A developer overlay showing the frame rate and the last update step.
class GDebugStatsScene : public GBaseSceneNode {
  YVO_TYPE(GBaseSceneNode, 1000)

 public:
  GDebugStatsScene(const yvo::NodeCreationContext& context, yvo::BaseNode* parent = nullptr,
                   yvo::ISceneManager* sceneManager = nullptr);
  ~GDebugStatsScene() override;

  static const yvo::WString& className();
  static yvo::BaseNode* create(const yvo::NodeCreationContext& context);

  yvo::BaseNode* clone(yvo::BaseNode* parent, yvo::ISceneManager* sceneManager) const override;
  using yvo::BaseNode::clone;
  const yvo::WString& getClassName() const override;
  const yvo::WString& getTypeName() const override;
  void OnLoaded() override {}
  void copyFrom(const yvo::BaseNode& source, yvo::ISceneManager* sceneManager) override;
  bool OnSceneTransitionBegin(yvo::CEventNodeSceneTransitionBegin* event) override;
  bool OnClickFinishedNotify(yvo::CEventNodeClickFinishedNotify* event) override;
  bool OnUpdate(uint32_t elapsed) override;

  yvo::TextNode* getStatsText() const { return statsText_.get(); }
  // "fps: " + frames per second + "\nms:" + the step right-aligned in three places.
  static yvo::WString formatStats(int32_t fps, uint32_t stepMs);

 private:
  // Counted reference to the text node; getStatsText hands out the bare pointer, which stays valid
  // at least while this reference holds the node.
  yvo::RefPointer<yvo::TextNode> statsText_;
};

}  // namespace plimova
