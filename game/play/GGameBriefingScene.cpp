/*
 * Fills the briefing card for the active player's level. OnLoaded binds the title, the story text
 * and the Money text inside each of the three goal nodes. The first forward entry into the scene
 * calls fillTexts, which derives the act number from the player's "LevelIndex" and reads the medal
 * money goals from the level table. The back button returns through the scene's back states.
 */
#include "game/play/GGameBriefingScene.h"

#include "engine/device/profiles/CDictionary.h"
#include "engine/device/profiles/CProfile.h"
#include "engine/foundation/MathUtils.h"
#include "engine/scene/CEventNode.h"
#include "engine/widgets/TextNode.h"
#include "game/app/GApplication.h"
#include "game/level/LevelConfig.h"
#include "game/level/LevelsConfiguration.h"
#include "game/widgets/SceneLookups.h"

namespace plimova {

namespace {

void setMoney(yvo::TextNode* text, float amount) {
  // The float amount is turned into an int with saturateToInt before it is formatted as money. A
  // null text node is skipped.
  if (text) text->setText(moneyText(yvo::saturateToInt(amount)));
}

}  // namespace

GGameBriefingScene::GGameBriefingScene(const yvo::NodeCreationContext& context,
                                       yvo::BaseNode* parent, yvo::ISceneManager* sceneManager)
    : GBaseSceneNode(context, parent, sceneManager) {}

GGameBriefingScene::~GGameBriefingScene() = default;

const yvo::WString& GGameBriefingScene::className() {
  static const yvo::WString* name = new yvo::WString(u"GGameBriefingScene");
  return *name;
}

yvo::BaseNode* GGameBriefingScene::create(const yvo::NodeCreationContext& context) {
  return new GGameBriefingScene(context);
}

yvo::BaseNode* GGameBriefingScene::clone(yvo::BaseNode* parent,
                                         yvo::ISceneManager* sceneManager) const {
  return cloneAs<GGameBriefingScene>(parent, sceneManager);
}

const yvo::WString& GGameBriefingScene::getClassName() const {
  return className();
}

const yvo::WString& GGameBriefingScene::getTypeName() const {
  return className();
}

void GGameBriefingScene::OnLoaded() {
  yvo::BaseNode* scene = directChild(this, "Scene");
  titleText_ = directChildOfKind<yvo::TextNode>(scene, "TitleText");
  descText_ = directChildOfKind<yvo::TextNode>(scene, "DescText");
  // Each goal's Money text lives inside its own goal node, so all three share the name "Money".
  bronzeMoneyText_ = directChildOfKind<yvo::TextNode>(directChild(scene, "BronzeGoal"), "Money");
  silverMoneyText_ = directChildOfKind<yvo::TextNode>(directChild(scene, "SilverGoal"), "Money");
  goldMoneyText_ = directChildOfKind<yvo::TextNode>(directChild(scene, "GoldGoal"), "Money");
}

bool GGameBriefingScene::OnSceneTransitionBegin(yvo::CEventNodeSceneTransitionBegin* event) {
  // An entry already handled by the base skips the filling.
  if (GBaseSceneNode::OnSceneTransitionBegin(event)) return true;
  // Filled when first shown only: a return from a scene above keeps the card as it is.
  if (event->toScene == this && event->forward) fillTexts();
  // Every transition that reaches this point counts as handled.
  return true;
}

void GGameBriefingScene::fillTexts() {
  yvo::CProfile* player = activePlayer();
  // With no active player the index reads as 0.
  const uint32_t levelIndex = player ? static_cast<uint32_t>(player->getInt("LevelIndex")) : 0u;
  // "LevelIndex" is 1-based. An index of 0 wraps position to the largest uint32_t, and the size
  // check below then rejects it.
  const uint32_t position = levelIndex - 1u;
  yvo::WString actNumber;
  // Acts hold 11 levels each. For example, LevelIndex 13 gives position 12 and the act number
  // "2.2".
  actNumber.append(position / 11u + 1u);
  actNumber.append(u".");
  actNumber.append(position % 11u + 1u);

  yvo::CDictionary* dictionary = gameDictionary();
  if (titleText_ && dictionary) {
    // The act number is the only argument given to "Map_Level"; the other three are empty.
    titleText_->setText(dictionary->formatText("Map_Level", actNumber, yvo::WString(),
                                               yvo::WString(), yvo::WString()));
  }
  // The story is a dictionary key built from the act number, such as "%Briefing2.2%".
  if (descText_) descText_->setText(u"%Briefing" + actNumber + "%");

  GApplication* application = GApplication::getInstance();
  LevelsConfiguration* levels = application ? application->getLevelConfigurations() : nullptr;
  // With no level table, or a position past its end, the goal texts keep their earlier values.
  if (!levels || position >= levels->levels.size()) return;
  const LevelConfig* level = levels->levels[position].get();
  if (!level) return;
  // Bronze, silver and gold take the level's target, expert and master money.
  setMoney(bronzeMoneyText_, level->targetMoney);
  setMoney(silverMoneyText_, level->targetExpertMoney);
  setMoney(goldMoneyText_, level->targetMasterMoney);
}

bool GGameBriefingScene::OnClickFinishedNotify(yvo::CEventNodeClickFinishedNotify* event) {
  if (GBaseSceneNode::OnClickFinishedNotify(event)) return true;
  if (!event->node || event->node->getName() != nameId("BackButton")) return false;
  goBack(0, stateNavBackFrom(), stateNavBackTo());
  return true;
}

}  // namespace plimova
