#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/device/content/CImageTexture.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/scene/BaseNode.h"
#include "engine/widgets/ButtonNode.h"
#include "engine/widgets/CBitmapFont.h"
#include "engine/widgets/ListNode.h"
#include "engine/widgets/NineGridSpriteNode.h"
#include "engine/widgets/TextNode.h"
#include "tests/support/FakeDriverTexture.h"
#include "tests/support/FakeSceneHost.h"
#include "tests/support/TextBoxCheck.h"
#include "tests/support/WidgetTemplates.h"

namespace yvo {
namespace testing {
namespace {

using test::FakeDriverTexture;
using testing::addTemplate;
using testing::FakeScene;
using testing::FakeSceneManager;

// Every glyph 10 wide and 12 high, 2 below the line top; lines 16 high; the space draws
// nothing of its own.
class BoxTestFont : public CBitmapFont {
 public:
  explicit BoxTestFont(IDriverTexture* page) : CBitmapFont(NodeCreationContext()) {
    lineHeight_ = 16.0f;
    add(0, 10.0f);
    for (char16_t c = u'A'; c <= u'z'; ++c) add(c, 10.0f);
    add(u' ', 6.0f);
    auto image = RefPointer<CImageTexture>::adopt(
        new CImageTexture(NodeCreationContext(), u"fonts/Box.png", page));
    textures_.append(RefPointer<CAtlasTexture>::adopt(new CAtlasTexture(
        NodeCreationContext(), image.get(), FloatRect{0, 0, 1, 1}, Vector2d(), Vector2d())));
  }

 private:
  void add(char16_t character, float width) {
    BitmapGlyph glyph;
    glyph.rect = FloatRect{0.0f, 0.0f, width, 12.0f};
    glyph.before = Vector2d(0.0f, 2.0f);
    glyph.width = width;
    glyph.height = 12.0f;
    characterMap_.findOrInsert(character, int32_t(glyphs_.size()));
    glyphs_.append(glyph);
  }
};

// A 400 x 300 screen with a panel (20, 20)-(220, 180) and on it a button (40, 120)-(160, 160).
class TextBoxCheckTest : public ::testing::Test {
 protected:
  TextBoxCheckTest() {
    page = RefPointer<FakeDriverTexture>::adopt(new FakeDriverTexture(A8R8G8B8, 64, 64));
    font = RefPointer<BoxTestFont>::adopt(new BoxTestFont(page.get()));
    auto image = RefPointer<CImageTexture>::adopt(
        new CImageTexture(NodeCreationContext(), u"Panel.png", page.get()));
    panelPicture = RefPointer<CAtlasTexture>::adopt(new CAtlasTexture(
        NodeCreationContext(), image.get(), FloatRect{0, 0, 1, 1}, Vector2d(), Vector2d()));
    root = RefPointer<BaseNode>::adopt(new BaseNode(NodeCreationContext(), nullptr, nullptr));
    root->setBounds(Vector3d(400.0f, 300.0f, 0.0f));
    panel = place(new NineGridSpriteNode(NodeCreationContext(), root.get(), nullptr), "Panel", 20,
                  20, 200, 160);
    panel->setAtlasTexture(panelPicture.get());
    button = place(new ButtonNode(NodeCreationContext(), root.get(), nullptr), "OkButton", 40, 120,
                   120, 40);
  }

  // The parent keeps the node: the creator's reference is given up.
  template <typename Node>
  static Node* place(Node* node, const char* name, float x, float y, float width, float height) {
    node->release();
    node->setName(NameRegistry::intern(String(name)));
    node->setPosition(Vector3d(x, y, 1.0f));
    node->setBounds(Vector3d(width, height, 0.0f));
    return node;
  }

  TextNode* label(BaseNode* parent, const char* name, float x, float y, float width,
                  const char16_t* text, int32_t align = 1) {
    auto* node = place(new TextNode(NodeCreationContext(), parent, nullptr), name, x, y, width, 20);
    node->setFont(font.get());
    node->setHAlign(align);
    node->setText(WString(text));
    return node;
  }

