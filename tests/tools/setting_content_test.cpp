#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/device/content/CContentManager.h"
#include "engine/device/content/CContentProcessorsManager.h"
#include "engine/device/core/CDeviceParameters.h"
#include "engine/device/files/CFilesManager.h"
#include "engine/device/files/IReadableFile.h"
#include "engine/device/files/IXmlStreamReader.h"
#include "engine/device/profiles/CDictionary.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/foundation/RefCounted.h"
#include "engine/scene/BaseNode.h"
#include "engine/scene/CEngineServices.h"
#include "engine/scene/ControlNode.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "engine/video/CNullDriver.h"
#include "engine/video/CSoftwareImage.h"
#include "engine/widgets/SpriteNode.h"
#include "game/content/GContentContract.h"
#include "game/level/GGameLevelScene.h"
#include "game/level/GLocationNode.h"
#include "game/level/LevelNodeClasses.h"
#include "game/level/UpgradesConfiguration.h"
#include "game/level/WalkGridFile.h"
#include "tests/support/FakeDriverTexture.h"

namespace plimova {
// Named: the tests of this folder share unity files.
namespace setting_content {

using namespace yvo;

WString wide(const std::string& text) {
  std::u16string units(text.begin(), text.end());
  return WString(units.c_str());
}

int32_t nameId(const std::string& name) {
  return NameRegistry::intern(String(name.c_str()));
}

std::string nameText(int32_t id) {
  return NameRegistry::getName(id).c_str();
}

// The sprites of a subtree whose picture the loaded atlases did not give, by path.
void spritesWithoutImage(BaseNode* node, const std::string& path, std::vector<std::string>& out) {
  if (auto* sprite = kind_cast<SpriteNode>(node)) {
    if (!sprite->getAtlasTexture()) out.push_back(path);
  }
  for (uint32_t i = 0; i < node->getChildCount(); ++i) {
    BaseNode* child = node->getChild(i);
    spritesWithoutImage(child, path + "/" + nameText(child->getName()), out);
  }
}

// The null driver makes no textures, and an atlas without its sheet's texture gives no
// pictures: this one makes a texture of every sheet's size.
class SheetDriver : public CNullDriver {
 public:
  explicit SheetDriver(IFilesManager* files) : CNullDriver(CDeviceParameters(), files) {}
  IDriverTexture* createTextureFromImage(CSoftwareImage* image) override {
    return image ? new test::FakeDriverTexture(image->getColorFormat(), image->getWidth(),
                                               image->getHeight())
                 : nullptr;
  }
};

struct Setting {
  int32_t number;
  int32_t firstLevel;
};

// Each setting loaded as the level loading reads it, from the built content: its atlas, its
// template collection, its level scene with the walk grid beside it, and both upgrade files.
class SettingContentTest : public ::testing::TestWithParam<Setting> {
 protected:
  void SetUp() override {
    static const bool registered =
        registerLevelNodeClasses(*CEngineServices::getInstance()->getNodeFactory());
    (void)registered;
    files = RefPointer<CFilesManager>::adopt(new CFilesManager());
    ASSERT_NE(files->mountArchive(wide(YVO_ASSETS_DIR), nullptr), nullptr);
    video = RefPointer<CNullDriver>::adopt(new SheetDriver(files.get()));
    processors = RefPointer<CContentProcessorsManager>::adopt(new CContentProcessorsManager(
        video.get(), nullptr, files.get(), CEngineServices::getInstance()->getNodeFactory()));
    content = RefPointer<CContentManager>::adopt(
        new CContentManager(video.get(), files.get(), processors.get()));
    folder = std::string(content::kSettingFolderPrefix) + std::to_string(GetParam().number) + "/";
    // The atlases the intro keeps, then the setting's own, before any scene names a picture.
    for (const std::string& atlas :
         {std::string("atlases/Characters.xml"), std::string("atlases/Locations.xml"),
          "atlases/Setting" + std::to_string(GetParam().number) + ".xml"}) {
      auto loaded = load(kContentTypeAtlasCollection, atlas);
      ASSERT_TRUE(loaded) << atlas;
      kept.push_back(loaded);
    }
    templates = RefPointer<TemplateCollectionNode>::retain(
        kind_cast<TemplateCollectionNode>(scene(folder + "TemplateCollection.zscn").get()));
    ASSERT_TRUE(templates) << folder << "TemplateCollection.zscn";
  }

  void TearDown() override {
    templates = nullptr;
    kept.clear();
    content = nullptr;
    processors = nullptr;
    video = nullptr;
  }

  RefPointer<IContent> load(ContentTypeCode type, const std::string& path) {
    return RefPointer<IContent>::adopt(content->load(type, wide(path), false));
  }

  RefPointer<BaseNode> scene(const std::string& path) {
    auto loaded = load(BaseNode::kContentType, path);
    return RefPointer<BaseNode>::retain(dynamic_cast<BaseNode*>(loaded.get()));
  }

  RefPointer<UpgradesConfiguration> upgrades(const char* file) {
    auto result = RefPointer<UpgradesConfiguration>::adopt(new UpgradesConfiguration());
    IXmlStreamReader* reader = files->openXmlReaderAt(wide(folder + file));
    if (!reader) return nullptr;
    result->load(*reader);
    reader->release();
    return result;
  }

