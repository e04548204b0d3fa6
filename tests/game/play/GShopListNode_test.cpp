/*
 * Tests GShopListNode against a fake scene manager that holds named templates and records every
 * posted event. The fixture builds a root control and several templates. The "Shelf" template has
 * an Element that the list clones side by side, plus two scroll buttons. Helpers make a list, read
 * the first text of each element, and hand node events straight to the list's onEvent. The tests
 * then drive the item setters, the top item, the buttons and the events. They check which window
 * of items the elements show, what is posted to the root, reference counts, cloning and a
 * scene-file round trip. makeList clears the recorded posts, so each check sees only what its own
 * steps posted.
 */
#include "game/play/GShopListNode.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "engine/device/core/CEventInput.h"
#include "engine/device/files/CMemoryReadableFile.h"
#include "engine/device/files/CVirtualFile.h"
#include "engine/device/files/CXmlStreamReader.h"
#include "engine/device/files/CXmlStreamWriter.h"
#include "engine/foundation/CPropertyBag.h"
#include "engine/foundation/CPropertyDataNumeric.h"
#include "engine/foundation/CPropertyDataString.h"
#include "engine/scene/CEventNode.h"
#include "engine/scene/NodeFactory.h"
#include "engine/scene/RenderEntry.h"
#include "engine/widgets/CAtlasTexture.h"
#include "engine/widgets/SpriteNode.h"
#include "engine/widgets/TextNode.h"
#include "game/level/GEvent.h"
#include "tests/support/FakeSceneHost.h"
#include "tests/support/SceneTesting.h"
#include "tests/support/WidgetTemplates.h"

namespace plimova {
namespace {

using yvo::testing::nameId;

// Names the parts it sees an event in, and consumes it in the part named consumer.
class PartWatcher : public yvo::IEventTarget {
 public:
  // Keeps pointers to the caller's log and consumer name instead of copies, so the test can clear
  // or change them between sends; both must outlive the watcher.
  PartWatcher(std::vector<std::string>* seen, std::string part, const std::string* consumer)
      : seen_(seen), part_(std::move(part)), consumer_(consumer) {}
  // Logs the part before deciding, then takes the event only when this part's name equals the
  // current consumer; an empty consumer matches no part, so every part logs it.
  bool onEvent(yvo::CEvent*) override {
    seen_->push_back(part_);
    return part_ == *consumer_;
  }

 private:
  std::vector<std::string>* seen_;
  std::string part_;
  const std::string* consumer_;
};

// Owns the fake manager and scene by value and the root by reference pointer; lists from makeList
// are children of the root and live as long as it does.
class GShopListNodeTest : public ::testing::Test {
 protected:
  // The templates are registered with the manager before any list exists, so makeList can look
  // them up by name when it sets the template name.
  GShopListNodeTest() {
    // "Shelf": an element 200 wide at (10, 20) with two texts, an image and a part named
    // "Text" that shows no text; the scroll buttons beside it.
    yvo::BaseNode* shelf = yvo::testing::addTemplate(manager_, "Shelf");
    // Child order matters to the tests: child 0 is read as the first text, child 1 as the image
    // and child 2 as the second line.
    auto* element = addNode<yvo::ControlNode>(shelf, "Element");
    element->setPosition(yvo::Vector3d(10, 20, 0));
    // The 200 width is the element step: a 600-wide list gets 600 / 200 = 3 elements, at x = 10,
    // 210 and 410.
    element->setBounds(yvo::Vector3d(200, 100, 0));
    addNode<yvo::TextNode>(element, "Text");
    addNode<yvo::SpriteNode>(element, "Image");
    addNode<yvo::TextNode>(element, "Text");
    addNode<yvo::BaseNode>(element, "Text");
    // The Shelf buttons are 10 square and the Buttons ones 9, so a test can tell from the bounds
    // which template the buttons came from.
    yvo::testing::addPart(shelf, "PrevButton", yvo::Vector3d(0, 0, 0), yvo::Vector3d(10, 10, 0));
    yvo::testing::addPart(shelf, "NextButton", yvo::Vector3d(0, 0, 0), yvo::Vector3d(10, 10, 0));
    // "Buttons": the scroll buttons without an element.
    yvo::BaseNode* buttons = yvo::testing::addTemplate(manager_, "Buttons");
    yvo::testing::addPart(buttons, "PrevButton", yvo::Vector3d(0, 0, 0), yvo::Vector3d(9, 9, 0));
    yvo::testing::addPart(buttons, "NextButton", yvo::Vector3d(0, 0, 0), yvo::Vector3d(9, 9, 0));
    // Looks an element takes from its item.
    yvo::testing::addTemplate(manager_, "Offer");
    yvo::testing::addTemplate(manager_, "SoldOut");
    // The root is built with no parent or manager and then attached to the fake manager and scene,
    // so events the list posts land in manager_.posted with the root as receiver.
    root_ = yvo::RefPointer<yvo::ControlNode>::adopt(
        new yvo::ControlNode(yvo::NodeCreationContext(), nullptr, nullptr));
    root_->setSceneManager(&manager_, &scene_);
  }

  // Names the node by its id and drops the creation reference, leaving the parent as the node's
  // holder; the returned pointer stays valid only while the parent keeps the node.
  template <typename Node>
  static Node* addNode(yvo::BaseNode* parent, const char* name) {
    auto* node = new Node(yvo::NodeCreationContext(), parent, nullptr);
    node->setName(nameId(name));
    node->release();
    return node;
  }

