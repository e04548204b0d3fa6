/*
 * Tests the logos scene that opens the game. The scene reads its entries from logos/Logos.xml and
 * shows each card on two alternating sprites through Swap states. It counts down each logo's time
 * and lets a click cut a skippable logo short. Once the list is used up, it fades for about a
 * second and then opens the intro. Two recording node types are registered by name and placed in
 * the scene file: sprites that note the Swap states they start, and a full-screen control that
 * counts the presses reaching it. The fixture writes the scene files and two card images, starts
 * the game and runs one frame, so the logos scene is on top. Further cases cover the title and
 * thousands delimiter set from the dictionary, missing scene files of the start, and an image that
 * does not load.
 */
#include "game/menus/GLogosScene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/device/core/CEventInput.h"
#include "engine/device/profiles/CDictionary.h"
#include "engine/foundation/CPropertyBag.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/scene/CEngineServices.h"
#include "engine/scene/NodeFactory.h"
#include "engine/scene/NodeState.h"
#include "engine/widgets/CAtlasTexture.h"
#include "engine/widgets/SpriteNode.h"
#include "game/app/GLogoList.h"
#include "game/widgets/ThousandsDelimiter.h"
#include "tests/support/ShellTestRig.h"

namespace plimova {
namespace {

using testing::ShellTest;

// A sprite that notes every state it is asked to start.
class RecordingSprite : public yvo::SpriteNode {
 public:
  explicit RecordingSprite(const yvo::NodeCreationContext& context, yvo::BaseNode* parent = nullptr,
                           yvo::ISceneManager* sceneManager = nullptr)
      : SpriteNode(context, parent, sceneManager) {}
  yvo::BaseNode* clone(yvo::BaseNode* parent, yvo::ISceneManager* sceneManager) const override {
    return cloneAs<RecordingSprite>(parent, sceneManager);
  }
  using yvo::BaseNode::clone;
  // Keeps only states whose names begin with "Swap", so other states started on the sprite are
  // ignored; the base call still runs, so the sprite behaves as usual.
  void startState(int32_t stateId, yvo::StateFallback fallback, int32_t notifyId) override {
    const std::string name = yvo::NameRegistry::getName(stateId).c_str();
    if (name.compare(0, 4, "Swap") == 0) started.push_back(name);
    SpriteNode::startState(stateId, fallback, notifyId);
  }
  std::vector<std::string> started;
};

// A child control that notes the presses that reach it.
class PressRecorder : public yvo::ControlNode {
 public:
  explicit PressRecorder(const yvo::NodeCreationContext& context, yvo::BaseNode* parent = nullptr,
                         yvo::ISceneManager* sceneManager = nullptr)
      : ControlNode(context, parent, sceneManager) {}
  yvo::BaseNode* clone(yvo::BaseNode* parent, yvo::ISceneManager* sceneManager) const override {
    return cloneAs<PressRecorder>(parent, sceneManager);
  }
  using yvo::BaseNode::clone;
  // Counts before passing the press on, so every press that reaches the child is counted, whatever
  // the base handler returns.
  bool OnMouseDown(yvo::CEventInputMouseLeftDown* event) override {
    ++presses;
    return ControlNode::OnMouseDown(event);
  }
  // Static, so tests can read it without finding the node; the fixture's constructor resets it to
  // 0.
  static int32_t presses;
};
int32_t PressRecorder::presses = 0;

template <typename Node>
yvo::BaseNode* make(const yvo::NodeCreationContext& context) {
  return new Node(context);
}

class GLogosSceneTest : public ShellTest {
 protected:
  // Registration and reset happen in the constructor, before start loads any scene file that names
  // these types; the dictionary is cleared, so strings from an earlier test do not carry over.
  GLogosSceneTest() {
    yvo::NodeFactory* factory = yvo::CEngineServices::getInstance()->getNodeFactory();
    factory->registerNodeClass(u"TestRecordingSprite", &make<RecordingSprite>);
    factory->registerNodeClass(u"TestPressRecorder", &make<PressRecorder>);
    yvo::CEngineServices::getInstance()->getDictionary()->clear();
    PressRecorder::presses = 0;
  }

