/*
 * Reads a mini-game configuration XML file as a stream. read walks the nodes until the end of the
 * MiniGame element and hands each level element to readLevel. readLevel opens a record with
 * beginLevel, then passes every element up to the end of that level to readValue with its tag
 * name.
 */
#include "game/minigames/MiniGameConfiguration.h"

#include "engine/device/core/CYVODevice.h"
#include "engine/device/files/IFilesManager.h"
#include "engine/device/files/IXmlStreamReader.h"
#include "engine/foundation/CLogWriter.h"
#include "engine/foundation/RefCounted.h"

namespace plimova {

namespace {

bool isElementNamed(const yvo::IXmlStreamReader& reader, const char16_t* name) {
  return reader.nodeKind() == yvo::XmlNodeKind::Element && reader.tagName() == yvo::WString(name);
}

bool isElementEndNamed(const yvo::IXmlStreamReader& reader, const char16_t* name) {
  return reader.nodeKind() == yvo::XmlNodeKind::ElementEnd &&
         reader.tagName() == yvo::WString(name);
}

}  // namespace

bool MiniGameConfigurationReader::read(const char* path) {
  yvo::CYVODevice* device = yvo::getDevice();
  yvo::IFilesManager* files = device ? device->getFilesManager() : nullptr;
  // A missing device or files manager ends in the same not-found path as a missing file.
  yvo::IXmlStreamReader* reader = files ? files->openXmlReaderAt(yvo::WString(path)) : nullptr;
  // Logs the path and returns false; nothing is read and there is no reader to release.
  if (!reader) {
    yvo::String line("Unable to find configuration for the minigame: ");
    line.append(path);
    yvo::CLogWriter::getInstance()->log(line, yvo::kLogError);
    return false;
  }
  // Stops at the end of the MiniGame element or at the end of the stream. Elements outside a level
  // are skipped.
  while (reader->readNext()) {
    if (isElementEndNamed(*reader, u"MiniGame")) break;
    if (isElementNamed(*reader, u"level")) readLevel(*reader);
  }
  reader->release();
  // True even when the file held no level.
  return true;
}

void MiniGameConfigurationReader::readLevel(yvo::IXmlStreamReader& reader) {
  beginLevel();
  // An empty <level/> has no end of its own.
  if (reader.isSelfClosing()) return;
  // If the stream ends before the end of the level, the record keeps whatever values were read so
  // far.
  while (reader.readNext()) {
    if (isElementEndNamed(reader, u"level")) return;
    if (reader.nodeKind() == yvo::XmlNodeKind::Element) readValue(reader.tagName(), reader);
  }
}

}  // namespace plimova