  // A list of the width under the root with items whose first strings are "0", "1", ...
  GShopListNode* makeList(float width, int32_t items, const char* templateName = "Shelf") {
    // The list is created under the root with the fixture's manager, and release leaves the root
    // as its only holder.
    auto* list = new GShopListNode(yvo::NodeCreationContext(), root_.get(), &manager_);
    list->release();
    list->setBounds(yvo::Vector3d(width, 120, 0));
    list->setTemplateName(nameId(templateName));
    // Items are set after the template, so their first strings reach elements that already exist;
    // the posts are cleared afterwards so setup leaves nothing behind.
    list->setItemCount(items);
    for (int32_t i = 0; i < items; ++i) list->setItemString(i, 0, wide(std::to_string(i)));
    manager_.posted.clear();
    return list;
  }

  // Goes through a C string, so text with an embedded null would be cut short there.
  static yvo::WString wide(const std::string& text) { return yvo::WString(text.c_str()); }

  static std::string narrow(const yvo::WString& text) {
    std::string out;
    // Keeps only the low byte of each UTF-16 unit, which is enough for the ASCII texts these tests
    // use.
    for (const char16_t* c = text.c_str(); *c; ++c) out.push_back(static_cast<char>(*c));
    return out;
  }

  // Yields null when the child is not a TextNode, as for child 1, the sprite.
  static yvo::TextNode* textOf(yvo::BaseNode* element, uint32_t child) {
    return yvo::kind_cast<yvo::TextNode>(element->getChild(child));
  }

  // The first text of every element, "-" for a hidden one.
  static std::vector<std::string> shown(GShopListNode* list) {
    std::vector<std::string> texts;
    for (int32_t k = 0; k < list->getElementCount(); ++k) {
      yvo::BaseNode* element = list->getElement(k);
      // A hidden element reads as "-" whatever text it still holds, so stale text cannot pass for
      // a shown item.
      texts.push_back(element->isVisible() ? narrow(textOf(element, 0)->getText()) : "-");
    }
    return texts;
  }

  // These three helpers wrap the node in an event held by a reference pointer and call the list's
  // onEvent directly, with no dispatch. The result is whether the list took the event.
  static bool clickFinished(GShopListNode* list, yvo::BaseNode* node) {
    auto event = yvo::RefPointer<yvo::CEventNodeClickFinishedNotify>::adopt(
        new yvo::CEventNodeClickFinishedNotify(node));
    return list->onEvent(event.get());
  }

  static bool clicked(GShopListNode* list, yvo::BaseNode* node) {
    auto event = yvo::RefPointer<yvo::CEventNodeClicked>::adopt(new yvo::CEventNodeClicked(node));
    return list->onEvent(event.get());
  }

  static bool hovered(GShopListNode* list, yvo::BaseNode* node) {
    auto event = yvo::RefPointer<yvo::CEventNodeHoverInNotify>::adopt(
        new yvo::CEventNodeHoverInNotify(nullptr, node));
    return list->onEvent(event.get());
  }

  // The item indexes of the posted events of one kind, each checked to go to the root.
  template <typename Event>
  std::vector<int32_t> postedItems() const {
    std::vector<int32_t> items;
    // Events of other kinds are skipped, so a hover test can also check that no click item was
    // posted.
    for (const auto& p : manager_.posted) {
      auto* event = yvo::kind_cast<Event>(p.event.get());
      if (!event) continue;
      EXPECT_EQ(p.receiver, root_.get());
      EXPECT_EQ(p.mode, yvo::kDispatchSelfThenParent);
      items.push_back(event->itemIndex);
    }
    return items;
  }

  yvo::testing::FakeSceneManager manager_;
  yvo::testing::FakeScene scene_;
  yvo::RefPointer<yvo::ControlNode> root_;
};

// The property table must be the ControlNode table with TopItem and then Strings appended, so
// their indexes are base and base + 1.
TEST_F(GShopListNodeTest, IsAControlOfItsOwnKindWithTopItemAndStringsAfterTheControls) {
  GShopListNode* list = makeList(600, 3);
  EXPECT_EQ(list->getTypeId(), 1113);
  for (int32_t kind : {1113, 5, 0}) EXPECT_TRUE(list->isKindOf(kind)) << kind;
  for (int32_t kind : {13, 9, 6, 1112}) EXPECT_FALSE(list->isKindOf(kind)) << kind;
  EXPECT_EQ(list->getClassName(), yvo::WString(u"GShopListNode"));
  EXPECT_EQ(list->getTypeName(), yvo::WString(u"GShopListNode"));
  EXPECT_TRUE(list->getFocusOnHover());

  const yvo::PropertyTable& table = list->getPropertyTable();
  const int32_t base = static_cast<int32_t>(yvo::ControlNode::propertyTable().size());
  ASSERT_EQ(table.size(), static_cast<uint32_t>(base + 2));
  EXPECT_EQ(table.find("TopItem"), base);
  EXPECT_EQ(table.find("Strings"), base + 1);

  auto two = yvo::CPropertyDataInt::create(2);
  // Setting TopItem through the table goes through the same wrap as setTopItem; with 3 items, 2
  // stays 2.
  table.set(*list, base, two.get());
  EXPECT_EQ(list->getTopItem(), 2);
  yvo::PropertyPointer read = table.get(*list, base);
  auto* top = yvo::kind_cast<yvo::CPropertyDataInt>(read.get());
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->getValue(), 2);
  // A value of another kind reads as 0.
  auto text = yvo::CPropertyDataString::create("2");
  table.set(*list, base, text.get());
  EXPECT_EQ(list->getTopItem(), 0);

