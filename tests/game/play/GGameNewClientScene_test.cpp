/*
 * Tests the new-client card. Given a client config and a colour count, the card fills its name,
 * description and features texts with dictionary keys built from the client's name, and picks a
 * patience text and state from the patience level. It also places a copy of the client's look in
 * its holder and replays the look's Stand1 pose on a timer. The fixture starts each test with a
 * player, builds the card from the XML in cardText and makes configs with client. Tests that
 * expect a copy call addTemplates before showing the card, because the look comes from the world
 * manager's templates and the card's own manager must hold a collection too.
 */
#include "game/play/GGameNewClientScene.h"

#include <set>

#include "engine/foundation/CRandom.h"
#include "engine/scene/CEngineServices.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "engine/widgets/TextNode.h"
#include "game/level/ClientConfig.h"
#include "game/level/GClientNode.h"
#include "tests/support/CardSceneRig.h"

namespace plimova {
namespace new_client_test {

using testing::nameOf;
using testing::textNode;
using testing::xmlNode;

// The holder's Bounds of 80;120;0 are what the copy's placement is checked against: its x of 40 is
// half the width and its y of 120 is the lower edge. The patience text carries the three states
// the card switches between.
std::string cardText() {
  return xmlNode("GGameNewClientScene", "",
                 xmlNode("ControlNode", "Scene",
                         textNode("NameText") + textNode("DescText") +
                             textNode("PatientText", {"Impatient", "Moderate", "Patient"}) +
                             xmlNode("ControlNode", "FeaturesLabel") + textNode("FeaturesText") +
                             xmlNode("ControlNode", "ClientNode", "", {},
                                     "<vector3d Name=\"Bounds\" Value=\"80;120;0\"/>") +
                             xmlNode("ControlNode", "BackButton")));
}

class GGameNewClientSceneTest : public testing::CardSceneTest {
 protected:
  void SetUp() override { startWithPlayer(); }

  GGameNewClientScene* showCard() {
    return show<GGameNewClientScene>("scenes/GameNewClientScene.zscn", cardText());
  }

  // The name makes the text keys, templateName names the look the copy is made from, and
  // patienceLevel picks the patience text. The default look is the one addTemplates provides.
  yvo::RefPointer<ClientConfig> client(const char* name, int32_t patience,
                                       const char* look = "DancerLook") {
    auto config = yvo::RefPointer<ClientConfig>::adopt(new ClientConfig());
    config->name = nameOf(name);
    config->templateName = nameOf(look);
    config->patienceLevel = patience;
    return config;
  }

