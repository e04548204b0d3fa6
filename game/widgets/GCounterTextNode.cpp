/*
 * Counts a text from a start value to an end value over a time in milliseconds, one scheduler tick
 * at a time. setStartCounting raises the request and shows the first value. It is called directly
 * or through the "StartCounting" property row. The next drawing then attaches the node to its
 * scene's scheduler. OnUpdate adds the elapsed time to lifeTime_ and shows the value for that
 * share of the time. The tick after the one that reaches countingTime_ returns false. showValue
 * turns each value into text by valueDisplayMode_.
 */
#include "game/widgets/GCounterTextNode.h"

#include <cmath>

#include "engine/device/profiles/CDictionary.h"
#include "engine/foundation/CPropertyBag.h"
#include "engine/foundation/IScheduler.h"
#include "engine/foundation/TextUtils.h"
#include "engine/scene/CEngineServices.h"
#include "engine/scene/PropertyTable.h"
#include "game/widgets/EffectNodeSupport.h"
#include "game/widgets/ThousandsDelimiter.h"

namespace plimova {

GCounterTextNode::GCounterTextNode(const yvo::NodeCreationContext& context, yvo::BaseNode* parent,
                                   yvo::ISceneManager* sceneManager)
    : TextNode(context, parent, sceneManager), ITimedCallback(kUpdatePeriod) {}

// Leaves any scheduler the node is still attached to before it is destroyed.
GCounterTextNode::~GCounterTextNode() {
  if (getCallbackScheduler()) attach(nullptr);
}

const yvo::WString& GCounterTextNode::className() {
  static const yvo::WString* name = new yvo::WString(u"GCounterTextNode");
  return *name;
}

yvo::BaseNode* GCounterTextNode::create(const yvo::NodeCreationContext& context) {
  return new GCounterTextNode(context);
}

const yvo::PropertyTable& GCounterTextNode::getPropertyTable() const {
  return propertyTable();
}

const yvo::PropertyTable& GCounterTextNode::propertyTable() {
  using Node = GCounterTextNode;
  // Built once on top of TextNode's rows. Setting "StartCounting" here goes through
  // setStartCounting, so it starts a count, unlike the plain read in setProperties.
  static const yvo::PropertyTable* table = yvo::PropertyTable::derive(
      TextNode::propertyTable(),
      {
          intRow<Node, &Node::startValue_>("StartValue"),
          intRow<Node, &Node::endValue_>("EndValue"),
          intRow<Node, &Node::countingTime_>("CountingTime"),
          intRow<Node, &Node::valueDisplayMode_>("ValueDisplayMode"),
          {"StartCounting",
           [](yvo::IPropertyHolder& h, const yvo::CPropertyData* v) {
             static_cast<Node&>(h).setStartCounting(boolOf(v));
           },
           [](const yvo::IPropertyHolder& h) -> yvo::PropertyPointer {
             return yvo::CPropertyDataBool::create(static_cast<const Node&>(h).startCounting_);
           }},
      });
  return *table;
}

yvo::BaseNode* GCounterTextNode::clone(yvo::BaseNode* parent,
                                       yvo::ISceneManager* sceneManager) const {
  return cloneAs<GCounterTextNode>(parent, sceneManager);
}

const yvo::WString& GCounterTextNode::getClassName() const {
  return className();
}

const yvo::WString& GCounterTextNode::getTypeName() const {
  return className();
}

// Drawing is what starts the ticks. attach runs again only when the node is drawn under a scene
// whose scheduler differs from the current one.
void GCounterTextNode::collectRenderables(yvo::RenderList& list) {
  TextNode::collectRenderables(list);
  if (!startCounting_) return;
  // The count runs on the scheduler of the scene the node is drawn in.
  yvo::IScheduler* wanted = sceneSchedulerOf(*this);
  if (wanted != getCallbackScheduler()) attach(wanted);
}

void GCounterTextNode::OnLoaded() {}

// A source of another kind copies only the TextNode part. counting_ and lifeTime_ are copied too,
// so a clone goes on with a running count from the same point once it is drawn.
void GCounterTextNode::copyFrom(const yvo::BaseNode& source, yvo::ISceneManager* sceneManager) {
  TextNode::copyFrom(source, sceneManager);
  const GCounterTextNode* other = yvo::kind_cast<GCounterTextNode>(&source);
  if (!other) return;
  startValue_ = other->startValue_;
  endValue_ = other->endValue_;
  countingTime_ = other->countingTime_;
  startCounting_ = other->startCounting_;
  counting_ = other->counting_;
  valueDisplayMode_ = other->valueDisplayMode_;
  lifeTime_ = other->lifeTime_;
}

void GCounterTextNode::getProperties(yvo::CPropertyBag& bag) const {
  TextNode::getProperties(bag);
  // StartValue, EndValue, CountingTime, LifeTime and ValueDisplayMode are written only when they
  // differ from their initial values 0, 100, 1000, 0 and 0.
  if (startValue_ != 0) bag.addInt("StartValue", startValue_);
  if (endValue_ != 100) bag.addInt("EndValue", endValue_);
  if (countingTime_ != 1000) bag.addInt("CountingTime", countingTime_);
  if (!startCounting_) bag.addBool("StartCounting", false);
  if (lifeTime_ != 0) bag.addInt("LifeTime", lifeTime_);
  if (valueDisplayMode_ != 0) bag.addInt("ValueDisplayMode", valueDisplayMode_);
}

void GCounterTextNode::setProperties(const yvo::CPropertyBag& bag) {
  TextNode::setProperties(bag);
  readInt(bag, "StartValue", startValue_);
  readInt(bag, "EndValue", endValue_);
  readInt(bag, "CountingTime", countingTime_);
  // A stored request does not start a count.
  readBool(bag, "StartCounting", startCounting_);
  readInt(bag, "LifeTime", lifeTime_);
  readInt(bag, "ValueDisplayMode", valueDisplayMode_);
}

// A second true while a request stands does nothing. To count again from the start, set false and
// then true. False keeps lifeTime_ and the text shown.
void GCounterTextNode::setStartCounting(bool start) {
  if (!start) {
    counting_ = false;
    startCounting_ = false;
    return;
  }
  if (startCounting_) return;
  startCounting_ = true;
  counting_ = true;
  lifeTime_ = 0;
  if (countingTime_ <= 0) {
    // Nothing to count over: the end shows at once.
    counting_ = false;
    showValue(endValue_);
    return;
  }
  showValue(startValue_);
}

// Example: start 0, end 100, CountingTime 1000, with 450 ms elapsed in total gives 100 * 450 /
// 1000 + 0 = 45. Start 10, end 0 at 250 ms gives 7.5, which truncates toward zero to 7.
bool GCounterTextNode::OnUpdate(uint32_t elapsed) {
  if (!counting_) return false;
  // CountingTime can be set to 0 or less after the count has started, so the end value is shown
  // here too.
  if (countingTime_ <= 0) {
    lifeTime_ = 0;
    counting_ = false;
    showValue(endValue_);
    return true;
  }
  lifeTime_ = addMilliseconds(lifeTime_, elapsed);
  // A total landing exactly on CountingTime shows the end value but keeps counting. The next tick
  // clamps, shows it again and clears counting_. The tick after that returns false at the first
  // check.
  if (lifeTime_ > countingTime_) {
    lifeTime_ = countingTime_;
    counting_ = false;
  }
  // The span of two int32 values needs 33 bits; in extended precision the product and the
  // quotient stay exact enough to truncate right.
  const long double span = static_cast<long double>(endValue_) - startValue_;
  const long double value = span * lifeTime_ / countingTime_ + startValue_;
  showValue(static_cast<int32_t>(std::trunc(value)));
  return true;
}

// Money mode puts the grouped digits into the dictionary's "MoneyDollar" text. Without a
// dictionary the text stays as it was.
void GCounterTextNode::showValue(int32_t value) {
  if (valueDisplayMode_ == kModeNumber) {
    setText(yvo::formatThousands(value, getThousandsDelimiter()));
  } else if (valueDisplayMode_ == kModeMoney) {
    yvo::CDictionary* dictionary = yvo::CEngineServices::getInstance()->getDictionary();
    const yvo::WString amount = yvo::formatThousands(value, getThousandsDelimiter());
    if (dictionary) {
      setText(dictionary->formatText("MoneyDollar", amount, yvo::WString(), yvo::WString(),
                                     yvo::WString()));
    }
  } else if (valueDisplayMode_ == kModeMinutesSeconds) {
    setText(yvo::formatMinutesSeconds(static_cast<uint32_t>(value)));
  }
}

}  // namespace plimova
