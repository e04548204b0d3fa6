/*
 * Exercises ControlNode, the scene node that turns mouse, keyboard and node events into pressed,
 * focused and hovered conditions, visual states and posted node events. The ControlNodeTest
 * fixture builds a root control tied to a fake scene manager and scene. It creates child controls
 * and hit areas owned only by their parent, and reads back the events posted to the manager
 * through takePosted, which also empties the queue. HitNode is a minimal hittable, drawable child
 * that serves as a control's face; timed states given to it let scene_.run advance a visual state.
 * ControlTemplateTest adds a template collection to the manager so controls can build template
 * content.
 */
#include "engine/scene/ControlNode.h"

#include <gtest/gtest.h>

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
#include "engine/foundation/NameRegistry.h"
#include "engine/scene/Base.h"
#include "engine/scene/NodeFactory.h"
#include "engine/scene/NodeState.h"
#include "engine/scene/SceneNode.h"
#include "tests/support/FakeSceneHost.h"
#include "tests/support/RecordingVideoDriver.h"
#include "tests/support/SceneTesting.h"

namespace yvo {
namespace {

using testing::EventRecorder;
using testing::FakeScene;
using testing::FakeSceneManager;
using testing::sendKeyDown;
using testing::sendMouseDown;
using testing::sendMouseMove;
using testing::sendMouseUp;

// Gives node a timed state with the given name and length. A visual state of that name then plays
// until the scene has run that long, instead of completing at once.
void giveState(BaseNode* node, const char* name, uint32_t length) {
  EXPECT_TRUE(testing::giveTimedState(node, testing::nameId(name), length));
}

// A plain node hit inside its bounds; draws by noting the clip it was given.
class HitNode : public BaseNode {
 public:
  // log and label are optional; with no log, draw records nothing.
  explicit HitNode(BaseNode* parent, std::vector<std::string>* log = nullptr,
                   const char* label = "")
      : BaseNode(NodeCreationContext(), parent, nullptr), log_(log), label_(label) {}
  // Hits only inside its own bounds, which is what makes a control react to a pointer over its
  // face.
  bool hitTest(const Vector2d& point) override { return isPointInside(point); }
  // cloneAs builds the copy through the private constructor, which is why BaseNode is a friend.
  // The log and label are then copied by hand because the base copy does not know about them.
  BaseNode* clone(BaseNode* parent, ISceneManager* manager) const override {
    BaseNode* copy = cloneAs<HitNode>(parent, manager);
    static_cast<HitNode*>(copy)->log_ = log_;
    static_cast<HitNode*>(copy)->label_ = label_;
    return copy;
  }
  // Adds itself once, keyed on element 14 of the absolute transform. A dirty transform is
  // refreshed first so the key is current; a hidden node adds nothing.
  void collectRenderables(RenderList& list) override {
    if (!isVisible()) return;
    if (isTransformDirty()) updateAbsoluteTransform();
    list.append(RenderEntry{this, getAbsoluteTransform()[14], 0});
  }
  // Logs "draw <label>" and, when a clip is given, its left,top,right,bottom, for example "draw t
  // 10,20,110,70". Tests can then check both drawing order and clipping.
  void draw(IVideoDriver*, const Rect* clip) override {
    if (!log_) return;
    std::string entry = "draw " + label_;
    if (clip) {
      entry += " " + std::to_string(clip->left) + "," + std::to_string(clip->top) + "," +
               std::to_string(clip->right) + "," + std::to_string(clip->bottom);
    }
    log_->push_back(entry);
  }

 private:
  HitNode(const NodeCreationContext& context, BaseNode* parent, ISceneManager* manager)
      : BaseNode(context, parent, manager) {}
  friend class BaseNode;

  std::vector<std::string>* log_ = nullptr;
  std::string label_;
};

class ControlNodeTest : public ::testing::Test {
 protected:
  // The root is a control named Scene with no parent. It is tied to the fake manager and scene so
  // the controls under it can post events and play states.
  ControlNodeTest() {
    root_ =
        RefPointer<ControlNode>::adopt(new ControlNode(NodeCreationContext(), nullptr, nullptr));
    root_->setName(testing::nameId("Scene"));
    root_->setSceneManager(&manager_, &scene_);
  }

  // A control under parent, held by the parent only.
  ControlNode* control(BaseNode* parent, const char* name) {
    // The parent takes its own reference. Releasing the creator's reference leaves the parent as
    // sole owner, so removeChild destroys the node.
    auto* node = new ControlNode(NodeCreationContext(), parent, &manager_);
    node->setName(testing::nameId(name));
    node->release();
    return node;
  }
  // A hittable area of the given rectangle under parent, held by the parent only.
  HitNode* area(BaseNode* parent, float x, float y, float w, float h) {
    auto* node = new HitNode(parent);
    // Position and bounds define the rectangle that HitNode::hitTest checks, but only after
    // placeAll has computed absolute transforms.
    node->setPosition(Vector3d(x, y, 0.0f));
    node->setBounds(Vector3d(w, h, 0.0f));
    node->release();
    return node;
  }
  // Computes absolute transforms from the root down. Hit tests on children read these transforms,
  // so tests call this after placing their areas.
  void placeAll() { root_->updateAbsoluteTransform(); }

  // The ids of the events posted since the last call (only those listed, when a list is
  // given; only those queued for from, when given), in order.
  std::vector<int32_t> takePosted(std::vector<int32_t> only = {}, const BaseNode* from = nullptr) {
    std::vector<int32_t> ids;
    for (const auto& posted : manager_.posted) {
      const int32_t type = posted.event->getTypeId();
      // An empty filter keeps every type; otherwise a type is kept when it matches any listed id.
      bool keep = only.empty();
      for (int32_t wanted : only) keep = keep || type == wanted;
      // A null from keeps events queued for every receiver.
      if (keep && (!from || posted.receiver == from)) ids.push_back(type);
    }
    // Clearing the queue makes each call see only the events posted since the previous call,
    // including the ones it filtered out.
    manager_.posted.clear();
    return ids;
  }

