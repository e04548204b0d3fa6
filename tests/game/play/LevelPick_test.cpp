// Which client a press in the level takes, on the first day while its clients walk to their
// places: the pick's rules played on the built content through the world's input.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/device/core/CDeviceParameters.h"
#include "engine/foundation/RefCounted.h"
#include "engine/foundation/Vector2d.h"
#include "engine/scene/ControlNode.h"
#include "engine/video/CNullDriver.h"
#include "engine/video/IVideoDriver.h"
#include "game/level/GClientNode.h"
#include "game/level/GGameLevelScene.h"
#include "game/level/GLocationNode.h"
#include "tests/support/HitTestingOpenGL.h"
#include "tests/support/LevelHarness.h"

namespace plimova {
namespace {

using testing::LevelHarness;
using testing::ScriptInput;

constexpr int32_t kPickDay = 1;

// Draws nothing; its textures keep their images, so a sprite is hit where it is drawn opaque.
class PickDrawingDriver : public yvo::CNullDriver {
 public:
  explicit PickDrawingDriver(const yvo::CDeviceParameters& parameters)
      : yvo::CNullDriver(parameters, nullptr) {}
  yvo::IDriverTexture* createTextureFromImage(yvo::CSoftwareImage* image) override {
    return testing::createImageKeepingTexture(image);
  }
};

yvo::CDeviceParameters pickScreen() {
  yvo::CDeviceParameters parameters;
  parameters.width = 1024;
  parameters.height = 768;
  return parameters;
}

// The first day with three clients waiting at the queue's places. Later clients come in
// before the earlier ones among the characters, so the earliest is the last child: the
// topmost for the hit search, whichever is drawn in front.
class PickTable {
 public:
  explicit PickTable(yvo::IVideoDriver* driver)
      : driver_(yvo::RefPointer<yvo::IVideoDriver>::adopt(driver)),
        harness_(YVO_ASSETS_DIR, driver) {}

  bool start() {
    if (!harness_.start(kPickDay)) {
      ADD_FAILURE() << harness_.getError();
      return false;
    }
    level()->setDragViaClick(false);
    for (uint32_t spent = 0; spent < 60000; spent += LevelHarness::kStep) {
      harness_.advance(LevelHarness::kStep);
      if (waitingClients().size() >= 3) return true;
    }
    ADD_FAILURE() << "three clients never waited";
    return false;
  }

  GGameLevelScene* level() const { return harness_.getLevel(); }

  // In child order: the latest to come first.
  yvo::Array<GClientNode*> waitingClients() const {
    yvo::Array<GClientNode*> found;
    yvo::ControlNode* characters = level()->getCharactersNode();
    for (uint32_t i = 0; characters && i < characters->getChildCount(); ++i) {
      auto* client = yvo::kind_cast<GClientNode>(characters->getChild(i));
      if (client && client->getState() == kClientWaitingForPlace && client->getLocation()) {
        found.append(client);
      }
    }
    return found;
  }

  // Sends the client walking along a line of the floor, one update with its frame at a time,
  // until the test holds at some point (true, with the point) or the walk ends.
  template <typename Test>
  bool walkUntil(GClientNode* client, const yvo::Vector2d& from, const yvo::Vector2d& to, Test test,
                 yvo::Vector2d* point) {
    client->placeAt(from);
    yvo::Array<yvo::Vector2d> path;
    path.append(to);
    path.append(from);
    client->startPath(path, true);
    while (!client->getPath().empty()) {
      harness_.advance(LevelHarness::kStep);
      if (findPoint(to, test, point) || findPoint(from, test, point)) return true;
    }
    return false;
  }

  // The first point, row by row from the top, near the floor point where the test holds.
  template <typename Test>
  static bool findPoint(const yvo::Vector2d& around, Test test, yvo::Vector2d* point) {
    for (int32_t dy = -180; dy <= 80; dy += 2) {
      for (int32_t dx = -150; dx <= 150; dx += 2) {
        const yvo::Vector2d at(around.x + static_cast<float>(dx),
                               around.y + static_cast<float>(dy));
        if (test(at)) {
          *point = at;
          return true;
        }
      }
    }
    return false;
  }

  // Sets the client down at a point of the floor and draws a frame, no time passing.
  void place(GClientNode* client, const yvo::Vector2d& floor) {
    client->placeAt(floor);
    harness_.drawFrame(driver_.get());
  }

