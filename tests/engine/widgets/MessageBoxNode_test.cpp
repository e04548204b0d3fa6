/*
 * Tests a message box node built from a named template. The fixture assembles a template
 * collection with two box templates, sets an owner scene in a rig, and each test opens a box
 * through the scene manager's showMessageBox. The box takes as buttons only ButtonNode children
 * named "Button", in template order, and takes as title and body only TextNode children of those
 * names; texts are stored even when no child takes them. Catcher, added as a pre-handler, counts
 * and records events of one type, so tests can see when a result reaches the owner and in which
 * order child events are offered to the buttons.
 */
#include "engine/widgets/MessageBoxNode.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "engine/device/profiles/CDictionary.h"
#include "engine/scene/CEngineServices.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "engine/widgets/ButtonNode.h"
#include "engine/widgets/TextNode.h"
#include "tests/support/SceneTesting.h"

namespace yvo {
namespace {

using testing::EventRecorder;
using testing::giveTimedState;
using testing::nameId;
using testing::SceneRig;

// Takes every event of one type that reaches its own handling; records the box results.
class Catcher : public IEventTarget {
 public:
  explicit Catcher(int32_t typeId) : typeId_(typeId) {}
  // Returns false for other types so dispatch goes on. For its own type it counts the event,
  // records the result when the event is a message box result, and returns consume, so a test
  // chooses whether the walk stops here.
  bool onEvent(CEvent* event) override {
    if (event->getTypeId() != typeId_) return false;
    if (auto* result = kind_cast<CEventNodeMessageBoxResult>(event)) {
      results.push_back(result->result);
    }
    ++caught;
    return consume;
  }
  int32_t caught = 0;
  // Set to false, the same event passes on to the next target, which the child-order test needs.
  bool consume = true;
  std::vector<int32_t> results;

 private:
  int32_t typeId_;
};

template <typename Node>
Node* addChild(BaseNode* parent, const char* name) {
  // The parent given here keeps the node; release drops the creation reference, so the returned
  // pointer is borrowed and valid only while the parent holds the node.
  auto* node = new Node(NodeCreationContext(), parent, nullptr);
  node->setName(nameId(name));
  node->release();
  return node;
}

class MessageBoxNodeTest : public ::testing::Test {
 protected:
  MessageBoxNodeTest()
      : templates_(RefPointer<TemplateCollectionNode>::adopt(
            new TemplateCollectionNode(NodeCreationContext(), nullptr, nullptr))) {
    // "Box": a title, a body, and among the children named "Button" a plain node and a
    // button of another name, which are no buttons of the box.
    auto* box = addChild<ControlNode>(templates_.get(), "Box");
    box->setBounds(Vector3d(40.0f, 20.0f, 0.0f));
    addChild<TextNode>(box, "TitleText");
    addChild<TextNode>(box, "BodyText");
    addChild<ButtonNode>(box, "Button");
    // This plain node named Button sits between the first and second buttons, so the indices
    // checked in the first test show that it is skipped.
    addChild<BaseNode>(box, "Button");
    addChild<ButtonNode>(box, "Other");
    addChild<ButtonNode>(box, "Button");
    addChild<ButtonNode>(box, "Button");
    // The leave animation of the box lasts 50 ms.
    giveTimedState(addChild<BaseNode>(box, "Body"), SceneNode::stateNavBackFrom(), 50);
    // Title and body that are no text nodes are not taken.
    auto* plain = addChild<ControlNode>(templates_.get(), "Plain");
    addChild<BaseNode>(plain, "TitleText");
    addChild<SceneNode>(plain, "BodyText");
    // Called only after every child is added, so the collection loads with the complete templates.
    templates_->OnLoaded();

    owner_ = rig_.scene("Owner", 0);
    EXPECT_TRUE(rig_.manager->setScene(owner_));
    rig_.run(20);
    // showMessageBox later finds the box templates in this collection by name.
    rig_.manager->setTemplateCollection(templates_.get());
  }
  // The dictionary test inserts keys into the shared engine services dictionary; clearing it here
  // keeps them out of later tests.
  ~MessageBoxNodeTest() override { CEngineServices::getInstance()->getDictionary()->clear(); }

  // Opens a box over the owner scene with the given button texts and the fixed title Title and
  // body Body. A null box is recorded as a failure and still returned.
  MessageBoxNode* show(std::vector<const char16_t*> texts, const char* name = "Box") {
    Array<WString> buttons;
    for (const char16_t* text : texts) buttons.append(text);
    MessageBoxNode* box =
        rig_.manager->showMessageBox(owner_, nameId(name), buttons, u"Title", u"Body");
    EXPECT_NE(box, nullptr);
    return box;
  }

  // Reads what the buttons now show, for indices 0 to getButtonCount() - 1, so tests compare what
  // reached the children rather than the stored array.
  static std::vector<WString> buttonTexts(const MessageBoxNode& box) {
    std::vector<WString> texts;
    for (uint32_t i = 0; i < box.getButtonCount(); ++i)
      texts.push_back(box.getButton(i)->getText());
    return texts;
  }

