/*
 * Tests that a sound node starts its named cue through the global device's cue player only while
 * it sits visible in a scene. The cue starts when a render pass collects the node, or at once when
 * the cue name or play flag changes while the node is visible in a scene. CuePlayerDevice installs
 * itself as the global device so the node can find the player. The content manager records each
 * sound that starts, so starts() lists every instance begun. The tests also cover group refusal,
 * ended and paused cues, property tables and bags, cloning, copying and destruction.
 */
#include "engine/widgets/SoundNode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/CSoundCuePlayer.h"
#include "engine/device/core/CEventSystem.h"
#include "engine/device/core/CYVODevice.h"
#include "engine/foundation/CPropertyBag.h"
#include "engine/foundation/CPropertyDataNumeric.h"
#include "engine/foundation/CPropertyDataString.h"
#include "engine/foundation/NameRegistry.h"
#include "tests/support/FakeSceneHost.h"
#include "tests/support/RecordingSound.h"
#include "tests/support/SceneTesting.h"

namespace yvo {
namespace {

using testing::FakeSceneManager;
using testing::RecordingSound;
using testing::SoundContentManager;

// A device that only offers a cue player; global for its lifetime.
class CuePlayerDevice : public CYVODevice {
 public:
  // The device is made global on construction and cleared on destruction, so nodes reach the
  // player only while the device lives.
  explicit CuePlayerDevice(CSoundCuePlayer* player) : player_(player) { setGlobalDevice(this); }
  ~CuePlayerDevice() override { setGlobalDevice(nullptr); }
  IAudioDriver* getAudioDriver() const override { return nullptr; }
  CSoundCuePlayer* getSoundCuePlayer() const override { return player_; }

 private:
  CSoundCuePlayer* player_;
};


class SoundNodeTest : public ::testing::Test {
 protected:
  // The player is made before the device that hands it out; the destructor releases them in the
  // reverse order.
  SoundNodeTest() : player_(new CSoundCuePlayer(nullptr)), device_(new CuePlayerDevice(player_)) {
    // Ids 1 and 2 are what starts() records when music.wav or bell.wav begins.
    manager_.addSound("music.wav", 1);
    manager_.addSound("bell.wav", 2);
    // The two cues sit in different groups, 3 and 4, so group settings can be changed for the
    // music alone.
    addCue("NodeMusic", "music.wav", 3);
    addCue("NodeBell", "bell.wav", 4);
  }
  ~SoundNodeTest() override {
    device_->release();
    player_->release();
  }

  void addCue(const char* name, const char* file, int32_t group) {
    CSoundCue* cue = testing::readCue("<SoundCue GroupID='" + std::to_string(group) +
                                          "'><Sound Filename='" + file + "'/></SoundCue>",
                                      name, &manager_);
    EXPECT_TRUE(player_->addCue(cue));
    // The test's own reference is dropped once the player has taken the cue.
    cue->release();
  }

  // A node in the fake scene manager, held by the test.
  RefPointer<SoundNode> makeNode(bool inScene = true) {
    // Without a scene manager the node holds a cue name and play flag but starts no sound.
    return RefPointer<SoundNode>::adopt(
        new SoundNode(NodeCreationContext(), nullptr, inScene ? &scenes_ : nullptr));
  }

  static void render(BaseNode& node) {
    RenderList list;
    // Collecting renderables is the pass that starts or stops the cue; the node itself adds
    // nothing to draw.
    node.collectRenderables(list);
    EXPECT_TRUE(list.empty());
  }

  void update(uint32_t elapsed) {
    CEventSystemFrameUpdate event(elapsed);
    // A frame update lets the player turn finished cues to state none and drop them from its
    // playing list.
    player_->onEvent(&event);
  }

  static RecordingSound* soundOf(CSoundCue* instance) {
    // Each cue here has a single sound, and it is cast to RecordingSound to read its state.
    return static_cast<RecordingSound*>(instance->getSound(0));
  }
  const std::vector<int32_t>& starts() const { return manager_.board->starts; }

