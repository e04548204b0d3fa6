/*
 * Tests the scrolling list. The "Rows" template has an "Element" prototype cell (100x20) holding
 * text, image, text, a plain node named "Text" and a check box, plus a SliderNode scroll bar and
 * "PrevButton"/"NextButton" parts. The "Bare" template has only a "Slider" part that is not a
 * slider. makeList builds a list under a root control tied to a fake manager, fills items "0",
 * "1", ..., refreshes the cells and clears the posted queue. Tests drive the list through setters,
 * OnKeyDown and onEvent notifications, then inspect its cells, scroll bar and posted events.
 */
#include "engine/widgets/ListNode.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/device/core/CEventInput.h"
#include "engine/foundation/CPropertyBag.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/scene/CEventNode.h"
#include "engine/widgets/CAtlasTexture.h"
#include "engine/widgets/CEventValueChanged.h"
#include "engine/widgets/CheckBoxNode.h"
#include "engine/widgets/SliderNode.h"
#include "engine/widgets/SpriteNode.h"
#include "engine/widgets/TextNode.h"
#include "tests/support/FakeSceneHost.h"
#include "tests/support/SceneTesting.h"
#include "tests/support/WidgetTemplates.h"

namespace yvo {
namespace {

using testing::addPart;
using testing::addTemplate;
using testing::FakeScene;
using testing::FakeSceneManager;

// Widens an ASCII std::string into a WString for item texts.
WString text(const std::string& value) {
  return WString(value.c_str());
}

// Keeps only the low byte of each UTF-16 unit, which is enough for the ASCII texts compared here.
std::string narrowed(const WString& value) {
  std::string out;
  for (const char16_t* c = value.c_str(); *c; ++c) out.push_back(static_cast<char>(*c));
  return out;
}

// Virtual codes of the four arrow keys.
constexpr int32_t kListLeft = 37;
constexpr int32_t kListUp = 38;
constexpr int32_t kListRight = 39;
constexpr int32_t kListDown = 40;

// Creates a node of the given kind under parent, names it through the name registry, and drops the
// creating reference.
template <typename Node>
Node* addNode(BaseNode* parent, const char* name) {
  auto* node = new Node(NodeCreationContext(), parent, nullptr);
  node->setName(testing::nameId(name));
  node->release();
  return node;
}

class ListNodeTest : public ::testing::Test {
 protected:
  ListNodeTest() {
    // One cell: two text columns, an image column and a check box.
    BaseNode* rows = addTemplate(manager_, "Rows");
    // Child order fixes the indices the tests read: 0 text, 1 image, 2 text, 3 plain node, 4 check
    // box.
    auto* element = addNode<ControlNode>(rows, "Element");
    element->setBounds(Vector3d(100, 20, 0));
    addNode<TextNode>(element, "Text");
    addNode<SpriteNode>(element, "Image");
    addNode<TextNode>(element, "Text");
    addNode<BaseNode>(element, "Text");  // not a text node: no column
    addNode<CheckBoxNode>(element, "CheckBox");
    // This SliderNode becomes the scroll bar. The "Slider" in "Bare" is a plain part, so lists
    // using "Bare" have no bar.
    addNode<SliderNode>(rows, "Slider");
    addPart(rows, "PrevButton", Vector3d(0, 0, 0), Vector3d(10, 10, 0));
    addPart(rows, "NextButton", Vector3d(0, 0, 0), Vector3d(10, 10, 0));
    BaseNode* bare = addTemplate(manager_, "Bare");
    addPart(bare, "Slider", Vector3d(0, 0, 0), Vector3d(10, 10, 0));
    root_ =
        RefPointer<ControlNode>::adopt(new ControlNode(NodeCreationContext(), nullptr, nullptr));
    root_->setSceneManager(&manager_, &scene_);
  }

  // A list of the given size under the root with items "0", "1", ...
  ListNode* makeList(float width, float height, int32_t items, bool circular,
                     int32_t orientation = 0, const char* templateName = "Rows") {
    // The texts are set before updateCells so the cells show them. Events posted during setup are
    // cleared afterwards.
    auto* list = new ListNode(NodeCreationContext(), root_.get(), &manager_);
    list->release();
    list->setBounds(Vector3d(width, height, 0));
    list->setCircular(circular);
    list->setOrientation(orientation);
    list->setTemplateName(testing::nameId(templateName));
    list->setItemsCount(items);
    for (int32_t i = 0; i < items; ++i) list->setItemText(i, 0, text(std::to_string(i)));
    list->updateCells();
    manager_.posted.clear();
    return list;
  }

