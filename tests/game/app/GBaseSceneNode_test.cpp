/*
 * Checks how the base scene reacts to events and time. Button clicks and list-item clicks play the
 * click cue, and hovers play the over cue. Its periodic callback runs only while it is the shown
 * scene. Focused time grows only with focus and restarts on a transition in. The fixture starts
 * the shell rig, registers both cues with the device's cue player, and counts sound starts on the
 * recording board by sound id.
 */
#include "game/app/GBaseSceneNode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>

#include "engine/audio/CSoundCuePlayer.h"
#include "engine/scene/CEventNode.h"
#include "engine/scene/SceneManager.h"
#include "engine/widgets/ButtonNode.h"
#include "engine/widgets/ListNode.h"
#include "tests/support/RecordingSound.h"
#include "tests/support/ShellTestRig.h"

namespace plimova {
namespace {

using testing::ShellTest;

// A base scene that counts its 30 ms callbacks.
class CountingScene : public GBaseSceneNode {
 public:
  CountingScene() : GBaseSceneNode(yvo::NodeCreationContext()) {}
  // Records each call and the smallest elapsed time, then defers to the base so its own
  // bookkeeping, such as focused time, still runs.
  bool OnUpdate(uint32_t elapsed) override {
    ++updates;
    shortest = std::min(shortest, elapsed);
    return GBaseSceneNode::OnUpdate(elapsed);
  }
  int32_t updates = 0;
  // Starts at the largest value so the first std::min always takes the first elapsed time.
  uint32_t shortest = UINT32_MAX;
};

class GBaseSceneNodeTest : public ShellTest {
 protected:
  void SetUp() override {
    writeStandardContent();
    ASSERT_TRUE(start()) << log_;
    yvo::CSoundCuePlayer* player = app_->getDevice()->getSoundCuePlayer();
    for (const char* cue : {"ButtonClick", "ButtonOver"}) {
      const std::string path = std::string(cue) + ".wav";
      // Character 6 follows "Button": it is 'C' for ButtonClick, giving sound id 0, and 'O' for
      // ButtonOver, giving id 1. These are the ids that clicks() and overs() count.
      content_.addSound(path.c_str(), cue[6] == 'C' ? 0 : 1);
      yvo::CSoundCue* made = yvo::testing::readCue(
          "<SoundCue GroupID='2'><Sound Filename='" + path + "'/></SoundCue>", cue, &content_);
      player->addCue(made);
      // The test drops the reference that readCue handed back once the cue has been given to the
      // player.
      made->release();
    }
    scene_ = yvo::RefPointer<CountingScene>::adopt(new CountingScene());
  }

  int32_t clicks() const { return count(0); }
  int32_t overs() const { return count(1); }
  // Each start of a sound appends its id to board->starts, so the count is how many times that
  // sound has played since SetUp.
  int32_t count(int32_t id) const {
    return static_cast<int32_t>(
        std::count(content_.board->starts.begin(), content_.board->starts.end(), id));
  }

