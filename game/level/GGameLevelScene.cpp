/*
 * Sets up and runs the level scene. The constructor loads the mini-game tables and gives the scene
 * its own random generator. When the level loads, bindChildren looks up the named children and
 * sorts the appear locations into hero, fitness, masseur and queue places. In debug mode, F1 and
 * F2 drive the walk-grid editor. editorMouse paints the selected location's walk area, so it
 * relies on locationsNode_ having been bound first.
 */
#include "game/level/GGameLevelScene.h"

#include "engine/audio/CSoundCue.h"
#include "engine/device/core/CEventInput.h"
#include "engine/foundation/CRandom.h"
#include "engine/foundation/NameRegistry.h"
#include "game/level/GClientNode.h"
#include "game/level/GGameLevelSceneHeartFlight.h"
#include "game/level/GLocationNode.h"
#include "game/level/LevelConfig.h"
#include "game/level/MiniGameConfiguration.h"
#include "game/level/ObjectConfigurations.h"
#include "game/widgets/GShellServices.h"
#include "platform/Keyboard.h"

namespace plimova {

namespace {

// F2 is taken as the key code that directly follows F1.
constexpr int32_t kVkF2 = yvo::platform::kVkF1 + 1;

yvo::ControlNode* findControl(const yvo::BaseNode& parent, const char* name) {
  return yvo::castToControlNode(parent.findChildByName(yvo::NameRegistry::intern(name), 1));
}

}  // namespace

GGameLevelScene::GGameLevelScene(const yvo::NodeCreationContext& context, yvo::BaseNode* parent,
                                 yvo::ISceneManager* sceneManager)
    : SceneNode(context, parent, sceneManager),
      ITimedCallback(kUpdatePeriod),
      random_(yvo::RefPointer<yvo::CRandom>::adopt(new yvo::CRandom())) {
  // The mini-games read their levels from these tables.
  MiniGameConfiguration::loadRoul();
  // The Roul, Dance and Ball tables load each time a scene is constructed, before any child
  // exists.
  MiniGameConfiguration::loadDance();
  MiniGameConfiguration::loadBall();
}

GGameLevelScene::~GGameLevelScene() {
  attach(nullptr);
  // The clients of the waves go before the configurations they point into.
  waves_.clear();
}

yvo::BaseNode* GGameLevelScene::clone(yvo::BaseNode* parent,
                                      yvo::ISceneManager* sceneManager) const {
  return cloneAs<GGameLevelScene>(parent, sceneManager);
}

const yvo::WString& GGameLevelScene::getClassName() const {
  // The name lives on the heap and is never freed, so the returned reference stays valid even
  // while statics are being destroyed.
  static const yvo::WString* name = new yvo::WString(u"GGameLevelScene");
  return *name;
}

const yvo::WString& GGameLevelScene::getTypeName() const {
  // The type name is the class name.
  return GGameLevelScene::getClassName();
}

// Configurations.

void GGameLevelScene::setLevelConfig(LevelConfig* config) {
  // retain adds the scene's own reference, so the caller keeps the one it holds.
  levelConfig_ = yvo::RefPointer<LevelConfig>::retain(config);
}

void GGameLevelScene::setObjectConfigurations(ObjectConfigurations* configurations) {
  objectConfigurations_ = yvo::RefPointer<ObjectConfigurations>::retain(configurations);
}

void GGameLevelScene::setTutorial(yvo::RefCounted* tutorial) {
  tutorial_ = yvo::RefPointer<yvo::RefCounted>::retain(tutorial);
}

// Children.

void GGameLevelScene::OnLoaded() {
  bindChildren();
}

void GGameLevelScene::bindChildren() {
  background_ = findChildByName(yvo::NameRegistry::intern("Bg"), 1);
  // With no "Bg" child, the background part is null as well.
  backgroundPart_ = background_
                        ? background_->findChildByName(yvo::NameRegistry::intern("Sandwich2"), 1)
                        : nullptr;
  // Cleared first, so binding again rebuilds the lists instead of appending duplicates.
  queuePlaces_.clear();
  masseurPlaces_.clear();
  heroPlace_ = nullptr;
  fitnessPlace_ = nullptr;
  if (yvo::BaseNode* appear = findChildByName(yvo::NameRegistry::intern("AppearLocations"), 1)) {
    const int32_t heroName = yvo::NameRegistry::intern("Hero");
    const int32_t fitnessName = yvo::NameRegistry::intern("Fitness");
    const int32_t masseurName = yvo::NameRegistry::intern("Masseur");
    for (uint32_t i = 0; i < appear->getChildCount(); ++i) {
      auto* place = yvo::kind_cast<GLocationNode>(appear->getChild(i));
      if (!place) continue;
      // Only the first "Hero" and the first "Fitness" places are taken. A second "Hero" fails both
      // checks and the masseur check, so it becomes a queue place.
      if (!heroPlace_ && place->getName() == heroName) {
        heroPlace_ = place;
      } else if (!fitnessPlace_ && place->getName() == fitnessName) {
        fitnessPlace_ = place;
      } else if (place->getName() == masseurName) {
        masseurPlaces_.append(place);
      } else {
        queuePlaces_.append(place);
      }
      // Every location under "AppearLocations" learns its scene, queue places included.
      place->setLevelScene(this);
    }
  }
  charactersNode_ = findControl(*this, "CharactersNode");
  locationsNode_ = findControl(*this, "LocationsNode");
  locations_.clear();
  // Without a "LocationsNode" the loop never runs and locations_ stays empty.
  for (uint32_t i = 0; locationsNode_ && i < locationsNode_->getChildCount(); ++i) {
    if (auto* location = yvo::kind_cast<GLocationNode>(locationsNode_->getChild(i))) {
      locations_.append(location);
    }
  }
  envButtons_ = findControl(*this, "EnvUpgradeButtons");
  effectsHolder_ = findChildByName(yvo::NameRegistry::intern("EffectsHolder"), 1);
}

// Drawing.

void GGameLevelScene::collectRenderables(yvo::RenderList& list) {
  SceneNode::collectRenderables(list);
  // The overlay entry is added only while the editor is on and the scene's own children are shown.
  if (editorMode_ != kEditorOff && isVisible() && !isChildrenClipped()) {
    list.append(yvo::RenderEntry{this, kEditorDepth, 0});
  }
}

void GGameLevelScene::draw(yvo::IVideoDriver* driver, const yvo::Rect* clip) {
  SceneNode::draw(driver, clip);
  // The base drawing happens even without a driver; only the overlays need one.
  if (!driver) return;
  // The grid shows in both editor modes; the walk areas show only in the areas mode.
  if (editorMode_ == kEditorGrid || editorMode_ == kEditorAreas) drawWalkGrid(driver);
  if (editorMode_ == kEditorAreas) drawWalkArea(driver);
}

// Editor input.

bool GGameLevelScene::OnKeyUp(yvo::CEventInputKeyUp* event) {
  // A key the base control handles never reaches the editor.
  if (SceneNode::OnKeyUp(event)) return true;
  if (!event || !GShellServices::get().isDebugMode()) return false;
  // F1 cycles the modes Off, Grid, Areas, then Off again. Leaving Areas drops the selection and
  // any painting.
  if (event->virtualKey == yvo::platform::kVkF1) {
    switch (editorMode_) {
      case kEditorOff:
        editorMode_ = kEditorGrid;
        break;
      case kEditorGrid:
        editorMode_ = kEditorAreas;
        painting_ = kPaintingNone;
        break;
      default:
        editorMode_ = kEditorOff;
        selectedLocation_.reset();
        painting_ = kPaintingNone;
        break;
    }
  } else if (event->virtualKey == kVkF2) {
    // F2 writes the grid only while the editor is on.
    if (editorMode_ == kEditorGrid || editorMode_ == kEditorAreas) writeWalkGrid();
  }
  return false;
}

bool GGameLevelScene::sendToChildren(int32_t mode, yvo::CEvent* event) {
  // Every event for the children goes through filterInput first.
  return filterInput(mode, event);
}

bool GGameLevelScene::editorMouse(const yvo::CEventInputMouse& event) {
  const yvo::Vector2d point(static_cast<float>(event.x), static_cast<float>(event.y));
  switch (event.getTypeId()) {
    case yvo::CEventInputMouseMiddleDown::kTypeId: {
      // A middle press over nothing, or over a node that is not a location, clears the selection.
      yvo::BaseNode* under = locationsNode_ ? locationsNode_->findChildAt(point) : nullptr;
      selectedLocation_ =
          yvo::RefPointer<GLocationNode>::retain(yvo::kind_cast<GLocationNode>(under));
      // The press is not consumed, so children still see it.
      return false;
    }
    case yvo::CEventInputMouseLeftDown::kTypeId:
    case yvo::CEventInputMouseRightDown::kTypeId: {
      // Painting needs a selection. A left press sets weight 255, a right press removes the entry
      // with 0, and both are consumed.
      if (!selectedLocation_) return false;
      const bool set = event.getTypeId() == yvo::CEventInputMouseLeftDown::kTypeId;
      painting_ = set ? kPaintingSet : kPaintingClear;
      editWalkArea(point, set ? 255u : 0u);
      return true;
    }
    case yvo::CEventInputMouseMove::kTypeId:
      if (!selectedLocation_ || painting_ == kPaintingNone) return false;
      // Dragging keeps the weight of the button that started the stroke.
      editWalkArea(point, painting_ == kPaintingSet ? 255u : 0u);
      return true;
    case yvo::CEventInputMouseLeftUp::kTypeId:
    case yvo::CEventInputMouseRightUp::kTypeId:
      // Either release ends the stroke without consuming the event.
      painting_ = kPaintingNone;
      return false;
    default:
      return false;
  }
}

}  // namespace plimova
