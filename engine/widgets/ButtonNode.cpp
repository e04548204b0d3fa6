/*
 * Implements the button control: a text and an atlas image stored on the node and mirrored onto
 * the template's "Text" and "Image" children once loadTemplate has found them. Property-table
 * entries, property bags and copyFrom all go through setText and setImage, so every path also
 * updates the children when they exist. Until loadTemplate runs inside a scene manager, the
 * children are null and the setters only store.
 */
#include "engine/widgets/ButtonNode.h"

#include "engine/foundation/CPropertyBag.h"
#include "engine/foundation/CPropertyDataResource.h"
#include "engine/foundation/CPropertyDataString.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/widgets/CAtlasTexture.h"
#include "engine/widgets/SpriteNode.h"
#include "engine/widgets/TextNode.h"

namespace yvo {

namespace {

// Unchecked downcasts for the property-table accessors below, which receive the node only as an
// IPropertyHolder.
ButtonNode& buttonOf(IPropertyHolder& holder) {
  return static_cast<ButtonNode&>(holder);
}
const ButtonNode& buttonOf(const IPropertyHolder& holder) {
  return static_cast<const ButtonNode&>(holder);
}

}  // namespace

ButtonNode::ButtonNode(const NodeCreationContext& context, BaseNode* parent,
                       ISceneManager* sceneManager)
    : ControlNode(context, parent, sceneManager) {
  setFocusOnHover(true);
}

ButtonNode::~ButtonNode() = default;

const PropertyTable& ButtonNode::getPropertyTable() const {
  return propertyTable();
}

const PropertyTable& ButtonNode::propertyTable() {
  // Built once, on the first call, by extending the ControlNode table with Text and Image; the
  // table pointer is never deleted.
  static const PropertyTable* table =
      PropertyTable::derive(ControlNode::propertyTable(),
                            {
                                {"Text",
                                 [](IPropertyHolder& h, const CPropertyData* v) {
                                   // Goes through the setter so a loaded template's text child
                                   // updates as well.
                                   buttonOf(h).setText(getPropertyWideText(v));
                                 },
                                 [](const IPropertyHolder& h) -> PropertyPointer {
                                   return CPropertyDataStringW::create(buttonOf(h).getText());
                                 }},
                                {"Image",
                                 [](IPropertyHolder& h, const CPropertyData* v) {
                                   buttonOf(h).setImage(getPropertyAtlasTexture(v));
                                 },
                                 [](const IPropertyHolder& h) -> PropertyPointer {
                                   return CPropertyDataAtlasTexture::create(buttonOf(h).getImage());
                                 }},
                            });
  return *table;
}

BaseNode* ButtonNode::clone(BaseNode* parent, ISceneManager* sceneManager) const {
  return cloneAs<ButtonNode>(parent, sceneManager);
}

const WString& ButtonNode::getClassName() const {
  static const WString* name = new WString(u"ButtonNode");
  return *name;
}

const WString& ButtonNode::getTypeName() const {
  return ButtonNode::getClassName();
}

void ButtonNode::copyFrom(const BaseNode& source, ISceneManager* sceneManager) {
  ControlNode::copyFrom(source, sceneManager);
  // A source of another node kind copies only the ControlNode part.
  const auto* button = kind_cast<ButtonNode>(&source);
  if (!button) return;
  // Through the setters, so this button's own children, if its template is loaded, show the copied
  // text and image.
  setText(button->text_);
  setImage(button->image_.get());
}

void ButtonNode::setText(const WString& text) {
  text_ = text;
  if (textChild_) textChild_->setText(text_);
}

void ButtonNode::setImage(CAtlasTexture* image) {
  // Only a different pointer takes a new reference; passing the held image again keeps it, while
  // the child is refreshed either way.
  if (image != image_.get()) image_ = RefPointer<CAtlasTexture>::retain(image);
  if (imageChild_) imageChild_->setAtlasTexture(image_.get());
}

void ButtonNode::loadTemplate() {
  // Without a scene manager nothing is rebuilt, not even the base template, and the old child
  // pointers are kept.
  if (!getSceneManager()) return;
  ControlNode::loadTemplate();
  // Cleared before the lookup so a template lacking either child leaves it null rather than
  // pointing into the previous template.
  textChild_ = nullptr;
  imageChild_ = nullptr;
  if (ControlNode* root = getTemplateRoot()) {
    // Interned once, on the first template load of any button.
    static const int32_t kText = NameRegistry::intern(String("Text"));
    static const int32_t kImage = NameRegistry::intern(String("Image"));
    // kind_cast yields null for a child of the wrong kind, which then counts as missing.
    textChild_ = RefPointer<TextNode>::retain(kind_cast<TextNode>(root->findChildByName(kText, 1)));
    imageChild_ =
        RefPointer<SpriteNode>::retain(kind_cast<SpriteNode>(root->findChildByName(kImage, 1)));
  }
  // Shows what the setters stored before the template existed.
  if (textChild_) textChild_->setText(text_);
  if (imageChild_) imageChild_->setAtlasTexture(image_.get());
}

bool ButtonNode::OnReservedEvent41(CEvent* event) {
  // The text is pushed again only when the base did not handle the event; the button always
  // reports the event as unhandled.
  if (!ControlNode::OnReservedEvent41(event) && textChild_) textChild_->setText(text_);
  return false;
}

void ButtonNode::getProperties(CPropertyBag& bag) const {
  ControlNode::getProperties(bag);
  // An empty text and a null image are left out of the bag.
  if (!text_.empty()) bag.addStringW("Text", text_);
  if (image_) bag.addAtlasTexture("Image", image_.get());
}

void ButtonNode::setProperties(const CPropertyBag& bag) {
  ControlNode::setProperties(bag);
  // Only keys present in the bag are applied; absent ones leave the current text and image.
  if (bag.indexOf("Text") >= 0) setText(getPropertyWideText(bag.get("Text").get()));
  if (bag.indexOf("Image") >= 0) setImage(getPropertyAtlasTexture(bag.get("Image").get()));
}

}  // namespace yvo