  // Growing to 4 items makes Strings read back four entries, the last one empty.
  list->setItemCount(4);  // the new item has no strings
  yvo::Array<yvo::WString> strings = yvo::getPropertyStringWArray(table.get(*list, base + 1).get());
  ASSERT_EQ(strings.size(), 4u);
  EXPECT_EQ(narrow(strings[2]), "2");
  EXPECT_EQ(narrow(strings[3]), "");
  yvo::Array<yvo::WString> replaced;
  replaced.append(u"a");
  replaced.append(u"b");
  auto value = yvo::CPropertyDataStringWArray::create(replaced);
  // Writing Strings replaces the items: two strings make two items, so the third element of the
  // 600-wide list shows nothing.
  table.set(*list, base + 1, value.get());
  EXPECT_EQ(list->getItemCount(), 2);
  EXPECT_EQ(shown(list), (std::vector<std::string>{"a", "b", "-"}));
}

// Each case starts from a list 600 wide (three elements) and clicks the scroll buttons.
TEST_F(GShopListNodeTest, TheWindowWrapsRoundTheItemsAndTheButtonsMoveItByOne) {
  // Worked case {5, 2, "nnnn"}: four Next clicks from 2 give 3, 4, 0 and then 1, so the window
  // shows items 1, 2 and 3.
  const struct {
    int32_t items;
    int32_t top;
    const char* clicks;  // 'p' Prev, 'n' Next
    int32_t topAfter;
    std::vector<std::string> shows;
  } cases[] = {
      {5, 4, "", 4, {"4", "0", "1"}},
      {5, 4, "n", 0, {"0", "1", "2"}},
      {5, 0, "p", 4, {"4", "0", "1"}},
      {5, 2, "nnnn", 1, {"1", "2", "3"}},
      {2, 0, "", 0, {"0", "1", "-"}},
      {2, 1, "", 1, {"1", "0", "-"}},
      {2, 1, "n", 0, {"0", "1", "-"}},
      {0, 0, "p", 0, {"-", "-", "-"}},
      {0, 0, "n", 0, {"-", "-", "-"}},
      // One item: a step either way comes back to it, never to an index past it.
      {1, 0, "p", 0, {"0", "-", "-"}},
      {1, 0, "ppn", 0, {"0", "-", "-"}},
      {3, 0, "ppp", 0, {"0", "1", "2"}},
  };
  // Each case gets a fresh list with cleared posts, so the final check shows that button clicks
  // post nothing and are still taken.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.items) + " items from " + std::to_string(c.top) + " " + c.clicks);
    GShopListNode* list = makeList(600, c.items);
    list->setTopItem(c.top);
    for (const char* click = c.clicks; *click; ++click) {
      EXPECT_TRUE(
          clickFinished(list, *click == 'p' ? list->getPrevButton() : list->getNextButton()));
    }
    EXPECT_EQ(list->getTopItem(), c.topAfter);
    EXPECT_EQ(shown(list), c.shows);
    EXPECT_TRUE(manager_.posted.empty());
  }
}

// The cases trace a true modulo of the item count: 7 of 3 gives 1, -1 gives 2 and -4 gives 2.
// INT32_MIN and INT32_MAX both give 1 without overflow. With no items, any request gives 0.
TEST_F(GShopListNodeTest, AnyTopItemIsTakenRoundTheItems) {
  const struct {
    int32_t items;
    int32_t asked;
    int32_t top;
  } cases[] = {
      {3, 2, 2},         {3, 3, 0},  {3, 7, 1},  {3, -1, 2}, {3, -3, 0},
      {3, -6, 0},        {3, -4, 2}, {1, -1, 0}, {1, -5, 0}, {3, INT32_MIN, 1},
      {3, INT32_MAX, 1}, {0, 4, 0},  {0, -4, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.items) + " items, " + std::to_string(c.asked));
    GShopListNode* list = makeList(600, c.items);
    list->setTopItem(c.asked);
    EXPECT_EQ(list->getTopItem(), c.top);
    // Only a list with items has a slot 0; an empty list puts every index in no slot.
    if (c.items > 0) {
      EXPECT_EQ(list->slotOfItem(c.top), 0);
    }
  }
}

// With top 3 of 5 and three slots, items 3, 4 and 0 fill slots 0, 1 and 2, so items 1 and 2 give
// -1.
TEST_F(GShopListNodeTest, SlotOfItemCountsFromTheTopRoundTheEnd) {
  GShopListNode* list = makeList(600, 5);
  list->setTopItem(3);
  const int32_t slots[] = {2, -1, -1, 0, 1};
  for (int32_t item = 0; item < 5; ++item) EXPECT_EQ(list->slotOfItem(item), slots[item]) << item;
  // Indexes that are no item are in no slot.
  for (int32_t item : {-2, 5, 8, INT32_MIN}) EXPECT_EQ(list->slotOfItem(item), -1) << item;
  GShopListNode* empty = makeList(600, 0);
  EXPECT_EQ(empty->slotOfItem(0), -1);
}

