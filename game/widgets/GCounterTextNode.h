#pragma once

#include <cstdint>

#include "engine/foundation/ITimedCallback.h"
#include "engine/widgets/TextNode.h"

namespace plimova {

// A text that counts from StartValue to EndValue over CountingTime milliseconds once
// "StartCounting" is set, showing a plain number, money or minutes and seconds. The count
// runs on the scheduler of the scene the node is drawn in, every 30 ms.
class GCounterTextNode : public yvo::TextNode, public yvo::ITimedCallback {
  YVO_TYPE(TextNode, 1124)

 public:
  static constexpr uint32_t kUpdatePeriod = 30;
  enum DisplayMode : int32_t { kModeNumber = 0, kModeMoney = 1, kModeMinutesSeconds = 2 };

  GCounterTextNode(const yvo::NodeCreationContext& context, yvo::BaseNode* parent = nullptr,
                   yvo::ISceneManager* sceneManager = nullptr);
  ~GCounterTextNode() override;

  static const yvo::WString& className();
  static yvo::BaseNode* create(const yvo::NodeCreationContext& context);

  const yvo::PropertyTable& getPropertyTable() const override;
  static const yvo::PropertyTable& propertyTable();

  yvo::BaseNode* clone(yvo::BaseNode* parent, yvo::ISceneManager* sceneManager) const override;
  using yvo::BaseNode::clone;
  const yvo::WString& getClassName() const override;
  const yvo::WString& getTypeName() const override;
  void collectRenderables(yvo::RenderList& list) override;
  void OnLoaded() override;
  void copyFrom(const yvo::BaseNode& source, yvo::ISceneManager* sceneManager) override;
  void getProperties(yvo::CPropertyBag& bag) const override;
  void setProperties(const yvo::CPropertyBag& bag) override;

  // The timed callback; false leaves the scheduler.
  bool OnUpdate(uint32_t elapsed) override;

  // True starts a count unless one was already requested; false stops and clears the request.
  void setStartCounting(bool start);
  // Shows the value in the current display mode; other modes leave the text as it is.
  void showValue(int32_t value);

  // Owners set these before the count starts.
  int32_t getStartValue() const { return startValue_; }
  void setStartValue(int32_t value) { startValue_ = value; }
  int32_t getEndValue() const { return endValue_; }
  void setEndValue(int32_t value) { endValue_ = value; }
  int32_t getCountingTime() const { return countingTime_; }
  void setCountingTime(int32_t milliseconds) { countingTime_ = milliseconds; }
  int32_t getValueDisplayMode() const { return valueDisplayMode_; }
  void setValueDisplayMode(int32_t mode) { valueDisplayMode_ = mode; }

  bool getStartCounting() const { return startCounting_; }
  bool isCounting() const { return counting_; }
  int32_t getLifeTime() const { return lifeTime_; }
  yvo::IScheduler* getCallbackScheduler() const { return ITimedCallback::getScheduler(); }

 private:
  int32_t startValue_ = 0;
  int32_t endValue_ = 100;
  int32_t countingTime_ = 1000;
  int32_t valueDisplayMode_ = kModeNumber;
  bool startCounting_ = false;
  bool counting_ = false;
  int32_t lifeTime_ = 0;
};

}  // namespace plimova
