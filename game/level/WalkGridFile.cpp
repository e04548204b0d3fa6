/*
 * Reads and writes the walk grid layout that the header describes, through two small little-endian
 * helpers. ByteReader checks counts against the bytes left before any loop reads them, and
 * ByteWriter records a short write in a flag that write returns at the end. read fills the fields
 * in file order and stops with a status at the first size or count it cannot honour, keeping what
 * it already took. write emits the fields back in the same order, and reset gives an empty grid to
 * fill before writing.
 */
#include "game/level/WalkGridFile.h"

#include <string>

#include "engine/device/files/IReadableFile.h"
#include "engine/device/files/IWritableFile.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/foundation/String.h"

namespace plimova {

namespace {

// Reads little-endian values and tells how many bytes are left, so that counts from the file
// are checked against them before anything is read or allocated.
class ByteReader {
 public:
  explicit ByteReader(yvo::IReadableFile& file) : file_(file) {}

  int64_t bytesLeft() const {
    // Negative when the position lies past the end; it is clamped to 0 so that count checks never
    // see a negative budget.
    const int64_t left = int64_t{file_.getSize()} - file_.getPosition();
    return left > 0 ? left : 0;
  }

  bool readU32(uint32_t& value) {
    uint8_t bytes[4];
    if (file_.read(bytes, 4) != 4) return false;
    // Byte 0 is the lowest: the bytes 01 02 00 00 give 513.
    value = uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 |
            uint32_t{bytes[3]} << 24;
    return true;
  }

  bool readI32(int32_t& value) {
    uint32_t bits = 0;
    if (!readU32(bits)) return false;
    // The bits are taken as they are, so 0xFFFFFFFF gives -1; write stores negative values the
    // same way through a cast to uint32_t.
    value = static_cast<int32_t>(bits);
    return true;
  }

  bool readBytes(void* buffer, int32_t count) { return file_.read(buffer, count) == count; }

 private:
  yvo::IReadableFile& file_;
};

class ByteWriter {
 public:
  explicit ByteWriter(yvo::IWritableFile& file) : file_(file) {}

  void writeU32(uint32_t value) {
    const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                              static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    writeBytes(bytes, 4);
  }

  void writeBytes(const void* buffer, int32_t count) {
    // A zero count writes nothing, which an empty name needs. Once a write comes up short ok_
    // stays false, though later writes are still attempted.
    if (count > 0 && file_.write(buffer, count) != count) ok_ = false;
  }

  bool ok() const { return ok_; }

 private:
  yvo::IWritableFile& file_;
  bool ok_ = true;
};

bool sizeInRange(int32_t cells) {
  // Both ends are allowed: 0 and 127 pass, while 128 and -1 do not.
  return cells >= 0 && cells <= WalkGridFile::kMaxCells;
}

}  // namespace

void WalkGridFile::reset(int32_t newCellSize, int32_t newWidth, int32_t newHeight) {
  cellSize = newCellSize;
  width = newWidth;
  height = newHeight;
  reserved.clear();
  areas.clear();
}

WalkGridFile::ReadResult WalkGridFile::read(yvo::IReadableFile& file) {
  ByteReader in(file);
  int32_t readCellSize = 0;
  if (!in.readI32(readCellSize)) return kReadWhole;
  int32_t readWidth = 0;
  int32_t readHeight = 0;
  // Neither result is checked: a missing width or height stays 0, which passes the range check
  // below.
  in.readI32(readWidth) && in.readI32(readHeight);
  // The check comes before any field is assigned, so a refused file leaves the object as it was.
  if (!sizeInRange(readWidth) || !sizeInRange(readHeight)) return kReadSizeRefused;
  cellSize = readCellSize;
  width = readWidth;
  height = readHeight;

  uint32_t count = 0;
  if (!in.readU32(count)) return kReadWhole;
  // The count is compared with the whole values left. For example, a count of 5 with 10 bytes left
  // allows 2: those 2 are appended and the stray 2 bytes stay unread.
  if (count > in.bytesLeft() / 4) {
    count = static_cast<uint32_t>(in.bytesLeft() / 4);
    for (uint32_t i = 0; i < count; ++i) {
      int32_t value = 0;
      in.readI32(value);
      reserved.append(value);
    }
    return kReadTruncated;
  }
  for (uint32_t i = 0; i < count; ++i) {
    int32_t value = 0;
    in.readI32(value);
    reserved.append(value);
  }

  // A file that ends right after the reserved list reads as whole, with no areas.
  uint32_t areaCount = 0;
  if (!in.readU32(areaCount)) return kReadWhole;
  for (uint32_t a = 0; a < areaCount; ++a) {
    uint8_t nameLength = 0;
    if (!in.readBytes(&nameLength, 1)) return kReadTruncated;
    std::string name(nameLength, '\0');
    if (nameLength > 0 && !in.readBytes(&name[0], nameLength)) return kReadTruncated;
    // Names are interned, so a name met twice gives the same key and its entries go on after the
    // first ones.
    WalkArea& area = findOrCreateArea(yvo::NameRegistry::intern(yvo::String(name.c_str())));
    uint32_t entryCount = 0;
    if (!in.readU32(entryCount)) return kReadTruncated;
    // This uses the same budget as the reserved list. A short list still keeps the entries that
    // fit, and the loop over areas ends there.
    const bool truncated = entryCount > in.bytesLeft() / 4;
    if (truncated) entryCount = static_cast<uint32_t>(in.bytesLeft() / 4);
    for (uint32_t i = 0; i < entryCount; ++i) {
      uint32_t entry = 0;
      in.readU32(entry);
      area.entries.append(entry);
    }
    if (truncated) return kReadTruncated;
  }
  return kReadWhole;
}

bool WalkGridFile::write(yvo::IWritableFile& file) const {
  ByteWriter out(file);
  out.writeU32(static_cast<uint32_t>(cellSize));
  out.writeU32(static_cast<uint32_t>(width));
  out.writeU32(static_cast<uint32_t>(height));
  out.writeU32(reserved.size());
  for (int32_t value : reserved) out.writeU32(static_cast<uint32_t>(value));
  out.writeU32(areas.size());
  for (auto it = areas.begin(); !it.atEnd(); ++it) {
    // Names come back from the registry by their interned key, the reverse of the interning in
    // read.
    const yvo::String& name = yvo::NameRegistry::getName(it->key);
    // The length has one byte: a longer name is cut rather than let the length wrap and
    // misalign every byte after it.
    const uint32_t length = name.size() > 255 ? 255 : name.size();
    const uint8_t lengthByte = static_cast<uint8_t>(length);
    out.writeBytes(&lengthByte, 1);
    out.writeBytes(name.c_str(), static_cast<int32_t>(length));
    const WalkArea& area = it->value;
    out.writeU32(area.entries.size());
    for (uint32_t entry : area.entries) out.writeU32(entry);
  }
  return out.ok();
}

WalkArea& WalkGridFile::findOrCreateArea(int32_t name) {
  return areas.findOrInsert(name, WalkArea()).node->value;
}

const WalkArea* WalkGridFile::findArea(int32_t name) const {
  auto found = areas.find(name);
  return found.atEnd() ? nullptr : &found->value;
}

}  // namespace plimova