  // The first text of every visible cell, "-" for hidden ones.
  static std::vector<std::string> shown(ListNode* list) {
    // Reads child 0, the first text column, of each cell, and gives "-" for hidden cells.
    std::vector<std::string> texts;
    for (int32_t i = 0; i < list->getCellCount(); ++i) {
      BaseNode* cell = list->getCell(i);
      if (!cell->isVisible()) {
        texts.push_back("-");
        continue;
      }
      texts.push_back(narrowed(kind_cast<TextNode>(cell->getChild(0))->getText()));
    }
    return texts;
  }

  std::vector<int32_t> postedIds() const { return manager_.postedIds(); }

  template <typename Event>
  std::vector<Event*> postedOf() const {
    std::vector<Event*> found;
    for (const auto& p : manager_.posted) {
      if (auto* event = kind_cast<Event>(p.event.get())) found.push_back(event);
    }
    return found;
  }

  // Calls OnKeyDown directly, bypassing dispatch, and returns whether the list took the key.
  static bool pressKey(ListNode* list, int32_t key) {
    auto down = RefPointer<CEventInputKeyDown>::adopt(new CEventInputKeyDown(0, key, false, false));
    return list->OnKeyDown(down.get());
  }

  // Delivers a notification that a click on node has finished to the list's onEvent.
  static bool clickFinished(ListNode* list, BaseNode* node) {
    auto event =
        RefPointer<CEventNodeClickFinishedNotify>::adopt(new CEventNodeClickFinishedNotify(node));
    return list->onEvent(event.get());
  }