// The list holds a reference to item data and images: each count is 2 while an item keeps it and
// drops back to 1 when items 3 and 4 are cut.
TEST_F(GShopListNodeTest, FewerItemsWrapTheTopItemAndDropWhatTheyHeld) {
  auto data = yvo::RefPointer<yvo::RefCounted>::adopt(new yvo::RefCounted());
  auto image = yvo::RefPointer<yvo::CAtlasTexture>::adopt(
      new yvo::CAtlasTexture(yvo::NodeCreationContext()));
  GShopListNode* list = makeList(600, 5);
  list->setItemData(4, data.get());
  list->setItemImage(3, 1, image.get());
  EXPECT_EQ(data->getRefCount(), 2);
  EXPECT_EQ(image->getRefCount(), 2);
  list->setTopItem(4);

  // Shrinking to 3 wraps top 4 to 4 mod 3 = 1, so the window shows 1 and 2 and then wraps to 0.
  list->setItemCount(3);
  EXPECT_EQ(list->getTopItem(), 1);
  EXPECT_EQ(shown(list), (std::vector<std::string>{"1", "2", "0"}));
  EXPECT_EQ(data->getRefCount(), 1);
  EXPECT_EQ(image->getRefCount(), 1);
  EXPECT_EQ(list->getItemData(4), nullptr);

  // New items come blank and enabled.
  list->setItemCount(4);
  // A new item has no strings, is enabled and has template name -1, the same value an element
  // reports for an item with no look.
  ASSERT_NE(list->getItem(3), nullptr);
  EXPECT_TRUE(list->getItem(3)->strings.empty());
  EXPECT_TRUE(list->getItem(3)->enabled);
  EXPECT_EQ(list->getItem(3)->templateName, -1);
  // A negative count is taken as zero and resets the top item.
  list->setItemCount(-2);
  EXPECT_EQ(list->getItemCount(), 0);
  EXPECT_EQ(list->getTopItem(), 0);
  EXPECT_EQ(shown(list), (std::vector<std::string>{"-", "-", "-"}));
}

// The template's Element stays as a hidden, unhittable model. Clones named Element0 to Element2
// sit at the template's x plus 200 per slot, and indexes outside the clones give null or the zero
// vector.
TEST_F(GShopListNodeTest, ElementsAreClonesSideBySideFromTheTemplatesPlace) {
  GShopListNode* list = makeList(600, 4);
  ASSERT_NE(list->getElementTemplate(), nullptr);
  EXPECT_FALSE(list->getElementTemplate()->isVisible());
  EXPECT_FALSE(list->getElementTemplate()->canBeHit());
  EXPECT_EQ(list->getElementSize(), yvo::Vector2d(200, 100));
  ASSERT_EQ(list->getElementCount(), 3);
  for (int32_t k = 0; k < 3; ++k) {
    yvo::BaseNode* element = list->getElement(k);
    EXPECT_EQ(element->getName(), nameId(("Element" + std::to_string(k)).c_str()));
    EXPECT_TRUE(element->isVisible());
    EXPECT_TRUE(element->canBeHit());
    EXPECT_EQ(list->getElementPosition(k), yvo::Vector3d(10.0f + 200.0f * k, 20, 0)) << k;
  }
  EXPECT_EQ(list->getElement(3), nullptr);
  EXPECT_EQ(list->getElement(-1), nullptr);
  EXPECT_EQ(list->getElementPosition(3), yvo::Vector3d(0, 0, 0));
  // The elements are never written to a scene file.
  EXPECT_EQ(list->getChildCount(), 0u);

  // The count is truncated, and at least one element is made.
  const struct {
    float width;
    int32_t elements;
  } widths[] = {{799, 3}, {800, 4}, {150, 1}, {0, 1}, {-400, 1}};
  // The count is the list width divided by the element width, truncated, with at least one: 799
  // gives 3, 800 gives 4, and 150, 0 or a negative width give 1.
  for (const auto& w : widths) {
    EXPECT_EQ(makeList(w.width, 4)->getElementCount(), w.elements) << w.width;
  }
}

// Edits the shared Shelf template in place, so every list made after each edit uses the new
// bounds.
TEST_F(GShopListNodeTest, AnElementWithoutWidthGivesOneElement) {
  yvo::BaseNode* element = manager_.templates->findChildByName(nameId("Shelf"), 1)
                               ->findChildByName(nameId("Element"), 1);
  for (float width : {0.0f, -200.0f}) {
    SCOPED_TRACE(width);
    // A zero or negative element width cannot divide the list width, so a single element is made
    // at the template's place.
    element->setBounds(yvo::Vector3d(width, 100, 0));
    GShopListNode* list = makeList(600, 4);
    ASSERT_EQ(list->getElementCount(), 1);
    EXPECT_EQ(list->getElementPosition(0), yvo::Vector3d(10, 20, 0));
    EXPECT_EQ(shown(list), (std::vector<std::string>{"0"}));
  }
  // A list far wider than its element makes no more elements than a screen could use.
  element->setBounds(yvo::Vector3d(1, 1, 0));
  ::testing::internal::CaptureStdout();
  // A 1e9-wide list over a 1-wide element is capped at 4096 elements and prints a message about
  // it; stdout is captured so the message can be checked.
  GShopListNode* wide = makeList(1.0e9f, 1);
  const std::string log = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(wide->getElementCount(), 4096);
  EXPECT_NE(log.find("Shop list: more than 4096 elements"), std::string::npos) << log;
}

