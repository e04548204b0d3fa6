// Every client kind of the built content standing in the first level, drawn by the OpenGL
// driver: each a figure of its own, each seen dancing. Pictures are kept in the preview folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/foundation/NameRegistry.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "engine/video/CSoftwareImage.h"
#include "engine/widgets/SpriteNode.h"
#include "game/level/ClientConfig.h"
#include "game/level/ClientWishList.h"
#include "game/level/GClientNode.h"
#include "game/level/GGameLevelScene.h"
#include "game/level/GLocationNode.h"
#include "game/level/ObjectConfigurations.h"
#include "tests/support/LevelHarness.h"
#include "tests/tools/SceneShotRig.h"

namespace plimova {
namespace level_client_kinds {

using testing::LevelHarness;
using testing::SceneShotRig;

const char* const kKinds[] = {"Newbie", "Jogger",    "StreetDancer", "Chatter",
                              "HipHop", "Tecktonik", "Cwalk",        "Trendsetter"};
const char* const kDances[] = {"Dance1", "Dance2", "Dance3"};

int32_t nameOf(const std::string& text) {
  return yvo::NameRegistry::intern(yvo::String(text.c_str()));
}

struct Box {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
};

Box boxOf(const yvo::SpriteNode* sprite) {
  const yvo::BatchQuad& quad = sprite->getQuad();
  float left = quad.vertices[0].x, top = quad.vertices[0].y, right = left, bottom = top;
  for (const yvo::Vertex2D& v : quad.vertices) {
    left = std::min(left, v.x);
    top = std::min(top, v.y);
    right = std::max(right, v.x);
    bottom = std::max(bottom, v.y);
  }
  return Box{int32_t(left), int32_t(top), int32_t(right), int32_t(bottom)};
}

// Mean colour of the box in the frame, each channel.
std::vector<double> meanOf(const yvo::CSoftwareImage& frame, const Box& box) {
  std::vector<double> mean(3, 0.0);
  double count = 0;
  for (int32_t y = std::max(box.top, 0); y < std::min(box.bottom, int32_t(frame.getHeight()));
       ++y) {
    for (int32_t x = std::max(box.left, 0); x < std::min(box.right, int32_t(frame.getWidth()));
         ++x) {
      const yvo::Color pixel = frame.getPixel(uint32_t(x), uint32_t(y));
      mean[0] += pixel.getRed();
      mean[1] += pixel.getGreen();
      mean[2] += pixel.getBlue();
      ++count;
    }
  }
  for (double& channel : mean) channel /= count > 0 ? count : 1;
  return mean;
}

// Pixels of the box that differ between two frames by more than a shade.
int32_t changedPixels(const yvo::CSoftwareImage& a, const yvo::CSoftwareImage& b, const Box& box) {
  int32_t changed = 0;
  for (int32_t y = std::max(box.top, 0); y < std::min(box.bottom, int32_t(a.getHeight())); ++y) {
    for (int32_t x = std::max(box.left, 0); x < std::min(box.right, int32_t(a.getWidth())); ++x) {
      if (SceneShotRig::distance(a.getPixel(uint32_t(x), uint32_t(y)),
                                 b.getPixel(uint32_t(x), uint32_t(y)).color & 0xFFFFFFu) > 40)
        ++changed;
    }
  }
  return changed;
}

class LevelClientKindsDisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    SceneShotRig::registerAllGameClasses();
    rig_.open({});
    ASSERT_TRUE(rig_.driver);
    harness_.reset(new LevelHarness(YVO_ASSETS_DIR, rig_.driver.get()));
    // Only the frames taken are looked at: the others are gathered, one in four drawn.
    harness_->drawOneFrameIn(4);
    ASSERT_TRUE(harness_->start(1)) << harness_->getError();
  }

  // A client of the kind as a wave brings it in, wishing to dance, standing at the point.
  GClientNode* arrive(const std::string& kind, float x, float y, int32_t color) {
    GGameLevelScene* level = harness_->getLevel();
    yvo::TemplateCollectionNode* templates = harness_->getWorldManager()->getTemplateCollection();
    ClientConfig* config = level->getObjectConfigurations()->findClient(nameOf(kind));
    auto* source = config
                       ? yvo::kind_cast<GClientNode>(templates->findTemplate(config->templateName))
                       : nullptr;
    if (!source) return nullptr;
    auto client = yvo::RefPointer<GClientNode>::adopt(
        yvo::kind_cast<GClientNode>(source->clone(nullptr, nullptr)));
    client->setName(nameOf("Shown" + kind));
    client->setVisible(true);
    client->OnPostSceneNodeInit(templates);
    auto tree = yvo::RefPointer<ClientWishList>::adopt(new ClientWishList());
    auto group = yvo::RefPointer<ClientWishList>::adopt(new ClientWishList());
    auto item = yvo::RefPointer<ClientWishList>::adopt(new ClientWishList());
    item->name = nameOf("Dance");
    group->addChild(item);
    tree->addChild(group);
    client->setClientData(config, nullptr, tree.get());
    client->setParent(level->getCharactersNode());
    client->setColor(color);
    client->setLevelScene(level);
    client->setPosition(yvo::Vector3d(x, y, y + 0.1f * x));
    return client.get();
  }

