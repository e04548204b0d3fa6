/*
 * Tests GQueueBoxEffectNode, a short-lived note that moves its sprite child Note by a drifting
 * base point plus an ellipse wobble. It picks a Blue or Green particle image when it starts and
 * fades over the end of its life. The fixture registers twelve atlas textures in a
 * FakeContentManager, one per colour and digit 1 to 6. makeNote builds a node with that manager,
 * adds a Note child and calls OnLoaded as loading a file would. The note starts on draw by drawing
 * ten range values, a colour bit and a digit; each 30 ms tick updates velocities first, then
 * places, and counts down its life.
 */
#include "game/widgets/GQueueBoxEffectNode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>

#include "engine/widgets/CAtlasTexture.h"
#include "engine/widgets/SpriteNode.h"
#include "tests/support/EffectTestRig.h"
#include "tests/support/FakeContentManager.h"

namespace plimova {
namespace {

using testing::EffectRig;
using testing::kRadians;
using testing::nameId;
using yvo::BaseNode;
using yvo::CAtlasTexture;
using yvo::RefPointer;
using yvo::SpriteNode;
using yvo::Vector2d;

const char kFolder[] = "levels/common/Locations/QueueBox/MusicParticles/";

// Builds paths in the same form the node requests, so the fake manager's requests can be compared
// with them.
std::string imagePath(bool blue, uint32_t digit) {
  return std::string(kFolder) + (blue ? "Blue" : "Green") + "/Particle0" + std::to_string(digit) +
         ".png";
}

class QueueBoxTest : public ::testing::Test {
 protected:
  QueueBoxTest() : content_(new yvo::testing::FakeContentManager()) {
    for (int blue = 0; blue < 2; ++blue) {
      for (uint32_t digit = 1; digit <= 6; ++digit) {
        const std::string path = imagePath(blue != 0, digit);
        // Each texture is kept by path so the tests can compare the note's texture by pointer.
        textures_[path] = content_->add<CAtlasTexture>(yvo::WString(path.c_str()).c_str());
      }
    }
  }
  ~QueueBoxTest() override {
    rig_.root->destroyChildren();
    rig_.tick();  // the scheduler lets go of the running notes before their manager goes
    // content_ was made with new and is released rather than deleted.
    content_->release();
  }

  // A note node with its sprite child "Note", bound as a scene file would leave it.
  GQueueBoxEffectNode* makeNote(BaseNode* parent = nullptr, bool spriteNote = true) {
    yvo::NodeCreationContext context;
    context.contentManager = content_;
    auto* node = rig_.make<GQueueBoxEffectNode>(parent, context);
    // With spriteNote false, the child named Note is a plain BaseNode, which the node does not
    // bind.
    BaseNode* note =
        spriteNote ? new SpriteNode(context, node, nullptr) : new BaseNode(context, node, nullptr);
    note->setName(nameId("Note"));
    note->release();
    // OnLoaded runs after the child exists, as after loading a scene file, so the node can find
    // Note.
    node->OnLoaded();
    return node;
  }

  // Every range 0;0, so only the given ones move the note.
  static void zeroRanges(GQueueBoxEffectNode* node) {
    yvo::CPropertyBag bag;
    // The list covers all ten range properties.
    for (const char* name : {"VelocityXRange", "VelocityYRange", "AccelXRange", "AccelYRange",
                             "EllipseSizeXRange", "EllipseSizeYRange", "EllipseXVelRange",
                             "EllipseYVelRange", "AngularVelocityRange", "AngularAccelRange"}) {
      bag.addVector2d(name, Vector2d(0.0f, 0.0f));
    }
    node->setProperties(bag);
  }