// The elements hang outside the list's children, yet draw, move and fade with it.
TEST_F(GShopListNodeTest, ElementsDrawAndFollowThePlaceAndColourOfTheList) {
  // Groups are added under the elements after makeList, so each clipped group stands for its
  // element in the render list.
  GShopListNode* list = makeList(600, 2);
  // A clipped group draws as one entry of its own, which makes each element's drawing visible.
  std::vector<yvo::BaseNode*> groups;
  for (int32_t k = 0; k < 3; ++k) {
    auto* group = addNode<yvo::BaseNode>(list->getElement(k), "Group");
    group->setChildrenClipped(true);
    addNode<yvo::BaseNode>(group, "Inside");
    groups.push_back(group);
  }
  yvo::RenderList drawn;
  list->collectRenderables(drawn);
  ASSERT_EQ(drawn.size(), 2u);  // the third element shows no item
  EXPECT_EQ(drawn[0].node, groups[0]);
  EXPECT_EQ(drawn[1].node, groups[1]);

  // Element 1 sits at x = 210 in list space, so moving the list to 30 puts entry 12 of its
  // absolute transform, the x translation here, at 240.
  yvo::BaseNode* element = list->getElement(1);
  list->setPosition(yvo::Vector3d(30, 0, 0));
  list->setTintColor(yvo::Color(0x80FFFFFFu));
  // Both updates are called on the list only, so the element's transform and colour can only come
  // from the list passing them on.
  list->updateAbsoluteTransform();
  list->updateAbsoluteColor();
  EXPECT_FLOAT_EQ(element->getAbsoluteTransform()[12], 30.0f + 210.0f);
  EXPECT_EQ(element->getAbsoluteColor().color, 0x80FFFFFFu);

  yvo::RenderList hidden;
  // Hiding the list hides the elements' drawing too, even though they are not its children.
  list->setVisible(false);
  list->collectRenderables(hidden);
  EXPECT_TRUE(hidden.empty());
}

TEST_F(GShopListNodeTest, ANewTemplateReplacesTheElementsAndAMissingElementShowsNothing) {
  GShopListNode* list = makeList(600, 3);
  yvo::BaseNode* before = list->getElement(0);
  // Buttons has no Element, so the elements and element size go away. The buttons now come from
  // Buttons, which the 9 bounds show.
  list->setTemplateName(nameId("Buttons"));
  EXPECT_EQ(list->getElementTemplate(), nullptr);
  EXPECT_EQ(list->getElementCount(), 0);
  EXPECT_EQ(list->getElementSize(), yvo::Vector2d(0, 0));
  EXPECT_NE(list->getPrevButton(), nullptr);
  EXPECT_EQ(list->getPrevButton()->getBounds(), yvo::Vector3d(9, 9, 0));
  EXPECT_EQ(list->slotOfItem(0), -1);
  // The buttons still move the window.
  EXPECT_TRUE(clickFinished(list, list->getNextButton()));
  EXPECT_EQ(list->getTopItem(), 1);
  EXPECT_TRUE(clickFinished(list, list->getPrevButton()));
  EXPECT_TRUE(clickFinished(list, list->getPrevButton()));
  EXPECT_EQ(list->getTopItem(), 2);
  // Going back to Shelf makes new clones rather than reusing the old ones, and they show the
  // window from the kept top item 2.
  list->setTemplateName(nameId("Shelf"));
  ASSERT_EQ(list->getElementCount(), 3);
  EXPECT_NE(list->getElement(0), before);
  EXPECT_EQ(shown(list), (std::vector<std::string>{"2", "0", "1"}));
}

TEST_F(GShopListNodeTest, ElementsShowTheirItemsLookTextsImagesAndState) {
  auto image = yvo::RefPointer<yvo::CAtlasTexture>::adopt(
      new yvo::CAtlasTexture(yvo::NodeCreationContext()));
  GShopListNode* list = makeList(600, 4);
  // With top 1, item 2 is in slot 1, so the checks below read element 1 for item 2 and element 0
  // for item 1.
  list->setTopItem(1);
  // Each setter shows its change at once.
  list->setItemString(2, 1, u"second line");
  list->setItemImage(2, 0, image.get());
  list->setItemTemplate(2, nameId("SoldOut"));
  list->setItemEnabled(2, false);
  list->setItemTemplate(1, nameId("Offer"));
  yvo::BaseNode* element = list->getElement(1);
  auto* control = yvo::castToControlNode(element);
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(narrow(textOf(element, 0)->getText()), "2");
  EXPECT_EQ(narrow(textOf(element, 2)->getText()), "second line");
  EXPECT_EQ(yvo::kind_cast<yvo::SpriteNode>(element->getChild(1))->getAtlasTexture(), image.get());
  EXPECT_EQ(control->getTemplateName(), nameId("SoldOut"));
  EXPECT_FALSE(control->getEnabled());
  // An item with fewer strings and no image clears what the element showed before.
  yvo::BaseNode* first = list->getElement(0);
  EXPECT_EQ(castToControlNode(first)->getTemplateName(), nameId("Offer"));
  EXPECT_TRUE(castToControlNode(first)->getEnabled());
  EXPECT_EQ(narrow(textOf(first, 2)->getText()), "");
  EXPECT_EQ(yvo::kind_cast<yvo::SpriteNode>(first->getChild(1))->getAtlasTexture(), nullptr);

  // Scrolling moves the look, texts and state on with the item.
  list->setTopItem(2);
  EXPECT_EQ(castToControlNode(list->getElement(0))->getTemplateName(), nameId("SoldOut"));
  EXPECT_FALSE(castToControlNode(list->getElement(0))->getEnabled());
  EXPECT_EQ(narrow(textOf(list->getElement(0), 2)->getText()), "second line");
  EXPECT_EQ(castToControlNode(list->getElement(1))->getTemplateName(), -1);
  EXPECT_TRUE(castToControlNode(list->getElement(1))->getEnabled());
  EXPECT_EQ(yvo::kind_cast<yvo::SpriteNode>(list->getElement(1)->getChild(1))->getAtlasTexture(),
            nullptr);
  EXPECT_EQ(narrow(textOf(list->getElement(2), 0)->getText()), "0");

  // Indexes out of range change nothing.
  const int32_t imageRefs = image->getRefCount();
  // With 4 items, item indexes 4, 9 and -1 and string index -1 are out of range. The unchanged
  // image count shows that neither setItemImage nor setItemData took a reference.
  list->setItemString(4, 0, u"x");
  list->setItemString(-1, 0, u"x");
  list->setItemString(0, -1, u"x");
  list->setItemImage(9, 0, image.get());
  list->setItemTemplate(-1, nameId("Offer"));
  list->setItemEnabled(4, false);
  list->setItemData(4, image.get());
  EXPECT_EQ(image->getRefCount(), imageRefs);
  EXPECT_EQ(list->getItem(4), nullptr);
  EXPECT_EQ(list->getItemData(-1), nullptr);
  // Strings still reads one entry per item, so no out-of-range call added an item.
  EXPECT_EQ(list->getStrings().size(), 4u);
  EXPECT_EQ(narrow(list->getItem(0)->getString(0)), "0");
}

