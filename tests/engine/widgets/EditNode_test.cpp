/*
 * Tests the editable text field. The fixture registers an "Edit" template and a "Plain" template.
 * In "Edit", the "Text" child is a TextNode in a font whose glyphs are all 10 pixels wide, and it
 * holds a "Cursor" node. In "Plain", the "Text" child is not a text node. makeEdit places a field
 * under a root control tied to a fake scene manager, then steps the fake clock past the field's
 * key guard and clears the posted queue, so each test starts with keys accepted and no pending
 * events. Helpers send key-downs straight to onEvent, read the caret as a (line, column) pair, and
 * collect value-changed events from the manager's queue.
 */
#include "engine/widgets/EditNode.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "engine/device/core/CEventInput.h"
#include "engine/device/content/CImageTexture.h"
#include "engine/foundation/CPropertyBag.h"
#include "engine/foundation/CPropertyDataNumeric.h"
#include "engine/foundation/CPropertyDataString.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/widgets/CAtlasTexture.h"
#include "engine/widgets/CBitmapFont.h"
#include "engine/widgets/CEventValueChanged.h"
#include "engine/widgets/TextNode.h"
#include "platform/FakeClock.h"
#include "tests/support/FakeDriverTexture.h"
#include "tests/support/FakeSceneDevice.h"
#include "tests/support/FakeSceneHost.h"
#include "tests/support/WidgetTemplates.h"
#include "tests/support/SceneTesting.h"

namespace yvo {
namespace {

using testing::addTemplate;
using testing::FakeSceneManager;

// Virtual key codes the field reacts to. Letters and digits are sent with their upper-case ASCII
// codes instead, as type() shows.
constexpr int32_t kBackspace = 8;
constexpr int32_t kEnter = 13;
constexpr int32_t kEnd = 35;
constexpr int32_t kHome = 36;
constexpr int32_t kLeft = 37;
constexpr int32_t kUp = 38;
constexpr int32_t kRight = 39;
constexpr int32_t kDown = 40;
constexpr int32_t kDelete = 46;


// Every glyph 10 wide and 12 high, lines 16 high.
class EvenFont : public CBitmapFont {
 public:
  // Registers glyphs for character 0, the lower-case letters, the digits and the space, all on one
  // atlas texture covering the whole page. Every caret offset in these tests is therefore a
  // multiple of 10 pixels.
  explicit EvenFont(IDriverTexture* page) : CBitmapFont(NodeCreationContext()) {
    lineHeight_ = 16.0f;
    addGlyph(0);
    for (char16_t c = u'a'; c <= u'z'; ++c) addGlyph(c);
    for (char16_t c = u'0'; c <= u'9'; ++c) addGlyph(c);
    addGlyph(u' ');
    auto image = RefPointer<CImageTexture>::adopt(
        new CImageTexture(NodeCreationContext(), u"fonts/Even.png", page));
    textures_.append(RefPointer<CAtlasTexture>::adopt(new CAtlasTexture(
        NodeCreationContext(), image.get(), FloatRect{0, 0, 1, 1}, Vector2d(), Vector2d())));
  }

