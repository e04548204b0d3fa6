/*
 * Loads the level tables of three mini-games from XML files into tables that live for the whole
 * run. Each load function empties its table and runs a reader subclass over that game's file. The
 * shared read walks the document; readLevel calls beginLevel to append a default record for every
 * level element, and readValue then writes each element inside that level into the last record.
 * The getters return the same tables, so they always show the latest load.
 */
#include "game/level/MiniGameConfiguration.h"

#include "engine/device/core/CYVODevice.h"
#include "engine/device/files/IFilesManager.h"
#include "engine/device/files/IXmlStreamReader.h"
#include "engine/foundation/CLogWriter.h"
#include "engine/foundation/RefCounted.h"
#include "game/content/GContentContract.h"

namespace plimova {

namespace {

bool isElementNamed(const yvo::IXmlStreamReader& reader, const char16_t* name) {
  // Only a start tag with exactly this name matches; an end tag with the same name does not.
  return reader.nodeKind() == yvo::XmlNodeKind::Element && reader.tagName() == yvo::WString(name);
}

bool isElementEndNamed(const yvo::IXmlStreamReader& reader, const char16_t* name) {
  return reader.nodeKind() == yvo::XmlNodeKind::ElementEnd &&
         reader.tagName() == yvo::WString(name);
}

class RoulConfigurationReader : public MiniGameConfigurationReader {
 public:
  explicit RoulConfigurationReader(yvo::Array<GMiniGameRoulLevelConfig>& table) : table_(table) {}

 protected:
  void beginLevel() override { table_.append(GMiniGameRoulLevelConfig()); }
  // Unmatched element names are ignored; each value comes from the value attribute, with 0 as the
  // fallback.
  void readValue(const yvo::WString& name, const yvo::IXmlStreamReader& reader) override {
    // The table is never empty here, because readValue is only called from readLevel after
    // beginLevel has appended the record.
    GMiniGameRoulLevelConfig& record = table_[table_.size() - 1];
    if (name == yvo::WString(u"angle1")) record.angle1 = reader.attributeInt(u"value", 0);
    if (name == yvo::WString(u"angle2")) record.angle2 = reader.attributeInt(u"value", 0);
    if (name == yvo::WString(u"speed")) record.speed = reader.attributeInt(u"value", 0);
  }

 private:
  yvo::Array<GMiniGameRoulLevelConfig>& table_;
};

class DanceConfigurationReader : public MiniGameConfigurationReader {
 public:
  explicit DanceConfigurationReader(yvo::Array<GMiniGameDanceLevelConfig>& table) : table_(table) {}

 protected:
  void beginLevel() override { table_.append(GMiniGameDanceLevelConfig()); }
  void readValue(const yvo::WString& name, const yvo::IXmlStreamReader& reader) override {
    GMiniGameDanceLevelConfig& record = table_[table_.size() - 1];
    if (name == yvo::WString(u"BlockWidths")) {
      // Every BlockWidths element adds one width, so the list keeps file order; the integer is
      // stored as a float.
      record.blockWidths.append(static_cast<float>(reader.attributeInt(u"value", 0)));
    } else if (name == yvo::WString(u"speed")) {
      record.speed = static_cast<float>(reader.attributeInt(u"value", 0));
    }
  }

 private:
  yvo::Array<GMiniGameDanceLevelConfig>& table_;
};

class BallConfigurationReader : public MiniGameConfigurationReader {
 public:
  explicit BallConfigurationReader(yvo::Array<GMiniGameBallLevelConfig>& table) : table_(table) {}

 protected:
  void beginLevel() override { table_.append(GMiniGameBallLevelConfig()); }
  void readValue(const yvo::WString& name, const yvo::IXmlStreamReader& reader) override {
    GMiniGameBallLevelConfig& record = table_[table_.size() - 1];
    if (name == yvo::WString(u"ImageFilenames")) {
      // Each ImageFilenames element appends one name, while CorrectImagePngPrefixPath overwrites,
      // so the last one wins.
      record.imageFilenames.append(yvo::String(reader.attributeText(u"value").c_str()));
    } else if (name == yvo::WString(u"CorrectImagePngPrefixPath")) {
      record.correctImagePngPrefixPath = yvo::String(reader.attributeText(u"value").c_str());
    }
  }

 private:
  yvo::Array<GMiniGameBallLevelConfig>& table_;
};

yvo::Array<GMiniGameRoulLevelConfig>& roulTable() {
  // Allocated on first use and never deleted, so the references the getters return stay valid
  // until the process ends.
  static auto* records = new yvo::Array<GMiniGameRoulLevelConfig>();
  return *records;
}

yvo::Array<GMiniGameDanceLevelConfig>& danceTable() {
  static auto* records = new yvo::Array<GMiniGameDanceLevelConfig>();
  return *records;
}

yvo::Array<GMiniGameBallLevelConfig>& ballTable() {
  static auto* records = new yvo::Array<GMiniGameBallLevelConfig>();
  return *records;
}

}  // namespace

void MiniGameConfiguration::loadRoul() {
  // Clearing first stops a reload from appending to the old records; if the file is missing, the
  // table stays empty.
  roulTable().clear();
  RoulConfigurationReader reader(roulTable());
  reader.read(content::kRoulConfigurationPath);
}

void MiniGameConfiguration::loadDance() {
  danceTable().clear();
  DanceConfigurationReader reader(danceTable());
  reader.read(content::kDanceConfigurationPath);
}

void MiniGameConfiguration::loadBall() {
  ballTable().clear();
  BallConfigurationReader reader(ballTable());
  reader.read(content::kBallConfigurationPath);
}

const yvo::Array<GMiniGameRoulLevelConfig>& MiniGameConfiguration::roul() {
  return roulTable();
}

const yvo::Array<GMiniGameDanceLevelConfig>& MiniGameConfiguration::dance() {
  return danceTable();
}

const yvo::Array<GMiniGameBallLevelConfig>& MiniGameConfiguration::ball() {
  return ballTable();
}

bool MiniGameConfigurationReader::read(const char* path) {
  yvo::CYVODevice* device = yvo::getDevice();
  yvo::IFilesManager* files = device ? device->getFilesManager() : nullptr;
  // A missing device, files manager or file all take the same path: one error line and false.
  yvo::IXmlStreamReader* reader = files ? files->openXmlReaderAt(yvo::WString(path)) : nullptr;
  if (!reader) {
    yvo::String line("Unable to find configuration for the minigame: ");
    line.append(path);
    yvo::CLogWriter::getInstance()->log(line, yvo::kLogError);
    return false;
  }
  // Level elements are found at any depth. Reading ends at the first MiniGame end tag or at the
  // end of the document.
  while (reader->readNext()) {
    if (isElementEndNamed(*reader, u"MiniGame")) break;
    if (isElementNamed(*reader, u"level")) readLevel(*reader);
  }
  reader->release();
  return true;
}

void MiniGameConfigurationReader::readLevel(yvo::IXmlStreamReader& reader) {
  beginLevel();
  // An empty <level/> has no end of its own.
  if (reader.isSelfClosing()) return;
  while (reader.readNext()) {
    if (isElementEndNamed(reader, u"level")) return;
    // Every start tag before the level's end tag is offered, nested ones included; text and other
    // nodes are skipped.
    if (reader.nodeKind() == yvo::XmlNodeKind::Element) readValue(reader.tagName(), reader);
  }
}

}  // namespace plimova
