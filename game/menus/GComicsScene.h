#pragma once

#include <cstdint>
#include <vector>

#include "engine/foundation/RefCounted.h"
#include "game/app/GBaseSceneNode.h"

namespace yvo {
class CEventNodeChildStateFinished;
class CEventNodeStateComplete;
}  // namespace yvo

namespace plimova {

// A comic strip: pages appear one after another and reveal their speech texts part by part,
// driven by the end events of the pages' and parts' state animations.
class GComicsScene : public GBaseSceneNode {
  YVO_TYPE(GBaseSceneNode, 1109)

 public:
  GComicsScene(const yvo::NodeCreationContext& context, yvo::BaseNode* parent = nullptr,
               yvo::ISceneManager* sceneManager = nullptr);
  ~GComicsScene() override;

  static const yvo::WString& className();
  static yvo::BaseNode* create(const yvo::NodeCreationContext& context);

  yvo::BaseNode* clone(yvo::BaseNode* parent, yvo::ISceneManager* sceneManager) const override;
  using yvo::BaseNode::clone;
  const yvo::WString& getClassName() const override;
  const yvo::WString& getTypeName() const override;
  void OnLoaded() override;
  void copyFrom(const yvo::BaseNode& source, yvo::ISceneManager* sceneManager) override;
  bool OnChildStateFinished(yvo::CEventNodeChildStateFinished* event) override;
  bool OnStateComplete(yvo::CEventNodeStateComplete* event) override;
  bool OnKeyUp(yvo::CEventInputKeyUp* event) override;
  bool OnSceneTransitionBegin(yvo::CEventNodeSceneTransitionBegin* event) override;
  bool OnSceneTransitionEnd(yvo::CEventNodeSceneTransitionEnd* event) override;
  bool OnClickFinishedNotify(yvo::CEventNodeClickFinishedNotify* event) override;

  // The next page, or the end of the strip when there is none.
  void advancePage();
  // The next text of the current page, or the end of the page after the last one.
  void nextPart();
  // The current page leaves; after the last page the strip shows again whole.
  void finishPage();

  int32_t getCurrentPage() const { return currentPage_; }
  int32_t getCurrentPart() const { return currentPart_; }
  bool isPageAppearing() const { return pageAppearing_; }
  bool isPageDisappearing() const { return pageDisappearing_; }
  const std::vector<yvo::BaseNode*>& getPages() const { return pages_; }
  const std::vector<yvo::BaseNode*>& getParts() const { return parts_; }

 private:
  class StateWatcher;

  yvo::BaseNode* currentPageNode() const;
  // Watches the state ends of the node's children; one page background at a time.
  void watchPageBackground(yvo::BaseNode* background);

  yvo::BaseNode* darkBg_ = nullptr;
  yvo::BaseNode* nextButton_ = nullptr;
  yvo::BaseNode* replayButton_ = nullptr;
  yvo::BaseNode* partsNode_ = nullptr;
  yvo::BaseNode* watchedBackground_ = nullptr;
  std::vector<yvo::BaseNode*> pages_;
  int32_t currentPage_ = 0;
  std::vector<yvo::BaseNode*> parts_;
  int32_t currentPart_ = -1;
  bool pageAppearing_ = false;
  bool pageDisappearing_ = false;
  // The page and part animations end on nodes below the scene; this passes their ends on.
  yvo::RefPointer<StateWatcher> watcher_;
};

}  // namespace plimova
