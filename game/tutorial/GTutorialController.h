#pragma once

#include <cstdint>

#include "engine/foundation/RefCounted.h"
#include "engine/foundation/String.h"
#include "engine/scene/IEventTarget.h"
#include "game/tutorial/GTutorialScript.h"

namespace yvo {
class BaseNode;
class CContentManager;
class IXmlStreamReader;
class SpriteNode;
class TemplateCollectionNode;
class TextNode;
}  // namespace yvo

namespace plimova {

class GGameLevelScene;

// Plays a tutorial script over a scene: shows the current hint in a text window (with the
// heroine, or with an icon picture), places its arrows, offers every event to the hint's
// actions before the scene sees it, and moves from hint to hint as the actions complete.
// Without the "TutorialWindow" template it has no script and does nothing.
class GTutorialController : public yvo::IEventTarget {
 public:
  // Key input, mouse input and node events.
  static constexpr uint32_t kCategoryMask = 0x2C;
  // The windows are drawn above everything of the scene.
  static constexpr float kWindowDepth = 1999.0f;

  // Builds the windows and the arrow layer under the scene from the templates "TutorialWindow",
  // "TutorialIconWindow" and "TutorialArrow"; the windows start hidden. Takes a reference to
  // the content manager, which loads the hint pictures.
  GTutorialController(yvo::BaseNode* scene, yvo::TemplateCollectionNode* templates,
                      yvo::CContentManager* contentManager);
  // Takes the windows and the arrow layer out of the scene.
  ~GTutorialController() override;

  // Reads the script (when there is one) from a reader at the start of the file, then keeps
  // the level the hints act on (null outside a level). Shows nothing; the hint index stays.
  // The file name is what a warning about the file names.
  void load(yvo::IXmlStreamReader* reader, GGameLevelScene* target,
            const yvo::String& fileName = yvo::String());
  // Back to the first hint, which is shown. Completed actions stay complete.
  void restart();
  // One tick of the owner's scene; false once no tutorial runs.
  bool update(uint32_t elapsed);
  // Ends the tutorial at the next update, without finishing the current hint's actions.
  void skip();
  // Ends the tutorial at the next update as the player's skip does: the current hint's
  // actions are finished first, so a day clock the hint stopped runs again.
  void finishAndSkip();
  // Offers the event to the current hint's actions; true when one of them consumed it.
  bool onEvent(yvo::CEvent* event) override;

  GTutorialScript* getScript() const { return script_.get(); }
  int32_t getHintIndex() const { return hintIndex_; }
  GGameLevelScene* getTarget() const { return target_; }
  yvo::BaseNode* getArrowLayer() const { return arrowLayer_.get(); }
  yvo::BaseNode* getArrowTemplate() const { return arrowTemplate_.get(); }
  yvo::BaseNode* getIconWindow() const { return iconWindow_.get(); }
  yvo::TextNode* getIconText() const { return iconText_; }
  yvo::SpriteNode* getIconSprite() const { return iconSprite_; }
  yvo::BaseNode* getWindow() const { return window_.get(); }
  yvo::TextNode* getWindowText() const { return windowText_; }
  yvo::BaseNode* getHeroine() const { return heroine_; }

 private:
  // Shows the hint at the current index; nothing past the last one.
  void showHint();
  // The current hint, or null when none runs.
  GTutorialHint* currentHint() const;

  yvo::RefPointer<yvo::CContentManager> contentManager_;
  yvo::RefPointer<GTutorialScript> script_;
  int32_t hintIndex_ = 0;
  yvo::BaseNode* scene_ = nullptr;
  GGameLevelScene* target_ = nullptr;
  // The nodes placed in the scene are held as well, so that they can be taken out again
  // whichever of the scene and the controller goes first.
  yvo::RefPointer<yvo::BaseNode> arrowLayer_;
  yvo::RefPointer<yvo::BaseNode> arrowTemplate_;
  yvo::RefPointer<yvo::BaseNode> iconWindow_;
  yvo::TextNode* iconText_ = nullptr;
  yvo::SpriteNode* iconSprite_ = nullptr;
  yvo::RefPointer<yvo::BaseNode> window_;
  yvo::TextNode* windowText_ = nullptr;
  yvo::BaseNode* heroine_ = nullptr;
};

}  // namespace plimova
