#pragma once

#include <cstdint>

#include "engine/foundation/Array.h"
#include "engine/foundation/ITimedCallback.h"
#include "engine/foundation/Map.h"
#include "engine/foundation/RefCounted.h"
#include "engine/foundation/Vector2d.h"
#include "engine/foundation/WString.h"
#include "engine/scene/SceneNode.h"
#include "game/level/WalkGrid.h"
#include "game/level/WalkGridFile.h"

namespace yvo {
class CEventInputMouse;
class IVideoDriver;
}  // namespace yvo

namespace plimova {

class GLocationNode;
class LevelConfig;
class ObjectConfigurations;

// The scene of one level: the club of a setting, parent of its characters and locations.
// This holds what the level's objects rely on so far: the configurations they take, the
// character and location groups, the walk grid with its areas, the path finder, and the
// developer's walk-grid editor (F1 cycles its modes and F2 saves, in debug mode only).
class GGameLevelScene : public yvo::SceneNode, public yvo::ITimedCallback {
  YVO_TYPE(yvo::SceneNode, 1141)

 public:
  static constexpr uint32_t kUpdatePeriod = 20;
  // The grid a setting without a readable walk grid file gets.
  static constexpr int32_t kDefaultCellSize = 20;
  static constexpr int32_t kDefaultGridWidth = 52;
  static constexpr int32_t kDefaultGridHeight = 39;
  // Drawn over the level while the editor is on.
  static constexpr float kEditorDepth = -100.0f;

  enum EditorMode : int32_t { kEditorOff = 0, kEditorGrid = 1, kEditorAreas = 2 };
  enum Painting : int32_t { kPaintingNone = 0, kPaintingSet = 1, kPaintingClear = 2 };

  GGameLevelScene(const yvo::NodeCreationContext& context, yvo::BaseNode* parent = nullptr,
                  yvo::ISceneManager* sceneManager = nullptr);
  ~GGameLevelScene() override;

  yvo::BaseNode* clone(yvo::BaseNode* parent, yvo::ISceneManager* sceneManager) const override;
  using yvo::SceneNode::clone;
  const yvo::WString& getClassName() const override;
  const yvo::WString& getTypeName() const override;

  // While the editor is on, the scene also draws itself over the level.
  void collectRenderables(yvo::RenderList& list) override;
  // The control's drawing, then the editor overlays of the mode.
  void draw(yvo::IVideoDriver* driver, const yvo::Rect* clip = nullptr) override;
  void OnLoaded() override;
  // The control's handling, then the editor keys; never reports a key as handled itself.
  bool OnKeyUp(yvo::CEventInputKeyUp* event) override;
  bool sendToChildren(int32_t mode, yvo::CEvent* event) override;
  bool OnUpdate(uint32_t elapsed) override;

  // Each releases the one held and keeps one reference to the new one; null clears.
  void setLevelConfig(LevelConfig* config);
  LevelConfig* getLevelConfig() const { return levelConfig_.get(); }
  void setObjectConfigurations(ObjectConfigurations* configurations);
  ObjectConfigurations* getObjectConfigurations() const { return objectConfigurations_.get(); }

  // Binds "CharactersNode" and "LocationsNode" (controls only) and lists the locations under
  // the latter in child order.
  void bindChildren();
  yvo::ControlNode* getCharactersNode() const { return charactersNode_; }
  yvo::ControlNode* getLocationsNode() const { return locationsNode_; }
  const yvo::Array<GLocationNode*>& getLocations() const { return locations_; }

  // Reads folder + "wgrid.bin" through the files manager over the default 52 x 39 grid of
  // cell size 20. False when the file cannot be opened or its size is out of range.
  bool loadWalkGrid(const yvo::WString& folder);
  // Saves the grid as "assets/levels/setting<N>/wgrid.bin" on the disk.
  void writeWalkGrid();
  // Rebuilds the weights: every location's area stamped at its cell, in list order.
  void stampWalkAreas();
  // The area of the name, created empty when there is none.
  WalkArea& findWalkArea(int32_t name);
  // Sets (weight not 0) or removes (0) the selected location's entry for the cell under the
  // point, in level coordinates.
  void editWalkArea(const yvo::Vector2d& point, uint32_t weight);
  void drawWalkGrid(yvo::IVideoDriver* driver);
  void drawWalkArea(yvo::IVideoDriver* driver);
  // The send-to-children step: the editor's mouse in editor mode 2, then the children.
  bool filterInput(int32_t mode, yvo::CEvent* event);

  const WalkGrid& getWalkGrid() const { return walkGrid_; }
  int32_t getCellSize() const { return walkFile_.cellSize; }
  const yvo::Map<int32_t, WalkArea>& getWalkAreas() const { return walkFile_.areas; }
  const yvo::Array<int32_t>& getReservedList() const { return walkFile_.reserved; }
  int32_t getEditorMode() const { return editorMode_; }
  GLocationNode* getSelectedLocation() const { return selectedLocation_.get(); }
  int32_t getPainting() const { return painting_; }

  // Appends the path from one point to the other, destination first and start last; a
  // straight segment without a grid, nothing when no path is found.
  void findPath(const yvo::Vector2d& from, const yvo::Vector2d& to, yvo::Array<yvo::Vector2d>& path,
                bool diagonal);
  // The cells from start (front) to goal (back), smoothed when diagonal steps are allowed.
  bool searchPath(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY,
                  yvo::Array<WalkCell>& path, bool diagonal);
  void smoothPath(yvo::Array<WalkCell>& path) const;

 private:
  bool editorMouse(const yvo::CEventInputMouse& event);
  // Grid cells are only meaningful with a positive cell size.
  bool hasCells() const { return walkFile_.cellSize > 0; }
  int32_t toCell(float coordinate) const;

  yvo::RefPointer<LevelConfig> levelConfig_;
  yvo::RefPointer<ObjectConfigurations> objectConfigurations_;
  yvo::ControlNode* charactersNode_ = nullptr;
  yvo::ControlNode* locationsNode_ = nullptr;
  yvo::Array<GLocationNode*> locations_;

  WalkGrid walkGrid_;
  // Cell size, grid size, reserved list and walk areas as the file has them.
  WalkGridFile walkFile_;
  int32_t editorMode_ = kEditorOff;
  yvo::RefPointer<GLocationNode> selectedLocation_;
  int32_t painting_ = kPaintingNone;
};

}  // namespace plimova
