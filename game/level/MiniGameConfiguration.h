#pragma once

#include <cstdint>

#include "engine/foundation/Array.h"
#include "engine/foundation/String.h"
#include "engine/foundation/WString.h"

namespace yvo {
class IXmlStreamReader;
}

namespace plimova {

// One level of the find-the-ball game.
struct GMiniGameBallLevelConfig {
  yvo::Array<yvo::String> imageFilenames;
  yvo::String correctImagePngPrefixPath;
};

// One level of the dance game: the strip's widths, block and gap in turn, and its speed.
struct GMiniGameDanceLevelConfig {
  yvo::Array<float> blockWidths;
  // Also the speed a level without a record plays at.
  float speed = 250.0f;
};

// One level of the roulette: the green sector's bounds past the start angle and the needle's
// speed.
struct GMiniGameRoulLevelConfig {
  int32_t angle1 = 0;
  int32_t angle2 = 0;
  int32_t speed = 0;
};

// Reads a mini-game configuration file through the device's files manager: each "level"
// element, wherever it stands, starts one record and every element inside it is offered to
// readValue; the first end of "MiniGame" stops the reading. A missing file logs one line
// naming the path and reads nothing.
class MiniGameConfigurationReader {
 public:
  virtual ~MiniGameConfigurationReader() = default;

  // False when there was no file.
  bool read(const char* path);

 protected:
  virtual void beginLevel() = 0;
  virtual void readValue(const yvo::WString& elementName, const yvo::IXmlStreamReader& reader) = 0;

 private:
  void readLevel(yvo::IXmlStreamReader& reader);
};

// The tables of the three mini-games, kept for the whole run. Each load empties its table and
// reads it again from the game's file; the level loads all three as it is made.
class MiniGameConfiguration {
 public:
  // "levels/minigames/roul/MiniGameConfiguration.xml"
  static void loadRoul();
  // "levels/minigames/dance/MiniGameConfiguration.xml"
  static void loadDance();
  // "levels/minigames/balls/MiniGameConfiguration.xml"
  static void loadBall();

  static const yvo::Array<GMiniGameRoulLevelConfig>& roul();
  static const yvo::Array<GMiniGameDanceLevelConfig>& dance();
  static const yvo::Array<GMiniGameBallLevelConfig>& ball();
};

// The record of the level index in the table; null for a negative index or one past the end.
template <typename Record>
const Record* miniGameRecordAt(const yvo::Array<Record>& table, int32_t levelIndex) {
  const uint32_t index = static_cast<uint32_t>(levelIndex);
  return index < table.size() ? &table[index] : nullptr;
}

}  // namespace plimova
