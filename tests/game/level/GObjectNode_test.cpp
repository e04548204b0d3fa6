/*
 * Tests the base class of level objects: its kind and timing, order events, binding to a level's
 * object configurations, and the overlay parts it links from its children or its template.
 * StateRecordingObject logs every state the object starts, so show, hide and upgrade mode are
 * checked by the sequence of states they play. OverlayObjectTest gives an object Selector,
 * UpLevelIcons, Glow and UpLevelArrow as direct children before loadTemplate, because linking
 * happens in that call. Later tests add shop parts and call loadTemplate again to relink. Parts
 * not found among the children are taken from a template held by a fake scene manager.
 */
#include "game/level/GObjectNode.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/NodeState.h"
#include "engine/widgets/TextNode.h"
#include "game/level/GEvent.h"
#include "game/level/ObjectConfigurations.h"
#include "game/level/UpgradesConfiguration.h"
#include "tests/game/level/LevelTesting.h"
#include "tests/support/FakeSceneHost.h"
#include "tests/support/WidgetTemplates.h"

namespace plimova {
namespace {

using testing::LevelRig;
using testing::nameId;

// Records the object's own started states and the states played on it, in order.
class StateRecordingObject : public GObjectNode {
 public:
  using GObjectNode::GObjectNode;
  // Records the id before passing the call on, so started lists the states in the order they were
  // asked for.
  void startState(int32_t stateId, yvo::StateFallback fallback, int32_t notifyId) override {
    started.push_back(stateId);
    GObjectNode::startState(stateId, fallback, notifyId);
  }
  std::vector<int32_t> started;
};

yvo::BaseNode* addChild(yvo::BaseNode* parent, const char* name) {
  // The node is created under parent. release() drops the creating reference, leaving the parent's
  // hold, and the returned pointer stays usable while the parent lives.
  auto* node = new yvo::BaseNode(yvo::NodeCreationContext(), parent, nullptr);
  node->setName(nameId(name));
  node->release();
  return node;
}

// Same as addChild, but makes a TextNode, the only kind of node the price part is kept as.
yvo::TextNode* addText(yvo::BaseNode* parent, const char* name) {
  auto* node = new yvo::TextNode(yvo::NodeCreationContext(), parent, nullptr);
  node->setName(nameId(name));
  node->release();
  return node;
}

// Only type is set. Tests pass a name id for a real next step, or -1 for a step of no type.
yvo::RefPointer<UpgradeStep> stepOfType(int32_t type) {
  auto step = yvo::RefPointer<UpgradeStep>::adopt(new UpgradeStep());
  step->type = type;
  return step;
}

// An object with every overlay part as a direct child, linked through loadTemplate.
class OverlayObjectTest : public ::testing::Test {
 protected:
  // The children must exist before loadTemplate, since that call finds and links them.
  void SetUp() override {
    object_ = yvo::RefPointer<StateRecordingObject>::adopt(new StateRecordingObject(rig_.context));
    selector_ = addChild(object_.get(), "Selector");
    icons_ = addChild(object_.get(), "UpLevelIcons");
    glow_ = addChild(object_.get(), "Glow");
    arrow_ = addChild(object_.get(), "UpLevelArrow");
    object_->loadTemplate();
  }