  FakeSceneManager manager_;
  FakeScene scene_;
  RefPointer<ControlNode> root_;
};

// The seven list properties must follow the control's own table entries, in exactly this order.
TEST_F(ListNodeTest, IsAControlOfItsOwnKindWithSevenPropertiesAfterTheControls) {
  ListNode* list = makeList(100, 80, 0, true);
  EXPECT_EQ(list->getTypeId(), 13);
  for (int32_t kind : {13, 5, 0}) EXPECT_TRUE(list->isKindOf(kind)) << kind;
  EXPECT_FALSE(list->isKindOf(6));
  EXPECT_EQ(list->getClassName(), WString(u"ListNode"));
  EXPECT_TRUE(list->getFocusOnHover());
  const PropertyTable& table = list->getPropertyTable();
  // The count of entries the control already has; the list's entries start at this index.
  const uint32_t base = ControlNode::propertyTable().size();
  const char* names[] = {"SelectedItem", "TopItem",     "ItemsCount",
                         "Circular",     "Orientation", "IsSelectWhileListingOn",
                         "Strings"};
  ASSERT_EQ(table.size(), base + 7);
  for (int32_t i = 0; i < 7; ++i) {
    EXPECT_EQ(table.getEntry(static_cast<int32_t>(base) + i)->name, String(names[i]));
  }
}

// An 80-pixel-high list with 20-pixel rows fits 4 cells, at y 0, 20, 40 and 60, named "Element0"
// to "Element3". The prototype stays hidden and cannot be hit, and a position past the last cell
// reads as zero. The scroll bar spans the 10 items with a page of 4.
TEST_F(ListNodeTest, TemplateGivesHiddenPrototypeCellsColumnsAndScrollBar) {
  ListNode* list = makeList(100, 80, 10, false);
  ASSERT_NE(list->getElement(), nullptr);
  EXPECT_FALSE(list->getElement()->isVisible());
  EXPECT_FALSE(list->getElement()->canBeHit());
  ASSERT_EQ(list->getCellCount(), 4);
  for (int32_t i = 0; i < 4; ++i) {
    BaseNode* cell = list->getCell(i);
    EXPECT_EQ(cell->getName(), testing::nameId(("Element" + std::to_string(i)).c_str()));
    EXPECT_TRUE(cell->isVisible());
    EXPECT_TRUE(cell->canBeHit());
    EXPECT_EQ(list->getCellPosition(i), Vector3d(0, 20.0f * static_cast<float>(i), 0));
  }
  EXPECT_EQ(list->getCellPosition(4), Vector3d(0, 0, 0));
  EXPECT_EQ(list->getCellSize().width, 100);
  EXPECT_EQ(list->getCellSize().height, 20);
  ASSERT_NE(list->getScrollBar(), nullptr);
  EXPECT_EQ(list->getScrollBar()->getMaxValue(), 10.0f);
  EXPECT_EQ(list->getScrollBar()->getPageSize(), 4.0f);
  // The cells are never written to a scene file.
  EXPECT_EQ(list->getChildCount(), 0u);
}

// Item 1 gets a second text, an image, a check mark, the disabled state and the "Bare" template.
TEST_F(ListNodeTest, CellsShowTextsImagesFlagsAndTemplatesOfTheirItems) {
  ListNode* list = makeList(100, 40, 2, false);
  auto texture = RefPointer<CAtlasTexture>::adopt(new CAtlasTexture(NodeCreationContext()));
  list->setItemText(1, 1, u"second");
  list->setItemImage(1, 0, texture.get());
  list->setItemChecked(1, true);
  list->setItemEnabled(1, false);
  list->setItemTemplateName(1, testing::nameId("Bare"));
  // Records change only the items until the cells are refreshed.
  EXPECT_EQ(narrowed(kind_cast<TextNode>(list->getCell(1)->getChild(2))->getText()),
            std::string(""));
  list->updateCells();
  BaseNode* cell = list->getCell(1);
  EXPECT_EQ(narrowed(kind_cast<TextNode>(cell->getChild(0))->getText()), std::string("1"));
  EXPECT_EQ(narrowed(kind_cast<TextNode>(cell->getChild(2))->getText()), std::string("second"));
  EXPECT_EQ(kind_cast<SpriteNode>(cell->getChild(1))->getAtlasTexture(), texture.get());
  EXPECT_TRUE(kind_cast<CheckBoxNode>(cell->getChild(4))->isChecked());
  EXPECT_FALSE(kind_cast<ControlNode>(cell)->getEnabled());
  EXPECT_EQ(kind_cast<ControlNode>(cell)->getTemplateName(), testing::nameId("Bare"));
  // The other cell's item has fewer texts and no image.
  BaseNode* first = list->getCell(0);
  EXPECT_EQ(narrowed(kind_cast<TextNode>(first->getChild(2))->getText()), std::string(""));
  EXPECT_EQ(kind_cast<SpriteNode>(first->getChild(1))->getAtlasTexture(), nullptr);
  EXPECT_TRUE(kind_cast<ControlNode>(first)->getEnabled());

  // Scrolling the item out gives the cell the next item's template.
  list->setItemsCount(3);
  // Items grow to 3 and the top moves to 1, so cell 0 shows item 1 and takes "Bare". Cell 1 shows
  // item 2, which has no template name, so it reads -1.
  list->setTopItem(1);
  EXPECT_EQ(kind_cast<ControlNode>(list->getCell(0))->getTemplateName(), testing::nameId("Bare"));
  EXPECT_EQ(kind_cast<ControlNode>(list->getCell(1))->getTemplateName(), -1);
}

// Circular lists wrap an index into 0..9 modulo 10: 23 gives 3, -11 gives 9, and -10 and -20 give
// 0. Non-circular lists clamp instead, so 12 gives 9 and -1 gives 0. An empty list maps everything
// to 0.
TEST_F(ListNodeTest, WrappingTable) {
  ListNode* list = makeList(100, 80, 10, true);
  const struct {
    bool circular;
    int32_t index;
    int32_t wrapped;
  } cases[] = {
      {true, 3, 3},   {true, 10, 0},  {true, 23, 3},  {true, -1, 9},  {true, -10, 0},
      {true, -20, 0}, {true, -11, 9}, {false, 12, 9}, {false, -1, 0}, {false, 9, 9},
  };
  for (const auto& c : cases) {
    list->setCircular(c.circular);
    EXPECT_EQ(list->wrapIndex(c.index), c.wrapped) << c.circular << " " << c.index;
  }
  // A whole turn to the left selects the first item, never one past the last.
  list->setCircular(true);
  list->setSelectedItem(-10, false);
  EXPECT_EQ(list->getSelectedItem(), 0);
  ListNode* empty = makeList(100, 80, 0, true);
  EXPECT_EQ(empty->wrapIndex(5), 0);
  EXPECT_EQ(empty->wrapIndex(-5), 0);
}

// With 10 items and 4 rows the top item is clamped to 0..6, that is 10 - 4. Down on the last item
// and Up on the first leave the selection unchanged and post no selection change.
TEST_F(ListNodeTest, NotCircularTenItemsFourRowsScrollsZeroToSixAndEdgesPassKeysOn) {
  ListNode* list = makeList(100, 80, 10, false);
  for (int32_t top : {-3, 0, 4, 6, 7, 9, 100}) {
    list->setTopItem(top);
    EXPECT_EQ(list->getTopItem(), top < 0 ? 0 : (top > 6 ? 6 : top)) << top;
  }
  list->setSelectedItem(9, true);
  manager_.posted.clear();
  pressKey(list, kListDown);
  EXPECT_EQ(list->getSelectedItem(), 9);
  list->setSelectedItem(0, true);
  manager_.posted.clear();
  pressKey(list, kListUp);
  EXPECT_EQ(list->getSelectedItem(), 0);
  EXPECT_TRUE(postedOf<CEventListSelectionChanged>().empty());
  // Sideways keys do nothing in a column.
  pressKey(list, kListRight);
  EXPECT_EQ(list->getSelectedItem(), 0);
  // Down from item 0 in a column is consumed and selects item 1.
  EXPECT_TRUE(pressKey(list, kListDown));
  EXPECT_EQ(list->getSelectedItem(), 1);
}

// Down on item 9 wraps to 0 and posts one selection change, naming the list and item 0, to the
// list's parent. Top 7 then shows 7, 8, 9 and wraps to 0 in the fourth cell. visibleCellOf gives
// the cell showing an item, or -1 when no cell shows it.
TEST_F(ListNodeTest, CircularListWrapsKeysAndCells) {
  ListNode* list = makeList(100, 80, 10, true);
  list->setSelectedItem(9, true);
  manager_.posted.clear();
  EXPECT_TRUE(pressKey(list, kListDown));
  EXPECT_EQ(list->getSelectedItem(), 0);
  auto changed = postedOf<CEventListSelectionChanged>();
  ASSERT_EQ(changed.size(), 1u);
  EXPECT_EQ(changed[0]->list, list);
  EXPECT_EQ(changed[0]->item, 0);
  EXPECT_EQ(manager_.posted[0].receiver, root_.get());

  list->setTopItem(7);
  EXPECT_EQ(list->getTopItem(), 7);
  EXPECT_EQ(shown(list), (std::vector<std::string>{"7", "8", "9", "0"}));
  EXPECT_EQ(list->visibleCellOf(0), 3);
  EXPECT_EQ(list->visibleCellOf(9), 2);
  EXPECT_EQ(list->visibleCellOf(1), -1);
  EXPECT_EQ(list->visibleCellOf(5), -1);
}

// With 3 items and 4 rows, the top item is forced to 0 and the fourth cell is hidden, even in a
// circular list.
TEST_F(ListNodeTest, FewerItemsThanCellsForceTopZeroAndHideTheRest) {
  ListNode* list = makeList(100, 80, 3, true);
  list->setTopItem(2);
  EXPECT_EQ(list->getTopItem(), 0);
  EXPECT_EQ(shown(list), (std::vector<std::string>{"0", "1", "2", "-"}));
}

// The cells lie outside the list's children; a fade or a move of a node above must reach them
// as it reaches the list's own children.
TEST_F(ListNodeTest, CellsFollowTheColourAndPlaceOfTheNodesAbove) {
  // The list is tinted and moved, and cell 0 must take the absolute color and an x shift of
  // exactly the list's 20-pixel move. Element 12 of the absolute transform holds the x translation
  // compared here.
  ListNode* list = makeList(100, 80, 3, true);
  BaseNode* cell = list->getCell(0);
  ASSERT_NE(cell, nullptr);
  list->setTintColor(Color(0x00FFFFFFu));
  list->setPosition(Vector3d(10.0f, 0.0f, 0.0f));
  list->updateAbsoluteTransform();
  list->updateAbsoluteColor();
  EXPECT_EQ(cell->getAbsoluteColor().color, 0x00FFFFFFu);
  const float hiddenX = cell->getAbsoluteTransform()[12];

  list->setTintColor(Color(0xFFFFFFFFu));
  list->setPosition(Vector3d(30.0f, 0.0f, 0.0f));
  list->updateAbsoluteTransform();
  list->updateAbsoluteColor();
  EXPECT_EQ(cell->getAbsoluteColor().color, 0xFFFFFFFFu);
  EXPECT_FLOAT_EQ(cell->getAbsoluteTransform()[12], hiddenX + 20.0f);
}

TEST_F(ListNodeTest, SelectingOutsideTheWindowScrollsOnlyWhenAsked) {
  ListNode* list = makeList(100, 80, 10, false);
  list->setSelectedItem(8, false);
  EXPECT_EQ(list->getTopItem(), 0);
  EXPECT_EQ(list->getSelectedItem(), 8);
  // Selecting 8 with false leaves the top at 0. Asking again with true scrolls until 8 is the last
  // visible row, at top 6. That second call is no change of the selection, so only two changes are
  // posted.
  list->setSelectedItem(8, true);
  EXPECT_EQ(list->getTopItem(), 6);
  list->setSelectedItem(1, true);
  EXPECT_EQ(list->getTopItem(), 1);
  // Each change of the selection was reported once.
  EXPECT_EQ(postedOf<CEventListSelectionChanged>().size(), 2u);
}

// A 300x40 list with 100x20 cells fits 3 columns and 2 rows. Orientation 0 is a single column of 2
// cells and 1 a single row of 3. Orientation 2 is a grid filled by columns, and 3 a grid filled by
// rows.
TEST_F(ListNodeTest, OrientationsLayOutCellsAndStepKeysByLines) {
  const struct {
    int32_t orientation;
    std::vector<Vector3d> positions;
    int32_t left, up, right, down;
  } cases[] = {
      {0, {{0, 0, 0}, {0, 20, 0}}, 0, -1, 0, 1},
      {1, {{0, 0, 0}, {100, 0, 0}, {200, 0, 0}}, -1, 0, 1, 0},
      {2,
       {{0, 0, 0}, {0, 20, 0}, {100, 0, 0}, {100, 20, 0}, {200, 0, 0}, {200, 20, 0}},
       -2,
       -1,
       2,
       1},
      {3,
       {{0, 0, 0}, {100, 0, 0}, {200, 0, 0}, {0, 20, 0}, {100, 20, 0}, {200, 20, 0}},
       -1,
       -3,
       1,
       3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.orientation);
    ListNode* list = makeList(300, 40, 20, true, c.orientation);
    ASSERT_EQ(list->getCellCount(), static_cast<int32_t>(c.positions.size()));
    for (int32_t i = 0; i < list->getCellCount(); ++i) {
      EXPECT_EQ(list->getCellPosition(i), c.positions[static_cast<size_t>(i)]) << i;
    }
    const std::pair<int32_t, int32_t> keys[] = {
        {kListLeft, c.left}, {kListUp, c.up}, {kListRight, c.right}, {kListDown, c.down}};
    for (const auto& key : keys) {
      // Each key is measured from item 10. In orientation 2, Left and Right jump a column of 2
      // items; in orientation 3, Up and Down jump a row of 3.
      list->setSelectedItem(10, true);
      pressKey(list, key.first);
      EXPECT_EQ(list->getSelectedItem(), 10 + key.second) << key.first;
    }
  }
}

// 9 items in columns of 2 give 5 columns (9 / 2 rounded up), 3 of them visible, so the bar runs
// 0..5 with a page of 3. Top 100 clamps to column 5 - 3 = 2, whose first item is 4. The cells then
// show 4 to 8 and the sixth cell is hidden.
TEST_F(ListNodeTest, GridFilledByColumnsCountsColumnsOnTheScrollBar) {
  ListNode* list = makeList(300, 40, 9, false, 2);
  EXPECT_EQ(list->getColumns(), 3);
  EXPECT_EQ(list->getRows(), 2);
  EXPECT_EQ(list->getItemsPerLine(), 2);
  EXPECT_EQ(list->getTotalLines(), 5);
  SliderNode* bar = list->getScrollBar();
  EXPECT_EQ(bar->getMinValue(), 0.0f);
  EXPECT_EQ(bar->getMaxValue(), 5.0f);
  EXPECT_EQ(bar->getPageSize(), 3.0f);
  list->setTopItem(100);
  EXPECT_EQ(list->getTopItem(), 4);
  EXPECT_EQ(bar->getValue(), 2.0f);
  EXPECT_EQ(shown(list), (std::vector<std::string>{"4", "5", "6", "7", "8", "-"}));
}

// A written bag omits TopItem and SelectedItem, writes Circular even when false, and stores the
// item texts under "Strings".
TEST_F(ListNodeTest, BagWritesItemsAndReadsTheSelectionBeforeTheStrings) {
  ListNode* list = makeList(100, 80, 5, false);
  CPropertyBag bag;
  list->getProperties(bag);
  EXPECT_EQ(bag.getInt("ItemsCount"), 5);
  EXPECT_EQ(bag.indexOf("TopItem"), -1);
  EXPECT_EQ(bag.indexOf("SelectedItem"), -1);
  EXPECT_FALSE(bag.getBool("Circular"));
  ASSERT_GE(bag.indexOf("Circular"), 0);
  Array<WString> strings = getPropertyStringWArray(bag.get("Strings").get());
  ASSERT_EQ(strings.size(), 5u);
  EXPECT_EQ(narrowed(strings[4]), "4");

  // Reading this bag into a circular empty list restores 5 items, non-circular, and the added
  // selection of 3 survives the items being loaded.
  bag.addInt("SelectedItem", 3);
  ListNode* copy = makeList(100, 80, 0, true);
  copy->setProperties(bag);
  EXPECT_EQ(copy->getItemsCount(), 5);
  EXPECT_EQ(copy->getSelectedItem(), 3);
  EXPECT_FALSE(copy->getCircular());
  EXPECT_EQ(shown(copy), (std::vector<std::string>{"0", "1", "2", "3"}));

  // Values of the wrong kind are not applied: a bool Orientation leaves 0 and an int Circular
  // leaves false. Orientations outside 0..3 are stored as 0.
  CPropertyBag odd;
  odd.addBool("Orientation", true);
  odd.addInt("Circular", 1);
  copy->setProperties(odd);
  EXPECT_EQ(copy->getOrientation(), 0);
  EXPECT_FALSE(copy->getCircular());
  for (int32_t orientation : {-1, 4, 99}) {
    copy->setOrientation(orientation);
    EXPECT_EQ(copy->getOrientation(), 0);
  }

  // An empty list writes neither Strings, ItemsCount nor Circular.
  ListNode* empty = makeList(100, 80, 0, true);
  CPropertyBag nothing;
  empty->getProperties(nothing);
  EXPECT_EQ(nothing.indexOf("Strings"), -1);
  EXPECT_EQ(nothing.indexOf("ItemsCount"), -1);
  EXPECT_EQ(nothing.indexOf("Circular"), -1);
}

// A negative count becomes 0. A count above 1 << 20 (1048576) is cut to that cap and logs a line
// containing "items asked", captured from stdout.
TEST_F(ListNodeTest, ItemCountsFromFilesAreKeptWithinBounds) {
  ListNode* list = makeList(100, 80, 3, false);
  const struct {
    int32_t asked;
    int32_t kept;
    bool logged;
  } cases[] = {{-5, 0, false}, {INT32_MAX, 1 << 20, true}, {(1 << 20) + 1, 1 << 20, true}};
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.asked);
    CPropertyBag bag;
    bag.addInt("ItemsCount", entry.asked);
    ::testing::internal::CaptureStdout();
    list->setProperties(bag);
    const std::string log = ::testing::internal::GetCapturedStdout();
    // A count out of a file never allocates beyond the cap, and says so once.
    EXPECT_EQ(list->getItemsCount(), entry.kept);
    EXPECT_EQ(log.find("items asked") != std::string::npos, entry.logged) << log;
  }
}

