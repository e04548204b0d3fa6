/*
 * Tests a button control that stores a text and an image and pushes them into a text child named
 * Text and a sprite child named Image, found directly under its loaded template root. The fixture
 * registers three templates with a fake scene manager: one with the right children, one with the
 * classes swapped, and one with the children one level too deep. Buttons are made under a root
 * control bound to that manager, so setting a template name loads the template at once. A button
 * made outside the manager loads only after it is attached, given the manager and told to load.
 * Further tests cover the table rows, bag reading and writing, cloning, reference counts on the
 * image and a reserved event that puts the text back.
 */
#include "engine/widgets/ButtonNode.h"

#include <gtest/gtest.h>

#include "engine/foundation/CPropertyBag.h"
#include "engine/foundation/CPropertyDataNumeric.h"
#include "engine/foundation/CPropertyDataResource.h"
#include "engine/foundation/CPropertyDataString.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/scene/CEventNode.h"
#include "engine/scene/NodeFactory.h"
#include "engine/widgets/CAtlasTexture.h"
#include "engine/widgets/SpriteNode.h"
#include "engine/widgets/TextNode.h"
#include "tests/support/FakeSceneHost.h"
#include "tests/support/WidgetTemplates.h"
#include "tests/support/SceneTesting.h"

namespace yvo {
namespace {

using testing::addTemplate;
using testing::FakeScene;
using testing::FakeSceneManager;


// Creates a node under the parent and names it through the test name registry. release drops the
// creator's reference and leaves the parent to keep the node alive, so the returned pointer is
// valid only as long as the parent is.
template <typename Node>
Node* addNamed(BaseNode* parent, const char* name) {
  auto* node = new Node(NodeCreationContext(), parent, nullptr);
  node->setName(testing::nameId(name));
  node->release();
  return node;
}

// An atlas texture with no image behind it, used only as an identity to compare and to count
// references on.
RefPointer<CAtlasTexture> makeImage() {
  return RefPointer<CAtlasTexture>::adopt(new CAtlasTexture(NodeCreationContext()));
}

class ButtonNodeTest : public ::testing::Test {
 protected:
  // Builds the templates before the root exists, so any button later made under the root can find
  // them by name.
  ButtonNodeTest() {
    BaseNode* face = addTemplate(manager_, "Face");
    addNamed<TextNode>(face, "Text");
    addNamed<SpriteNode>(face, "Image");
    // Parts of the wrong class, and the right class one level too deep.
    BaseNode* wrong = addTemplate(manager_, "Wrong");
    addNamed<SpriteNode>(wrong, "Text");
    addNamed<TextNode>(wrong, "Image");
    BaseNode* deep = addTemplate(manager_, "Deep");
    BaseNode* panel = addNamed<BaseNode>(deep, "Panel");
    addNamed<TextNode>(panel, "Text");
    addNamed<SpriteNode>(panel, "Image");
    // The root is bound to the manager and the scene so that buttons made under it can load
    // templates when their names are set.
    root_ =
        RefPointer<ControlNode>::adopt(new ControlNode(NodeCreationContext(), nullptr, nullptr));
    root_->setSceneManager(&manager_, &scene_);
  }

  // The button is parented to root_ and given the manager. After release, root_ owns it, so the
  // raw pointer lives as long as the fixture.
  ButtonNode* makeButton(const char* templateName = nullptr) {
    auto* button = new ButtonNode(NodeCreationContext(), root_.get(), &manager_);
    button->release();
    if (templateName) button->setTemplateName(testing::nameId(templateName));
    return button;
  }