  LevelRig rig_;
  yvo::RefPointer<StateRecordingObject> object_;
  yvo::BaseNode* selector_ = nullptr;
  yvo::BaseNode* icons_ = nullptr;
  yvo::BaseNode* glow_ = nullptr;
  yvo::BaseNode* arrow_ = nullptr;
};

TEST(GObjectNodeTest, IsAControlOfItsOwnKindWithAThirtyMillisecondCallback) {
  LevelRig rig;
  auto object = yvo::RefPointer<GObjectNode>::adopt(new GObjectNode(rig.context));
  // 1146 is also the type id a clone reports below; the ids next to the accepted ones are
  // rejected.
  for (int32_t kind : {1146, 5, 0}) EXPECT_TRUE(object->isKindOf(kind)) << kind;
  EXPECT_FALSE(object->isKindOf(1147));
  EXPECT_FALSE(object->isKindOf(6));
  EXPECT_EQ(object->getClassName(), yvo::WString(u"GObjectNode"));
  // The update period is 30 and OnUpdate returns true. A new object has color 0 and no pending
  // template (-1), is hidden and outside upgrade mode, and is bound to no level.
  EXPECT_EQ(object->getPeriod(), 30u);
  EXPECT_TRUE(object->OnUpdate(30));
  EXPECT_EQ(object->getColor(), 0);
  EXPECT_EQ(object->getPendingTemplate(), -1);
  EXPECT_FALSE(object->isShown());
  EXPECT_FALSE(object->isUpgradeMode());
  EXPECT_EQ(object->getLevelScene(), nullptr);
  // The object uses the plain control property table rather than a table of its own.
  EXPECT_EQ(&object->getPropertyTable(), &yvo::ControlNode::propertyTable());

  // clone keeps the type id, so the copy is again an object of this kind.
  auto copy = yvo::RefPointer<yvo::BaseNode>::adopt(object->clone(nullptr, nullptr));
  EXPECT_EQ(copy->getTypeId(), 1146);
}

TEST(GObjectNodeTest, OrderCompletedEventsReachTheHandlerAndAreNotTaken) {
  LevelRig rig;
  struct Watcher : GObjectNode {
    using GObjectNode::GObjectNode;
    // Records the event's resource, then lets the base handler give the return value checked
    // below.
    bool OnOrderCompleted(GEventOrderCompleted* event) override {
      resources.push_back(event->resource);
      return GObjectNode::OnOrderCompleted(event);
    }
    std::vector<int32_t> resources;
  };
  auto object = yvo::RefPointer<Watcher>::adopt(new Watcher(rig.context));
  auto event = yvo::RefPointer<GEventOrderCompleted>::adopt(new GEventOrderCompleted(nullptr, 42));
  // The object accepts the event, yet onEvent returns false: the handler ran but did not consume
  // the event.
  EXPECT_TRUE(object->accepts(event.get()));
  EXPECT_FALSE(object->onEvent(event.get()));
  EXPECT_EQ(object->resources, (std::vector<int32_t>{42}));
}

TEST(GObjectNodeTest, BindingTakesTheLevelsObjectConfigurationsAndIgnoresNull) {
  LevelRig rig;
  auto first = yvo::RefPointer<ObjectConfigurations>::adopt(new ObjectConfigurations());
  auto second = yvo::RefPointer<ObjectConfigurations>::adopt(new ObjectConfigurations());
  rig.level->setObjectConfigurations(first.get());
  auto object = yvo::RefPointer<GObjectNode>::adopt(new GObjectNode(rig.context));
  object->setLevelScene(rig.level.get());
  EXPECT_EQ(object->getLevelScene(), rig.level.get());
  EXPECT_EQ(object->getObjectConfigurations(), first.get());
  // Three references: the test's pointer, the level's and the one binding added for the object.
  EXPECT_EQ(first->getRefCount(), 3);

  // A null level is ignored: the old binding and its configurations stay, and the count does not
  // change.
  object->setLevelScene(nullptr);
  EXPECT_EQ(object->getLevelScene(), rig.level.get());
  EXPECT_EQ(first->getRefCount(), 3);

  LevelRig other;
  other.level->setObjectConfigurations(second.get());
  // Rebinding swaps the configurations: first loses the object's reference (3 to 2), and second
  // gains it.
  object->setLevelScene(other.level.get());
  EXPECT_EQ(object->getObjectConfigurations(), second.get());
  EXPECT_EQ(first->getRefCount(), 2);
  // Releasing the object gives back its hold on second, leaving the test's and the other level's
  // references.
  object.reset();
  EXPECT_EQ(second->getRefCount(), 2);
}

TEST(GObjectNodeTest, LoadingFindsPointersAmongTheDirectChildren) {
  LevelRig rig;
  auto object = yvo::RefPointer<GObjectNode>::adopt(new GObjectNode(rig.context));
  yvo::BaseNode* holder = addChild(object.get(), "Holder");
  addChild(holder, "Pointers");  // too deep
  // OnLoaded searches only direct children, so the Pointers grandchild under Holder is not found.
  object->OnLoaded();
  EXPECT_EQ(object->getPointersNode(), nullptr);
  yvo::BaseNode* pointers = addChild(object.get(), "Pointers");
  // OnLoaded looks again on each call, so the later direct child is linked.
  object->OnLoaded();
  EXPECT_EQ(object->getPointersNode(), pointers);
}

TEST_F(OverlayObjectTest, LoadingTheTemplateLinksThePartsAndHidesTheGlow) {
  // loadTemplate hides Glow as it links it.
  EXPECT_EQ(object_->getSelectorNode(), selector_);
  EXPECT_EQ(object_->getLevelIconsNode(), icons_);
  EXPECT_EQ(object_->getGlowNode(), glow_);
  EXPECT_FALSE(glow_->isVisible());
  // A price part that is no text is not kept.
  addChild(object_.get(), "Shop_UpPrice");
  // Shop_UpPrice here is a plain BaseNode, not a TextNode, so relinking leaves the price link
  // null.
  object_->loadTemplate();
  EXPECT_EQ(object_->getPriceText(), nullptr);
}

TEST_F(OverlayObjectTest, UpgradeModeOnLocksTheObjectAndShowsTheLevelIcons) {
  // Hover, a color and a hidden object are set first, so the test can see upgrade mode undo each
  // of them.
  object_->setHovered(true);
  object_->setColor(3);
  object_->setVisible(false);
  glow_->setVisible(true);
  icons_->setVisible(false);
  // A step whose type is a name id counts as a real next step.
  auto next = stepOfType(nameId("SomePad"));
  object_->setUpgradeMode(true, nullptr, nullptr, next.get());
  EXPECT_TRUE(object_->isUpgradeMode());
  EXPECT_FALSE(object_->isHovered());
  EXPECT_FALSE(object_->getEnabled());
  EXPECT_FALSE(object_->canBeHit());
  EXPECT_FALSE(selector_->isVisible());
  // Entering upgrade mode clears the hover, disables the object and makes it unhittable, hides the
  // selector, resets the color to 0, shows the object and the level icons, and hides the arrow.
  EXPECT_EQ(object_->getColor(), 0);
  EXPECT_TRUE(object_->isVisible());
  EXPECT_TRUE(icons_->isVisible());
  EXPECT_FALSE(arrow_->isVisible());
  EXPECT_TRUE(glow_->isVisible());  // a next step keeps the glow
}

TEST_F(OverlayObjectTest, UpgradeModeWithoutABuyableStepHidesTheGlowAndKeepsVisibility) {
  struct Case {
    const char* what;
    bool withNext;
  };
  // Both cases start hidden. The object stays hidden, and the glow stays shown only when some
  // step, even one of type -1, was passed.
  for (const Case& c : {Case{"no next step", false}, Case{"next step of no type", true}}) {
    SCOPED_TRACE(c.what);
    object_->setVisible(false);
    glow_->setVisible(true);
    auto next = stepOfType(-1);
    object_->setUpgradeMode(true, nullptr, nullptr, c.withNext ? next.get() : nullptr);
    EXPECT_FALSE(object_->isVisible());
    EXPECT_EQ(glow_->isVisible(), c.withNext);
  }
}

TEST_F(OverlayObjectTest, LeavingUpgradeModeRestoresTheObjectAndRemovesTheShopParts) {
  auto next = stepOfType(nameId("SomePad"));
  object_->setUpgradeMode(true, nullptr, nullptr, next.get());
  // The tint is set while in upgrade mode, to check that leaving it puts back 0xFFFFFFFF.
  object_->setTintColor(yvo::Color(0x80102030u));
  // The shop parts are added after upgrade mode begins and then relinked, so the price link points
  // to this TextNode before leaving removes it.
  yvo::TextNode* price = addText(object_.get(), "Shop_UpPrice");
  for (const char* part : {"UpButton", "Shop_UpRequired", "Shop_UpRecommended", "Keep"}) {
    addChild(object_.get(), part);
  }
  object_->loadTemplate();
  ASSERT_EQ(object_->getPriceText(), price);
  glow_->setVisible(true);

  // Leaving removes every direct child named UpButton, Shop_UpPrice, Shop_UpRequired or
  // Shop_UpRecommended, and keeps any other child, such as Keep. It re-enables the object, shows
  // the selector and hides the icons and glow.
  object_->setUpgradeMode(false, nullptr, nullptr, nullptr);
  EXPECT_FALSE(object_->isUpgradeMode());
  EXPECT_EQ(object_->getTintColor().color, 0xFFFFFFFFu);
  EXPECT_TRUE(object_->getEnabled());
  EXPECT_TRUE(object_->canBeHit());
  EXPECT_TRUE(selector_->isVisible());
  EXPECT_FALSE(icons_->isVisible());
  EXPECT_FALSE(glow_->isVisible());
  for (const char* part : {"UpButton", "Shop_UpPrice", "Shop_UpRequired", "Shop_UpRecommended"}) {
    EXPECT_EQ(object_->findChildByName(nameId(part), 1), nullptr) << part;
  }
  EXPECT_NE(object_->findChildByName(nameId("Keep"), 1), nullptr);
  // The link to the removed price text went with it.
  EXPECT_EQ(object_->getPriceText(), nullptr);
  // A second leave finds no shop parts left, so the child count stays the same.
  const uint32_t children = object_->getChildCount();
  object_->setUpgradeMode(false, nullptr, nullptr, nullptr);
  EXPECT_EQ(object_->getChildCount(), children);
}

TEST(GObjectNodeTest, AnObjectWithoutOverlayPartsSwitchesUpgradeModeQuietly) {
  LevelRig rig;
  auto object = yvo::RefPointer<GObjectNode>::adopt(new GObjectNode(rig.context));
  // No overlay part is linked, so switching upgrade mode may only flip enabled and hit state, with
  // no part to show or hide.
  object->loadTemplate();
  auto next = stepOfType(nameId("SomePad"));
  object->setUpgradeMode(true, nullptr, nullptr, next.get());
  EXPECT_FALSE(object->getEnabled());
  object->setUpgradeMode(false, nullptr, nullptr, nullptr);
  EXPECT_TRUE(object->getEnabled());
  EXPECT_TRUE(object->canBeHit());
}

TEST(GObjectNodeTest, PartsMissingAmongTheChildrenAreFoundInTheTemplate) {
  // The fake manager holds a template named ObjectLook with Selector, Glow and a Shop_UpPrice
  // TextNode. The object is created with that manager so setTemplateName can load it.
  yvo::testing::FakeSceneManager manager;
  yvo::BaseNode* look = yvo::testing::addTemplate(manager, "ObjectLook");
  addChild(look, "Selector");
  addChild(look, "Glow");
  addText(look, "Shop_UpPrice");
  auto object = yvo::RefPointer<GObjectNode>::adopt(
      new GObjectNode(yvo::NodeCreationContext(), nullptr, &manager));
  // The object's own Selector child is preferred over the template's. Glow and the price text are
  // absent among the children, so they are linked from the template root.
  yvo::BaseNode* ownSelector = addChild(object.get(), "Selector");
  object->setTemplateName(nameId("ObjectLook"));
  ASSERT_NE(object->getTemplateRoot(), nullptr);
  EXPECT_EQ(object->getSelectorNode(), ownSelector);
  ASSERT_NE(object->getGlowNode(), nullptr);
  EXPECT_EQ(object->getGlowNode()->getParent(), object->getTemplateRoot());
  EXPECT_FALSE(object->getGlowNode()->isVisible());
  ASSERT_NE(object->getPriceText(), nullptr);
  EXPECT_EQ(object->getPriceText()->getParent(), object->getTemplateRoot());

  // A copy replaces the template content: no link may point into the old one.
  auto source = yvo::RefPointer<GObjectNode>::adopt(
      new GObjectNode(yvo::NodeCreationContext(), nullptr, &manager));
  // Copying an object with no template replaces the template content. Links into the old template
  // are dropped, while the link to the object's own child stays.
  object->copyFrom(*source, &manager);
  EXPECT_EQ(object->getGlowNode(), nullptr);
  EXPECT_EQ(object->getPriceText(), nullptr);
  EXPECT_EQ(object->getSelectorNode(), ownSelector);
}

TEST_F(OverlayObjectTest, ShowAndHidePlayTheirStateThenShopAppear) {
  // A pending template is set first to check that show clears it and applies its own template
  // name.
  const int32_t look = nameId("SomeLook");
  object_->setPendingTemplate(nameId("Pending"));
  object_->show(look);
  EXPECT_TRUE(object_->isShown());
  EXPECT_EQ(object_->getPendingTemplate(), -1);
  EXPECT_EQ(object_->getTemplateName(), look);
  // show starts Show and then ShopAppear, and shows the glow.
  EXPECT_EQ(object_->started,
            (std::vector<int32_t>{GObjectNode::stateShow(), GObjectNode::stateShopAppear()}));
  EXPECT_TRUE(glow_->isVisible());

  object_->started.clear();
  object_->setPendingTemplate(nameId("Pending"));
  // hide with -1 sets the template name to -1 and plays Hide, then ShopAppear.
  object_->hide(-1);
  EXPECT_FALSE(object_->isShown());
  EXPECT_EQ(object_->getPendingTemplate(), -1);
  EXPECT_EQ(object_->getTemplateName(), -1);
  EXPECT_EQ(object_->started,
            (std::vector<int32_t>{GObjectNode::stateHide(), GObjectNode::stateShopAppear()}));
}

TEST_F(OverlayObjectTest, AFinishedShopDisappearAppliesThePendingTemplate) {
  // Builds a finished-state event for a state named stateName and returns whether the object took
  // it.
  auto finish = [&](const char* stateName) {
    auto state = yvo::RefPointer<yvo::NodeState>::adopt(new yvo::NodeState(nameId(stateName)));
    yvo::CEventStateFinished event(state.get(), -1, false);
    return object_->OnStateFinished(&event);
  };
  object_->show(nameId("Before"));
  object_->setPendingTemplate(nameId("After"));
  // Only ShopDisappear applies the pending template. A finished Show is not taken, and the
  // template stays Before.
  EXPECT_FALSE(finish("Show"));
  EXPECT_EQ(object_->getTemplateName(), nameId("Before"));

  glow_->setVisible(false);
  EXPECT_TRUE(finish("ShopDisappear"));
  EXPECT_EQ(object_->getTemplateName(), nameId("After"));
  EXPECT_TRUE(glow_->isVisible());  // shown: the glow appears

  // A hidden object also takes the pending template when ShopDisappear ends, but it hides the glow
  // instead.
  object_->hide(nameId("Before"));
  object_->setPendingTemplate(nameId("After"));
  glow_->setVisible(true);
  EXPECT_TRUE(finish("ShopDisappear"));
  EXPECT_FALSE(glow_->isVisible());  // hidden: the glow goes
}

}  // namespace
}  // namespace plimova
