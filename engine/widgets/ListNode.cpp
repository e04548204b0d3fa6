/*
 * Implements a scrolling list widget that keeps one record per item (texts, images, check and
 * enable flags, template name, user data) and shows a window of those records through cloned
 * cells. loadTemplate finds the template's prototype cell, buttons and slider, and records which
 * prototype children take texts and images. rebuildCells then clones the prototype into a ghost
 * container once per cell that fits, and updateCells fills each cell from the item at topItem_
 * plus its index. setTopItem and setSelectedItem keep the window, focus and scroll bar in step,
 * and they call each other only with scrolling off, so the recursion stops after one round.
 * Selection, click, check and hover changes are posted as list events to the list itself and then
 * to its parent.
 */
#include "engine/widgets/ListNode.h"

#include <cmath>

#include "engine/device/core/CEventInput.h"
#include "engine/foundation/CLogWriter.h"
#include "engine/foundation/CPropertyBag.h"
#include "engine/foundation/CPropertyData.h"
#include "engine/foundation/CPropertyDataNumeric.h"
#include "engine/foundation/CPropertyDataString.h"
#include "engine/foundation/MathUtils.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/widgets/CAtlasTexture.h"
#include "engine/widgets/CEventValueChanged.h"
#include "engine/widgets/CheckBoxNode.h"
#include "engine/widgets/SliderNode.h"
#include "engine/widgets/SpriteNode.h"
#include "engine/widgets/TextNode.h"
#include "platform/Keyboard.h"

