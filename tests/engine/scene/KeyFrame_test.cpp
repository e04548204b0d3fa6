/*
 * Drives the key-frame animator through its XML form and a fake scene. The animator helper builds
 * an Animator element, readKeyFrame parses it into a KeyFrame, and the fixture's play wraps that
 * in a NodeState on an AlphaNode whose alpha property the frames animate. Each FakeScene::run
 * advances the scheduler, so tests can read alpha at chosen times and count the events the node's
 * recorder saw. Frame t values act as segment lengths, so frames with t of 0, 1000 and 1000 end at
 * 2000 ms. Other tests call setTime, clone, writeToXml and the free interpolation helpers
 * directly, without a scene.
 */
#include "engine/scene/KeyFrame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/foundation/CPropertyDataVector.h"
#include "engine/foundation/CRandom.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/scene/CEngineServices.h"
#include "engine/scene/NodeState.h"
#include "engine/scene/SetProps.h"
#include "tests/support/FakeContentManager.h"
#include "tests/support/FakeSceneHost.h"
#include "tests/support/SceneTesting.h"

namespace yvo {
namespace {

using testing::AlphaNode;
using testing::EventRecorder;
using testing::FakeScene;


// An "Animator" element animating "Alpha" through frames {t, i, value}; extra attributes
// go on the element itself and on the last frame.
std::string animator(const std::vector<std::vector<const char*>>& frames,
                     const char* elementAttributes = "", const char* lastFrameAttributes = "") {
  // The bag declares one float named Alpha, so Value0 on each frame feeds Alpha; elementAttributes
  // is spliced in raw and must begin with a space.
  std::string text =
      std::string("<Animator Type=\"KeyFrame\"") + elementAttributes +
      ">\r\n<Properties>\r\n<float Name=\"Alpha\" Value=\"0\" />\r\n</Properties>\r\n";
  for (size_t k = 0; k < frames.size(); ++k) {
    // Each row must hold three strings, t, i and the value, at indexes 0 to 2. lastFrameAttributes
    // goes only on the row where k + 1 equals the count, so two rows with " g=\"0\"" put g only on
    // the second frame.
    text += std::string("<KeyFrame t=\"") + frames[k][0] + "\" i=\"" + frames[k][1] +
            "\" Value0=\"" + frames[k][2] + "\"" +
            (k + 1 == frames.size() ? lastFrameAttributes : "") + " />\r\n";
  }
  return text + "</Animator>\r\n";
}

// Parses text from its first element and expects readFromXml to return complete; a cut document
// passes false. The reader is released here, and the caller owns the one reference to the returned
// action.
KeyFrame* readKeyFrame(const std::string& text, bool complete = true) {
  CXmlStreamReader* reader = testing::readerOnFirstElement(text);
  auto* action = new KeyFrame();
  EXPECT_EQ(action->readFromXml(*reader, NodeCreationContext(), u"Animator"), complete);
  reader->release();
  return action;
}

class KeyFrameTest : public ::testing::Test {
 protected:
  // root_ gets the fake scene as manager before the child is made, so the child joins a node that
  // is already in the scene.
  KeyFrameTest() : root_(new BaseNode(NodeCreationContext(), nullptr, nullptr)) {
    root_->setSceneManager(nullptr, &scene_);
    node_ = new AlphaNode(root_);
    // From here node_ is a borrowed pointer, and the test relies on root_ to keep it until root_
    // is released.
    node_->release();
    node_->addPreHandler(&seenByNode_);
  }
  // The recorder is taken off while node_ is still usable; after root_ is released the pointer
  // must not be touched.
  ~KeyFrameTest() override {
    node_->removePreHandler(&seenByNode_);
    root_->release();
  }

