/*
 * Shows a scrolling window over a list of shop items: the template's "Element" child is cloned
 * once per slot that fits the list's width, and each clone shows the item at its slot plus the top
 * item, wrapped around the item count. The clones sit under a ghost root owned by the list, which
 * the list itself keeps in step with its scene, transforms, colors, drawing and input. Item
 * setters change the items and then refresh the clones. Loading or copying the template runs
 * bindTemplateParts, which finds the parts, collects the slots, rebuilds the clones and refreshes
 * them.
 */
#include "game/play/GShopListNode.h"

#include <cmath>

#include "engine/device/core/CEventInput.h"
#include "engine/foundation/CLogWriter.h"
#include "engine/foundation/CPropertyBag.h"
#include "engine/foundation/CPropertyData.h"
#include "engine/foundation/CPropertyDataNumeric.h"
#include "engine/foundation/CPropertyDataString.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/foundation/String.h"
#include "engine/scene/MessageMap.h"
#include "engine/scene/PropertyTable.h"
#include "engine/widgets/CAtlasTexture.h"
#include "engine/widgets/SpriteNode.h"
#include "engine/widgets/TextNode.h"
#include "game/level/GEvent.h"
#include "game/widgets/EffectNodeSupport.h"
#include "game/widgets/SceneLookups.h"

