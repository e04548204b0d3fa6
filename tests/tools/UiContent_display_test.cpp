#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/foundation/NameRegistry.h"
#include "engine/foundation/RefCounted.h"
#include "engine/scene/CEngineServices.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneNode.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "engine/widgets/ButtonNode.h"
#include "engine/widgets/CheckBoxNode.h"
#include "engine/widgets/EditNode.h"
#include "engine/widgets/ListNode.h"
#include "engine/widgets/MessageBoxNode.h"
#include "engine/widgets/SliderNode.h"
#include "game/content/GContentContract.h"
#include "game/menus/GSelectPlayerScene.h"
#include "tests/support/SceneTesting.h"
#include "tests/tools/SceneShotRig.h"

namespace plimova {
// Named: the tests of this folder share unity files.
namespace ui_content {

using namespace yvo;

int32_t nameOf(const std::string& name) {
  return NameRegistry::intern(String(name.c_str()));
}

BaseNode* find(BaseNode* root, const std::string& path) {
  return testing::SceneShotRig::findPath(root, path);
}

struct DepthSpan {
  float low = 0.0f;
  float high = 0.0f;
  uint32_t entries = 0;
};

// The built UI content shown the way the game shows it: the game's classes, the UI templates and
// the kit's atlas (and the map's, whose buttons draw from it), scenes on a UI scene manager
// stepped in fixed updates. The OpenGL driver gives the sprites the pictures their hit tests read.
class UiContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::SceneShotRig::registerAllGameClasses();
    rig.open({content::kMainMenuAtlasPath, content::kMapAtlasPath});
    collection = kind_cast<TemplateCollectionNode>(dynamic_cast<BaseNode*>(rig.templates.get()));
    manager = rig.manager.get();
  }

  RefPointer<IContent> load(ContentTypeCode type, const char* path) {
    return rig.load(type, path);
  }

  RefPointer<SceneNode> loadScene(const char* path) {
    auto loaded = load(BaseNode::kContentType, path);
    return RefPointer<SceneNode>::retain(
        kind_cast<SceneNode>(dynamic_cast<BaseNode*>(loaded.get())));
  }

  // Plays the scenes' time on: states run on each shown scene's own scheduler.
  void step(uint32_t ms) {
    rig.step(ms);
    manager->flushEvents(0);
  }

  RefPointer<SceneNode> show(const char* path) {
    RefPointer<SceneNode> scene = loadScene(path);
    if (!scene || !manager->setScene(scene.get())) return nullptr;
    step(1000);
    return scene;
  }

  // The depths the scene manager sorts this scene's drawing by.
  static DepthSpan depthsOf(BaseNode* scene) {
    scene->updateAbsoluteTransform();
    RenderList list;
    scene->collectRenderables(list);
    DepthSpan span;
    for (uint32_t i = 0; i < list.size(); ++i) {
      const float z = list[i].z;
      span.low = span.entries == 0 ? z : std::min(span.low, z);
      span.high = span.entries == 0 ? z : std::max(span.high, z);
      ++span.entries;
    }
    return span;
  }

  DepthSpan depthsOfScene(const char* path) {
    RefPointer<SceneNode> scene = show(path);
    EXPECT_TRUE(scene) << path;
    return scene ? depthsOf(scene.get()) : DepthSpan();
  }

  // A message box shown by the owner, its arrival played out.
  DepthSpan depthsOfMessageBox(const char* owner, const char* templateName) {
    RefPointer<SceneNode> scene = show(owner);
    if (!scene) return DepthSpan();
    Array<WString> texts;
    texts.append(WString(u"Yes"));
    texts.append(WString(u"No"));
    MessageBoxNode* box =
        scene->showMessageBox(nameOf(templateName), texts, WString(u"Title"), WString(u"Body"));
    EXPECT_NE(box, nullptr) << owner << " " << templateName;
    if (!box) return DepthSpan();
    RefPointer<MessageBoxNode> held = RefPointer<MessageBoxNode>::retain(box);
    step(1000);
    return depthsOf(box);
  }

  testing::SceneShotRig rig;
  TemplateCollectionNode* collection = nullptr;
  SceneManager* manager = nullptr;
};

// ---- every control template takes a click at its centre

enum class Kind { Button, CheckBox, Slider, Edit, List, MessageBox, None };