  // Template collections for both managers; the world's holds a client look and a plain node.
  void addTemplates() {
    yvo::SceneManager* world = app_->getWorldSceneManager();
    auto worldTemplates = yvo::RefPointer<yvo::TemplateCollectionNode>::adopt(
        new yvo::TemplateCollectionNode(yvo::NodeCreationContext(), nullptr, world));
    // A GClientNode, so the card can copy it; PlainLook below is a plain BaseNode, which the tests
    // expect to yield no copy.
    auto* look = new GClientNode(yvo::NodeCreationContext(), worldTemplates.get(), world);
    look->setName(nameOf("DancerLook"));
    // The look's poses show on its body, a child, as the client's states do.
    auto* body = new yvo::ControlNode(yvo::NodeCreationContext(), look, world);
    body->setName(nameOf("Body"));
    addStates(body, {"Stand", "Stand1"});
    body->release();
    look->release();
    auto* plain = new yvo::BaseNode(yvo::NodeCreationContext(), worldTemplates.get(), world);
    plain->setName(nameOf("PlainLook"));
    plain->release();
    worldTemplates->OnLoaded();
    world->setTemplateCollection(worldTemplates.get());
    // The card's manager gets an empty collection; NoCopyWithoutTheCardManagersTemplates shows
    // that without one no copy is made.
    auto uiTemplates =
        yvo::RefPointer<yvo::TemplateCollectionNode>::adopt(new yvo::TemplateCollectionNode(
            yvo::NodeCreationContext(), nullptr, app_->getUiSceneManager()));
    app_->getUiSceneManager()->setTemplateCollection(uiTemplates.get());
  }
};

TEST_F(GGameNewClientSceneTest, TextsNameTheClientsDictionaryKeys) {
  GGameNewClientScene* card = showCard();
  ASSERT_NE(card, nullptr);
  // For Yogi the keys are the name, then the name with _D and with _F, each wrapped in percent
  // signs.
  card->setClient(client("Yogi", 0).get(), 5);
  EXPECT_EQ(card->getNameText()->getText(), u"%Yogi%");
  EXPECT_EQ(card->getDescText()->getText(), u"%Yogi_D%");
  EXPECT_EQ(card->getFeaturesText()->getText(), u"%Yogi_F%");
  EXPECT_NE(card->getFeaturesLabel(), nullptr);
}

TEST_F(GGameNewClientSceneTest, PatienceLevelPicksTheTextAndState) {
  struct Case {
    int32_t patience;
    const char16_t* text;
    const char* state;
  };
  // Any negative level reads as impatient, zero as moderate and any positive level as patient; the
  // state name matches the text's key suffix.
  const Case cases[] = {{-1, u"%NewClient_Impatient%", "Impatient"},
                        {-7, u"%NewClient_Impatient%", "Impatient"},
                        {0, u"%NewClient_Moderate%", "Moderate"},
                        {1, u"%NewClient_Patient%", "Patient"},
                        {3, u"%NewClient_Patient%", "Patient"}};
  GGameNewClientScene* card = showCard();
  ASSERT_NE(card, nullptr);
  // One card serves every case, so each setClient must overwrite the previous case's text and
  // state.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.patience);
    card->setClient(client("Yogi", c.patience).get(), 5);
    EXPECT_EQ(card->getPatienceText()->getText(), c.text);
    EXPECT_EQ(stateOf(card->getPatienceText()), nameOf(c.state));
  }
}

TEST_F(GGameNewClientSceneTest, ANullClientChangesNothing) {
  GGameNewClientScene* card = showCard();
  ASSERT_NE(card, nullptr);
  // With no client the texts stay empty, the patience text has no state (-1) and no copy is made.
  card->setClient(nullptr, 5);
  EXPECT_TRUE(card->getNameText()->getText().empty());
  EXPECT_EQ(stateOf(card->getPatienceText()), -1);
  EXPECT_EQ(card->getClientCopy(), nullptr);
}

TEST_F(GGameNewClientSceneTest, TheClientCopyStandsCentredOnTheHoldersLowerEdge) {
  addTemplates();
  GGameNewClientScene* card = showCard();
  ASSERT_NE(card, nullptr);
  card->setClient(client("Yogi", 1).get(), 5);
  GClientNode* copy = card->getClientCopy();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->getParent(), card->getClientHolder());
  // Centred on the lower edge: x is 80 / 2 = 40 and y is the full height of 120.
  EXPECT_EQ(copy->getPosition().x, 40.0f);
  EXPECT_EQ(copy->getPosition().y, 120.0f);
  EXPECT_EQ(copy->getPosition().z, 0.0f);
  // With a count of 5 the copy's colour lies in 1 to 5.
  EXPECT_GE(copy->getColor(), 1);
  EXPECT_LE(copy->getColor(), 5);
  EXPECT_EQ(stateOf(child(copy, "Body")), nameOf("Stand"));
  // The timer starts full, which is why the first update plays Stand1 at once.
  EXPECT_EQ(card->getStandTimerMs(), GGameNewClientScene::kStandIntervalMs);
}

TEST_F(GGameNewClientSceneTest, StandOnePlaysAtOnceThenEveryFiveSeconds) {
  addTemplates();
  GGameNewClientScene* card = showCard();
  ASSERT_NE(card, nullptr);
  card->setClient(client("Yogi", 1).get(), 5);
  GClientNode* copy = card->getClientCopy();
  ASSERT_NE(copy, nullptr);
  // The timer already stands at the interval, so 30 ms is enough to play Stand1 and reset it to 0.
  EXPECT_TRUE(card->OnUpdate(30));
  EXPECT_EQ(stateOf(child(copy, "Body")), nameOf("Stand1"));
  EXPECT_EQ(card->getStandTimerMs(), 0.0f);
  // Puts the body back in Stand by hand, so the next Stand1 can be seen.
  child(copy, "Body")->startState(nameOf("Stand"));
  // 166 updates of 30 ms give 4980 ms, just short of five seconds; the next update reaches 5010 ms
  // and plays Stand1.
  for (int32_t i = 0; i < 166; ++i) EXPECT_TRUE(card->OnUpdate(30));
  EXPECT_EQ(stateOf(child(copy, "Body")), nameOf("Stand"));  // 4980 ms
  EXPECT_TRUE(card->OnUpdate(30));
  EXPECT_EQ(stateOf(child(copy, "Body")), nameOf("Stand1"));
}