  RefPointer<CFilesManager> files;
  RefPointer<CNullDriver> video;
  RefPointer<CContentProcessorsManager> processors;
  RefPointer<CContentManager> content;
  std::vector<RefPointer<IContent>> kept;
  RefPointer<TemplateCollectionNode> templates;
  std::string folder;
};

// Every step of both upgrade files belongs to the setting's act, and every Type it installs
// in a place or as the heroine has a template drawn from the loaded atlases and a walk area.
TEST_P(SettingContentTest, EveryUpgradeTypeHasItsTemplateAndWalkArea) {
  WalkGridFile grid;
  auto file = RefPointer<IReadableFile>::adopt(files->openReadFile(wide(folder + "wgrid.bin")));
  ASSERT_TRUE(file);
  ASSERT_EQ(grid.read(*file), WalkGridFile::kReadWhole);
  for (const char* name : {"Upgrades.xml", "UpgradesEasy.xml"}) {
    SCOPED_TRACE(name);
    auto table = upgrades(name);
    ASSERT_TRUE(table);
    const auto& levels = table->getLevels();
    ASSERT_EQ(levels.size(), 10u);
    std::set<std::string> envTypes;
    for (uint32_t l = 0; l < levels.size(); ++l) {
      EXPECT_EQ(levels[l].index, GetParam().firstLevel + static_cast<int32_t>(l));
      for (const auto* group : {&levels[l].locations, &levels[l].staff}) {
        for (uint32_t i = 0; i < group->size(); ++i) {
          const UpgradeStep* step = (*group)[i].get();
          if (step->type == -1) continue;
          const std::string type = nameText(step->type);
          SCOPED_TRACE(type);
          BaseNode* look = templates->findTemplate(step->type);
          ASSERT_NE(look, nullptr);
          std::vector<std::string> blank;
          spritesWithoutImage(look, type, blank);
          for (const std::string& path : blank) ADD_FAILURE() << path << " has no picture";
          if (group == &levels[l].locations) {
            EXPECT_NE(grid.findArea(step->type), nullptr);
          }
        }
      }
      for (uint32_t i = 0; i < levels[l].env.size(); ++i) {
        if (levels[l].env[i]->type != -1) envTypes.insert(nameText(levels[l].env[i]->type));
      }
    }
    EXPECT_EQ(envTypes.size(), 6u);
  }
}

// The level scene holds every place of the club, its own picture, and under "Bg" the decor of
// every environment Type the shop sells with the states the shop and the level start on it.
TEST_P(SettingContentTest, LevelSceneHoldsEveryPlaceAndEveryEnvironmentState) {
  RefPointer<BaseNode> root = scene(folder + "Level.zscn");
  auto* level = kind_cast<GGameLevelScene>(root.get());
  ASSERT_NE(level, nullptr);
  EXPECT_TRUE(level->loadWalkGrid(wide(folder)));
  BaseNode* places = level->findChildByName(nameId(content::kLocationsNode), 1);
  ASSERT_NE(places, nullptr);
  for (const char* name : {"DancePad1", "DancePad2", "DancePad3", "DancePad4", "WaterBar",
                           "TowelShelf", "RecycleBin"}) {
    SCOPED_TRACE(name);
    auto* place = kind_cast<GLocationNode>(places->findChildByName(nameId(name), 1));
    ASSERT_NE(place, nullptr);
    // A place the club starts with names its template; the shop's pads get theirs when bought.
    if (place->getTemplateName() != -1) {
      EXPECT_NE(templates->findTemplate(place->getTemplateName()), nullptr);
    }
  }
  BaseNode* bg = level->findChildByName(nameId("Bg"), 1);
  ASSERT_NE(bg, nullptr);
  auto* picture = kind_cast<SpriteNode>(bg->findChildByName(nameId("Studio"), 1));
  ASSERT_NE(picture, nullptr);
  EXPECT_NE(picture->getAtlasTexture(), nullptr);

  auto table = upgrades("Upgrades.xml");
  ASSERT_TRUE(table);
  int32_t checked = 0;
  for (const UpgradeLevel& step : table->getLevels()) {
    for (uint32_t i = 0; i < step.env.size(); ++i) {
      if (step.env[i]->type == -1) continue;
      const std::string type = nameText(step.env[i]->type);
      SCOPED_TRACE(type);
      ++checked;
      for (const char* suffix : {"", "Show", "Hide", "HideBought"}) {
        EXPECT_NE(bg->getState(nameId(type + suffix)), nullptr) << type << suffix;
      }
      EXPECT_NE(bg->getState(nameId(nameText(step.env[i]->name) + "Back")), nullptr);
      BaseNode* decor = bg->findChildByName(step.env[i]->type, 1);
      ASSERT_NE(decor, nullptr);
      EXPECT_GT(decor->getChildCount(), 0u);
      std::vector<std::string> blank;
      spritesWithoutImage(decor, type, blank);
      for (const std::string& path : blank) ADD_FAILURE() << path << " has no picture";
    }
  }
  EXPECT_EQ(checked, 6);
}

// Every offer of the setting's shop has its icon where the shop looks for it (the setting's own
// for the pad and the environment, the shared one else) and its name and "_Info" text.
TEST_P(SettingContentTest, EveryOfferHasItsIconAndTexts) {
  auto dictionary = RefPointer<CDictionary>::adopt(new CDictionary());
  IXmlStreamReader* reader = files->openXmlReaderAt(wide(content::kDictionaryPath));
  ASSERT_NE(reader, nullptr);
  dictionary->load(reader);
  reader->release();
  const std::string number = std::to_string(GetParam().number);
  auto table = upgrades("Upgrades.xml");
  ASSERT_TRUE(table);
  int32_t offers = 0;
  for (const UpgradeLevel& level : table->getLevels()) {
    for (const auto* group : {&level.locations, &level.staff, &level.env}) {
      for (uint32_t i = 0; i < group->size(); ++i) {
        const UpgradeStep* step = (*group)[i].get();
        if (step->type == -1 || step->price <= 0) continue;
        ++offers;
        const std::string type = nameText(step->type);
        SCOPED_TRACE(type);
        std::string icon = type + ".png";
        if (group == &level.env) icon = "S" + number + type + ".png";
        if (type == content::kShopPadType) icon = type + "_s" + number + ".png";
        EXPECT_TRUE(std::filesystem::is_regular_file(std::string(YVO_ASSETS_DIR) + "/" +
                                                     content::kShopIconFolder + icon))
            << icon;
        for (const std::string& key : {type, type + content::kShopInfoSuffix}) {
          const WString text = dictionary->getText(String(key.c_str()));
          EXPECT_FALSE(text == wide("%" + key + "%")) << key;
        }
      }
    }
  }
  // Every act sells fourteen steps; the later clubs add their worker and club items (the gym
  // its coach and two boomboxes, the hall its masseur and two queue boxes, the pier two of each
  // and its faster pair of sandwich machines).
  const int32_t kExtraOffers[] = {0, 0, 3, 3, 5};
  EXPECT_EQ(offers, 14 + kExtraOffers[GetParam().number]);
}

// The easier player's file sells the same steps at a fifth off, rounded to whole money.
TEST_P(SettingContentTest, EasyPricesAreAFifthLower) {
  auto standard = upgrades("Upgrades.xml");
  auto easy = upgrades("UpgradesEasy.xml");
  ASSERT_TRUE(standard && easy);
  ASSERT_EQ(standard->getLevels().size(), easy->getLevels().size());
  for (uint32_t l = 0; l < standard->getLevels().size(); ++l) {
    const UpgradeLevel& a = standard->getLevels()[l];
    const UpgradeLevel& b = easy->getLevels()[l];
    const std::pair<const Array<RefPointer<UpgradeStep>>*, const Array<RefPointer<UpgradeStep>>*>
        groups[] = {{&a.locations, &b.locations}, {&a.staff, &b.staff}, {&a.env, &b.env}};
    for (const auto& group : groups) {
      ASSERT_EQ(group.first->size(), group.second->size());
      for (uint32_t i = 0; i < group.first->size(); ++i) {
        const UpgradeStep& hard = *(*group.first)[i];
        const UpgradeStep& soft = *(*group.second)[i];
        SCOPED_TRACE(nameText(hard.name));
        EXPECT_EQ(soft.type, hard.type);
        EXPECT_EQ(soft.price, static_cast<int32_t>(std::lround(hard.price * 0.8)));
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Settings, SettingContentTest,
                         ::testing::Values(Setting{1, 1}, Setting{2, 12}, Setting{3, 23},
                                           Setting{4, 34}),
                         [](const ::testing::TestParamInfo<Setting>& info) {
                           return "Setting" + std::to_string(info.param.number);
                         });

// A later club costs more to fit out: each act's offers together cost more than the act's
// before.
TEST(SettingContent, EachActsOffersCostMoreThanTheActBefore) {
  auto files = RefPointer<CFilesManager>::adopt(new CFilesManager());
  ASSERT_NE(files->mountArchive(wide(YVO_ASSETS_DIR), nullptr), nullptr);
  int32_t before = 0;
  for (int32_t setting = 1; setting <= 4; ++setting) {
    SCOPED_TRACE(setting);
    auto table = RefPointer<UpgradesConfiguration>::adopt(new UpgradesConfiguration());
    IXmlStreamReader* reader = files->openXmlReaderAt(wide(
        std::string(content::kSettingFolderPrefix) + std::to_string(setting) + "/Upgrades.xml"));
    ASSERT_NE(reader, nullptr);
    table->load(*reader);
    reader->release();
    int32_t total = 0;
    for (const UpgradeLevel& level : table->getLevels()) {
      for (const auto* group : {&level.locations, &level.staff, &level.env}) {
        for (uint32_t i = 0; i < group->size(); ++i) total += (*group)[i]->price;
      }
    }
    EXPECT_GT(total, before);
    before = total;
  }
}

}  // namespace setting_content
}  // namespace plimova