namespace yvo {

namespace {

// Scene files are outside input: sizes beyond these would only exhaust the memory.
constexpr int32_t kMaxItems = 1 << 20;
// The two sides may reach 4096 x 4096, so rebuildCells also caps the product with kMaxCells.
constexpr int32_t kMaxCellsPerSide = 4096;
constexpr int32_t kMaxCells = 65536;

// Used only by the property table, whose accessors are called with the list that owns them.
ListNode& listOf(IPropertyHolder& holder) {
  return static_cast<ListNode&>(holder);
}
const ListNode& listOf(const IPropertyHolder& holder) {
  return static_cast<const ListNode&>(holder);
}

// How many prototypes fit along a side; 0 for a prototype without size or a bad number.
int32_t fitCount(float side, float cell) {
  // The negated tests also reject NaN. For example, side 250 and cell 100 give trunc(2.5) = 2. An
  // infinite or NaN quotient fails the second test and is capped at kMaxCellsPerSide.
  if (!(cell > 0.0f) || !(side > 0.0f)) return 0;
  const float count = std::trunc(side / cell);
  if (!(count < static_cast<float>(kMaxCellsPerSide))) return kMaxCellsPerSide;
  return static_cast<int32_t>(count);
}

}  // namespace

ListNode::ListNode(const NodeCreationContext& context, BaseNode* parent,
                   ISceneManager* sceneManager)
    : ControlNode(context, parent, sceneManager) {
  setFocusOnHover(true);
  // The container starts without a parent and is a ghost, so it stays out of the list's ordinary
  // children and is driven by the list's own overrides.
  auto* container = new BaseNode(context, nullptr, sceneManager);
  container->setGhost(true);
  container->setParent(this);
  // The parent link holds the container now.
  container->release();
  // This is a raw pointer, valid until the destructor; every cell method dereferences it without a
  // check.
  cellContainer_ = container;
}

ListNode::~ListNode() {
  BaseNode* container = cellContainer_;
  // The field is cleared before the detach, so the overrides that test cellContainer_ no longer
  // reach the container.
  cellContainer_ = nullptr;
  if (container) {
    // A ghost's parent link is its one reference: leaving the parent does not drop it.
    container->setParent(nullptr);
    // The container is taken out of any scene before its last reference goes.
    container->setSceneManager(nullptr, nullptr);
    container->release();
  }
}

const PropertyTable& ListNode::getPropertyTable() const {
  return propertyTable();
}

const PropertyTable& ListNode::propertyTable() {
  // Built on the first call and kept for the program's life. The SelectedItem setter scrolls the
  // item into view.
  static const PropertyTable* table = PropertyTable::derive(
      ControlNode::propertyTable(),
      {
          {"SelectedItem",
           [](IPropertyHolder& h, const CPropertyData* v) {
             listOf(h).setSelectedItem(getPropertyInt(v), true);
           },
           [](const IPropertyHolder& h) -> PropertyPointer {
             return CPropertyDataInt::create(listOf(h).getSelectedItem());
           }},
          {"TopItem",
           [](IPropertyHolder& h, const CPropertyData* v) {
             listOf(h).setTopItem(getPropertyInt(v));
           },
           [](const IPropertyHolder& h) -> PropertyPointer {
             return CPropertyDataInt::create(listOf(h).getTopItem());
           }},
          {"ItemsCount",
           [](IPropertyHolder& h, const CPropertyData* v) {
             listOf(h).setItemsCount(getPropertyInt(v));
           },
           [](const IPropertyHolder& h) -> PropertyPointer {
             return CPropertyDataInt::create(listOf(h).getItemsCount());
           }},
          {"Circular",
           [](IPropertyHolder& h, const CPropertyData* v) {
             listOf(h).setCircular(getPropertyBool(v));
           },
           [](const IPropertyHolder& h) -> PropertyPointer {
             return CPropertyDataBool::create(listOf(h).getCircular());
           }},
          {"Orientation",
           [](IPropertyHolder& h, const CPropertyData* v) {
             listOf(h).setOrientation(getPropertyInt(v));
           },
           [](const IPropertyHolder& h) -> PropertyPointer {
             return CPropertyDataInt::create(listOf(h).getOrientation());
           }},
          {"IsSelectWhileListingOn",
           [](IPropertyHolder& h, const CPropertyData* v) {
             listOf(h).setSelectWhileListing(getPropertyBool(v));
           },
           [](const IPropertyHolder& h) -> PropertyPointer {
             return CPropertyDataBool::create(listOf(h).getSelectWhileListing());
           }},
          {"Strings",
           [](IPropertyHolder& h, const CPropertyData* v) {
             listOf(h).setStrings(getPropertyStringWArray(v));
           },
           [](const IPropertyHolder& h) -> PropertyPointer {
             return CPropertyDataStringWArray::create(listOf(h).getStrings());
           }},
      });
  return *table;
}

BaseNode* ListNode::clone(BaseNode* parent, ISceneManager* sceneManager) const {
  return cloneAs<ListNode>(parent, sceneManager);
}

const WString& ListNode::getClassName() const {
  // Made once and never destroyed, so the returned reference stays valid even during static
  // teardown.
  static const WString* name = new WString(u"ListNode");
  return *name;
}

const WString& ListNode::getTypeName() const {
  return ListNode::getClassName();
}

void ListNode::copyFrom(const BaseNode& source, ISceneManager* sceneManager) {
  ControlNode::copyFrom(source, sceneManager);
  const auto* list = kind_cast<ListNode>(&source);
  // A source that is not a list, or the list itself, gets only the base copy.
  if (!list || list == this) return;
  selectedItem_ = list->selectedItem_;
  topItem_ = list->topItem_;
  circular_ = list->circular_;
  orientation_ = list->orientation_;
  selectWhileListing_ = list->selectWhileListing_;
  // The copies share the images and user data, each with a reference of its own.
  items_ = list->items_;
}

// Writes only the values that differ from the member defaults (0, 0, circular on, orientation 0,
// select-while-listing off).
void ListNode::getProperties(CPropertyBag& bag) const {
  ControlNode::getProperties(bag);
  if (selectedItem_ != 0) bag.addInt("SelectedItem", selectedItem_);
  if (topItem_ != 0) bag.addInt("TopItem", topItem_);
  if (!items_.empty()) bag.addInt("ItemsCount", getItemsCount());
  if (!circular_) bag.addBool("Circular", false);
  if (orientation_ != 0) bag.addInt("Orientation", orientation_);
  if (selectWhileListing_) bag.addBool("IsSelectWhileListingOn", true);
  if (!items_.empty()) bag.addStringWArray("Strings", getStrings());
}

// The order matters. Circular and Orientation come first because clamping and cell building read
// them. ItemsCount comes before SelectedItem and TopItem so that wrapIndex and clampTopItem see
// the right count. Strings comes last and resets the count to its own size.
void ListNode::setProperties(const CPropertyBag& bag) {
  ControlNode::setProperties(bag);
  if (bag.indexOf("Circular") >= 0) circular_ = bag.getBool("Circular");
  if (bag.indexOf("Orientation") >= 0) setOrientation(bag.getInt("Orientation"));
  if (bag.indexOf("IsSelectWhileListingOn") >= 0) {
    selectWhileListing_ = bag.getBool("IsSelectWhileListingOn");
  }
  if (bag.indexOf("ItemsCount") >= 0) setItemsCount(bag.getInt("ItemsCount"));
  if (bag.indexOf("SelectedItem") >= 0) setSelectedItem(bag.getInt("SelectedItem"), true);
  if (bag.indexOf("TopItem") >= 0) setTopItem(bag.getInt("TopItem"));
  if (bag.indexOf("Strings") >= 0) {
    setStrings(getPropertyStringWArray(bag.get("Strings").get()));
  }
}

// Items.

const ListNode::Item* ListNode::itemAt(int32_t item) const {
  // The one bounds check behind every item accessor; every value outside 0 to count - 1 gives
  // null.
  if (item < 0 || item >= getItemsCount()) return nullptr;
  return &items_[static_cast<uint32_t>(item)];
}

ListNode::Item* ListNode::itemAt(int32_t item) {
  if (item < 0 || item >= getItemsCount()) return nullptr;
  return &items_[static_cast<uint32_t>(item)];
}

void ListNode::setItemsCount(int32_t count) {
  // A negative count becomes 0, and anything above kMaxItems is logged and cut to kMaxItems.
  if (count < 0) count = 0;
  if (count > kMaxItems) {
    CLogWriter::getInstance()->log(
        String("List: ") + String(count) + " items asked, " + String(kMaxItems) + " kept", 3);
    count = kMaxItems;
  }
  while (getItemsCount() > count) items_.erase(items_.size() - 1);
  while (getItemsCount() < count) items_.append(Item());
  // Clamps the top item against the new count and refreshes the cells and the selection.
  setTopItem(topItem_);
}

void ListNode::setItemText(int32_t item, int32_t column, const WString& text) {
  Item* record = itemAt(item);
  if (!record || column < 0) return;
  while (static_cast<int32_t>(record->texts.size()) <= column) record->texts.append(WString());
  record->texts[static_cast<uint32_t>(column)] = text;
}

const WString& ListNode::getItemText(int32_t item, int32_t column) const {
  // A shared empty string is returned for a missing item or column, so a reference can be handed
  // out.
  static const WString* empty = new WString();
  const Item* record = itemAt(item);
  if (!record || column < 0 || column >= static_cast<int32_t>(record->texts.size())) return *empty;
  return record->texts[static_cast<uint32_t>(column)];
}

void ListNode::setStrings(const Array<WString>& texts) {
  // The setItemsCount call already refreshes the cells before the texts are written, hence the
  // later updateCells. Only column 0 is set, so the other columns of the kept items stay as they
  // were.
  setItemsCount(static_cast<int32_t>(texts.size()));
  for (int32_t i = 0; i < getItemsCount(); ++i) setItemText(i, 0, texts[static_cast<uint32_t>(i)]);
  updateCells();
}

Array<WString> ListNode::getStrings() const {
  Array<WString> texts;
  for (int32_t i = 0; i < getItemsCount(); ++i) texts.append(getItemText(i, 0));
  return texts;
}

void ListNode::setItemImage(int32_t item, int32_t column, CAtlasTexture* image) {
  Item* record = itemAt(item);
  if (!record || column < 0) return;
  while (static_cast<int32_t>(record->images.size()) <= column) {
    // Gaps before the column hold empty image pointers.
    record->images.append(RefPointer<CAtlasTexture>());
  }
  record->images[static_cast<uint32_t>(column)] = RefPointer<CAtlasTexture>::retain(image);
}

CAtlasTexture* ListNode::getItemImage(int32_t item, int32_t column) const {
  const Item* record = itemAt(item);
  if (!record || column < 0 || column >= static_cast<int32_t>(record->images.size())) {
    return nullptr;
  }
  return record->images[static_cast<uint32_t>(column)].get();
}

void ListNode::setItemTemplateName(int32_t item, int32_t nameId) {
  if (Item* record = itemAt(item)) record->templateName = nameId;
}

int32_t ListNode::getItemTemplateName(int32_t item) const {
  const Item* record = itemAt(item);
  // A missing item gives -1, the same as an Item's default templateName.
  return record ? record->templateName : -1;
}

void ListNode::setItemChecked(int32_t item, bool checked) {
  if (Item* record = itemAt(item)) record->checked = checked;
}

bool ListNode::isItemChecked(int32_t item) const {
  const Item* record = itemAt(item);
  return record && record->checked;
}

void ListNode::setItemEnabled(int32_t item, bool enabled) {
  if (Item* record = itemAt(item)) record->enabled = enabled;
}

bool ListNode::isItemEnabled(int32_t item) const {
  const Item* record = itemAt(item);
  return record && record->enabled;
}

void ListNode::setItemUserData(int32_t item, RefCounted* data) {
  if (Item* record = itemAt(item)) record->userData = RefPointer<RefCounted>::retain(data);
}

RefCounted* ListNode::getItemUserData(int32_t item) const {
  const Item* record = itemAt(item);
  return record ? record->userData.get() : nullptr;
}

// Geometry.

int32_t ListNode::getItemsPerLine() const {
  // In orientation 2, lines are columns of rows_ items; in orientation 3, lines are rows of
  // columns_ items. Orientations 0 and 1 have one item per line.
  if (orientation_ == 2) return rows_;
  if (orientation_ == 3) return columns_;
  return 1;
}

int32_t ListNode::getVisibleLines() const {
  // Orientations 1 and 2 scroll sideways, so their lines are columns; the others scroll down, so
  // their lines are rows.
  return (orientation_ == 1 || orientation_ == 2) ? columns_ : rows_;
}

int32_t ListNode::getTotalLines() const {
  const int32_t perLine = getItemsPerLine();
  if (perLine <= 0) return 0;
  // Rounds up. For example, 10 items at 3 per line make 4 lines.
  return (getItemsCount() + perLine - 1) / perLine;
}

int32_t ListNode::getCellCount() const {
  // The cells are exactly the container's children, in creation order.
  return static_cast<int32_t>(cellContainer_->getChildCount());
}

BaseNode* ListNode::getCell(int32_t cell) const {
  if (cell < 0) return nullptr;
  return cellContainer_->getChild(static_cast<uint32_t>(cell));
}

Vector3d ListNode::getCellPosition(int32_t cell) const {
  const BaseNode* node = getCell(cell);
  return node ? node->getPosition() : Vector3d(0.0f, 0.0f, 0.0f);
}

ListCellSize ListNode::getCellSize() const {
  ListCellSize size;
  if (!element_) return size;
  // The cell size is the prototype's bounds; it stays 0 by 0 until a template gives a prototype.
  size.width = saturateToInt(element_->getBounds().x);
  size.height = saturateToInt(element_->getBounds().y);
  return size;
}

int32_t ListNode::cellIndexOf(const BaseNode* node) const {
  // The parent test quickly rejects nodes outside the container before the linear search.
  if (!node || node->getParent() != cellContainer_) return -1;
  for (int32_t i = 0; i < getCellCount(); ++i) {
    if (getCell(i) == node) return i;
  }
  return -1;
}

// Indexes.

int32_t ListNode::wrapIndex(int32_t index) const {
  // With n = 5: 7 gives 2 if circular, else 4. -1 gives 5 + (-1) = 4, and -7 gives 5 + (-2) = 3.
  // Negative indexes give 0 when not circular.
  const int32_t n = getItemsCount();
  if (n <= 0) return 0;
  if (index >= 0 && index < n) return index;
  if (index >= n) return circular_ ? index % n : n - 1;
  if (!circular_) return 0;
  // A multiple of n left of 0 is item 0, not the index n past the last item.
  const int32_t wrapped = n + index % n;
  return wrapped == n ? 0 : wrapped;
}

int32_t ListNode::clampTopItem(int32_t index) const {
  // A circular list may start its window at any item.
  if (circular_) return wrapIndex(index);
  if (getItemsCount() == 0 || getCellCount() == 0 || index < 0) return 0;
  // The limit is the first item of the last full window. For example, 10 items, 3 per line and 2
  // visible lines give (4 - 2) * 3 = 6.
  int32_t limit = (getTotalLines() - getVisibleLines()) * getItemsPerLine();
  if (limit < 0) limit = 0;
  return index < limit ? index : limit;
}

int32_t ListNode::visibleCellOf(int32_t item) const {
  const int32_t n = getItemsCount();
  const int32_t cells = getCellCount();
  if (n == 0) return -1;
  // If the window does not run past the last item, or the item lies between the top and the end,
  // the offset from the top is returned. That offset may be negative or at least the cell count
  // when the item is off screen.
  if (topItem_ + cells < n || (topItem_ <= item && item < n)) return item - topItem_;
  if (item < 0) return -1;
  // The window wraps here: the cells after the last item show items 0 to end - 1. For example, n =
  // 10, 4 cells and top 8 give end 2, so item 1 is cell 4 + 1 - 2 = 3.
  const int32_t end = (topItem_ + cells) % n;
  return item < end ? cells + item - end : -1;
}

// Cells.

void ListNode::setOrientation(int32_t orientation) {
  orientation_ = (orientation >= 0 && orientation <= 3) ? orientation : 0;
  rebuildCells();
}

void ListNode::syncCellContainer() {
  // The ghost container does not follow the list on its own, so this is checked before each use of
  // the cells.
  if (cellContainer_->getSceneManager() != getSceneManager() ||
      cellContainer_->getScene() != getScene()) {
    cellContainer_->setSceneManager(getSceneManager(), getScene());
  }
}

void ListNode::rebuildCells() {
  if (element_) {
    columns_ = fitCount(getBounds().x, element_->getBounds().x);
    rows_ = fitCount(getBounds().y, element_->getBounds().y);
  }
  // A vertical list always has one column and a horizontal list always has one row. Without a
  // prototype, the other side keeps its old value.
  if (orientation_ == 0) columns_ = 1;
  if (orientation_ == 1) rows_ = 1;
  if (columns_ < 0) columns_ = 0;
  if (rows_ < 0) rows_ = 0;
  // The old cells go even without a prototype, leaving the list with no cells.
  cellContainer_->destroyChildren();
  if (!element_) return;
  syncCellContainer();
  // The product is computed in 64 bits before the cap.
  int64_t count = static_cast<int64_t>(columns_) * rows_;
  if (count > kMaxCells) {
    CLogWriter::getInstance()->log(
        String("List: more than ") + String(kMaxCells) + " cells are not made", 3);
    count = kMaxCells;
  }
  const String prefix("Element");
  for (int64_t i = 0; i < count; ++i) {
    BaseNode* cell = element_->clone(cellContainer_, getSceneManager());
    // A failed clone is skipped, so there can be fewer cells than columns times rows.
    if (!cell) continue;
    cell->setName(NameRegistry::intern(prefix + String(static_cast<int32_t>(i))));
    // The prototype is hidden and not hittable (see loadTemplate), so each clone is turned back
    // on.
    cell->setVisible(true);
    cell->setCanBeHit(true);
  }
  arrangeCells();
}

void ListNode::arrangeCells() {
  if (!element_) return;
  const float w = element_->getBounds().x;
  const float h = element_->getBounds().y;
  const int32_t cells = getCellCount();
  for (int32_t i = 0; i < cells; ++i) {
    float x = 0.0f;
    float y = 0.0f;
    switch (orientation_) {
      case 0:
        y = static_cast<float>(i) * h;
        break;
      case 1:
        x = static_cast<float>(i) * w;
        break;
      case 2:
        if (rows_ > 0) {
          // Orientation 2 fills each column top to bottom. For example, with 3 rows, cell 4 sits
          // in column 1, row 1, at (w, h).
          x = static_cast<float>(i / rows_) * w;
          y = static_cast<float>(i % rows_) * h;
        }
        break;
      default:
        if (columns_ > 0) {
          // Orientation 3 fills each row left to right.
          x = static_cast<float>(i % columns_) * w;
          y = static_cast<float>(i / columns_) * h;
        }
        break;
    }
    getCell(i)->setPosition(Vector3d(x, y, 0.0f));
  }
}

void ListNode::updateCells() {
  EventTargetGuard self(this);
  syncCellContainer();
  const int32_t n = getItemsCount();
  const int32_t cells = getCellCount();
  const int32_t selectedCell = visibleCellOf(selectedItem_);
  const int32_t checkBoxName = NameRegistry::intern("CheckBox");
  for (int32_t i = 0; i < cells; ++i) {
    // The cell is retained while its texts, images and state are set.
    RefPointer<BaseNode> cell = RefPointer<BaseNode>::retain(getCell(i));
    if (!cell) continue;
    int32_t shown = topItem_ + i;
    bool shows = shown < n;
    // Wrapping fills the window only when the items outnumber the cells.
    if (!shows && circular_ && n > cells) {
      shown %= n;
      shows = true;
    }
    cell->setVisible(shows);
    if (!shows) continue;
    const Item& item = items_[static_cast<uint32_t>(shown)];
    ControlNode* control = castToControlNode(cell.get());
    if (control) control->setTemplateName(item.templateName);
    // The j-th Text child of the prototype shows the item's text j; a missing text gives an empty
    // string.
    for (uint32_t j = 0; j < textColumns_.size(); ++j) {
      auto* text = kind_cast<TextNode>(cell->getChild(static_cast<uint32_t>(textColumns_[j])));
      if (text) text->setText(j < item.texts.size() ? item.texts[j] : WString());
    }
    for (uint32_t j = 0; j < imageColumns_.size(); ++j) {
      auto* image = kind_cast<SpriteNode>(cell->getChild(static_cast<uint32_t>(imageColumns_[j])));
      // A missing image clears the sprite.
      if (image) image->setAtlasTexture(j < item.images.size() ? item.images[j].get() : nullptr);
    }
    if (control) control->setEnabled(item.enabled);
    // Only the selected cell is given the focus state here; the state of the other cells is left
    // as it is.
    if (i == selectedCell) cell->setState(ControlNode::stateFocus());
    if (auto* box = kind_cast<CheckBoxNode>(cell->findChildByName(checkBoxName, 1))) {
      box->setChecked(item.checked);
    }
  }
  arrangeCells();
  updateScrollBar();
}

void ListNode::updateScrollBar() {
  if (!scrollBar_) return;
  const int32_t lines = getVisibleLines();
  const int32_t perLine = getItemsPerLine();
  const int32_t total = getTotalLines();
  // With no lines, no items per line or no items, the bar keeps its old range and value.
  if (lines <= 0 || perLine <= 0 || total <= 0) return;
  scrollBar_->setMinValue(0.0f);
  scrollBar_->setMaxValue(static_cast<float>(total));
  // The value counts lines, not items. For example, top 7 at 3 per line gives 2.
  scrollBar_->setValue(static_cast<float>(topItem_ / perLine));
  scrollBar_->setPageSize(static_cast<float>(lines));
}

// Selection.

void ListNode::setTopItem(int32_t index) {
  EventTargetGuard self(this);
  // When every item fits in the cells, the window always starts at item 0.
  topItem_ = getCellCount() >= getItemsCount() ? 0 : clampTopItem(index);
  updateCells();
  // Refocuses the selected cell, or drops the focus when the selection is off screen, without
  // scrolling again.
  setSelectedItem(selectedItem_, false);
  updateScrollBar();
}

void ListNode::setSelectedItem(int32_t index, bool scrollIntoView) {
  EventTargetGuard self(this);
  const int32_t before = selectedItem_;
  // The requested index is wrapped into the item range.
  selectedItem_ = wrapIndex(index);
  const int32_t cell = visibleCellOf(selectedItem_);
  if (cell < 0 || cell >= getCellCount()) {
    if (auto* focused = castToControlNode(getFocusedChild())) focused->setFocused(false);
    // Scrolling puts the selection at the top, clamped. The inner setSelectedItem call then sets
    // the focus, and it posts nothing because the index is already stored.
    if (scrollIntoView) setTopItem(selectedItem_);
  } else if (isFocused()) {
    ControlNode* control = castToControlNode(getCell(cell));
    if (control && !control->isFocused()) control->setFocused(true);
  }
  // The earlier value is taken before wrapping, so selecting the current item posts no event.
  if (selectedItem_ != before) {
    auto event = RefPointer<CEventListSelectionChanged>::adopt(
        new CEventListSelectionChanged(this, selectedItem_));
    postListEvent(event.get());
  }
}

void ListNode::postListEvent(CEvent* event) {
  postEventToParent(kDispatchSelfThenParent, event);
}

void ListNode::focusDefaultObject() {
  // Reselects the current item so that it is scrolled into view and focused.
  setSelectedItem(selectedItem_, true);
}

// Template.

void ListNode::loadTemplate() {
  // Without a scene manager, the old template parts and cells stay.
  if (!getSceneManager()) return;
  EventTargetGuard self(this);
  ControlNode::loadTemplate();
  element_ = nullptr;
  prevButton_ = nullptr;
  nextButton_ = nullptr;
  scrollBar_ = nullptr;
  textColumns_.clear();
  imageColumns_.clear();
  if (ControlNode* root = getTemplateRoot()) {
    element_ =
        RefPointer<BaseNode>::retain(root->findChildByName(NameRegistry::intern("Element"), 1));
    prevButton_ =
        RefPointer<BaseNode>::retain(root->findChildByName(NameRegistry::intern("PrevButton"), 1));
    nextButton_ =
        RefPointer<BaseNode>::retain(root->findChildByName(NameRegistry::intern("NextButton"), 1));
    // A child named Slider that is not a SliderNode gives no scroll bar.
    scrollBar_ = RefPointer<SliderNode>::retain(
        kind_cast<SliderNode>(root->findChildByName(NameRegistry::intern("Slider"), 1)));
  }
  if (element_) {
    // The prototype stays in the template only as a pattern: it is hidden and takes no hits.
    element_->setVisible(false);
    element_->setCanBeHit(false);
    const int32_t textName = NameRegistry::intern("Text");
    const int32_t imageName = NameRegistry::intern("Image");
    for (uint32_t i = 0; i < element_->getChildCount(); ++i) {
      const BaseNode* child = element_->getChild(i);
      // The indexes are child positions, which the clones share. Text children become text columns
      // 0, 1 and so on in child order; image children are counted the same way.
      if (child->getName() == textName && kind_cast<TextNode>(child)) {
        textColumns_.append(static_cast<int32_t>(i));
      } else if (child->getName() == imageName && kind_cast<SpriteNode>(child)) {
        imageColumns_.append(static_cast<int32_t>(i));
      }
    }
  }
  rebuildCells();
  updateCells();
}

// Drawing.

void ListNode::updateAbsoluteTransform() {
  ControlNode::updateAbsoluteTransform();
  // The ghost container is not an ordinary child, so its place and colour are updated by hand.
  if (cellContainer_) cellContainer_->updateAbsoluteTransform();
}

void ListNode::updateAbsoluteColor() {
  ControlNode::updateAbsoluteColor();
  if (cellContainer_) cellContainer_->updateAbsoluteColor();
}

void ListNode::collectRenderables(RenderList& list) {
  // A hidden list also hides its cells.
  if (!isVisible()) return;
  ControlNode::collectRenderables(list);
  cellContainer_->collectRenderables(list);
}

// Events.

bool ListNode::OnKeyDown(CEventInputKeyDown* event) {
  int32_t step = 0;
  switch (event->virtualKey) {
    case platform::kVkLeft:
      // The step follows the layout. In orientation 2, left and right jump a whole column of rows_
      // items, while up and down move by one. Orientation 3 works the other way round. For
      // example, with 4 columns, Down from item 5 selects 9.
      step = orientation_ == 1 || orientation_ == 3 ? -1 : (orientation_ == 2 ? -rows_ : 0);
      break;
    case platform::kVkRight:
      step = orientation_ == 1 || orientation_ == 3 ? 1 : (orientation_ == 2 ? rows_ : 0);
      break;
    case platform::kVkUp:
      step = orientation_ == 0 || orientation_ == 2 ? -1 : (orientation_ == 3 ? -columns_ : 0);
      break;
    case platform::kVkDown:
      step = orientation_ == 0 || orientation_ == 2 ? 1 : (orientation_ == 3 ? columns_ : 0);
      break;
    default:
      break;
  }
  if (step != 0) {
    const int32_t next = wrapIndex(selectedItem_ + step);
    // At the end of a non-circular list the index does not change, and the key goes to the base
    // class.
    if (next != selectedItem_) {
      setSelectedItem(next, true);
      return true;
    }
  }
  return ControlNode::OnKeyDown(event);
}

bool ListNode::OnNodeClicked(CEventNodeClicked* event) {
  // Clicks on cells are consumed; the selection is handled when the click finishes.
  return cellIndexOf(event->node) >= 0;
}

bool ListNode::OnClickFinishedNotify(CEventNodeClickFinishedNotify* event) {
  EventTargetGuard self(this);
  const int32_t before = selectedItem_;
  // One line of items; prev and next scroll by this amount.
  const int32_t step = orientation_ == 2 ? rows_ : (orientation_ == 3 ? columns_ : 1);
  bool handled = false;
  BaseNode* node = event->node;
  int32_t cell = -1;
  if (node && (node == prevButton_.get() || node == nextButton_.get())) {
    const int32_t top = clampTopItem(node == prevButton_.get() ? topItem_ - step : topItem_ + step);
    setTopItem(top);
    if (selectWhileListing_) setSelectedItem(top, false);
    handled = true;
  } else if ((cell = cellIndexOf(node)) >= 0) {
    const int32_t item = wrapIndex(topItem_ + cell);
    if (itemAt(item)) {
      // A cell click stores the selection directly, without focus changes or a selection event;
      // the item click event and the value change below report it.
      selectedItem_ = item;
      auto clicked =
          RefPointer<CEventListItemClicked>::adopt(new CEventListItemClicked(this, item));
      postListEvent(clicked.get());
    }
    handled = true;
  } else if (auto* box = kind_cast<CheckBoxNode>(node)) {
    // Only a box named CheckBox that is a direct child of a cell counts; its state is copied into
    // the item.
    if (box->getName() == NameRegistry::intern("CheckBox") &&
        (cell = cellIndexOf(box->getParent())) >= 0) {
      const int32_t item = wrapIndex(topItem_ + cell);
      if (Item* record = itemAt(item)) {
        record->checked = box->isChecked();
        auto checked = RefPointer<CEventListItemChecked>::adopt(
            new CEventListItemChecked(this, item, record->checked));
        postListEvent(checked.get());
      }
      handled = true;
    }
  }
  // Fires for cell clicks and for select-while-listing scrolls that changed the selection.
  if (selectedItem_ != before) postValueChanged(this);
  return handled;
}

bool ListNode::OnHoverInNotify(CEventNodeHoverInNotify* event) {
  const int32_t cell = cellIndexOf(event->newNode);
  // Hovering over any cell is consumed; the notify is posted only when the cell maps to an item.
  if (cell < 0) return false;
  const int32_t item = wrapIndex(topItem_ + cell);
  if (itemAt(item)) {
    auto notify = RefPointer<CEventListItemNotify>::adopt(new CEventListItemNotify(this, item));
    postListEvent(notify.get());
  }
  return true;
}

bool ListNode::OnValueChanged(CEventValueChanged* event) {
  // Only the list's own scroll bar is handled.
  if (!scrollBar_ || event->node != scrollBar_.get()) return false;
  EventTargetGuard self(this);
  const float value = scrollBar_->getValue();
  // Out-of-range floats would not convert to an index.
  const float lines = std::isfinite(value) ? std::trunc(value) : 0.0f;
  const int32_t line =
      lines > 0.0f ? (lines < 1.0e9f ? static_cast<int32_t>(lines) : 1000000000) : 0;
  const int64_t top = static_cast<int64_t>(line) * getItemsPerLine();
  // The product is capped at kMaxItems, and setTopItem then clamps it to the real range.
  const int32_t first = top > kMaxItems ? kMaxItems : static_cast<int32_t>(top);
  setTopItem(first);
  if (selectWhileListing_) setSelectedItem(first, false);
  return true;
}

const MessageMap& ListNode::getMessageMap() {
  // Built on the first call, extending the control's own map.
  static const MessageMap* map = MessageMap::derive(
      ControlNode::getMessageMap(),
      {
          YVO_MESSAGE_ENTRY(ListNode, CEventNodeClicked, OnNodeClicked),
          YVO_MESSAGE_ENTRY(ListNode, CEventNodeClickFinishedNotify, OnClickFinishedNotify),
          YVO_MESSAGE_ENTRY(ListNode, CEventNodeHoverInNotify, OnHoverInNotify),
          YVO_MESSAGE_ENTRY(ListNode, CEventValueChanged, OnValueChanged),
      });
  return *map;
}

bool ListNode::onEvent(CEvent* event) {
  return handleOwnEvent(getMessageMap(), event);
}

bool ListNode::sendToChildren(int32_t mode, CEvent* event) {
  // The ordinary children come first.
  if (ControlNode::sendToChildren(mode, event)) return true;
  // A disabled or hidden list passes no input events to its buttons, scroll bar or cells.
  if ((!getEnabled() || !isVisible()) && event->isKindOf(CEventInput::kTypeId)) return false;
  EventTargetGuard self(this);
  // Held, since a handler may reload the template or rebuild the cells.
  Array<RefPointer<BaseNode>> parts;
  parts.append(prevButton_);
  parts.append(nextButton_);
  // Key events skip the scroll bar and go to the buttons and cells.
  if (!event->isKindOf(CEventInputKey::kTypeId)) {
    parts.append(RefPointer<BaseNode>::retain(scrollBar_.get()));
  }
  for (int32_t i = 0; i < getCellCount(); ++i)
    parts.append(RefPointer<BaseNode>::retain(getCell(i)));
  for (uint32_t i = 0; i < parts.size(); ++i) {
    BaseNode* part = parts[i].get();
    if (!part || !part->accepts(event)) continue;
    // The first part that handles the event stops the search.
    if (part->handle(mode, event)) return true;
  }
  return false;
}

}  // namespace yvo
