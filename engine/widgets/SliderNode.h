#pragma once

#include <cstdint>

#include "engine/foundation/RefCounted.h"
#include "engine/foundation/Vector2d.h"
#include "engine/scene/ControlNode.h"

namespace yvo {

class CEventNodeClicked;
class CEventNodeClickFinishedNotify;

// A value control over a range: pressed or dragged on its template's "SlidingArea", stepped by
// "PrevButton" and "NextButton" and by the keys; each change the user makes is posted to the
// parent as CEventValueChanged, while setters post nothing. The "Knob" is placed or sized from
// the value by "KnobType": 0 travels over the area, 1 fills it from its start, 2 shows the page
// size (a scroll bar). Horizontal unless the area is taller than wide.
class SliderNode : public ControlNode {
  YVO_TYPE(ControlNode, 16)

 public:
  static constexpr int32_t kKnobPositioned = 0;
  static constexpr int32_t kKnobFilling = 1;
  static constexpr int32_t kKnobProportional = 2;
  // The shortest proportional knob, in pixels.
  static constexpr float kMinProportionalKnob = 25.0f;

  SliderNode(const NodeCreationContext& context, BaseNode* parent = nullptr,
             ISceneManager* sceneManager = nullptr);
  ~SliderNode() override;

  const PropertyTable& getPropertyTable() const override;
  static const PropertyTable& propertyTable();
  BaseNode* clone(BaseNode* parent, ISceneManager* sceneManager) const override;
  const WString& getClassName() const override;
  const WString& getTypeName() const override;
  // The five properties, not the page size; the knob is placed at the next template load.
  void copyFrom(const BaseNode& source, ISceneManager* sceneManager) override;

  void getProperties(CPropertyBag& bag) const override;
  void setProperties(const CPropertyBag& bag) override;

  // Ignored unless below the maximum; raises the value to it when needed.
  void setMinValue(float value);
  // Ignored unless above the minimum; lowers the value to it when needed.
  void setMaxValue(float value);
  // Clamped into the range.
  void setValue(float value);
  void setPageSize(float pageSize);
  void setDeltaValue(float delta) { deltaValue_ = delta; }
  void setKnobType(int32_t knobType) { knobType_ = knobType; }
  float getMinValue() const { return minValue_; }
  float getMaxValue() const { return maxValue_; }
  float getValue() const { return value_; }
  float getDeltaValue() const { return deltaValue_; }
  int32_t getKnobType() const { return knobType_; }
  float getPageSize() const { return pageSize_; }
  BaseNode* getSlidingArea() const { return slidingArea_.get(); }
  BaseNode* getKnob() const { return knob_.get(); }
  BaseNode* getNextButton() const { return nextButton_.get(); }
  BaseNode* getPrevButton() const { return prevButton_.get(); }

  void updateKnob();
  // Sets the value from a point in window pixels over the sliding area.
  void setValueFromPoint(const Vector2d& point);

  void loadTemplate() override;
  bool OnMouseMove(CEventInputMouseMove* event) override;
  bool OnMouseDown(CEventInputMouseLeftDown* event) override;
  bool OnKeyDown(CEventInputKeyDown* event) override;
  bool OnKeyUp(CEventInputKeyUp* event) override;
  virtual bool OnNodeClicked(CEventNodeClicked* event);
  virtual bool OnClickFinishedNotify(CEventNodeClickFinishedNotify* event);

  static const MessageMap& getMessageMap();
  bool onEvent(CEvent* event) override;
  // The template's buttons, knob and area are offered what the children did not take.
  bool sendToChildren(int32_t mode, CEvent* event) override;

 private:
  // Only with a sliding area.
  bool isHorizontal() const { return slidingArea_->getBounds().y <= slidingArea_->getBounds().x; }
  float pageFraction() const;
  // setValue, then CEventValueChanged when the value moved.
  void changeValueByUser(float value);

  RefPointer<BaseNode> slidingArea_;
  RefPointer<BaseNode> knob_;
  RefPointer<BaseNode> nextButton_;
  RefPointer<BaseNode> prevButton_;
  float minValue_ = 0.0f;
  float maxValue_ = 100.0f;
  float value_ = 50.0f;
  float deltaValue_ = 5.0f;
  int32_t knobType_ = kKnobPositioned;
  float pageSize_ = 0.0f;
};

}  // namespace yvo
