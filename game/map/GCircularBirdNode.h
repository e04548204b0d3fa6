#pragma once

#include <cstdint>

#include "engine/foundation/ITimedCallback.h"
#include "engine/foundation/RefCounted.h"
#include "engine/foundation/Vector2d.h"
#include "engine/scene/BaseNode.h"

namespace plimova {

// A bird flying the two-ellipse figure of GCircularMovableNode: on its first drawing it copies
// the "Body" of the template named by "BirdTemplateID" as a ghost child, turns it to its
// direction of flight with the walkers' eight direction states and flaps ("<direction>_Flap")
// every 4 to 7 seconds. Setting the template again, on scene activation or a change of
// templates, restarts the bird at its next drawing.
class GCircularBirdNode : public yvo::BaseNode, public yvo::ITimedCallback {
  YVO_TYPE(BaseNode, 1130)

 public:
  static constexpr uint32_t kUpdatePeriod = 30;

  GCircularBirdNode(const yvo::NodeCreationContext& context, yvo::BaseNode* parent = nullptr,
                    yvo::ISceneManager* sceneManager = nullptr);
  ~GCircularBirdNode() override;

  static yvo::BaseNode* create(const yvo::NodeCreationContext& context);
  static const yvo::WString& className();

  const yvo::PropertyTable& getPropertyTable() const override;
  static const yvo::PropertyTable& propertyTable();

  // Stores the name, holds the named template's "Body" when the scene manager has one, and
  // unlinks a running bird so that it restarts.
  void setBirdTemplate(int32_t nameId);
  int32_t getBirdTemplate() const { return birdTemplateId_; }
  yvo::BaseNode* getTemplateBody() const { return templateBody_.get(); }
  yvo::BaseNode* getBird() const { return bird_; }
  int32_t getFlyDirection() const { return flyDirection_; }

  bool OnUpdate(uint32_t elapsed) override;

  yvo::BaseNode* clone(yvo::BaseNode* parent, yvo::ISceneManager* sceneManager) const override;
  using yvo::BaseNode::clone;
  const yvo::WString& getClassName() const override;
  const yvo::WString& getTypeName() const override;
  void collectRenderables(yvo::RenderList& list) override;
  void copyFrom(const yvo::BaseNode& source, yvo::ISceneManager* sceneManager) override;
  bool OnSceneActivated(yvo::CEventNodeSceneActivated* event) override;
  bool OnTemplatesChanged(yvo::CEventNodeTemplatesChanged* event) override;
  void getProperties(yvo::CPropertyBag& bag) const override;
  void setProperties(const yvo::CPropertyBag& bag) override;

  // Milliseconds to the next flap.
  uint32_t flapTimer = 0;
  yvo::Vector2d ellipse1Size;
  yvo::Vector2d ellipse2Size;
  float angle1 = 0.0f;
  float angle2 = 0.0f;
  float angularVelocity1 = 5.0f;
  float angularVelocity2 = 5.0f;

 private:
  void startFlap(bool carryTime);

  int32_t birdTemplateId_ = -1;
  yvo::RefPointer<yvo::BaseNode> templateBody_;
  yvo::BaseNode* bird_ = nullptr;
  int32_t flyDirection_ = -1;
};

}  // namespace plimova