// With top 4 of 5, slots 2, 0 and 1 show items 1, 4 and 0. The posted indexes follow that order,
// and the clicks leave the top item where it was.
TEST_F(GShopListNodeTest, AnElementClickPostsTheItemShownThereToTheParent) {
  GShopListNode* list = makeList(600, 5);
  list->setTopItem(4);
  for (int32_t slot : {2, 0, 1}) EXPECT_TRUE(clickFinished(list, list->getElement(slot)));
  EXPECT_EQ(postedItems<GEventShopItemClicked>(), (std::vector<int32_t>{1, 4, 0}));
  EXPECT_EQ(manager_.posted.size(), 3u);
  EXPECT_EQ(list->getTopItem(), 4);

  // Nodes that are neither the buttons nor an element are left to others.
  manager_.posted.clear();
  // The root, the hidden template and null are not parts of this list, so the list leaves their
  // clicks alone.
  EXPECT_FALSE(clickFinished(list, root_.get()));
  EXPECT_FALSE(clickFinished(list, list->getElementTemplate()));
  EXPECT_FALSE(clickFinished(list, nullptr));
  EXPECT_TRUE(manager_.posted.empty());

  // Without items the click is taken and nothing is posted.
  GShopListNode* empty = makeList(600, 0);
  // An element that shows no item still takes the click but posts nothing.
  EXPECT_TRUE(clickFinished(empty, empty->getElement(0)));
  EXPECT_TRUE(manager_.posted.empty());
}

TEST_F(GShopListNodeTest, HoveringAnElementPostsTheItemShownThere) {
  GShopListNode* list = makeList(600, 5);
  list->setTopItem(3);
  // Top 3 of 5: slot 2 shows 3 + 2 = 5, which wraps to 0, and slot 0 shows 3.
  EXPECT_TRUE(hovered(list, list->getElement(2)));
  EXPECT_TRUE(hovered(list, list->getElement(0)));
  EXPECT_EQ(postedItems<GEventShopItemHovered>(), (std::vector<int32_t>{0, 3}));
  EXPECT_TRUE(postedItems<GEventShopItemClicked>().empty());

  manager_.posted.clear();
  // A hovered button is not taken; only elements report hovers.
  EXPECT_FALSE(hovered(list, list->getNextButton()));
  EXPECT_FALSE(hovered(list, root_.get()));
  EXPECT_FALSE(hovered(list, nullptr));
  GShopListNode* empty = makeList(600, 0);
  EXPECT_TRUE(hovered(empty, empty->getElement(1)));
  EXPECT_TRUE(manager_.posted.empty());
}

TEST_F(GShopListNodeTest, OnlyAnElementsClickStopsAtTheList) {
  GShopListNode* list = makeList(600, 3);
  // Only elements take CEventNodeClicked. The buttons' clicks pass on and do not scroll, since
  // scrolling happens on the click-finished event.
  for (int32_t slot = 0; slot < 3; ++slot) EXPECT_TRUE(clicked(list, list->getElement(slot)));
  EXPECT_FALSE(clicked(list, list->getPrevButton()));
  EXPECT_FALSE(clicked(list, list->getNextButton()));
  EXPECT_FALSE(clicked(list, root_.get()));
  EXPECT_FALSE(clicked(list, nullptr));
  EXPECT_EQ(list->getTopItem(), 0);
  EXPECT_TRUE(manager_.posted.empty());
}

// Clicks as controls make them: queued, delivered in order, bubbling up from the clicked node.
TEST_F(GShopListNodeTest, AClickedElementReportsItsItemAndAClickedButtonScrolls) {
  // The plain Shelf buttons are replaced with ControlNodes before the list is made, so the list's
  // buttons can be clicked.
  yvo::BaseNode* shelf = manager_.templates->findChildByName(nameId("Shelf"), 1);
  for (const char* name : {"PrevButton", "NextButton"}) {
    shelf->removeChild(shelf->findChildByName(nameId(name), 1));
    addNode<yvo::ControlNode>(shelf, name);
  }
  GShopListNode* list = makeList(600, 5);
  list->setTopItem(4);
  auto recorder =
      yvo::RefPointer<yvo::testing::EventRecorder>::adopt(new yvo::testing::EventRecorder());
  yvo::testing::EventRecorder& scene = *recorder;
  root_->addPreHandler(recorder.get());
  // Delivers by index and re-reads the size on each pass, because handling can post more events,
  // which are delivered in the same pass. Each entry is copied first, since a new post can move
  // the vector's storage.
  auto deliverAll = [this] {
    for (size_t i = 0; i < manager_.posted.size(); ++i) {
      const auto posted = manager_.posted[i];
      posted.receiver->handle(posted.mode, posted.event.get());
    }
    manager_.posted.clear();
  };

  // Element 1 shows item 0. The recorder on the root sees only the item event, because the list
  // took the element's own click.
  ASSERT_TRUE(yvo::castToControlNode(list->getElement(1))->click());
  deliverAll();
  // The element's click stops at the list; its item goes on to the scene.
  EXPECT_EQ(scene.typeIds(), (std::vector<int32_t>{GEventShopItemClicked::kTypeId}));
  EXPECT_EQ(list->getTopItem(), 4);

  scene.events.clear();
  // Next wraps the top item from 4 to 0 once the click-finished event reaches the list.
  ASSERT_TRUE(yvo::castToControlNode(list->getNextButton())->click());
  deliverAll();
  // The button's click travels on; the end of its click is the list's.
  EXPECT_EQ(scene.typeIds(), (std::vector<int32_t>{yvo::CEventNodeClicked::kTypeId}));
  EXPECT_EQ(list->getTopItem(), 0);
  root_->removePreHandler(recorder.get());
}