// With top item 2, cell 1 shows item 3. A finished click on its check box (child 4) marks item 3
// checked and posts one checked event for it. After a refresh the box stays checked, while cell 0
// (item 2) is unchecked.
TEST_F(ListNodeTest, CheckBoxClickUpdatesTheItemAndSurvivesRefresh) {
  ListNode* list = makeList(100, 80, 10, false);
  list->setTopItem(2);
  auto* box = kind_cast<CheckBoxNode>(list->getCell(1)->getChild(4));
  ASSERT_NE(box, nullptr);
  box->setChecked(true);
  manager_.posted.clear();
  EXPECT_TRUE(clickFinished(list, box));
  EXPECT_TRUE(list->isItemChecked(3));
  auto checked = postedOf<CEventListItemChecked>();
  ASSERT_EQ(checked.size(), 1u);
  EXPECT_EQ(checked[0]->item, 3);
  EXPECT_TRUE(checked[0]->checked);
  list->updateCells();
  EXPECT_TRUE(box->isChecked());
  EXPECT_FALSE(kind_cast<CheckBoxNode>(list->getCell(0)->getChild(4))->isChecked());
}

// Top 8 in a circular list of 10 shows 8, 9, 0 and 1, so cell 3 holds item 1. A finished click on
// it selects item 1 and posts two events, one of them an item click naming item 1.
TEST_F(ListNodeTest, CellClickSelectsWithoutSelectionEventAndHoverNotifies) {
  ListNode* list = makeList(100, 80, 10, true);
  list->setTopItem(8);
  manager_.posted.clear();
  EXPECT_TRUE(clickFinished(list, list->getCell(3)));
  EXPECT_EQ(list->getSelectedItem(), 1);
  EXPECT_EQ(postedIds(), (std::vector<int32_t>{67, 65}));
  EXPECT_EQ(postedOf<CEventListItemClicked>()[0]->item, 1);

  // The same item again changes nothing, so no value event.
  manager_.posted.clear();
  clickFinished(list, list->getCell(3));
  EXPECT_EQ(postedIds(), (std::vector<int32_t>{67}));

  // Hovering into cell 2, which shows item 0, posts one item notification for item 0. A hover into
  // any node that is not a cell is not taken.
  manager_.posted.clear();
  auto hover = RefPointer<CEventNodeHoverInNotify>::adopt(
      new CEventNodeHoverInNotify(nullptr, list->getCell(2)));
  EXPECT_TRUE(list->onEvent(hover.get()));
  ASSERT_EQ(postedOf<CEventListItemNotify>().size(), 1u);
  EXPECT_EQ(postedOf<CEventListItemNotify>()[0]->item, 0);
  auto other =
      RefPointer<CEventNodeHoverInNotify>::adopt(new CEventNodeHoverInNotify(nullptr, root_.get()));
  EXPECT_FALSE(list->onEvent(other.get()));

  // A click notification for a cell is taken. Clicks, and finished clicks, on nodes outside the
  // cells are refused.
  auto clicked = RefPointer<CEventNodeClicked>::adopt(new CEventNodeClicked(list->getCell(0)));
  EXPECT_TRUE(list->onEvent(clicked.get()));
  auto elsewhere = RefPointer<CEventNodeClicked>::adopt(new CEventNodeClicked(root_.get()));
  EXPECT_FALSE(list->onEvent(elsewhere.get()));
  EXPECT_FALSE(clickFinished(list, root_.get()));
}

