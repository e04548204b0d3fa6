/*
 * A map level button built on ButtonNode. AssociatedLevelIndex is its only stored property.
 * setCurrent swaps between two interned template names. Each loadTemplate finds the new template's
 * "Star" sprite, hides it if the button is disabled and applies the stored medal again through
 * setMedal. setMedal loads one star atlas texture per medal level, and setEnabled keeps the star's
 * visibility in step with the enabled flag.
 */
#include "game/map/GMapLocationButton.h"

#include "engine/device/content/CContentManager.h"
#include "engine/foundation/CPropertyBag.h"
#include "engine/scene/PropertyTable.h"
#include "engine/widgets/CAtlasTexture.h"
#include "engine/widgets/SpriteNode.h"
#include "game/content/GContentContract.h"
#include "game/widgets/EffectNodeSupport.h"
#include "game/widgets/SceneLookups.h"

namespace plimova {

GMapLocationButton::GMapLocationButton(const yvo::NodeCreationContext& context,
                                       yvo::BaseNode* parent, yvo::ISceneManager* sceneManager)
    : ButtonNode(context, parent, sceneManager) {}

GMapLocationButton::~GMapLocationButton() = default;

const yvo::WString& GMapLocationButton::className() {
  static const yvo::WString* name = new yvo::WString(u"GMapLocationButton");
  return *name;
}

yvo::BaseNode* GMapLocationButton::create(const yvo::NodeCreationContext& context) {
  return new GMapLocationButton(context);
}

const yvo::PropertyTable& GMapLocationButton::getPropertyTable() const {
  return propertyTable();
}

const yvo::PropertyTable& GMapLocationButton::propertyTable() {
  using Node = GMapLocationButton;
  static const yvo::PropertyTable* table = yvo::PropertyTable::derive(
      ButtonNode::propertyTable(),
      {
          intRow<Node, &Node::associatedLevelIndex_>("AssociatedLevelIndex"),
      });
  return *table;
}

yvo::BaseNode* GMapLocationButton::clone(yvo::BaseNode* parent,
                                         yvo::ISceneManager* sceneManager) const {
  return cloneAs<GMapLocationButton>(parent, sceneManager);
}

const yvo::WString& GMapLocationButton::getClassName() const {
  return className();
}

const yvo::WString& GMapLocationButton::getTypeName() const {
  return className();
}

void GMapLocationButton::copyFrom(const yvo::BaseNode& source, yvo::ISceneManager* sceneManager) {
  ButtonNode::copyFrom(source, sceneManager);
  // Only the level index comes from the source, and only when the source is a GMapLocationButton.
  if (const auto* button = yvo::kind_cast<GMapLocationButton>(&source)) {
    associatedLevelIndex_ = button->associatedLevelIndex_;
  }
}

void GMapLocationButton::getProperties(yvo::CPropertyBag& bag) const {
  ButtonNode::getProperties(bag);
  // -1, meaning no level, is left out.
  if (associatedLevelIndex_ != -1) bag.addInt("AssociatedLevelIndex", associatedLevelIndex_);
}

void GMapLocationButton::setProperties(const yvo::CPropertyBag& bag) {
  ButtonNode::setProperties(bag);
  readInt(bag, "AssociatedLevelIndex", associatedLevelIndex_);
}

int32_t GMapLocationButton::templateMapButton() {
  static const int32_t id = nameId("MapButton");
  return id;
}

int32_t GMapLocationButton::templateMapButtonCurrent() {
  static const int32_t id = nameId("MapButtonCurrent");
  return id;
}

void GMapLocationButton::setCurrent(bool current) {
  setTemplateName(current ? templateMapButtonCurrent() : templateMapButton());
}

void GMapLocationButton::setMedal(int32_t medal) {
  medal_ = medal;
  // Without a star sprite only the medal is kept; loadTemplate applies it once a template provides
  // the sprite.
  if (!starSprite_) return;
  yvo::RefPointer<yvo::IContent> loaded;
  yvo::CContentManager* content = getContext().contentManager;
  // Medal 1 to 3 picks kMapStarImages[medal - 1], so 2 loads the second image. Any other medal, or
  // no content manager, leaves loaded empty.
  if (content && medal >= 1 && medal <= 3) {
    const yvo::WString path(content::kMapStarImages[medal - 1]);
    loaded = yvo::RefPointer<yvo::IContent>::adopt(
        content->load(yvo::kContentTypeAtlasTexture, path, true));
  }
  // Content of another type is not used. texture is null then, as it is for no medal or a failed
  // load.
  yvo::CAtlasTexture* texture = loaded && loaded->getTypeCode() == yvo::CAtlasTexture::kContentType
                                    ? static_cast<yvo::CAtlasTexture*>(loaded.get())
                                    : nullptr;
  starSprite_->setAtlasTexture(texture);
}

void GMapLocationButton::loadTemplate() {
  ButtonNode::loadTemplate();
  // Cleared first, so a template without a "Star" child leaves no sprite of the old template
  // behind.
  starSprite_ = nullptr;
  if (yvo::ControlNode* root = getTemplateRoot()) {
    starSprite_ =
        yvo::RefPointer<yvo::SpriteNode>::retain(directChildOfKind<yvo::SpriteNode>(root, "Star"));
  }
  // A rebuilt template must not bring back the medal of a locked level.
  if (starSprite_ && !getEnabled()) starSprite_->setVisible(false);
  // Applies the kept medal to the new sprite.
  setMedal(medal_);
}

void GMapLocationButton::setEnabled(bool enabled) {
  ControlNode::setEnabled(enabled);
  if (starSprite_) starSprite_->setVisible(enabled);
}

}  // namespace plimova