Kind kindOf(const std::string& name) {
  if (name.rfind("Button_", 0) == 0 || name.rfind("Options_", 0) == 0) return Kind::Button;
  if (name == "MapButton" || name == "MapButtonCurrent" || name == "MapTextButton")
    return Kind::Button;
  if (name == "CheckBoxTemplate") return Kind::CheckBox;
  if (name == "SliderTemplate") return Kind::Slider;
  if (name == "EditTemplate") return Kind::Edit;
  if (name == "PlayersListTemplate") return Kind::List;
  if (name.rfind("MessageBox", 0) == 0) return Kind::MessageBox;
  return Kind::None;
}

ControlNode* makeControl(Kind kind, const NodeCreationContext& context, BaseNode* parent) {
  ControlNode* control = nullptr;
  switch (kind) {
    case Kind::Button:
      control = new ButtonNode(context, parent, nullptr);
      break;
    case Kind::CheckBox:
      control = new CheckBoxNode(context, parent, nullptr);
      break;
    case Kind::Slider:
      control = new SliderNode(context, parent, nullptr);
      break;
    case Kind::Edit:
      control = new EditNode(context, parent, nullptr);
      break;
    case Kind::List:
      control = new ListNode(context, parent, nullptr);
      break;
    default:
      return nullptr;
  }
  control->release();  // the parent holds it
  return control;
}

// A press at the control's centre, offered to the control the way the scene offers it.
bool hitAtCentre(ControlNode* control) {
  control->updateAbsoluteTransform();
  // Nothing turns or scales on the way down: the translation is the corner.
  const Matrix4& at = control->getAbsoluteTransform();
  const Vector3d& bounds = control->getBounds();
  return yvo::testing::sendMouseDown(control, static_cast<int32_t>(at[12] + bounds.x / 2),
                                     static_cast<int32_t>(at[13] + bounds.y / 2));
}

TEST_F(UiContentTest, EveryControlTemplateIsHitAtItsCentre) {
  const NodeCreationContext context(rig.content.get(), -1);
  auto host = RefPointer<SceneNode>::adopt(new SceneNode(context, nullptr, nullptr));
  host->setBounds(Vector3d(1024.0f, 768.0f, 0.0f));
  std::vector<std::pair<std::string, ControlNode*>> controls;
  uint32_t boxes = 0;
  for (uint32_t i = 0; i < collection->getChildCount(); ++i) {
    BaseNode* tpl = collection->getChild(i);
    const std::string name = NameRegistry::getName(tpl->getName()).c_str();
    const Kind kind = kindOf(name);
    if (kind == Kind::MessageBox) ++boxes;
    ControlNode* control = makeControl(kind, context, host.get());
    if (!control) continue;
    control->setPosition(Vector3d(100.0f, 100.0f, 0.0f));
    control->setBounds(tpl->getBounds());
    control->setTemplateName(tpl->getName());
    controls.emplace_back(name, control);
  }
  // Buttons of every look and size, the kit's other controls and the map's buttons.
  EXPECT_GE(controls.size(), 18u);
  EXPECT_EQ(boxes, 2u);
  ASSERT_TRUE(manager->setScene(host.get()));
  step(500);
  for (auto& [name, control] : controls) {
    SCOPED_TRACE(name);
    if (auto* list = kind_cast<ListNode>(control)) {
      // A list takes its clicks through its cells.
      list->setItemsCount(1);
      list->setItemText(0, 0, WString(u"Velna"));
      list->updateCells();
      auto* cell = castToControlNode(list->getCell(0));
      ASSERT_NE(cell, nullptr);
      EXPECT_TRUE(hitAtCentre(cell));
      continue;
    }
    EXPECT_TRUE(hitAtCentre(control));
  }
}

TEST_F(UiContentTest, EveryMessageBoxButtonIsHitAtItsCentre) {
  for (const char* name : {"MessageBox1Button", "MessageBox2Buttons"}) {
    SCOPED_TRACE(name);
    RefPointer<SceneNode> owner = show(content::kOptionsScenePath);
    ASSERT_TRUE(owner);
    Array<WString> texts;
    texts.append(WString(u"Yes"));
    texts.append(WString(u"No"));
    MessageBoxNode* box = owner->showMessageBox(nameOf(name), texts, WString(), WString());
    ASSERT_NE(box, nullptr);
    RefPointer<MessageBoxNode> held = RefPointer<MessageBoxNode>::retain(box);
    step(1000);
    ASSERT_GT(box->getButtonCount(), 0u);
    for (uint32_t i = 0; i < box->getButtonCount(); ++i)
      EXPECT_TRUE(hitAtCentre(box->getButton(i)));
  }
}

