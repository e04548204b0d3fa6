/*
 * Tests the counter text node, which moves a shown integer from a start value to an end value over
 * a counting time in milliseconds, at start + (end − start) × lifeTime / countingTime truncated
 * toward zero. It formats the value by display mode: with thousands delimiters, through the
 * dictionary's MoneyDollar pattern, or as minutes and seconds. The fixture puts the counter under
 * a root in a fake scene and mostly calls OnUpdate directly; that call returns true for every tick
 * taken while the count runs, including the one that ends it. Other tests cover requesting and
 * clearing a count, its link to the scheduler of the scene that draws it, property bags, the
 * property table and clones.
 */
#include "game/widgets/GCounterTextNode.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/device/profiles/CDictionary.h"
#include "engine/foundation/CPropertyBag.h"
#include "engine/foundation/CPropertyDataNumeric.h"
#include "engine/foundation/String.h"
#include "engine/scene/CEngineServices.h"
#include "engine/scene/PropertyTable.h"
#include "engine/scene/RenderEntry.h"
#include "game/widgets/ThousandsDelimiter.h"
#include "tests/support/FakeSceneHost.h"

namespace plimova {
namespace {

// The shown text, ASCII only.
std::string counterText(const yvo::WString& text) {
  std::string out;
  for (int32_t i = 0; i < static_cast<int32_t>(text.size()); ++i) out += static_cast<char>(text[i]);
  return out;
}

// A counter under a root that sits in a fake scene with its own scheduler.
class GCounterTextNodeTest : public ::testing::Test {
 protected:
  GCounterTextNodeTest()
      : root_(yvo::RefPointer<yvo::BaseNode>::adopt(
            new yvo::BaseNode(yvo::NodeCreationContext(), nullptr, nullptr))) {
    // The root needs its scene before any draw, since drawing is what links a requested count to
    // that scene's scheduler.
    root_->setSceneManager(&manager_, &scene_);
    counter_ = new GCounterTextNode(yvo::NodeCreationContext(), root_.get(), &manager_);
    // Releasing drops the creation reference; the root's reference keeps the counter alive until
    // destroyChildren in the destructor.
    counter_->release();
    // Set before each test so delimited output starts with a comma; DisplayModes switches it to a
    // space.
    setThousandsDelimiter(u',');
  }
  ~GCounterTextNodeTest() override { root_->destroyChildren(); }

  std::string text() const { return counterText(counter_->getText()); }

  // Ticks of the given length straight into the callback; the texts shown after each.
  std::vector<std::string> ticks(uint32_t count, uint32_t ms) {
    std::vector<std::string> shown;
    for (uint32_t i = 0; i < count; ++i) {
      counter_->OnUpdate(ms);
      shown.push_back(text());
    }
    return shown;
  }

  void draw() {
    yvo::RenderList list;
    root_->collectRenderables(list);
  }