  yvo::RefPointer<yvo::CSoftwareImage> frameAfter(uint32_t ms) {
    harness_->run({}, harness_->getTime() + ms);
    if (!harness_->drawFrame(rig_.driver.get())) return nullptr;
    return yvo::RefPointer<yvo::CSoftwareImage>::adopt(rig_.driver->takeScreenshot());
  }

  SceneShotRig rig_;
  std::unique_ptr<LevelHarness> harness_;
};

TEST_F(LevelClientKindsDisplay, EveryKindIsAFigureOfItsOwnAndIsSeenDancing) {
  std::vector<GClientNode*> clients;
  for (size_t i = 0; i < sizeof(kKinds) / sizeof(kKinds[0]); ++i) {
    // A row along the front of the floor, clear of the pads and the queue.
    GClientNode* client = arrive(kKinds[i], 150.0f + 105.0f * float(i), 720.0f, 1 + int32_t(i % 5));
    ASSERT_NE(client, nullptr) << kKinds[i];
    client->setState(nameOf(kDances[i % 3]));
    clients.push_back(client);
  }
  auto first = frameAfter(100);
  ASSERT_TRUE(first);
  SceneShotRig::keep(first.get(), "ClientKinds");
  std::vector<Box> heads, figures;
  for (GClientNode* client : clients) {
    heads.push_back(
        boxOf(yvo::kind_cast<yvo::SpriteNode>(client->findChildByName(nameOf("Head"), 1))));
    figures.push_back(
        boxOf(yvo::kind_cast<yvo::SpriteNode>(client->findChildByName(nameOf("Figure"), 1))));
  }
  auto later = frameAfter(160);
  ASSERT_TRUE(later);
  SceneShotRig::keep(later.get(), "ClientKindsLater");
  for (size_t i = 0; i < clients.size(); ++i) {
    SCOPED_TRACE(kKinds[i]);
    // The head alone moves by many pixels between two moments of the dance.
    EXPECT_GT(changedPixels(*first, *later, heads[i]), 60);
    // No two kinds look alike: their heads or their legs differ in colour.
    const std::vector<double> head = meanOf(*first, heads[i]);
    Box legs = figures[i];
    legs.top = legs.bottom - (legs.bottom - legs.top) / 3;
    const std::vector<double> leg = meanOf(*first, legs);
    for (size_t j = 0; j < i; ++j) {
      const std::vector<double> otherHead = meanOf(*first, heads[j]);
      Box otherLegs = figures[j];
      otherLegs.top = otherLegs.bottom - (otherLegs.bottom - otherLegs.top) / 3;
      const std::vector<double> otherLeg = meanOf(*first, otherLegs);
      double apart = 0;
      for (int c = 0; c < 3; ++c) {
        apart = std::max(apart, std::abs(head[c] - otherHead[c]));
        apart = std::max(apart, std::abs(leg[c] - otherLeg[c]));
      }
      EXPECT_GT(apart, 12.0) << "looks like " << kKinds[j];
    }
  }
}

// The abilities as a player sees them on the pads: kept for a person to look at.
TEST_F(LevelClientKindsDisplay, AbilitiesShowOnThePads) {
  GGameLevelScene* level = harness_->getLevel();
  GLocationNode* pads[2] = {nullptr, nullptr};
  for (GLocationNode* location : level->getLocations()) {
    if (location->getName() == nameOf("DancePad1")) pads[0] = location;
    if (location->getName() == nameOf("DancePad2")) pads[1] = location;
  }
  ASSERT_TRUE(pads[0] && pads[1]);
  const char* const pairs[][2] = {{"Newbie", "StreetDancer"}, {"Jogger", "Chatter"},
                                  {"Cwalk", "Chatter"},       {"Newbie", "Tecktonik"},
                                  {"Jogger", "HipHop"},       {"StreetDancer", "Trendsetter"}};
  for (const auto& pair : pairs) {
    SCOPED_TRACE(std::string(pair[0]) + " beside " + pair[1]);
    std::vector<GClientNode*> placed;
    for (int32_t side = 0; side < 2; ++side) {
      GClientNode* client = arrive(pair[side], 500.0f, 700.0f, 1 + side);
      ASSERT_NE(client, nullptr);
      harness_->run({}, harness_->getTime() + 40);
      if (side == 0) client->addHearts(-2.0f);
      client->enterLocation(pads[side]);
      client->placeOnDancePad(pads[side]);
      placed.push_back(client);
    }
    // Long enough for a talker to start.
    auto frame = frameAfter(4200);
    ASSERT_TRUE(frame);
    SceneShotRig::keep(frame.get(), std::string("ClientAbility") + pair[1] + "Beside" + pair[0]);
    for (GClientNode* client : placed) {
      client->enterLocation(nullptr);
      client->setParent(nullptr);
    }
    harness_->run({}, harness_->getTime() + 600);
  }
}

}  // namespace level_client_kinds
}  // namespace plimova
