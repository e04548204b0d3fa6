/*
 * Results screen for a finished level. When a transition reaches it, it reads stars, time, hearts,
 * clients and the per-slot money from the level it holds. It writes them into the text nodes and
 * counters found once in OnLoaded, and sets the medal state on both the inner Scene node and the
 * scene itself. Clicks lead to the map, to a replay of the same level, or onward through goNext.
 * goNext either leaves for the main menu to play the final credits, or returns to the map and may
 * show an act's comic on top.
 */
#include "game/play/GLevelCompletedScene.h"

#include "engine/device/profiles/CProfile.h"
#include "engine/foundation/CRandom.h"
#include "engine/foundation/MathUtils.h"
#include "engine/scene/CEngineServices.h"
#include "engine/scene/CEventNode.h"
#include "engine/widgets/TextNode.h"
#include "game/app/GApplication.h"
#include "game/content/GContentContract.h"
#include "game/level/GGameLevelScene.h"
#include "game/level/LevelConfig.h"
#include "game/play/SceneTypes.h"
#include "game/widgets/GCounterTextNode.h"
#include "game/widgets/SceneLookups.h"

namespace plimova {

namespace {

// Scene type ids the controls return to.

// Money slots of the level.
enum MoneySlot : int32_t {
  // Indices into GLevelResultValues::money, in the order readResults copies getMoney(0) through
  // getMoney(6).
  kCheckout = 0,
  kColorMatch = 1,
  kChain = 2,
  kSwap = 3,
  kRecycle = 4,
  kBoost = 5,
  kTotal = 6,
};

void setEnd(GCounterTextNode* counter, int32_t value) {
  if (counter) counter->setEndValue(value);
}

// Money and hearts arrive as floats; saturateToInt turns them into ints before they reach a
// counter.
void setEnd(GCounterTextNode* counter, float value) {
  setEnd(counter, yvo::saturateToInt(value));
}

void setGrouped(yvo::TextNode* text, float value) {
  if (text) text->setText(groupedNumber(yvo::saturateToInt(value)));
}

// A part of a money row reads as money, as the row above it does.
void setMoney(yvo::TextNode* text, float value) {
  if (text) text->setText(moneyText(yvo::saturateToInt(value)));
}

uint32_t nextRandom() {
  yvo::CRandom* random = yvo::CEngineServices::getInstance()->getRandom();
  // Without a random service this is 0, so the greeting is always 1 and the fail text is always 1.
  return random ? random->nextUInt() : 0u;
}

}  // namespace

GLevelCompletedScene::GLevelCompletedScene(const yvo::NodeCreationContext& context,
                                           yvo::BaseNode* parent, yvo::ISceneManager* sceneManager)
    : GBaseSceneNode(context, parent, sceneManager) {}

GLevelCompletedScene::~GLevelCompletedScene() {
  // Releases the level reference this scene holds.
  levelScene_ = nullptr;
}

const yvo::WString& GLevelCompletedScene::className() {
  static const yvo::WString* name = new yvo::WString(u"GLevelCompletedScene");
  return *name;
}

yvo::BaseNode* GLevelCompletedScene::create(const yvo::NodeCreationContext& context) {
  return new GLevelCompletedScene(context);
}

yvo::BaseNode* GLevelCompletedScene::clone(yvo::BaseNode* parent,
                                           yvo::ISceneManager* sceneManager) const {
  return cloneAs<GLevelCompletedScene>(parent, sceneManager);
}

const yvo::WString& GLevelCompletedScene::getClassName() const {
  return className();
}

const yvo::WString& GLevelCompletedScene::getTypeName() const {
  return className();
}

void GLevelCompletedScene::OnLoaded() {
  yvo::BaseNode* scene = directChild(this, "Scene");
  greetingText_ = directChildOfKind<yvo::TextNode>(scene, "GreatingText");
  solveTimeCounter_ = directChildOfKind<GCounterTextNode>(scene, "SolveTimeText");
  moneyCounter_ = directChildOfKind<GCounterTextNode>(scene, "MoneyText");
  heartsText_ = directChildOfKind<yvo::TextNode>(scene, "HeartsText");
  servedCounter_ = directChildOfKind<GCounterTextNode>(scene, "ServedText");
  lostCounter_ = directChildOfKind<GCounterTextNode>(scene, "LostText");
  moneyClientsCounter_ = directChildOfKind<GCounterTextNode>(scene, "MoneyClientsText");
  moneyColorsCounter_ = directChildOfKind<GCounterTextNode>(scene, "MoneyColorsText");
  moneyChainText_ = directChildOfKind<yvo::TextNode>(scene, "MoneyChainText");
  moneySwapText_ = directChildOfKind<yvo::TextNode>(scene, "MoneySwapText");
  moneyLostCounter_ = directChildOfKind<GCounterTextNode>(scene, "MoneyLostText");
}

void GLevelCompletedScene::copyFrom(const yvo::BaseNode& source, yvo::ISceneManager* sceneManager) {
  GBaseSceneNode::copyFrom(source, sceneManager);
}

bool GLevelCompletedScene::OnUpdate(uint32_t elapsed) {
  return GBaseSceneNode::OnUpdate(elapsed);
}

void GLevelCompletedScene::setLevelScene(GGameLevelScene* level) {
  levelScene_ = yvo::RefPointer<GGameLevelScene>::retain(level);
}

yvo::BaseNode* GLevelCompletedScene::getStarNode() const {
  // There is no star without a level, or for a lost level with 0 stars.
  if (!levelScene_ || levelScene_->getStars() == 0) return nullptr;
  return directChild(directChild(this, "Scene"), "Star");
}

int32_t GLevelCompletedScene::medalState(int32_t result) {
  static const int32_t* states =
      new int32_t[4]{nameId("Looser"), nameId("Goal"), nameId("Expert"), nameId("Master")};
  // Results outside 0 to 3 give -1, which fillResults treats as no medal.
  return result >= 0 && result <= 3 ? states[result] : -1;
}

const char* GLevelCompletedScene::comicAfterLevel(int32_t level) {
  // Only these three level indices have a comic; every other level, kLastLevel included, gives
  // null.
  switch (level) {
    case 10:
      return content::kComicsScene2Path;
    case 21:
      return content::kComicsScene3Path;
    case 32:
      return content::kComicsScene4Path;
    default:
      return nullptr;
  }
}

bool GLevelCompletedScene::OnSceneTransitionBegin(yvo::CEventNodeSceneTransitionBegin* event) {
  if (GBaseSceneNode::OnSceneTransitionBegin(event)) return true;
  if (event->toScene != this) return false;
  // Fills on every arrival; with no level set, the texts keep what they showed before.
  if (levelScene_) fillResults(readResults(*levelScene_));
  return true;
}

GLevelResultValues GLevelCompletedScene::readResults(const GGameLevelScene& level) {
  GLevelResultValues values;
  values.result = level.getStars();
  values.elapsedMs = level.getDayClock();
  values.hearts = level.getLevelHearts();
  values.servedClients = level.getServedClients();
  values.lostClients = level.getLostClients();
  // Copies all seven slots, the total included, as the level reports them.
  for (int32_t slot = 0; slot < GLevelResultValues::kMoneySlots; ++slot) {
    values.money[slot] = level.getMoney(slot);
  }
  return values;
}

void GLevelCompletedScene::fillResults(const GLevelResultValues& values) {
  const float* money = values.money;
  if (greetingText_) {
    yvo::WString text;
    if (values.result != 0) {
      text = u"%LevelCompleted_Greeting";
      // For example, with kGreetingCount 5 a random 12 gives 12 % 5 + 1 = 3, so the key reads
      // %LevelCompleted_Greeting3%.
      text.append(nextRandom() % static_cast<uint32_t>(kGreetingCount) + 1u);
    } else {
      text = u"%LevelCompleted_Fail";
      // The low random bit picks one of two fail texts, 1 or 2.
      text.append((nextRandom() & 1u) + 1u);
    }
    text.append(u"%");
    greetingText_->setText(text);
  }

  setEnd(solveTimeCounter_, values.elapsedMs);
  setEnd(moneyCounter_, money[kTotal]);
  setGrouped(heartsText_, values.hearts);
  setEnd(servedCounter_, values.servedClients);
  setEnd(lostCounter_, values.lostClients);
  // Client money is boost plus checkout; colour money is chain, colour match and swap together.
  setEnd(moneyClientsCounter_, money[kBoost] + money[kCheckout]);
  setEnd(moneyColorsCounter_, money[kChain] + money[kColorMatch] + money[kSwap]);
  // Chain and swap also appear on their own, as money text rather than as counters.
  setMoney(moneyChainText_, money[kChain]);
  setMoney(moneySwapText_, money[kSwap]);
  // The lost-money counter shows the recycle slot.
  setEnd(moneyLostCounter_, money[kRecycle]);

  const int32_t medal = medalState(values.result);
  // Without a valid medal, no state is changed.
  if (medal < 0) return;
  if (yvo::BaseNode* scene = directChild(this, "Scene")) scene->setState(medal);
  setState(medal);
}

bool GLevelCompletedScene::OnClickFinishedNotify(yvo::CEventNodeClickFinishedNotify* event) {
  if (GBaseSceneNode::OnClickFinishedNotify(event)) return true;
  // A click without a node is given the name -1 and compared as such.
  const int32_t name = event->node ? event->node->getName() : -1;
  if (name == nameId("MapButton")) {
    goBackToType(kMapSceneType);
  } else if (name == nameId("RestartButton")) {
    // The profile is rewound only when the return to the loading scene happened, and only for a
    // positive level index.
    if (goBackToType(kLoadingLevelSceneType, nameId("None"), stateNavBackTo())) {
      // The loading scene loads the level the profile names, which a first win has moved on
      // to the next one: a replay is of the level just played.
      const LevelConfig* config = levelScene_ ? levelScene_->getLevelConfig() : nullptr;
      yvo::CProfile* player = activePlayer();
      if (config && player && config->levelIndex > 0) {
        player->setInt("LevelIndex", config->levelIndex);
      }
    }
  } else if (name == nameId("NextButton")) {
    goNext();
  } else {
    return false;
  }
  return true;
}

void GLevelCompletedScene::goNext() {
  yvo::CProfile* player = activePlayer();
  const int32_t completed = player ? player->getInt("LastCompletedLevelIndex") : 0;
  const bool debug = GApplication::isDebugMode();
  bool left = false;
  // The credits come first when the last level is complete and the profile still asks for them;
  // the flag is cleared and saved so they play once. Debug mode shows them regardless of the flag.
  if (completed == kLastLevel && player && (player->getBool("ShowFinalCredits") || debug)) {
    player->setBool("ShowFinalCredits", false);
    player->save();
    left = goBackToType(kMainMenuSceneType);
  } else {
    left = goBackToType(kMapSceneType);
  }
  // The comic belongs over the map: without one below, the results stay as they are.
  if (!left) return;

  // Compared as 64-bit so adding 1 to the largest int cannot overflow; true when the current level
  // is one past the highest unlocked.
  const bool unlockedNew =
      player && static_cast<int64_t>(player->getInt("LevelIndex")) ==
                    static_cast<int64_t>(player->getInt("MaxUnlockedLevelIndex")) + 1;
  const char* comic = comicAfterLevel(completed);
  // The comic opens over the map only when a new level was unlocked, or always in debug mode.
  if (comic && (unlockedNew || debug)) {
    showModalFromFile(comic, false, stateNavFrom(), stateNavTo());
  }
}

}  // namespace plimova