  FakeSceneManager manager_;
  FakeScene scene_;
  RefPointer<ControlNode> root_;
};

// Type ids of the events the press tests filter on. kPressEvents leaves out focus and hover events
// so press sequences can be compared exactly.
constexpr int32_t kPressed = CEventNodePressed::kTypeId;
constexpr int32_t kReleased = CEventNodeReleased::kTypeId;
constexpr int32_t kClicked = CEventNodeClicked::kTypeId;
constexpr int32_t kClickDone = CEventNodeClickFinishedNotify::kTypeId;
constexpr int32_t kFocusNotify = CEventNodeFocusInNotify::kTypeId;
const std::vector<int32_t> kPressEvents{kPressed, kReleased, kClicked, kClickDone};

TEST_F(ControlNodeTest, IsAKindOfNodeThatTakesMouseAndNodeEvents) {
  ControlNode* button = control(root_.get(), "Button");
  // A control reports type id 5 and is also of the base node kind 0, but not of the neighbouring
  // id 6.
  EXPECT_EQ(button->getTypeId(), 5);
  EXPECT_TRUE(button->isKindOf(5));
  EXPECT_TRUE(button->isKindOf(0));
  EXPECT_FALSE(button->isKindOf(6));
  EXPECT_EQ(button->getClassName(), WString(u"ControlNode"));
  EXPECT_EQ(button->getTypeName(), WString(u"ControlNode"));
  EXPECT_EQ(button->getCategoryMask(), 0x1023u | 0x28u);
  // castToControlNode returns the node itself for a control, and null for a plain node or a null
  // pointer.
  EXPECT_EQ(castToControlNode(button), button);
  BaseNode plain(NodeCreationContext(), nullptr, nullptr);
  EXPECT_EQ(castToControlNode(&plain), nullptr);
  EXPECT_EQ(castToControlNode(nullptr), nullptr);
}

TEST_F(ControlNodeTest, FallbackTableLeadsEachVisualStateToItsReplacement) {
  const struct {
    const char* state;
    const char* fallback;  // null: none
  } cases[] = {
      {"Focus", "Normal"},
      {"KillFocus", "Normal"},
      {"NormalDisable", "Normal"},
      {"FocusDisable", "NormalDisable"},
      {"Pressed", "Focus"},
      {"KillPressed", "Focus"},
      {"Press", "Focus"},
      {"NormalKillHover", "Normal"},
      {"FocusHover", "NormalHover"},
      {"FocusKillHover", "Focus"},
      {"Normal", nullptr},
      {"NormalHover", nullptr},
      {"Stand", nullptr},
  };
  // Each visual state names the state used when a child lacks it. States with no fallback give -1,
  // as does the invalid id -1. Chains are followed step by step: FocusDisable falls back to
  // NormalDisable, which falls back to Normal.
  for (const auto& c : cases) {
    EXPECT_EQ(ControlNode::getFallbackState(testing::nameId(c.state)),
              c.fallback ? testing::nameId(c.fallback) : -1)
        << c.state;
  }
  EXPECT_EQ(ControlNode::getFallbackState(-1), -1);
  EXPECT_EQ(ControlNode::stateFocusKillHover(), testing::nameId("FocusKillHover"));
  EXPECT_EQ(ControlNode::statePress(), testing::nameId("Press"));
}

TEST_F(ControlNodeTest, PropertyTableAppendsTheControlRowsAndStoresZeroForWrongKinds) {
  ControlNode* button = control(root_.get(), "Button");
  const PropertyTable& table = button->getPropertyTable();
  const char* const rows[] = {"DefaultFocusObject",
                              "NavLeftObjectName",
                              "NavRightObjectName",
                              "NavDownObjectName",
                              "NavUpObjectName",
                              "TemplateName",
                              "Enabled",
                              "PressMode",
                              "WantFocus",
                              "IsFocusOnHover",
                              "HoverTrack"};
  // The control rows come after every BaseNode row, in this order, so their indices start at the
  // base table's size. For example, with a base of N rows, Enabled sits at N+6 and HoverTrack at
  // N+10.
  const uint32_t base = BaseNode::propertyTable().size();
  ASSERT_EQ(table.size(), base + 11);
  for (uint32_t i = 0; i < 11; ++i) EXPECT_EQ(table.find(rows[i]), int32_t(base + i)) << rows[i];

  // Name rows take text and store its name id; reading the row back gives the same text.
  table.set(*button, table.find("NavLeftObjectName"), CPropertyDataString::create("Left").get());
  EXPECT_EQ(button->getNavLeft(), testing::nameId("Left"));
  EXPECT_EQ(getPropertyText(table.get(*button, table.find("NavLeftObjectName")).get()),
            String("Left"));
  table.set(*button, table.find("DefaultFocusObject"), CPropertyDataString::create("Ok").get());
  EXPECT_EQ(button->getDefaultFocusObject(), testing::nameId("Ok"));

  // PressMode takes ints from 0 to 3. A value of 2 is stored, 9 is out of range and leaves 2 in
  // place, and a value of another kind, even the text "3", stores 0.
  table.set(*button, table.find("PressMode"), CPropertyDataInt::create(2).get());
  EXPECT_EQ(button->getPressMode(), 2);
  table.set(*button, table.find("PressMode"), CPropertyDataInt::create(9).get());
  EXPECT_EQ(button->getPressMode(), 2);  // out of range: ignored
  table.set(*button, table.find("PressMode"), CPropertyDataString::create("3").get());
  EXPECT_EQ(button->getPressMode(), 0);

  // Enabled is a bool row, so the int 1 is the wrong kind and stores false; a null value does the
  // same for WantFocus.
  table.set(*button, table.find("Enabled"), CPropertyDataInt::create(1).get());
  EXPECT_FALSE(button->getEnabled());
  table.set(*button, table.find("WantFocus"), nullptr);
  EXPECT_FALSE(button->getWantFocus());
  // A real bool is stored as given, so false turns hover tracking off.
  table.set(*button, table.find("HoverTrack"), CPropertyDataBool::create(false).get());
  EXPECT_FALSE(button->getHoverTrack());
}

TEST_F(ControlNodeTest, BagWritesChangedValuesAndAlwaysTheFocusOnHoverFlag) {
  ControlNode* fresh = control(root_.get(), "Fresh");
  // Clearing the name keeps Name out of the bag. A control left at its defaults then writes
  // exactly one entry: IsFocusOnHover, which is written even at its default of false.
  fresh->setName(-1);
  CPropertyBag empty(nullptr);
  fresh->getProperties(empty);
  ASSERT_EQ(empty.getCount(), 1u);
  EXPECT_EQ(empty.getEntry(0).name, String("IsFocusOnHover"));
  EXPECT_FALSE(kind_cast<CPropertyDataBool>(empty.getValueAt(0).get())->getValue());

  ControlNode* source = control(root_.get(), "Source");
  source->setDefaultFocusObject(testing::nameId("Ok"));
  source->setNavLeft(testing::nameId("L"));
  source->setNavRight(testing::nameId("R"));
  source->setNavDown(testing::nameId("D"));
  source->setNavUp(testing::nameId("U"));
  source->setTemplateName(testing::nameId("NoSuchTemplate"));
  source->setEnabled(false);
  source->setPressMode(3);
  source->setWantFocus(false);
  source->setFocusOnHover(true);
  source->setHoverTrack(false);
  CPropertyBag bag(nullptr);
  source->getProperties(bag);
  std::vector<std::string> keys;
  for (uint32_t i = 0; i < bag.getCount(); ++i) keys.push_back(bag.getEntry(i).name.c_str());
  // With every setting changed, the bag lists Name first and then the control values in table
  // order. The default focus entry is written as DefaultFocusObjectName, unlike its table row
  // DefaultFocusObject.
  EXPECT_EQ(keys, (std::vector<std::string>{
                      "Name", "DefaultFocusObjectName", "NavLeftObjectName", "NavRightObjectName",
                      "NavDownObjectName", "NavUpObjectName", "TemplateName", "Enabled",
                      "PressMode", "WantFocus", "IsFocusOnHover", "HoverTrack"}));

  ControlNode* copy = control(root_.get(), "Copy");
  // Reading the bag into a fresh control restores every value, including a template name that
  // matches no template.
  copy->setProperties(bag);
  EXPECT_EQ(copy->getDefaultFocusObject(), testing::nameId("Ok"));
  EXPECT_EQ(copy->getNavLeft(), testing::nameId("L"));
  EXPECT_EQ(copy->getNavRight(), testing::nameId("R"));
  EXPECT_EQ(copy->getNavDown(), testing::nameId("D"));
  EXPECT_EQ(copy->getNavUp(), testing::nameId("U"));
  EXPECT_EQ(copy->getTemplateName(), testing::nameId("NoSuchTemplate"));
  EXPECT_FALSE(copy->getEnabled());
  EXPECT_EQ(copy->getPressMode(), 3);
  EXPECT_FALSE(copy->getWantFocus());
  EXPECT_TRUE(copy->getFocusOnHover());
  EXPECT_FALSE(copy->getHoverTrack());
}

TEST_F(ControlNodeTest, SceneFileKeepsTheControlValuesAndAlwaysNamesTheFocusOnHoverFlag) {
  ControlNode* source = control(root_.get(), "Button");
  source->setNavDown(testing::nameId("Below"));
  source->setPressMode(1);
  // An in-memory file with an initial size of 256 collects the XML. The writer sits in its own
  // scope so its reference is dropped before the file is read back.
  auto file = RefPointer<CVirtualFile>::adopt(new CVirtualFile(u"out.zscn", 256));
  {
    auto writer = RefPointer<CXmlStreamWriter>::adopt(new CXmlStreamWriter(file.get()));
    ASSERT_TRUE(source->writeToXml(writer.get()));
  }
  // The byte size is halved to get a count of 16-bit units. Each unit is then narrowed to a char,
  // which is enough for the ASCII tag and attribute names searched here.
  std::u16string units(static_cast<size_t>(file->getSize()) / 2, u'\0');
  file->seek(0);
  file->read(&units[0], file->getSize());
  std::string text;
  for (char16_t unit : units) text += static_cast<char>(unit);
  // Only NavDown and PressMode were changed, yet the type and IsFocusOnHover are written;
  // WantFocus, still at its default, is left out.
  EXPECT_NE(text.find("Type=\"ControlNode\""), std::string::npos);
  EXPECT_NE(text.find("IsFocusOnHover"), std::string::npos);
  EXPECT_EQ(text.find("WantFocus"), std::string::npos);

  // Read back as 8-bit text from the first tag on (the narrowed mark dropped).
  const std::string xml = text.substr(text.find('<'));
  auto* block = new uint8_t[xml.size()];
  std::memcpy(block, xml.data(), xml.size());
  auto input = RefPointer<IReadableFile>::adopt(
      new CMemoryReadableFile(block, static_cast<int32_t>(xml.size()), u"in.zscn", true));
  auto reader = RefPointer<CXmlStreamReader>::adopt(new CXmlStreamReader(input.get()));
  // Skips ahead to the first SceneNode element, because the factory needs its Type attribute
  // before the node can read the rest of the element.
  while (reader->readNext()) {
    if (reader->nodeKind() == XmlNodeKind::Element && reader->tagName() == WString(u"SceneNode"))
      break;
  }
  NodeFactory factory;
  auto copy = RefPointer<BaseNode>::adopt(
      factory.createNode(reader->attributeText(u"Type"), NodeCreationContext()));
  // The Type attribute alone decides the class, so getting a control back shows the type was
  // written correctly.
  auto* read = castToControlNode(copy.get());
  ASSERT_NE(read, nullptr) << text;
  ASSERT_TRUE(read->readFromXml(reader.get(), &factory));
  EXPECT_EQ(read->getName(), testing::nameId("Button"));
  EXPECT_EQ(read->getNavDown(), testing::nameId("Below"));
  EXPECT_EQ(read->getPressMode(), 1);
  // Focus-on-hover is false again because the source never set it; only the written values come
  // back.
  EXPECT_FALSE(read->getFocusOnHover());
}

TEST_F(ControlNodeTest, BagPressModeKeepsOutOfRangeIntsAndZeroesOtherKinds) {
  ControlNode* button = control(root_.get(), "Button");
  button->setPressMode(2);
  CPropertyBag tooLarge(nullptr);
  // A bag int of 4 is out of range and leaves the current mode alone. A string, even "1", sets the
  // mode to 0 instead.
  tooLarge.addInt("PressMode", 4);
  button->setProperties(tooLarge);
  EXPECT_EQ(button->getPressMode(), 2);
  CPropertyBag text(nullptr);
  text.addString("PressMode", "1");
  text.addString("WantFocus", "true");  // not a bool: false
  button->setProperties(text);
  EXPECT_EQ(button->getPressMode(), 0);
  EXPECT_FALSE(button->getWantFocus());
}

// Press mode 0: the full life of a click, and a press that is dragged off.
TEST_F(ControlNodeTest, PressModeZeroClicksOnReleaseInsideAndFinishesAfterThePressState) {
  // The face gives the button a 50 by 20 hit area and a Press state 100 long, which keeps each
  // click locked while it plays.
  ControlNode* button = control(root_.get(), "Button");
  HitNode* face = area(button, 0, 0, 50, 20);
  giveState(face, "Press", 100);
  placeAll();

  EXPECT_TRUE(sendMouseDown(button, 10, 10));
  // A release at x 200 is outside the face, so it posts Released instead of Clicked and clears the
  // press; in this mode the up handler returns false.
  EXPECT_FALSE(sendMouseUp(button, 200, 10));
  EXPECT_EQ(takePosted(kPressEvents), (std::vector<int32_t>{kPressed, kReleased}));
  EXPECT_FALSE(button->isPressed());

  EXPECT_TRUE(sendMouseDown(button, 10, 10));
  // A release inside clicks. The click locks the control until the face's Press state finishes,
  // while the pressed flag is already cleared.
  EXPECT_FALSE(sendMouseUp(button, 12, 12));
  EXPECT_EQ(takePosted(kPressEvents), (std::vector<int32_t>{kPressed, kClicked}));
  EXPECT_TRUE(button->isClickLocked());
  EXPECT_FALSE(button->isPressed());

  // A second press during the "Press" animation is locked out.
  EXPECT_TRUE(sendMouseDown(button, 10, 10));
  // click returns false while the control is locked and posts nothing.
  EXPECT_FALSE(button->click());
  EXPECT_EQ(takePosted(kPressEvents), std::vector<int32_t>{});

  // Running the scene for the full Press length unlocks the control and posts ClickFinishedNotify;
  // a later click is accepted again.
  scene_.run(100);
  EXPECT_FALSE(button->isClickLocked());
  EXPECT_EQ(takePosted(kPressEvents), std::vector<int32_t>{kClickDone});
  EXPECT_TRUE(button->click());
}

TEST_F(ControlNodeTest, EachPressModeTurnsButtonTransitionsIntoPressAndClick) {
  // Each row lists, for one press mode, what down and up return and what each posts. Mode 0
  // presses on down and clicks on up, mode 1 does everything on down and ignores up, mode 2 does
  // everything on up, and mode 3 does everything on both.
  const struct {
    int32_t mode;
    bool downResult;
    std::vector<int32_t> afterDown;
    bool upResult;
    std::vector<int32_t> afterUp;
  } cases[] = {
      {0, true, {kPressed, kFocusNotify}, false, {kClicked, kClickDone}},
      {1, true, {kPressed, kFocusNotify, kClicked, kClickDone}, false, {}},
      {2, true, {}, true, {kPressed, kFocusNotify, kClicked, kClickDone}},
      {3,
       true,
       {kPressed, kFocusNotify, kClicked, kClickDone},
       true,
       {kPressed, kClicked, kClickDone}},
  };
  // Focus notifies are watched as well, since the first press also focuses the control. In the
  // mode 3 row, the second press posts no focus event because the control already has focus.
  std::vector<int32_t> watched = kPressEvents;
  watched.push_back(kFocusNotify);
  for (const auto& c : cases) {
    // The face has no visual states, so every state (and so each click) completes at once.
    ControlNode* button = control(root_.get(), "Button");
    area(button, 0, 0, 50, 20);
    button->setPressMode(static_cast<uint32_t>(c.mode));
    placeAll();
    // Drops the events caused by creating and placing the button, so each case starts from an
    // empty queue.
    takePosted();
    EXPECT_EQ(sendMouseDown(button, 5, 5), c.downResult) << c.mode;
    // Filtering by receiver keeps out events queued for the root or for other nodes.
    EXPECT_EQ(takePosted(watched, button), c.afterDown) << c.mode;
    EXPECT_EQ(sendMouseUp(button, 5, 5), c.upResult) << c.mode;
    EXPECT_EQ(takePosted(watched, button), c.afterUp) << c.mode;
    // A button down elsewhere changes nothing.
    EXPECT_FALSE(sendMouseDown(button, 300, 300)) << c.mode;
    EXPECT_EQ(takePosted(), std::vector<int32_t>{}) << c.mode;
    // Removing the button destroys it, since the root held the only reference, so the next case
    // starts with a fresh control.
    root_->removeChild(button);
  }
}

TEST_F(ControlNodeTest, ModeZeroClicksOnlyAPressedControl) {
  ControlNode* button = control(root_.get(), "Button");
  area(button, 0, 0, 50, 20);
  placeAll();
  takePosted();
  EXPECT_FALSE(sendMouseUp(button, 5, 5));  // the press began elsewhere
  // Without an earlier press, an up inside the control neither clicks nor locks it.
  EXPECT_FALSE(button->isClickLocked());
  EXPECT_EQ(takePosted(), std::vector<int32_t>{});
}

TEST_F(ControlNodeTest, ModeOneIgnoresTheButtonUpEvenForAPressedControl) {
  ControlNode* button = control(root_.get(), "Button");
  area(button, 0, 0, 50, 20);
  button->setPressMode(1);
  // Setting the press directly, with no down event, shows that mode 1 keeps the press even through
  // an up far outside the control.
  button->setPressed(true);
  placeAll();
  takePosted();
  EXPECT_FALSE(sendMouseUp(button, 300, 300));
  EXPECT_TRUE(button->isPressed());
  EXPECT_EQ(takePosted(), std::vector<int32_t>{});
}

TEST_F(ControlNodeTest, DisabledControlIgnoresPressesHoverAndPassesNoInputToChildren) {
  ControlNode* button = control(root_.get(), "Button");
  area(button, 0, 0, 50, 20);
  ControlNode* inner = control(button, "Inner");
  area(inner, 0, 0, 10, 10);
  placeAll();
  // The control is pressed before it is disabled, so the later up still finds a pressed control to
  // release.
  button->setPressed(true);
  button->setEnabled(false);
  takePosted();
  EventRecorder recorder;
  button->addPreHandler(&recorder);

  // A down on a disabled control is unhandled and posts nothing.
  EXPECT_FALSE(sendMouseDown(button, 5, 5));
  EXPECT_EQ(takePosted(kPressEvents), std::vector<int32_t>{});
  EXPECT_FALSE(sendMouseUp(button, 5, 5));  // only releases the still pressed control
  EXPECT_EQ(takePosted(kPressEvents), std::vector<int32_t>{kReleased});
  // Once released, a further up does nothing.
  EXPECT_FALSE(sendMouseUp(button, 5, 5));
  EXPECT_EQ(takePosted(kPressEvents), std::vector<int32_t>{});

  button->setHovered(true);
  EXPECT_TRUE(recorder.of(CEventNodeStateBegin::kTypeId).empty());  // no state on hover

  auto moveEvent = RefPointer<CEventInputMouseMove>::adopt(new CEventInputMouseMove(5, 5));
  // A disabled control passes no mouse input to its children, so the inner control never becomes
  // hovered. Enabling lets the move through and hovers it, and hiding the control blocks it again.
  EXPECT_FALSE(button->sendToChildren(kDispatchChildrenThenSelf, moveEvent.get()));
  EXPECT_FALSE(inner->isHovered());
  button->setEnabled(true);
  EXPECT_TRUE(button->sendToChildren(kDispatchChildrenThenSelf, moveEvent.get()));
  EXPECT_TRUE(inner->isHovered());
  button->setVisible(false);
  inner->setHovered(false);
  EXPECT_FALSE(button->sendToChildren(kDispatchChildrenThenSelf, moveEvent.get()));
  EXPECT_FALSE(inner->isHovered());
  auto nodeEvent = RefPointer<CEventNodeFocusIn>::adopt(new CEventNodeFocusIn(nullptr, nullptr));
  EXPECT_TRUE(button->sendToChildren(kDispatchSelf, nodeEvent.get()));  // node events still go
  button->removePreHandler(&recorder);
}

TEST_F(ControlNodeTest, DisablingPlaysTheDisabledStateThatMatchesTheFocus) {
  const struct {
    bool focused;
    const char* played;
  } cases[] = {{false, "NormalDisable"}, {true, "FocusDisable"}};
  for (const auto& c : cases) {
    ControlNode* button = control(root_.get(), "Button");
    area(button, 0, 0, 50, 20);
    if (c.focused) button->setFocused(true);
    EventRecorder recorder;
    button->addPreHandler(&recorder);
    // Disabling starts exactly one state, chosen by focus: NormalDisable when unfocused and
    // FocusDisable when focused.
    button->setEnabled(false);
    const auto begun = recorder.of(CEventNodeStateBegin::kTypeId);
    ASSERT_EQ(begun.size(), 1u) << c.played;
    EXPECT_EQ(begun[0].stateId, testing::nameId(c.played));
    button->removePreHandler(&recorder);
    root_->removeChild(button);
  }
}

TEST_F(ControlNodeTest, ChildFallsBackToNormalAndReportsTheStateFirstAskedFor) {
  ControlNode* button = control(root_.get(), "Button");
  HitNode* face = area(button, 0, 0, 50, 20);
  giveState(face, "Normal", 50);
  button->setFocused(true);
  // Running 100 lets the focus state's Normal fallback, which is 50 long, finish before the
  // recorder is attached.
  scene_.run(100);
  EventRecorder recorder;
  button->addPreHandler(&recorder);
  // The face has only Normal, so FocusDisable is resolved through NormalDisable to Normal, and
  // Normal plays again.
  button->setEnabled(false);
  EXPECT_EQ(face->getCurrentState(), face->getState(testing::nameId("Normal")));
  // Nothing has completed yet, because the 50-long Normal state is still playing.
  EXPECT_TRUE(recorder.of(CEventNodeStateComplete::kTypeId).empty());
  // After 50 more the state ends. Both the child-finished and the complete events name
  // FocusDisable, the state first asked for, not the Normal that played.
  scene_.run(50);
  const auto finished = recorder.of(CEventNodeChildStateFinished::kTypeId);
  ASSERT_EQ(finished.size(), 1u);
  EXPECT_EQ(finished[0].stateId, testing::nameId("FocusDisable"));
  const auto complete = recorder.of(CEventNodeStateComplete::kTypeId);
  ASSERT_EQ(complete.size(), 1u);
  EXPECT_EQ(complete[0].stateId, testing::nameId("FocusDisable"));
  button->removePreHandler(&recorder);
}

TEST_F(ControlNodeTest, LeafControlCompletesEveryStateAtOnceSoAClickFinishesImmediately) {
  ControlNode* leaf = control(root_.get(), "Leaf");
  EventRecorder recorder;
  leaf->addPreHandler(&recorder);
  // A control with no children has nothing to play, so any state begins and completes at once. In
  // the same way, a click finishes and unlocks within the same call.
  leaf->setState(testing::nameId("Whatever"), &ControlNode::getFallbackState);
  EXPECT_EQ(recorder.typeIds(), (std::vector<int32_t>{CEventNodeStateBegin::kTypeId,
                                                      CEventNodeStateComplete::kTypeId}));
  takePosted();
  EXPECT_TRUE(leaf->click());
  EXPECT_FALSE(leaf->isClickLocked());
  EXPECT_EQ(takePosted(kPressEvents), (std::vector<int32_t>{kClicked, kClickDone}));
  leaf->removePreHandler(&recorder);
}

TEST_F(ControlNodeTest, ClickFinishedNotifyCarriesTheControlAndBubblesFromIt) {
  ControlNode* leaf = control(root_.get(), "Leaf");
  takePosted();
  leaf->click();
  // A click posts exactly two events, Clicked and then ClickFinishedNotify. Both are addressed to
  // the control and dispatched to it and then up its parents, so ancestors see them too.
  ASSERT_EQ(manager_.posted.size(), 2u);
  for (const auto& posted : manager_.posted) {
    EXPECT_EQ(posted.receiver, leaf);
    EXPECT_EQ(posted.mode, kDispatchSelfThenParent);
  }
  EXPECT_EQ(kind_cast<CEventNodeClicked>(manager_.posted[0].event.get())->node, leaf);
  EXPECT_EQ(kind_cast<CEventNodeClickFinishedNotify>(manager_.posted[1].event.get())->node, leaf);
}

TEST_F(ControlNodeTest, ControlWithoutSceneManagerQueuesNothing) {
  auto loose =
      RefPointer<ControlNode>::adopt(new ControlNode(NodeCreationContext(), nullptr, nullptr));
  loose->setHovered(true);
  loose->setFocused(true);
  EXPECT_TRUE(loose->click());
  EXPECT_TRUE(loose->isFocused());
  // Without a manager nothing can be queued, but the conditions still change and click still
  // succeeds.
  EXPECT_TRUE(manager_.posted.empty());
}

// Focus.

TEST_F(ControlNodeTest, FocusingADeepControlFocusesTheWholePathAndUnfocusesSiblings) {
  ControlNode* other = control(root_.get(), "Other");
  ControlNode* panel = control(root_.get(), "Panel");
  ControlNode* sibling = control(panel, "Sibling");
  ControlNode* button = control(panel, "Button");
  sibling->setFocused(true);
  other->setFocused(true);  // the panel loses the focus, its child keeps its own
  // After other takes focus the panel is unfocused, while sibling keeps its own focus inside it.
  ASSERT_TRUE(other->isFocused() && sibling->isFocused());
  ASSERT_FALSE(panel->isFocused());

  // Focusing the button also focuses every ancestor and records each one's focused child. The
  // panel's earlier focused child and the root's other child lose focus.
  button->setFocused(true);
  EXPECT_TRUE(button->isFocused());
  EXPECT_TRUE(panel->isFocused());
  EXPECT_TRUE(root_->isFocused());
  EXPECT_EQ(panel->getFocusedChild(), button);
  EXPECT_EQ(root_->getFocusedChild(), panel);
  EXPECT_FALSE(other->isFocused());
  EXPECT_FALSE(sibling->isFocused());
  // Keys reach focused controls only.
  EXPECT_NE(button->getCategoryMask() & kEventCategoryKeyboard, 0u);
  EXPECT_EQ(other->getCategoryMask() & kEventCategoryKeyboard, 0u);

  // Unfocusing clears the keyboard bit, so keys stop reaching this control.
  button->setFocused(false);
  EXPECT_EQ(button->getCategoryMask() & kEventCategoryKeyboard, 0u);
  EXPECT_TRUE(panel->isFocused());  // ancestors keep their own focus
}

TEST_F(ControlNodeTest, FocusIsRefusedToAControlThatDoesNotWantIt) {
  ControlNode* label = control(root_.get(), "Label");
  label->setWantFocus(false);
  takePosted();
  // A control that does not want focus refuses it, posts nothing and leaves the root unfocused.
  label->setFocused(true);
  EXPECT_FALSE(label->isFocused());
  EXPECT_FALSE(root_->isFocused());
  EXPECT_TRUE(manager_.posted.empty());
}

TEST_F(ControlNodeTest, FocusingASceneOffersTheFocusToItsDefaultOrLastControlChild) {
  // Rows: a default that names an existing child wins. A missing or absent default falls to the
  // last control child, skipping a plain node placed after it. Only that last control is tried, so
  // when it refuses focus no child gets it, even though A and B would accept.
  const struct {
    const char* defaultName;  // null: none
    bool lastWantsFocus;
    bool plainNodeLast;
    const char* expected;  // null: no child gets it
  } cases[] = {
      {"B", true, false, "B"},    {"Missing", true, false, "C"},    {nullptr, true, false, "C"},
      {nullptr, true, true, "C"}, {nullptr, false, false, nullptr},
  };
  for (const auto& c : cases) {
    auto scene =
        RefPointer<ControlNode>::adopt(new ControlNode(NodeCreationContext(), nullptr, nullptr));
    scene->setSceneManager(&manager_, &scene_);
    ControlNode* a = control(scene.get(), "A");
    ControlNode* b = control(scene.get(), "B");
    ControlNode* last = control(scene.get(), "C");
    if (c.plainNodeLast) area(scene.get(), 0, 0, 1, 1);
    last->setWantFocus(c.lastWantsFocus);
    if (c.defaultName) scene->setDefaultFocusObject(testing::nameId(c.defaultName));
    scene->setFocused(true);
    const std::string expected = c.expected ? c.expected : "none";
    // The scene itself becomes focused in every row, even when no child takes the focus.
    EXPECT_TRUE(scene->isFocused()) << expected;
    EXPECT_EQ(a->isFocused(), false) << expected;
    EXPECT_EQ(b->isFocused(), expected == "B") << expected;
    EXPECT_EQ(last->isFocused(), expected == "C") << expected;
    if (c.expected) {
      EXPECT_EQ(scene->getFocusedChild()->getName(), testing::nameId(c.expected));
    }
  }
}

TEST_F(ControlNodeTest, ArrowKeysMoveTheFocusToANamedDirectChildThatWantsIt) {
  // Key 37 follows the left neighbour name, 39 right, 38 up and 40 down, as the setNav calls below
  // pair them. The move only goes to a direct child control that wants focus. Nested (a
  // grandchild), Shy, Plain (not a control) and an unknown name all leave A focused and report
  // unhandled. So does 65, which follows no neighbour even with a left name set.
  const struct {
    int32_t key;
    const char* target;  // where the focused child's neighbour name points
    bool handled;
    const char* focusedAfter;
  } cases[] = {
      {37, "B", true, "B"},       {39, "Right", true, "Right"}, {38, "Up", true, "Up"},
      {40, "Down", true, "Down"}, {37, "Nested", false, "A"},   {37, "Shy", false, "A"},
      {37, "Plain", false, "A"},  {37, "Nothing", false, "A"},  {65, "B", false, "A"},
  };
  for (const auto& c : cases) {
    auto scene =
        RefPointer<ControlNode>::adopt(new ControlNode(NodeCreationContext(), nullptr, nullptr));
    scene->setSceneManager(&manager_, &scene_);
    ControlNode* a = control(scene.get(), "A");
    // Every case builds its own scene with all candidate children, so the rows don't affect each
    // other.
    for (const char* name : {"B", "Right", "Up", "Down"}) control(scene.get(), name);
    control(control(scene.get(), "Holder"), "Nested");
    control(scene.get(), "Shy")->setWantFocus(false);
    area(scene.get(), 0, 0, 1, 1)->setName(testing::nameId("Plain"));
    // Only the neighbour for the row's key is set; the others are cleared to -1.
    a->setNavLeft(c.key == 37 ? testing::nameId(c.target) : -1);
    a->setNavRight(c.key == 39 ? testing::nameId(c.target) : -1);
    a->setNavUp(c.key == 38 ? testing::nameId(c.target) : -1);
    a->setNavDown(c.key == 40 ? testing::nameId(c.target) : -1);
    if (c.key == 65) a->setNavLeft(testing::nameId(c.target));
    a->setFocused(true);
    ASSERT_EQ(scene->getFocusedChild(), a);
    EXPECT_EQ(sendKeyDown(scene.get(), c.key), c.handled) << c.target;
    BaseNode* focused = scene->getFocusedChild();
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused->getName(), testing::nameId(c.focusedAfter)) << c.target;
    EXPECT_EQ(a->isFocused(), std::string(c.focusedAfter) == "A") << c.target;
  }
}

TEST_F(ControlNodeTest, ArrowKeyAfterTheFocusedChildWasDestroyedDoesNothing) {
  ControlNode* a = control(root_.get(), "A");
  control(root_.get(), "B");
  a->setNavLeft(testing::nameId("B"));
  a->setFocused(true);
  root_->removeChild(a);  // destroys it: the scene remembered it without a reference
  // The scene's focused-child record is cleared along with the child, so the arrow key that
  // follows is unhandled.
  EXPECT_EQ(root_->getFocusedChild(), nullptr);
  EXPECT_FALSE(sendKeyDown(root_.get(), 37));
}

TEST_F(ControlNodeTest, FocusEventsAndVisualStatesFollowTheCondition) {
  ControlNode* button = control(root_.get(), "Button");
  area(button, 0, 0, 50, 20);
  EventRecorder recorder;
  button->addPreHandler(&recorder);
  takePosted();
  button->setFocused(true);
  button->setHovered(true);
  button->setHovered(false);
  button->setFocused(false);
  button->setPressed(true);
  // applyVisualState replays the state for the current condition, so Pressed begins twice.
  button->applyVisualState();
  std::vector<int32_t> played;
  for (const auto& seen : recorder.of(CEventNodeStateBegin::kTypeId))
    played.push_back(seen.stateId);
  // Each change starts a state: Focus, FocusHover, FocusKillHover when hover ends while focused,
  // KillFocus when focus is lost, then Pressed. The posted notifies follow the same changes in the
  // same order, ending with Pressed.
  EXPECT_EQ(played,
            (std::vector<int32_t>{testing::nameId("Focus"), testing::nameId("FocusHover"),
                                  testing::nameId("FocusKillHover"), testing::nameId("KillFocus"),
                                  testing::nameId("Pressed"), testing::nameId("Pressed")}));
  EXPECT_EQ(takePosted({}, button),
            (std::vector<int32_t>{
                CEventNodeFocusInNotify::kTypeId, CEventNodeHoverInNotify::kTypeId,
                CEventNodeHoverOutNotify::kTypeId, CEventNodeFocusOutNotify::kTypeId, kPressed}));
  button->removePreHandler(&recorder);
}

// Hover.

TEST_F(ControlNodeTest, MouseMoveHoversTheControlUnderThePointerAndItsControlAncestors) {
  ControlNode* panel = control(root_.get(), "Panel");
  ControlNode* left = control(panel, "Left");
  ControlNode* right = control(panel, "Right");
  area(left, 0, 0, 50, 50);
  area(right, 100, 0, 50, 50);
  placeAll();

  // A move over the left area hovers that control and every control above it, up to the root.
  EXPECT_TRUE(sendMouseMove(left, 10, 10));
  EXPECT_TRUE(left->isHovered());
  EXPECT_TRUE(panel->isHovered());
  EXPECT_TRUE(root_->isHovered());

  EXPECT_TRUE(sendMouseMove(right, 110, 10));
  EXPECT_TRUE(right->isHovered());
  EXPECT_FALSE(left->isHovered());  // unhovered by the ancestor on the way up

  // Moving off every area unhovers the control and reports unhandled.
  EXPECT_FALSE(sendMouseMove(right, 500, 500));
  EXPECT_FALSE(right->isHovered());

  // With hover tracking off, the control never becomes hovered, even with the pointer inside it.
  right->setHoverTrack(false);
  EXPECT_FALSE(sendMouseMove(right, 110, 10));
  EXPECT_FALSE(right->isHovered());
}

TEST_F(ControlNodeTest, HoverWithFocusOnHoverAlsoFocuses) {
  ControlNode* button = control(root_.get(), "Button");
  button->setFocusOnHover(true);
  // Hovering a focus-on-hover control also focuses it and makes it the root's focused child.
  button->setHovered(true);
  EXPECT_TRUE(button->isFocused());
  EXPECT_EQ(root_->getFocusedChild(), button);
}

TEST_F(ControlNodeTest, PressEventsWithTheKindIdsPressAndReleaseByNode) {
  // Local subclasses that only forward the old and new node arguments to the press events.
  struct PressIn : CEventNodePressIn {
    PressIn(BaseNode* o, BaseNode* n) : CEventNodePressIn(o, n) {}
  };
  struct PressOut : CEventNodePressOut {
    PressOut(BaseNode* o, BaseNode* n) : CEventNodePressOut(o, n) {}
  };
  ControlNode* button = control(root_.get(), "Button");
  ControlNode* other = control(root_.get(), "Other");
  auto in = RefPointer<PressIn>::adopt(new PressIn(nullptr, button));
  // A press-in for another node is handled but does not press this one; only the node named as new
  // becomes pressed.
  EXPECT_TRUE(other->onEvent(in.get()));
  EXPECT_FALSE(other->isPressed());
  EXPECT_TRUE(button->onEvent(in.get()));
  EXPECT_TRUE(button->isPressed());
  auto out = RefPointer<PressOut>::adopt(new PressOut(nullptr, other));
  // A press-out is unhandled for both controls and leaves the button unpressed.
  EXPECT_FALSE(other->onEvent(out.get()));
  EXPECT_FALSE(button->onEvent(out.get()));
  EXPECT_FALSE(button->isPressed());
}

// A screen whose handler takes a clicked control away, as a panel closes on its button.
class ClosingScene : public SceneNode {
 public:
  using SceneNode::SceneNode;
  // Counts clicks and removes a clicked direct child. It also records every hover-out's old node,
  // so the test can check that a removed button never heard its own.
  bool onEvent(CEvent* event) override {
    if (auto* clicked = kind_cast<CEventNodeClicked>(event)) {
      ++clicks;
      if (clicked->node && clicked->node->getParent() == this) removeChild(clicked->node);
    }
    if (auto* out = kind_cast<CEventNodeHoverOutNotify>(event)) hoveredOut.push_back(out->oldNode);
    return SceneNode::onEvent(event);
  }

