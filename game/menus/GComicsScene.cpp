/*
 * Plays a comic strip as a chain of animation-state ends. The end of a page's OnAppear reveals its
 * first text part, and each part then advances on a click or at the end of its own appearance.
 * Passing the last part starts the page's OnDisappear, and the end of that brings the next page.
 * These animations end on nodes below the scene, so a StateWatcher is hooked as a pre-handler on
 * the parts node and on the current page background to pass the two kinds of end event to the
 * scene. currentPage_, currentPart_ and the pageAppearing_ and pageDisappearing_ flags hold the
 * progress, and clicks only move on while neither flag is set.
 */
#include "game/menus/GComicsScene.h"

#include "engine/device/core/CEventInput.h"
#include "engine/device/profiles/CProfile.h"
#include "engine/scene/CEventNode.h"
#include "engine/scene/IEventTarget.h"
#include "game/content/GContentContract.h"
#include "game/widgets/SceneLookups.h"
#include "platform/Keyboard.h"

namespace plimova {

namespace {

// State and node name ids, looked up once on the first call to names().
struct ComicNames {
  int32_t darkBg = nameId(content::kComicDarkBg);
  int32_t textBg = nameId(content::kComicTextBg);
  int32_t showAtStart = nameId(content::kComicTextShowAtStart);
  int32_t noWait = nameId(content::kComicTextNoWait);
  int32_t noDisappear = nameId(content::kComicTextNoDisappear);
  int32_t onAppear = nameId(content::kComicOnAppear);
  int32_t onDisappear = nameId(content::kComicOnDisappear);
  int32_t unhide = nameId(content::kComicUnhide);
};

const ComicNames& names() {
  static const ComicNames* interned = new ComicNames();
  return *interned;
}

// The four kinds of text part on a page background; other children of the background are left
// alone.
bool isPartName(int32_t name) {
  const ComicNames& n = names();
  return name == n.textBg || name == n.showAtStart || name == n.noWait || name == n.noDisappear;
}

yvo::BaseNode* backgroundOf(const yvo::BaseNode* page) {
  return page ? page->findChildByName(nameId(content::kComicPageBg), 1) : nullptr;
}

}  // namespace

// Offered every event that reaches a watched node; passes on only the state ends and lets the
// node go on with its own handling.
class GComicsScene::StateWatcher : public yvo::IEventTarget {
 public:
  explicit StateWatcher(GComicsScene* owner) : owner_(owner) {}
  bool onEvent(yvo::CEvent* event) override {
    if (auto* complete = yvo::kind_cast<yvo::CEventNodeStateComplete>(event)) {
      owner_->OnStateComplete(complete);
    } else if (auto* finished = yvo::kind_cast<yvo::CEventNodeChildStateFinished>(event)) {
      owner_->OnChildStateFinished(finished);
    }
    return false;
  }

