// The real application over the fake window system with an active player, the game's classes
// registered and a plain scene at the bottom of the UI stack, so menu scenes can be opened
// from fixture files over it and driven with events.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/audio/CSoundCuePlayer.h"
#include "engine/device/content/CContentManager.h"
#include "engine/device/core/CEventInput.h"
#include "engine/device/profiles/CProfile.h"
#include "engine/device/profiles/CProfileManager.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/scene/CEngineServices.h"
#include "engine/scene/CEventNode.h"
#include "engine/scene/NodeFactory.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneNode.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "game/program/GameClassRegistry.h"
#include "tests/support/FakeSceneHost.h"
#include "tests/support/RecordingSound.h"
#include "tests/support/ShellTestRig.h"

namespace plimova {
namespace testing {

class MenuSceneTest : public ShellTest {
 protected:
  static int32_t nameOf(const char* text) { return yvo::NameRegistry::intern(yvo::String(text)); }

  // A scene node element of the fixture files: type, name and children.
  static std::string node(const std::string& type, const std::string& name,
                          const std::string& children = "", const std::string& states = "") {
    std::string text = "<SceneNode Type=\"" + type +
                       "\"><Properties><string Name=\"Name\" Value=\"" + name + "\"/></Properties>";
    if (!states.empty()) text += "<States>" + states + "</States>";
    return text + children + "</SceneNode>";
  }

  // A state that lasts `ms` milliseconds (a tint that does not change).
  static std::string timedState(const std::string& name, int32_t ms) {
    return "<State Name=\"" + name +
           "\"><Animator Type=\"KeyFrame\"><Properties><color Name=\"TintColor\" "
           "Value=\"FFFFFFFF\"/></Properties><KeyFrame t=\"0\" Value0=\"FFFFFFFF\"/><KeyFrame "
           "t=\"" +
           std::to_string(ms) + "\" i=\"0\" Value0=\"FFFFFFFF\"/></Animator></State>";
  }

  MenuSceneTest() { writeAsset("scenes/LogosScene.zscn", "<SceneNode Type=\"SceneNode\"/>"); }
  ~MenuSceneTest() override {
    for (auto& watched : watched_) watched.first->removePreHandler(watched.second);
    watched_.clear();
    stop();
  }

  // Starts the game with the game's classes known and no player.
  void startGame() {
    ASSERT_TRUE(startWithGameClasses());
    sounds = device()->getSoundCuePlayer();
  }
  // Starts the game with player "Ann" active.
  void startWithPlayer() {
    startGame();
    player = addActivePlayer();
    ASSERT_NE(player, nullptr);
  }
  // The player file's text, whatever its encoding.
  std::string profileText() const {
    std::ifstream file(userDataFolder() + "/profile.dat", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    text.erase(std::remove(text.begin(), text.end(), '\0'), text.end());
    return text;
  }

  // The UI manager's template collection from a fixture file.
  void useTemplates(const std::string& templates) {
    writeAsset("scenes/Templates.zscn",
               "<SceneNode Type=\"TemplateCollectionNode\">" + templates + "</SceneNode>");
    auto content = yvo::RefPointer<yvo::IContent>::adopt(app_->getContentManager()->load(
        yvo::kContentTypeSceneNode, u"scenes/Templates.zscn", true));
    ASSERT_TRUE(content && content->getTypeCode() == yvo::kContentTypeSceneNode);
    auto* root = static_cast<yvo::BaseNode*>(content.get());
    ASSERT_TRUE(root->isKindOf(yvo::TemplateCollectionNode::kTypeId));
    ui()->setTemplateCollection(static_cast<yvo::TemplateCollectionNode*>(root));
  }

  yvo::SceneManager* ui() const { return app_->getUiSceneManager(); }
  yvo::SceneNode* top() const { return ui()->getTopScene(); }

  // Shows the scene over the top one and lets its arrival end.
  template <typename Scene>
  Scene* open(const std::string& path, const std::string& text, bool keepBelowVisible = true) {
    writeAsset(path, text);
    yvo::SceneNode* shown = top()->showModalFromFile(yvo::WString(path.c_str()), keepBelowVisible);
    frames(5);
    return shown && shown->isKindOf(Scene::kTypeId) ? static_cast<Scene*>(shown) : nullptr;
  }

  // Records what reaches the node's own handling; the node is kept until the test ends.
  yvo::testing::EventRecorder& watch(yvo::BaseNode* target) {
    recorders_.emplace_back();
    target->addPreHandler(&recorders_.back());
    watched_.emplace_back(yvo::RefPointer<yvo::BaseNode>::retain(target), &recorders_.back());
    return recorders_.back();
  }
  // The states the node began, in order.
  static std::vector<int32_t> begunStates(const yvo::testing::EventRecorder& recorder) {
    std::vector<int32_t> states;
    for (const auto& seen : recorder.of(yvo::CEventNodeStateBegin::kTypeId)) {
      states.push_back(seen.stateId);
    }
    return states;
  }

  // The navigation states ("Nav…") the node began, by name, in order.
  static std::vector<std::string> navigationStates(const yvo::testing::EventRecorder& recorder) {
    std::vector<std::string> names;
    for (int32_t id : begunStates(recorder)) {
      const std::string name = yvo::NameRegistry::getName(id).c_str();
      if (name.rfind("Nav", 0) == 0) names.push_back(name);
    }
    return names;
  }

  static bool click(yvo::BaseNode* scene, yvo::BaseNode* control) {
    yvo::CEventNodeClickFinishedNotify event(control);
    return scene->onEvent(&event);
  }
  static bool keyUp(yvo::BaseNode* scene, int32_t virtualKey) {
    yvo::CEventInputKeyUp event(0, virtualKey, false, false);
    return scene->onEvent(&event);
  }

  // A cue of a recording sound in the group.
  void addCue(const char* name, int32_t id, int32_t group = 0) {
    const std::string path = std::string(name) + ".wav";
    soundContent.addSound(path.c_str(), id);
    yvo::CSoundCue* cue = yvo::testing::readCue("<SoundCue GroupID='" + std::to_string(group) +
                                                    "'><Sound Filename='" + path + "'/></SoundCue>",
                                                name, &soundContent);
    sounds->addCue(cue);
    cue->release();
  }
  int32_t starts(int32_t id) const {
    return static_cast<int32_t>(
        std::count(soundContent.board->starts.begin(), soundContent.board->starts.end(), id));
  }

  yvo::testing::SoundContentManager soundContent;
  yvo::CProfile* player = nullptr;
  yvo::CSoundCuePlayer* sounds = nullptr;

 private:
  std::deque<yvo::testing::EventRecorder> recorders_;
  std::vector<std::pair<yvo::RefPointer<yvo::BaseNode>, yvo::IEventTarget*>> watched_;
};

}  // namespace testing
}  // namespace plimova