  int clicks = 0;
  std::vector<const void*> hoveredOut;  // compared only, never followed
};

// The pointer leaves a button while its press still plays, and the click's handler then
// removes it: the hover-out the button queued for itself goes with it.
TEST(ControlNodeQueueTest, AButtonRemovedByItsClickNeverHearsItsQueuedHoverOut) {
  testing::SceneRig rig;
  auto* scene = rig.scene<ClosingScene>("Panel", 0);
  // The scene is set and run until its transition has ended, so input reaches it.
  ASSERT_TRUE(rig.manager->setScene(scene));
  rig.run(20);
  ASSERT_FALSE(rig.manager->isInTransition(scene));

  // The button and its face are owned only by their parents once the creators' references are
  // released.
  auto* button = new ControlNode(NodeCreationContext(), scene, nullptr);
  button->release();
  auto* face = new HitNode(button);
  face->setBounds(Vector3d(50.0f, 20.0f, 0.0f));
  face->release();
  // The 100-long Press state keeps the click locked, so the hover-out below is queued while the
  // press is still playing.
  giveState(face, "Press", 100);
  scene->updateAbsoluteTransform();

  // Input goes the way the device hands it to the manager.
  auto input = [&](CEvent* event) { rig.manager->handle(kDispatchSelfThenChildren, event); };
  input(RefPointer<CEvent>::adopt(new CEventInputMouseMove(10, 10)).get());
  rig.run(10);
  ASSERT_TRUE(button->isHovered());
  input(RefPointer<CEvent>::adopt(new CEventInputMouseLeftDown(10, 10)).get());
  input(RefPointer<CEvent>::adopt(new CEventInputMouseLeftUp(10, 10)).get());
  ASSERT_TRUE(button->isClickLocked());
  input(RefPointer<CEvent>::adopt(new CEventInputMouseMove(300, 300)).get());
  ASSERT_FALSE(button->isHovered());
  ASSERT_GE(button->getQueuedEventCount(), 2u);  // the click and the hover-out among them
  // Only the address is kept, to compare against after the button has been destroyed.
  const void* gone = button;

  // Running 200 finishes the press. The click handler then removes the button, and the hover-out
  // it had queued must go with it, leaving the manager's queue empty.
  rig.run(200);
  EXPECT_EQ(scene->getChildCount(), 1u);  // only the screen's own body is left
  EXPECT_EQ(scene->clicks, 1);
  for (const void* node : scene->hoveredOut) EXPECT_NE(node, gone);
  EXPECT_EQ(rig.manager->getQueuedEventCount(), 0u);
}

// Templates.

class ControlTemplateTest : public ControlNodeTest {
 protected:
  // Builds a template collection with two entries. ButtonTemplate holds an 80 by 30 Face with a
  // 100-long Press state, plus an InnerControl that uses IconTemplate. IconTemplate holds one 5 by
  // 5 Icon.
  ControlTemplateTest() {
    manager_.templates =
        RefPointer<BaseNode>::adopt(new BaseNode(NodeCreationContext(), nullptr, nullptr));
    BaseNode* button = new BaseNode(NodeCreationContext(), manager_.templates.get(), nullptr);
    button->setName(testing::nameId("ButtonTemplate"));
    button->release();
    HitNode* face = area(button, 0, 0, 80, 30);
    face->setName(testing::nameId("Face"));
    giveState(face, "Press", 100);
    ControlNode* inner = new ControlNode(NodeCreationContext(), button, nullptr);
    inner->setName(testing::nameId("InnerControl"));
    inner->setTemplateName(testing::nameId("IconTemplate"));
    inner->release();
    BaseNode* icon = new BaseNode(NodeCreationContext(), manager_.templates.get(), nullptr);
    icon->setName(testing::nameId("IconTemplate"));
    icon->release();
    area(icon, 0, 0, 5, 5)->setName(testing::nameId("Icon"));
  }
};

TEST_F(ControlTemplateTest, TemplateContentLivesUnderAGhostRootAndGivesTheControlItsArea) {
  ControlNode* button = control(root_.get(), "Button");
  button->setPosition(Vector3d(100.0f, 100.0f, 0.0f));
  button->setTemplateName(testing::nameId("ButtonTemplate"));
  // Setting the template name builds the content at once, under a ghost root whose parent is the
  // button but which is not one of its counted children.
  ControlNode* templateRoot = button->getTemplateRoot();
  ASSERT_NE(templateRoot, nullptr);
  EXPECT_TRUE(templateRoot->isGhost());
  EXPECT_EQ(templateRoot->getParent(), button);
  EXPECT_EQ(button->getChildCount(), 0u);
  // The button holds the only reference to its template root.
  EXPECT_EQ(templateRoot->getRefCount(), 1);
  EXPECT_EQ(templateRoot->getCreationContext().getPath(), WString(u"TemplateRoot"));
  ASSERT_EQ(templateRoot->getChildCount(), 2u);
  EXPECT_EQ(templateRoot->getChild(0)->getName(), testing::nameId("Face"));
  // Controls inside the template built their own content.
  auto* inner = castToControlNode(templateRoot->getChild(1));
  ASSERT_NE(inner, nullptr);
  ASSERT_NE(inner->getTemplateRoot(), nullptr);
  EXPECT_EQ(inner->getTemplateRoot()->getChildCount(), 1u);

  // The button takes its hit area from the 80-wide face placed at its 100,100 position. So 110,110
  // is inside, and 190,110 is past the right edge at 180.
  placeAll();
  EXPECT_TRUE(button->hitTest(Vector2d(110.0f, 110.0f)));
  EXPECT_FALSE(button->hitTest(Vector2d(190.0f, 110.0f)));
  EXPECT_EQ(root_->findNodeAt(Vector2d(110.0f, 110.0f)), button);

  // Loading again rebuilds one copy in the same root; an unknown name leaves it empty.
  button->loadTemplate();
  EXPECT_EQ(button->getTemplateRoot(), templateRoot);
  EXPECT_EQ(templateRoot->getChildCount(), 2u);
  // An unknown name empties the root, so the button no longer hits anywhere.
  button->setTemplateName(testing::nameId("NoSuchTemplate"));
  EXPECT_EQ(templateRoot->getChildCount(), 0u);
  EXPECT_FALSE(button->hitTest(Vector2d(110.0f, 110.0f)));
}

TEST_F(ControlTemplateTest, NothingIsBuiltWithoutAManagerOrACollection) {
  auto loose =
      RefPointer<ControlNode>::adopt(new ControlNode(NodeCreationContext(), nullptr, nullptr));
  loose->setTemplateName(testing::nameId("ButtonTemplate"));
  // A control without a manager builds nothing, and neither does one whose manager has no template
  // collection.
  EXPECT_EQ(loose->getTemplateRoot(), nullptr);
  manager_.templates = nullptr;
  ControlNode* button = control(root_.get(), "Button");
  button->setTemplateName(testing::nameId("ButtonTemplate"));
  EXPECT_EQ(button->getTemplateRoot(), nullptr);
}

TEST_F(ControlTemplateTest, SceneActivationAndTemplateChangesLoadTheTemplateWithoutConsumingThem) {
  ControlNode* button = control(root_.get(), "Button");
  CPropertyBag bag(nullptr);
  bag.addString("TemplateName", "IconTemplate");
  const RefPointer<BaseNode> collection = manager_.templates;
  // With the collection removed, setting the name through a bag only stores the name.
  manager_.templates = nullptr;
  button->setProperties(bag);
  EXPECT_EQ(button->getTemplateName(), testing::nameId("IconTemplate"));
  EXPECT_EQ(button->getTemplateRoot(), nullptr);
  manager_.templates = collection;
  auto activated =
      RefPointer<CEventNodeSceneActivated>::adopt(new CEventNodeSceneActivated(nullptr));
  // Scene activation loads the template but returns false, so the event keeps travelling to other
  // nodes.
  EXPECT_FALSE(button->onEvent(activated.get()));
  ASSERT_NE(button->getTemplateRoot(), nullptr);
  EXPECT_EQ(button->getTemplateRoot()->getChildCount(), 1u);
  // Clearing the name to -1 empties the existing root instead of removing it.
  button->setTemplateName(-1);
  EXPECT_EQ(button->getTemplateRoot()->getChildCount(), 0u);
  button->setTemplateName(testing::nameId("ButtonTemplate"));
  auto changed =
      RefPointer<CEventNodeTemplatesChanged>::adopt(new CEventNodeTemplatesChanged(nullptr));
  // A templates-changed event rebuilds the content from the current name, and is again left
  // unconsumed.
  EXPECT_FALSE(button->onEvent(changed.get()));
  EXPECT_EQ(button->getTemplateRoot()->getChildCount(), 2u);
}

TEST_F(ControlTemplateTest, VisualStatesWaitForTheTemplateContent) {
  ControlNode* button = control(root_.get(), "Button");
  button->setTemplateName(testing::nameId("ButtonTemplate"));
  takePosted();
  // The template's face has a 100-long Press state, so the click locks the control. After 90 the
  // state is still playing; after 110 in total it has ended and ClickFinishedNotify follows.
  EXPECT_TRUE(button->click());
  EXPECT_EQ(takePosted(kPressEvents), std::vector<int32_t>{kClicked});
  scene_.run(90);
  EXPECT_TRUE(button->isClickLocked());
  scene_.run(20);
  EXPECT_FALSE(button->isClickLocked());
  EXPECT_EQ(takePosted(kPressEvents), std::vector<int32_t>{kClickDone});
}

TEST_F(ControlTemplateTest, StopChildStatesStopsTheTemplateRootsAndTheChildrensStates) {
  // Glow is added to the ButtonTemplate node itself, so the template root built from it carries
  // the state too.
  giveState(manager_.templates->findChildByName(testing::nameId("ButtonTemplate"), 1), "Glow", 100);
  ControlNode* button = control(root_.get(), "Button");
  button->setTemplateName(testing::nameId("ButtonTemplate"));
  ControlNode* templateRoot = button->getTemplateRoot();
  ASSERT_NE(templateRoot->getState(testing::nameId("Glow")),
            nullptr);  // the template's states came along
  templateRoot->startState(testing::nameId("Glow"));
  HitNode* child = area(button, 0, 0, 10, 10);
  giveState(child, "Glow", 100);
  child->startState(testing::nameId("Glow"));
  // Stops the running state on both the template root and the plain child, marking each state as
  // ended.
  button->stopChildStates(false);
  EXPECT_EQ(templateRoot->getCurrentState(), nullptr);
  EXPECT_EQ(child->getCurrentState(), nullptr);
  EXPECT_TRUE(templateRoot->getState(testing::nameId("Glow"))->hasEnded());
  EXPECT_TRUE(child->getState(testing::nameId("Glow"))->hasEnded());
}

TEST_F(ControlTemplateTest, ReservedEventGoesToTheTemplateRootAndOn) {
  ControlNode* button = control(root_.get(), "Button");
  button->setTemplateName(testing::nameId("ButtonTemplate"));
  EventRecorder atRoot;
  EventRecorder atInner;
  ControlNode* root = button->getTemplateRoot();
  BaseNode* inner = root->getChild(1);
  root->addPreHandler(&atRoot);
  inner->addPreHandler(&atInner);
  struct Reserved : CEventNode {};
  auto event = RefPointer<CEvent>::adopt(new Reserved());
  // No class has id 41: check the handler directly with any node event.
  EXPECT_FALSE(button->OnReservedEvent41(event.get()));
  // One copy of the event reaches the template root and one reaches its inner control, yet the
  // handler returns false.
  EXPECT_EQ(atRoot.events.size(), 1u);
  EXPECT_EQ(atInner.events.size(), 1u);
  root->removePreHandler(&atRoot);
  inner->removePreHandler(&atInner);
}

TEST_F(ControlTemplateTest, CloneCopiesSettingsAndTemplateContentButNotConditions) {
  ControlNode* button = control(root_.get(), "Button");
  button->setTemplateName(testing::nameId("ButtonTemplate"));
  button->setPressMode(2);
  button->setNavUp(testing::nameId("Up"));
  button->setFocusOnHover(true);
  button->setFocused(true);
  button->setHovered(true);
  // The clone copies the settings and builds its own template content under its own root, but it
  // starts unfocused and unhovered.
  auto copy = RefPointer<BaseNode>::adopt(button->clone(nullptr, nullptr));
  auto* control = castToControlNode(copy.get());
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(control->getPressMode(), 2);
  EXPECT_EQ(control->getNavUp(), testing::nameId("Up"));
  EXPECT_EQ(control->getTemplateName(), testing::nameId("ButtonTemplate"));
  EXPECT_TRUE(control->getFocusOnHover());
  EXPECT_FALSE(control->isFocused());
  EXPECT_FALSE(control->isHovered());
  ASSERT_NE(control->getTemplateRoot(), nullptr);
  EXPECT_NE(control->getTemplateRoot(), button->getTemplateRoot());
  EXPECT_EQ(control->getTemplateRoot()->getParent(), control);
  EXPECT_EQ(control->getTemplateRoot()->getChildCount(), 2u);
  EXPECT_NE(control->getTemplateRoot()->getChild(0), button->getTemplateRoot()->getChild(0));

  // Copying a control onto itself keeps its content.
  button->copyFrom(*button, nullptr);
  ASSERT_NE(button->getTemplateRoot(), nullptr);
  EXPECT_EQ(button->getTemplateRoot()->getChildCount(), 2u);
}

TEST_F(ControlTemplateTest, DestroyedControlReleasesItsTemplateRoot) {
  ControlNode* button = control(root_.get(), "Button");
  button->setTemplateName(testing::nameId("ButtonTemplate"));
  // An extra reference keeps the template root alive. Once the button is destroyed, that reference
  // is the only one left, and the root is detached from its parent and its manager.
  auto kept = RefPointer<ControlNode>::retain(button->getTemplateRoot());
  root_->removeChild(button);
  EXPECT_EQ(kept->getRefCount(), 1);
  EXPECT_EQ(kept->getParent(), nullptr);
  EXPECT_EQ(kept->getSceneManager(), nullptr);
}

TEST_F(ControlTemplateTest, TemplateContentIsCollectedAndDrawnBeforeTheChildren) {
  std::vector<std::string> log;
  ControlNode* button = control(root_.get(), "Button");
  // The template's children are replaced by one logging node labelled "t". Its creator's reference
  // is released so the template owns it.
  manager_.templates->findChildByName(testing::nameId("ButtonTemplate"), 1)->destroyChildren();
  new HitNode(manager_.templates->findChildByName(testing::nameId("ButtonTemplate"), 1), &log, "t");
  manager_.templates->findChildByName(testing::nameId("ButtonTemplate"), 1)->getChild(0)->release();
  button->setTemplateName(testing::nameId("ButtonTemplate"));
  (new HitNode(button, &log, "c"))->release();
  button->setPosition(Vector3d(10.0f, 20.0f, 0.0f));
  button->setBounds(Vector3d(100.0f, 50.0f, 0.0f));

  RenderList list;
  button->collectRenderables(list);
  // Collection lists the template content first and the button's own children after it.
  ASSERT_EQ(list.size(), 2u);
  list[0].node->draw(nullptr, nullptr);
  list[1].node->draw(nullptr, nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"draw t", "draw c"}));

  log.clear();
  // With children clipped, the button adds only itself and draws its content, passing its own
  // rectangle as the clip. Position 10,20 plus bounds of 100 by 50 gives the clip 10,20,110,70.
  button->setChildrenClipped(true);
  list = RenderList();
  button->collectRenderables(list);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].node, button);
  test::RecordingVideoDriver* driver = test::RecordingVideoDriver::create();
  button->draw(driver, nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"draw t 10,20,110,70", "draw c 10,20,110,70"}));
  // The clip goes down as a rectangle argument; no scissor rectangle is set on the driver.
  EXPECT_TRUE(driver->callsOf(test::RecordedCall::kSetScissorRect).empty());
  driver->release();
}

}  // namespace
}  // namespace yvo
