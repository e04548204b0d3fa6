#pragma once

#include <cstdint>

#include "engine/foundation/Array.h"
#include "engine/foundation/Map.h"
#include "game/level/WalkGrid.h"

namespace yvo {
class IReadableFile;
class IWritableFile;
}  // namespace yvo

namespace plimova {

// What a setting's "wgrid.bin" holds: the cell size, the grid's size in cells, a reserved list
// kept as it is, and the walk areas by interned name. All integers are little-endian: cell
// size, width, height (int32), the reserved count and values, the area count, then per area a
// name length (uint8), the name's bytes, an entry count and the entries (uint32). The file
// gives no weights; they come from stamping the areas.
class WalkGridFile {
 public:
  enum ReadResult : int32_t {
    kReadWhole = 0,
    // A count asked for more than the bytes left: what came before it was kept.
    kReadTruncated = 1,
    // Width or height outside 0..kMaxCells: nothing was taken from the file.
    kReadSizeRefused = 2,
  };

  // Location cells are held as signed 8-bit values when stamping, so no grid may be wider or
  // taller than this.
  static constexpr int32_t kMaxCells = 127;

  WalkGridFile() = default;
  WalkGridFile(const WalkGridFile&) = delete;
  WalkGridFile& operator=(const WalkGridFile&) = delete;

  // The given values with no reserved list and no areas.
  void reset(int32_t cellSize, int32_t width, int32_t height);
  // Reads over the current values: fields the file lacks keep them (the width and height
  // become 0 once a cell size was read), reserved values and areas are appended, and a name
  // met twice adds to the same area.
  ReadResult read(yvo::IReadableFile& file);
  // The whole content in the file's layout, areas in the map's order. False when a write
  // came up short.
  bool write(yvo::IWritableFile& file) const;

  // The area of the name, created empty when there is none.
  WalkArea& findOrCreateArea(int32_t name);
  // Null when the name has no area.
  const WalkArea* findArea(int32_t name) const;

  int32_t cellSize = 0;
  int32_t width = 0;
  int32_t height = 0;
  yvo::Array<int32_t> reserved;
  yvo::Map<int32_t, WalkArea> areas;
};

}  // namespace plimova