  yvo::testing::SoundContentManager content_;
  yvo::RefPointer<CountingScene> scene_;
};

// Only a ButtonNode plays sounds: a click on a plain ControlNode and a hover into it play nothing,
// and hovering out of the button plays nothing either. onEvent answers false every time, so none
// of these events is consumed.
TEST_F(GBaseSceneNodeTest, ButtonsClickAndHoverWithTheirSounds) {
  auto button =
      yvo::RefPointer<yvo::ButtonNode>::adopt(new yvo::ButtonNode(yvo::NodeCreationContext()));
  auto control = yvo::RefPointer<yvo::ControlNode>::adopt(
      new yvo::ControlNode(yvo::NodeCreationContext(), nullptr, nullptr));
  yvo::CEventNodeClickFinishedNotify onButton(button.get()), onControl(control.get());
  EXPECT_FALSE(scene_->onEvent(&onButton));
  EXPECT_EQ(clicks(), 1);
  EXPECT_FALSE(scene_->onEvent(&onControl));
  EXPECT_EQ(clicks(), 1);
  yvo::CEventNodeHoverInNotify hoverIn(nullptr, button.get());
  yvo::CEventNodeHoverOutNotify hoverOut(button.get(), nullptr);
  yvo::CEventNodeHoverInNotify hoverControl(nullptr, control.get());
  EXPECT_FALSE(scene_->onEvent(&hoverIn));
  EXPECT_EQ(overs(), 1);
  EXPECT_FALSE(scene_->onEvent(&hoverOut));
  EXPECT_FALSE(scene_->onEvent(&hoverControl));
  EXPECT_EQ(overs(), 1);
  EXPECT_EQ(clicks(), 1);
}

// List item events play the click and over sounds once each even with no list attached; index 3
// only has to be a valid-looking item.
TEST_F(GBaseSceneNodeTest, ListItemsClickAndHoverWhateverTheList) {
  yvo::CEventListItemClicked clicked(nullptr, 3);
  yvo::CEventListItemNotify hovered(nullptr, 3);
  EXPECT_FALSE(scene_->onEvent(&clicked));
  EXPECT_FALSE(scene_->onEvent(&hovered));
  EXPECT_EQ(clicks(), 1);
  EXPECT_EQ(overs(), 1);
}

// After 20 frames the scene's scheduler is the manager's current-scene scheduler and at least 5
// callbacks have run, none closer together than the 30 ms period.
TEST_F(GBaseSceneNodeTest, TheCallbackRunsOnlyWhileTheSceneIsShown) {
  yvo::SceneManager* manager = app_->getUiSceneManager();
  ASSERT_TRUE(manager->setScene(scene_.get()));
  frames(20);
  ASSERT_NE(scene_->getCallbackScheduler(), nullptr);
  EXPECT_EQ(scene_->getCallbackScheduler(), manager->getCurrentSceneScheduler());
  EXPECT_GE(scene_->updates, 5);
  EXPECT_GE(scene_->shortest, 30u);  // never more often than every 30 ms

  auto other = yvo::RefPointer<CountingScene>::adopt(new CountingScene());
  // Once covered by a modal scene, the scene loses its scheduler and its count freezes while the
  // modal scene's callback runs instead.
  ASSERT_TRUE(scene_->showModal(other.get(), false));
  const int32_t atLeave = scene_->updates;
  frames(20);
  EXPECT_EQ(scene_->updates, atLeave);
  EXPECT_EQ(scene_->getCallbackScheduler(), nullptr);
  EXPECT_GT(other->updates, 0);

  // Going back from the modal scene reattaches the first scene, which again gets at least 5
  // callbacks, still 30 ms or more apart; the modal scene is left without a scheduler.
  ASSERT_TRUE(other->goBack(0));
  frames(20);
  EXPECT_GE(scene_->updates - atLeave, 5);
  EXPECT_GE(scene_->shortest, 30u);
  EXPECT_EQ(other->getCallbackScheduler(), nullptr);
}

// Without focus a 30 ms update adds nothing; with focus two updates give 30 + 30 = 60. A
// transition that brings this scene in resets the time to 0, and the update during the transition
// is not left counted once it ends.
TEST_F(GBaseSceneNodeTest, FocusedTimeCountsOnlyWithFocusAndRestartsWhenShown) {
  scene_->OnUpdate(30);
  EXPECT_EQ(scene_->getFocusedTime(), 0u);
  scene_->setFocused(true);
  scene_->OnUpdate(30);
  scene_->OnUpdate(30);
  EXPECT_EQ(scene_->getFocusedTime(), 60u);
  yvo::CEventNodeSceneTransitionBegin arriving(nullptr, scene_.get(), true);
  scene_->onEvent(&arriving);
  EXPECT_EQ(scene_->getFocusedTime(), 0u);
  scene_->OnUpdate(30);
  yvo::CEventNodeSceneTransitionEnd arrived(nullptr, scene_.get(), true);
  scene_->onEvent(&arrived);
  EXPECT_EQ(scene_->getFocusedTime(), 0u);
}

// Checks the type id, each kind in the list, the system event category bit and the 30 ms period. A
// clone must keep the class name.
TEST_F(GBaseSceneNodeTest, IsAKindOfSceneAndTakesSystemEvents) {
  EXPECT_EQ(scene_->getTypeId(), 1100);
  for (int32_t kind : {1100, 6, 5, 0}) EXPECT_TRUE(scene_->isKindOf(kind));
  EXPECT_NE(scene_->getCategoryMask() & yvo::kEventCategorySystem, 0u);
  EXPECT_EQ(scene_->getPeriod(), 30u);
  auto copy = yvo::RefPointer<yvo::BaseNode>::adopt(scene_->clone(nullptr, nullptr));
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->getClassName(), u"GBaseSceneNode");
}

}  // namespace
}  // namespace plimova