  // Runs the action as the only main action of a state of the node; takes the reference.
  NodeState* play(KeyFrame* action, Base* endAction = nullptr) {
    // Each action and state is released right after being handed over, so the state and node hold
    // them and the returned state pointer is borrowed. Every call uses the name Anim, so each test
    // can play only once: a second state of that name on the node would fail the addState check.
    auto* state = new NodeState(testing::nameId("Anim"));
    state->addAction(action);
    action->release();
    if (endAction) {
      state->addEndAction(endAction);
      endAction->release();
    }
    EXPECT_TRUE(node_->addState(state));
    state->release();
    node_->startState(testing::nameId("Anim"));
    return state;
  }

  // Counts recorded events with type id 73, which the tests take as the animator's end report.
  size_t ends() const { return seenByNode_.of(73).size(); }

  // scene_ is declared first, so it is built before the constructor hands it to root_ and
  // destroyed only after the destructor body has released root_.
  FakeScene scene_;
  BaseNode* root_;
  AlphaNode* node_;
  EventRecorder seenByNode_;
};

// Frames with t 0/1000/1000 and values 0/10/20 give straight lines: at 500 ms alpha is
// 10*500/1000=5, at 1500 it is 10+10*500/1000=15, and at 2000 the last value 20 is set. Exactly
// one 71 and one 73 arrive, both unflagged, and a further run adds no second report.
TEST_F(KeyFrameTest, LinearSegmentsReachEveryValueAndReportTheEnd) {
  play(readKeyFrame(animator({{"0", "0", "0"}, {"1000", "0", "10"}, {"1000", "0", "20"}})));
  EXPECT_FLOAT_EQ(node_->alpha, 0.0f);
  scene_.run(500);
  EXPECT_FLOAT_EQ(node_->alpha, 5.0f);
  scene_.run(1000);
  EXPECT_FLOAT_EQ(node_->alpha, 15.0f);
  EXPECT_EQ(ends(), 0u);
  scene_.run(500);
  EXPECT_FLOAT_EQ(node_->alpha, 20.0f);
  ASSERT_EQ(seenByNode_.of(71).size(), 1u);
  EXPECT_FALSE(seenByNode_.of(71)[0].flag);
  EXPECT_EQ(ends(), 1u);
  EXPECT_FALSE(seenByNode_.of(73)[0].flag);
  scene_.run(200);
  EXPECT_EQ(ends(), 1u);
}

// i=-1 on the second frame holds the segment that leads to it, so alpha stays 0 through 980 ms.
// The update that passes 1000 ms applies frame 1's value and goes 20 ms into the next linear
// segment: 10+10*20/1000=10.2. At 1500 ms it is 15, as in the linear case.
TEST_F(KeyFrameTest, AHeldSegmentJumpsWhenItsTimeHasPassed) {
  play(readKeyFrame(animator({{"0", "0", "0"}, {"1000", "-1", "10"}, {"1000", "0", "20"}})));
  scene_.run(500);
  EXPECT_FLOAT_EQ(node_->alpha, 0.0f);
  scene_.run(480);
  EXPECT_FLOAT_EQ(node_->alpha, 0.0f);
  scene_.run(40);  // the update that passes 1000 ms lands at 1020
  EXPECT_NEAR(node_->alpha, 10.2f, 1e-4f);
  scene_.run(480);
  EXPECT_FLOAT_EQ(node_->alpha, 15.0f);
}

// At 90 ms the first segment is linear, 10*90/100=9. Because the following segment is held, the
// tick past the frame applies exactly 10 rather than 10 plus 20 ms of progress. It still holds at
// 180 ms, and the tick at 210 passes 200 ms and applies 20.
TEST_F(KeyFrameTest, ReachingAFrameBeforeAHeldSegmentAppliesThatFrameExactly) {
  // Ticks every 30 ms: the tick at 120 passes the frame at 100 by 20 ms.
  play(readKeyFrame(
      animator({{"0", "0", "0"}, {"100", "0", "10"}, {"100", "-1", "20"}}, " Period=\"30\"")));
  scene_.run(90);
  EXPECT_FLOAT_EQ(node_->alpha, 9.0f);
  scene_.run(30);
  EXPECT_FLOAT_EQ(node_->alpha, 10.0f);
  scene_.run(60);
  EXPECT_FLOAT_EQ(node_->alpha, 10.0f);
  scene_.run(30);
  EXPECT_FLOAT_EQ(node_->alpha, 20.0f);
}

// At half time the eased segment gives 10*0.5*0.5=2.5, half the linear value.
TEST_F(KeyFrameTest, EasedSegmentFollowsItsCurve) {
  play(readKeyFrame(animator({{"0", "0", "0"}, {"1000", "1", "10"}})));  // quadratic in
  scene_.run(500);
  EXPECT_FLOAT_EQ(node_->alpha, 2.5f);
}

// setSpeed 2 before play doubles the position: 300 ms of scene time moves 600 ms along the 0-to-10
// segment, so alpha is 6.
TEST_F(KeyFrameTest, SpeedMultipliesTheElapsedTime) {
  KeyFrame* action = readKeyFrame(animator({{"0", "0", "0"}, {"1000", "0", "10"}}));
  action->setSpeed(2.0f);
  play(action);
  scene_.run(300);
  EXPECT_FLOAT_EQ(node_->alpha, 6.0f);
}

// g="0" on the last frame jumps back to frame 0 when the end is reached. At 200 ms one 71 arrives
// with its flag set and one 73, yet the end action that would set alpha to 99 never runs. The loop
// restarts at position 0, so 60 ms later alpha is 10*60/100=6, and a further second of looping
// adds no 71.
TEST_F(KeyFrameTest, AJumpBackLoopsForeverAndReportsOnceWithTheLoopFlag) {
  auto* endAction = new SetProps();
  endAction->getBag().addFloat("Alpha", 99.0f);
  NodeState* state =
      play(readKeyFrame(
               animator({{"0", "0", "0"}, {"100", "0", "10"}, {"100", "0", "20"}}, "", " g=\"0\"")),
           endAction);
  scene_.run(200);
  ASSERT_EQ(seenByNode_.of(71).size(), 1u);
  EXPECT_TRUE(seenByNode_.of(71)[0].flag);
  EXPECT_EQ(ends(), 1u);
  EXPECT_FALSE(state->hasEnded());  // no end actions
  scene_.run(60);
  EXPECT_FLOAT_EQ(node_->alpha, 6.0f);
  scene_.run(1000);
  EXPECT_NE(node_->alpha, 99.0f);
  EXPECT_EQ(seenByNode_.of(71).size(), 1u);
  EXPECT_EQ(state->getAction(0)->getScheduler(), &scene_.scheduler());  // still running
}

// Every frame lasts 0 ms and the last jumps to frame 0, so the loop covers no time; the check is
// that run returns and the loop is reported only once.
TEST_F(KeyFrameTest, JumpsThatTakeNoTimeDoNotHangTheUpdate) {
  play(readKeyFrame(animator({{"0", "0", "1"}, {"0", "0", "2"}, {"0", "0", "3"}}, "", " g=\"0\"")));
  scene_.run(100);
  EXPECT_EQ(seenByNode_.of(71).size(), 1u);
}

// With no frames, nothing is set on play or afterwards, and the end is reported at the first 20 ms
// update.
TEST_F(KeyFrameTest, WithoutFramesItAppliesNothingAndEndsAtTheFirstUpdate) {
  play(readKeyFrame("<Animator Type=\"KeyFrame\" />"));
  EXPECT_EQ(node_->sets, 0);
  scene_.run(20);
  EXPECT_EQ(ends(), 1u);
  EXPECT_EQ(node_->sets, 0);
}

// Stopping to the end after 100 ms skips the rest of the animation and applies the last frame's
// value 30 directly.
TEST_F(KeyFrameTest, StoppingToTheEndAppliesTheLastFrame) {
  NodeState* state =
      play(readKeyFrame(animator({{"0", "0", "0"}, {"1000", "0", "10"}, {"500", "0", "30"}})));
  scene_.run(100);
  state->stop(true);
  EXPECT_FLOAT_EQ(node_->alpha, 30.0f);
  EXPECT_TRUE(seenByNode_.of(73)[0].flag);  // cancelled
}

// TimeShift 300 makes setTime(0, true) start at position 300, which is 30% into the 0-to-10
// segment, so alpha is 3. TimeShift -1 draws a random start from the engine's shared CRandom.
// Seeding it and a local CRandom with the same value lets the test predict each draw as nextUInt()
// % length + 1; with length 2000, a draw of 4321 gives 322, always within 1..2000.
TEST_F(KeyFrameTest, TimeShiftStartsLaterOrAtARandomTime) {
  KeyFrame* shifted = readKeyFrame(
      animator({{"0", "0", "0"}, {"1000", "0", "10"}, {"1000", "0", "20"}}, " TimeShift=\"300\""));
  shifted->setTarget(node_);
  shifted->setTime(0.0f, true);
  EXPECT_FLOAT_EQ(shifted->getPosition(), 300.0f);
  EXPECT_FLOAT_EQ(node_->alpha, 3.0f);
  shifted->setTime(1500.0f, false);  // a time other than 0 is taken as given
  EXPECT_FLOAT_EQ(shifted->getPosition(), 1500.0f);
  shifted->release();

  KeyFrame* random = readKeyFrame(
      animator({{"0", "0", "0"}, {"1000", "0", "10"}, {"1000", "0", "20"}}, " TimeShift=\"-1\""));
  EXPECT_FLOAT_EQ(random->getLength(), 2000.0f);
  CRandom* shared = CEngineServices::getInstance()->getRandom();
  CRandom expected;
  shared->seed(77);
  expected.seed(77);
  for (int run = 0; run < 20; ++run) {
    random->setTime(0.0f, false);
    EXPECT_FLOAT_EQ(random->getPosition(), static_cast<float>(expected.nextUInt() % 2000 + 1));
    EXPECT_GE(random->getPosition(), 1.0f);
    EXPECT_LE(random->getPosition(), 2000.0f);
  }
  random->release();
}

// The frame read before Properties ends up with no values, while the frame after it has one slot
// per bag entry. Its missing Value1 still leaves a PivotPoint slot reading "0.000000;0.000000",
// and i=31 becomes -1. Setting a target resolves each bag entry, in bag order, to its index in the
// target's property table.
TEST_F(KeyFrameTest, AFrameWithoutAValueAttributeReadsEmptyText) {
  KeyFrame* action = readKeyFrame(
      "<Animator Type=\"KeyFrame\">\r\n"
      "<KeyFrame t=\"5\" Value0=\"1\" />\r\n"  // before the bag: no values
      "<Properties>\r\n"
      "<float Name=\"Alpha\" Value=\"7\" />\r\n"
      "<vector2d Name=\"PivotPoint\" Value=\"3;4\" />\r\n"
      "</Properties>\r\n"
      "<KeyFrame t=\"10\" g=\"1\" i=\"31\" Value0=\"2\" />\r\n"
      "</Animator>\r\n");
  ASSERT_EQ(action->getFrameCount(), 2u);
  EXPECT_EQ(action->getFrame(0).values.size(), 0u);
  const KeyFrame::Frame& frame = action->getFrame(1);
  EXPECT_EQ(frame.t, 10u);
  EXPECT_EQ(frame.g, 1);
  EXPECT_EQ(frame.i, -1);  // outside -1..30
  ASSERT_EQ(frame.values.size(), 2u);
  EXPECT_EQ(frame.values[0]->toString(), String("2.000000"));
  EXPECT_EQ(frame.values[1]->toString(), String("0.000000;0.000000"));
  // Frames have their own values; the bag keeps its own.
  EXPECT_EQ(action->getBag()->getString("Alpha"), String("7.000000"));
  action->setTarget(node_);
  EXPECT_EQ(action->getPropertyIndex(0), node_->getPropertyTable().find("Alpha"));
  EXPECT_EQ(action->getPropertyIndex(1), node_->getPropertyTable().find("PivotPoint"));
  action->release();
}

// The text stops inside the element, so readFromXml returns false, but the period and the one
// frame read before the cut are kept.
TEST_F(KeyFrameTest, ACutDocumentKeepsWhatWasRead) {
  KeyFrame* action = readKeyFrame(
      "<Animator Type=\"KeyFrame\" Period=\"40\"><Properties><float Name=\"Alpha\" Value=\"0\" />"
      "</Properties><KeyFrame t=\"1\" Value0=\"3\" />",
      false);
  EXPECT_EQ(action->getFrameCount(), 1u);
  EXPECT_EQ(action->getPeriod(), 40u);
  action->release();
}

// A bag entry the target lacks resolves to -1 and is skipped when values are applied, so setTime
// at 0 applies only Value1 to Alpha: alpha becomes 4, with a single set.
TEST_F(KeyFrameTest, UnknownPropertiesAreNotAnimated) {
  KeyFrame* action = readKeyFrame(
      "<Animator Type=\"KeyFrame\"><Properties>"
      "<float Name=\"Missing\" Value=\"0\" /><float Name=\"Alpha\" Value=\"0\" />"
      "</Properties><KeyFrame t=\"0\" Value0=\"1\" Value1=\"4\" /></Animator>");
  action->setTarget(node_);
  EXPECT_EQ(action->getPropertyIndex(0), -1);
  action->setTime(0.0f, true);
  EXPECT_FLOAT_EQ(node_->alpha, 4.0f);
  EXPECT_EQ(node_->sets, 1);
  action->release();
}

// Period 20 and TimeShift 0 are left out of the output, and so are i and g on the frame that gives
// neither, while g=0 with i=3 is written. Values come out as float text, and the element name
// comes from the caller, as the EndAnimator case shows.
TEST_F(KeyFrameTest, WritesOnlyWhatDiffersFromTheDefaults) {
  KeyFrame* plain = readKeyFrame(
      "<Animator Type=\"KeyFrame\" Period=\"20\" TimeShift=\"0\"><Properties>"
      "<float Name=\"Alpha\" Value=\"0\" /></Properties>"
      "<KeyFrame t=\"0\" Value0=\"1\" /><KeyFrame t=\"250\" g=\"0\" i=\"3\" Value0=\"2\" />"
      "</Animator>");
  plain->setName(testing::nameId("Fade"));
  EXPECT_EQ(testing::writtenText([&](IXmlStreamWriter& w) { plain->writeToXml(w, u"Animator"); }),
            "<Animator Type=\"KeyFrame\" Name=\"Fade\">\r\n"
            "\t<Properties>\r\n"
            "\t\t<float Name=\"Alpha\" Value=\"0.000000\" />\r\n"
            "\t</Properties>\r\n"
            "\t<KeyFrame t=\"0\" Value0=\"1.000000\" />\r\n"
            "\t<KeyFrame t=\"250\" g=\"0\" i=\"3\" Value0=\"2.000000\" />\r\n"
            "</Animator>\r\n");
  plain->release();
  KeyFrame* other = readKeyFrame("<Animator Type=\"KeyFrame\" Period=\"33\" TimeShift=\"-1\" />");
  EXPECT_EQ(
      testing::writtenText([&](IXmlStreamWriter& w) { other->writeToXml(w, u"EndAnimator"); }),
      "<EndAnimator Type=\"KeyFrame\" Period=\"33\" TimeShift=\"-1\" />\r\n");
  other->release();
}

// The clone keeps the name, period and time shift and gets its own bag with equal content. It
// shares the frame value objects by pointer, and it starts with no owner state and no scheduler.
TEST_F(KeyFrameTest, CloneSharesFrameValuesAndCopiesTheBag) {
  KeyFrame* action = readKeyFrame(
      animator({{"0", "0", "0"}, {"100", "0", "10"}}, " Period=\"30\" TimeShift=\"5\""));
  action->setName(testing::nameId("Fade"));
  RefPointer<Base> copy = action->clone(node_, NodeCreationContext());
  KeyFrame* clone = castToKeyFrameAction(copy.get());
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->getName(), testing::nameId("Fade"));
  EXPECT_EQ(clone->getPeriod(), 30u);
  EXPECT_EQ(clone->getTimeShift(), 5);
  EXPECT_NE(clone->getBag(), action->getBag());
  EXPECT_EQ(clone->getBag()->getString("Alpha"), action->getBag()->getString("Alpha"));
  ASSERT_EQ(clone->getFrameCount(), 2u);
  EXPECT_EQ(clone->getFrame(1).values[0].get(), action->getFrame(1).values[0].get());
  EXPECT_EQ(clone->getOwnerState(), nullptr);
  EXPECT_EQ(clone->getScheduler(), nullptr);
  action->release();
}

// Replacing a frame value before play changes what is applied: at 100 ms alpha is 50 rather than
// 10.
TEST_F(KeyFrameTest, ReplacingAFrameValueChangesWhatIsApplied) {
  KeyFrame* action = readKeyFrame(animator({{"0", "0", "0"}, {"100", "0", "10"}}));
  action->getFrame(1).values[0] = CPropertyDataFloat::create(50.0f);
  play(action);
  scene_.run(100);
  EXPECT_FLOAT_EQ(node_->alpha, 50.0f);
}

// castToKeyFrameAction gives null for null and for other action classes. The interpolation helpers
// return false on a null argument, and the eased one also does for curve 31, leaving out at -1.
// Otherwise the linear helper at 0.5 gives 5, and curve 1 gives 2.5.
TEST_F(KeyFrameTest, CastAndInterpolationHelpers) {
  EXPECT_EQ(castToKeyFrameAction(nullptr), nullptr);
  auto* keyFrame = new KeyFrame();
  auto* setProps = new SetProps();
  EXPECT_EQ(castToKeyFrameAction(keyFrame), keyFrame);
  EXPECT_EQ(castToKeyFrameAction(setProps), nullptr);
  EXPECT_TRUE(keyFrame->isKindOf(1) && keyFrame->isKindOf(0));
  EXPECT_FALSE(keyFrame->isKindOf(2));
  EXPECT_TRUE(keyFrame->getClassName() == WString(u"KeyFrame"));
  keyFrame->release();
  setProps->release();

  auto from = CPropertyDataFloat::create(0.0f);
  auto to = CPropertyDataFloat::create(10.0f);
  auto out = CPropertyDataFloat::create(-1.0f);
  EXPECT_FALSE(interpolatePropertyValues(nullptr, to.get(), out.get(), 0.5f));
  EXPECT_FALSE(interpolatePropertyValues(from.get(), nullptr, out.get(), 0.5f));
  EXPECT_FALSE(interpolatePropertyValues(from.get(), to.get(), nullptr, 0.5f));
  EXPECT_FALSE(interpolatePropertyValuesEased(from.get(), to.get(), out.get(), 0.5f, 31, 0, 0));
  EXPECT_FLOAT_EQ(out->getValue(), -1.0f);
  EXPECT_TRUE(interpolatePropertyValues(from.get(), to.get(), out.get(), 0.5f));
  EXPECT_FLOAT_EQ(out->getValue(), 5.0f);
  EXPECT_TRUE(interpolatePropertyValuesEased(from.get(), to.get(), out.get(), 0.5f, 1, 0, 0));
  EXPECT_FLOAT_EQ(out->getValue(), 2.5f);
}

// The owner state holds no reference, so releasing the action destroys it while its owner is still
// set. The node the owner targets then sees exactly one event, of type 71.
TEST_F(KeyFrameTest, DestroyedWhileOwnedItReportsToTheOwner) {
  auto* state = new NodeState(testing::nameId("Owner"));
  state->setTarget(node_);
  auto* action = new KeyFrame();
  action->setOwnerState(state);  // an owner that holds no reference
  action->release();
  EXPECT_EQ(seenByNode_.typeIds(), std::vector<int32_t>{71});
  state->release();
}

}  // namespace
}  // namespace yvo