// The copy wears a colour the kind arrives in that day: the day's first `colors` ones. A day of
// two colours never shows a magenta jogger.
TEST_F(GGameNewClientSceneTest, TheCopyWearsOneOfTheDaysColours) {
  addTemplates();
  GGameNewClientScene* card = showCard();
  ASSERT_NE(card, nullptr);
  // The highest colour worn is the count, capped at 5 (9 gives 5), and a count of 0 still gives
  // colour 1.
  const struct {
    int32_t colors;
    int32_t last;
  } cases[] = {{2, 2}, {3, 3}, {5, 5}, {9, 5}, {0, 1}};
  // A running game's draws vary; the rig's start from a still generator.
  yvo::CEngineServices::getInstance()->getRandom()->seed(2024);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.colors);
    std::set<int32_t> worn;
    // Sixty draws from the seeded generator are expected to show every allowed colour, so the
    // lowest seen is 1 and the highest is the cap.
    for (int32_t draw = 0; draw < 60; ++draw) {
      card->setClient(client("Jogger", 1).get(), c.colors);
      ASSERT_NE(card->getClientCopy(), nullptr);
      worn.insert(card->getClientCopy()->getColor());
    }
    EXPECT_EQ(*worn.begin(), 1);
    EXPECT_EQ(*worn.rbegin(), c.last);
  }
}

TEST_F(GGameNewClientSceneTest, ALookThatIsNoClientLeavesTheCardWithoutACopy) {
  addTemplates();
  GGameNewClientScene* card = showCard();
  ASSERT_NE(card, nullptr);
  // PlainLook exists but is no GClientNode, and Missing is not in the collection at all. Either
  // way the holder stays empty while the texts are still filled.
  for (const char* look : {"PlainLook", "Missing"}) {
    SCOPED_TRACE(look);
    card->setClient(client("Yogi", 1, look).get(), 5);
    EXPECT_EQ(card->getClientCopy(), nullptr);
    EXPECT_EQ(card->getClientHolder()->getChildCount(), 0u);
    EXPECT_EQ(card->getNameText()->getText(), u"%Yogi%");
    // A long update must still be handled when there is no copy to pose.
    EXPECT_TRUE(card->OnUpdate(6000));
  }
}

TEST_F(GGameNewClientSceneTest, NoCopyWithoutTheCardManagersTemplates) {
  addTemplates();
  // Clears only the card manager's collection; the world's still holds DancerLook.
  app_->getUiSceneManager()->setTemplateCollection(nullptr);
  GGameNewClientScene* card = showCard();
  ASSERT_NE(card, nullptr);
  card->setClient(client("Yogi", 1).get(), 5);
  EXPECT_EQ(card->getClientCopy(), nullptr);
}

TEST_F(GGameNewClientSceneTest, ASecondClientReplacesTheFirstCopy) {
  addTemplates();
  GGameNewClientScene* card = showCard();
  ASSERT_NE(card, nullptr);
  card->setClient(client("Yogi", 1).get(), 5);
  card->setClient(client("Runner", 1).get(), 5);
  // The first copy is gone from the holder, not kept beside the second.
  EXPECT_EQ(card->getClientHolder()->getChildCount(), 1u);
  EXPECT_EQ(card->getClientHolder()->getChild(0), card->getClientCopy());
}

TEST_F(GGameNewClientSceneTest, TheBackControlClosesTheCard) {
  yvo::SceneNode* below = top();
  GGameNewClientScene* card = showCard();
  ASSERT_NE(card, nullptr);
  // A click on a plain text is not taken; the back button's is.
  EXPECT_FALSE(click(card, card->getNameText()));
  EXPECT_TRUE(click(card, child(child(card, "Scene"), "BackButton")));
  // A few frames let the card close before the stack is checked.
  frames(5);
  EXPECT_EQ(top(), below);
}

}  // namespace new_client_test
}  // namespace plimova
