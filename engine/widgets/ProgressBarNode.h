#pragma once

#include <cstdint>

#include "engine/foundation/RefCounted.h"
#include "engine/widgets/BaseProgressBarNode.h"

namespace yvo {

// The engine's bar: with "KnobType" 1 it stretches the template's "Knob" over its
// "SlidingArea" in proportion to the value, along the area's longer side (a square area counts
// as horizontal). Knob and area are measured in their own placement, so the template puts both
// under the same parent.
class ProgressBarNode : public BaseProgressBarNode {
  YVO_TYPE(BaseProgressBarNode, 15)

 public:
  static constexpr int32_t kKnobFilling = 1;

  ProgressBarNode(const NodeCreationContext& context, BaseNode* parent = nullptr,
                  ISceneManager* sceneManager = nullptr);
  ~ProgressBarNode() override;

  const PropertyTable& getPropertyTable() const override;
  static const PropertyTable& propertyTable();
  BaseNode* clone(BaseNode* parent, ISceneManager* sceneManager) const override;
  const WString& getClassName() const override;
  const WString& getTypeName() const override;
  void copyFrom(const BaseNode& source, ISceneManager* sceneManager) override;

  void getProperties(CPropertyBag& bag) const override;
  void setProperties(const CPropertyBag& bag) override;

  void loadTemplate() override;
  void onValueChanged() override;

  // Stored without redrawing.
  void setKnobType(int32_t knobType) { knobType_ = knobType; }
  int32_t getKnobType() const { return knobType_; }
  BaseNode* getSlidingArea() const { return slidingArea_.get(); }
  BaseNode* getKnob() const { return knob_.get(); }

 private:
  RefPointer<BaseNode> slidingArea_;
  RefPointer<BaseNode> knob_;
  int32_t knobType_ = 0;
};

}  // namespace yvo
