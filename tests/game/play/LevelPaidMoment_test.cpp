// The moment a client of the built first level pays, in the running game: served with the
// mouse through the game window, clicked once her dance is paid for, she leaves the money
// text and a burst of coins where she stands, and the HUD's money rises by what she paid.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/device/profiles/CProfile.h"
#include "engine/device/profiles/CProfileManager.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/scene/CEngineServices.h"
#include "engine/scene/ControlNode.h"
#include "engine/scene/NodeFactory.h"
#include "engine/scene/SceneManager.h"
#include "engine/video/CSoftwareImage.h"
#include "engine/widgets/SpriteNode.h"
#include "engine/widgets/TextNode.h"
#include "game/content/GContentContract.h"
#include "game/level/GClientNode.h"
#include "game/level/GGameLevelScene.h"
#include "game/level/GHeroNode.h"
#include "game/level/GLocationNode.h"
#include "game/level/ResourceConfig.h"
#include "game/play/GGamePlayScene.h"
#include "game/play/GLoadingLevelScene.h"
#include "game/program/GameClassRegistry.h"
#include "platform/Window.h"
#include "tests/support/FakeDriverTexture.h"
#include "tests/support/ShellTestRig.h"
#include "tests/support/TextBoxCheck.h"

namespace plimova {
namespace {

using yvo::platform::WindowMessage;

int32_t paidName(const char* text) {
  return yvo::NameRegistry::intern(yvo::String(text));
}

std::string narrow(const yvo::WString& text) {
  std::string result;
  for (uint32_t i = 0; i < text.size(); ++i) {
    result += text[i] < 0x80 ? static_cast<char>(text[i]) : '?';
  }
  return result;
}

// The amount a money text shows ("$1,250", "+ $40"); -1 without a digit.
int32_t amountOf(const std::string& text) {
  std::string digits;
  for (char c : text) {
    if (c >= '0' && c <= '9') digits += c;
  }
  return digits.empty() ? -1 : std::atoi(digits.c_str());
}

yvo::BaseNode* child(yvo::BaseNode* parent, const char* name) {
  return parent ? parent->findChildByName(paidName(name), 1) : nullptr;
}

// A texture that keeps the pixels it was made from: the level hits a client or a place where
// its picture is opaque, so clicks need them.
class PixelTexture : public yvo::test::FakeDriverTexture {
 public:
  explicit PixelTexture(yvo::CSoftwareImage* image)
      : FakeDriverTexture(image->getColorFormat(), image->getWidth(), image->getHeight()),
        image_(yvo::RefPointer<yvo::CSoftwareImage>::retain(image)) {}
  yvo::CSoftwareImage* getSourceImage() const override { return image_.get(); }