 private:
  // The map entry takes glyphs_.size() before the append, so it is exactly the index the new glyph
  // lands at.
  void addGlyph(char16_t character) {
    BitmapGlyph g;
    g.textureIndex = 0;
    g.rect = FloatRect{0.0f, 0.0f, 10.0f, 12.0f};
    g.width = 10.0f;
    g.height = 12.0f;
    characterMap_.findOrInsert(character, static_cast<int32_t>(glyphs_.size()));
    glyphs_.append(g);
  }
};

class EditNodeTest : public ::testing::Test {
 protected:
  // page_ is declared before font_, so it already exists when the font is built from it. The clock
  // counter is set before any field is made.
  EditNodeTest()
      : page_(RefPointer<test::FakeDriverTexture>::adopt(
            new test::FakeDriverTexture(A8R8G8B8, 64, 64))),
        font_(RefPointer<EvenFont>::adopt(new EvenFont(page_.get()))) {
    clock_.setCounter(5000000);
    device_ = std::make_unique<testing::FakeSceneDevice>();
    // The "Edit" template is a 300x100 "Text" node using the even font, with a "Cursor" node as
    // the text node's own child.
    BaseNode* edit = addTemplate(manager_, "Edit");
    auto* text = new TextNode(NodeCreationContext(), edit, nullptr);
    text->setName(testing::nameId("Text"));
    text->setFont(font_.get());
    text->setBounds(Vector3d(300.0f, 100.0f, 0.0f));
    // Points map to lines as laid out in the middle of the bounds.
    text->setVAlign(kTextAlignMiddle);
    text->release();
    auto* cursor = new BaseNode(NodeCreationContext(), text, nullptr);
    cursor->setName(testing::nameId("Cursor"));
    cursor->release();
    // "Text" that is no text node.
    BaseNode* plain = addTemplate(manager_, "Plain");
    auto* notText = new BaseNode(NodeCreationContext(), plain, nullptr);
    notText->setName(testing::nameId("Text"));
    notText->release();
    // The root has no parent; tying it to the fake manager and scene lets fields under it load
    // templates and post events.
    root_ =
        RefPointer<ControlNode>::adopt(new ControlNode(NodeCreationContext(), nullptr, nullptr));
    root_->setSceneManager(&manager_, &scene_);
  }

  // A field at (100, 50) under the root from the named template, past its key guard.
  EditNode* makeEdit(const char* text, const char* templateName = "Edit") {
    auto* edit = new EditNode(NodeCreationContext(), root_.get(), &manager_);
    edit->release();
    // The transform is updated after positioning so that mouse presses given in root coordinates
    // find the field at (100, 50).
    edit->setPosition(Vector3d(100.0f, 50.0f, 0.0f));
    edit->setText(WString(text));
    edit->setTemplateName(testing::nameId(templateName));
    root_->updateAbsoluteTransform();
    // setText starts the key guard, and keys arriving within kKeyGuardMs of it are swallowed. One
    // extra millisecond puts the clock just past it, as
    // KeysWithinTheGuardAfterSettingTheTextAreSwallowed pins down.
    clock_.advanceMs(EditNode::kKeyGuardMs + 1);
    // Drops anything posted while the field was built, so takeValueChanges sees only what the test
    // itself causes.
    manager_.posted.clear();
    return edit;
  }

  // Returns whether the field consumed the key. A character of 0 means the key carries no text.
  static bool key(EditNode* edit, int32_t virtualKey, char16_t character = 0) {
    auto event = RefPointer<CEventInputKeyDown>::adopt(
        new CEventInputKeyDown(character, virtualKey, false, false, false));
    return edit->onEvent(event.get());
  }
  // Letters and digits with their virtual keys (the capital letter's code), the space with 32.
  static void type(EditNode* edit, const char* text) {
    for (const char* c = text; *c; ++c) {
      // Example: 'q' is 113, and 113 - 'a' + 'A' gives 81, the code of 'Q'. Digits and the space
      // keep their own codes, 55 for '7' and 32 for ' '.
      const int32_t virtualKey = (*c >= 'a' && *c <= 'z') ? *c - 'a' + 'A' : *c;
      key(edit, virtualKey, static_cast<char16_t>(*c));
    }
  }
  // Column c means the caret stands after character c of the line, so -1 is before the first
  // character.
  static std::pair<int32_t, int32_t> caret(const EditNode* edit) {
    return {edit->getCaretLine(), edit->getCaretColumn()};
  }

  // The fields a value-changed event was posted for since the last call, each checked to be
  // queued for its parent.
  std::vector<BaseNode*> takeValueChanges() {
    // Events of other kinds are skipped. Each value change must be addressed to the changed
    // field's parent, which here is the root.
    std::vector<BaseNode*> fields;
    for (const auto& posted : manager_.posted) {
      auto* changed = kind_cast<CEventValueChanged>(posted.event.get());
      if (!changed) continue;
      EXPECT_EQ(posted.receiver, static_cast<IEventTarget*>(changed->node->getParent()));
      fields.push_back(changed->node);
    }
    manager_.posted.clear();
    return fields;
  }

