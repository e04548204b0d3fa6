#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/device/files/CDiskReadableFile.h"
#include "engine/device/files/IXmlStreamReader.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/foundation/Rect.h"
#include "engine/scene/CEventNode.h"
#include "engine/video/CPngImageReader.h"
#include "engine/widgets/IFont.h"
#include "engine/widgets/TextNode.h"
#include "game/content/GContentContract.h"
#include "game/level/ClientConfig.h"
#include "game/level/ObjectConfigurations.h"
#include "game/level/UpgradesConfiguration.h"
#include "game/play/GGameNewClientScene.h"
#include "tests/support/TextBoxCheck.h"
#include "tests/tools/PreviewShots.h"
#include "tests/tools/SceneShotRig.h"

namespace plimova {
// Named: the display tests of this folder share one unity file.
namespace contact_sheet {

using namespace yvo;
using testing::SceneShotRig;
using testing::Shot;

// The sheet's grid in the rig's window: seven thumbnails a row, each above its label.
constexpr int32_t kColumns = 7;
constexpr int32_t kCellWidth = 146;
constexpr int32_t kCellHeight = 130;
constexpr int32_t kThumbWidth = 136;
constexpr int32_t kThumbHeight = 102;
constexpr int32_t kLabelTop = 106;
constexpr int32_t kLabelHeight = 22;
constexpr uint32_t kBackground = 0xFF202830u;

// Texts are checked against the rig's whole window.
yvo::testing::TextBoxCheck windowCheck() {
  return yvo::testing::TextBoxCheck{float(SceneShotRig::kWidth), float(SceneShotRig::kHeight)};
}

struct Mean {
  double red = 0, green = 0, blue = 0;
};

Mean meanOf(const CSoftwareImage& image, const Rect& area) {
  Mean mean;
  double count = 0;
  for (int32_t y = area.top; y < area.bottom; ++y) {
    for (int32_t x = area.left; x < area.right; ++x) {
      const Color pixel = image.getPixel(uint32_t(x), uint32_t(y));
      mean.red += pixel.getRed();
      mean.green += pixel.getGreen();
      mean.blue += pixel.getBlue();
      ++count;
    }
  }
  if (count > 0) {
    mean.red /= count;
    mean.green /= count;
    mean.blue /= count;
  }
  return mean;
}

RefPointer<CSoftwareImage> readPng(const std::string& path) {
  auto file =
      RefPointer<CDiskReadableFile>::adopt(createDiskReadableFile(SceneShotRig::wideOf(path)));
  if (!file) return nullptr;
  return RefPointer<CSoftwareImage>::adopt(
      CPngImageReader::decodePng(file.get(), NodeCreationContext()));
}

Rect thumbOf(int32_t index) {
  const int32_t left = (index % kColumns) * kCellWidth + (kCellWidth - kThumbWidth) / 2 + 2;
  const int32_t top = (index / kColumns) * kCellHeight + 2;
  return Rect(left, top, left + kThumbWidth, top + kThumbHeight);
}

Rect labelOf(int32_t index) {
  const int32_t left = (index % kColumns) * kCellWidth + 2;
  const int32_t top = (index / kColumns) * kCellHeight + kLabelTop;
  return Rect(left, top, left + kCellWidth, top + kLabelHeight);
}

// Every scene of the preview drawn and kept as its picture, then the pictures read back and
// gathered, each labelled with its name in the game's own small font, into
// build/<preset>/preview/ContactSheet.png.
class ContactSheetDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SceneShotRig::registerAllGameClasses();
    rig.open({content::kMainMenuAtlasPath, content::kMapAtlasPath});
  }

  SceneShotRig rig;
};