 private:
  yvo::RefPointer<yvo::CSoftwareImage> image_;
};

class HitTestingStandIn : public testing::StandInOpenGLDriver {
 public:
  using StandInOpenGLDriver::StandInOpenGLDriver;
  yvo::IDriverTexture* createTextureFromImage(yvo::CSoftwareImage* image) override {
    return image ? new PixelTexture(image) : nullptr;
  }
};

yvo::IVideoDriver* createHitTestingStandIn(const yvo::CDeviceParameters& parameters,
                                           yvo::IFilesManager*, yvo::platform::WindowId) {
  return new HitTestingStandIn(parameters);
}

class LevelPaidMomentTest : public testing::ShellTest {
 protected:
  LevelPaidMomentTest() {
    yvo::CYVODeviceWin32::setOpenGLDriverCreator(&createHitTestingStandIn);
    std::filesystem::copy(YVO_ASSETS_DIR, workFolder() + "/assets",
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
  }
  ~LevelPaidMomentTest() override { stop(); }

  yvo::SceneNode* top() const { return app_->getUiSceneManager()->getTopScene(); }

  // The first level shown in the play scene with its day running, its cards closed: the
  // start-up has loaded the pictures, texts and templates, and the menu opens the level.
  void playFirstLevel() {
    ASSERT_TRUE(start()) << log_;
    yvo::CProfileManager* profiles = device()->getProfileManager();
    ASSERT_TRUE(profiles->addProfile(u"Tester"));
    ASSERT_TRUE(profiles->setActiveProfile(0));
    profiles->getActiveProfile()->setInt("LevelIndex", 1);
    profiles->getActiveProfile()->setBool("ShowTutorialOn", false);
    // This player carries her clients in drag mode: press, move, release.
    profiles->getActiveProfile()->setBool("DragViaClick", false);
    ASSERT_TRUE(runUntilTop(u"GMainMenuScene", 3000)) << log_;
    ASSERT_NE(top()->showModalFromFile(u"scenes/LoadingLevelScene.zscn", false, -1, -1), nullptr);
    for (int32_t i = 0; i < 300 && !yvo::kind_cast<GGamePlayScene>(top()); ++i) frames(1);
    play = yvo::kind_cast<GGamePlayScene>(top());
    ASSERT_NE(play, nullptr) << log_;
    level = play->getLevelScene();
    ASSERT_NE(level, nullptr);
    for (int32_t i = 0; i < 100; ++i) {
      if (top() != play && !app_->getUiSceneManager()->isInTransition(top())) top()->goBack(0);
      frames(1);
    }
    ASSERT_EQ(top(), play);
    // Clicks are aimed in the level's own space: it stands where the window shows it.
    ASSERT_EQ(level->getAbsoluteTransform()[12], 0.0f);
    ASSERT_EQ(level->getAbsoluteTransform()[13], 0.0f);
  }

  void mouse(WindowMessage message, int32_t x, int32_t y) {
    system_.inject(
        yvo::platform::Message{device()->getWindow(), message, 0, yvo::platform::packPoint(x, y)});
  }

  void click(const yvo::Vector2d& at) {
    const int32_t x = int32_t(at.x), y = int32_t(at.y);
    mouse(WindowMessage::MouseMove, x, y);
    mouse(WindowMessage::LeftButtonDown, x, y);
    frames(2);
    mouse(WindowMessage::LeftButtonUp, x, y);
    frames(1);
  }

  void drag(const yvo::Vector2d& from, const yvo::Vector2d& to) {
    mouse(WindowMessage::MouseMove, int32_t(from.x), int32_t(from.y));
    mouse(WindowMessage::LeftButtonDown, int32_t(from.x), int32_t(from.y));
    frames(2);
    mouse(WindowMessage::MouseMove, int32_t((from.x + to.x) / 2), int32_t((from.y + to.y) / 2));
    frames(2);
    mouse(WindowMessage::MouseMove, int32_t(to.x), int32_t(to.y));
    frames(2);
    mouse(WindowMessage::LeftButtonUp, int32_t(to.x), int32_t(to.y));
    frames(1);
  }

  // A point of her figure the level answers with her; false when none is free of others.
  bool pointOn(GClientNode* client, yvo::Vector2d& point) const {
    yvo::ControlNode* characters = level->getCharactersNode();
    const yvo::Vector3d& at = client->getPosition();
    for (float up : {60.0f, 45.0f, 75.0f, 90.0f, 30.0f}) {
      point = yvo::Vector2d(at.x, at.y - up);
      if (level->findChildAt(point) == characters && characters->findChildAt(point) == client)
        return true;
    }
    return false;
  }

  bool pointOn(GLocationNode* location, yvo::Vector2d& point) const {
    yvo::ControlNode* locations = level->getLocationsNode();
    const yvo::Vector3d& at = location->getPosition();
    for (float up : {10.0f, 30.0f, 45.0f, 0.0f, 60.0f, 80.0f}) {
      point = yvo::Vector2d(at.x, at.y - up);
      if (locations->findChildAt(point) == location) return true;
    }
    return false;
  }

  // One step of serving the first client who came, as a player would: onto a free pad, a
  // click when she waits for the heroine, the item she asks for fetched and handed over.
  // False once she waits to pay.
  bool serve(GClientNode* client) {
    yvo::Vector2d at;
    switch (client->getState()) {
      case kClientCheckingOut:
        return false;
      case kClientWaitingForPlace:
        for (GLocationNode* pad : level->getLocations()) {
          yvo::Vector2d to;
          if (pad->canAcceptClient(client) && client->wantsServiceAt(pad) && pointOn(client, at) &&
              pointOn(pad, to)) {
            drag(at, to);
            break;
          }
        }
        break;
      case kClientAtLocation:
        if (!visitQueuedFor(client) && pointOn(client, at)) click(at);
        break;
      case kClientWantsItem: {
        const ResourceConfig* wanted = client->getWantedResource();
        if (!wanted || visitQueuedFor(client)) break;
        bool inHand = false;
        for (int32_t hand : level->getHero()->getHands()) inHand = inHand || hand == wanted->name;
        GLocationNode* source = level->findLocationWithResource(wanted);
        if (!source) source = level->findLocationOfferingItem(wanted);
        if (inHand && pointOn(client, at)) {
          click(at);
        } else if (!inHand && source && level->getHero()->getVisits().empty() &&
                   pointOn(source, at)) {
          click(at);
        }
        break;
      }
      default:
        break;
    }
    frames(10);
    return true;
  }

  bool visitQueuedFor(GClientNode* client) const {
    for (const StaffVisit& visit : level->getHero()->getVisits()) {
      if (visit.target == client->getName()) return true;
    }
    return false;
  }

  GClientNode* firstClient() const {
    yvo::ControlNode* characters = level->getCharactersNode();
    for (uint32_t i = 0; characters && i < characters->getChildCount(); ++i) {
      auto* client = yvo::kind_cast<GClientNode>(characters->getChild(i));
      if (client && client->getLocation() && client->getState() != kClientLeaving) return client;
    }
    return nullptr;
  }

  // The money effects floating in the level and the coin bursts over it.
  std::vector<yvo::BaseNode*> moneyEffects() const {
    std::vector<yvo::BaseNode*> found;
    yvo::BaseNode* holder = level->getEffectsHolder();
    for (uint32_t i = 0; holder && i < holder->getChildCount(); ++i) {
      if (holder->getChild(i)->getName() == paidName(content::kMoneyEffect))
        found.push_back(holder->getChild(i));
    }
    return found;
  }

  std::vector<yvo::BaseNode*> coinBursts() const {
    std::vector<yvo::BaseNode*> found;
    yvo::BaseNode* popups = child(child(play, "Scene"), "PopupsLayer");
    for (uint32_t i = 0; popups && i < popups->getChildCount(); ++i) {
      if (popups->getChild(i)->getName() == paidName(content::kMoneySpawnerEffect))
        found.push_back(popups->getChild(i));
    }
    return found;
  }

  int32_t hudMoney() const {
    auto* text = yvo::kind_cast<yvo::TextNode>(
        child(child(child(child(play, "Scene"), "GameMenu"), "Money"), "MoneyText"));
    return text ? amountOf(narrow(text->getDisplayedText())) : -1;
  }

  GGamePlayScene* play = nullptr;
  GGameLevelScene* level = nullptr;
};

TEST_F(LevelPaidMomentTest, APaymentShowsTheMoneyAndCoinsAtTheClientAndRaisesTheHud) {
  playFirstLevel();
  if (HasFatalFailure()) return;
  GClientNode* client = nullptr;
  for (int32_t i = 0; i < 1000 && !client; ++i) {
    client = firstClient();
    frames(5);
  }
  ASSERT_NE(client, nullptr) << "nobody came";
  const int32_t name = client->getName();
  for (int32_t i = 0; i < 600 && serve(client); ++i) {
    ASSERT_EQ(level->findClient(name), client) << "she left unserved";
    ASSERT_NE(client->getState(), kClientLeaving) << "she left unserved";
  }
  ASSERT_EQ(client->getState(), kClientCheckingOut) << "she never came to pay";
  // What was earned before has arrived: the payment alone moves the HUD from here.
  for (int32_t i = 0; i < 300 && !(moneyEffects().empty() && coinBursts().empty()); ++i) frames(1);
  ASSERT_TRUE(moneyEffects().empty() && coinBursts().empty());
  const int32_t before = hudMoney();
  ASSERT_GE(before, 0);
  EXPECT_EQ(float(before), std::round(level->getMoney(GGameLevelScene::kMoneySlotCount)));

  yvo::Vector2d at;
  ASSERT_TRUE(pointOn(client, at));
  click(at);
  // The heroine walks over and takes the money.
  for (int32_t i = 0; i < 500 && moneyEffects().empty(); ++i) frames(1);
  const std::vector<yvo::BaseNode*> texts = moneyEffects();
  ASSERT_EQ(texts.size(), 1u) << "no money text at the payment";
  const std::vector<yvo::BaseNode*> bursts = coinBursts();
  ASSERT_EQ(bursts.size(), 1u) << "no coins at the payment";
  ASSERT_EQ(level->findClient(name), client);

  // Both stand at her: over her figure, about her width from her feet.
  const yvo::Vector3d& feet = client->getPosition();
  for (yvo::BaseNode* effect : {texts[0], bursts[0]}) {
    SCOPED_TRACE(yvo::NameRegistry::getName(effect->getName()).c_str());
    EXPECT_NEAR(effect->getPosition().x, feet.x, 80.0f);
    EXPECT_GT(effect->getPosition().y, feet.y - 260.0f);
    EXPECT_LT(effect->getPosition().y, feet.y + 20.0f);
  }
  auto* money = yvo::kind_cast<yvo::TextNode>(child(child(texts[0], "Holder"), "Money"));
  ASSERT_NE(money, nullptr);
  const std::string shown = narrow(money->getDisplayedText());
  const int32_t paid = amountOf(shown);
  EXPECT_GT(paid, 0) << shown;
  EXPECT_NE(shown.find('$'), std::string::npos) << shown;
  // The coins are drawn: pictures, shown, not faded out.
  int32_t coins = 0;
  for (uint32_t i = 0; i < bursts[0]->getChildCount(); ++i) {
    auto* coin = yvo::kind_cast<yvo::SpriteNode>(bursts[0]->getChild(i));
    if (coin && coin->isVisible() && coin->getAtlasTexture() &&
        coin->getAbsoluteColor().getAlpha() > 0)
      ++coins;
  }
  EXPECT_GE(coins, 3);
  // Every text of the screen at that moment in its place: the HUD's and the money text.
  const auto faults = yvo::testing::TextBoxCheck(1024, 768).check(play);
  EXPECT_TRUE(faults.empty()) << yvo::testing::TextBoxCheck::describe("GamePlay", faults);

  // The text stays to be read and the coins fly up to the HUD, which then counts her money;
  // then both are gone. Times are the world's, as its updates pass them.
  uint32_t textMs = 0, coinsMs = 0;
  for (uint32_t ms = 0; ms < 8000;) {
    frames(1);
    ms += app_->getLastElapsedMs();
    if (!moneyEffects().empty()) textMs = ms;
    if (!coinBursts().empty()) coinsMs = ms;
  }
  EXPECT_GE(textMs, 800u) << "the money text is gone before it can be read";
  EXPECT_LE(textMs, 3000u) << "the money text stays";
  EXPECT_GE(coinsMs, 800u) << "the coins are gone before they fly";
  EXPECT_LE(coinsMs, 3000u) << "the coins stay";
  EXPECT_EQ(hudMoney(), before + paid);
  EXPECT_EQ(float(hudMoney()), std::round(level->getMoney(GGameLevelScene::kMoneySlotCount)));
}

}  // namespace
}  // namespace plimova
