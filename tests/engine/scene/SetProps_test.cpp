/*
 * Tests a SetProps action read from an element whose typed children are property values. The
 * action keeps every value it reads. It writes them back only to the properties its target has,
 * and only once setTime is called with a true second argument. It can serve as a state's start
 * action or main action. A helper reads each document and checks whether reading reported
 * completion, and every test releases the reference-counted actions and nodes it creates.
 */
#include "engine/scene/SetProps.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/foundation/CPropertyDataVector.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/scene/NodeState.h"
#include "tests/support/FakeContentManager.h"
#include "tests/support/FakeSceneHost.h"

namespace yvo {
namespace {

using testing::AlphaNode;

// Parses the first element of text into a new SetProps and expects readFromXml to return complete,
// which is false for a cut document; the reader is released here, while the caller owns the
// returned action and must release it.
SetProps* readSetProps(const std::string& text, bool complete = true) {
  CXmlStreamReader* reader = testing::readerOnFirstElement(text);
  auto* action = new SetProps();
  EXPECT_EQ(action->readFromXml(*reader, NodeCreationContext(), u"StartAnimator"), complete);
  reader->release();
  return action;
}

// Of these three values only Alpha and Position are properties of AlphaNode; the bool named
// Unknown is still kept in the bag, which is why the count below is 3.
const char kTwoValues[] =
    "<StartAnimator Type=\"SetProps\">\r\n"
    "\t<float Name=\"Alpha\" Value=\"0.500000\" />\r\n"
    "\t<bool Name=\"Unknown\" Value=\"true\" />\r\n"
    "\t<vector3d Name=\"Position\" Value=\"1.000000;2.000000;3.000000\" />\r\n"
    "</StartAnimator>\r\n";

TEST(SetPropsTest, AppliesItsValuesToTheNamedPropertiesOnly) {
  AlphaNode* node = new AlphaNode();
  SetProps* action = readSetProps(kTwoValues);
  EXPECT_EQ(action->getBag().getCount(), 3u);
  action->setTarget(node);
  // Entry 1 is the Unknown value: resolved against the target it gets index -1, while Alpha and
  // Position are still applied below.
  EXPECT_EQ(action->getPropertyIndex(1), -1);
  // With a false second argument nothing is written, as the node's zero count of sets shows; only
  // the call with true applies the bag.
  action->setTime(0.0f, false);
  EXPECT_EQ(node->sets, 0);
  action->setTime(12345.0f, true);  // any time: the values are set
  EXPECT_FLOAT_EQ(node->alpha, 0.5f);
  EXPECT_EQ(node->getPosition(), Vector3d(1.0f, 2.0f, 3.0f));
  // Setting Position also marks the node's transform dirty.
  EXPECT_TRUE(node->isTransformDirty());
  action->release();
  node->release();
}

TEST(SetPropsTest, AsAStartActionItSetsValuesWhenTheStateStarts) {
  testing::FakeScene scene;
  AlphaNode* node = new AlphaNode();
  // The fake scene supplies the scheduler the state's actions run on; the scene manager is left
  // null.
  node->setSceneManager(nullptr, &scene);
  auto* state = new NodeState(NameRegistry::intern("Appear"));
  SetProps* action = readSetProps(kTwoValues);
  state->addStartAction(action);
  // The test drops its own reference once the state holds the action, and the action is still used
  // afterwards in the next test.
  action->release();
  node->addState(state);
  state->release();
  node->startState(NameRegistry::intern("Appear"));
  EXPECT_FLOAT_EQ(node->alpha, 0.5f);
  node->release();
}

TEST(SetPropsTest, AsAMainActionItLeavesAtItsFirstTickWithoutReporting) {
  testing::FakeScene scene;
  AlphaNode* node = new AlphaNode();
  node->setSceneManager(nullptr, &scene);
  testing::EventRecorder seen;
  node->addPreHandler(&seen);
  auto* state = new NodeState(NameRegistry::intern("Appear"));
  SetProps* action = readSetProps(kTwoValues);
  state->addAction(action);
  action->release();
  node->addState(state);
  state->release();
  node->startState(NameRegistry::intern("Appear"));
  // Starting the state applies the values at once and registers the action with the scene's
  // scheduler; after ten ticks it is unscheduled, one event is recorded, and the state still
  // counts one running action.
  EXPECT_FLOAT_EQ(node->alpha, 0.5f);  // applied at time 0
  EXPECT_EQ(action->getScheduler(), &scene.scheduler());
  scene.run(10);
  EXPECT_EQ(action->getScheduler(), nullptr);
  EXPECT_EQ(seen.typeIds(), std::vector<int32_t>{72});  // no end is ever reported
  EXPECT_EQ(state->getRunningCount(), 1);
  node->removePreHandler(&seen);
  node->release();
}

TEST(SetPropsTest, WritesItsValuesWithoutAWrapperAndClonesItsBag) {
  // Writing names the element after the tag passed in, adds Name only when one is set, and emits
  // each bag entry directly as a child element; an action with an empty bag writes a self-closed
  // element.
  SetProps* action = readSetProps(kTwoValues);
  action->setName(NameRegistry::intern("Init"));
  EXPECT_EQ(action->getPeriod(), 1u);
  const std::string expected =
      "<StartAnimator Type=\"SetProps\" Name=\"Init\">\r\n"
      "\t<float Name=\"Alpha\" Value=\"0.500000\" />\r\n"
      "\t<bool Name=\"Unknown\" Value=\"true\" />\r\n"
      "\t<vector3d Name=\"Position\" Value=\"1.000000;2.000000;3.000000\" />\r\n"
      "</StartAnimator>\r\n";
  EXPECT_EQ(
      testing::writtenText([&](IXmlStreamWriter& w) { action->writeToXml(w, u"StartAnimator"); }),
      expected);
  // The clone owns a bag at a different address yet writes the same text as the original.
  RefPointer<Base> copy = action->clone(nullptr, NodeCreationContext());
  auto* clone = kind_cast<SetProps>(copy.get());
  ASSERT_NE(clone, nullptr);
  EXPECT_NE(&clone->getBag(), &action->getBag());
  EXPECT_EQ(
      testing::writtenText([&](IXmlStreamWriter& w) { clone->writeToXml(w, u"StartAnimator"); }),
      expected);
  action->release();

  SetProps* empty = new SetProps();
  EXPECT_EQ(
      testing::writtenText([&](IXmlStreamWriter& w) { empty->writeToXml(w, u"EndAnimator"); }),
      "<EndAnimator Type=\"SetProps\" />\r\n");
  empty->release();
}

TEST(SetPropsTest, ACutDocumentKeepsTheValuesRead) {
  // The document stops before its closing tag, so reading reports incomplete, but the one float
  // already parsed stays in the bag.
  SetProps* action =
      readSetProps("<StartAnimator Type=\"SetProps\"><float Name=\"Alpha\" Value=\"2\" />", false);
  EXPECT_EQ(action->getBag().getCount(), 1u);
  action->release();
}

}  // namespace
}  // namespace yvo
