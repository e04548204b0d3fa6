/*
 * Reads the game's XML configuration files through the files manager into the object and level
 * configuration objects. Each file is opened as an XML reader, handed to the matching load call
 * and released before the next is opened.
 */
#include "game/app/ConfigurationFiles.h"

#include "engine/device/files/IFilesManager.h"
#include "engine/device/files/IXmlStreamReader.h"
#include "game/level/LevelsConfiguration.h"
#include "game/level/ObjectConfigurations.h"

namespace plimova {

void readObjectConfigurationFiles(ObjectConfigurations& objects, yvo::IFilesManager& files) {
  static const char16_t* const kFiles[] = {
      u"levels/common/ResourceConfigs.xml", u"levels/common/LocationConfigs.xml",
      u"levels/common/StaffConfigs.xml", u"levels/common/ClientConfigs.xml",
      u"levels/common/ClientWishListConfigs.xml"};
  // The five files load in array order. ObjectConfigurations::createResourceVariants runs right
  // after the resource file (index 0) and expandLocationResources right after the location file
  // (index 1), each before the later files load.
  for (uint32_t i = 0; i < 5; ++i) {
    yvo::IXmlStreamReader* reader = files.openXmlReaderAt(kFiles[i]);
    if (!reader) continue;
    objects.load(*reader);
    if (i == 0) objects.createResourceVariants();
    if (i == 1) objects.expandLocationResources();
    reader->release();
  }
}

bool readLevelConfigurationFile(LevelsConfiguration& levels, const ObjectConfigurations* objects,
                                yvo::IFilesManager& files, int32_t difficulty) {
  // Difficulty 0 picks the normal file; any other value, negative ones included, picks the easy
  // one.
  const char16_t* path =
      difficulty == 0 ? u"levels/common/LevelConfigs.xml" : u"levels/common/LevelConfigsEasy.xml";
  yvo::IXmlStreamReader* reader = files.openXmlReaderAt(path);
  if (!reader) return false;
  levels.load(*reader, objects);
  reader->release();
  return true;
}

}  // namespace plimova