// The watchers are registered out of order, so the order seen must come from the list: buttons
// first, then elements by slot.
TEST_F(GShopListNodeTest, ChildrenEventsGoToTheButtonsThenTheElementsUntilOneTakesThem) {
  GShopListNode* list = makeList(600, 3);
  std::vector<std::string> seen;
  std::string consumer = "Element1";
  const struct {
    yvo::BaseNode* part;
    const char* name;
  } parts[] = {{list->getElement(2), "Element2"},
               {list->getNextButton(), "NextButton"},
               {list->getElement(0), "Element0"},
               {list->getPrevButton(), "PrevButton"},
               {list->getElement(1), "Element1"}};
  std::vector<yvo::RefPointer<PartWatcher>> watchers;
  for (const auto& p : parts) {
    watchers.push_back(
        yvo::RefPointer<PartWatcher>::adopt(new PartWatcher(&seen, p.name, &consumer)));
    p.part->addPreHandler(watchers.back().get());
  }
  auto event = yvo::RefPointer<yvo::CEvent>::adopt(new GEventMoneyChanged());
  // Element1 consumes the event, so Element2 never sees it and the send reports it taken.
  EXPECT_TRUE(list->sendToChildren(yvo::kDispatchSelf, event.get()));
  EXPECT_EQ(seen, (std::vector<std::string>{"PrevButton", "NextButton", "Element0", "Element1"}));

  seen.clear();
  consumer.clear();
  // With an empty consumer no part takes the event, all five see it and the send returns false.
  EXPECT_FALSE(list->sendToChildren(yvo::kDispatchSelf, event.get()));
  EXPECT_EQ(seen, (std::vector<std::string>{"PrevButton", "NextButton", "Element0", "Element1",
                                            "Element2"}));

  // A disabled list keeps input from its elements.
  auto move =
      yvo::RefPointer<yvo::CEventInputMouseMove>::adopt(new yvo::CEventInputMouseMove(5000, 5000));
  seen.clear();
  // The mouse move reaches each element, but no watcher on the buttons logs it.
  EXPECT_FALSE(list->sendToChildren(yvo::kDispatchSelf, move.get()));
  EXPECT_EQ(seen, (std::vector<std::string>{"Element0", "Element1", "Element2"}));
  seen.clear();
  // A disabled list passes the move to none of its parts.
  list->setEnabled(false);
  EXPECT_FALSE(list->sendToChildren(yvo::kDispatchSelf, move.get()));
  EXPECT_TRUE(seen.empty());
  // The parts live on through the root after this body ends, while seen and consumer do not, so
  // the handlers are removed first.
  for (size_t i = 0; i < watchers.size(); ++i) parts[i].part->removePreHandler(watchers[i].get());
}

// The clone copies the items, the top item and each item's look, state, data and images, and
// builds elements and buttons of its own.
TEST_F(GShopListNodeTest, AClonedListHoldsItsOwnReferencesAndWorksOnItsOwn) {
  auto data = yvo::RefPointer<yvo::RefCounted>::adopt(new yvo::RefCounted());
  auto image = yvo::RefPointer<yvo::CAtlasTexture>::adopt(
      new yvo::CAtlasTexture(yvo::NodeCreationContext()));
  GShopListNode* list = makeList(600, 4);
  list->setItemData(1, data.get());
  // On an item no element shows, so only the items hold the image.
  list->setItemImage(0, 1, image.get());
  list->setItemString(1, 2, u"deep");
  list->setItemTemplate(1, nameId("Offer"));
  list->setItemEnabled(1, false);
  list->setTopItem(1);

  auto copy = yvo::RefPointer<yvo::BaseNode>::adopt(list->clone(nullptr, &manager_));
  auto* other = yvo::kind_cast<GShopListNode>(copy.get());
  ASSERT_NE(other, nullptr);
  // Both counts rise from 2 to 3 because the clone's items take a reference of their own.
  EXPECT_EQ(data->getRefCount(), 3);
  EXPECT_EQ(image->getRefCount(), 3);
  EXPECT_EQ(other->getTopItem(), 1);
  EXPECT_EQ(other->getItemCount(), 4);
  EXPECT_EQ(other->getItemData(1), data.get());
  EXPECT_EQ(other->getItem(0)->getImage(1), image.get());
  EXPECT_EQ(narrow(other->getItem(1)->getString(2)), "deep");
  EXPECT_EQ(other->getItem(1)->templateName, nameId("Offer"));
  EXPECT_FALSE(other->getItem(1)->enabled);

  // The copy has elements and buttons of its own.
  ASSERT_EQ(other->getElementCount(), 3);
  EXPECT_NE(other->getElement(0), list->getElement(0));
  EXPECT_NE(other->getNextButton(), list->getNextButton());
  EXPECT_EQ(shown(other), (std::vector<std::string>{"1", "2", "3"}));
  // The clone's Next moves only its own top item, and the source list does not take a click on the
  // clone's button.
  EXPECT_TRUE(clickFinished(other, other->getNextButton()));
  EXPECT_EQ(other->getTopItem(), 2);
  EXPECT_EQ(list->getTopItem(), 1);
  EXPECT_FALSE(clickFinished(list, other->getNextButton()));

  // Dropping either side releases only its own references.
  list->setItemCount(0);
  EXPECT_EQ(data->getRefCount(), 2);
  EXPECT_EQ(image->getRefCount(), 2);
  EXPECT_EQ(other->getItemData(1), data.get());
  copy = nullptr;
  EXPECT_EQ(data->getRefCount(), 1);
  EXPECT_EQ(image->getRefCount(), 1);
}

