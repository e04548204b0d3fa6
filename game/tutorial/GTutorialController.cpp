/*
 * Drives a tutorial script over a scene. The constructor clones the hint windows and an arrow
 * layer under the scene, and creates a script only when the main window exists. load fills that
 * script and sets the level the actions act on, and restart shows the first hint. Each update
 * polls the current hint's actions; when one is done, it finishes them all, steps the index
 * forward and shows the next hint. The hint index is the only progress state, so an index outside
 * the hint list means no tutorial runs; each method that calls into the actions retains the
 * current hint for the call.
 */
#include "game/tutorial/GTutorialController.h"

#include "engine/device/content/CContentManager.h"
#include "engine/device/content/IContentProcessor.h"
#include "engine/device/files/IXmlStreamReader.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/scene/BaseNode.h"
#include "engine/scene/CEventNode.h"
#include "engine/scene/NodeState.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "engine/widgets/CAtlasTexture.h"
#include "engine/widgets/SpriteNode.h"
#include "engine/widgets/TextNode.h"
#include "game/level/GGameLevelScene.h"

namespace plimova {

namespace {

// Each state id is interned once, on first use, and reused by every later call.
int32_t stateNavTo() {
  static const int32_t id = yvo::NameRegistry::intern("NavTo");
  return id;
}
int32_t stateNavFrom() {
  static const int32_t id = yvo::NameRegistry::intern("NavFrom");
  return id;
}
int32_t stateOnAppear() {
  static const int32_t id = yvo::NameRegistry::intern("OnAppear");
  return id;
}
int32_t stateOnDisappear() {
  static const int32_t id = yvo::NameRegistry::intern("OnDisappear");
  return id;
}

// A node with no current state counts as being in no state.
bool isInState(const yvo::BaseNode* node, int32_t state) {
  const yvo::NodeState* current = node->getCurrentState();
  return current != nullptr && current->getNameId() == state;
}

// A window that is up: visible and not on its way out.
bool isActive(const yvo::BaseNode* window) {
  // A window playing NavFrom counts as inactive, so a new hint with text starts NavTo on it again
  // instead of letting it go out.
  return window->isVisible() && !isInState(window, stateNavFrom());
}

// A clone of the template under the scene, hidden; null when there is no such template.
yvo::RefPointer<yvo::BaseNode> cloneHidden(yvo::TemplateCollectionNode* templates, const char* name,
                                           yvo::BaseNode* scene) {
  yvo::BaseNode* found = templates->findTemplate(yvo::NameRegistry::intern(name));
  if (found == nullptr) return nullptr;
  // The held reference keeps the clone alive until the destructor takes it out of the scene.
  auto window = yvo::RefPointer<yvo::BaseNode>::retain(found->clone(scene, nullptr));
  if (window) window->setVisible(false);
  return window;
}

template <typename Node>
Node* tutorialChild(const yvo::BaseNode* parent, const char* name) {
  // A null parent gives null without any search.
  return parent ? yvo::kind_cast<Node>(parent->findChildByName(yvo::NameRegistry::intern(name), 1))
                : nullptr;
}

void takeOut(const yvo::RefPointer<yvo::BaseNode>& node) {
  // Nodes that were never attached, or that are already detached, are left alone.
  if (node && node->getParent() != nullptr) node->getParent()->removeChild(node.get());
}

}  // namespace

GTutorialController::GTutorialController(yvo::BaseNode* scene,
                                         yvo::TemplateCollectionNode* templates,
                                         yvo::CContentManager* contentManager)
    : contentManager_(yvo::RefPointer<yvo::CContentManager>::retain(contentManager)),
      scene_(scene) {
  // The mask is set even when the scene or the templates are missing. The controller then has no
  // windows and no script, so it never runs a hint.
  setCategoryMask(kCategoryMask);
  if (scene == nullptr || templates == nullptr) return;
  arrowLayer_ = yvo::RefPointer<yvo::BaseNode>::adopt(
      new yvo::BaseNode(yvo::NodeCreationContext(), scene, nullptr));
  arrowTemplate_ = yvo::RefPointer<yvo::BaseNode>::retain(
      templates->findTemplate(yvo::NameRegistry::intern("TutorialArrow")));
  iconWindow_ = cloneHidden(templates, "TutorialIconWindow", scene);
  iconText_ = tutorialChild<yvo::TextNode>(iconWindow_.get(), "Text");
  iconSprite_ = tutorialChild<yvo::SpriteNode>(iconWindow_.get(), "Icon");
  window_ = cloneHidden(templates, "TutorialWindow", scene);
  windowText_ = tutorialChild<yvo::TextNode>(window_.get(), "Text");
  heroine_ = tutorialChild<yvo::BaseNode>(window_.get(), "Velna");
  if (heroine_ != nullptr) heroine_->setVisible(false);
  // Without the main window there is no script, so currentHint stays null even when the icon
  // window exists.
  if (window_) script_ = yvo::RefPointer<GTutorialScript>::adopt(new GTutorialScript());
}

GTutorialController::~GTutorialController() {
  takeOut(arrowLayer_);
  takeOut(iconWindow_);
  takeOut(window_);
}

void GTutorialController::load(yvo::IXmlStreamReader* reader, GGameLevelScene* target,
                               const yvo::String& fileName) {
  if (script_ && reader != nullptr) {
    // Action kinds read level configuration from the target's objects; with no target they get
    // null.
    script_->read(*reader, target ? target->getObjectConfigurations() : nullptr, fileName);
  }
  target_ = target;
}

void GTutorialController::restart() {
  // Only the index resets. A hint whose action was already done ends again at the next update.
  hintIndex_ = 0;
  if (script_ && scene_ != nullptr) showHint();
}

void GTutorialController::skip() {
  // An index equal to the hint count makes currentHint null, so the next update returns false.
  if (script_) hintIndex_ = static_cast<int32_t>(script_->hints.size());
}

void GTutorialController::finishAndSkip() {
  // Held for the call: finishing may reach the owner.
  auto hint = yvo::RefPointer<GTutorialHint>::retain(currentHint());
  if (hint) {
    for (const yvo::RefPointer<GTutorialAction>& action : hint->actions) action->finish();
  }
  skip();
}

GTutorialHint* GTutorialController::currentHint() const {
  if (!script_ || hintIndex_ < 0) return nullptr;
  if (static_cast<uint32_t>(hintIndex_) >= script_->hints.size()) return nullptr;
  return script_->hints[static_cast<uint32_t>(hintIndex_)].get();
}

bool GTutorialController::update(uint32_t elapsed) {
  // Held for the call: an action may reach the owner, which may load another script.
  auto hint = yvo::RefPointer<GTutorialHint>::retain(currentHint());
  if (!hint) return false;
  const GTutorialAction* decider = nullptr;
  // Actions are updated in order and the first done one decides; the actions after it miss this
  // tick's update.
  for (const yvo::RefPointer<GTutorialAction>& action : hint->actions) {
    action->update(elapsed);
    if (action->isDone()) {
      decider = action.get();
      break;
    }
  }
  if (decider == nullptr) return true;
  const int64_t skip = decider->getSkipCount();
  // Every action of the hint is finished, not only the decider, before the index moves.
  for (const yvo::RefPointer<GTutorialAction>& action : hint->actions) action->finish();
  // A hint always moves the tutorial forward: a negative skip count would go back to (or
  // before) a hint already complete. An index past the range ends the tutorial.
  const int64_t advance = skip > 0 ? 1 + skip : 1;
  // At hint 2 with a skip count of 3, the index becomes 6; a skip count of 0 or -4 gives 3.
  // Summing in 64 bits and clamping keeps a huge skip count from wrapping to a negative index.
  const int64_t next = int64_t{hintIndex_} + advance;
  hintIndex_ = next > INT32_MAX ? INT32_MAX : static_cast<int32_t>(next);
  // Past the last hint showHint does nothing; update answers true on this tick and false from the
  // next one.
  showHint();
  return true;
}

bool GTutorialController::onEvent(yvo::CEvent* event) {
  auto hint = yvo::RefPointer<GTutorialHint>::retain(currentHint());
  if (!hint || event == nullptr) return false;
  if (auto* click = yvo::kind_cast<yvo::CEventNodeClickFinishedNotify>(event)) {
    // The owners answer these buttons themselves, whatever the hint allows.
    static const int32_t kSkipButton = yvo::NameRegistry::intern("SkipTutorialButton");
    static const int32_t kMenuButton = yvo::NameRegistry::intern("MenuButton");
    const int32_t name = click->node ? click->node->getName() : -1;
    if (click->node != nullptr && (name == kSkipButton || name == kMenuButton)) return false;
  }
  bool consumed = false;
  // Every action sees the event, even after an earlier action consumed it; one consumer is enough
  // to hold the event back from the scene.
  for (const yvo::RefPointer<GTutorialAction>& action : hint->actions) {
    if (action->onEvent(event)) consumed = true;
  }
  return consumed;
}

void GTutorialController::showHint() {
  auto hint = yvo::RefPointer<GTutorialHint>::retain(currentHint());
  if (!hint) return;
  // Each showing hands the level to the actions again, so the acting kinds act every time the hint
  // is shown, including after restart.
  for (const yvo::RefPointer<GTutorialAction>& action : hint->actions) action->setTarget(target_);

  yvo::RefPointer<yvo::CAtlasTexture> picture;
  if (contentManager_) {
    yvo::WString path(u"scenes/images/Tutorial/");
    path.append(yvo::WString(hint->image.c_str()));
    yvo::IContent* loaded = contentManager_->load(yvo::kContentTypeAtlasTexture, path, true);
    // The reference load returned is adopted only when the content is an atlas texture; any other
    // content is released here.
    if (loaded != nullptr && loaded->getTypeCode() == yvo::CAtlasTexture::kContentType) {
      picture =
          yvo::RefPointer<yvo::CAtlasTexture>::adopt(static_cast<yvo::CAtlasTexture*>(loaded));
    } else if (loaded != nullptr) {
      loaded->release();
    }
  }

  // A loaded picture selects the icon window without the heroine; otherwise the main window with
  // the heroine is used.
  yvo::BaseNode* shown = picture ? iconWindow_.get() : window_.get();
  yvo::BaseNode* other = picture ? window_.get() : iconWindow_.get();
  yvo::TextNode* text = picture ? iconText_ : windowText_;
  yvo::BaseNode* heroine = picture ? nullptr : heroine_;
  if (picture && iconSprite_ != nullptr) iconSprite_->setAtlasTexture(picture.get());
  picture = nullptr;

  // The window this hint does not use leaves if it is up, so moving between a picture hint and a
  // plain one swaps the windows.
  if (other != nullptr && isActive(other)) other->startState(stateNavFrom());
  if (shown != nullptr) {
    const bool active = isActive(shown);
    // A hint with no text sends its window out if it is up, and keeps the window's old text and
    // position.
    if (hint->text.empty()) {
      if (active) shown->startState(stateNavFrom());
    } else {
      if (!active) shown->startState(stateNavTo());
      if (text != nullptr) text->setText(hint->text);
      if (heroine != nullptr) {
        heroine->setVisible(hint->hasHeroinePosition);
        // The heroine is found under the window, so her position is taken relative to it: a hint
        // at (100, 50) with the heroine at (160, 80) puts her at (60, 30).
        heroine->setPosition(hint->heroinePosition - hint->position);
      }
      // Only x and y come from the hint; z is always kWindowDepth.
      shown->setPosition(yvo::Vector3d(hint->position.x, hint->position.y, kWindowDepth));
      shown->markTransformDirty();
    }
  }

  if (!arrowLayer_) return;
  // This runs before the new clones are added, so only the arrows of earlier hints are retired. An
  // arrow already playing OnDisappear is not restarted.
  for (uint32_t i = 0; i < arrowLayer_->getChildCount(); ++i) {
    yvo::BaseNode* arrow = arrowLayer_->getChild(i);
    if (!isInState(arrow, stateOnDisappear())) arrow->startState(stateOnDisappear());
  }
  if (!arrowTemplate_) return;
  for (const GTutorialArrow& arrow : hint->arrows) {
    // The clones go into the arrow layer, so the next hint's loop above finds them and retires
    // them.
    yvo::BaseNode* clone = arrowTemplate_->clone(arrowLayer_.get(), nullptr);
    if (clone == nullptr) continue;
    clone->setVisible(true);
    clone->setPosition(arrow.position);
    clone->setRotation(arrow.rotation);
    clone->startState(stateOnAppear());
  }
}

}  // namespace plimova