// Orientation 3 on 300x40 puts 3 items in each row. Next moves the top one row of 3 items and
// leaves the selection alone until select-while-listing is on. From then on it also selects the
// new top and posts two events. Three Prev clicks from top 6 reach 0 and stay there.
TEST_F(ListNodeTest, ButtonsAndScrollBarMoveTheWindowByLines) {
  ListNode* list = makeList(300, 40, 20, false, 3);
  BaseNode* next = list->getTemplateRoot()->findChildByName(testing::nameId("NextButton"), 1);
  BaseNode* prev = list->getTemplateRoot()->findChildByName(testing::nameId("PrevButton"), 1);
  EXPECT_TRUE(clickFinished(list, next));
  EXPECT_EQ(list->getTopItem(), 3);
  EXPECT_EQ(list->getSelectedItem(), 0);
  list->setSelectWhileListing(true);
  manager_.posted.clear();
  clickFinished(list, next);
  EXPECT_EQ(list->getTopItem(), 6);
  EXPECT_EQ(list->getSelectedItem(), 6);
  EXPECT_EQ(postedIds(), (std::vector<int32_t>{66, 65}));
  clickFinished(list, prev);
  clickFinished(list, prev);
  clickFinished(list, prev);
  EXPECT_EQ(list->getTopItem(), 0);

  SliderNode* bar = list->getScrollBar();
  // The bar value 4.7 is taken as row 4, giving top item 12. Select-while-listing is still on, so
  // item 12 is also selected.
  bar->setValue(4.7f);
  auto changed = RefPointer<CEventValueChanged>::adopt(new CEventValueChanged(bar));
  EXPECT_TRUE(list->onEvent(changed.get()));
  EXPECT_EQ(list->getTopItem(), 12);
  EXPECT_EQ(list->getSelectedItem(), 12);
  auto foreign = RefPointer<CEventValueChanged>::adopt(new CEventValueChanged(root_.get()));
  EXPECT_FALSE(list->onEvent(foreign.get()));
}

