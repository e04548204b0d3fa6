/*
 * Declares the credits scene on top of GBaseSceneNode with no fields of its own. Construction,
 * cloning and naming follow the same pattern as the other scene nodes, and each of the three event
 * overrides reports true only for the events it handles.
 */
#pragma once

#include <cstdint>

#include "game/app/GBaseSceneNode.h"

namespace plimova {

// The credits, opened from the main menu; the back control, Esc and Enter leave them.
class GCreditsScene : public GBaseSceneNode {
  YVO_TYPE(GBaseSceneNode, 1107)

 public:
  GCreditsScene(const yvo::NodeCreationContext& context, yvo::BaseNode* parent = nullptr,
                yvo::ISceneManager* sceneManager = nullptr);
  ~GCreditsScene() override;

  // One shared name, returned by both getClassName and getTypeName.
  static const yvo::WString& className();
  static yvo::BaseNode* create(const yvo::NodeCreationContext& context);

  yvo::BaseNode* clone(yvo::BaseNode* parent, yvo::ISceneManager* sceneManager) const override;
  using yvo::BaseNode::clone;
  const yvo::WString& getClassName() const override;
  const yvo::WString& getTypeName() const override;
  void OnLoaded() override;
  void copyFrom(const yvo::BaseNode& source, yvo::ISceneManager* sceneManager) override;
  bool OnKeyUp(yvo::CEventInputKeyUp* event) override;
  bool OnSceneTransitionBegin(yvo::CEventNodeSceneTransitionBegin* event) override;
  bool OnClickFinishedNotify(yvo::CEventNodeClickFinishedNotify* event) override;
};

}  // namespace plimova