  EffectRig rig_;
  yvo::testing::FakeContentManager* content_;
  std::map<std::string, CAtlasTexture*> textures_;
};

// Range i is (i + 1, 2i + 5), so every drawn value differs. The twin then replays the ten values
// in name order, then the colour bit and the digit from 1 to 6.
TEST_F(QueueBoxTest, StartDrawsEveryValueInOrderAndTheTickMovesTheNoteByThem) {
  GQueueBoxEffectNode* node = makeNote();
  ASSERT_NE(node->getNote(), nullptr);
  yvo::CPropertyBag bag;
  const char* names[] = {"VelocityXRange",   "VelocityYRange",    "AccelXRange",
                         "AccelYRange",      "EllipseSizeXRange", "EllipseSizeYRange",
                         "EllipseXVelRange", "EllipseYVelRange",  "AngularVelocityRange",
                         "AngularAccelRange"};
  Vector2d ranges[10];
  for (int i = 0; i < 10; ++i) {
    ranges[i] = Vector2d(static_cast<float>(i + 1), static_cast<float>(2 * i + 5));
    bag.addVector2d(names[i], ranges[i]);
  }
  node->setProperties(bag);

  yvo::CRandom twin = testing::twinOfRandom();
  float v[10];
  for (int i = 0; i < 10; ++i) v[i] = twin.nextFloatRange(ranges[i].x, ranges[i].y);
  const bool blue = (twin.nextUInt() & 1u) != 0;
  const uint32_t digit = 1u + twin.nextUInt() % 6u;

  rig_.draw();
  EXPECT_TRUE(node->isRunning());
  // The first draw starts the note with 2000 ms of life and a wobble angle of 90.
  EXPECT_EQ(node->getRemainingLife(), 2000);
  EXPECT_EQ(node->getWobbleAngle(), 90.0f);
  // Placed at once, wobble angle 90 degrees.
  const yvo::Vector3d& start = node->getNote()->getPosition();
  // At 90 degrees the note starts at about (0, v[5]): the ellipse sizes act as radii, and the
  // velocities have not moved it yet.
  EXPECT_FLOAT_EQ(start.x, std::cos(90.0f * kRadians) * v[4]);
  EXPECT_FLOAT_EQ(start.y, std::sin(90.0f * kRadians) * v[5]);
  EXPECT_FALSE(node->getNote()->isTransformDirty());
  // The image of the draws.
  ASSERT_EQ(content_->requests.size(), 1u);
  // Exactly one relative request is made, for the path of the drawn colour and digit.
  EXPECT_EQ(content_->requests[0].path, imagePath(blue, digit));
  EXPECT_EQ(content_->requests[0].type, CAtlasTexture::kContentType);
  EXPECT_TRUE(content_->requests[0].relative);
  EXPECT_EQ(node->getNote()->getAtlasTexture(), textures_[imagePath(blue, digit)]);

  // One tick of 30 ms: velocities first, then places with the new velocities.
  rig_.tick();
  const float t = 0.03f;
  // Worked tick: each velocity first gains accel x t and then moves the base by the new value x t.
  // Radii grow by their ellipse velocities, and the angle advances by omega after omega gains its
  // own acceleration.
  float vx = v[0] + v[2] * t;
  float vy = v[1] + v[3] * t;
  const float bx = vx * t;
  const float by = vy * t;
  const float rx = v[4] + v[6] * t;
  const float ry = v[5] + v[7] * t;
  const float omega = v[8] + v[9] * t;
  const float angle = 90.0f + omega * t;
  const yvo::Vector3d& p = node->getNote()->getPosition();
  EXPECT_FLOAT_EQ(node->getWobbleAngle(), angle);
  // Near 90 degrees the x sum cancels to almost 0, where a relative comparison is too strict
  // for the node's own order of float operations: compare in units instead.
  EXPECT_NEAR(p.x, bx + std::cos(angle * kRadians) * rx, 1e-4f);
  EXPECT_NEAR(p.y, by + std::sin(angle * kRadians) * ry, 1e-4f);
  // 2000 - 30 = 1970.
  EXPECT_EQ(node->getRemainingLife(), 1970);
}

TEST_F(QueueBoxTest, TheImageIsBlueOrGreenByTheDraws) {
  std::set<std::string> seen;
  for (int i = 0; i < 24; ++i) {
    GQueueBoxEffectNode* node = makeNote();
    // With every range 0;0 no range value is drawn from the random, so the colour bit is the first
    // draw.
    zeroRanges(node);
    yvo::CRandom twin = testing::twinOfRandom();
    const bool blue = (twin.nextUInt() & 1u) != 0;
    const std::string expected = imagePath(blue, 1u + twin.nextUInt() % 6u);
    rig_.draw();
    EXPECT_EQ(node->getNote()->getAtlasTexture(), textures_[expected]);
    // Keeps the four characters after the folder, Blue or Gree, to count the colours seen.
    seen.insert(expected.substr(sizeof(kFolder) - 1, 4));
    // Hidden notes are not started by later draws, so only the next new note takes the following
    // draws.
    node->setVisible(false);
  }
  // Both colours appear among the 24 notes.
  EXPECT_EQ(seen, (std::set<std::string>{"Blue", "Gree"}));
}

// A manager that lacks the image still gets one request, and the failed load keeps the texture
// that was set before the draw.
TEST_F(QueueBoxTest, AMissingImageKeepsThePreviousOneAndNoManagerLoadsNothing) {
  auto* empty = new yvo::testing::FakeContentManager();
  yvo::NodeCreationContext context;
  context.contentManager = empty;
  auto* node = rig_.make<GQueueBoxEffectNode>(nullptr, context);
  auto* note = new SpriteNode(context, node, nullptr);
  note->setName(nameId("Note"));
  note->release();
  node->OnLoaded();
  note->setAtlasTexture(textures_[imagePath(true, 1)]);
  rig_.draw();
  EXPECT_TRUE(node->isRunning());
  EXPECT_EQ(empty->requests.size(), 1u);
  EXPECT_EQ(note->getAtlasTexture(), textures_[imagePath(true, 1)]);
  rig_.root->removeChild(node);
  rig_.tick();  // lets the scheduler drop the node before its manager goes
  empty->release();

  // With no content manager the note still starts, but it sets no texture and draws no colour or
  // digit.
  auto* bare = rig_.make<GQueueBoxEffectNode>();
  auto* bareNote = new SpriteNode(yvo::NodeCreationContext(), bare, nullptr);
  bareNote->setName(nameId("Note"));
  bareNote->release();
  bare->OnLoaded();
  yvo::CRandom twin = testing::twinOfRandom();
  rig_.draw();
  EXPECT_TRUE(bare->isRunning());
  EXPECT_EQ(bareNote->getAtlasTexture(), nullptr);
  // No image drawn: the ten ranges (all 0;0 here, so none) and nothing more.
  EXPECT_EQ(testing::random().nextUInt(), twin.nextUInt());
}

// A plain BaseNode named Note is not bound, so drawing never starts the node and nothing is
// requested. Attaching it to the scheduler by hand runs it until the first tick finds no note.
TEST_F(QueueBoxTest, WithoutASpriteNoteItNeverStarts) {
  GQueueBoxEffectNode* node = makeNote(nullptr, false);
  EXPECT_EQ(node->getNote(), nullptr);
  rig_.draw();
  EXPECT_FALSE(node->isRunning());
  EXPECT_TRUE(content_->requests.empty());
  // A tick without a note unlinks the callback.
  node->attach(&rig_.scene.scheduler());
  ASSERT_TRUE(node->isRunning());
  rig_.tick();
  EXPECT_FALSE(node->isRunning());
}

TEST_F(QueueBoxTest, FadeOverTheLastPartOfTheLife) {
  struct Case {
    int32_t disappear;
    int32_t life;
    uint32_t ticks;
    uint32_t alpha;
  };
  // Once the remaining life drops below DisappearTime, alpha is remaining x 255 / DisappearTime,
  // rounded to the nearest integer; a DisappearTime of 0 turns the fade off.
  const Case cases[] = {
      {1000, 2000, 50, 128},  // 500 ms left: 127.5 rounds up
      {1000, 2000, 10, 255},  // not fading yet
      {0, 2000, 60, 255},     // no fade at all
      {1000, 1000, 1, 247},   // 970 x 255 / 1000 = 247.35
      {300, 600, 15, 128},    // 150 of 300
      {5000, 600, 1, 29},     // 570 x 255 / 5000 = 29.07: fades from the first tick
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.disappear << "/" << c.life << " after " << c.ticks);
    GQueueBoxEffectNode* node = makeNote();
    zeroRanges(node);
    node->setDisappearTime(c.disappear);
    node->setLifeTime(c.life);
    // The tint starts at full alpha. Only its alpha byte changes while fading; the RGB part 336699
    // stays.
    node->setTintColor(yvo::Color(0xFF336699u));
    rig_.draw();
    rig_.tick(c.ticks);
    EXPECT_TRUE(node->isRunning());
    EXPECT_EQ(node->getTintColor().getAlpha(), c.alpha);
    EXPECT_EQ(node->getTintColor().color & 0xFFFFFFu, 0x336699u);
    // Removing the note leaves a clean root for the next case.
    rig_.root->removeChild(node);
  }
}

// With every range zero, nine ticks within the 300 ms life leave the note at the origin.
TEST_F(QueueBoxTest, WithEveryRangeZeroTheNoteStaysAtTheOriginAndRadiusYStartsAlongY) {
  GQueueBoxEffectNode* still = makeNote();
  zeroRanges(still);
  still->setLifeTime(300);
  rig_.draw();
  for (int i = 0; i < 9; ++i) {
    const yvo::Vector3d& p = still->getNote()->getPosition();
    EXPECT_NEAR(p.x, 0.0f, 1e-6f);
    EXPECT_EQ(p.y, 0.0f);
    rig_.tick();
  }

  // Radius y of 10 alone puts the note at (0, 10) at the start, since the wobble starts at 90
  // degrees.
  GQueueBoxEffectNode* node = makeNote();
  zeroRanges(node);
  yvo::CPropertyBag bag;
  bag.addVector2d("EllipseSizeYRange", Vector2d(10.0f, 10.0f));
  node->setProperties(bag);
  rig_.draw();
  EXPECT_NEAR(node->getNote()->getPosition().x, 0.0f, 1e-6f);
  EXPECT_FLOAT_EQ(node->getNote()->getPosition().y, 10.0f);
}

// A life of 0 ends on the first tick. A note that is not a ghost stops, hides, gets full alpha
// back and stays in the tree. Shown again with a life of 90, it starts on draw and ends after
// three ticks.
TEST_F(QueueBoxTest, LifeTimeZeroEndsAtTheFirstTickAndANonGhostRunsAgainWhenShown) {
  GQueueBoxEffectNode* node = makeNote();
  zeroRanges(node);
  node->setLifeTime(0);
  node->setTintColor(yvo::Color(0x40FFFFFFu));
  rig_.draw();
  EXPECT_TRUE(node->isRunning());
  rig_.tick();
  EXPECT_FALSE(node->isRunning());
  EXPECT_FALSE(node->isVisible());
  // Alpha returns to 255 at the end even though the tint started at alpha 0x40.
  EXPECT_EQ(node->getTintColor().getAlpha(), 255u);
  EXPECT_EQ(node->getParent(), rig_.root.get());
  // Hidden: drawing does not start it.
  rig_.draw();
  EXPECT_FALSE(node->isRunning());
  node->setLifeTime(90);
  node->setVisible(true);
  rig_.draw();
  EXPECT_TRUE(node->isRunning());
  EXPECT_EQ(node->getRemainingLife(), 90);
  rig_.tick(3);
  EXPECT_FALSE(node->isRunning());
  EXPECT_FALSE(node->isVisible());
}

// With a life of 60 the ghost is still in its holder after one tick and removed on the second,
// stopped but still visible. One more tick lets the scheduler drop it, so only watch holds it.
TEST_F(QueueBoxTest, AGhostNoteLeavesTheTreeAtItsEnd) {
  BaseNode* holder = rig_.make<BaseNode>();
  GQueueBoxEffectNode* node = makeNote(holder);
  node->setGhost(true);
  zeroRanges(node);
  node->setLifeTime(60);
  RefPointer<BaseNode> watch = RefPointer<BaseNode>::retain(node);
  rig_.draw();
  rig_.tick();
  EXPECT_EQ(node->getParent(), holder);
  rig_.tick();
  EXPECT_EQ(node->getParent(), nullptr);
  EXPECT_EQ(holder->getChildCount(), 0u);
  EXPECT_FALSE(node->isRunning());
  EXPECT_TRUE(node->isVisible());
  rig_.tick();
  EXPECT_EQ(watch->getRefCount(), 1);
}

TEST_F(QueueBoxTest, AGhostNoteHeldOnlyByItsParentSurvivesItsOwnEnd) {
  // The parent's reference is the last one besides the scheduler's when the note ends.
  BaseNode* holder = rig_.make<BaseNode>();
  // A life of 30 is one tick, so the ghost leaves its holder on the first tick. Two more ticks
  // follow while the test keeps no reference of its own.
  GQueueBoxEffectNode* node = makeNote(holder);
  node->setGhost(true);
  zeroRanges(node);
  node->setLifeTime(30);
  rig_.draw();
  rig_.tick();
  EXPECT_EQ(holder->getChildCount(), 0u);
  rig_.tick(2);
}

// Hiding a running note does not stop it: two ticks still count 2000 down to 1940.
TEST_F(QueueBoxTest, HidingARunningNoteDoesNotStopIt) {
  GQueueBoxEffectNode* node = makeNote();
  zeroRanges(node);
  rig_.draw();
  node->setVisible(false);
  rig_.tick(2);
  EXPECT_TRUE(node->isRunning());
  EXPECT_EQ(node->getRemainingLife(), 1940);
}

// The clone copies AngularAccelRange, DisappearTime and LifeTime and binds its own Note child
// under itself. Among the ranges, only the one that was set appears in the saved text.
TEST_F(QueueBoxTest, ACopyTakesTheRangesAndTimesAndBindsItsOwnNote) {
  GQueueBoxEffectNode* node = makeNote();
  yvo::CPropertyBag bag;
  bag.addVector2d("AngularAccelRange", Vector2d(3.0f, 4.0f));
  bag.addInt("DisappearTime", 0);
  bag.addInt("LifeTime", 0);
  node->setProperties(bag);
  auto* copy = static_cast<GQueueBoxEffectNode*>(node->clone(rig_.root.get(), nullptr));
  EXPECT_EQ(copy->getDisappearTime(), 0);
  EXPECT_EQ(copy->getLifeTime(), 0);
  ASSERT_NE(copy->getNote(), nullptr);
  EXPECT_NE(copy->getNote(), node->getNote());
  EXPECT_EQ(copy->getNote()->getParent(), copy);
  // Times of 0 are written, so they survive a file.
  EXPECT_EQ(testing::bagTexts(*copy),
            (std::vector<std::string>{"AngularAccelRange=3.000000;4.000000", "DisappearTime=0",
                                      "LifeTime=0"}));
}

}  // namespace
}  // namespace plimova
