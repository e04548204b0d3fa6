/*
 * Tests a SetStates action, which holds entries that pair a state name with a list of child names.
 * When setTime is called with true, an entry that has children starts the state directly on each
 * named child of the target. An entry without children goes through the target's own setState,
 * which reaches all three children here. The fixture builds that three-child target and records
 * the events it sees. Further tests check that writing emits one State element per entry and that
 * a clone writes the same text.
 */
#include "engine/scene/SetStates.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/foundation/NameRegistry.h"
#include "engine/scene/BaseNode.h"
#include "engine/scene/NodeState.h"
#include "tests/support/FakeContentManager.h"
#include "tests/support/FakeSceneHost.h"
#include "tests/support/SceneTesting.h"

namespace yvo {
namespace {


// Reads the first element of text as a SetStates and expects reading to succeed; the reader is
// released here and the caller must release the returned action.
SetStates* readSetStates(const std::string& text) {
  CXmlStreamReader* reader = testing::readerOnFirstElement(text);
  auto* action = new SetStates();
  EXPECT_TRUE(action->readFromXml(*reader, NodeCreationContext(), u"Animator"));
  reader->release();
  return action;
}

// A target with three named children, each with a state "Glow" without actions.
class SetStatesTest : public ::testing::Test {
 protected:
  // Each child is created with target_ as its parent, and the test keeps using the children after
  // dropping its creation reference at once; the name is set after that.
  SetStatesTest() : target_(new BaseNode(NodeCreationContext(), nullptr, nullptr)) {
    for (const char* name : {"Left", "Middle", "Right"}) {
      BaseNode* child = new BaseNode(NodeCreationContext(), target_, nullptr);
      child->release();
      child->setName(testing::nameId(name));
      auto* state = new NodeState(testing::nameId("Glow"));
      child->addState(state);
      state->release();
    }
    // The recorder is registered before the scene is attached and unregistered in the destructor
    // before the target is released.
    target_->addPreHandler(&seen_);
    target_->setSceneManager(nullptr, &scene_);
  }
  ~SetStatesTest() override {
    target_->removePreHandler(&seen_);
    target_->release();
  }
  BaseNode* child(uint32_t index) { return target_->getChild(index); }

  testing::FakeScene scene_;
  BaseNode* target_;
  testing::EventRecorder seen_;
};

TEST_F(SetStatesTest, NamedChildrenOnlyGetTheState) {
  // Children is split on ';' with the blanks around each name trimmed and empty pieces dropped,
  // giving Left, Right and Nobody; the entries with an empty or missing Name are skipped, leaving
  // one entry.
  SetStates* action = readSetStates(
      "<Animator Type=\"SetStates\">\r\n"
      "\t<State Name=\"Glow\" Children=\" Left ;Right;;Nobody\" />\r\n"
      "\t<State Name=\"\" Children=\"Middle\" />\r\n"
      "\t<State Children=\"Middle\" />\r\n"
      "</Animator>\r\n");
  ASSERT_EQ(action->getEntries().size(), 1u);
  EXPECT_EQ(action->getEntries()[0].children.size(), 3u);
  action->setTarget(target_);
  // A false second argument starts nothing.
  action->setTime(0.0f, false);
  EXPECT_EQ(child(0)->getCurrentState(), nullptr);
  // Nobody matches no child and is passed over, while Middle, not listed, keeps no state.
  action->setTime(0.0f, true);
  EXPECT_NE(child(0)->getCurrentState(), nullptr);
  EXPECT_EQ(child(1)->getCurrentState(), nullptr);
  EXPECT_NE(child(2)->getCurrentState(), nullptr);
  EXPECT_TRUE(seen_.of(78).empty());  // not through the target's setState
  action->release();
}

TEST_F(SetStatesTest, WithoutChildrenItRunsTheTargetsSetState) {
  // An empty Children attribute gives an entry with no child names.
  SetStates* action = readSetStates(
      "<Animator Type=\"SetStates\"><State Name=\"Glow\" Children=\"\" /></Animator>");
  action->setTarget(target_);
  action->setTime(0.0f, true);
  for (uint32_t i = 0; i < 3; ++i) EXPECT_NE(child(i)->getCurrentState(), nullptr) << i;
  EXPECT_EQ(seen_.of(78).size(), 1u);
  EXPECT_EQ(seen_.of(80).size(), 1u);  // states without main actions end at once
  action->release();
}

TEST_F(SetStatesTest, WritesOneStateElementPerEntryAndClones) {
  // Entries built by hand: child names are joined with ';', and an entry without children is
  // written with an empty Children attribute.
  SetStates* action = new SetStates();
  SetStates::Entry both;
  both.state = testing::nameId("Glow");
  both.children.append(testing::nameId("Left"));
  both.children.append(testing::nameId("Right"));
  SetStates::Entry all;
  all.state = testing::nameId("Fade");
  action->addEntry(both);
  action->addEntry(all);
  const std::string expected =
      "<Animator Type=\"SetStates\">\r\n"
      "\t<State Name=\"Glow\" Children=\"Left;Right\" />\r\n"
      "\t<State Name=\"Fade\" Children=\"\" />\r\n"
      "</Animator>\r\n";
  EXPECT_EQ(testing::writtenText([&](IXmlStreamWriter& w) { action->writeToXml(w, u"Animator"); }),
            expected);
  RefPointer<Base> copy = action->clone(nullptr, NodeCreationContext());
  EXPECT_EQ(testing::writtenText([&](IXmlStreamWriter& w) { copy->writeToXml(w, u"Animator"); }),
            expected);
  // The clone reports a period of 1, as a SetProps does.
  EXPECT_EQ(copy->getPeriod(), 1u);
  action->release();
  // With no entries only the Type and Name attributes are written, as a self-closed element named
  // after the tag argument.
  SetStates* empty = new SetStates();
  empty->setName(testing::nameId("Nothing"));
  EXPECT_EQ(
      testing::writtenText([&](IXmlStreamWriter& w) { empty->writeToXml(w, u"EndAnimator"); }),
      "<EndAnimator Type=\"SetStates\" Name=\"Nothing\" />\r\n");
  empty->release();
}

}  // namespace
}  // namespace yvo
