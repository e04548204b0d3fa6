#pragma once

#include <cstdint>

#include "engine/foundation/Array.h"
#include "engine/foundation/Vector2d.h"
#include "game/level/GLocationNode.h"

namespace yvo {
class CEventNodeClickFinishedNotify;
class CEventNodeClicked;
class TextNode;
}  // namespace yvo

namespace plimova {

// The super dance pad: up to two clients dance while the player clicks the lit direction
// buttons of the pad's panel before the timer runs out. The share of correct clicks scales the
// money of the clients' order. The only location that is a mini-game place.
//
// Template parts (all optional): "Buttons" (the panel; its control children are the buttons,
// index = child order) with its timer bar "Progress", "Answers" (one indicator per click),
// "AnswersText", "Lights" and "Pads".
class GSuperPadNode : public GLocationNode {
  YVO_TYPE(GLocationNode, 1159)

 public:
  // Units the first and every other client stand left and right of the mount point.
  static constexpr float kClientSpread = 30.0f;
  // The click wait of a pad outside a configured level.
  static constexpr int32_t kDefaultClickWait = 5000;  // ms
  // Buttons with a direction letter for their answer indicator: "U", "R", "D", "L".
  static constexpr int32_t kLetteredButtons = 4;

  GSuperPadNode(const yvo::NodeCreationContext& context, yvo::BaseNode* parent = nullptr,
                yvo::ISceneManager* sceneManager = nullptr);
  ~GSuperPadNode() override;

  yvo::BaseNode* clone(yvo::BaseNode* parent, yvo::ISceneManager* sceneManager) const override;
  using GLocationNode::clone;
  const yvo::WString& getClassName() const override;
  const yvo::WString& getTypeName() const override;
  // The parts are looked up again in the copied template content.
  void copyFrom(const yvo::BaseNode& source, yvo::ISceneManager* sceneManager) override;

  static const yvo::MessageMap& getMessageMap();
  bool onEvent(yvo::CEvent* event) override;
  // The children, then the buttons panel, which lives in the template outside the child list.
  bool sendToChildren(int32_t mode, yvo::CEvent* event) override;
  void loadTemplate() override;

  bool isMiniGamePlace() const override;
  // The first client of an idle pad starts the game; a client arriving when no button is left
  // to play is served at the next update.
  int32_t addClient(GClientNode* client) override;
  void removeClient(GClientNode* client) override;
  // A pad left empty fails a running game.
  void OnEmptied() override;
  bool canAcceptClient(GClientNode* client) const override;
  // Correct clicks over clicks made; 1.0 before any click.
  float getServiceQuality() const override;
  yvo::Vector2d getClientMountPoint(const GClientNode* client) const override;
  yvo::Vector2d getActionClientMountPoint(const GClientNode* client) const override;
  void setLocationState(int32_t state) override;
  // Serves the released clients, then the location's tick, then the button timer. Stays on the
  // scheduler.
  bool OnUpdate(uint32_t elapsed) override;

  virtual bool OnNodeClicked(yvo::CEventNodeClicked* event);
  virtual bool OnClickFinishedNotify(yvo::CEventNodeClickFinishedNotify* event);

  // Lights the first expected button and restarts the timer.
  virtual void showExpectedButton();
  // Counts a click on the current button and marks it on the answer indicators.
  virtual void registerClick(bool correct);
  // Moves on from the current button; the last one ends the game.
  virtual void advance(bool correct);
  // Ends a running game without service: the clients lose a heart and their remaining wishes.
  virtual void finishFailed();

  yvo::BaseNode* getButtonsPanel() const { return panel_; }
  const yvo::Array<yvo::ControlNode*>& getButtons() const { return buttons_; }
  yvo::BaseNode* getTimerBar() const { return timerBar_; }
  yvo::BaseNode* getAnswersRow() const { return answers_; }
  yvo::TextNode* getAnswersText() const { return answersText_; }
  yvo::BaseNode* getLightsNode() const { return lights_; }
  yvo::BaseNode* getPadsNode() const { return pads_; }
  int32_t getTimeLeft() const { return timeLeft_; }
  const yvo::Array<int32_t>& getExpected() const { return expected_; }
  int32_t getCorrectClicks() const { return correctClicks_; }
  int32_t getClicksMade() const { return clicksMade_; }
  const yvo::Array<GClientNode*>& getReleaseList() const { return releaseList_; }
  // Whether a registered click still waits for its finish to move on.
  bool isClickPending() const { return clickPending_; }

 private:
  void clearParts();
  void bindParts();
  void startGame(GClientNode* client);
  int32_t clickWait() const;
  // The happy end of a dance: hearts of the wanted resource, the held happy reaction, the
  // service, and not hittable.
  void serveClient(GClientNode* client);
  // The pad's "0", "1", ... of the correct clicks, then "MiniDisappear".
  void showResult();
  void dropFromReleaseList(const GClientNode* client);
  void releaseFinishedDancers();
  void updateTimerBar();
  // The clicked node as a button answer: 1 correct, 0 wrong, -1 not a button of the panel.
  int32_t judgeClick(const yvo::BaseNode* node) const;

  yvo::BaseNode* panel_ = nullptr;
  yvo::Array<yvo::ControlNode*> buttons_;
  yvo::BaseNode* timerBar_ = nullptr;
  yvo::BaseNode* answers_ = nullptr;
  int32_t timeLeft_ = 0;  // ms
  yvo::Array<int32_t> expected_;
  int32_t correctClicks_ = 0;
  int32_t clicksMade_ = 0;
  yvo::TextNode* answersText_ = nullptr;
  // Clients to be served at the next update; never holds a client that left the pad.
  yvo::Array<GClientNode*> releaseList_;
  yvo::BaseNode* lights_ = nullptr;
  yvo::BaseNode* pads_ = nullptr;
  // One click per button: the press registers it, its finish moves on.
  bool clickPending_ = false;
  bool pendingCorrect_ = false;
};

}  // namespace plimova
