// The map scene over a running headless game, from fixture files: ten level buttons, four act
// buttons, the four walker layers, the path files and the walker templates, so the map's
// walkers, star flight, tutorial and developer keys can be driven directly.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/foundation/CRandom.h"
#include "engine/scene/CEngineServices.h"
#include "game/app/GApplication.h"
#include "game/map/GMapPathCollection.h"
#include "game/map/GMapScene.h"
#include "tests/support/MenuSceneTestRig.h"

namespace plimova {
namespace testing {

class MapSceneFixture : public MenuSceneTest {
 protected:
  // A state that runs long enough that no test sees it end.
  static constexpr int32_t kLongStateMs = 100000;

  MapSceneFixture() { GApplication::resetDebugModeForTests(); }
  ~MapSceneFixture() override { GApplication::resetDebugModeForTests(); }

  static yvo::CRandom& random() { return *yvo::CEngineServices::getInstance()->getRandom(); }

  // A straight horizontal path without spreads, so walking it draws no random numbers.
  static std::string straightPath(float y, float length = 10000.0f) {
    return "<Path><p p=\"0;" + std::to_string(y) + "\"/><p p=\"" + std::to_string(length) + ";" +
           std::to_string(y) + "\"/></Path>";
  }
  static std::string pathFile(int32_t count, float firstY) {
    std::string paths;
    for (int32_t i = 0; i < count; ++i) paths += straightPath(firstY + 10.0f * i);
    return "<Paths>" + paths + "</Paths>";
  }
  // Paths: two for cars and scooters, one for the airplane, three for pedestrians.
  void writePathFiles(int32_t humanPaths = 3) {
    writeAsset("scenes/MapCarPaths.xml", pathFile(2, 400.0f));
    writeAsset("scenes/MapScooterPaths.xml", pathFile(2, 600.0f));
    writeAsset("scenes/MapPlanePaths.xml", pathFile(1, 50.0f));
    writeAsset("scenes/MapHumanPaths.xml", pathFile(humanPaths, 300.0f));
  }

  // A hidden template of the class, as the template collection holds the walkers.
  static std::string walkerTemplate(const std::string& type, const std::string& name) {
    return "<SceneNode Type=\"" + type + "\"><Properties><string Name=\"Name\" Value=\"" + name +
           "\"/><bool Name=\"Visible\" Value=\"false\"/></Properties></SceneNode>";
  }
  static std::string buttonTemplate(const std::string& name) {
    return node("ControlNode", name,
                node("SpriteNode", "Star", "", timedState("Appear", kLongStateMs)));
  }
  // The level button looks and the walkers; `skip` names templates left out.
  static std::string mapTemplates(const std::vector<std::string>& skip = {},
                                  const std::string& extra = "") {
    auto wanted = [&skip](const std::string& name) {
      for (const std::string& s : skip) {
        if (s == name) return false;
      }
      return true;
    };
    std::string text = buttonTemplate("MapButton") + buttonTemplate("MapButtonCurrent") +
                       node("BaseNode", "TutorialWindow", node("TextNode", "Text")) + extra;
    for (int32_t i = 1; i <= 6; ++i) {
      const std::string name = "Human" + std::to_string(i);
      if (wanted(name)) text += walkerTemplate("GPedestrianNode", name);
    }
    for (const char* name : {"MapScooter1", "MapScooter2"}) {
      if (wanted(name)) text += walkerTemplate("GScooterNode", name);
    }
    if (wanted("MapAirplane")) text += walkerTemplate("GPlaneNode", "MapAirplane");
    for (const char* name : {"MapCar1", "MapCar2", "MapCar3"}) {
      if (wanted(name)) text += walkerTemplate("GCarNode", name);
    }
    return text;
  }

  static std::string mapSceneText(int32_t levelButtons = 10) {
    std::string buttons;
    for (int32_t i = 0; i < levelButtons; ++i) {
      buttons +=
          "<SceneNode Type=\"GMapLocationButton\"><Properties><string Name=\"Name\" "
          "Value=\"Level" +
          std::to_string(i + 1) +
          "\"/><string Name=\"TemplateName\" Value=\"MapButton\"/></Properties>"
          "</SceneNode>";
    }
    std::string acts;
    for (int32_t i = 0; i < 4; ++i) acts += node("ButtonNode", "Act" + std::to_string(i + 1));
    const std::string layers = node("BaseNode", "Sea") + node("BaseNode", "Birds") +
                               node("BaseNode", "Human") + node("BaseNode", "Cars");
    const std::string scene = node("BaseNode", "Bg", layers) +
                              node("BaseNode", "LevelButtons", buttons) +
                              node("BaseNode", "ActButtons", acts) + node("BaseNode", "Hint") +
                              node("BaseNode", "Effects") + node("ButtonNode", "PlayButton") +
                              node("ButtonNode", "BackButton");
    return "<SceneNode Type=\"GMapScene\">" + node("ControlNode", "Scene", scene) + "</SceneNode>";
  }

  // The game with player "Ann", the templates and path files, and the map shown over the
  // bottom scene; its arrival has run, its first update has not.
  void showMap(const std::vector<std::string>& skipTemplates = {}, int32_t levelButtons = 10,
               const std::string& extraTemplates = "") {
    startWithPlayer();
    useTemplates(mapTemplates(skipTemplates, extraTemplates));
    writeAsset("scenes/MapScene.zscn", mapSceneText(levelButtons));
    yvo::SceneNode* shown = top()->showModalFromFile(u"scenes/MapScene.zscn", false);
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(shown->isKindOf(GMapScene::kTypeId));
    map = static_cast<GMapScene*>(shown);
  }

  // The walkers the layer holds, in child order.
  static std::vector<yvo::BaseNode*> walkersOf(const yvo::BaseNode* layer) {
    std::vector<yvo::BaseNode*> walkers;
    for (uint32_t i = 0; i < layer->getChildCount(); ++i) walkers.push_back(layer->getChild(i));
    return walkers;
  }

  void typeDebugCode() {
    for (char c : std::string("wolfdawn")) {
      yvo::CEventInputKeyUp key(static_cast<char16_t>(c), c - 'a' + 'A', false, false);
      app_->OnKeyUp(&key);
    }
    ASSERT_TRUE(GApplication::isDebugMode());
  }

  GMapScene* map = nullptr;
};

}  // namespace testing
}  // namespace plimova
