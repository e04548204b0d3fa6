#pragma once

#include <cstdint>

#include "engine/foundation/Array.h"
#include "engine/foundation/RefCounted.h"
#include "engine/foundation/Vector2d.h"
#include "engine/foundation/Vector3d.h"
#include "engine/foundation/WString.h"
#include "engine/scene/ControlNode.h"
#include "game/play/GShopListItem.h"

namespace yvo {
class CAtlasTexture;
}

namespace plimova {

// The shop's row of offers: a cyclic window over its items, one element per item shown, as
// many elements side by side as fit in the list's width. The template gives the element
// ("Element", cloned once per slot) and the scroll buttons ("PrevButton", "NextButton"),
// which move the window by one item. Clicks and hovers on elements reach the list's parent
// as GEventShopItemClicked and GEventShopItemHovered with the index of the item shown there.
class GShopListNode : public yvo::ControlNode {
  YVO_TYPE(ControlNode, 1113)

 public:
  GShopListNode(const yvo::NodeCreationContext& context, yvo::BaseNode* parent = nullptr,
                yvo::ISceneManager* sceneManager = nullptr);
  ~GShopListNode() override;

  static const yvo::WString& className();
  static yvo::BaseNode* create(const yvo::NodeCreationContext& context);

  const yvo::PropertyTable& getPropertyTable() const override;
  static const yvo::PropertyTable& propertyTable();
  yvo::BaseNode* clone(yvo::BaseNode* parent, yvo::ISceneManager* sceneManager) const override;
  using yvo::BaseNode::clone;
  const yvo::WString& getClassName() const override;
  const yvo::WString& getTypeName() const override;
  // Items and the window are copied; the copied template's parts are bound at once.
  void copyFrom(const yvo::BaseNode& source, yvo::ISceneManager* sceneManager) override;
  void loadTemplate() override;
  // Focusing the list never focuses an element.
  void focusDefaultObject() override;

  // The elements hang outside the child list: they follow the list's place and colour and
  // draw after its children.
  void collectRenderables(yvo::RenderList& list) override;
  void updateAbsoluteTransform() override;
  void updateAbsoluteColor() override;

  virtual bool OnNodeClicked(yvo::CEventNodeClicked* event);
  virtual bool OnClickFinishedNotify(yvo::CEventNodeClickFinishedNotify* event);
  virtual bool OnHoverInNotify(yvo::CEventNodeHoverInNotify* event);

  static const yvo::MessageMap& getMessageMap();
  bool onEvent(yvo::CEvent* event) override;
  // After the children: the scroll buttons, then the elements in slot order.
  bool sendToChildren(int32_t mode, yvo::CEvent* event) override;

  void getProperties(yvo::CPropertyBag& bag) const override;
  void setProperties(const yvo::CPropertyBag& bag) override;

  // Items. Every setter ignores an item index out of range and refreshes the elements.
  int32_t getItemCount() const { return static_cast<int32_t>(items_.size()); }
  // New items are blank; removed ones drop their images and data.
  void setItemCount(int32_t count);
  void setItemString(int32_t item, int32_t j, const yvo::WString& text);
  void setItemImage(int32_t item, int32_t j, yvo::CAtlasTexture* image);
  void setItemTemplate(int32_t item, int32_t nameId);
  void setItemEnabled(int32_t item, bool enabled);
  // The list holds a reference while the item exists.
  void setItemData(int32_t item, yvo::RefCounted* data);
  yvo::RefCounted* getItemData(int32_t item) const;
  // Null out of range.
  const GShopListItem* getItem(int32_t item) const;
  // One item per text, each with the text as its first string.
  void setStrings(const yvo::Array<yvo::WString>& texts);
  // The first string of every item, empty for an item without strings.
  yvo::Array<yvo::WString> getStrings() const;

  // Window.
  // Any index is taken round the items (0 without items).
  void setTopItem(int32_t index);
  int32_t getTopItem() const { return topItem_; }
  // The slot of the element showing the item, or -1.
  int32_t slotOfItem(int32_t item) const;
  // Null out of range.
  yvo::BaseNode* getElement(int32_t slot) const;
  int32_t getElementCount() const;
  // (0, 0, 0) when there is no such element.
  yvo::Vector3d getElementPosition(int32_t slot) const;
  // The element template's width and height; (0, 0) without one.
  yvo::Vector2d getElementSize() const;

  yvo::BaseNode* getElementTemplate() const { return elementTemplate_.get(); }
  yvo::BaseNode* getPrevButton() const { return prevButton_.get(); }
  yvo::BaseNode* getNextButton() const { return nextButton_.get(); }

 private:
  GShopListItem* itemAt(int32_t item);
  const GShopListItem* itemAt(int32_t item) const;
  // The index brought into 0..count-1, whatever its sign; 0 without items.
  int32_t wrapIndex(int64_t index) const;
  // The slot of a node that is one of the elements, else -1.
  int32_t slotOfElement(const yvo::BaseNode* node) const;

  // Takes the parts of the current template root, then rebuilds and refreshes.
  void bindTemplateParts();
  void collectSlots();
  void rebuild();
  void layout();
  void refresh();
  // Elements follow the list into its scene and manager (a ghost is not carried along).
  void syncElementsRoot();
  void postItemEvent(yvo::CEvent* event);

  yvo::Array<GShopListItem> items_;
  int32_t topItem_ = 0;
  yvo::BaseNode* elementsRoot_ = nullptr;
  int32_t visibleCount_ = 0;
  yvo::RefPointer<yvo::BaseNode> elementTemplate_;
  yvo::Array<int32_t> imageSlots_;
  yvo::Array<int32_t> textSlots_;
  yvo::RefPointer<yvo::BaseNode> prevButton_;
  yvo::RefPointer<yvo::BaseNode> nextButton_;
};

}  // namespace plimova
