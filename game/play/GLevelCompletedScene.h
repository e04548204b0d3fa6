#pragma once

#include "engine/foundation/RefCounted.h"
#include "game/app/GBaseSceneNode.h"

namespace yvo {
class TextNode;
}

namespace plimova {

class GCounterTextNode;
class GGameLevelScene;

// What the results show of a finished level.
struct GLevelResultValues {
  static constexpr int32_t kMoneySlots = 7;

  int32_t result = 0;  // stars, 0 when lost
  int32_t elapsedMs = 0;
  float hearts = 0.0f;
  int32_t servedClients = 0;
  int32_t lostClients = 0;
  // Checkout, ColorMatch, Chain, Swap, Recycle, Boost, and the total.
  float money[kMoneySlots] = {};
};

// The results of a finished level: a greeting or a consolation, the medal, and the day's time,
// money, hearts and clients as counting numbers. Its controls lead to the map, restart the
// level or go on (with an act's comic, or the final credits after the last level).
class GLevelCompletedScene : public GBaseSceneNode {
  YVO_TYPE(GBaseSceneNode, 1117)

 public:
  // The last level of the game.
  static constexpr int32_t kLastLevel = 43;
  static constexpr int32_t kGreetingCount = 5;

  GLevelCompletedScene(const yvo::NodeCreationContext& context, yvo::BaseNode* parent = nullptr,
                       yvo::ISceneManager* sceneManager = nullptr);
  ~GLevelCompletedScene() override;

  static const yvo::WString& className();
  static yvo::BaseNode* create(const yvo::NodeCreationContext& context);

  yvo::BaseNode* clone(yvo::BaseNode* parent, yvo::ISceneManager* sceneManager) const override;
  using yvo::BaseNode::clone;
  const yvo::WString& getClassName() const override;
  const yvo::WString& getTypeName() const override;
  void OnLoaded() override;
  void copyFrom(const yvo::BaseNode& source, yvo::ISceneManager* sceneManager) override;
  bool OnSceneTransitionBegin(yvo::CEventNodeSceneTransitionBegin* event) override;
  bool OnClickFinishedNotify(yvo::CEventNodeClickFinishedNotify* event) override;
  bool OnUpdate(uint32_t elapsed) override;

  // Keeps one reference to the finished level (null allowed), releasing the one held.
  void setLevelScene(GGameLevelScene* level);
  GGameLevelScene* getLevelScene() const { return levelScene_.get(); }
  // The medal star of a won level, for the map to take over; null otherwise.
  yvo::BaseNode* getStarNode() const;

  // Writes every text and counter end value and sets the medal state.
  void fillResults(const GLevelResultValues& values);
  static GLevelResultValues readResults(const GGameLevelScene& level);

  // The medal state name of a result 0 to 3 ("Looser", "Goal", "Expert", "Master").
  static int32_t medalState(int32_t result);
  // The comic shown after the last level of an act, null for other levels.
  static const char* comicAfterLevel(int32_t level);

  yvo::TextNode* getGreetingText() const { return greetingText_; }
  GCounterTextNode* getSolveTimeCounter() const { return solveTimeCounter_; }
  GCounterTextNode* getMoneyCounter() const { return moneyCounter_; }
  yvo::TextNode* getHeartsText() const { return heartsText_; }
  GCounterTextNode* getServedCounter() const { return servedCounter_; }
  GCounterTextNode* getLostCounter() const { return lostCounter_; }
  GCounterTextNode* getMoneyClientsCounter() const { return moneyClientsCounter_; }
  GCounterTextNode* getMoneyColorsCounter() const { return moneyColorsCounter_; }
  yvo::TextNode* getMoneyChainText() const { return moneyChainText_; }
  yvo::TextNode* getMoneySwapText() const { return moneySwapText_; }
  GCounterTextNode* getMoneyLostCounter() const { return moneyLostCounter_; }

 private:
  // The Next control: final credits, or the map and perhaps an act's comic.
  void goNext();

  yvo::TextNode* greetingText_ = nullptr;
  GCounterTextNode* solveTimeCounter_ = nullptr;
  GCounterTextNode* moneyCounter_ = nullptr;
  yvo::TextNode* heartsText_ = nullptr;
  GCounterTextNode* servedCounter_ = nullptr;
  GCounterTextNode* lostCounter_ = nullptr;
  GCounterTextNode* moneyClientsCounter_ = nullptr;
  GCounterTextNode* moneyColorsCounter_ = nullptr;
  yvo::TextNode* moneyChainText_ = nullptr;
  yvo::TextNode* moneySwapText_ = nullptr;
  GCounterTextNode* moneyLostCounter_ = nullptr;
  yvo::RefPointer<GGameLevelScene> levelScene_;
};

}  // namespace plimova