  yvo::testing::FakeSceneManager manager_;
  yvo::testing::FakeScene scene_;
  yvo::RefPointer<yvo::BaseNode> root_;
  GCounterTextNode* counter_ = nullptr;
};

TEST_F(GCounterTextNodeTest, IsATextNodeOfItsOwnKindWithItsDefaults) {
  EXPECT_EQ(counter_->getTypeId(), 1124);
  for (int32_t kind : {1124, 2, 0}) EXPECT_TRUE(counter_->isKindOf(kind)) << kind;
  EXPECT_FALSE(counter_->isKindOf(1));
  EXPECT_EQ(counter_->getClassName(), yvo::WString(u"GCounterTextNode"));
  EXPECT_EQ(counter_->getTypeName(), yvo::WString(u"GCounterTextNode"));
  EXPECT_EQ(counter_->getStartValue(), 0);
  EXPECT_EQ(counter_->getEndValue(), 100);
  EXPECT_EQ(counter_->getCountingTime(), 1000);
  EXPECT_EQ(counter_->getValueDisplayMode(), 0);
  EXPECT_FALSE(counter_->getStartCounting());
  EXPECT_FALSE(counter_->isCounting());
  EXPECT_EQ(counter_->getPeriod(), 30u);
  EXPECT_EQ(counter_->getCallbackScheduler(), nullptr);
}

TEST_F(GCounterTextNodeTest, TenMillisecondTicksReachTheEndAndStopOneTickLater) {
  counter_->setStartCounting(true);
  EXPECT_EQ(text(), "0");
  int32_t last = 0;
  // Each 10 ms tick adds 100 × 10 / 1000 = 1, so the shown value never falls; reaching exactly
  // 1000 ms shows the end but leaves the count running.
  for (int32_t t = 10; t <= 1000; t += 10) {
    EXPECT_TRUE(counter_->OnUpdate(10));
    const int32_t value = std::stoi(text());
    EXPECT_GE(value, last);
    last = value;
  }
  EXPECT_EQ(counter_->getLifeTime(), 1000);
  EXPECT_EQ(text(), "100");
  EXPECT_TRUE(counter_->isCounting());
  // 1010, held at 1000: the end again, and the count is over.
  EXPECT_TRUE(counter_->OnUpdate(10));
  EXPECT_EQ(text(), "100");
  EXPECT_EQ(counter_->getLifeTime(), 1000);
  EXPECT_FALSE(counter_->isCounting());
  // Once the count is over, further ticks return false.
  EXPECT_FALSE(counter_->OnUpdate(10));
}

TEST_F(GCounterTextNodeTest, ThirtyMillisecondTicksShow99ThenTheEnd) {
  counter_->setStartCounting(true);
  // Thirty-three ticks reach 990 ms; the 34th passes 1000, is held there and ends the count in the
  // same tick, unlike reaching 1000 exactly.
  const std::vector<std::string> shown = ticks(34, 30);
  EXPECT_EQ(shown[32], "99");   // 990 ms
  EXPECT_EQ(shown[33], "100");  // 1020 ms, held at 1000
  EXPECT_FALSE(counter_->isCounting());
}

TEST_F(GCounterTextNodeTest, SmallSpansTruncateTowardZero) {
  counter_->setEndValue(7);
  counter_->setStartCounting(true);
  EXPECT_EQ(text(), "0");
  // At 120 ms, 7 × 120 / 1000 = 0.84 truncates to 0, so the value first reaches 1 on the fifth
  // tick.
  const std::vector<std::string> shown = ticks(34, 30);
  const std::vector<std::string> first(shown.begin(), shown.begin() + 5);
  EXPECT_EQ(first, (std::vector<std::string>{"0", "0", "0", "0", "1"}));  // 150 ms: 1.05
  EXPECT_EQ(shown.back(), "7");
}

TEST_F(GCounterTextNodeTest, AnEndBelowTheStartCountsDown) {
  counter_->setStartValue(50);
  counter_->setEndValue(-10);
  counter_->setStartCounting(true);
  EXPECT_EQ(text(), "50");
  // The 34th tick passes 1000 ms and shows −10; the 35th changes nothing.
  const std::vector<std::string> shown = ticks(35, 30);
  int32_t last = 50;
  for (const std::string& s : shown) {
    EXPECT_LE(std::stoi(s), last);
    last = std::stoi(s);
  }
  // The first tick gives 50 + (−10 − 50) × 30 / 1000, truncated toward zero.
  EXPECT_EQ(shown[0], "48");  // 48.2
  EXPECT_EQ(shown.back(), "-10");
}

TEST_F(GCounterTextNodeTest, TheFullInt32RangeCountsWithoutOverflow) {
  counter_->setStartValue(INT32_MIN);
  counter_->setEndValue(INT32_MAX);
  counter_->setStartCounting(true);
  counter_->OnUpdate(500);
  // Half-way: -2147483648 + 4294967295 / 2 = -0.5, truncated to 0.
  EXPECT_EQ(text(), "0");
  // 600 more ms passes the counting time, so the end value is shown with delimiters.
  counter_->OnUpdate(600);
  EXPECT_EQ(text(), "2,147,483,647");

  counter_->setStartCounting(false);
  counter_->setStartValue(INT32_MAX);
  counter_->setEndValue(INT32_MIN);
  counter_->setCountingTime(INT32_MAX);
  counter_->setStartCounting(true);
  // A UINT32_MAX ms tick is held at the counting time, INT32_MAX, and the span INT32_MIN −
  // INT32_MAX, which is outside int32, still lands exactly on INT32_MIN.
  counter_->OnUpdate(UINT32_MAX);
  EXPECT_EQ(counter_->getLifeTime(), INT32_MAX);
  EXPECT_EQ(text(), "-2,147,483,648");
}

TEST_F(GCounterTextNodeTest, ACountingTimeOfZeroOrLessShowsTheEndAtOnce) {
  for (int32_t time : {0, -5, INT32_MIN}) {
    SCOPED_TRACE(time);
    counter_->setStartCounting(false);
    counter_->setText(u"before");
    counter_->setStartValue(3);
    counter_->setEndValue(40);
    counter_->setCountingTime(time);
    counter_->setStartCounting(true);
    // With no time to count over, the request shows the end at once and no count runs, though the
    // request flag stays set.
    EXPECT_EQ(text(), "40");
    EXPECT_FALSE(counter_->isCounting());
    EXPECT_TRUE(counter_->getStartCounting());
    EXPECT_FALSE(counter_->OnUpdate(30));
    EXPECT_EQ(text(), "40");
  }
  // Set to 0 while counting: the next tick shows the end and ends the count.
  counter_->setStartCounting(false);
  counter_->setCountingTime(1000);
  counter_->setStartCounting(true);
  counter_->OnUpdate(30);
  counter_->setCountingTime(0);
  // The count was running, so this tick still returns true while it shows the end and stops.
  EXPECT_TRUE(counter_->OnUpdate(30));
  EXPECT_EQ(text(), "40");
  EXPECT_FALSE(counter_->OnUpdate(30));
}

TEST_F(GCounterTextNodeTest, DisplayModes) {
  yvo::CDictionary* dictionary = yvo::CEngineServices::getInstance()->getDictionary();
  ASSERT_NE(dictionary, nullptr);
  // Mode 1 formats through this dictionary entry, set here so its output is known.
  dictionary->findOrInsert("MoneyDollar") = u"$#p";
  struct Case {
    int32_t mode;
    int32_t end;
    const char* shown;
  };
  // Mode 2 reads the value as milliseconds: 125000 is 125 s, or 2 min 5 s; modes 3 and −1 leave
  // the text as it was.
  const Case cases[] = {
      {0, 1234567, "1,234,567"}, {0, -5, "-5"},        {1, 12500, "$12,500"},
      {2, 125000, "02:05"},      {3, 77, "unchanged"}, {-1, 77, "unchanged"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    counter_->setStartCounting(false);
    counter_->setText(u"unchanged");
    counter_->setValueDisplayMode(c.mode);
    counter_->setEndValue(c.end);
    counter_->setStartCounting(true);
    // Forty 30 ms ticks run past the default 1000 ms, so the text is the end value's.
    ticks(40, 30);
    EXPECT_EQ(text(), c.shown);
  }
  setThousandsDelimiter(u' ');
  // The mode is still −1 from the last case, so showValue leaves the text; in mode 0 it uses the
  // new space delimiter.
  counter_->showValue(1234);
  EXPECT_EQ(text(), "unchanged");
  counter_->setValueDisplayMode(0);
  counter_->showValue(1234);
  EXPECT_EQ(text(), "1 234");
}

TEST_F(GCounterTextNodeTest, ARequestedCountIsNotRestartedUntilCleared) {
  counter_->setStartValue(10);
  counter_->setStartCounting(true);
  ticks(10, 30);
  const int32_t lifeTime = counter_->getLifeTime();
  const std::string shown = text();
  // A second request while one is set neither restarts the count nor redraws the text.
  counter_->setStartCounting(true);
  EXPECT_EQ(counter_->getLifeTime(), lifeTime);
  EXPECT_EQ(text(), shown);

  counter_->setStartCounting(false);
  EXPECT_FALSE(counter_->isCounting());
  EXPECT_FALSE(counter_->getStartCounting());
  EXPECT_FALSE(counter_->OnUpdate(30));
  // Only a request after clearing resets the life time to 0 and shows the start value.
  counter_->setStartCounting(true);
  EXPECT_EQ(counter_->getLifeTime(), 0);
  EXPECT_EQ(text(), "10");
  EXPECT_TRUE(counter_->isCounting());
}

TEST_F(GCounterTextNodeTest, TheCountRunsOnTheSchedulerOfTheSceneItIsDrawnIn) {
  draw();
  EXPECT_EQ(counter_->getCallbackScheduler(), nullptr) << "nothing requested";
  counter_->setStartCounting(true);
  EXPECT_EQ(counter_->getCallbackScheduler(), nullptr) << "not drawn yet";
  draw();
  EXPECT_EQ(counter_->getCallbackScheduler(), scene_.getScheduler());
  // 90 ms in 30 ms steps gives a life time of 90, and 100 × 90 / 1000 = 9.
  scene_.run(90, 30);
  EXPECT_EQ(text(), "9");
  // Drawn in another scene: the count moves there.
  yvo::testing::FakeScene other;
  root_->setSceneManager(&manager_, &other);
  draw();
  EXPECT_EQ(counter_->getCallbackScheduler(), other.getScheduler());
  // 2000 ms is well past the counting time, so the count ends and unlinks itself.
  other.run(2000, 30);
  EXPECT_EQ(text(), "100");
  EXPECT_EQ(counter_->getCallbackScheduler(), nullptr) << "the finished count left";
  // Done but still requested: drawing links it again, and its next tick unlinks it.
  draw();
  EXPECT_EQ(counter_->getCallbackScheduler(), other.getScheduler());
  other.run(30, 30);
  EXPECT_EQ(counter_->getCallbackScheduler(), nullptr);
  // Puts the root back in the fixture's scene before teardown.
  root_->setSceneManager(&manager_, &scene_);
}

TEST_F(GCounterTextNodeTest, ANodeOutsideAnySceneIsNotLinked) {
  auto lone = yvo::RefPointer<GCounterTextNode>::adopt(
      new GCounterTextNode(yvo::NodeCreationContext(), nullptr, nullptr));
  lone->setStartCounting(true);
  yvo::RenderList list;
  lone->collectRenderables(list);
  // With no scene above it, drawing finds no scheduler to link.
  EXPECT_EQ(lone->getCallbackScheduler(), nullptr);
}

TEST_F(GCounterTextNodeTest, ALoadedRequestDoesNotCountUntilClearedAndSetAgain) {
  yvo::CPropertyBag bag;
  bag.addBool("StartCounting", true);
  bag.addInt("EndValue", 20);
  bag.addInt("LifeTime", 300);
  bag.addFloat("CountingTime", 2.5f);
  counter_->setText(u"file");
  // Loading sets the request flag and life time without starting a count; the float CountingTime
  // is not taken as an int.
  counter_->setProperties(bag);
  EXPECT_TRUE(counter_->getStartCounting());
  EXPECT_FALSE(counter_->isCounting());
  EXPECT_EQ(counter_->getEndValue(), 20);
  EXPECT_EQ(counter_->getLifeTime(), 300);
  EXPECT_EQ(counter_->getCountingTime(), 0) << "a value of another kind reads as 0";
  EXPECT_FALSE(counter_->OnUpdate(30));
  counter_->setCountingTime(1000);
  // The flag is already set from the bag, so this does nothing, even with a valid time.
  counter_->setStartCounting(true);
  EXPECT_EQ(text(), "file");
  counter_->setStartCounting(false);
  // Clearing and requesting again starts the count, showing the start value, 0.
  counter_->setStartCounting(true);
  EXPECT_EQ(text(), "0");
}

TEST_F(GCounterTextNodeTest, SavedBagsWriteOnlyWhatDiffersAndAnUnrequestedCountAsFalse) {
  auto names = [](const GCounterTextNode& node) {
    yvo::CPropertyBag bag;
    node.getProperties(bag);
    std::vector<std::string> own;
    for (uint32_t i = 0; i < bag.getCount(); ++i) {
      const std::string name = bag.getEntry(i).name.c_str();
      for (const char* mine : {"StartValue", "EndValue", "CountingTime", "StartCounting",
                               "LifeTime", "ValueDisplayMode"}) {
        if (name == mine) own.push_back(name + "=" + bag.getEntry(i).value->toString().c_str());
      }
    }
    return own;
  };
  // At defaults only StartCounting is written, as false.
  EXPECT_EQ(names(*counter_), std::vector<std::string>{"StartCounting=false"});
  counter_->setStartValue(5);
  counter_->setEndValue(9);
  counter_->setCountingTime(300);
  counter_->setValueDisplayMode(2);
  counter_->setStartCounting(true);
  counter_->OnUpdate(30);
  // With a count requested and one 30 ms tick taken, the changed values and the life time are
  // written, and StartCounting is not.
  EXPECT_EQ(names(*counter_),
            (std::vector<std::string>{"StartValue=5", "EndValue=9", "CountingTime=300",
                                      "LifeTime=30", "ValueDisplayMode=2"}));
}

TEST_F(GCounterTextNodeTest, ThePropertyTableStartsTheCount) {
  const yvo::PropertyTable& table = counter_->getPropertyTable();
  EXPECT_EQ(&table, &GCounterTextNode::propertyTable());
  auto truth = yvo::CPropertyDataBool::create(true);
  auto end = yvo::CPropertyDataInt::create(30);
  auto wrong = yvo::CPropertyDataFloat::create(4.0f);
  for (const char* name :
       {"StartValue", "EndValue", "CountingTime", "ValueDisplayMode", "StartCounting"}) {
    EXPECT_GE(table.find(name), 0) << name;
  }
  table.set(*counter_, table.find("EndValue"), end.get());
  // A float is not taken for the int StartValue, which stays 0.
  table.set(*counter_, table.find("StartValue"), wrong.get());
  // Setting StartCounting through the table starts the count at once, showing the start value.
  table.set(*counter_, table.find("StartCounting"), truth.get());
  EXPECT_EQ(counter_->getEndValue(), 30);
  EXPECT_EQ(counter_->getStartValue(), 0);
  EXPECT_TRUE(counter_->isCounting());
  EXPECT_EQ(text(), "0");
}

TEST_F(GCounterTextNodeTest, CopiesAndClonesCarryTheCount) {
  counter_->setStartValue(2);
  counter_->setEndValue(8);
  counter_->setCountingTime(600);
  counter_->setValueDisplayMode(1);
  counter_->setStartCounting(true);
  // One 60 ms tick gives the clone a nonzero life time to carry.
  counter_->OnUpdate(60);
  auto copy = yvo::RefPointer<yvo::BaseNode>::adopt(counter_->clone(nullptr, nullptr));
  auto* twin = yvo::kind_cast<GCounterTextNode>(copy.get());
  ASSERT_NE(twin, nullptr);
  EXPECT_EQ(twin->getStartValue(), 2);
  EXPECT_EQ(twin->getEndValue(), 8);
  EXPECT_EQ(twin->getCountingTime(), 600);
  EXPECT_EQ(twin->getValueDisplayMode(), 1);
  EXPECT_TRUE(twin->getStartCounting());
  EXPECT_TRUE(twin->isCounting());
  EXPECT_EQ(twin->getLifeTime(), 60);
  // The clone carries the count but is not linked to a scheduler.
  EXPECT_EQ(twin->getCallbackScheduler(), nullptr);
}

}  // namespace
}  // namespace plimova