namespace plimova {

namespace {

// A list width from a scene file may be anything: beyond this many elements the clones
// would only exhaust the memory.
constexpr int32_t kMaxElements = 4096;

GShopListNode& listOf(yvo::IPropertyHolder& holder) {
  return static_cast<GShopListNode&>(holder);
}

const GShopListNode& listOf(const yvo::IPropertyHolder& holder) {
  return static_cast<const GShopListNode&>(holder);
}

// How many elements of the width fit side by side; at least one, also for an element
// without width (which would otherwise fit infinitely often).
int32_t elementsThatFit(float listWidth, float elementWidth) {
  // The negated test also sends a NaN element width to one element.
  if (!(elementWidth > 0.0f)) return 1;
  const float count = std::trunc(listWidth / elementWidth);
  // A list narrower than one element, or a NaN quotient, still gets one element: a width of 50 for
  // elements of 80 gives 0, so 1.
  if (!(count >= 1.0f)) return 1;
  // An infinite quotient also lands here; a list 1000000 wide with elements of 10 would give
  // 100000, capped at 4096.
  if (!(count <= static_cast<float>(kMaxElements))) {
    yvo::CLogWriter::getInstance()->log(
        yvo::String("Shop list: more than ") + yvo::String(kMaxElements) + " elements are not made",
        3);
    return kMaxElements;
  }
  return static_cast<int32_t>(count);
}

}  // namespace

GShopListNode::GShopListNode(const yvo::NodeCreationContext& context, yvo::BaseNode* parent,
                             yvo::ISceneManager* sceneManager)
    : ControlNode(context, parent, sceneManager) {
  setFocusOnHover(true);
  // Elements are cloned under this root, not under the list, so destroying them leaves the
  // template content and buttons alone.
  auto* root = new yvo::BaseNode(context, nullptr, sceneManager);
  root->setGhost(true);
  root->setParent(this);
  // The parent link holds the root now.
  root->release();
  // Kept as a raw pointer; the parent link's reference keeps it alive until the destructor
  // releases it.
  elementsRoot_ = root;
}

GShopListNode::~GShopListNode() {
  yvo::BaseNode* root = elementsRoot_;
  elementsRoot_ = nullptr;
  if (root) {
    // A ghost's parent link is its one reference: leaving the parent does not drop it.
    root->setParent(nullptr);
    root->setSceneManager(nullptr, nullptr);
    root->release();
  }
}

const yvo::WString& GShopListNode::className() {
  static const yvo::WString* name = new yvo::WString(u"GShopListNode");
  return *name;
}

yvo::BaseNode* GShopListNode::create(const yvo::NodeCreationContext& context) {
  return new GShopListNode(context);
}

const yvo::PropertyTable& GShopListNode::getPropertyTable() const {
  return propertyTable();
}

const yvo::PropertyTable& GShopListNode::propertyTable() {
  // Built on the first call from the control's table with two extra entries; each getter reads
  // what its setter writes, so TopItem and Strings round-trip through property data.
  static const yvo::PropertyTable* table = yvo::PropertyTable::derive(
      ControlNode::propertyTable(),
      {
          {"TopItem",
           [](yvo::IPropertyHolder& h, const yvo::CPropertyData* v) {
             listOf(h).setTopItem(intOf(v));
           },
           [](const yvo::IPropertyHolder& h) -> yvo::PropertyPointer {
             return yvo::CPropertyDataInt::create(listOf(h).getTopItem());
           }},
          {"Strings",
           [](yvo::IPropertyHolder& h, const yvo::CPropertyData* v) {
             listOf(h).setStrings(yvo::getPropertyStringWArray(v));
           },
           [](const yvo::IPropertyHolder& h) -> yvo::PropertyPointer {
             return yvo::CPropertyDataStringWArray::create(listOf(h).getStrings());
           }},
      });
  return *table;
}

yvo::BaseNode* GShopListNode::clone(yvo::BaseNode* parent, yvo::ISceneManager* sceneManager) const {
  return cloneAs<GShopListNode>(parent, sceneManager);
}

const yvo::WString& GShopListNode::getClassName() const {
  return className();
}

const yvo::WString& GShopListNode::getTypeName() const {
  return className();
}

void GShopListNode::copyFrom(const yvo::BaseNode& source, yvo::ISceneManager* sceneManager) {
  yvo::EventTargetGuard self(this);
  ControlNode::copyFrom(source, sceneManager);
  const auto* list = yvo::kind_cast<GShopListNode>(&source);
  // A source of another kind, or the list itself, keeps the current items and top item.
  if (list && list != this) {
    topItem_ = list->topItem_;
    // Each copied image and data object gets a reference of its own.
    items_ = list->items_;
  }
  // The control copy replaced the template content: the parts held until now belong to
  // content that is gone from the tree.
  bindTemplateParts();
}

void GShopListNode::getProperties(yvo::CPropertyBag& bag) const {
  ControlNode::getProperties(bag);
  // Only values away from the defaults are written: a top item of 0 and an empty list are left
  // out.
  if (topItem_ != 0) bag.addInt("TopItem", topItem_);
  if (!items_.empty()) bag.addStringWArray("Strings", getStrings());
}

void GShopListNode::setProperties(const yvo::CPropertyBag& bag) {
  ControlNode::setProperties(bag);
  // The items first: a top item read into an empty list would fall back to 0.
  if (bag.indexOf("Strings") >= 0) {
    setStrings(yvo::getPropertyStringWArray(bag.get("Strings").get()));
  }
  if (bag.indexOf("TopItem") >= 0) setTopItem(bag.getInt("TopItem"));
}

// Items.

GShopListItem* GShopListNode::itemAt(int32_t item) {
  if (item < 0 || item >= getItemCount()) return nullptr;
  return &items_[static_cast<uint32_t>(item)];
}

const GShopListItem* GShopListNode::itemAt(int32_t item) const {
  if (item < 0 || item >= getItemCount()) return nullptr;
  return &items_[static_cast<uint32_t>(item)];
}

const GShopListItem* GShopListNode::getItem(int32_t item) const {
  return itemAt(item);
}

int32_t GShopListNode::wrapIndex(int64_t index) const {
  const int64_t n = getItemCount();
  // An empty list maps every index to 0, which refresh then shows in no slot, since no slot is
  // below a count of 0.
  if (n <= 0) return 0;
  // Wrapped from both sides alike: a whole turn to the left is item 0, never item n.
  return static_cast<int32_t>(((index % n) + n) % n);
}

void GShopListNode::setItemCount(int32_t count) {
  yvo::EventTargetGuard self(this);
  if (count < 0) count = 0;
  while (getItemCount() > count) items_.erase(items_.size() - 1);
  while (getItemCount() < count) items_.append(GShopListItem());
  // The top item is wrapped again into the new count: top 6 with the list shrunk to 4 items
  // becomes 2.
  topItem_ = wrapIndex(topItem_);
  refresh();
}

void GShopListNode::setItemString(int32_t item, int32_t j, const yvo::WString& text) {
  GShopListItem* record = itemAt(item);
  // A bad item or a negative j changes nothing and skips the refresh.
  if (!record || j < 0) return;
  record->setString(j, text);
  // Every setter refreshes all elements, so setting many items one by one refills the window each
  // time.
  refresh();
}

void GShopListNode::setItemImage(int32_t item, int32_t j, yvo::CAtlasTexture* image) {
  GShopListItem* record = itemAt(item);
  if (!record || j < 0) return;
  record->setImage(j, image);
  refresh();
}

void GShopListNode::setItemTemplate(int32_t item, int32_t nameId) {
  GShopListItem* record = itemAt(item);
  if (!record) return;
  record->templateName = nameId;
  refresh();
}

void GShopListNode::setItemEnabled(int32_t item, bool enabled) {
  GShopListItem* record = itemAt(item);
  if (!record) return;
  record->enabled = enabled;
  refresh();
}

void GShopListNode::setItemData(int32_t item, yvo::RefCounted* data) {
  GShopListItem* record = itemAt(item);
  if (!record) return;
  record->data = yvo::RefPointer<yvo::RefCounted>::retain(data);
  refresh();
}

yvo::RefCounted* GShopListNode::getItemData(int32_t item) const {
  const GShopListItem* record = itemAt(item);
  return record ? record->data.get() : nullptr;
}

void GShopListNode::setStrings(const yvo::Array<yvo::WString>& texts) {
  yvo::EventTargetGuard self(this);
  const int32_t count = static_cast<int32_t>(texts.size());
  while (getItemCount() > count) items_.erase(items_.size() - 1);
  while (getItemCount() < count) items_.append(GShopListItem());
  for (int32_t i = 0; i < count; ++i) {
    // Only string 0 is replaced; further strings, images, templates and data of kept items stay.
    items_[static_cast<uint32_t>(i)].setString(0, texts[static_cast<uint32_t>(i)]);
  }
  topItem_ = wrapIndex(topItem_);
  refresh();
}

yvo::Array<yvo::WString> GShopListNode::getStrings() const {
  yvo::Array<yvo::WString> texts;
  for (uint32_t i = 0; i < items_.size(); ++i) texts.append(items_[i].getString(0));
  return texts;
}

// Window.

void GShopListNode::setTopItem(int32_t index) {
  topItem_ = wrapIndex(index);
  refresh();
}

int32_t GShopListNode::slotOfItem(int32_t item) const {
  if (!itemAt(item)) return -1;
  // Example: 10 items, top 8, 3 elements: item 0 gives slot 2 and is shown; item 5 gives slot 7
  // and returns -1.
  const int32_t slot = wrapIndex(static_cast<int64_t>(item) - topItem_);
  return slot < getElementCount() ? slot : -1;
}

int32_t GShopListNode::getElementCount() const {
  return static_cast<int32_t>(elementsRoot_->getChildCount());
}

yvo::BaseNode* GShopListNode::getElement(int32_t slot) const {
  if (slot < 0) return nullptr;
  return elementsRoot_->getChild(static_cast<uint32_t>(slot));
}

yvo::Vector3d GShopListNode::getElementPosition(int32_t slot) const {
  const yvo::BaseNode* element = getElement(slot);
  return element ? element->getPosition() : yvo::Vector3d(0.0f, 0.0f, 0.0f);
}

yvo::Vector2d GShopListNode::getElementSize() const {
  if (!elementTemplate_) return yvo::Vector2d(0.0f, 0.0f);
  const yvo::Vector3d& bounds = elementTemplate_->getBounds();
  return yvo::Vector2d(bounds.x, bounds.y);
}

int32_t GShopListNode::slotOfElement(const yvo::BaseNode* node) const {
  // Only direct children of the elements root count, so a node inside an element gives -1.
  if (!node || node->getParent() != elementsRoot_) return -1;
  for (int32_t k = 0; k < getElementCount(); ++k) {
    if (getElement(k) == node) return k;
  }
  return -1;
}

// Template and elements.

void GShopListNode::loadTemplate() {
  if (!getSceneManager()) return;
  yvo::EventTargetGuard self(this);
  ControlNode::loadTemplate();
  bindTemplateParts();
}

void GShopListNode::bindTemplateParts() {
  // Cleared first, so a template root without a part leaves that part null rather than stale.
  elementTemplate_ = nullptr;
  prevButton_ = nullptr;
  nextButton_ = nullptr;
  if (yvo::ControlNode* root = getTemplateRoot()) {
    elementTemplate_ = yvo::RefPointer<yvo::BaseNode>::retain(directChild(root, "Element"));
    prevButton_ = yvo::RefPointer<yvo::BaseNode>::retain(directChild(root, "PrevButton"));
    nextButton_ = yvo::RefPointer<yvo::BaseNode>::retain(directChild(root, "NextButton"));
  }
  if (elementTemplate_) {
    // The template element only serves as the pattern for the clones, so it is hidden and cannot
    // be hit.
    elementTemplate_->setVisible(false);
    elementTemplate_->setCanBeHit(false);
  }
  // The slots are collected before refresh indexes the clones' children with them.
  collectSlots();
  rebuild();
  refresh();
}

void GShopListNode::collectSlots() {
  textSlots_.clear();
  imageSlots_.clear();
  if (!elementTemplate_) return;
  const int32_t textName = nameId("Text");
  const int32_t imageName = nameId("Image");
  for (uint32_t i = 0; i < elementTemplate_->getChildCount(); ++i) {
    const yvo::BaseNode* child = elementTemplate_->getChild(i);
    // Slot indices are child indices of the template: text slot j is the j-th child named "Text"
    // that is a text node, and item string j lands there. A "Text" child of another kind takes no
    // slot.
    if (child->getName() == textName && yvo::kind_cast<yvo::TextNode>(child)) {
      textSlots_.append(static_cast<int32_t>(i));
    } else if (child->getName() == imageName && yvo::kind_cast<yvo::SpriteNode>(child)) {
      imageSlots_.append(static_cast<int32_t>(i));
    }
  }
}

void GShopListNode::syncElementsRoot() {
  if (elementsRoot_->getSceneManager() != getSceneManager() ||
      elementsRoot_->getScene() != getScene()) {
    elementsRoot_->setSceneManager(getSceneManager(), getScene());
  }
}

void GShopListNode::rebuild() {
  if (elementTemplate_) {
    // Example: a list 300 wide with elements 80 wide gives trunc(3.75) = 3 elements.
    visibleCount_ = elementsThatFit(getBounds().x, elementTemplate_->getBounds().x);
  }
  if (visibleCount_ < 1) visibleCount_ = 1;
  // All earlier clones go before new ones are made, so the clones follow the latest template and
  // width.
  elementsRoot_->destroyChildren();
  if (!elementTemplate_) return;
  // The root is brought into the list's scene before clones are attached to it.
  syncElementsRoot();
  const yvo::String prefix("Element");
  for (int32_t k = 0; k < visibleCount_; ++k) {
    yvo::BaseNode* element = elementTemplate_->clone(elementsRoot_, getSceneManager());
    // A failed clone leaves its slot out, so the element count falls short of visibleCount_ and a
    // later name such as Element2 can sit in slot 1.
    if (!element) continue;
    element->setName(yvo::NameRegistry::intern(prefix + yvo::String(k)));
    element->setVisible(true);
    element->setCanBeHit(true);
  }
  layout();
}

void GShopListNode::layout() {
  if (!elementTemplate_) return;
  const yvo::Vector3d origin = elementTemplate_->getPosition();
  const float width = elementTemplate_->getBounds().x;
  for (int32_t k = 0; k < getElementCount(); ++k) {
    yvo::BaseNode* element = getElement(k);
    // Elements form one row from the template's position: with an origin x of 20 and a width of
    // 80, slot 2 sits at x 180.
    element->setPosition(
        yvo::Vector3d(origin.x + static_cast<float>(k) * width, origin.y, origin.z));
  }
}

void GShopListNode::refresh() {
  yvo::EventTargetGuard self(this);
  syncElementsRoot();
  const int32_t n = getItemCount();
  for (int32_t k = 0; k < getElementCount(); ++k) {
    // Held: a template change of the element may run handlers.
    auto element = yvo::RefPointer<yvo::BaseNode>::retain(getElement(k));
    if (!element) continue;
    // Slots at or beyond the item count are hidden, so the window never shows one item twice: 2
    // items in 3 slots leave slot 2 hidden.
    const bool shown = k < n;
    element->setVisible(shown);
    if (!shown) continue;
    // Example: 5 items, top 3, 3 slots show items 3, 4 and 0.
    const GShopListItem& item = items_[static_cast<uint32_t>(wrapIndex(k + topItem_))];
    yvo::ControlNode* control = yvo::castToControlNode(element.get());
    if (control) control->setTemplateName(item.templateName);
    for (uint32_t j = 0; j < textSlots_.size(); ++j) {
      auto* text =
          yvo::kind_cast<yvo::TextNode>(element->getChild(static_cast<uint32_t>(textSlots_[j])));
      // A text slot without a matching string gets an empty text, clearing what an earlier item
      // left there; a missing image likewise sets null.
      if (text) text->setText(item.getString(static_cast<int32_t>(j)));
    }
    for (uint32_t j = 0; j < imageSlots_.size(); ++j) {
      auto* sprite =
          yvo::kind_cast<yvo::SpriteNode>(element->getChild(static_cast<uint32_t>(imageSlots_[j])));
      if (sprite) sprite->setAtlasTexture(item.getImage(static_cast<int32_t>(j)));
    }
    if (control) control->setEnabled(item.enabled);
  }
  layout();
}

void GShopListNode::focusDefaultObject() {}

// Drawing.

void GShopListNode::updateAbsoluteTransform() {
  ControlNode::updateAbsoluteTransform();
  if (elementsRoot_) elementsRoot_->updateAbsoluteTransform();
}

void GShopListNode::updateAbsoluteColor() {
  ControlNode::updateAbsoluteColor();
  if (elementsRoot_) elementsRoot_->updateAbsoluteColor();
}

void GShopListNode::collectRenderables(yvo::RenderList& list) {
  if (!isVisible()) return;
  ControlNode::collectRenderables(list);
  elementsRoot_->collectRenderables(list);
}

// Events.

void GShopListNode::postItemEvent(yvo::CEvent* event) {
  // Item events go to the list's own handlers first and then up to its parent.
  postEventToParent(yvo::kDispatchSelfThenParent, event);
}

bool GShopListNode::OnNodeClicked(yvo::CEventNodeClicked* event) {
  // The element's click ends here; the buttons' travel on to the scene.
  return slotOfElement(event->node) >= 0;
}

bool GShopListNode::OnClickFinishedNotify(yvo::CEventNodeClickFinishedNotify* event) {
  yvo::BaseNode* node = event->node;
  if (!node) return false;
  yvo::EventTargetGuard self(this);
  if (node == prevButton_.get()) {
    // Scrolling wraps: from top 0 the previous button puts the last item into slot 0.
    setTopItem(topItem_ - 1);
    return true;
  }
  if (node == nextButton_.get()) {
    setTopItem(topItem_ + 1);
    return true;
  }
  const int32_t slot = slotOfElement(node);
  if (slot < 0) return false;
  // An element click is consumed even with no items, though no event is posted.
  if (getItemCount() > 0) {
    auto clicked = yvo::RefPointer<GEventShopItemClicked>::adopt(
        new GEventShopItemClicked(wrapIndex(static_cast<int64_t>(slot) + topItem_)));
    postItemEvent(clicked.get());
  }
  return true;
}

bool GShopListNode::OnHoverInNotify(yvo::CEventNodeHoverInNotify* event) {
  const int32_t slot = slotOfElement(event->newNode);
  if (slot < 0) return false;
  if (getItemCount() > 0) {
    auto hovered = yvo::RefPointer<GEventShopItemHovered>::adopt(
        new GEventShopItemHovered(wrapIndex(static_cast<int64_t>(slot) + topItem_)));
    postItemEvent(hovered.get());
  }
  return true;
}

const yvo::MessageMap& GShopListNode::getMessageMap() {
  static const yvo::MessageMap* map = yvo::MessageMap::derive(
      ControlNode::getMessageMap(),
      {
          YVO_MESSAGE_ENTRY(GShopListNode, yvo::CEventNodeClicked, OnNodeClicked),
          YVO_MESSAGE_ENTRY(GShopListNode, yvo::CEventNodeClickFinishedNotify,
                            OnClickFinishedNotify),
          YVO_MESSAGE_ENTRY(GShopListNode, yvo::CEventNodeHoverInNotify, OnHoverInNotify),
      });
  return *map;
}

bool GShopListNode::onEvent(yvo::CEvent* event) {
  return handleOwnEvent(getMessageMap(), event);
}

bool GShopListNode::sendToChildren(int32_t mode, yvo::CEvent* event) {
  // The control's own dispatch goes first; if it handles the event, the list's parts never see it.
  if (ControlNode::sendToChildren(mode, event)) return true;
  // A disabled or hidden list lets no input through to its buttons and elements either.
  if ((!getEnabled() || !isVisible()) && event->isKindOf(yvo::CEventInput::kTypeId)) return false;
  yvo::EventTargetGuard self(this);
  // Held, since a handler may reload the template or rebuild the elements.
  yvo::Array<yvo::RefPointer<yvo::BaseNode>> parts;
  // Buttons come before the elements; null buttons are skipped, and the first part that accepts
  // and handles the event ends the walk.
  parts.append(prevButton_);
  parts.append(nextButton_);
  for (int32_t k = 0; k < getElementCount(); ++k) {
    parts.append(yvo::RefPointer<yvo::BaseNode>::retain(getElement(k)));
  }
  for (uint32_t i = 0; i < parts.size(); ++i) {
    yvo::BaseNode* part = parts[i].get();
    if (part && part->accepts(event) && part->handle(mode, event)) return true;
  }
  return false;
}

}  // namespace plimova