  // The client held after a press at the point (null when the press took none), and the one
  // the player took; the press is then released where it was, which puts the client back.
  GClientNode* press(const yvo::Vector2d& point, GClientNode** primary = nullptr) {
    const int32_t x = static_cast<int32_t>(point.x);
    const int32_t y = static_cast<int32_t>(point.y);
    yvo::SceneManager& world = *harness_.getWorldManager();
    testing::deliverInput(world, {0, ScriptInput::kMove, x, y});
    testing::deliverInput(world, {0, ScriptInput::kDown, x, y});
    GClientNode* held = level()->getHeldClient();
    if (primary) *primary = level()->getPrimaryClient();
    testing::deliverInput(world, {0, ScriptInput::kUp, x, y});
    return held;
  }

 private:
  yvo::RefPointer<yvo::IVideoDriver> driver_;
  LevelHarness harness_;
};

bool pickDrawnAt(GClientNode* client, const yvo::Vector2d& point) {
  return client->findNodeAt(point) != nullptr;
}

yvo::Vector2d pickFloorOf(const GClientNode* client) {
  return yvo::Vector2d(client->getPosition().x, client->getPosition().y);
}

yvo::IVideoDriver* pickDrawingDriver() {
  return new PickDrawingDriver(pickScreen());
}

// The OpenGL stand-in with every image dropped once its texture exists: a sprite is hit over
// its whole rectangle, as the game's characters were before their textures kept their images.
yvo::IVideoDriver* pickRectangleDriver() {
  yvo::IVideoDriver* driver = testing::createHitTestingOpenGL(pickScreen(), nullptr, 0);
  driver->setTextureCreationFlag(yvo::kTextureReleaseSourceImage, true);
  return driver;
}

// A client walks past a waiting one, in front of her or behind her: a press where both are
// drawn goes to the one that is topmost in the hit order (the earlier to come), wherever she
// is drawn. Taken when she waits for a place; a walker on her way elsewhere takes the press
// and gives nobody, for the queue's places are not among the club's locations.
TEST(LevelPick, AWalkingClientPassingAWaitingOneGivesThePickToTheTopmostInHitOrder) {
  enum Taken { kWalker, kStanding, kNobody };
  const struct {
    const char* row;
    bool walkerIsTopmost;  // the walker came before the one she passes
    float walkerDy;        // her line below (in front of) or above (behind) the other's feet
    bool walkerWaits;      // she walks to a place of the queue, or on her way out
    Taken taken;
  } rows[] = {
      {"earlier waiting client walks in front", true, 14.0f, true, kWalker},
      {"earlier waiting client walks behind", true, -14.0f, true, kWalker},
      {"later waiting client walks in front", false, 14.0f, true, kStanding},
      {"later waiting client walks behind", false, -14.0f, true, kStanding},
      {"earlier client checking out walks in front", true, 14.0f, false, kNobody},
      {"later client checking out walks behind", false, -14.0f, false, kStanding},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.row);
    PickTable table(pickDrawingDriver());
    if (!table.start()) return;
    const yvo::Array<GClientNode*> waiting = table.waitingClients();
    GClientNode* walker = row.walkerIsTopmost ? waiting[waiting.size() - 1] : waiting[0];
    GClientNode* standing = row.walkerIsTopmost ? waiting[0] : waiting[waiting.size() - 1];
    if (!row.walkerWaits) walker->setClientState(kClientCheckingOut);
    const yvo::Vector2d at = pickFloorOf(standing);
    yvo::Vector2d both;
    ASSERT_TRUE(table.walkUntil(
        walker, yvo::Vector2d(at.x - 90.0f, at.y + row.walkerDy),
        yvo::Vector2d(at.x + 90.0f, at.y + row.walkerDy),
        [&](const yvo::Vector2d& p) { return pickDrawnAt(walker, p) && pickDrawnAt(standing, p); },
        &both));
    EXPECT_FALSE(walker->getPath().empty());  // still on her way
    GClientNode* const expected[] = {walker, standing, nullptr};
    EXPECT_EQ(table.press(both), expected[row.taken]);
  }
}

// Two clients side by side, the earlier one drawn beside the later one's body: where the
// earlier one's pictures are transparent, a press on the later one's body takes the later one.
// Hit over their whole rectangles, the same press took the earlier one.
TEST(LevelPick, APressOnOneBodyTakesHerAndNotANeighboursTransparentRectangle) {
  PickTable drawn(pickDrawingDriver());
  PickTable rectangles(pickRectangleDriver());
  if (!drawn.start() || !rectangles.start()) return;
  const yvo::Array<GClientNode*> a = drawn.waitingClients();
  const yvo::Array<GClientNode*> b = rectangles.waitingClients();
  ASSERT_EQ(a.size(), b.size());
  const uint32_t earlier = a.size() - 1;  // the topmost for the hit search
  const yvo::Vector2d at = pickFloorOf(a[0]);
  ASSERT_EQ(at.x, pickFloorOf(b[0]).x);  // the two days run alike
  yvo::Vector2d point;
  bool found = false;
  for (float dx = 20.0f; dx <= 60.0f && !found; dx += 4.0f) {
    const yvo::Vector2d beside(at.x + dx, at.y - 6.0f);
    drawn.place(a[earlier], beside);
    rectangles.place(b[earlier], beside);
    found = PickTable::findPoint(
        at,
        [&](const yvo::Vector2d& p) {
          return pickDrawnAt(a[0], p) && !pickDrawnAt(a[earlier], p) && pickDrawnAt(b[earlier], p);
        },
        &point);
  }
  ASSERT_TRUE(found);
  EXPECT_EQ(drawn.press(point), a[0]);
  EXPECT_EQ(rectangles.press(point), b[earlier]);
}

// The pick reads the placements of the frame on screen: where a walking client was drawn
// before her last steps, a press takes nobody.
TEST(LevelPick, APressWhereAWalkingClientWasDrawnBeforeHerStepsTakesNobody) {
  PickTable table(pickDrawingDriver());
  if (!table.start()) return;
  const yvo::Array<GClientNode*> waiting = table.waitingClients();
  GClientNode* walker = waiting[0];
  const yvo::Vector2d from = pickFloorOf(walker);
  yvo::Vector2d was;
  ASSERT_TRUE(PickTable::findPoint(
      from, [&](const yvo::Vector2d& p) { return pickDrawnAt(walker, p); }, &was));
  auto nobodyThere = [&](const yvo::Vector2d&) {
    for (GClientNode* client : waiting) {
      if (pickDrawnAt(client, was)) return false;
    }
    return true;
  };
  yvo::Vector2d unused;
  ASSERT_TRUE(table.walkUntil(walker, from, yvo::Vector2d(from.x + 160.0f, from.y - 30.0f),
                              nobodyThere, &unused));
  EXPECT_FALSE(walker->getPath().empty());
  EXPECT_EQ(table.press(was), nullptr);
}

// Presses away from any walk: on a client's drawn body, on her place where no body is drawn,
// and on the follower of a linked pair.
TEST(LevelPick, APressTakesTheClientDrawnThereOrTheNearestOnThePlaceOrThePairsFirst) {
  PickTable table(pickDrawingDriver());
  if (!table.start()) return;
  const yvo::Array<GClientNode*> waiting = table.waitingClients();
  GClientNode* client = waiting[0];
  auto drawnOnlyThere = [&](GClientNode* wanted) {
    return [&, wanted](const yvo::Vector2d& p) {
      for (GClientNode* other : waiting) {
        if (pickDrawnAt(other, p) != (other == wanted)) return false;
      }
      return true;
    };
  };

  yvo::Vector2d body;
  ASSERT_TRUE(PickTable::findPoint(pickFloorOf(client), drawnOnlyThere(client), &body));
  EXPECT_EQ(table.press(body), client);

  // Her place in the queue, just under her feet where nobody is drawn: the queue's places
  // are not among the club's locations, so the press takes nobody.
  yvo::ControlNode* locations = table.level()->getLocationsNode();
  const yvo::Vector2d feet = pickFloorOf(client);
  yvo::Vector2d floor;
  ASSERT_TRUE(PickTable::findPoint(
      feet,
      [&](const yvo::Vector2d& p) {
        return p.y > feet.y + 4.0f && drawnOnlyThere(nullptr)(p) && !locations->findChildAt(p);
      },
      &floor));
  EXPECT_EQ(table.press(floor), nullptr);
  // A client standing on a place of the club waits no more, so no location has anyone to
  // give: a press there never reaches a queue.
  for (uint32_t i = 0; i < locations->getChildCount(); ++i) {
    auto* location = yvo::kind_cast<GLocationNode>(locations->getChild(i));
    if (!location) continue;
    for (GClientNode* other : location->getClients()) {
      EXPECT_NE(other->getState(), kClientWaitingForPlace);
    }
  }

  // A pair, led by the later client: a press on the follower carries the pair from its first,
  // and the one the player took is the follower.
  GClientNode* follower = waiting[1];
  ASSERT_TRUE(client->linkNext(follower));
  yvo::Vector2d onFollower;
  ASSERT_TRUE(PickTable::findPoint(pickFloorOf(follower), drawnOnlyThere(follower), &onFollower));
  GClientNode* primary = nullptr;
  EXPECT_EQ(table.press(onFollower, &primary), client);
  EXPECT_EQ(primary, follower);
}

}  // namespace
}  // namespace plimova