// The "Bare" template yields no prototype, no cells and no scroll bar, yet the selection is still
// stored.
TEST_F(ListNodeTest, MissingPartsAndShortListsGiveNoCells) {
  ListNode* bare = makeList(100, 80, 5, false, 0, "Bare");
  EXPECT_EQ(bare->getElement(), nullptr);
  EXPECT_EQ(bare->getCellCount(), 0);
  EXPECT_EQ(bare->getScrollBar(), nullptr);  // "Slider" of another class
  EXPECT_EQ(bare->getCellSize().width, 0);
  bare->setSelectedItem(3, true);
  EXPECT_EQ(bare->getSelectedItem(), 3);

  // A 10-pixel-high list cannot fit a 20-pixel row, so it has 0 rows, 0 cells and 0 lines, and the
  // bar is not reset.
  ListNode* low = makeList(300, 10, 5, false, 2);
  EXPECT_EQ(low->getRows(), 0);
  EXPECT_EQ(low->getCellCount(), 0);
  EXPECT_EQ(low->getTotalLines(), 0);
  SliderNode* bar = low->getScrollBar();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->getMaxValue(), 100.0f);  // left as it was

  // A prototype without size fits no cells instead of infinitely many.
  ListNode* flat = makeList(100, 80, 5, false);
  flat->getElement()->setBounds(Vector3d(0, 0, 0));
  flat->rebuildCells();
  EXPECT_EQ(flat->getCellCount(), 0);
}