// The buttons of the built scenes themselves, nothing over them taking the click.
TEST_F(UiContentTest, MainMenuButtonsAreHitWhereTheyAreDrawn) {
  RefPointer<SceneNode> menu = show(content::kMainMenuScenePath);
  ASSERT_TRUE(menu);
  for (const char* name : {"NewGameButton", "ChangePlayerButton", "OptionsButton", "AwardsButton",
                           "CreditsButton", "QuitButton"}) {
    SCOPED_TRACE(name);
    auto* button = castToControlNode(find(menu.get(), std::string("Scene/Menu/") + name));
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(hitAtCentre(button));
  }
}

// ---- every modal draws above what lies below it

struct ModalStep {
  std::vector<const char*> below;
  const char* modal;
  const char* messageBox;  // a message box shown by the modal scene instead of the scene itself
};

const ModalStep kModalSteps[] = {
    {{content::kMainMenuScenePath}, content::kSelectPlayerScenePath, nullptr},
    {{content::kMainMenuScenePath, content::kSelectPlayerScenePath},
     content::kInputNameScenePath,
     nullptr},
    {{content::kMainMenuScenePath, content::kSelectPlayerScenePath},
     content::kSelectPlayerScenePath,
     "MessageBox2Buttons"},
    {{content::kMainMenuScenePath}, content::kOptionsScenePath, nullptr},
    {{content::kMainMenuScenePath, content::kOptionsScenePath},
     content::kOptionsScenePath,
     "MessageBox1Button"},
    {{content::kMainMenuScenePath}, content::kAwardsScenePath, nullptr},
    {{content::kMainMenuScenePath}, content::kCreditsScenePath, nullptr},
    {{content::kMainMenuScenePath}, content::kComicsScene1Path, nullptr},
    {{content::kGamePlayScenePath}, content::kBriefingScenePath, nullptr},
    {{content::kGamePlayScenePath}, content::kNewClientScenePath, nullptr},
    {{content::kGamePlayScenePath}, content::kInGameMenuScenePath, nullptr},
    {{content::kGamePlayScenePath}, content::kComicsScene1Path, nullptr},
    // The later comics open over the map, which the level result has gone back to.
    {{content::kMapScenePath}, content::kComicsScene2Path, nullptr},
    {{content::kMapScenePath}, content::kComicsScene3Path, nullptr},
    {{content::kMapScenePath}, content::kComicsScene4Path, nullptr},
    {{content::kGamePlayScenePath, content::kInGameMenuScenePath},
     content::kOptionsScenePath,
     nullptr},
    {{content::kGamePlayScenePath, content::kInGameMenuScenePath, content::kOptionsScenePath},
     content::kOptionsScenePath,
     "MessageBox1Button"},
    {{content::kGamePlayScenePath, content::kInGameMenuScenePath},
     content::kHelpScenePath,
     nullptr},
    {{content::kGamePlayScenePath}, content::kLevelCompletedScenePath, nullptr},
    {{content::kGamePlayScenePath, content::kLevelCompletedScenePath},
     content::kNewAwardScenePath,
     nullptr},
};

TEST_F(UiContentTest, EveryModalDrawsEntirelyAboveWhatLiesBelow) {
  for (const ModalStep& step : kModalSteps) {
    const std::string what = std::string(step.modal) + (step.messageBox ? " + message box" : "");
    SCOPED_TRACE(what);
    const DepthSpan modal = step.messageBox ? depthsOfMessageBox(step.modal, step.messageBox)
                                            : depthsOfScene(step.modal);
    ASSERT_GT(modal.entries, 0u);
    for (const char* below : step.below) {
      SCOPED_TRACE(below);
      const DepthSpan under = depthsOfScene(below);
      ASSERT_GT(under.entries, 0u);
      EXPECT_GT(modal.low, under.high);
    }
  }
}