  // As a drawn frame leaves them: every transform and colour up to date.
  std::vector<TextBoxFault> run(float rim = 0.0f) {
    RenderList drawn;
    root->collectRenderables(drawn);
    return TextBoxCheck(400.0f, 300.0f, rim).check(root.get());
  }

  RefPointer<FakeDriverTexture> page;
  RefPointer<BoxTestFont> font;
  RefPointer<CAtlasTexture> panelPicture;
  RefPointer<BaseNode> root;
  NineGridSpriteNode* panel = nullptr;
  ButtonNode* button = nullptr;
};

TEST_F(TextBoxCheckTest, LabelsInsideTheirButtonAndPanelPass) {
  label(button, "Text", 0, 10, 120, u"Fine");
  label(root.get(), "Title", 40, 30, 160, u"Two words");
  const auto faults = run();
  EXPECT_TRUE(faults.empty()) << TextBoxCheck::describe("Fixture", faults);
}

// Each row breaks one rule once; the fault names the text, its box and both rectangles.
struct BrokenCase {
  const char* name;
  const char16_t* text;
  float x, y;
  bool onButton;
  const char* box;
  FloatRect boxRect;
};

TEST_F(TextBoxCheckTest, TextsOutsideTheirBoxAreCaught) {
  const BrokenCase cases[] = {
      // Far past the 120 of the button; its text is the button's even though the panel under
      // it is larger.
      {"Text", u"Much too long a label", 0, 10, true, "OkButton less its rim", {40, 120, 160, 160}},
      {"Title", u"Runs off the panel", 120, 30, false, "Panel less its rim", {20, 20, 220, 180}},
      // On no face: the screen is its box.
      {"Far", u"Off screen", 340, 250, false, "the screen", {0, 0, 400, 300}},
  };
  for (const BrokenCase& row : cases) {
    SCOPED_TRACE(row.name);
    auto* text = label(row.onButton ? static_cast<BaseNode*>(button) : root.get(), row.name, row.x,
                       row.y, 100, row.text);
    const auto faults = run();
    ASSERT_EQ(faults.size(), 1u) << TextBoxCheck::describe("Fixture", faults);
    EXPECT_FALSE(faults[0].overlap);
    EXPECT_EQ(faults[0].text, row.onButton ? std::string("OkButton/") + row.name : row.name);
    EXPECT_EQ(faults[0].box, row.box);
    EXPECT_EQ(faults[0].boxRect, row.boxRect);
    FloatRect glyphs;
    ASSERT_TRUE(TextBoxCheck::glyphRectOf(text, glyphs));
    EXPECT_EQ(faults[0].glyphs, glyphs);
    const std::string line = TextBoxCheck::describe("Fixture", faults);
    EXPECT_NE(line.find("Fixture: "), std::string::npos) << line;
    EXPECT_NE(line.find(row.box), std::string::npos) << line;
    text->setParent(nullptr);
  }
}

TEST_F(TextBoxCheckTest, APanelOffTheScreenTakesItsTextWithIt) {
  panel->setPosition(Vector3d(300.0f, 20.0f, 1.0f));
  label(root.get(), "Title", 320, 30, 160, u"Half gone");
  const auto faults = run();
  ASSERT_EQ(faults.size(), 1u) << TextBoxCheck::describe("Fixture", faults);
  EXPECT_EQ(faults[0].box, "the screen");
}

TEST_F(TextBoxCheckTest, TheRimOfTheFaceCounts) {
  // 100 wide, centred in a 120 wide button: 10 to spare on each side.
  label(button, "Text", 0, 10, 120, u"Tenletters", kTextAlignCenter);
  EXPECT_TRUE(run(8.0f).empty());
  const auto faults = run(12.0f);
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_EQ(faults[0].boxRect, (FloatRect{52, 132, 148, 148}));
}

TEST_F(TextBoxCheckTest, TextsOverEachOtherAreCaught) {
  label(root.get(), "Upper", 40, 30, 160, u"Upper line");
  label(root.get(), "Lower", 40, 50, 160, u"Lower line");
  EXPECT_TRUE(run().empty());
  // Half a line down from the upper one: the glyphs cover each other.
  auto* over = label(root.get(), "Over", 80, 40, 100, u"Over");
  const auto faults = run();
  ASSERT_EQ(faults.size(), 2u) << TextBoxCheck::describe("Fixture", faults);
  EXPECT_TRUE(faults[0].overlap && faults[1].overlap);
  EXPECT_EQ(faults[0].text, "Upper");
  EXPECT_EQ(faults[0].box, "Over");
  EXPECT_EQ(faults[1].text, "Lower");
  EXPECT_EQ(faults[1].box, "Over");
  // A hidden text is not on the screen.
  over->setVisible(false);
  EXPECT_TRUE(run().empty());
}

TEST_F(TextBoxCheckTest, AClippingGroupIsABoxToo) {
  auto* group =
      place(new BaseNode(NodeCreationContext(), root.get(), nullptr), "Clip", 40, 40, 60, 40);
  group->setChildrenClipped(true);
  label(group, "Roll", 0, 0, 60, u"Rolls past");
  const auto faults = run();
  ASSERT_EQ(faults.size(), 1u) << TextBoxCheck::describe("Fixture", faults);
  EXPECT_EQ(faults[0].box, "Clip (clips)");
  EXPECT_EQ(faults[0].boxRect, (FloatRect{40, 40, 100, 80}));
}

TEST_F(TextBoxCheckTest, TheNearestFaceItSitsOnIsItsBox) {
  // A caption with its own backing on the panel: the backing is the caption's box.
  auto* caption =
      place(new BaseNode(NodeCreationContext(), root.get(), nullptr), "Caption", 40, 40, 100, 40);
  auto* back =
      place(new NineGridSpriteNode(NodeCreationContext(), caption, nullptr), "Back", 0, 0, 100, 40);
  back->setAtlasTexture(panelPicture.get());
  auto* text = label(caption, "Text", 10, 10, 80, u"Caption");
  run();
  EXPECT_EQ(TextBoxCheck::faceOf(text), back);
  // A face drawn above the text is not what it sits on.
  back->setPosition(Vector3d(0.0f, 0.0f, 5.0f));
  run();
  EXPECT_EQ(TextBoxCheck::faceOf(text), panel);
  // Nor is a face that does not hold the text's centre.
  back->setPosition(Vector3d(0.0f, 60.0f, 0.0f));
  run();
  EXPECT_EQ(TextBoxCheck::faceOf(text), panel);
}

TEST_F(TextBoxCheckTest, AListsCellsAreCheckedToo) {
  FakeSceneManager manager;
  FakeScene scene;
  BaseNode* players = addTemplate(manager, "Players");
  auto* element =
      place(new ControlNode(NodeCreationContext(), players, nullptr), "Element", 0, 0, 100, 20);
  label(element, "Text", 0, 0, 100, u"");
  root->setSceneManager(&manager, &scene);
  auto* list =
      place(new ListNode(NodeCreationContext(), root.get(), &manager), "Players", 120, 40, 100, 40);
  list->setTemplateName(NameRegistry::intern(String("Players")));
  list->setItemsCount(2);
  list->setItemText(0, 0, WString(u"Ann"));
  list->setItemText(1, 0, WString(u"Far too long a name"));
  list->updateCells();
  // The second name runs past the panel's right edge.
  const auto faults = run();
  ASSERT_EQ(faults.size(), 1u) << TextBoxCheck::describe("Fixture", faults);
  EXPECT_EQ(faults[0].shown, "Far too long a name");
  EXPECT_EQ(faults[0].box, "Panel less its rim");
  root->setSceneManager(nullptr, nullptr);
}

}  // namespace
}  // namespace testing
}  // namespace yvo
