#pragma once

#include <cstdint>

namespace yvo {
class IFilesManager;
}

namespace plimova {

class LevelsConfiguration;
class ObjectConfigurations;

// The game's configuration files as the start-up loading and the level loading read them.

// The five object configuration files, in their order; a missing file is skipped.
void readObjectConfigurationFiles(ObjectConfigurations& objects, yvo::IFilesManager& files);
// "levels/common/LevelConfigs.xml", or its easy twin for a difficulty other than 0; false when
// the file cannot be opened.
bool readLevelConfigurationFile(LevelsConfiguration& levels, const ObjectConfigurations* objects,
                                yvo::IFilesManager& files, int32_t difficulty);

}  // namespace plimova