TEST_F(ContactSheetDisplayTest, EveryScenePictureStandsLabelledOnTheSheet) {
  const std::vector<Shot> shots = testing::allShots();
  ASSERT_LE(shots.size(), size_t(kColumns * (SceneShotRig::kHeight / kCellHeight)));
  for (const Shot& shot : shots) {
    SCOPED_TRACE(shot.picture);
    ASSERT_TRUE(rig.present(shot));
  }
  rig.manager->setScene(nullptr);
  rig.manager->flushEvents(0);

  // The pictures as they lie in the folder, and their labels in a scene of text nodes.
  std::vector<RefPointer<CSoftwareImage>> pictures;
  std::vector<RefPointer<IDriverTexture>> textures;
  for (const Shot& shot : shots) {
    pictures.push_back(readPng(SceneShotRig::previewFolder() + shot.picture + ".png"));
    ASSERT_TRUE(pictures.back()) << shot.picture;
    textures.push_back(RefPointer<IDriverTexture>::adopt(
        rig.driver->createTextureFromImage(pictures.back().get())));
    ASSERT_TRUE(textures.back()) << shot.picture;
  }
  auto loadedFont = rig.load(IFont::kContentType, "fonts/Ui16.zfnt");
  auto* font = dynamic_cast<IFont*>(loadedFont.get());
  ASSERT_NE(font, nullptr);
  const NodeCreationContext context(rig.content.get(), -1);
  auto labels = RefPointer<SceneNode>::adopt(new SceneNode(context, nullptr, nullptr));
  labels->setBounds(Vector3d(float(SceneShotRig::kWidth), float(SceneShotRig::kHeight), 0.0f));
  for (size_t i = 0; i < shots.size(); ++i) {
    const Rect at = labelOf(int32_t(i));
    auto label = RefPointer<TextNode>::adopt(new TextNode(context, labels.get(), nullptr));
    label->setPosition(Vector3d(float(at.left), float(at.top), 1.0f));
    label->setBounds(Vector3d(float(at.right - at.left), float(at.bottom - at.top), 0.0f));
    label->setFont(font);
    label->setHAlign(2);
    // A long name is drawn smaller rather than into its neighbour's place.
    const WString name = SceneShotRig::wideOf(shots[i].picture);
    Vector2d extent;
    font->getTextExtent(extent, name.c_str(), Vector2d());
    const float room = float(at.right - at.left - 4);
    if (extent.x > room) label->setFontScale(room / extent.x);
    label->setText(name);
  }
  ASSERT_TRUE(rig.manager->setScene(labels.get()));
  rig.step(100);

  ASSERT_TRUE(rig.driver->beginScene(true, true, Color(kBackground)));
  for (size_t i = 0; i < shots.size(); ++i) {
    const Rect source(0, 0, pictures[i]->getWidth(), pictures[i]->getHeight());
    rig.driver->drawImageStretched(textures[i].get(), thumbOf(int32_t(i)), source, nullptr, nullptr,
                                   false);
  }
  rig.manager->draw(rig.driver.get());
  ASSERT_TRUE(rig.driver->endScene());
  auto sheet = RefPointer<CSoftwareImage>::adopt(rig.driver->takeScreenshot());
  ASSERT_TRUE(sheet);
  SceneShotRig::keep(sheet.get(), "ContactSheet");

  for (size_t i = 0; i < shots.size(); ++i) {
    SCOPED_TRACE(shots[i].picture);
    // The thumbnail is its picture made small: the same mean colour.
    const Mean picture =
        meanOf(*pictures[i], Rect(0, 0, pictures[i]->getWidth(), pictures[i]->getHeight()));
    const Mean thumb = meanOf(*sheet, thumbOf(int32_t(i)));
    EXPECT_NEAR(thumb.red, picture.red, 6.0);
    EXPECT_NEAR(thumb.green, picture.green, 6.0);
    EXPECT_NEAR(thumb.blue, picture.blue, 6.0);
    // Letters stand in the label's place: pixels far from the sheet's background.
    const Rect at = labelOf(int32_t(i));
    int32_t inked = 0;
    for (int32_t y = at.top; y < at.bottom; ++y) {
      for (int32_t x = at.left; x < at.right; ++x) {
        if (SceneShotRig::distance(sheet->getPixel(uint32_t(x), uint32_t(y)),
                                   kBackground & 0xFFFFFFu) > 96)
          ++inked;
      }
    }
    EXPECT_GE(inked, 8 * int32_t(std::string(shots[i].picture).size()));
  }
  rig.manager->setScene(nullptr);
  rig.manager->flushEvents(0);
}

// Every text of every screen stays inside the panel or button it sits on and off the other
// texts, as the screen stands in its picture.
TEST_F(ContactSheetDisplayTest, EveryScreenKeepsItsTextsInsideTheirBoxes) {
  const yvo::testing::TextBoxCheck check = windowCheck();
  for (const Shot& shot : testing::allShots()) {
    SCOPED_TRACE(shot.picture);
    RefPointer<IContent> scene;
    ASSERT_TRUE(rig.present(shot, &scene));
    const auto faults = check.check(dynamic_cast<BaseNode*>(scene.get()));
    EXPECT_TRUE(faults.empty()) << yvo::testing::TextBoxCheck::describe(shot.picture, faults);
  }
  rig.manager->setScene(nullptr);
  rig.manager->flushEvents(0);
}

