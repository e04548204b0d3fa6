/*
 * Tests the map's level button: the star picture chosen for each medal, how the medal and
 * visibility survive rebuilding the look, and how the associated level index is copied, saved,
 * read back and exposed through the property table. Each test starts a map game through the scene
 * fixture and then builds a button in the top scene. The medal state on the button outlives the
 * star sprite, which is replaced whenever the look is rebuilt. The level index travels by property
 * bag, clone, property table and scene file, and −1 stands for unset.
 */
#include "game/map/GMapLocationButton.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/foundation/CPropertyBag.h"
#include "engine/foundation/CPropertyDataNumeric.h"
#include "engine/foundation/CPropertyDataString.h"
#include "engine/scene/PropertyTable.h"
#include "engine/widgets/CAtlasTexture.h"
#include "engine/widgets/SpriteNode.h"
#include "tests/game/map/MapSceneTestRig.h"

namespace plimova {
namespace {

class GMapLocationButtonTest : public testing::MapSceneTest {
 protected:
  // A button in the bottom scene with the normal look.
  GMapLocationButton* makeButton() {
    yvo::NodeCreationContext context;
    // The creation context is tied to the map scene file, so the button can load its templates
    // from there.
    context.init(app_->getContentManager(), u"scenes/MapScene.zscn");
    auto* button = new GMapLocationButton(context, top(), ui());
    // The top scene holds the button as its child, so the creation reference is released.
    // `setCurrent(false)` then loads the normal look, which creates the star sprite.
    button->release();
    button->setCurrent(false);
    return button;
  }
  // The star picture's file name, or empty when the sprite shows none.
  static std::string starPicture(const GMapLocationButton* button) {
    const yvo::SpriteNode* star = button->getStarSprite();
    const yvo::CAtlasTexture* texture = star ? star->getAtlasTexture() : nullptr;
    if (!texture) return std::string();
    const std::string path = yvo::String(texture->getName().c_str()).c_str();
    // Only the file name after the last slash is kept; a path with no slash is returned whole,
    // because npos + 1 wraps to 0. For example, "scenes/images/Map/GoldStar.png" gives
    // "GoldStar.png".
    return path.substr(path.find_last_of('/') + 1);
  }
};

TEST_F(GMapLocationButtonTest, ANewButtonShowsNoStar) {
  startMapGame();
  GMapLocationButton* button = makeButton();
  EXPECT_EQ(button->getMedal(), -1);
  EXPECT_EQ(button->getAssociatedLevelIndex(), -1);
  ASSERT_NE(button->getStarSprite(), nullptr);
  // The star sprite is the child named "Star" in the loaded template.
  EXPECT_EQ(button->getStarSprite(), button->getTemplateRoot()->findChildByName(nameOf("Star"), 1));
  EXPECT_EQ(starPicture(button), "");
}

TEST_F(GMapLocationButtonTest, EachMedalHasItsPictureAndOthersClearIt) {
  startMapGame();
  GMapLocationButton* button = makeButton();
  // Medals 1, 2 and 3 map to bronze, silver and gold. Any other value, including 0 and −1, clears
  // the picture, but `getMedal` still returns the value exactly as it was set.
  const struct {
    int32_t medal;
    const char* picture;
  } cases[] = {{1, "BronzeStar.png"},
               {3, "GoldStar.png"},
               {0, ""},
               {2, "SilverStar.png"},
               {4, ""},
               {-1, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.medal);
    button->setMedal(c.medal);
    EXPECT_EQ(button->getMedal(), c.medal);
    EXPECT_EQ(starPicture(button), c.picture);
  }
}

TEST_F(GMapLocationButtonTest, TheMedalSurvivesTheChangeOfLook) {
  startMapGame();
  GMapLocationButton* button = makeButton();
  button->setMedal(2);
  const yvo::SpriteNode* before = button->getStarSprite();
  // Switching to the current look builds a new star sprite, and the stored medal is applied to it
  // again.
  button->setCurrent(true);
  EXPECT_EQ(button->getTemplateName(), GMapLocationButton::templateMapButtonCurrent());
  ASSERT_NE(button->getStarSprite(), nullptr);
  EXPECT_NE(button->getStarSprite(), before);
  EXPECT_EQ(starPicture(button), "SilverStar.png");
  // The same look again is rebuilt all the same.
  before = button->getStarSprite();
  button->setCurrent(true);
  EXPECT_NE(button->getStarSprite(), before);
  EXPECT_EQ(starPicture(button), "SilverStar.png");
  button->setCurrent(false);
  EXPECT_EQ(button->getTemplateName(), GMapLocationButton::templateMapButton());
  EXPECT_EQ(starPicture(button), "SilverStar.png");
}

TEST_F(GMapLocationButtonTest, ALockedButtonHidesItsStar) {
  startMapGame();
  GMapLocationButton* button = makeButton();
  button->setMedal(3);
  // A disabled button hides its star without forgetting the medal.
  button->setEnabled(false);
  EXPECT_FALSE(button->getEnabled());
  EXPECT_FALSE(button->getStarSprite()->isVisible());
  // A rebuilt look keeps the star of a locked level hidden.
  button->loadTemplate();
  EXPECT_FALSE(button->getStarSprite()->isVisible());
  button->setEnabled(true);
  EXPECT_TRUE(button->getStarSprite()->isVisible());
  EXPECT_EQ(starPicture(button), "GoldStar.png");
}

TEST_F(GMapLocationButtonTest, ALookWithoutAStarSpriteRemembersTheMedal) {
  // The scene cache is keyed by path, so these starless looks must live in a file of their own to
  // avoid reusing the cached map templates.
  startMapGame();
  // Scene files are cached by path: these looks have their own.
  writeAsset("scenes/StarlessTemplates.zscn",
             "<SceneNode Type=\"TemplateCollectionNode\">" +
                 node("ControlNode", "MapButton", node("BaseNode", "Star")) +
                 node("ControlNode", "MapButtonCurrent") + "</SceneNode>");
  auto content = yvo::RefPointer<yvo::IContent>::adopt(app_->getContentManager()->load(
      yvo::kContentTypeSceneNode, u"scenes/StarlessTemplates.zscn", true));
  auto* templates =
      content
          ? yvo::kind_cast<yvo::TemplateCollectionNode>(static_cast<yvo::BaseNode*>(content.get()))
          : nullptr;
  ASSERT_NE(templates, nullptr);
  // In these looks the "Star" child is a plain node, not a sprite, so the button finds no star
  // sprite. Setting the medal, the enabled state and the look must then still work without one.
  ui()->setTemplateCollection(templates);
  GMapLocationButton* button = makeButton();
  EXPECT_EQ(button->getStarSprite(), nullptr);
  button->setMedal(2);
  button->setEnabled(false);
  button->setCurrent(true);
  EXPECT_EQ(button->getMedal(), 2);
  EXPECT_EQ(button->getStarSprite(), nullptr);
}

TEST_F(GMapLocationButtonTest, AMissingPictureLeavesTheStarEmpty) {
  startMapGame();
  GMapLocationButton* button = makeButton();
  // Bronze is shown first, so the test can tell that a failed load clears the star rather than
  // leaving the old picture in place.
  button->setMedal(1);
  std::filesystem::remove(workFolder() + "/assets/scenes/images/Map/GoldStar.png");
  button->setMedal(3);
  EXPECT_EQ(starPicture(button), "");
}

TEST_F(GMapLocationButtonTest, TheAssociatedLevelIndexIsCopiedAndSavedUnlessUnset) {
  startMapGame();
  GMapLocationButton* button = makeButton();
  yvo::CPropertyBag unset;
  button->getProperties(unset);
  // A negative `indexOf` means the name is absent: the unset index (−1) is not saved, while the
  // template name always is.
  EXPECT_LT(unset.indexOf("AssociatedLevelIndex"), 0);
  EXPECT_GE(unset.indexOf("TemplateName"), 0);

  button->setAssociatedLevelIndex(7);
  button->setMedal(2);
  yvo::CPropertyBag saved;
  button->getProperties(saved);
  EXPECT_EQ(saved.getInt("AssociatedLevelIndex"), 7);

  // The clone copies the level index but not the medal, which returns to −1.
  auto copy = yvo::RefPointer<yvo::BaseNode>::adopt(button->clone(nullptr, ui()));
  auto* clone = yvo::kind_cast<GMapLocationButton>(copy.get());
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->getAssociatedLevelIndex(), 7);
  EXPECT_EQ(clone->getMedal(), -1);

