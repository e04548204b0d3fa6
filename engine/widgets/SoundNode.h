#pragma once

#include <cstdint>

#include "engine/audio/CSoundCue.h"
#include "engine/foundation/RefCounted.h"
#include "engine/scene/BaseNode.h"

namespace yvo {

// Plays a named sound cue while it is visible in a shown scene and "Play" is set, so scene
// files and key-frame animations can switch sounds like any other property. Draws nothing.
// The cue starts on the first render pass that reaches the node, not when it is loaded; a
// cue that ends on its own is not restarted until "Play" is set again. Main thread only.
class SoundNode : public BaseNode {
  YVO_TYPE(BaseNode, 18)

 public:
  SoundNode(const NodeCreationContext& context, BaseNode* parent = nullptr,
            ISceneManager* sceneManager = nullptr);
  ~SoundNode() override;

  const PropertyTable& getPropertyTable() const override;
  static const PropertyTable& propertyTable();

  // A new name cuts the held instance and starts the new cue when the node may play.
  void setCueName(int32_t nameId);
  int32_t getCueName() const { return cueName_; }
  // Takes effect on the sound only while the node is visible.
  void setPlay(bool play);
  bool isPlaying() const { return play_; }
  // With a manager and visible: starts the cue when it should play and no instance is held,
  // or cuts the held one when it should not.
  void ensureInstance();
  // The instance this node started, or null.
  CSoundCue* getInstance() const { return instance_.get(); }

  BaseNode* clone(BaseNode* parent, ISceneManager* sceneManager) const override;
  using BaseNode::clone;
  const WString& getClassName() const override;
  const WString& getTypeName() const override;
  void collectRenderables(RenderList& list) override;
  void copyFrom(const BaseNode& source, ISceneManager* sceneManager) override;
  void getProperties(CPropertyBag& bag) const override;
  void setProperties(const CPropertyBag& bag) override;

 private:
  void dropInstance();

  int32_t cueName_ = -1;
  RefPointer<CSoundCue> instance_;
  bool play_ = false;
};

}  // namespace yvo