// The new dancer's card with each dancer of the content: her name, patience, story and likes
// stay on the card.
TEST_F(ContactSheetDisplayTest, EveryNewDancersCardKeepsItsTextsInsideTheirBoxes) {
  auto objects = RefPointer<ObjectConfigurations>::adopt(new ObjectConfigurations());
  for (const char* path : content::kObjectConfigurationFiles) {
    IXmlStreamReader* reader = rig.files->openXmlReaderAt(SceneShotRig::wideOf(path));
    ASSERT_NE(reader, nullptr) << path;
    EXPECT_TRUE(objects->load(*reader)) << path;
    reader->release();
  }
  ASSERT_GT(objects->getClients().size(), 0u);
  const yvo::testing::TextBoxCheck check = windowCheck();
  for (const Shot& shot : testing::playShots()) {
    if (std::string(shot.file) != content::kNewClientScenePath) continue;
    RefPointer<IContent> loaded;
    ASSERT_TRUE(rig.present(shot, &loaded));
    auto* card = kind_cast<GGameNewClientScene>(dynamic_cast<BaseNode*>(loaded.get()));
    ASSERT_NE(card, nullptr);
    for (auto client = objects->getClients().begin(); client != objects->getClients().end();
         ++client) {
      const std::string name = NameRegistry::getName(client->value->name).c_str();
      SCOPED_TRACE(name);
      card->setClient(client->value.get(), 2);
      rig.step(200);
      ASSERT_TRUE(rig.driver->beginScene(true, true, Color(0xFF000000u)));
      rig.manager->draw(rig.driver.get());
      ASSERT_TRUE(rig.driver->endScene());
      const auto faults = check.check(card);
      EXPECT_TRUE(faults.empty()) << yvo::testing::TextBoxCheck::describe("NewClient " + name,
                                                                          faults);
    }
  }
  rig.manager->setScene(nullptr);
  rig.manager->flushEvents(0);
}

// The map's level hint over the first and the last level of the row, where it comes nearest
// the screen's edges: its texts stay on its panel and on the screen.
TEST_F(ContactSheetDisplayTest, TheMapsLevelHintKeepsItsTextsOnItsPanel) {
  const yvo::testing::TextBoxCheck check = windowCheck();
  for (const Shot& shot : testing::menuShots()) {
    if (std::string(shot.file) != content::kMapScenePath) continue;
    RefPointer<IContent> loaded;
    ASSERT_TRUE(rig.present(shot, &loaded));
    auto* map = dynamic_cast<BaseNode*>(loaded.get());
    for (const char* level : {"Level1", "Level10"}) {
      SCOPED_TRACE(level);
      BaseNode* button = SceneShotRig::findPath(map, std::string("Scene/LevelButtons/") + level);
      ASSERT_NE(button, nullptr);
      // The pointer rests on the button until the hint has come.
      CEventNodeHoverInNotify hover(nullptr, button);
      map->onEvent(&hover);
      rig.step(1500);
      ASSERT_TRUE(SceneShotRig::findPath(map, "Scene/Hint")->isVisible());
      ASSERT_TRUE(rig.driver->beginScene(true, true, Color(0xFF000000u)));
      rig.manager->draw(rig.driver.get());
      ASSERT_TRUE(rig.driver->endScene());
      const auto faults = check.check(map);
      EXPECT_TRUE(faults.empty()) << yvo::testing::TextBoxCheck::describe(
          std::string("Map hint over ") + level, faults);
    }
  }
  rig.manager->setScene(nullptr);
  rig.manager->flushEvents(0);
}

