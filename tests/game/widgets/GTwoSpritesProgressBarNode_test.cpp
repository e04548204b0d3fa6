/*
 * Tests GTwoSpritesProgressBarNode, a bar that owns two ghost sprite children, "_Texture1" and
 * "_Texture2". The second picture covers the filled part and the first covers the rest. In a bar
 * wider than tall the cut runs left to right; in a taller bar the second picture fills from the
 * bottom. Each sprite gets a position, bounds and image pivot so that its slice of a full-size
 * picture lines up with the bar. Layout happens when a value is set and the first picture is
 * present; pictures read from a property bag wait for the next value.
 */
#include "game/widgets/GTwoSpritesProgressBarNode.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/device/content/CImageTexture.h"
#include "engine/device/files/CVirtualFile.h"
#include "engine/device/files/CXmlStreamWriter.h"
#include "engine/foundation/CPropertyBag.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/widgets/CAtlasTexture.h"
#include "engine/widgets/SpriteNode.h"
#include "tests/support/FakeDriverTexture.h"

namespace plimova {
namespace {

// A picture of its own texture, with what keeps it alive.
struct Picture {
  yvo::RefPointer<yvo::IDriverTexture> driverTexture;
  yvo::RefPointer<yvo::CImageTexture> image;
  yvo::RefPointer<yvo::CAtlasTexture> entry;
};

// The picture fills the middle half of a texture twice its size.
Picture makePicture(int32_t width, int32_t height) {
  // The atlas entry spans the texture's middle half (0.25 to 0.75), so a texture twice the size
  // gives a picture of exactly width by height.
  Picture picture;
  picture.driverTexture = yvo::RefPointer<yvo::IDriverTexture>::adopt(
      new yvo::test::FakeDriverTexture(yvo::A8R8G8B8, width * 2, height * 2));
  picture.image = yvo::RefPointer<yvo::CImageTexture>::adopt(
      new yvo::CImageTexture(yvo::NodeCreationContext(), u"bar.png", picture.driverTexture.get()));
  picture.entry = yvo::RefPointer<yvo::CAtlasTexture>::adopt(new yvo::CAtlasTexture(
      yvo::NodeCreationContext(), picture.image.get(), yvo::FloatRect{0.25f, 0.25f, 0.75f, 0.75f},
      yvo::Vector2d(), yvo::Vector2d()));
  return picture;
}

class GTwoSpritesProgressBarNodeTest : public ::testing::Test {
 protected:
  // A bar of the size showing two pictures of that size.
  void makeBar(float width, float height) {
    first_ = makePicture(static_cast<int32_t>(width), static_cast<int32_t>(height));
    second_ = makePicture(static_cast<int32_t>(width), static_cast<int32_t>(height));
    bar_ = yvo::RefPointer<GTwoSpritesProgressBarNode>::adopt(
        new GTwoSpritesProgressBarNode(yvo::NodeCreationContext()));
    // The bounds are set before the pictures because the layout cuts against them.
    bar_->setBounds(yvo::Vector3d(width, height, 0.0f));
    bar_->setAtlasTexture1(first_.entry.get());
    bar_->setAtlasTexture2(second_.entry.get());
  }

  static void expectSprite(const yvo::SpriteNode* sprite, float x, float y, float width,
                           float height, float pivotX, float pivotY) {
    EXPECT_FLOAT_EQ(sprite->getPosition().x, x);
    EXPECT_FLOAT_EQ(sprite->getPosition().y, y);
    EXPECT_FLOAT_EQ(sprite->getBounds().x, width);
    EXPECT_FLOAT_EQ(sprite->getBounds().y, height);
    EXPECT_FLOAT_EQ(sprite->getImagePivotPoint().x, pivotX);
    EXPECT_FLOAT_EQ(sprite->getImagePivotPoint().y, pivotY);
    EXPECT_TRUE(sprite->isTransformDirty());
  }