  void writeScenes() {
    // A 1024 by 768 press recorder covers the whole scene. Logo1 has only Swap, while Logo2 also
    // has Swap0, the state used when the first card swaps in from nothing.
    writeAsset(
        "scenes/LogosScene.zscn",
        "<SceneNode Type=\"GLogosScene\"><SceneNode Type=\"ControlNode\"><Properties>"
        "<string Name=\"Name\" Value=\"Scene\"/><vector3d Name=\"Bounds\" "
        "Value=\"1024;768;0\"/></Properties>"
        "<SceneNode Type=\"TestPressRecorder\"><Properties><vector3d Name=\"Bounds\" "
        "Value=\"1024;768;0\"/></Properties></SceneNode>"
        "<SceneNode Type=\"TestRecordingSprite\"><Properties><string Name=\"Name\" "
        "Value=\"Logo1\"/></Properties><States><State Name=\"Swap\"></State></States>"
        "</SceneNode><SceneNode Type=\"TestRecordingSprite\"><Properties><string "
        "Name=\"Name\" Value=\"Logo2\"/></Properties><States><State Name=\"Swap0\">"
        "</State><State Name=\"Swap\"></State></States></SceneNode></SceneNode></SceneNode>");
    writeAsset("scenes/IntroScene.zscn", testing::introSceneText());
    writeAsset("scenes/MainMenuScene.zscn", testing::mainMenuSceneText());
    writePng("logos/Card1.png", 0xFF2060A0u);
    writePng("logos/Card2.png", 0xFFA06020u);
  }

  void startWith(const std::string& logos) {
    writeScenes();
    writeAsset("logos/Logos.xml", "<Logos>" + logos + "</Logos>");
    ASSERT_TRUE(start()) << log_;
    // The scene appears: its transition ends and the first logo shows.
    frames(1);
    ASSERT_TRUE(isTop(u"GLogosScene"));
    scene_ = static_cast<GLogosScene*>(app_->getUiSceneManager()->getTopScene());
  }

  GLogosScene* scene() const { return scene_; }
  RecordingSprite* sprite(int32_t index) const {
    // Index 1 picks Logo1; any other index picks Logo2.
    return static_cast<RecordingSprite*>(index == 1 ? scene()->getLogo1() : scene()->getLogo2());
  }
  void click() {
    // A left press at 512, 384, the middle of the 1024 by 768 scene, sent through the logos
    // scene's own sendToChildren so its interception applies.
    yvo::CEventInputMouseLeftDown press(512, 384);
    scene()->sendToChildren(1, &press);
  }