// The shop's hint with the name and description of every upgrade the first setting sells, at
// each place it takes beside an object: its texts stay on its panel and on the screen.
TEST_F(ContactSheetDisplayTest, TheShopsHintKeepsEveryUpgradesTextsOnItsPanel) {
  auto upgrades = RefPointer<UpgradesConfiguration>::adopt(new UpgradesConfiguration());
  IXmlStreamReader* reader =
      rig.files->openXmlReaderAt(SceneShotRig::wideOf(content::kUpgradesPath));
  ASSERT_NE(reader, nullptr);
  upgrades->load(*reader);
  reader->release();
  std::vector<std::string> types;
  for (uint32_t l = 0; l < upgrades->getLevels().size(); ++l) {
    const UpgradeLevel& level = upgrades->getLevels()[l];
    for (const auto* group : {&level.staff, &level.locations, &level.env}) {
      for (uint32_t i = 0; i < group->size(); ++i) {
        const UpgradeStep* step = (*group)[i].get();
        if (step->type != -1 && step->price > 0)
          types.push_back(NameRegistry::getName(step->type).c_str());
      }
    }
  }
  ASSERT_GT(types.size(), 0u);
  const yvo::testing::TextBoxCheck check = windowCheck();
  for (const Shot& shot : testing::playShots()) {
    if (std::string(shot.file) != content::kShopScenePath) continue;
    RefPointer<IContent> loaded;
    ASSERT_TRUE(rig.present(shot, &loaded));
    auto* shop = dynamic_cast<BaseNode*>(loaded.get());
    BaseNode* hint = SceneShotRig::findPath(shop, content::kShopHintNode);
    auto* title = kind_cast<TextNode>(SceneShotRig::findPath(shop, content::kShopHintTitle));
    auto* text = kind_cast<TextNode>(SceneShotRig::findPath(shop, content::kShopHintText));
    ASSERT_TRUE(hint && title && text);
    for (const char* place : content::kShopHintPlaces) {
      for (const std::string& type : types) {
        SCOPED_TRACE(std::string(place) + " " + type);
        title->setText(SceneShotRig::wideOf("%" + type + "%"));
        text->setText(SceneShotRig::wideOf("%" + type + content::kShopInfoSuffix + "%"));
        hint->startState(testing::nameOf(place), nullptr, -1);
        hint->startState(testing::nameOf("OnAppear"), nullptr, -1);
        rig.step(400);
        ASSERT_TRUE(hint->isVisible());
        ASSERT_TRUE(rig.driver->beginScene(true, true, Color(0xFF000000u)));
        rig.manager->draw(rig.driver.get());
        ASSERT_TRUE(rig.driver->endScene());
        const auto faults = check.check(shop);
        EXPECT_TRUE(faults.empty())
            << yvo::testing::TextBoxCheck::describe("Shop hint " + type + " at " + place, faults);
      }
    }
  }
  rig.manager->setScene(nullptr);
  rig.manager->flushEvents(0);
}

// Every award's texts, before and after it is won, in the awards list's hint at that award's
// place and on the pop-up that announces it: they stay on the bubble and the panel.
TEST_F(ContactSheetDisplayTest, EveryAwardsTextsStayOnTheHintAndThePopUp) {
  auto drawn = [this](BaseNode* scene, const std::string& what) {
    const yvo::testing::TextBoxCheck check = windowCheck();
    ASSERT_TRUE(rig.driver->beginScene(true, true, Color(0xFF000000u)));
    rig.manager->draw(rig.driver.get());
    ASSERT_TRUE(rig.driver->endScene());
    const auto faults = check.check(scene);
    EXPECT_TRUE(faults.empty()) << yvo::testing::TextBoxCheck::describe(what, faults);
  };
  for (const Shot& shot : testing::resultShots()) {
    const std::string file = shot.file;
    if (file != content::kAwardsScenePath && file != content::kNewAwardScenePath) continue;
    RefPointer<IContent> loaded;
    ASSERT_TRUE(rig.present(shot, &loaded));
    auto* scene = dynamic_cast<BaseNode*>(loaded.get());
    const bool list = file == content::kAwardsScenePath;
    BaseNode* hint = list ? SceneShotRig::findPath(scene, "Scene/HintNode") : nullptr;
    auto* text = kind_cast<TextNode>(
        SceneShotRig::findPath(scene, list ? "Scene/HintNode/HintText" : "Scene/AwardDesc"));
    ASSERT_TRUE(text && (hint || !list));
    for (int32_t i = 1; i <= content::kAwardCount; ++i) {
      const std::string award = "Achievement_" + std::to_string(i);
      for (const char* prefix : {"AwardBefore_", "AwardAfter_"}) {
        if (!list && std::string(prefix) == "AwardBefore_") continue;
        const std::string key = prefix + std::to_string(i);
        SCOPED_TRACE(file + " " + key);
        text->setText(SceneShotRig::wideOf("%" + key + "%"));
        if (hint) {
          hint->startState(testing::nameOf(award.c_str()), nullptr, -1);
          hint->startState(testing::nameOf("OnAppear"), nullptr, -1);
        }
        rig.step(300);
        drawn(scene, file + " " + key);
      }
    }
  }
  rig.manager->setScene(nullptr);
  rig.manager->flushEvents(0);
}

}  // namespace contact_sheet
}  // namespace plimova