// Items hold a reference to their user data: setting it adds one (2), a clone shares the same
// object (3), shrinking to one item drops item 2's reference, and releasing the clone drops the
// last extra one. A text can go in a column past the existing ones (3). A text set on item 7 of 3
// leaves the count at 3, as the clone's count shows.
TEST_F(ListNodeTest, ItemsOwnTheirUserDataAndCopiesShareIt) {
  auto data = RefPointer<RefCounted>::adopt(new RefCounted());
  ListNode* list = makeList(100, 80, 3, false);
  list->setItemUserData(2, data.get());
  list->setItemText(2, 3, u"deep");
  list->setItemText(7, 0, u"nowhere");
  EXPECT_EQ(list->getItemText(2, 3), WString(u"deep"));
  EXPECT_EQ(data->getRefCount(), 2);

  auto copy = RefPointer<BaseNode>::adopt(list->clone(nullptr, nullptr));
  auto* other = kind_cast<ListNode>(copy.get());
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other->getItemsCount(), 3);
  EXPECT_EQ(other->getItemUserData(2), data.get());
  EXPECT_EQ(other->getItemText(2, 3), WString(u"deep"));
  EXPECT_FALSE(other->getCircular());
  EXPECT_EQ(data->getRefCount(), 3);

  list->setItemsCount(1);
  EXPECT_EQ(data->getRefCount(), 2);
  // Releasing the clone drops its item's reference to the user data.
  copy = nullptr;
  EXPECT_EQ(data->getRefCount(), 1);
}