  SceneRig rig_;
  RefPointer<TemplateCollectionNode> templates_;
  SceneNode* owner_ = nullptr;
};

TEST_F(MessageBoxNodeTest, OnlyButtonsNamedButtonCountAndTakeTheTextsInOrder) {
  MessageBoxNode* box = show({u"Yes", u"No"});
  ASSERT_NE(box->getTemplateRoot(), nullptr);
  // Three buttons: children 2, 5 and 6. Child 3 is not a ButtonNode and child 4 has the wrong
  // name.
  ASSERT_EQ(box->getButtonCount(), 3u);
  const ControlNode* root = box->getTemplateRoot();
  // Template order: title, body, Button, plain "Button", Other, Button, Button.
  EXPECT_EQ(box->getButton(0), root->getChild(2));
  EXPECT_EQ(box->getButton(1), root->getChild(5));
  EXPECT_EQ(box->getButton(2), root->getChild(6));
  EXPECT_EQ(box->getButton(3), nullptr);
  // Two texts for three buttons leave the third one empty, and the button named Other is never
  // given a text.
  EXPECT_EQ(buttonTexts(*box), (std::vector<WString>{u"Yes", u"No", u""}));
  EXPECT_EQ(kind_cast<ButtonNode>(root->getChild(4))->getText(), u"");

  ASSERT_NE(box->getTitleChild(), nullptr);
  ASSERT_NE(box->getBodyChild(), nullptr);
  EXPECT_EQ(box->getTitleChild()->getText(), u"Title");
  EXPECT_EQ(box->getBodyChild()->getText(), u"Body");

  // Later setters reach the children at once; a longer array than the buttons is kept whole.
  Array<WString> more;
  for (const char16_t* text : {u"A", u"B", u"C", u"D"}) more.append(text);
  box->setButtonTexts(more);
  // Four texts for three buttons: D has no button to show it, yet getButtonTexts keeps all four.
  EXPECT_EQ(buttonTexts(*box), (std::vector<WString>{u"A", u"B", u"C"}));
  EXPECT_EQ(box->getButtonTexts().size(), 4u);
  // An empty array blanks every button.
  box->setButtonTexts(Array<WString>());
  EXPECT_EQ(buttonTexts(*box), (std::vector<WString>{u"", u"", u""}));
  box->setTitleText(u"T2");
  box->setBodyText(u"B2");
  EXPECT_EQ(box->getTitleChild()->getText(), u"T2");
  EXPECT_EQ(box->getBodyChild()->getText(), u"B2");
}

TEST_F(MessageBoxNodeTest, ChildrenOfTheWrongClassAreNotTaken) {
  // In Plain the title is a BaseNode and the body a SceneNode, so neither is a TextNode, and no
  // child is named Button.
  MessageBoxNode* box = show({u"Ok"}, "Plain");
  ASSERT_NE(box->getTemplateRoot(), nullptr);
  EXPECT_EQ(box->getTitleChild(), nullptr);
  EXPECT_EQ(box->getBodyChild(), nullptr);
  EXPECT_EQ(box->getButtonCount(), 0u);
  // Stored all the same.
  EXPECT_EQ(box->getTitleText(), u"Title");
}

TEST_F(MessageBoxNodeTest, OutsideAManagerTheSettersOnlyStore) {
  // Built directly rather than through the manager, loadTemplate finds no template root. The
  // setters then only store their values, and the result stays at 0.
  auto box = RefPointer<MessageBoxNode>::adopt(
      new MessageBoxNode(NodeCreationContext(), nullptr, nullptr));
  box->setTemplateName(nameId("Box"));
  box->loadTemplate();
  EXPECT_EQ(box->getTemplateRoot(), nullptr);
  EXPECT_EQ(box->getButtonCount(), 0u);
  box->setTitleText(u"T");
  Array<WString> texts;
  texts.append(u"Ok");
  box->setButtonTexts(texts);
  EXPECT_EQ(box->getTitleText(), u"T");
  EXPECT_EQ(box->getButtonTexts().size(), 1u);
  EXPECT_EQ(box->getResult(), 0);
}

TEST_F(MessageBoxNodeTest, DictionaryKeysInTitleAndBodyAreShownReplaced) {
  CDictionary* dictionary = CEngineServices::getInstance()->getDictionary();
  // findOrInsert returns the entry by reference and the text is assigned to it; the %key% forms in
  // the title and body are looked up here.
  dictionary->findOrInsert("Quit") = u"Leave the club?";
  dictionary->findOrInsert("Sure") = u"Really";
  Array<WString> buttons;
  MessageBoxNode* box =
      rig_.manager->showMessageBox(owner_, nameId("Box"), buttons, u"%Quit%", u"%Sure%!");
  ASSERT_NE(box, nullptr);
  ASSERT_NE(box->getTitleChild(), nullptr);
  EXPECT_EQ(box->getTitleChild()->getDisplayedText(), u"Leave the club?");
  // The key is replaced inside a longer text: %Sure%! shows as Really!, while the stored title
  // keeps the key form.
  EXPECT_EQ(box->getBodyChild()->getDisplayedText(), u"Really!");
  EXPECT_EQ(box->getTitleText(), u"%Quit%");
}

TEST_F(MessageBoxNodeTest, ClickingTheSecondButtonReportsOneAfterTheLeaveStateEnded) {
  Catcher results(CEventNodeMessageBoxResult::kTypeId);
  // The result event is delivered to the owner, so a pre-handler there sees it.
  owner_->addPreHandler(&results);
  MessageBoxNode* box = show({u"Yes", u"No"});
  // Keeps a reference so the box can still be queried after it is removed from its parent at the
  // end.
  auto held = RefPointer<MessageBoxNode>::retain(box);
  rig_.run(20);
  ASSERT_EQ(rig_.manager->getTopScene(), box);

  // The button's click ends as a queued notification that bubbles up to the box.
  auto finished =
      RefPointer<CEventNodeClickFinished>::adopt(new CEventNodeClickFinished(box->getButton(1)));
  // The second button's click is finished by hand; the run that follows delivers the notification
  // to the box, which stores index 1 and starts leaving.
  ASSERT_TRUE(box->getButton(1)->OnClickFinished(finished.get()));
  rig_.run(20);
  EXPECT_EQ(box->getResult(), 1);
  EXPECT_EQ(rig_.manager->getTopScene(), owner_);
  // After 20 ms the box has its result and the owner is on top again, but the 50 ms leave state
  // has not ended, so nothing has reached the owner yet.
  EXPECT_TRUE(results.results.empty()) << "reported before the leave state ended";
  // Another 60 ms passes the end of the leave state: result 1 arrives once, and the box is
  // detached from its parent.
  rig_.run(60);
  EXPECT_EQ(results.results, (std::vector<int32_t>{1}));
  EXPECT_EQ(box->getParent(), nullptr);
  owner_->removePreHandler(&results);
}

TEST_F(MessageBoxNodeTest, NotificationsOfOtherNodesAreNotTaken) {
  MessageBoxNode* box = show({u"Yes"});
  rig_.run(20);
  BaseNode* other = box->getTemplateRoot()->getChild(4);  // the button not named "Button"
  // Notifications from the Other button, from the owner and from a null node are all refused; the
  // box keeps result 0 and stays on top.
  for (BaseNode* node : {other, static_cast<BaseNode*>(owner_), static_cast<BaseNode*>(nullptr)}) {
    auto notify =
        RefPointer<CEventNodeClickFinishedNotify>::adopt(new CEventNodeClickFinishedNotify(node));
    EXPECT_FALSE(box->onEvent(notify.get()));
  }
  EXPECT_EQ(box->getResult(), 0);
  EXPECT_EQ(rig_.manager->getTopScene(), box);
  auto first = RefPointer<CEventNodeClickFinishedNotify>::adopt(
      new CEventNodeClickFinishedNotify(box->getButton(0)));
  // A notification from button 0 is taken and the box leaves. Its result is index 0, the same as
  // the default, so the change of top scene is what shows it was taken.
  EXPECT_TRUE(box->onEvent(first.get()));
  EXPECT_EQ(box->getResult(), 0);
  EXPECT_EQ(rig_.manager->getTopScene(), owner_);
}

TEST_F(MessageBoxNodeTest, ChildEventsAreOfferedToTheButtonsInOrderUntilOneTakesThem) {
  MessageBoxNode* box = show({u"Yes", u"No"});
  rig_.run(20);
  // An event none of the children takes: the buttons are offered it once more, in order.
  const int32_t type = CEventNodeMessageBoxResult::kTypeId;
  // A deque keeps each Catcher at a fixed address while elements are added, which the registered
  // pre-handler pointers rely on.
  std::deque<Catcher> catchers;
  for (uint32_t i = 0; i < box->getButtonCount(); ++i) catchers.emplace_back(type);
  for (uint32_t i = 0; i < catchers.size(); ++i) {
    catchers[i].consume = false;
    box->getButton(i)->addPreHandler(&catchers[i]);
  }
  auto event = RefPointer<CEventNodeMessageBoxResult>::adopt(new CEventNodeMessageBoxResult(7));
  // No catcher consumes the event, so the send returns false after each button has seen it exactly
  // once.
  EXPECT_FALSE(box->sendToChildren(kDispatchSelfThenChildren, event.get()));
  for (const Catcher& catcher : catchers) EXPECT_EQ(catcher.caught, 1);

  for (Catcher& catcher : catchers) catcher.caught = 0;
  // With button 1 consuming, buttons 0 and 1 see the event, button 2 never does, and the send
  // returns true.
  catchers[1].consume = true;
  // First to last, unlike the walk of a child list.
  EXPECT_TRUE(box->sendToChildren(kDispatchSelfThenChildren, event.get()));
  EXPECT_EQ(catchers[0].caught, 1);
  EXPECT_EQ(catchers[1].caught, 1);
  EXPECT_EQ(catchers[2].caught, 0);
  // The pre-handlers are removed before the catchers are destroyed at the end of the scope.
  for (uint32_t i = 0; i < catchers.size(); ++i) box->getButton(i)->removePreHandler(&catchers[i]);
}

}  // namespace
}  // namespace yvo
