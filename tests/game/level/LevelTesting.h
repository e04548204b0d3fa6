#pragma once

#include <cstdint>
#include <string>

#include "engine/device/content/CContentManager.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/foundation/RefCounted.h"
#include "engine/foundation/Vector3d.h"
#include "engine/scene/ControlNode.h"
#include "engine/scene/NodeCreationContext.h"
#include "game/level/GGameLevelScene.h"
#include "game/level/GLocationNode.h"
#include "game/widgets/GShellServices.h"
#include "tests/game/level/WalkGridBytes.h"
#include "tests/support/FakeFilesManager.h"
#include "tests/support/WidgetTemplates.h"

namespace plimova {
namespace testing {

inline int32_t nameId(const char* name) {
  return yvo::NameRegistry::intern(yvo::String(name));
}

// Shell services that answer the debug flag as told; installed for the rig's lifetime.
class DebugShell : public GShellServices {
 public:
  DebugShell() { install(this); }
  ~DebugShell() override { install(nullptr); }
  bool isDebugMode() const override { return debug; }

  bool debug = false;
};

// A level scene over in-memory files, with a "CharactersNode" and a "LocationsNode" bound.
class LevelRig {
 public:
  LevelRig()
      : files(yvo::RefPointer<yvo::testing::FakeFilesManager>::adopt(
            new yvo::testing::FakeFilesManager())),
        content(yvo::RefPointer<yvo::CContentManager>::adopt(
            new yvo::CContentManager(nullptr, files.get()))),
        context(content.get(), -1),
        level(yvo::RefPointer<GGameLevelScene>::adopt(new GGameLevelScene(context))) {
    level->setBounds(yvo::Vector3d(1040.0f, 780.0f, 0.0f));
    characters = addControl("CharactersNode");
    locations = addControl("LocationsNode");
    level->bindChildren();
  }

  yvo::ControlNode* addControl(const char* name) {
    auto* node = new yvo::ControlNode(context, level.get(), nullptr);
    node->setName(nameId(name));
    node->release();
    return node;
  }

  // A location under "LocationsNode" at the point, using the named area, with a hittable
  // part of one cell around its position. Call bindChildren afterwards to list it.
  GLocationNode* addLocation(float x, float y, const char* templateName) {
    auto* location = new GLocationNode(context, locations, nullptr);
    location->setPosition(yvo::Vector3d(x, y, 0.0f));
    location->setTemplateName(templateName ? nameId(templateName) : -1);
    yvo::testing::addPart(location, "Body", yvo::Vector3d(-10.0f, -10.0f, 0.0f),
                          yvo::Vector3d(20.0f, 20.0f, 0.0f));
    location->release();
    return location;
  }

  void putGrid(const std::string& folder, const std::string& bytes) {
    files->put(folder + "wgrid.bin", bytes);
  }

  // The 8 x 6 grid of cell size 20 with a wall of weight 200 at x = 3, y = 0..4, stamped
  // from the area of a location standing in cell (3, 0).
  void loadWallGrid() {
    WalkGridBytes bytes;
    bytes.header(20, 8, 6).i32(0).i32(1).name("LevelRig_Wall").i32(5);
    for (int32_t dy = 0; dy <= 4; ++dy) bytes.i32(WalkArea::makeEntry(0, dy, 200));
    putGrid("levels/setting1/", bytes.text);
    level->loadWalkGrid(u"levels/setting1/");
    addLocation(65.0f, 5.0f, "LevelRig_Wall");
    level->bindChildren();
    level->stampWalkAreas();
  }

  yvo::RefPointer<yvo::testing::FakeFilesManager> files;
  yvo::RefPointer<yvo::CContentManager> content;
  yvo::NodeCreationContext context;
  yvo::RefPointer<GGameLevelScene> level;
  yvo::ControlNode* characters = nullptr;
  yvo::ControlNode* locations = nullptr;
};

}  // namespace testing
}  // namespace plimova