// Without a manager, setting the template name builds no prototype and no cells.
TEST_F(ListNodeTest, ListOutsideAManagerLoadsNoTemplate) {
  auto list = RefPointer<ListNode>::adopt(new ListNode(NodeCreationContext(), nullptr, nullptr));
  list->setTemplateName(testing::nameId("Rows"));
  EXPECT_EQ(list->getElement(), nullptr);
  EXPECT_EQ(list->getCellCount(), 0);
}

// Dispatching to the children delivers a mouse move to the scroll bar's pre-handler but not a
// key-down. The recorder is removed from the bar before keepWatcher releases it.
TEST_F(ListNodeTest, EventsGoToButtonsScrollBarAndCellsButKeysSkipTheBar) {
  ListNode* list = makeList(100, 40, 4, false);
  auto* watcher = new testing::EventRecorder();
  auto keepWatcher = RefPointer<testing::EventRecorder>::adopt(watcher);
  list->getScrollBar()->addPreHandler(watcher);
  auto key =
      RefPointer<CEventInputKeyDown>::adopt(new CEventInputKeyDown(0, kListDown, false, false));
  list->sendToChildren(kDispatchSelf, key.get());
  EXPECT_TRUE(watcher->of(CEventInputKeyDown::kTypeId).empty());
  auto move = RefPointer<CEventInputMouseMove>::adopt(new CEventInputMouseMove(1, 1));
  list->sendToChildren(kDispatchSelf, move.get());
  EXPECT_EQ(watcher->of(CEventInputMouseMove::kTypeId).size(), 1u);
  list->getScrollBar()->removePreHandler(watcher);
}

}  // namespace
}  // namespace yvo