  platform::FakeClock clock_{1000};
  std::unique_ptr<testing::FakeSceneDevice> device_;
  RefPointer<test::FakeDriverTexture> page_;
  RefPointer<EvenFont> font_;
  FakeSceneManager manager_;
  testing::FakeScene scene_;
  RefPointer<ControlNode> root_;
};

// Each case lists characters a mask must accept and characters it must refuse.
TEST_F(EditNodeTest, MaskLettersChooseTheCharacterClassesThatPass) {
  struct Case {
    const char* mask;
    const char16_t* accepted;
    const char16_t* refused;
  };
  // For example, "0S" takes '7' and ' ' but not 'a', '\n' or '\r'. "x" takes none of the
  // characters tried, and an empty mask takes every one.
  const Case cases[] = {
      {"0", u"07", u"a \n"},    {"0S", u"7 ", u"a\n\r"}, {"x", u"", u"7a \n\t"},
      {"", u"7a \n\r\t.", u""}, {"a", u"aQz", u"7 \n"},  {"Rs", u"\r\n ", u"a7"},
      {"T", u"\t", u" a7\n"},   {"?0?", u"5", u"b"},
  };
  // One lone field serves every case. "x" refusing the '7' that "0S" took shows that each
  // setInputMask replaces the previous mask.
  auto edit = RefPointer<EditNode>::adopt(new EditNode(NodeCreationContext()));
  for (const Case& c : cases) {
    edit->setInputMask(String(c.mask));
    for (const char16_t* p = c.accepted; *p; ++p) {
      EXPECT_TRUE(edit->acceptsChar(*p)) << c.mask << " " << static_cast<int>(*p);
    }
    for (const char16_t* p = c.refused; *p; ++p) {
      EXPECT_FALSE(edit->acceptsChar(*p)) << c.mask << " " << static_cast<int>(*p);
    }
  }
}

// A refused character returns false, so the key can go on to the control. Enter is still consumed
// when the mask refuses its '\r'. Only the accepted '7' changes the text, and it is reported once.
TEST_F(EditNodeTest, RefusedCharactersAreLeftToTheControl) {
  EditNode* edit = makeEdit("");
  edit->setInputMask("0");
  EXPECT_FALSE(key(edit, 'A', u'a'));
  EXPECT_FALSE(key(edit, 32, u' '));
  EXPECT_TRUE(key(edit, kEnter, u'\r')) << "a refused line feed is still the edit's key";
  EXPECT_TRUE(key(edit, '7', u'7'));
  // A key without a character is no text.
  EXPECT_FALSE(key(edit, 0x70));
  EXPECT_EQ(edit->getText(), u"7");
  EXPECT_EQ(takeValueChanges(), (std::vector<BaseNode*>{edit}));

  // With the mask cleared, Enter inserts a line break written as '\n'. The caret goes to the start
  // of the new line, (1, -1).
  edit->setInputMask("");
  clock_.advanceMs(EditNode::kKeyGuardMs + 1);
  EXPECT_TRUE(key(edit, kEnter, u'\r'));
  EXPECT_EQ(edit->getText(), u"7\n");
  EXPECT_EQ(caret(edit), std::make_pair(1, -1));
}

// "ab" leaves the caret at column 1, and Left takes it to 0, so "x" goes between 'a' and 'b' with
// the caret ending at 1. Each of the three typed characters posts one value change, and the text
// node shows the same text as the field.
TEST_F(EditNodeTest, TypingEditsAtTheCaretAndTakesTheTextBackFromTheTextNode) {
  EditNode* edit = makeEdit("");
  type(edit, "ab");
  EXPECT_TRUE(key(edit, kLeft));
  type(edit, "x");
  EXPECT_EQ(edit->getText(), u"axb");
  EXPECT_EQ(edit->getTextChild()->getText(), u"axb");
  EXPECT_EQ(caret(edit), std::make_pair(0, 1));
  EXPECT_EQ(takeValueChanges(), (std::vector<BaseNode*>{edit, edit, edit}));

  // Delete removes the character after the caret ('b') and leaves column 1. Backspace removes the
  // one before ('x') and moves the caret from 1 to 0.
  EXPECT_TRUE(key(edit, kDelete));
  EXPECT_EQ(edit->getText(), u"ax");
  EXPECT_EQ(caret(edit), std::make_pair(0, 1));
  EXPECT_TRUE(key(edit, kBackspace));
  EXPECT_EQ(edit->getText(), u"a");
  EXPECT_EQ(caret(edit), std::make_pair(0, 0));
  EXPECT_EQ(takeValueChanges().size(), 2u);

  // Nothing to delete: consumed, and nothing is reported.
  EXPECT_TRUE(key(edit, kDelete));
  // Delete had nothing after the last character. Home then moves to column -1, where Backspace has
  // nothing before it either.
  EXPECT_TRUE(key(edit, kHome));
  EXPECT_TRUE(key(edit, kBackspace));
  EXPECT_EQ(edit->getText(), u"a");
  EXPECT_TRUE(takeValueChanges().empty());
}

// With the limit equal to the current length of 3, 'd' and Enter are still consumed but change
// nothing and post nothing. Backspace frees one place, which 'z' then takes.
TEST_F(EditNodeTest, TheLengthLimitStopsTypingButNotDeleting) {
  EditNode* edit = makeEdit("abc");
  edit->setMaxTextLength(3);
  EXPECT_TRUE(key(edit, kEnd));
  EXPECT_TRUE(key(edit, 'D', u'd'));
  EXPECT_TRUE(key(edit, kEnter, u'\r'));
  EXPECT_EQ(edit->getText(), u"abc");
  EXPECT_TRUE(takeValueChanges().empty());
  EXPECT_TRUE(key(edit, kBackspace));
  EXPECT_EQ(edit->getText(), u"ab");
  EXPECT_EQ(takeValueChanges().size(), 1u);
  type(edit, "z");
  EXPECT_EQ(edit->getText(), u"abz");
  // Line breaks count as characters.
  edit->setMaxTextLength(4);
  // setText resets the caret to (0, -1), so 'c' goes in front. "a\nb" plus 'c' is four characters,
  // counting the break, which fills the limit, so 'd' is dropped.
  edit->setText(u"a\nb");
  clock_.advanceMs(EditNode::kKeyGuardMs + 1);
  type(edit, "c");
  type(edit, "d");
  EXPECT_EQ(edit->getText(), u"ca\nb");
}

// The cursor x is 10 * (column + 1), so End on "abc" gives column 2 and x 30. Right at the end and
// Left at the start leave the caret where it is. Moving the caret never posts a value change.
TEST_F(EditNodeTest, CaretKeysOnOneLine) {
  EditNode* edit = makeEdit("abc");
  BaseNode* cursor = edit->getCaretNode();
  ASSERT_NE(cursor, nullptr);
  EXPECT_EQ(caret(edit), std::make_pair(0, -1));
  EXPECT_EQ(cursor->getPosition().x, 0.0f);
  struct Step {
    int32_t key;
    int32_t column;
    float x;
  };
  const Step steps[] = {{kHome, -1, 0.0f},  {kRight, 0, 10.0f}, {kEnd, 2, 30.0f},
                        {kRight, 2, 30.0f}, {kLeft, 1, 20.0f},  {kLeft, 0, 10.0f},
                        {kLeft, -1, 0.0f},  {kLeft, -1, 0.0f}};
  for (const Step& step : steps) {
    EXPECT_TRUE(key(edit, step.key)) << step.key;
    EXPECT_EQ(caret(edit), std::make_pair(0, step.column)) << step.key;
    // Glyphs stand half a pixel in, for whole-pixel drawing.
    EXPECT_NEAR(cursor->getPosition().x, step.x, 0.5f) << step.key;
  }
  EXPECT_TRUE(takeValueChanges().empty());
}

// The lines "ab", "cde" and "f" end at columns 1, 2 and 0. Right past a line's end and Left from a
// line's start cross the break. Up and Down keep the column, clamped to the target line's last
// column, so (1, 2) goes Down to (2, 0).
TEST_F(EditNodeTest, CaretKeysAcrossLines) {
  EditNode* edit = makeEdit("ab\ncde\nf");
  struct Step {
    int32_t key;
    int32_t line;
    int32_t column;
  };
  const Step steps[] = {
      {kEnd, 0, 1},     // after "b"
      {kRight, 1, -1},  // past the end: start of the next line
      {kRight, 1, 0},
      {kLeft, 1, -1},
      {kLeft, 0, 1},  // from a line's start to the end of the line
                      // above
      {kDown, 1, 1},
      {kEnd, 1, 2},
      {kDown, 2, 0},  // a column past the shorter line's end is
                      // taken back to it
      {kUp, 1, 0},
      {kHome, 1, -1},
      {kUp, 0, -1},
      {kDown, 1, -1},
  };
  for (const Step& step : steps) {
    EXPECT_TRUE(key(edit, step.key)) << step.key;
    EXPECT_EQ(caret(edit), std::make_pair(step.line, step.column)) << step.key;
  }
  // The caret node stands on the caret line.
  EXPECT_EQ(edit->getCaretNode()->getPosition().y, edit->getTextChild()->getLineTop(1));
  EXPECT_GT(edit->getTextChild()->getLineTop(1), edit->getTextChild()->getLineTop(0));
}

TEST_F(EditNodeTest, EnterAndBackspaceSplitAndJoinLines) {
  EditNode* edit = makeEdit("abcd");
  key(edit, kRight);
  key(edit, kRight);
  EXPECT_TRUE(key(edit, kEnter, u'\r'));
  EXPECT_EQ(edit->getText(), u"ab\ncd");
  EXPECT_EQ(caret(edit), std::make_pair(1, -1));
  // Backspace at a later line's start removes the break; the caret stays between the two.
  EXPECT_TRUE(key(edit, kBackspace));
  EXPECT_EQ(edit->getText(), u"abcd");
  EXPECT_EQ(caret(edit), std::make_pair(0, 1));
  type(edit, "x");
  EXPECT_EQ(edit->getText(), u"abxcd");
  EXPECT_EQ(takeValueChanges().size(), 3u);
}

TEST_F(EditNodeTest, UpOnTheFirstLineAndDownOnTheLastMoveTheFocus) {
  // The neighbours are found by name through setNavUp and setNavDown.
  auto addNeighbour = [this](const char* name) {
    auto* node = new ControlNode(NodeCreationContext(), root_.get(), &manager_);
    node->setName(testing::nameId(name));
    node->release();
    return node;
  };
  ControlNode* above = addNeighbour("Above");
  ControlNode* below = addNeighbour("Below");
  EditNode* edit = makeEdit("ab\ncd");
  edit->setNavUp(testing::nameId("Above"));
  edit->setNavDown(testing::nameId("Below"));
  // Unlike key(), this goes through root dispatch with children before self, so a key the field
  // does not consume can still move the focus.
  auto press = [this](int32_t virtualKey) {
    auto event = RefPointer<CEventInputKeyDown>::adopt(
        new CEventInputKeyDown(0, virtualKey, false, false, false));
    return root_->handle(kDispatchChildrenThenSelf, event.get());
  };

  // The first Down moves the caret to (1, -1) and keeps the focus. The second finds no line below
  // and passes the focus to "Below", leaving the caret where it was.
  edit->setFocused(true);
  ASSERT_TRUE(press(kDown));
  EXPECT_TRUE(edit->isFocused()) << "a line below: the caret moves";
  EXPECT_EQ(caret(edit), std::make_pair(1, -1));
  ASSERT_TRUE(press(kDown));
  EXPECT_TRUE(below->isFocused());
  EXPECT_EQ(caret(edit), std::make_pair(1, -1));

  edit->setFocused(true);
  ASSERT_TRUE(press(kUp));
  EXPECT_TRUE(edit->isFocused());
  ASSERT_TRUE(press(kUp));
  EXPECT_TRUE(above->isFocused());
  EXPECT_EQ(caret(edit), std::make_pair(0, -1));
}

// setText restarts the guard. After exactly kKeyGuardMs, 'q' and End are still consumed but
// ignored. One more millisecond lets 'q' in at the reset caret.
TEST_F(EditNodeTest, KeysWithinTheGuardAfterSettingTheTextAreSwallowed) {
  EditNode* edit = makeEdit("ab");
  key(edit, kEnd);
  edit->setText(u"xy");
  EXPECT_EQ(caret(edit), std::make_pair(0, -1)) << "setting the text resets the caret";
  EXPECT_EQ(edit->getCaretNode()->getPosition().x, 0.0f);
  clock_.advanceMs(EditNode::kKeyGuardMs);
  EXPECT_TRUE(key(edit, 'Q', u'q'));
  EXPECT_TRUE(key(edit, kEnd));
  EXPECT_EQ(edit->getText(), u"xy");
  EXPECT_EQ(caret(edit), std::make_pair(0, -1));
  clock_.advanceMs(1);
  EXPECT_TRUE(key(edit, 'Q', u'q'));
  EXPECT_EQ(edit->getText(), u"qxy");
}

// With the "Plain" template there is no text node and no cursor. Every key tried is consumed
// without changing the text or posting anything.
TEST_F(EditNodeTest, WithoutATextChildKeysAreSwallowedAndTheTextOnlyStored) {
  EditNode* edit = makeEdit("ab", "Plain");
  EXPECT_EQ(edit->getTextChild(), nullptr);
  EXPECT_EQ(edit->getCaretNode(), nullptr);
  for (int32_t virtualKey : {kBackspace, kUp, kDown, static_cast<int32_t>('A')}) {
    EXPECT_TRUE(key(edit, virtualKey, virtualKey == 'A' ? u'a' : 0)) << virtualKey;
  }
  EXPECT_EQ(edit->getText(), u"ab");
  EXPECT_TRUE(manager_.posted.empty());
  edit->setFocused(true);  // no caret to show: nothing to do

  // Outside a manager nothing is loaded.
  auto lone = RefPointer<EditNode>::adopt(new EditNode(NodeCreationContext()));
  lone->setTemplateName(testing::nameId("Edit"));
  EXPECT_EQ(lone->getTextChild(), nullptr);
}

// The cursor's visibility follows the focus. After setWantFocus(false), setFocused(true) leaves it
// hidden.
TEST_F(EditNodeTest, TheCaretShowsOnlyWhileFocused) {
  EditNode* edit = makeEdit("ab");
  BaseNode* cursor = edit->getCaretNode();
  ASSERT_NE(cursor, nullptr);
  edit->setFocused(true);
  EXPECT_TRUE(cursor->isVisible());
  edit->setFocused(false);
  EXPECT_FALSE(cursor->isVisible());
  edit->setWantFocus(false);
  edit->setFocused(true);
  EXPECT_FALSE(cursor->isVisible()) << "a refused focus shows no caret";
}

// Presses are in root coordinates: the field's offset plus the first line's left and top. A press
// 21 pixels in lies just past the 20-pixel boundary between 'b' and 'c', so the caret lands at
// column 1. y top + 20 falls on the second 16-pixel line, where x left + 1 is nearest the start
// (-1) and x left + 200 gives the last column, 1. A press above every line gives (0, -1).
TEST_F(EditNodeTest, APressPlacesTheCaretAtThePoint) {
  EditNode* edit = makeEdit("abc\nde");
  auto press = [edit](int32_t x, int32_t y) {
    auto event = RefPointer<CEventInputMouseLeftDown>::adopt(new CEventInputMouseLeftDown(x, y));
    return edit->onEvent(event.get());
  };
  // The field stands at (100, 50); characters are 10 wide and lines 16 high.
  const TextNode* text = edit->getTextChild();
  // Taken from the text node because the middle vertical alignment moves the lines inside the
  // 100-pixel-high bounds.
  const int32_t left = 100 + static_cast<int32_t>(text->getLineLeft(0));
  const int32_t top = 50 + static_cast<int32_t>(text->getLineTop(0));
  EXPECT_TRUE(press(left + 21, top + 4));
  EXPECT_EQ(caret(edit), std::make_pair(0, 1));
  EXPECT_NEAR(edit->getCaretNode()->getPosition().x, 20.0f, 0.5f);
  // Outside the field: the control does not take the press, and the caret stays.
  EXPECT_FALSE(press(10, 10));
  EXPECT_EQ(caret(edit), std::make_pair(0, 1));
  EXPECT_TRUE(press(left + 1, top + 20));
  EXPECT_EQ(caret(edit), std::make_pair(1, -1));
  EXPECT_TRUE(press(left + 200, top + 20)) << "right of a line: its end";
  EXPECT_EQ(caret(edit), std::make_pair(1, 1));
  EXPECT_TRUE(press(left + 15, top - 30)) << "above the lines: the start";
  EXPECT_EQ(caret(edit), std::make_pair(0, -1));
  EXPECT_TRUE(takeValueChanges().empty());
}

TEST_F(EditNodeTest, BagsCopiesAndClones) {
  auto fresh = RefPointer<EditNode>::adopt(new EditNode(NodeCreationContext()));
  CPropertyBag bag;
  fresh->getProperties(bag);
  ASSERT_GE(bag.indexOf("MaxTextLength"), 0);
  EXPECT_EQ(kind_cast<CPropertyDataInt>(bag.get("MaxTextLength").get())->getValue(), -1);
  EXPECT_LT(bag.indexOf("Text"), 0);
  EXPECT_LT(bag.indexOf("InputMask"), 0);
  fresh->setMaxTextLength(64);
  CPropertyBag unwritten;
  fresh->getProperties(unwritten);
  EXPECT_LT(unwritten.indexOf("MaxTextLength"), 0);

  // The field is copied two ways, through a bag read by setProperties and through clone. Both
  // copies must carry the text, the limit and the mask, and the copied mask "aS" must again refuse
  // '4'.
  auto source = RefPointer<EditNode>::adopt(new EditNode(NodeCreationContext()));
  source->setText(u"Lena");
  source->setMaxTextLength(12);
  source->setInputMask("aS");
  CPropertyBag written;
  source->getProperties(written);
  auto read = RefPointer<EditNode>::adopt(new EditNode(NodeCreationContext()));
  read->setProperties(written);
  auto clone = RefPointer<BaseNode>::adopt(source->clone(nullptr, nullptr));
  auto* cloned = kind_cast<EditNode>(clone.get());
  ASSERT_NE(cloned, nullptr);
  for (const EditNode* edit : {read.get(), cloned}) {
    EXPECT_EQ(edit->getText(), u"Lena");
    EXPECT_EQ(edit->getMaxTextLength(), 12);
    EXPECT_EQ(edit->getInputMask(), String("aS"));
    EXPECT_FALSE(edit->acceptsChar(u'4'));
  }

  // A MaxTextLength stored as a string rather than an int leaves the limit at 0.
  CPropertyBag wrongKind;
  wrongKind.addString("MaxTextLength", String("7"));
  read->setProperties(wrongKind);
  EXPECT_EQ(read->getMaxTextLength(), 0);

  // The table sets through the same setters.
  EXPECT_EQ(read->getTypeId(), 12);
  EXPECT_TRUE(read->isKindOf(ControlNode::kTypeId));
  EXPECT_EQ(read->getClassName(), u"EditNode");
}

// Text arriving through setProperties reaches the text node and resets the caret just as setText
// does, without posting a value change.
TEST_F(EditNodeTest, ATextFromABagIsShownAndResetsTheCaret) {
  EditNode* edit = makeEdit("ab");
  key(edit, kEnd);
  CPropertyBag bag;
  bag.addStringW("Text", u"new");
  edit->setProperties(bag);
  EXPECT_EQ(edit->getTextChild()->getText(), u"new");
  EXPECT_EQ(caret(edit), std::make_pair(0, -1));
  EXPECT_TRUE(takeValueChanges().empty()) << "a text set by code is not reported";
}

}  // namespace
}  // namespace yvo