  const struct {
    bool present;
    yvo::PropertyPointer value;
    int32_t expected;
  } reads[] = {{true, yvo::CPropertyDataInt::create(12), 12},
               {true, yvo::CPropertyDataString::create("12"), 0},
               {false, nullptr, 0}};
  for (const auto& r : reads) {
    // The index is reset to −1 before each read, so the case with no entry can show that a missing
    // property changes nothing.
    clone->setAssociatedLevelIndex(-1);
    yvo::CPropertyBag bag;
    if (r.present) bag.add("AssociatedLevelIndex", r.value.get());
    clone->setProperties(bag);
    EXPECT_EQ(clone->getAssociatedLevelIndex(), r.present ? r.expected : -1);
  }
}

TEST_F(GMapLocationButtonTest, ThePropertyTableEndsWithTheAssociatedLevelIndex) {
  startMapGame();
  GMapLocationButton* button = makeButton();
  const yvo::PropertyTable& table = button->getPropertyTable();
  // The button's table is the base button's table plus exactly one row, the level index, placed
  // last.
  EXPECT_EQ(table.size(), yvo::ButtonNode::propertyTable().size() + 1);
  const int32_t row = table.find("AssociatedLevelIndex");
  EXPECT_EQ(row, static_cast<int32_t>(table.size()) - 1);
  EXPECT_GE(table.find("Text"), 0);
  auto value = yvo::CPropertyDataInt::create(4);
  table.set(*button, row, value.get());
  EXPECT_EQ(button->getAssociatedLevelIndex(), 4);
  auto read = table.get(*button, row);
  auto* number = yvo::kind_cast<yvo::CPropertyDataInt>(read.get());
  ASSERT_NE(number, nullptr);
  EXPECT_EQ(number->getValue(), 4);
  auto text = yvo::CPropertyDataString::create("4");
  // Setting the row from a string gives 0, the same as reading one from a bag.
  table.set(*button, row, text.get());
  EXPECT_EQ(button->getAssociatedLevelIndex(), 0);
}

TEST_F(GMapLocationButtonTest, TheMapsButtonsReadTheirIndexFromTheSceneFile) {
  startMapGame();
  std::string text = testing::MapSceneTest::mapSceneText();
  const std::string first = "Value=\"Level1\"/>";
  // The property is inserted straight after the first occurrence of the "Level1" value, which
  // gives only the first level button an index; the second keeps −1.
  text.insert(text.find(first) + first.size(), "<int Name=\"AssociatedLevelIndex\" Value=\"9\"/>");
  ASSERT_NE(showMap(text), nullptr);
  EXPECT_EQ(levelButton(0)->getAssociatedLevelIndex(), 9);
  EXPECT_EQ(levelButton(1)->getAssociatedLevelIndex(), -1);
}

}  // namespace
}  // namespace plimova