  GLogosScene* scene_ = nullptr;
};

TEST_F(GLogosSceneTest, TheFirstLogoSwapsInFromNothingAndLaterOnesSwapBoth) {
  startWith(
      "<Logo Image=\"logos/Card1.png\" Time=\"1500\"/><Logo Image=\"logos/Card2.png\" "
      "Time=\"1500\"/>");
  ASSERT_NE(sprite(1), nullptr);
  ASSERT_NE(sprite(2), nullptr);
  // The first card appears on Logo2 through Swap0, while Logo1 swaps out with Swap.
  EXPECT_EQ(sprite(2)->started, std::vector<std::string>{"Swap0"});
  EXPECT_EQ(sprite(1)->started, std::vector<std::string>{"Swap"});
  ASSERT_NE(sprite(2)->getAtlasTexture(), nullptr);
  yvo::CAtlasTexture* first = sprite(2)->getAtlasTexture();
  // Updating by one ms more than the remaining time ends the first logo.
  scene()->OnUpdate(static_cast<uint32_t>(scene()->getRemaining()) + 1);
  EXPECT_EQ(sprite(2)->started, (std::vector<std::string>{"Swap0", "Swap"}));
  EXPECT_EQ(sprite(1)->started, (std::vector<std::string>{"Swap", "Swap"}));
  // After the swap, Logo1 holds the first card's texture and Logo2 a new one, so the cards
  // alternate between the two sprites.
  EXPECT_EQ(sprite(1)->getAtlasTexture(), first);
  EXPECT_NE(sprite(2)->getAtlasTexture(), first);
}

TEST_F(GLogosSceneTest, ALogoWithoutTimeIsReplacedAtTheNextUpdate) {
  startWith(
      "<Logo Image=\"logos/Card1.png\" Time=\"5000\" Skippable=\"true\"/>"
      "<Logo Image=\"logos/Card2.png\"/><Logo Image=\"logos/Card1.png\" Time=\"5000\"/>");
  // The list reads 2 because the first of the three entries has already been taken for display.
  ASSERT_EQ(app_->getLogoList()->getCount(), 2u);
  click();
  // After the click, one update takes the second entry; it has no time, so its remaining time is
  // 0.
  scene()->OnUpdate(1);
  EXPECT_EQ(app_->getLogoList()->getCount(), 1u);
  EXPECT_EQ(scene()->getRemaining(), 0);
  // The next update replaces it at once with the third entry and its 5000 ms.
  scene()->OnUpdate(1);
  EXPECT_EQ(app_->getLogoList()->getCount(), 0u);
  EXPECT_EQ(scene()->getRemaining(), 5000);
}

TEST_F(GLogosSceneTest, OnlyTheExactTextTrueMakesALogoSkippable) {
  startWith("<Logo Image=\"logos/Card1.png\" Time=\"3000\" Skippable=\"True\"/>");
  // "True" with a capital letter is not the text true, so the logo cannot be skipped.
  EXPECT_FALSE(scene()->isSkippable());
  const int32_t before = scene()->getRemaining();
  click();
  EXPECT_EQ(scene()->getRemaining(), before);
  // The logos scene intercepted the press, so the child underneath never saw it.
  EXPECT_EQ(PressRecorder::presses, 0);
  // Without the logos scene's interception the press would have reached the child.
  yvo::CEventInputMouseLeftDown press(512, 384);
  scene()->ControlNode::sendToChildren(1, &press);
  EXPECT_EQ(PressRecorder::presses, 1);
}

TEST_F(GLogosSceneTest, AClickCutsASkippableLogoShortAndNeverReachesTheChildren) {
  startWith(
      "<Logo Image=\"logos/Card1.png\" Time=\"3000\" Skippable=\"true\"/>"
      "<Logo Image=\"logos/Card2.png\" Time=\"1500\" Skippable=\"false\"/>");
  const int32_t start = scene()->getRemaining();
  scene()->OnUpdate(1000);
  // Time runs down by exactly the elapsed time: 3000 minus 1000 leaves 2000 of the first logo.
  EXPECT_EQ(scene()->getRemaining(), start - 1000);
  EXPECT_EQ(app_->getLogoList()->getCount(), 1u);
  click();
  // A click on a skippable logo sets its remaining time to 0 and clears the skippable flag.
  EXPECT_EQ(scene()->getRemaining(), 0);
  EXPECT_FALSE(scene()->isSkippable());
  scene()->OnUpdate(20);
  EXPECT_EQ(app_->getLogoList()->getCount(), 0u);
  // The 20 ms that end the first logo are not taken from the second one, whose remaining time
  // reads the full 1500.
  EXPECT_EQ(scene()->getRemaining(), 1500);
  EXPECT_FALSE(scene()->isSkippable());
  click();
  // The second logo is not skippable, so the click leaves its time alone.
  EXPECT_EQ(scene()->getRemaining(), 1500);
  // 1499 ms leave 1 ms, so the scene is not yet finished; 2 more ms end it.
  scene()->OnUpdate(1499);
  EXPECT_FALSE(scene()->isFinished());
  scene()->OnUpdate(2);
  EXPECT_TRUE(scene()->isFinished());
  EXPECT_EQ(PressRecorder::presses, 0);
}

TEST_F(GLogosSceneTest, AnEmptyListFadesForOneSecondThenOpensTheIntro) {
  startWith("");
  // With no entries the scene is finished at once, and only the fade remains; after the first
  // frame, between 700 and 1000 ms of it are left.
  EXPECT_TRUE(scene()->isFinished());
  EXPECT_LE(scene()->getRemaining(), 1000);
  EXPECT_GT(scene()->getRemaining(), 700);
  // An update that uses up the fade returns true, and the logos scene stays on top until the next
  // update returns false and the intro follows.
  EXPECT_TRUE(scene()->OnUpdate(scene()->getRemaining()));
  EXPECT_TRUE(isTop(u"GLogosScene"));
  EXPECT_FALSE(scene()->OnUpdate(1));
  EXPECT_TRUE(runUntilTop(u"GIntroScene", 40));
}

// A scene file of the start that cannot be loaded is named once in the log; the start waits
// where it is.
TEST_F(GLogosSceneTest, AMissingSceneFileOfTheStartIsNamedOnceInTheLog) {
  // Each case pairs a removed scene file with the scene that the start keeps waiting on once that
  // file is gone.
  const struct {
    const char* file;
    const char16_t* waiting;
  } cases[] = {
      {"scenes/IntroScene.zscn", u"GLogosScene"},
      {"scenes/MainMenuScene.zscn", u"GIntroScene"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    startWith("");
    std::filesystem::remove(workFolder() + "/assets/" + c.file);
    // The log is cleared after the removal, so only lines from the next 600 frames are counted.
    log_.clear();
    frames(600);
    EXPECT_TRUE(isTop(c.waiting));
    const std::string line = std::string("ERR: Could not load scene: ") + c.file + "\r\n";
    size_t count = 0;
    // Each search starts one character past the last match, so every occurrence of the line is
    // counted once.
    for (size_t at = log_.find(line); at != std::string::npos; at = log_.find(line, at + 1)) {
      ++count;
    }
    EXPECT_EQ(count, 1u) << log_;
    // Stopping between cases lets the next case start the game again from scratch.
    stop();
  }
}

TEST_F(GLogosSceneTest, TheDictionarySetsTheTitleAndTheThousandsDelimiter) {
  writeAsset("strings/Dictionary.xml",
             "<Dictionary><s n=\"TitleName\">Plimova Club</s>"
             "<s n=\"ThousandsDelimiter\">.</s></Dictionary>");
  startWith("");
  // The dictionary's "." becomes the thousands delimiter.
  EXPECT_EQ(getThousandsDelimiter(), u'.');
  EXPECT_EQ(app_->getDevice()->getSettings()->getStringW("TitleCaption"), u"Plimova Club");
  EXPECT_EQ(system_.window(device()->getWindow())->title, u"Plimova Club");
}

TEST_F(GLogosSceneTest, WithoutDictionaryTheDelimiterIsASpace) {
  // The delimiter is first set to a comma, so the check shows that start resets it to a space when
  // there is no dictionary.
  setThousandsDelimiter(u',');
  startWith("");
  EXPECT_EQ(getThousandsDelimiter(), u' ');
  // A missing key reads as the key in percent signs.
  EXPECT_EQ(app_->getDevice()->getSettings()->getStringW("TitleCaption"), u"%TitleName%");
}

TEST_F(GLogosSceneTest, AnEmptyTitleFallsBackToTheGameName) {
  writeAsset("strings/Dictionary.xml", "<Dictionary><s n=\"TitleName\"></s></Dictionary>");
  startWith("");
  // An empty TitleName gives way to the game's own name as the caption.
  EXPECT_EQ(app_->getDevice()->getSettings()->getStringW("TitleCaption"), u"Quelstrand");
}

TEST_F(GLogosSceneTest, AnImageThatDoesNotLoadShowsNothingForItsTime) {
  startWith("<Logo Image=\"logos/Missing.png\" Time=\"3000\"/>");
  // A card that fails to load leaves Logo2 without a texture, but it still swaps in, and the logo
  // keeps its full time.
  EXPECT_EQ(sprite(2)->getAtlasTexture(), nullptr);
  EXPECT_EQ(sprite(2)->started, std::vector<std::string>{"Swap0"});
  EXPECT_GT(scene()->getRemaining(), 1000);
  EXPECT_FALSE(scene()->isFinished());
}

}  // namespace
}  // namespace plimova
