// The level scene's walk grid: its file, the stamping of the locations' areas, the editor's
// edits and overlays, and the path finder.

#include <vector>

#include "engine/device/content/CContentManager.h"
#include "engine/device/files/IFilesManager.h"
#include "engine/foundation/CLogWriter.h"
#include "engine/foundation/MathUtils.h"
#include "engine/foundation/Matrix4.h"
#include "engine/foundation/String.h"
#include "engine/video/CMaterial.h"
#include "engine/video/CQuadBatcher.h"
#include "engine/video/IVideoDriver.h"
#include "engine/video/Vertex2D.h"
#include "game/level/GGameLevelScene.h"
#include "game/level/GLocationNode.h"
#include "game/level/LevelConfig.h"

namespace plimova {

namespace {

// The material type of the editor's flat overlays.
constexpr int32_t kOverlayMaterialType = 15;
const yvo::Color kGridColor(0x7F00FF00u);

// Without a content manager there is no files manager, and callers treat null as a failed open.
yvo::IFilesManager* filesManagerOf(const yvo::NodeCreationContext& context) {
  return context.contentManager ? context.contentManager->getFilesManager() : nullptr;
}

yvo::Vertex2D vertex(float x, float y, yvo::Color color) {
  yvo::Vertex2D v;
  v.x = x;
  v.y = y;
  v.color = color;
  return v;
}

// One overlay in one call: pending quads first, then the vertices in level coordinates.
void drawOverlay(yvo::IVideoDriver* driver, const std::vector<yvo::Vertex2D>& vertices,
                 int32_t primitiveType, uint32_t primitiveCount) {
  // Pending batched quads are drawn first so the overlay lands on top of them.
  if (yvo::CQuadBatcher* batcher = driver->getQuadBatcher()) batcher->flush();
  // The identity transform makes the vertices' level coordinates the world coordinates.
  driver->setTransformMatrix(yvo::kTransformWorld, yvo::Matrix4::identity());
  yvo::CMaterial material;
  material.materialType = kOverlayMaterialType;
  driver->setMaterial(material);
  // No index buffer is used, so vertices are taken in order; the caller's count must match two
  // vertices per line or three per triangle.
  driver->drawPrimitives(vertices.data(), static_cast<uint32_t>(vertices.size()), nullptr,
                         primitiveCount, yvo::kVertexStandard, yvo::kIndex16Bit, primitiveType);
}

}  // namespace

// Cell index along one axis: the coordinate divided by the cell size, so with size 32 a coordinate
// of 96 gives cell 3. A zero cell size would divide by zero, which is why the callers check
// hasCells first.
int32_t GGameLevelScene::toCell(float coordinate) const {
  return yvo::saturateToInt(coordinate / static_cast<float>(walkFile_.cellSize));
}

// The file.

bool GGameLevelScene::loadWalkGrid(const yvo::WString& folder) {
  // Defaults are set before opening, so a missing or refused file leaves a default-sized grid.
  walkFile_.reset(kDefaultCellSize, kDefaultGridWidth, kDefaultGridHeight);
  walkGrid_.resize(kDefaultGridWidth, kDefaultGridHeight);
  const yvo::WString path = folder + "wgrid.bin";
  yvo::IFilesManager* files = filesManagerOf(getContext());
  auto file =
      yvo::RefPointer<yvo::IReadableFile>::adopt(files ? files->openReadFile(path) : nullptr);
  if (!file) return false;
  switch (walkFile_.read(*file)) {
    case WalkGridFile::kReadSizeRefused:
      yvo::logError(u"GGameLevelScene::loadWalkGrid: " + path + " refused, grid size out of range");
      return false;
    // A truncated file is logged but still accepted with the size it declared.
    case WalkGridFile::kReadTruncated:
      yvo::logError(u"GGameLevelScene::loadWalkGrid: " + path + " is truncated");
      break;
    default:
      break;
  }
  // The grid takes the file's size, which stamping and searching then use.
  walkGrid_.resize(walkFile_.width, walkFile_.height);
  return true;
}

void GGameLevelScene::writeWalkGrid() {
  if (!levelConfig_) {
    yvo::logError(yvo::WString(u"GGameLevelScene::writeWalkGrid: no level to name the setting"));
    return;
  }
  // The file goes to the setting's folder, e.g. "assets/levels/setting3/wgrid.bin" for setting 3.
  const yvo::String narrowPath =
      yvo::String("assets/levels/setting") + yvo::String(levelConfig_->settingIndex) + "/wgrid.bin";
  const yvo::WString path(narrowPath.c_str());
  yvo::IFilesManager* files = filesManagerOf(getContext());
  auto file = yvo::RefPointer<yvo::IWritableFile>::adopt(files ? files->openWriteFile(path, false)
                                                               : nullptr);
  if (!file) {
    yvo::logError(u"GGameLevelScene::writeWalkGrid: cannot create " + path);
    return;
  }
  // A failed write is only logged.
  if (!walkFile_.write(*file))
    yvo::logError(u"GGameLevelScene::writeWalkGrid: cannot write " + path);
}

// Areas.

WalkArea& GGameLevelScene::findWalkArea(int32_t name) {
  // An unknown name gets a new empty area, so callers always receive an area.
  return walkFile_.findOrCreateArea(name);
}

void GGameLevelScene::stampWalkAreas() {
  // Without a positive cell size no location has a cell; paths are straight anyway.
  if (!hasCells()) return;
  walkGrid_.resize(walkGrid_.getWidth(), walkGrid_.getHeight());
  for (GLocationNode* location : locations_) {
    const yvo::Vector3d& position = location->getPosition();
    // Location cells are held in signed bytes; grids stay below 128 cells each way.
    const int32_t cellX = static_cast<int8_t>(toCell(position.x));
    const int32_t cellY = static_cast<int8_t>(toCell(position.y));
    // Locations sharing a template share one area, stamped at each location's own cell.
    walkGrid_.stamp(findWalkArea(location->getTemplateName()), cellX, cellY);
  }
}

// Sets, changes or removes the cell entry of the selected location's area at the clicked point, as
// an offset from the location's cell; weight 0 removes it.
void GGameLevelScene::editWalkArea(const yvo::Vector2d& point, uint32_t weight) {
  GLocationNode* location = selectedLocation_.get();
  if (!location || !hasCells()) return;
  WalkArea& area = findWalkArea(location->getTemplateName());
  const yvo::Vector3d& origin = location->getPosition();
  const int32_t dx = toCell(point.x) - toCell(origin.x);
  const int32_t dy = toCell(point.y) - toCell(origin.y);
  // The key carries only the offset. The weight is masked to the low byte, so 0x1FF becomes 0xFF.
  const uint32_t key = WalkArea::makeEntry(dx, dy, 0);
  weight &= 0xFFu;
  for (uint32_t i = 0; i < area.entries.size(); ++i) {
    // The mask keeps only the offset bits, so an entry matches whatever its weight.
    if ((area.entries[i] & 0x00FFFF00u) != key) continue;
    if (weight != 0) {
      area.entries[i] = key | weight;
    } else {
      // The last entry takes the place of the one removed.
      area.entries[i] = area.entries[area.entries.size() - 1];
      area.entries.erase(area.entries.size() - 1);
    }
    // Only the first entry with this offset is changed or removed.
    return;
  }
  // Removing an offset that has no entry does nothing.
  if (weight != 0) area.entries.append(key | weight);
}

// Overlays.

void GGameLevelScene::drawWalkGrid(yvo::IVideoDriver* driver) {
  if (!driver) return;
  const float cellSize = static_cast<float>(walkFile_.cellSize);
  const float right = getBounds().x;
  const float bottom = getBounds().y;
  std::vector<yvo::Vertex2D> vertices;
  // Each row boundary adds a horizontal line and each column boundary a vertical one: a 3 by 2
  // grid gives 3 plus 4 lines, 14 vertices.
  for (int32_t i = 0; i <= walkGrid_.getHeight(); ++i) {
    const float y = static_cast<float>(i) * cellSize;
    vertices.push_back(vertex(0.0f, y, kGridColor));
    vertices.push_back(vertex(right, y, kGridColor));
  }
  for (int32_t i = 0; i <= walkGrid_.getWidth(); ++i) {
    const float x = static_cast<float>(i) * cellSize;
    vertices.push_back(vertex(x, 0.0f, kGridColor));
    vertices.push_back(vertex(x, bottom, kGridColor));
  }
  if (vertices.size() <= 2) return;
  drawOverlay(driver, vertices, yvo::kPrimitiveLines, static_cast<uint32_t>(vertices.size() / 2));
}

void GGameLevelScene::drawWalkArea(yvo::IVideoDriver* driver) {
  GLocationNode* location = selectedLocation_.get();
  // A template name of -1 means the location has no area to show.
  if (!driver || !location || location->getTemplateName() == -1 || !hasCells()) return;
  const WalkArea& area = findWalkArea(location->getTemplateName());
  const float size = static_cast<float>(walkFile_.cellSize);
  const int32_t cellX = toCell(location->getPosition().x);
  const int32_t cellY = toCell(location->getPosition().y);
  std::vector<yvo::Vertex2D> vertices;
  for (uint32_t entry : area.entries) {
    const float left = static_cast<float>(cellX + WalkArea::entryDx(entry)) * size;
    const float top = static_cast<float>(cellY + WalkArea::entryDy(entry)) * size;
    // The entry's weight goes into the color's top byte, the rest of the color fixed.
    const yvo::Color color((WalkArea::entryWeight(entry) << 24) | 0x00FF0000u);
    const yvo::Vertex2D topLeft = vertex(left, top, color);
    const yvo::Vertex2D topRight = vertex(left + size, top, color);
    const yvo::Vertex2D bottomRight = vertex(left + size, top + size, color);
    const yvo::Vertex2D bottomLeft = vertex(left, top + size, color);
    // Each cell is two triangles, six vertices.
    vertices.insert(vertices.end(),
                    {topLeft, topRight, bottomRight, topLeft, bottomRight, bottomLeft});
  }
  // A footprint of one cell is not shown.
  if (vertices.size() <= 6) return;
  drawOverlay(driver, vertices, yvo::kPrimitiveTriangles,
              static_cast<uint32_t>(vertices.size() / 3));
}

// Paths.

void GGameLevelScene::findPath(const yvo::Vector2d& from, const yvo::Vector2d& to,
                               yvo::Array<yvo::Vector2d>& path, bool diagonal) {
  // Without cells the path is just the target followed by the start, the same end-to-start order
  // the grid path gets.
  if (!hasCells()) {
    path.append(to);
    path.append(from);
    return;
  }
  yvo::Array<WalkCell> cells;
  // The path may already hold points; only those from here on belong to this call.
  const uint32_t start = path.size();
  if (!searchPath(toCell(from.x), toCell(from.y), toCell(to.x), toCell(to.y), cells, diagonal)) {
    // When no route is found, the path is left as it was.
    return;
  }
  const float size = static_cast<float>(walkFile_.cellSize);
  // Cells are appended in reverse at their centres: cell 2 with size 32 gives 80.
  for (uint32_t i = cells.size(); i-- > 0;) {
    path.append(yvo::Vector2d((static_cast<float>(cells[i].x) + 0.5f) * size,
                              (static_cast<float>(cells[i].y) + 0.5f) * size));
  }
  // The ends are then replaced by the exact points; a path of one cell keeps that cell's centre.
  if (path.size() - start > 1) {
    path[start] = to;
    path[path.size() - 1] = from;
  }
}

bool GGameLevelScene::searchPath(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY,
                                 yvo::Array<WalkCell>& path, bool diagonal) {
  if (!walkGrid_.search(WalkCell{fromX, fromY}, WalkCell{toX, toY}, diagonal, path)) return false;
  // Only a diagonal search is smoothed.
  if (diagonal) smoothPath(path);
  return true;
}

void GGameLevelScene::smoothPath(yvo::Array<WalkCell>& path) const {
  walkGrid_.smooth(path);
}

}  // namespace plimova