  // manager_ and scene_ are declared before root_, so they are built before it and destroyed after
  // it.
  FakeSceneManager manager_;
  FakeScene scene_;
  RefPointer<ControlNode> root_;
};

TEST_F(ButtonNodeTest, NewButtonIsAnEmptyControlThatFocusesOnHover) {
  ButtonNode* button = makeButton();
  EXPECT_EQ(button->getTypeId(), 9);
  for (int32_t kind : {9, 5, 0}) EXPECT_TRUE(button->isKindOf(kind)) << kind;
  EXPECT_FALSE(button->isKindOf(10));
  EXPECT_EQ(button->getClassName(), WString(u"ButtonNode"));
  EXPECT_EQ(button->getTypeName(), WString(u"ButtonNode"));
  EXPECT_TRUE(button->getText().empty());
  EXPECT_EQ(button->getImage(), nullptr);
  EXPECT_TRUE(button->getFocusOnHover());
  CPropertyBag bag;
  button->getProperties(bag);
  // An empty text and a null image are left out of the bag, while the focus-on-hover flag is
  // written even at its default.
  EXPECT_LT(bag.indexOf("Text"), 0);
  EXPECT_LT(bag.indexOf("Image"), 0);
  EXPECT_GE(bag.indexOf("IsFocusOnHover"), 0);

  const PropertyTable& table = button->getPropertyTable();
  const uint32_t base = ControlNode::propertyTable().size();
  // Exactly two rows are added after the control rows: Text first, then Image.
  ASSERT_EQ(table.size(), base + 2);
  EXPECT_EQ(table.getEntry(base)->name, String("Text"));
  EXPECT_EQ(table.getEntry(base + 1)->name, String("Image"));

  // The factory builds the button from its class name alone.
  auto factory = RefPointer<NodeFactory>::adopt(new NodeFactory());
  auto made =
      RefPointer<BaseNode>::adopt(factory->createNode(u"ButtonNode", NodeCreationContext()));
  ASSERT_NE(made.get(), nullptr);
  EXPECT_EQ(made->getTypeId(), 9);
}

TEST_F(ButtonNodeTest, TableRowsSetTextAndImageAndClearWrongKinds) {
  ButtonNode* button = makeButton("Face");
  const PropertyTable& table = button->getPropertyTable();
  table.set(*button, table.find("Text"), CPropertyDataStringW::create(u"Play").get());
  EXPECT_EQ(button->getText(), WString(u"Play"));
  EXPECT_EQ(button->getTextChild()->getText(), WString(u"Play"));
  auto image = makeImage();
  table.set(*button, table.find("Image"), CPropertyDataAtlasTexture::create(image.get()).get());
  EXPECT_EQ(button->getImage(), image.get());
  EXPECT_EQ(button->getImageChild()->getAtlasTexture(), image.get());
  // An integer in the Image row clears the image and the child's texture rather than keeping the
  // old image.
  table.set(*button, table.find("Image"), CPropertyDataInt::create(3).get());
  EXPECT_EQ(button->getImage(), nullptr);
  EXPECT_EQ(button->getImageChild()->getAtlasTexture(), nullptr);
}

TEST_F(ButtonNodeTest, TemplateChildrenShowTheStoredTextAndImage) {
  ButtonNode* button = makeButton();
  auto image = makeImage();
  button->setText(u"Start");
  button->setImage(image.get());
  // With no template there is no child yet; the text and image wait on the button until a template
  // is set.
  EXPECT_EQ(button->getTextChild(), nullptr);
  button->setTemplateName(testing::nameId("Face"));
  ASSERT_NE(button->getTextChild(), nullptr);
  ASSERT_NE(button->getImageChild(), nullptr);
  // The child is found under the template root, not directly under the button.
  EXPECT_EQ(button->getTextChild()->getParent(), button->getTemplateRoot());
  EXPECT_EQ(button->getTextChild()->getText(), WString(u"Start"));
  EXPECT_EQ(button->getImageChild()->getAtlasTexture(), image.get());
  // Later changes go straight through.
  button->setText(u"Stop");
  EXPECT_EQ(button->getTextChild()->getText(), WString(u"Stop"));
  button->setImage(nullptr);
  EXPECT_EQ(button->getImageChild()->getAtlasTexture(), nullptr);
}

TEST_F(ButtonNodeTest, ChildrenOfTheWrongClassOrDepthAreLeftAlone) {
  for (const char* name : {"Wrong", "Deep"}) {
    SCOPED_TRACE(name);
    ButtonNode* button = makeButton("Face");
    ASSERT_NE(button->getTextChild(), nullptr);
    auto image = makeImage();
    button->setText(u"Quit");
    button->setImage(image.get());
    // Another template drops the children found before.
    button->setTemplateName(testing::nameId(name));
    // Switching templates drops the children found under the previous one. Nothing of the wrong
    // class or depth replaces them, and the stored text and image are kept.
    EXPECT_EQ(button->getTextChild(), nullptr);
    EXPECT_EQ(button->getImageChild(), nullptr);
    EXPECT_EQ(button->getText(), WString(u"Quit"));
    EXPECT_EQ(button->getImage(), image.get());
  }
}

TEST_F(ButtonNodeTest, ButtonOutsideAManagerShowsItsTextOnlyOnceAttachedAndLoaded) {
  auto button =
      RefPointer<ButtonNode>::adopt(new ButtonNode(NodeCreationContext(), nullptr, nullptr));
  button->setTemplateName(testing::nameId("Face"));
  button->setText(u"Options");
  // Without a manager, loadTemplate produces no template root and no child, but the stored text
  // survives.
  button->loadTemplate();
  EXPECT_EQ(button->getTemplateRoot(), nullptr);
  EXPECT_EQ(button->getTextChild(), nullptr);
  EXPECT_EQ(button->getText(), WString(u"Options"));

  root_->addChild(button.get());
  button->setSceneManager(&manager_, &scene_);
  // Attaching the button and giving it a manager does not load the template by itself; the
  // explicit loadTemplate after it does.
  EXPECT_EQ(button->getTextChild(), nullptr);
  button->loadTemplate();
  ASSERT_NE(button->getTextChild(), nullptr);
  EXPECT_EQ(button->getTextChild()->getText(), WString(u"Options"));
}

TEST_F(ButtonNodeTest, SettingTheSameImageKeepsOneReferenceAndReappliesIt) {
  ButtonNode* button = makeButton("Face");
  auto image = makeImage();
  auto other = makeImage();
  // The reference count before the button holds the image, used as the baseline for the checks
  // below.
  const int32_t alone = image->getRefCount();
  button->setImage(image.get());
  const int32_t held = image->getRefCount();
  EXPECT_GT(held, alone);
  // Something else changed the child meanwhile.
  button->getImageChild()->setAtlasTexture(other.get());
  // Setting the same image again takes no extra reference but still puts it back on the child.
  button->setImage(image.get());
  EXPECT_EQ(image->getRefCount(), held);
  EXPECT_EQ(button->getImageChild()->getAtlasTexture(), image.get());
  button->setImage(other.get());
  // Moving to another image releases the button's reference, bringing the count back to the
  // baseline.
  EXPECT_EQ(image->getRefCount(), alone);
}

TEST_F(ButtonNodeTest, BagWritesAndReadsTextAndImage) {
  ButtonNode* button = makeButton("Face");
  auto image = makeImage();
  // The text is written and read back exactly as given, percent signs included.
  button->setText(u"%Play%");
  button->setImage(image.get());
  CPropertyBag bag;
  button->getProperties(bag);
  EXPECT_EQ(getPropertyWideText(bag.get("Text").get()), WString(u"%Play%"));
  const auto* written = kind_cast<CPropertyDataAtlasTexture>(bag.get("Image").get());
  ASSERT_NE(written, nullptr);
  EXPECT_EQ(written->getValue(), image.get());

  ButtonNode* read = makeButton("Face");
  // Reading the bag also pushes the image into the new button's child.
  read->setProperties(bag);
  EXPECT_EQ(read->getText(), WString(u"%Play%"));
  EXPECT_EQ(read->getImage(), image.get());
  EXPECT_EQ(read->getImageChild()->getAtlasTexture(), image.get());

  // A narrow text is widened; an image of another kind clears it; absent keys keep values.
  CPropertyBag other;
  other.addString("Text", String("Back"));
  other.addInt("Image", 1);
  // The narrow Text string is widened, and the integer Image clears the stored image.
  read->setProperties(other);
  EXPECT_EQ(read->getText(), WString(u"Back"));
  EXPECT_EQ(read->getImage(), nullptr);
  read->setImage(image.get());
  // An empty bag changes nothing, so keys that are absent keep their current values.
  read->setProperties(CPropertyBag());
  EXPECT_EQ(read->getText(), WString(u"Back"));
  EXPECT_EQ(read->getImage(), image.get());
}

TEST_F(ButtonNodeTest, CloneCopiesTextAndImageOntoItsOwnChildren) {
  ButtonNode* button = makeButton("Face");
  auto image = makeImage();
  button->setText(u"Shop");
  button->setImage(image.get());
  // The root holds the copy.
  auto* other = kind_cast<ButtonNode>(button->clone(root_.get(), &manager_));
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other->getTypeId(), 9);
  EXPECT_EQ(other->getText(), WString(u"Shop"));
  EXPECT_EQ(other->getImage(), image.get());
  // The clone loads its own template, so it gets its own children, separate from the original's.
  other->loadTemplate();
  ASSERT_NE(other->getTextChild(), nullptr);
  EXPECT_NE(other->getTextChild(), button->getTextChild());
  EXPECT_EQ(other->getTextChild()->getText(), WString(u"Shop"));
  EXPECT_EQ(other->getImageChild()->getAtlasTexture(), image.get());

  // Copying from a plain control leaves text and image.
  auto plain =
      RefPointer<ControlNode>::adopt(new ControlNode(NodeCreationContext(), nullptr, nullptr));
  other->copyFrom(*plain, &manager_);
  EXPECT_EQ(other->getText(), WString(u"Shop"));
  EXPECT_EQ(other->getImage(), image.get());
}

TEST_F(ButtonNodeTest, ReservedNodeEventGivesTheTextToTheChildAgainWithoutConsuming) {
  ButtonNode* button = makeButton("Face");
  button->setText(u"Again");
  button->getTextChild()->setText(u"changed by a state");
  // An event subclass that adds nothing, used only to give the handler an event object.
  struct Reserved : CEventNode {};
  auto event = RefPointer<CEvent>::adopt(new Reserved());
  // The handler returns false, leaving the event unconsumed, and resets the child to the button's
  // stored text.
  EXPECT_FALSE(button->OnReservedEvent41(event.get()));
  EXPECT_EQ(button->getTextChild()->getText(), WString(u"Again"));
}

}  // namespace
}  // namespace yvo
