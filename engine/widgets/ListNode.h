#pragma once

#include <cstdint>

#include "engine/foundation/Array.h"
#include "engine/foundation/RefCounted.h"
#include "engine/foundation/Vector3d.h"
#include "engine/foundation/WString.h"
#include "engine/scene/CEventNode.h"
#include "engine/scene/ControlNode.h"

namespace yvo {

class CAtlasTexture;
class CEventValueChanged;
class ListNode;
class SliderNode;

// Events of a list about one of its items; posted to the list's parent.
class CEventListSelectionChanged : public CEventNode {
  YVO_TYPE(CEventNode, 66)

 public:
  CEventListSelectionChanged(ListNode* list, int32_t item) : list(list), item(item) {}

  ListNode* list;
  int32_t item;
};

class CEventListItemClicked : public CEventNode {
  YVO_TYPE(CEventNode, 67)

 public:
  CEventListItemClicked(ListNode* list, int32_t item) : list(list), item(item) {}

  ListNode* list;
  int32_t item;
};

class CEventListItemChecked : public CEventNode {
  YVO_TYPE(CEventNode, 68)

 public:
  CEventListItemChecked(ListNode* list, int32_t item, bool checked)
      : list(list), item(item), checked(checked) {}

  ListNode* list;
  int32_t item;
  bool checked;
};

class CEventListItemNotify : public CEventNode {
  YVO_TYPE(CEventNode, 69)

 public:
  CEventListItemNotify(ListNode* list, int32_t item) : list(list), item(item) {}

  ListNode* list;
  int32_t item;
};

// Width and height of a cell in whole pixels.
struct ListCellSize {
  int32_t width = 0;
  int32_t height = 0;
};

// A scrolling window of cells over a list of items. The template's "Element" is the
// prototype of one cell; the list clones it once per visible cell and fills each clone from
// the item it shows: texts into its "Text" children, images into its "Image" children, a
// check flag into its "CheckBox". Cells are laid out as a column, a row or a grid
// ("Orientation" 0 to 3); a line is the row or column along which the list scrolls.
class ListNode : public ControlNode {
  YVO_TYPE(ControlNode, 13)

 public:
  ListNode(const NodeCreationContext& context, BaseNode* parent, ISceneManager* sceneManager);
  ~ListNode() override;

  const PropertyTable& getPropertyTable() const override;
  static const PropertyTable& propertyTable();
  BaseNode* clone(BaseNode* parent, ISceneManager* sceneManager) const override;
  const WString& getClassName() const override;
  const WString& getTypeName() const override;

  void collectRenderables(RenderList& list) override;
  // The cells hang outside the child list: they follow the list's place and colour too.
  void updateAbsoluteTransform() override;
  void updateAbsoluteColor() override;
  // Items and settings are copied; the cells are built when the template loads.
  void copyFrom(const BaseNode& source, ISceneManager* sceneManager) override;
  void loadTemplate() override;
  void focusDefaultObject() override;
  bool OnKeyDown(CEventInputKeyDown* event) override;

  virtual bool OnNodeClicked(CEventNodeClicked* event);
  virtual bool OnClickFinishedNotify(CEventNodeClickFinishedNotify* event);
  virtual bool OnHoverInNotify(CEventNodeHoverInNotify* event);
  virtual bool OnValueChanged(CEventValueChanged* event);

  static const MessageMap& getMessageMap();
  bool onEvent(CEvent* event) override;
  // After the children: the buttons, the scroll bar (no keys) and the cells.
  bool sendToChildren(int32_t mode, CEvent* event) override;

  void getProperties(CPropertyBag& bag) const override;
  void setProperties(const CPropertyBag& bag) override;

  // Items.
  void setItemsCount(int32_t count);
  int32_t getItemsCount() const { return static_cast<int32_t>(items_.size()); }
  // The records only: call updateCells to show the change.
  void setItemText(int32_t item, int32_t column, const WString& text);
  const WString& getItemText(int32_t item, int32_t column) const;
  void setStrings(const Array<WString>& texts);
  // The first text of every item.
  Array<WString> getStrings() const;
  void setItemImage(int32_t item, int32_t column, CAtlasTexture* image);
  CAtlasTexture* getItemImage(int32_t item, int32_t column) const;
  void setItemTemplateName(int32_t item, int32_t nameId);
  int32_t getItemTemplateName(int32_t item) const;
  void setItemChecked(int32_t item, bool checked);
  bool isItemChecked(int32_t item) const;
  void setItemEnabled(int32_t item, bool enabled);
  bool isItemEnabled(int32_t item) const;
  // The list holds a reference while the item exists.
  void setItemUserData(int32_t item, RefCounted* data);
  RefCounted* getItemUserData(int32_t item) const;

  // Selection and scrolling.
  void setSelectedItem(int32_t index, bool scrollIntoView);
  int32_t getSelectedItem() const { return selectedItem_; }
  void setTopItem(int32_t index);
  int32_t getTopItem() const { return topItem_; }
  bool getCircular() const { return circular_; }
  void setCircular(bool circular) { circular_ = circular; }
  // 0 to 3, anything else gives 0; the cells are rebuilt.
  void setOrientation(int32_t orientation);
  int32_t getOrientation() const { return orientation_; }
  bool getSelectWhileListing() const { return selectWhileListing_; }
  void setSelectWhileListing(bool on) { selectWhileListing_ = on; }

  // The index brought into the items (0 without items).
  int32_t wrapIndex(int32_t index) const;
  int32_t clampTopItem(int32_t index) const;
  // The cell showing the item; outside 0 to cells - 1 when it is not shown.
  int32_t visibleCellOf(int32_t item) const;

  void updateCells();
  void rebuildCells();
  void arrangeCells();
  void updateScrollBar();

  // Cells.
  int32_t getCellCount() const;
  BaseNode* getCell(int32_t cell) const;
  Vector3d getCellPosition(int32_t cell) const;
  ListCellSize getCellSize() const;
  int32_t getColumns() const { return columns_; }
  int32_t getRows() const { return rows_; }
  int32_t getItemsPerLine() const;
  int32_t getVisibleLines() const;
  int32_t getTotalLines() const;
  BaseNode* getElement() const { return element_.get(); }
  SliderNode* getScrollBar() const { return scrollBar_.get(); }

 private:
  struct Item {
    Array<WString> texts;
    Array<RefPointer<CAtlasTexture>> images;
    int32_t templateName = -1;
    bool checked = false;
    bool enabled = true;
    RefPointer<RefCounted> userData;
  };

  const Item* itemAt(int32_t item) const;
  Item* itemAt(int32_t item);
  // The cell number of a node that is one of the cells, else -1.
  int32_t cellIndexOf(const BaseNode* node) const;
  // Cells follow the list into its scene and manager (a ghost is not carried along).
  void syncCellContainer();
  void postListEvent(CEvent* event);

  Array<Item> items_;
  RefPointer<BaseNode> element_;
  RefPointer<BaseNode> prevButton_;
  RefPointer<BaseNode> nextButton_;
  RefPointer<SliderNode> scrollBar_;
  BaseNode* cellContainer_ = nullptr;
  Array<int32_t> textColumns_;
  Array<int32_t> imageColumns_;
  int32_t columns_ = 0;
  int32_t rows_ = 0;
  int32_t selectedItem_ = 0;
  int32_t topItem_ = 0;
  int32_t orientation_ = 0;
  bool circular_ = true;
  bool selectWhileListing_ = false;
};

}  // namespace yvo