  Picture first_;
  Picture second_;
  yvo::RefPointer<GTwoSpritesProgressBarNode> bar_;
};

TEST_F(GTwoSpritesProgressBarNodeTest, KindNameAndItsTwoGhostSprites) {
  makeBar(200.0f, 40.0f);
  // The type id and the chain of kinds it answers to are fixed numbers that a kind check relies
  // on; 1125 is not one of them.
  EXPECT_EQ(bar_->getTypeId(), 1126);
  for (int32_t kind : {1126, 14, 5, 0}) EXPECT_TRUE(bar_->isKindOf(kind)) << kind;
  EXPECT_FALSE(bar_->isKindOf(1125));
  EXPECT_EQ(bar_->getClassName(), u"GTwoSpritesProgressBarNode");
  const yvo::SpriteNode* sprites[] = {bar_->getFirstSprite(), bar_->getSecondSprite()};
  const char* names[] = {"_Texture1", "_Texture2"};
  for (int32_t i = 0; i < 2; ++i) {
    ASSERT_NE(sprites[i], nullptr);
    EXPECT_EQ(sprites[i]->getName(), yvo::NameRegistry::intern(yvo::String(names[i])));
    EXPECT_TRUE(sprites[i]->isGhost());
    EXPECT_EQ(sprites[i]->getParent(), bar_.get());
    // Cropping to the node lets a sprite smaller than its picture show only part of it.
    EXPECT_EQ(sprites[i]->getImageStretchX(), yvo::kImageCropToNode);
    EXPECT_EQ(sprites[i]->getImageStretchY(), yvo::kImageCropToNode);
  }
  EXPECT_EQ(bar_->getAtlasTexture1(), first_.entry.get());
  EXPECT_EQ(bar_->getAtlasTexture2(), second_.entry.get());
}

TEST_F(GTwoSpritesProgressBarNodeTest, AWideBarCutsThePicturesSideBySide) {
  makeBar(200.0f, 40.0f);
  // A value of 30 in the range cuts the 200 wide bar at 60.
  bar_->setValue(30.0f);
  // The second picture up to the value, the first beyond it.
  expectSprite(bar_->getSecondSprite(), 0.0f, 0.0f, 60.0f, 40.0f, 0.0f, 0.0f);
  // The first sprite starts at 60 with an image pivot of 60, so it shows its picture from 60
  // onward and not from its own left edge.
  expectSprite(bar_->getFirstSprite(), 60.0f, 0.0f, 140.0f, 40.0f, 60.0f, 0.0f);
}

TEST_F(GTwoSpritesProgressBarNodeTest, ATallBarFillsFromTheBottom) {
  makeBar(40.0f, 200.0f);
  bar_->setValue(30.0f);
  // In a tall bar, the first picture keeps the top 140 and the second fills the bottom 60, with a
  // pivot of 140 to line the slice up.
  expectSprite(bar_->getFirstSprite(), 0.0f, 0.0f, 40.0f, 140.0f, 0.0f, 0.0f);
  expectSprite(bar_->getSecondSprite(), 0.0f, 140.0f, 40.0f, 60.0f, 0.0f, 140.0f);
}

TEST_F(GTwoSpritesProgressBarNodeTest, TheRangeSetsTheCut) {
  struct Case {
    float min, max, value, secondWidth;
  };
  const Case cases[] = {
      {0.0f, 100.0f, 0.0f, 0.0f},
      {0.0f, 100.0f, 100.0f, 200.0f},
      {1000.0f, 2000.0f, 1500.0f, 100.0f},
  };
  for (const Case& c : cases) {
    makeBar(200.0f, 40.0f);
    // The maximum is set first so that the minimum of 1000 is never above it.
    bar_->setMaxValue(c.max);
    bar_->setMinValue(c.min);
    bar_->setValue(c.value);
    SCOPED_TRACE(c.value);
    EXPECT_FLOAT_EQ(bar_->getSecondSprite()->getBounds().x, c.secondWidth);
    EXPECT_FLOAT_EQ(bar_->getFirstSprite()->getPosition().x, c.secondWidth);
    EXPECT_FLOAT_EQ(bar_->getFirstSprite()->getBounds().x, 200.0f - c.secondWidth);
  }
}

TEST_F(GTwoSpritesProgressBarNodeTest, AnEmptyRangeShowsOnlyTheFirstPicture) {
  makeBar(200.0f, 40.0f);
  // Scene files may hold any range: a bag stores it as it is.
  yvo::CPropertyBag bag;
  bag.addFloat("MinValue", 50.0f);
  bag.addFloat("MaxValue", 50.0f);
  bag.addFloat("Value", 50.0f);
  bar_->setProperties(bag);
  // Setting the first picture lays the bar out with the values the bag brought in.
  bar_->setAtlasTexture1(first_.entry.get());
  // An empty range gives no filled part at all.
  EXPECT_FLOAT_EQ(bar_->getSecondSprite()->getBounds().x, 0.0f);
  EXPECT_FLOAT_EQ(bar_->getFirstSprite()->getBounds().x, 200.0f);
}

TEST_F(GTwoSpritesProgressBarNodeTest, NothingIsLaidOutWithoutTheFirstPicture) {
  makeBar(200.0f, 40.0f);
  bar_->setValue(30.0f);
  bar_->setAtlasTexture1(nullptr);
  // Without the first picture this value lays nothing out, so the sprites keep the cut from 30, at
  // 60.
  bar_->setValue(80.0f);
  EXPECT_FLOAT_EQ(bar_->getSecondSprite()->getBounds().x, 60.0f);
  EXPECT_FLOAT_EQ(bar_->getFirstSprite()->getPosition().x, 60.0f);
}

TEST_F(GTwoSpritesProgressBarNodeTest, ACloneHasItsOwnSpritesWithTheSamePictures) {
  makeBar(200.0f, 40.0f);
  bar_->setValue(30.0f);
  // A clone without a parent is owned only by this pointer.
  auto copy = yvo::RefPointer<yvo::BaseNode>::adopt(bar_->clone(nullptr, nullptr));
  auto* clone = yvo::kind_cast<GTwoSpritesProgressBarNode>(copy.get());
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->getChildCount(), bar_->getChildCount());
  // The clone builds its own sprites but shares the atlas entries and the last cut.
  EXPECT_NE(clone->getFirstSprite(), bar_->getFirstSprite());
  EXPECT_EQ(clone->getFirstSprite()->getParent(), clone);
  EXPECT_EQ(clone->getAtlasTexture1(), first_.entry.get());
  EXPECT_EQ(clone->getAtlasTexture2(), second_.entry.get());
  EXPECT_FLOAT_EQ(clone->getSecondSprite()->getBounds().x, 60.0f);
}

TEST_F(GTwoSpritesProgressBarNodeTest, SavingWritesThePicturesButNotTheSprites) {
  makeBar(200.0f, 40.0f);
  auto file = yvo::RefPointer<yvo::CVirtualFile>::adopt(new yvo::CVirtualFile(u"bar.zscn", 256));
  {
    auto writer =
        yvo::RefPointer<yvo::CXmlStreamWriter>::adopt(new yvo::CXmlStreamWriter(file.get()));
    ASSERT_TRUE(bar_->writeToXml(writer.get()));
  }
  // The file holds UTF-16 units. Narrowing each unit is enough here because every searched name is
  // plain ASCII.
  std::u16string units(static_cast<size_t>(file->getSize()) / 2, u'\0');
  file->seek(0);
  file->read(&units[0], file->getSize());
  const std::string text(units.begin(), units.end());
  // The ghost sprites are left out of the saved file; only the two picture properties are written.
  EXPECT_EQ(text.find("_Texture1"), std::string::npos);
  EXPECT_EQ(text.find("_Texture2"), std::string::npos);
  EXPECT_EQ(text.find("SpriteNode"), std::string::npos);
  EXPECT_NE(text.find("AtlasTexture1"), std::string::npos);
  EXPECT_NE(text.find("AtlasTexture2"), std::string::npos);
}

TEST_F(GTwoSpritesProgressBarNodeTest, PicturesReadFromABagWaitForTheNextValue) {
  makeBar(200.0f, 40.0f);
  auto bar = yvo::RefPointer<GTwoSpritesProgressBarNode>::adopt(
      new GTwoSpritesProgressBarNode(yvo::NodeCreationContext()));
  bar->setBounds(yvo::Vector3d(200.0f, 40.0f, 0.0f));
  yvo::CPropertyBag bag;
  // A bag from one bar carries both pictures to the other.
  bar_->getProperties(bag);
  bar->setProperties(bag);
  EXPECT_EQ(bar->getAtlasTexture1(), first_.entry.get());
  EXPECT_EQ(bar->getAtlasTexture2(), second_.entry.get());
  // Reading the bag lays nothing out, so the pivot has not reached 100 yet.
  EXPECT_NE(bar->getFirstSprite()->getImagePivotPoint().x, 100.0f);
  bar->setValue(50.0f);
  // A value of 50 cuts the 200 wide bar at 100.
  EXPECT_FLOAT_EQ(bar->getFirstSprite()->getImagePivotPoint().x, 100.0f);
  EXPECT_FLOAT_EQ(bar->getSecondSprite()->getBounds().x, 100.0f);
}

}  // namespace
}  // namespace plimova
