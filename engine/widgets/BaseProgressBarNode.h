#pragma once

#include "engine/scene/ControlNode.h"

namespace yvo {

// A control that shows a value within a range. Every setter call reports through
// onValueChanged, which derived bars override to redraw; values read from a bag or copied are
// stored as they are, unclamped, and redrawn only when the template loads.
class BaseProgressBarNode : public ControlNode {
  YVO_TYPE(ControlNode, 14)

 public:
  BaseProgressBarNode(const NodeCreationContext& context, BaseNode* parent = nullptr,
                      ISceneManager* sceneManager = nullptr);
  ~BaseProgressBarNode() override;

  const PropertyTable& getPropertyTable() const override;
  static const PropertyTable& propertyTable();
  // The base is abstract in use: it makes no copies of itself.
  BaseNode* clone(BaseNode* parent, ISceneManager* sceneManager) const override;
  const WString& getClassName() const override;
  const WString& getTypeName() const override;
  void copyFrom(const BaseNode& source, ISceneManager* sceneManager) override;

  void getProperties(CPropertyBag& bag) const override;
  void setProperties(const CPropertyBag& bag) override;

  // Ignored unless below the maximum; raises the value to it when needed.
  void setMinValue(float value);
  // Ignored unless above the minimum; lowers the value to it when needed.
  void setMaxValue(float value);
  // Clamped into the range; reports even when the value stays the same.
  void setValue(float value);
  float getMinValue() const { return minValue_; }
  float getMaxValue() const { return maxValue_; }
  float getValue() const { return value_; }

  virtual void onValueChanged();

 private:
  float minValue_ = 0.0f;
  float maxValue_ = 100.0f;
  float value_ = 50.0f;
};

}  // namespace yvo