TEST_F(GShopListNodeTest, ASceneFileKeepsTheStringsAndTheTopItem) {
  yvo::NodeFactory factory;
  factory.registerNodeClass(GShopListNode::className(), &GShopListNode::create);
  // Written, then read back into a fresh list.
  auto roundTrip = [&](GShopListNode* source, std::string* text) {
    // The writer fills the virtual file with UTF-16 units. Each unit is narrowed to a char, and
    // the text before the first '<' is dropped before parsing it back.
    auto file = yvo::RefPointer<yvo::CVirtualFile>::adopt(new yvo::CVirtualFile(u"list.zscn", 256));
    {
      auto writer =
          yvo::RefPointer<yvo::CXmlStreamWriter>::adopt(new yvo::CXmlStreamWriter(file.get()));
      EXPECT_TRUE(source->writeToXml(writer.get()));
    }
    std::u16string units(static_cast<size_t>(file->getSize()) / 2, u'\0');
    file->seek(0);
    file->read(&units[0], file->getSize());
    text->clear();
    for (char16_t unit : units) text->push_back(static_cast<char>(unit));
    const std::string xml = text->substr(text->find('<'));
    auto* block = new uint8_t[xml.size()];
    // The narrowed XML is copied into a fresh block that backs the memory file the reader parses.
    std::memcpy(block, xml.data(), xml.size());
    auto input = yvo::RefPointer<yvo::IReadableFile>::adopt(
        new yvo::CMemoryReadableFile(block, static_cast<int32_t>(xml.size()), u"in.zscn", true));
    auto reader =
        yvo::RefPointer<yvo::CXmlStreamReader>::adopt(new yvo::CXmlStreamReader(input.get()));
    // Skips to the first SceneNode element, then creates the node from its Type attribute through
    // the factory before reading the rest.
    while (reader->readNext()) {
      if (reader->nodeKind() == yvo::XmlNodeKind::Element &&
          reader->tagName() == yvo::WString(u"SceneNode")) {
        break;
      }
    }
    auto read = yvo::RefPointer<yvo::BaseNode>::adopt(
        factory.createNode(reader->attributeText(u"Type"), yvo::NodeCreationContext()));
    EXPECT_TRUE(read && read->readFromXml(reader.get(), &factory));
    return read;
  };

  GShopListNode* list = makeList(600, 4);
  // Only each item's first string goes into Strings, so item 2 comes back with one string and "not
  // saved" is lost.
  list->setItemString(2, 1, u"not saved");
  list->setTopItem(3);
  std::string text;
  auto read = roundTrip(list, &text);
  EXPECT_NE(text.find("Type=\"GShopListNode\""), std::string::npos) << text;
  EXPECT_NE(text.find("\"TopItem\""), std::string::npos) << text;
  EXPECT_NE(text.find("\"Strings\""), std::string::npos) << text;
  // No element name appears in the text, so the clones are not written with the list.
  EXPECT_EQ(text.find("Element0"), std::string::npos) << text;
  auto* copy = yvo::kind_cast<GShopListNode>(read.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->getItemCount(), 4);
  EXPECT_EQ(copy->getTopItem(), 3);
  EXPECT_EQ(narrow(copy->getItem(3)->getString(0)), "3");
  EXPECT_EQ(copy->getItem(2)->strings.size(), 1u);

  // Neither is written while it has its default.
  GShopListNode* empty = makeList(600, 0);
  read = roundTrip(empty, &text);
  EXPECT_EQ(text.find("TopItem"), std::string::npos) << text;
  EXPECT_EQ(text.find("Strings"), std::string::npos) << text;
  copy = yvo::kind_cast<GShopListNode>(read.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->getItemCount(), 0);
  // A top item of 0 is the default, so it is left out even though the items are written.
  GShopListNode* first = makeList(600, 2);
  read = roundTrip(first, &text);
  EXPECT_EQ(text.find("TopItem"), std::string::npos) << text;
  EXPECT_EQ(yvo::kind_cast<GShopListNode>(read.get())->getItemCount(), 2);
}

TEST_F(GShopListNodeTest, AListOutsideAManagerLoadsNoTemplate) {
  // Built with no parent or manager, the list finds no template by name, so setting a name and
  // items makes no elements.
  auto list = yvo::RefPointer<GShopListNode>::adopt(new GShopListNode(yvo::NodeCreationContext()));
  list->setTemplateName(nameId("Shelf"));
  list->setItemCount(3);
  EXPECT_EQ(list->getElementTemplate(), nullptr);
  EXPECT_EQ(list->getElementCount(), 0);
  EXPECT_EQ(list->getElement(0), nullptr);
}

}  // namespace
}  // namespace plimova
