// Reads arbitrary bytes as a walk grid file, stamps every area into the grid, searches paths
// across it with and without diagonal steps, then writes the file and reads it back: the
// second read must be whole and give the same content, and writing that gives the same bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/device/files/CMemoryReadableFile.h"
#include "engine/device/files/CVirtualFile.h"
#include "engine/foundation/RefCounted.h"
#include "game/level/WalkGrid.h"
#include "game/level/WalkGridFile.h"

namespace {

using plimova::WalkArea;
using plimova::WalkCell;
using plimova::WalkGrid;
using plimova::WalkGridFile;

// Aborts rather than asserting, so the check still runs under NDEBUG and the fuzzer records any
// broken rule as a crash.
void check(bool condition) {
  if (!condition) std::abort();
}

WalkGridFile::ReadResult readBytes(WalkGridFile& file, const uint8_t* data, size_t size) {
  // One byte more than the input keeps the block non-empty even when size is 0, and the copy is
  // skipped then because data may be null.
  auto* block = new uint8_t[size + 1];
  if (size > 0) std::memcpy(block, data, size);
  // The size fits int32_t because the entry point refuses inputs over 1 MiB, and the second read
  // only gets bytes written from such an input.
  auto input = yvo::RefPointer<yvo::CMemoryReadableFile>::adopt(
      new yvo::CMemoryReadableFile(block, static_cast<int32_t>(size), u"wgrid.bin", true));
  return file.read(*input);
}

std::string writeBytes(const WalkGridFile& file) {
  auto output = yvo::RefPointer<yvo::CVirtualFile>::adopt(new yvo::CVirtualFile(u"out", 256));
  // Whatever content a read accepted must be writable again.
  check(file.write(*output));
  std::string bytes(static_cast<size_t>(output->getSize()), '\0');
  // Rewinds before copying the written bytes out of the virtual file into the string.
  output->seek(0);
  if (!bytes.empty()) output->read(&bytes[0], output->getSize());
  return bytes;
}

// A raw search path must step to one of the eight neighbours each time and never stand still, so
// each pair of cells differs by at most 1 on both axes. A smoothed path may skip cells, so it is
// only held to its two ends and to staying inside the grid.
void checkPath(const WalkGrid& grid, const yvo::Array<WalkCell>& path, WalkCell from, WalkCell to,
               bool smoothed) {
  check(path.size() >= 2);
  check(path[0] == from && path[path.size() - 1] == to);
  for (uint32_t i = 0; i < path.size(); ++i) {
    check(grid.contains(path[i].x, path[i].y));
    if (i == 0 || smoothed) continue;
    check(std::abs(path[i].x - path[i - 1].x) <= 1 && std::abs(path[i].y - path[i - 1].y) <= 1);
    check(path[i] != path[i - 1]);
  }
}

void searchAcross(WalkGrid& grid, WalkCell from, WalkCell to) {
  // Runs each search once with only straight steps and once with diagonal steps allowed.
  for (bool diagonal : {false, true}) {
    yvo::Array<WalkCell> path;
    const bool found = grid.search(from, to, diagonal, path);
    // No cell is impassable: any two distinct cells of a grid are joined.
    check(found == (from != to && grid.contains(from.x, from.y) && grid.contains(to.x, to.y)));
    if (!found) {
      check(path.empty());
      continue;
    }
    checkPath(grid, path, from, to, false);
    // Smoothing rewrites the path in place, and it must keep both ends.
    grid.smooth(path);
    checkPath(grid, path, from, to, true);
  }
}

// Areas are matched by key through findArea rather than by position, so two files that hold the
// same areas in a different order still count as equal.
bool sameContent(const WalkGridFile& a, const WalkGridFile& b) {
  if (a.cellSize != b.cellSize || a.width != b.width || a.height != b.height) return false;
  if (a.reserved.size() != b.reserved.size() || a.areas.size() != b.areas.size()) return false;
  for (uint32_t i = 0; i < a.reserved.size(); ++i) {
    if (a.reserved[i] != b.reserved[i]) return false;
  }
  for (auto it = a.areas.begin(); !it.atEnd(); ++it) {
    const WalkArea* other = b.findArea(it->key);
    if (!other || other->entries.size() != it->value.entries.size()) return false;
    for (uint32_t i = 0; i < other->entries.size(); ++i) {
      if (other->entries[i] != it->value.entries[i]) return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  WalkGridFile file;
  // Known values, so a refused read can be seen to leave the file untouched.
  file.reset(20, 52, 39);
  if (readBytes(file, data, size) == WalkGridFile::kReadSizeRefused) {
    check(file.cellSize == 20 && file.width == 52 && file.height == 39);
    check(file.reserved.empty() && file.areas.empty());
    return 0;
  }
  // Every read that is not refused must leave dimensions in 0..kMaxCells, which bounds the grid
  // built below.
  check(file.width >= 0 && file.width <= WalkGridFile::kMaxCells);
  check(file.height >= 0 && file.height <= WalkGridFile::kMaxCells);

  WalkGrid grid;
  grid.resize(file.width, file.height);
  // For example, a 52 by 39 grid has its centre at {26, 19}.
  const WalkCell centre{file.width / 2, file.height / 2};
  for (auto it = file.areas.begin(); !it.atEnd(); ++it) {
    grid.stamp(it->value, centre.x, centre.y);
    // Stamps each area a second time at the bottom-left corner, so areas also reach over the
    // grid's edges. With height 0 that row is -1.
    grid.stamp(it->value, 0, file.height - 1);
  }
  // With a zero width or height this cell lies outside the grid, so the searches from and to it
  // must fail.
  const WalkCell last{file.width - 1, file.height - 1};
  searchAcross(grid, WalkCell{0, 0}, last);
  searchAcross(grid, last, centre);
  searchAcross(grid, WalkCell{-1, 0}, centre);

  // The round trip must hold: the written bytes read back whole, give equal content, and write out
  // to the same bytes again.
  const std::string first = writeBytes(file);
  WalkGridFile again;
  check(readBytes(again, reinterpret_cast<const uint8_t*>(first.data()), first.size()) ==
        WalkGridFile::kReadWhole);
  check(sameContent(file, again));
  check(writeBytes(again) == first);
  return 0;
}