// ---- the player selection's buttons

struct Rect2 {
  float x, y, w, h;
};

bool overlap(const Rect2& a, const Rect2& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

Rect2 rectOf(const BaseNode* node) {
  return {node->getPosition().x, node->getPosition().y, node->getBounds().x, node->getBounds().y};
}

TEST_F(UiContentTest, NewPlayerButtonNeverMeetsAnotherButtonForAnyPlayerCount) {
  RefPointer<SceneNode> scene = show(content::kSelectPlayerScenePath);
  ASSERT_TRUE(scene);
  auto* list = kind_cast<ListNode>(find(scene.get(), "Scene/PlayersList"));
  BaseNode* newPlayer = find(scene.get(), "Scene/NewPlayerButton");
  ASSERT_NE(list, nullptr);
  ASSERT_NE(newPlayer, nullptr);
  // With the most players the button is hidden.
  for (int32_t count = 0; count < GSelectPlayerScene::kMaxPlayers; ++count) {
    SCOPED_TRACE(count);
    list->setItemsCount(count);
    list->updateCells();
    // Where the scene moves it: right under the last player.
    Rect2 moved = rectOf(newPlayer);
    moved.y = list->getPosition().y;
    if (count > 0) {
      moved.y +=
          list->getCellPosition(count - 1).y + static_cast<float>(list->getCellSize().height);
    }
    for (const char* other : {"DeletePlayerButton", "OkButton", "CancelButton"}) {
      SCOPED_TRACE(other);
      BaseNode* node = find(scene.get(), std::string("Scene/") + other);
      ASSERT_NE(node, nullptr);
      EXPECT_FALSE(overlap(moved, rectOf(node)));
    }
    for (int32_t cell = 0; cell < count; ++cell) {
      Rect2 shown{list->getPosition().x + list->getCellPosition(cell).x,
                  list->getPosition().y + list->getCellPosition(cell).y,
                  static_cast<float>(list->getCellSize().width),
                  static_cast<float>(list->getCellSize().height)};
      EXPECT_FALSE(overlap(moved, shown)) << "cell " << cell;
    }
  }
}

// ---- an arrival brings the screen's normal look back

TEST_F(UiContentTest, EveryArrivalRestoresTheShownLookAfterEveryLeaving) {
  const char* leavings[] = {"NavFrom", "NavBackFrom", "NavBackFromSlide", "NavBackFrom2"};
  const char* arrivals[] = {"NavBackTo", "NavBackToSlide", "NavTo", "NavTo2"};
  for (const char* path :
       {content::kMainMenuScenePath, content::kSelectPlayerScenePath, content::kInputNameScenePath,
        content::kOptionsScenePath, content::kInGameMenuScenePath, content::kAwardsScenePath,
        content::kHelpScenePath, content::kBriefingScenePath}) {
    SCOPED_TRACE(path);
    RefPointer<SceneNode> scene = show(path);
    ASSERT_TRUE(scene);
    BaseNode* body = find(scene.get(), "Scene");
    ASSERT_NE(body, nullptr);
    // The look the file gives it; the menu and the selection may already have opened a dialog
    // over themselves on their own, so it is not read from the shown scene.
    const Color tint(0xFFFFFFFFu);
    const Vector3d position(0.0f, 0.0f, 0.0f);
    const Vector3d scale(1.0f, 1.0f, 1.0f);
    for (const char* leaving : leavings) {
      for (const char* arrival : arrivals) {
        SCOPED_TRACE(std::string(leaving) + " then " + arrival);
        ASSERT_NE(body->getState(nameOf(leaving)), nullptr);
        ASSERT_NE(body->getState(nameOf(arrival)), nullptr);
        scene->setState(nameOf(leaving));
        step(600);
        scene->setState(nameOf(arrival));
        step(600);
        EXPECT_EQ(body->getTintColor().color, tint.color);
        EXPECT_EQ(body->getPosition().x, position.x);
        EXPECT_EQ(body->getPosition().y, position.y);
        EXPECT_EQ(body->getPosition().z, position.z);
        EXPECT_EQ(body->getScale().x, scale.x);
        EXPECT_EQ(body->getScale().y, scale.y);
      }
    }
  }
}

}  // namespace ui_content
}  // namespace plimova