  SoundContentManager manager_;
  FakeSceneManager scenes_;
  CSoundCuePlayer* player_;
  CuePlayerDevice* device_;
};

TEST_F(SoundNodeTest, DescribesItselfAsASoundNode) {
  RefPointer<SoundNode> node = makeNode();
  EXPECT_EQ(node->getTypeId(), 18);
  EXPECT_TRUE(node->isKindOf(18));
  EXPECT_TRUE(node->isKindOf(0));
  EXPECT_FALSE(node->isKindOf(17));
  EXPECT_EQ(node->getClassName(), WString(u"SoundNode"));
  EXPECT_EQ(node->getTypeName(), WString(u"SoundNode"));
  // -1 marks that no cue name is set.
  EXPECT_EQ(node->getCueName(), -1);
  EXPECT_FALSE(node->isPlaying());
  EXPECT_EQ(node->getInstance(), nullptr);
}

TEST_F(SoundNodeTest, ALoadedCueStartsOnTheFirstDrawnFrameNotWhenLoaded) {
  RefPointer<SoundNode> node = makeNode(false);
  auto bag = RefPointer<CPropertyBag>::adopt(new CPropertyBag());
  bag->addString("SoundCueName", "NodeMusic");
  bag->addBool("Play", true);
  node->setProperties(*bag);
  EXPECT_EQ(node->getCueName(), testing::nameId("NodeMusic"));
  EXPECT_TRUE(node->isPlaying());
  // The node is outside a scene, so reading play as true starts nothing yet.
  EXPECT_EQ(node->getInstance(), nullptr);

  // Joining a scene starts nothing yet; nor does a pass over a hidden node.
  node->setSceneManager(&scenes_, nullptr);
  EXPECT_EQ(node->getInstance(), nullptr);
  node->setVisible(false);
  render(*node);
  EXPECT_EQ(node->getInstance(), nullptr);
  EXPECT_TRUE(starts().empty());

  node->setVisible(true);
  render(*node);
  // A visible pass in a scene starts the cue.
  ASSERT_NE(node->getInstance(), nullptr);
  EXPECT_EQ(node->getInstance()->getName(), testing::nameId("NodeMusic"));
  EXPECT_EQ(node->getInstance()->getState(), CSoundCue::kStatePlaying);
  EXPECT_EQ(player_->getPlayingCount(), 1u);
  // Later frames keep the one instance.
  render(*node);
  update(20);
  render(*node);
  // Only one start, of sound 1, is made across all the passes and the update.
  EXPECT_EQ(starts(), (std::vector<int32_t>{1}));
}

TEST_F(SoundNodeTest, PlayChangesTheSoundOnlyWhileVisibleInAScene) {
  RefPointer<SoundNode> node = makeNode();
  node->setCueName(testing::nameId("NodeMusic"));
  node->setPlay(true);
  // Visible and in a scene: the switch acts at once.
  ASSERT_NE(node->getInstance(), nullptr);
  CSoundCue* instance = node->getInstance();
  RecordingSound* sound = soundOf(instance);

  node->setVisible(false);
  // While the node is hidden, a change of play is held until the next visible pass.
  node->setPlay(false);
  EXPECT_EQ(sound->getState(), ISoundSource::kPlaying);
  EXPECT_EQ(instance->getState(), CSoundCue::kStatePlaying);

  // Shown again, the next pass cuts it; the node keeps the stopped instance.
  node->setVisible(true);
  render(*node);
  EXPECT_EQ(sound->getState(), ISoundSource::kStopped);
  EXPECT_EQ(node->getInstance(), instance);

  // Play again starts a fresh instance in its place.
  node->setPlay(true);
  ASSERT_NE(node->getInstance(), nullptr);
  // A new instance is started rather than the stopped one resumed.
  EXPECT_NE(node->getInstance(), instance);
  EXPECT_EQ(node->getInstance()->getState(), CSoundCue::kStatePlaying);
  EXPECT_EQ(starts(), (std::vector<int32_t>{1, 1}));

  // Without a scene manager nothing starts or stops.
  RefPointer<SoundNode> loose = makeNode(false);
  loose->setCueName(testing::nameId("NodeBell"));
  loose->setPlay(true);
  render(*loose);
  EXPECT_EQ(loose->getInstance(), nullptr);
}

TEST_F(SoundNodeTest, ANewCueNameCutsTheOldCueAndStartsTheNewOne) {
  RefPointer<SoundNode> node = makeNode();
  node->setPlay(true);
  node->setCueName(testing::nameId("NodeMusic"));
  ASSERT_NE(node->getInstance(), nullptr);
  RecordingSound* music = soundOf(node->getInstance());

  // The same name changes nothing.
  CSoundCue* first = node->getInstance();
  node->setCueName(testing::nameId("NodeMusic"));
  EXPECT_EQ(node->getInstance(), first);

  node->setCueName(testing::nameId("NodeBell"));
  EXPECT_EQ(music->getState(), ISoundSource::kStopped);
  ASSERT_NE(node->getInstance(), nullptr);
  EXPECT_EQ(node->getInstance()->getName(), testing::nameId("NodeBell"));
  // The music sound is stopped before the bell, sound 2, starts.
  EXPECT_EQ(starts(), (std::vector<int32_t>{1, 2}));

  // Hidden, the new name only drops the old instance.
  node->setVisible(false);
  RecordingSound* bell = soundOf(node->getInstance());
  node->setCueName(testing::nameId("NodeMusic"));
  EXPECT_EQ(bell->getState(), ISoundSource::kStopped);
  EXPECT_EQ(node->getInstance(), nullptr);
  // No start is made while the node is hidden.
  EXPECT_EQ(starts().size(), 2u);
}

TEST_F(SoundNodeTest, ACueRefusedByItsGroupIsTriedAgainOnEveryPass) {
  SoundGroupSettings& group = player_->getGroupSettings(3);
  // Group 3 allows one instance and refuses more, so the music started here leaves no room for the
  // node.
  group.maxInstances = 1;
  group.overflowMode = SoundGroupSettings::kOverflowRefuse;
  CSoundCue* other = player_->playCue(testing::nameId("NodeMusic"), false, 0);
  ASSERT_NE(other, nullptr);

  RefPointer<SoundNode> node = makeNode();
  node->setCueName(testing::nameId("NodeMusic"));
  node->setPlay(true);
  EXPECT_EQ(node->getInstance(), nullptr);
  render(*node);
  // A refused start leaves no instance, and the next pass tries again without success.
  EXPECT_EQ(node->getInstance(), nullptr);

  // Once the group has room, the next pass starts the cue.
  soundOf(other)->finish();
  update(20);
  // After the finish and an update, the group is empty.
  EXPECT_EQ(player_->getPlayingCount(), 0u);
  render(*node);
  ASSERT_NE(node->getInstance(), nullptr);
  EXPECT_EQ(player_->getPlayingCount(), 1u);
}

TEST_F(SoundNodeTest, AnEndedCueIsNotRestartedWhilePlayStaysSet) {
  RefPointer<SoundNode> node = makeNode();
  node->setCueName(testing::nameId("NodeBell"));
  node->setPlay(true);
  ASSERT_NE(node->getInstance(), nullptr);
  CSoundCue* finished = node->getInstance();
  soundOf(finished)->finish();
  update(20);
  // The update turns the finished cue's state to none.
  EXPECT_EQ(finished->getState(), CSoundCue::kStateNone);
  render(*node);
  render(*node);
  // The node keeps the ended instance and does not start it again while play stays true.
  EXPECT_EQ(node->getInstance(), finished);
  EXPECT_EQ(starts(), (std::vector<int32_t>{2}));

  // Setting play again (as a key frame does) restarts it.
  node->setPlay(true);
  EXPECT_NE(node->getInstance(), finished);
  EXPECT_EQ(starts(), (std::vector<int32_t>{2, 2}));
}

TEST_F(SoundNodeTest, PlayingAgainInAPausedGroupLeavesNoSecondInstanceBehind) {
  RefPointer<SoundNode> node = makeNode();
  node->setCueName(testing::nameId("NodeMusic"));
  player_->pauseGroup(true, 3);
  node->setPlay(true);
  ASSERT_NE(node->getInstance(), nullptr);
  // The instance starts paused in the paused group.
  EXPECT_EQ(node->getInstance()->getState(), CSoundCue::kStatePaused);
  RecordingSound* paused = soundOf(node->getInstance());

  // Not playing, so play starts anew; the paused one must not resume beside it later.
  node->setPlay(true);
  // The paused sound is stopped rather than left to resume.
  EXPECT_EQ(paused->getState(), ISoundSource::kStopped);
  update(20);
  EXPECT_EQ(player_->getPlayingCount(), 1u);
  // After the update, only the new instance is in the playing list.
  EXPECT_EQ(player_->getPlaying(0), node->getInstance());
}

TEST_F(SoundNodeTest, PropertyTableSetsNameAndPlay) {
  RefPointer<SoundNode> node = makeNode();
  const PropertyTable& table = node->getPropertyTable();
  EXPECT_EQ(table.size(), BaseNode::propertyTable().size() + 2);
  const int32_t nameRow = table.find("SoundCueName");
  const int32_t playRow = table.find("Play");
  ASSERT_GE(nameRow, static_cast<int32_t>(BaseNode::propertyTable().size()));
  // Play's row directly follows SoundCueName's.
  ASSERT_EQ(playRow, nameRow + 1);

  table.set(*node, nameRow, CPropertyDataString::create(String("NodeBell")).get());
  EXPECT_EQ(node->getCueName(), testing::nameId("NodeBell"));
  // The name is read back as its registered string.
  EXPECT_EQ(table.get(*node, nameRow)->toString(), String("NodeBell"));

  table.set(*node, playRow, CPropertyDataBool::create(true).get());
  EXPECT_TRUE(node->isPlaying());
  ASSERT_NE(node->getInstance(), nullptr);
  RecordingSound* bell = soundOf(node->getInstance());
  // A value of another kind counts as false and stops the sound.
  table.set(*node, playRow, CPropertyDataInt::create(1).get());
  EXPECT_FALSE(node->isPlaying());
  EXPECT_EQ(bell->getState(), ISoundSource::kStopped);
  // When read back, the flag reports false.
  EXPECT_EQ(table.get(*node, playRow)->toString(), String("false"));
}

TEST_F(SoundNodeTest, BagWritesTheNameOnlyWhenSetAndPlayAlways) {
  RefPointer<SoundNode> node = makeNode(false);
  auto bag = RefPointer<CPropertyBag>::adopt(new CPropertyBag());
  node->getProperties(*bag);
  // -1 means there is no SoundCueName entry while no name is set.
  EXPECT_EQ(bag->indexOf("SoundCueName"), -1);
  ASSERT_GE(bag->indexOf("Play"), 0);
  // Play is always written, and is false by default.
  EXPECT_FALSE(bag->getBool("Play"));

  node->setCueName(testing::nameId("NodeBell"));
  node->setPlay(true);
  bag = RefPointer<CPropertyBag>::adopt(new CPropertyBag());
  node->getProperties(*bag);
  EXPECT_EQ(bag->getString("SoundCueName"), String("NodeBell"));
  EXPECT_TRUE(bag->getBool("Play"));

  RefPointer<SoundNode> copy = makeNode(false);
  // Reading the bag back sets the same name and flag on a node outside a scene.
  copy->setProperties(*bag);
  EXPECT_EQ(copy->getCueName(), testing::nameId("NodeBell"));
  EXPECT_TRUE(copy->isPlaying());
}

TEST_F(SoundNodeTest, ClonesPlayTheSameCueOnceDrawn) {
  RefPointer<SoundNode> source = makeNode(false);
  source->setCueName(testing::nameId("NodeMusic"));
  source->setPlay(true);
  // The clone is given the scene manager, so its first pass starts the cue; the source, outside a
  // scene, has none.
  RefPointer<BaseNode> copy = RefPointer<BaseNode>::adopt(source->clone(nullptr, &scenes_));
  SoundNode* clone = kind_cast<SoundNode>(copy.get());
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->getCueName(), testing::nameId("NodeMusic"));
  EXPECT_TRUE(clone->isPlaying());
  render(*clone);
  ASSERT_NE(clone->getInstance(), nullptr);
  EXPECT_EQ(source->getInstance(), nullptr);
}

TEST_F(SoundNodeTest, CopyingAnotherCueOverAPlayingNodeSwitchesTheSound) {
  RefPointer<SoundNode> target = makeNode();
  target->setCueName(testing::nameId("NodeMusic"));
  target->setPlay(true);
  ASSERT_NE(target->getInstance(), nullptr);
  RecordingSound* music = soundOf(target->getInstance());

  RefPointer<SoundNode> source = makeNode(false);
  source->setCueName(testing::nameId("NodeBell"));
  source->setPlay(true);
  // Copying a different cue over a playing node stops the old sound and starts the new one at
  // once.
  target->copyFrom(*source, &scenes_);
  EXPECT_EQ(music->getState(), ISoundSource::kStopped);
  ASSERT_NE(target->getInstance(), nullptr);
  EXPECT_EQ(target->getInstance()->getName(), testing::nameId("NodeBell"));

  // The same cue keeps its instance.
  CSoundCue* bell = target->getInstance();
  target->copyFrom(*source, &scenes_);
  EXPECT_EQ(target->getInstance(), bell);
  EXPECT_EQ(bell->getState(), CSoundCue::kStatePlaying);
}

TEST_F(SoundNodeTest, DestructionCutsTheHeldInstance) {
  RefPointer<SoundNode> node = makeNode();
  node->setCueName(testing::nameId("NodeMusic"));
  node->setPlay(true);
  ASSERT_NE(node->getInstance(), nullptr);
  RecordingSound* sound = soundOf(node->getInstance());
  // Releasing the last reference destroys the node.
  node.reset();
  EXPECT_EQ(sound->getState(), ISoundSource::kStopped);
  update(20);
  // The stopped instance leaves the playing list at the next update.
  EXPECT_EQ(player_->getPlayingCount(), 0u);
}

TEST_F(SoundNodeTest, WithoutAPlayerNothingStarts) {
  // With no global device, the node finds no player.
  setGlobalDevice(nullptr);
  RefPointer<SoundNode> node = makeNode();
  node->setCueName(testing::nameId("NodeMusic"));
  node->setPlay(true);
  render(*node);
  EXPECT_EQ(node->getInstance(), nullptr);
  // Restored so the device is global again, as the fixture set it up.
  setGlobalDevice(device_);
}

}  // namespace
}  // namespace yvo
