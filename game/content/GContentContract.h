#pragma once

#include <cstdint>
#include <vector>

namespace plimova {

// The names the game looks up in its content, defined once: the game reads them through these
// constants and content-check proves that the content has every one of them.
namespace content {

inline constexpr char kSoundPackPath[] = "sounds/SoundPack.xml";
inline constexpr char kDictionaryPath[] = "strings/Dictionary.xml";
inline constexpr char kLevelScenePath[] = "levels/setting1/Level.zscn";
inline constexpr char kSettingTemplatesPath[] = "levels/setting1/TemplateCollection.zscn";
inline constexpr char kCommonTemplatesPath[] = "levels/common/TemplateCollection.zscn";
inline constexpr char kCommonParticlesPath[] = "levels/common/ParticleCollection.xml";
inline constexpr char kItemIconsFolder[] = "levels/common/Icons/";
inline constexpr char kBallConfigurationPath[] = "levels/minigames/balls/MiniGameConfiguration.xml";
inline constexpr char kDanceConfigurationPath[] =
    "levels/minigames/dance/MiniGameConfiguration.xml";
inline constexpr char kRoulConfigurationPath[] = "levels/minigames/roul/MiniGameConfiguration.xml";

inline constexpr char kEffectsHolder[] = "EffectsHolder";
inline constexpr char kMoneyEffect[] = "MoneyEffect";
inline constexpr char kChainEffect[] = "ChainEffect";
inline constexpr char kColorMatchEffect[] = "CMEffect";
inline constexpr char kGoodBye[] = "GoodBye";
inline constexpr char kGoodByeSad[] = "GoodByeSad";

enum class RowKind : int32_t {
  File,           // a file that must exist: name
  SceneNode,      // a direct child of a scene file's root: file, name
  Template,       // a template of a collection: file, name
  TemplateChild,  // a child of a template, "/" between levels: file, owner template, path
  TemplateState,  // a state of a template or of a child: file, owner, "path:state"
  AtlasFrame,     // an atlas entry registered by the atlas collections: name
  Cue,            // a cue of the sound pack: name
  DictionaryKey,  // a dictionary entry: name
};

struct ContractRow {
  RowKind kind;
  const char* file;
  const char* owner;
  const char* name;
};

// Every row, in a fixed order. Rows for the configuration records, the walk grid and the path
// search join this table with their readers.
const std::vector<ContractRow>& contractRows();

// States the game starts and then waits for: their main actions must all end.
const std::vector<const char*>& awaitedStates();

// States whose end sends a client home: they must never loop.
const std::vector<const char*>& leavingStates();

}  // namespace content
}  // namespace plimova