 private:
  // Held as a plain pointer; the scene's destructor unhooks the watcher from both nodes it can be
  // hooked on.
  GComicsScene* owner_;
};
GComicsScene::GComicsScene(const yvo::NodeCreationContext& context, yvo::BaseNode* parent,
                           yvo::ISceneManager* sceneManager)
    : GBaseSceneNode(context, parent, sceneManager),
      watcher_(yvo::RefPointer<StateWatcher>::adopt(new StateWatcher(this))) {}

GComicsScene::~GComicsScene() {
  watchPageBackground(nullptr);
  if (partsNode_) partsNode_->removePreHandler(watcher_.get());
}

const yvo::WString& GComicsScene::className() {
  static const yvo::WString* name = new yvo::WString(u"GComicsScene");
  return *name;
}

yvo::BaseNode* GComicsScene::create(const yvo::NodeCreationContext& context) {
  return new GComicsScene(context);
}

yvo::BaseNode* GComicsScene::clone(yvo::BaseNode* parent, yvo::ISceneManager* sceneManager) const {
  return cloneAs<GComicsScene>(parent, sceneManager);
}

const yvo::WString& GComicsScene::getClassName() const {
  return className();
}

const yvo::WString& GComicsScene::getTypeName() const {
  return className();
}

void GComicsScene::copyFrom(const yvo::BaseNode& source, yvo::ISceneManager* sceneManager) {
  GBaseSceneNode::copyFrom(source, sceneManager);
}

void GComicsScene::OnLoaded() {
  const ComicNames& n = names();
  const yvo::BaseNode* scene = findChildByName(nameId("Scene"), 1);
  if (!scene) return;
  darkBg_ = scene->findChildByName(n.darkBg, 1);
  nextButton_ = scene->findChildByName(nameId(content::kComicNextButton), 1);
  replayButton_ = scene->findChildByName(nameId(content::kComicReplayButton), 1);
  if (replayButton_) replayButton_->setVisible(false);
  // Unhooks from any earlier parts node first, so a reload does not leave the watcher hooked on
  // the old one.
  if (partsNode_) partsNode_->removePreHandler(watcher_.get());
  partsNode_ = scene->findChildByName(nameId(content::kComicParts), 1);
  if (!partsNode_) return;
  partsNode_->addPreHandler(watcher_.get());
  pages_.clear();
  // Every child of the parts node is a page, kept in child order and hidden until advancePage
  // shows it.
  for (uint32_t i = 0; i < partsNode_->getChildCount(); ++i) {
    yvo::BaseNode* page = partsNode_->getChild(i);
    pages_.push_back(page);
    page->setVisible(false);
  }
}

yvo::BaseNode* GComicsScene::currentPageNode() const {
  // currentPage_ is -1 before the strip starts and pages_.size() once it has ended; both give
  // null.
  if (currentPage_ < 0 || currentPage_ >= static_cast<int32_t>(pages_.size())) return nullptr;
  return pages_[currentPage_];
}

void GComicsScene::watchPageBackground(yvo::BaseNode* background) {
  if (watchedBackground_) watchedBackground_->removePreHandler(watcher_.get());
  watchedBackground_ = background;
  if (watchedBackground_) watchedBackground_->addPreHandler(watcher_.get());
}

void GComicsScene::advancePage() {
  const ComicNames& n = names();
  // Also a page left half-way (a return, a replay) stops being watched.
  watchPageBackground(nullptr);
  ++currentPage_;
  yvo::BaseNode* page = currentPageNode();
  // Past the last page, the strip has ended and the replay button appears.
  if (!page) {
    if (replayButton_) {
      replayButton_->setVisible(true);
      replayButton_->startState(n.onAppear);
    }
    return;
  }
  parts_.clear();
  yvo::BaseNode* background = backgroundOf(page);
  watchPageBackground(background);
  if (background) {
    // Parts are collected in child order. With the children showAtStart, textBg, noWait, the
    // opening text is part 0 and the other two are parts 1 and 2.
    for (uint32_t i = 0; i < background->getChildCount(); ++i) {
      yvo::BaseNode* part = background->getChild(i);
      if (!isPartName(part->getName())) continue;
      parts_.push_back(part);
      // The end of the strip hid the opening text too: a replayed page shows it again.
      part->setVisible(part->getName() == n.showAtStart);
    }
  }
  // currentPart_ 0 counts the opening text as already shown, so the first nextPart moves on to
  // part 1. With -1, the first nextPart shows part 0.
  currentPart_ = !parts_.empty() && parts_[0]->getName() == n.showAtStart ? 0 : -1;
  // Once this OnAppear ends, OnStateComplete sees the flag and calls nextPart.
  pageAppearing_ = true;
  page->setVisible(true);
  page->setState(n.onAppear);
  playSound("ComicsText");
}

void GComicsScene::nextPart() {
  const ComicNames& n = names();
  if (!currentPageNode()) return;
  const int32_t count = static_cast<int32_t>(parts_.size());
  // The index moves first: leaving cuts short a text still appearing, and the end that reports
  // must not count as that text's arrival, which would move on a second time.
  const int32_t leaving = currentPart_++;
  // Parts named noDisappear stay on screen when they are left.
  if (leaving >= 0 && leaving < count && parts_[leaving]->getName() != n.noDisappear) {
    parts_[leaving]->startState(n.onDisappear);
  }
  // After the last part the page itself leaves: with three parts, leaving part 2 makes
  // currentPart_ 3 and calls finishPage.
  if (currentPart_ >= count) {
    finishPage();
    return;
  }
  yvo::BaseNode* part = parts_[currentPart_];
  part->setVisible(true);
  part->startState(n.onAppear);
  playSound("ComicsText");
}

void GComicsScene::finishPage() {
  const ComicNames& n = names();
  yvo::BaseNode* page = currentPageNode();
  // While pageDisappearing_ is set, a second call, such as the one from the last part's
  // OnDisappear end, does nothing.
  if (!page || pageDisappearing_) return;
  for (yvo::BaseNode* part : parts_) {
    if (part->getName() != n.noDisappear) part->setVisible(false);
  }
  pageDisappearing_ = true;
  page->setState(n.onDisappear);
  if (!darkBg_) return;
  // The dark backdrop comes in with the first page and goes with the last; with a single page both
  // start, OnAppear and then OnDisappear.
  if (currentPage_ == 0) darkBg_->startState(n.onAppear);
  if (currentPage_ == static_cast<int32_t>(pages_.size()) - 1) {
    darkBg_->startState(n.onDisappear);
    // On the last page each earlier page has its child animations stopped and is set to Unhide, so
    // the whole strip shows at once.
    for (int32_t i = 0; i < currentPage_; ++i) {
      pages_[i]->stopChildStates(true);
      pages_[i]->setState(n.unhide);
    }
  }
}

bool GComicsScene::OnStateComplete(yvo::CEventNodeStateComplete* event) {
  const ComicNames& n = names();
  yvo::BaseNode* page = currentPageNode();
  if (page && event->node == page) {
    // Each flag is cleared before calling on, so an end counts only once and the next step is free
    // to set the flag again.
    if (event->stateId == n.onAppear && pageAppearing_) {
      pageAppearing_ = false;
      nextPart();
    } else if (event->stateId == n.onDisappear && pageDisappearing_) {
      pageDisappearing_ = false;
      advancePage();
    }
  }
  // The base handler always runs, and its result is what this returns.
  return GBaseSceneNode::OnStateComplete(event);
}

bool GComicsScene::OnChildStateFinished(yvo::CEventNodeChildStateFinished* event) {
  const ComicNames& n = names();
  const int32_t count = static_cast<int32_t>(parts_.size());
  if (currentPart_ >= 0 && currentPart_ < count && event->node == parts_[currentPart_]) {
    const int32_t name = event->node->getName();
    // noWait and noDisappear parts move on as soon as they have appeared; the other parts wait for
    // a click.
    if (event->stateId == n.onAppear && (name == n.noWait || name == n.noDisappear)) nextPart();
  } else if (count > 0 && currentPart_ >= count && event->node == parts_[count - 1] &&
             event->stateId == n.onDisappear) {
    finishPage();
  }
  return GBaseSceneNode::OnChildStateFinished(event);
}

bool GComicsScene::OnSceneTransitionBegin(yvo::CEventNodeSceneTransitionBegin* event) {
  if (GBaseSceneNode::OnSceneTransitionBegin(event)) return true;
  if (event->toScene != this) return false;
  playSound("ComicsMusic");
  return true;
}

bool GComicsScene::OnSceneTransitionEnd(yvo::CEventNodeSceneTransitionEnd* event) {
  if (GBaseSceneNode::OnSceneTransitionEnd(event)) return true;
  if (event->toScene != this) return false;
  // Freshly shown, the strip starts at its first page; returned to, it goes on.
  if (event->forward) currentPage_ = -1;
  advancePage();
  return true;
}

bool GComicsScene::OnClickFinishedNotify(yvo::CEventNodeClickFinishedNotify* event) {
  if (GBaseSceneNode::OnClickFinishedNotify(event)) return true;
  yvo::BaseNode* node = event->node;
  if (node && node == nextButton_) {
    yvo::CProfile* player = activePlayer();
    // A player whose MaxUnlockedLevelIndex is above 0 goes back; with no player, or with 0, the
    // loading scene opens instead.
    if (player && player->getInt("MaxUnlockedLevelIndex") > 0) {
      goBack(0, stateNavBackFrom(), stateNavBackTo());
    } else {
      // The first comic of a new game leads straight into level 1.
      if (player) player->setInt("LevelIndex", 1);
      showModalFromFile(u"scenes/LoadingLevelScene.zscn", false, stateNavFrom(), stateNavTo());
    }
  } else if (node && node == replayButton_) {
    replayButton_->setVisible(false);
    // Replay hides every page, including those set to Unhide at the end, and starts again from
    // page 0.
    for (yvo::BaseNode* page : pages_) page->setVisible(false);
    currentPage_ = -1;
    advancePage();
  } else if (!pageAppearing_ && !pageDisappearing_) {
    nextPart();
  }
  // Every click that reaches this point is reported as handled.
  return true;
}

bool GComicsScene::OnKeyUp(yvo::CEventInputKeyUp* event) {
  if (GBaseSceneNode::OnKeyUp(event)) return true;
  // Only Esc leaves this scene; every other key falls through unhandled.
  if (event->virtualKey != yvo::platform::kVkEscape) return false;
  goBack(0, stateNavBackFrom(), stateNavBackTo());
  return true;
}

}  // namespace plimova
