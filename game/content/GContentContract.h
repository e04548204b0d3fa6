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

// The shell's scenes and the UI scene manager's template collection.
inline constexpr char kUiTemplatesPath[] = "scenes/TemplateCollection.zscn";
inline constexpr char kIntroScenePath[] = "scenes/IntroScene.zscn";
inline constexpr char kMainMenuScenePath[] = "scenes/MainMenuScene.zscn";
inline constexpr char kSelectPlayerScenePath[] = "scenes/SelectPlayerScene.zscn";
inline constexpr char kInputNameScenePath[] = "scenes/SelectPlayerInputNameScene.zscn";
inline constexpr char kOptionsScenePath[] = "scenes/OptionsScene.zscn";
inline constexpr char kInGameMenuScenePath[] = "scenes/InGameMenuScene.zscn";
// The shell's scene files content-check reads, the UI templates first.
inline constexpr const char* kShellScenePaths[] = {
    kUiTemplatesPath,    kIntroScenePath,   kMainMenuScenePath,  kSelectPlayerScenePath,
    kInputNameScenePath, kOptionsScenePath, kInGameMenuScenePath};
// The level result, the awards, the first comic, the credits, the help and the map, which
// content-check reads beside the shell's scenes.
inline constexpr char kLevelCompletedScenePath[] = "scenes/LevelCompletedScene.zscn";
inline constexpr char kNewAwardScenePath[] = "scenes/NewAwardScene.zscn";
inline constexpr char kAwardsScenePath[] = "scenes/AwardsScene.zscn";
inline constexpr char kComicsScene1Path[] = "scenes/ComicsScene1.zscn";
inline constexpr char kComicsScene2Path[] = "scenes/ComicsScene2.zscn";
inline constexpr char kComicsScene3Path[] = "scenes/ComicsScene3.zscn";
inline constexpr char kComicsScene4Path[] = "scenes/ComicsScene4.zscn";
// The comic before the first level and those after the last level of acts 1 to 3.
inline constexpr const char* kComicsScenePaths[] = {kComicsScene1Path, kComicsScene2Path,
                                                    kComicsScene3Path, kComicsScene4Path};
// A comic's scene is this prefix, its number and ".zscn": the map's debug digits open them so.
inline constexpr char kComicsScenePrefix[] = "scenes/ComicsScene";
// What a comic's code looks up: "Scene" holds these controls and "Parts", whose children are
// the pages; a page and its "Bg" play the page states, and the children of "Bg" with a text
// part's name are the page's texts, each playing "OnAppear" and "OnDisappear".
inline constexpr char kComicDarkBg[] = "DarkBg";
inline constexpr char kComicNextButton[] = "NextButton";
inline constexpr char kComicReplayButton[] = "ReplayButton";
inline constexpr char kComicParts[] = "Parts";
inline constexpr char kComicPageBg[] = "Bg";
inline constexpr char kComicOnAppear[] = "OnAppear";
inline constexpr char kComicOnDisappear[] = "OnDisappear";
inline constexpr char kComicUnhide[] = "Unhide";
inline constexpr char kComicTextBg[] = "TextBg";
inline constexpr char kComicTextShowAtStart[] = "TextBgShowAtStart";
inline constexpr char kComicTextNoWait[] = "TextBgNoWait";
inline constexpr char kComicTextNoDisappear[] = "TextBgNoDisappear";
inline constexpr const char* kComicTextParts[] = {kComicTextBg, kComicTextShowAtStart,
                                                  kComicTextNoWait, kComicTextNoDisappear};
inline constexpr const char* kComicPageStates[] = {kComicOnAppear, kComicOnDisappear, kComicUnhide};
inline constexpr char kCreditsScenePath[] = "scenes/CreditsScene.zscn";
inline constexpr char kHelpScenePath[] = "scenes/HelpScene.zscn";
inline constexpr char kMapScenePath[] = "scenes/MapScene.zscn";
inline constexpr const char* kResultScenePaths[] = {
    kLevelCompletedScenePath, kNewAwardScenePath, kAwardsScenePath, kComicsScene1Path,
    kCreditsScenePath,        kHelpScenePath,     kMapScenePath,    kComicsScene2Path,
    kComicsScene3Path,        kComicsScene4Path};
// The level result's medal states by the stars won (0 for a lost level).
inline constexpr const char* kMedalStates[] = {"Looser", "Goal", "Expert", "Master"};
inline constexpr int32_t kAwardCount = 17;
inline constexpr char kMapAtlasPath[] = "atlases/Map.xml";
// The map's path files and the medal stars of its level buttons (bronze, silver, gold).
inline constexpr const char* kMapPathFiles[] = {
    "scenes/MapScooterPaths.xml", "scenes/MapPlanePaths.xml", "scenes/MapHumanPaths.xml",
    "scenes/MapCarPaths.xml"};
inline constexpr const char* kMapStarImages[] = {"scenes/images/Map/BronzeStar.png",
                                                 "scenes/images/Map/SilverStar.png",
                                                 "scenes/images/Map/GoldStar.png"};
// What the map's decorations look up in what the map places: a bird's template part, its
// directions of flight (the walkers' too) with and without a wing flap, a wave's crest and its
// rolling state, and the state a jumping row sets on its members.
inline constexpr char kBirdBody[] = "Body";
inline constexpr char kBirdFlapSuffix[] = "_Flap";
inline constexpr const char* kMapDirections[] = {"Right", "RightUp",  "Up",   "LeftUp",
                                                 "Left",  "LeftDown", "Down", "RightDown"};
inline constexpr char kWaveChild[] = "Wave";
inline constexpr char kWaveState[] = "Normal";
inline constexpr char kJumperAction[] = "Action";
inline constexpr char kCursorImagePath[] = "scenes/images/Cursor.png";
inline constexpr char kMainMenuAtlasPath[] = "atlases/MainMenu.xml";
// The debug overlay's font; every text font of the game lies among kFontPaths.
inline constexpr char kDebugFontPath[] = "scenes/fonts/arial18.zfnt";
inline constexpr const char* kFontPaths[] = {
    "fonts/Ui16.zfnt",    "fonts/Ui20.zfnt",     "fonts/Body18.zfnt",  "fonts/Title32.zfnt",
    "fonts/Title44.zfnt", "fonts/Digits28.zfnt", "fonts/Comic22.zfnt", kDebugFontPath};
// The font whose characters every dictionary text must stay within.
inline constexpr char kTextFontPath[] = "fonts/Ui20.zfnt";

inline constexpr const char* kObjectConfigurationFiles[] = {
    "levels/common/ResourceConfigs.xml", "levels/common/LocationConfigs.xml",
    "levels/common/StaffConfigs.xml", "levels/common/ClientConfigs.xml",
    "levels/common/ClientWishListConfigs.xml"};
inline constexpr char kLevelConfigsPath[] = "levels/common/LevelConfigs.xml";
inline constexpr char kLevelConfigsEasyPath[] = "levels/common/LevelConfigsEasy.xml";
inline constexpr char kUpgradesPath[] = "levels/setting1/Upgrades.xml";
inline constexpr char kUpgradesEasyPath[] = "levels/setting1/UpgradesEasy.xml";
// A setting's folder is this prefix, its number and a slash; the walk grid lies in it.
inline constexpr char kSettingFolderPrefix[] = "levels/setting";
inline constexpr char kWalkGridFileName[] = "wgrid.bin";
inline constexpr char kWalkGridPath[] = "levels/setting1/wgrid.bin";

// Nodes of the level scene.
inline constexpr char kCharactersNode[] = "CharactersNode";
inline constexpr char kLocationsNode[] = "LocationsNode";
inline constexpr char kAppearLocations[] = "AppearLocations";
inline constexpr char kHeroPlace[] = "Hero";
inline constexpr char kEffectsHolder[] = "EffectsHolder";

// Parts of a game object's template: the shop overlay and its pointers.
inline constexpr char kPointers[] = "Pointers";
inline constexpr char kSelector[] = "Selector";
inline constexpr char kShopUpPrice[] = "Shop_UpPrice";
inline constexpr char kUpLevelIcons[] = "UpLevelIcons";
inline constexpr char kUpLevelArrow[] = "UpLevelArrow";
inline constexpr char kGlow[] = "Glow";
// Added by the shop while its overlay is on, never by the content.
inline constexpr char kUpButton[] = "UpButton";
inline constexpr char kShopUpRequired[] = "Shop_UpRequired";
inline constexpr char kShopUpRecommended[] = "Shop_UpRecommended";

// States every game object and walking character plays.
inline constexpr char kStateShow[] = "Show";
inline constexpr char kStateHide[] = "Hide";
inline constexpr char kStateShopAppear[] = "ShopAppear";
inline constexpr char kStateShopDisappear[] = "ShopDisappear";
inline constexpr char kStateStart[] = "Start";
inline constexpr char kStateStand[] = "Stand";
inline constexpr char kStateStand1[] = "Stand1";
inline constexpr char kStateMoveRight[] = "MoveRight";
inline constexpr char kStateMoveRightUp[] = "MoveRightUp";
inline constexpr char kStateMoveUp[] = "MoveUp";
inline constexpr char kStateMoveLeftUp[] = "MoveLeftUp";
inline constexpr char kStateMoveLeft[] = "MoveLeft";
inline constexpr char kStateMoveLeftDown[] = "MoveLeftDown";
inline constexpr char kStateMoveDown[] = "MoveDown";
inline constexpr char kStateMoveRightDown[] = "MoveRightDown";

// Names of the configuration data the code itself knows.
inline constexpr char kCheckOutResource[] = "CheckOut";
inline constexpr char kNoUpgradeType[] = "None";
// A resource whose service animation is this plays one of the numbered dances instead.
inline constexpr char kDanceAnimation[] = "Dance";
inline constexpr int32_t kDanceAnimationCount = 3;

// The wish icons over a client: the first kWishItemIcons children show the wish's items, each
// with a sprite child kWishIcon for the item's picture and a pie kWishProgress; the child named
// kWishIcon is the request icon (with its own picture child and kStateAppear); the markers are
// found by name.
inline constexpr char kWishIcons[] = "Icons";
inline constexpr char kWishIcon[] = "Icon";
inline constexpr char kWishProgress[] = "ActionProgress2";
inline constexpr int32_t kWishItemIcons = 3;
inline constexpr char kStateAppear[] = "Appear";
inline constexpr const char* kWishMarkers[] = {"Item", "Busy", "WantBusy", "WantClick"};
// The kind (type id) of a pie progress node.
inline constexpr int32_t kSectorSpriteKind = 1123;

inline constexpr char kMoneyEffect[] = "MoneyEffect";
inline constexpr char kChainEffect[] = "ChainEffect";
inline constexpr char kColorMatchEffect[] = "CMEffect";
inline constexpr char kGoodBye[] = "GoodBye";
inline constexpr char kGoodByeSad[] = "GoodByeSad";

// Cues the shell plays by name.
inline constexpr char kCueMenuMusic[] = "MenuMusic";
inline constexpr char kCueMapMusic[] = "MapMusic";
inline constexpr char kCueComicsMusic[] = "ComicsMusic";
inline constexpr char kCueMapAmbient[] = "MapAmbient";
// A level's tune is this prefix and its setting's number.
inline constexpr char kCueGameMusicPrefix[] = "GameMusicSetting";
// Every setting's tune: the levels and the shops of settings 1 to 4 play them.
inline constexpr const char* kCueGameMusic[] = {"GameMusicSetting1", "GameMusicSetting2",
                                                "GameMusicSetting3", "GameMusicSetting4"};
inline constexpr char kCueButtonClick[] = "ButtonClick";
inline constexpr char kCueButtonOver[] = "ButtonOver";
inline constexpr char kCueSoundVolumeChange[] = "SoundVolumeChange";
inline constexpr char kCueComicsText[] = "ComicsText";
inline constexpr char kCueNewClientWindow[] = "NewClientWindow";
inline constexpr char kCueLevelWon[] = "LevelWon";
inline constexpr char kCueLevelLost[] = "LevelLost";
// The medal pop-ups' cues, by the stars gained (1 to 3).
inline constexpr const char* kCueGoals[] = {"Goal1", "Goal2", "Goal3"};
// The music steps aside while this one plays.
inline constexpr char kCueQueueBoxAction[] = "QueueBoxAction";
// The queue box's music notes: folder + colour + "/Particle0" + 1 to the count + ".png".
inline constexpr char kQueueBoxNoteFolder[] = "levels/common/Locations/QueueBox/MusicParticles/";
inline constexpr const char* kQueueBoxNoteColours[] = {"Blue", "Green"};
inline constexpr int32_t kQueueBoxNoteCount = 6;
inline constexpr char kCueMapPlane[] = "MapPlain";
inline constexpr char kCueMapScooter[] = "MapSkuter";

// The play flow: the level loading screen, the game-play scene and its two cards, which
// content-check reads beside the shell's scenes.
inline constexpr char kLoadingLevelScenePath[] = "scenes/LoadingLevelScene.zscn";
inline constexpr char kGamePlayScenePath[] = "scenes/GamePlayScene.zscn";
inline constexpr char kBriefingScenePath[] = "scenes/BriefingScene.zscn";
inline constexpr char kNewClientScenePath[] = "scenes/GameNewClientScene.zscn";
inline constexpr const char* kPlayScenePaths[] = {kLoadingLevelScenePath, kGamePlayScenePath,
                                                  kBriefingScenePath, kNewClientScenePath};
// The emitters of the UI's effects, kept for the whole run.
inline constexpr char kUiParticlesPath[] = "scenes/ParticleCollection.xml";
// A tutorial is this folder, its name and ".xml"; a level's name is "Level" and its number.
inline constexpr char kTutorialFolder[] = "levels/tutorials/";
inline constexpr char kLevel1TutorialPath[] = "levels/tutorials/Level1.xml";
// Templates of the UI collection the play scene and the tutorial controller look up; each
// stands in a file of its own, this folder, its name and ".zscn".
inline constexpr char kUiTemplateFolder[] = "scenes/templates/";
inline constexpr char kSwapText[] = "SwapText";
inline constexpr char kMoneySpawnerEffect[] = "MoneySpawnerEffect";
// The medal pop-ups by the stars gained (1 to 3).
inline constexpr const char* kMedalPopups[] = {"GoalText", "ExpertText", "MasterText"};
inline constexpr char kTutorialArrow[] = "TutorialArrow";
inline constexpr char kTutorialIconWindow[] = "TutorialIconWindow";
inline constexpr char kTutorialWindow[] = "TutorialWindow";
inline constexpr const char* kPlayTemplates[] = {
    kSwapText,       kMoneySpawnerEffect, kMedalPopups[0],     kMedalPopups[1],
    kMedalPopups[2], kTutorialArrow,      kTutorialIconWindow, kTutorialWindow};
// The HUD panel's states by the stars won (0 to 2), played by its children, and its shine.
inline constexpr const char* kHudMedalStates[] = {"Bronze", "Silver", "Gold"};
inline constexpr char kStateShine[] = "Shine";
inline constexpr char kStateSelfDestruct[] = "SelfDestruct";
// The new-client card's patience states by the patience class (0 to 2).
inline constexpr const char* kPatienceStates[] = {"Impatient", "Moderate", "Patient"};
// Kinds the play flow's code binds its nodes as (type ids): text nodes, sprites and the day
// clock's sector.
inline constexpr char kTextNodeKind[] = "2";
inline constexpr char kSpriteNodeKind[] = "3";
inline constexpr char kEllipseSectorKind[] = "1122";
// The help's pages and its paging controls.
inline constexpr char kTabSceneNodeKind[] = "8";
inline constexpr char kButtonNodeKind[] = "9";

// Level-side shop: what the shop looks up in the level scene and the setting's templates.
inline constexpr char kBackground[] = "Bg";
inline constexpr char kMoneyEffectShop[] = "MoneyEffectShop";
inline constexpr char kEffectHolder[] = "Holder";
// The Holder's "SelfDestruct" actions the shop stops, so the price rises straight.
inline constexpr const char* kMoneyEffectSways[] = {"Left", "Right"};
inline constexpr char kStateHideBought[] = "HideBought";
// "Bg" plays an environment Type's state, then the state of the Type and one of these.
inline constexpr const char* kEnvStateSuffixes[] = {"Show", "Hide", "HideBought"};
// The environment lines "Up1" to "Up6"; "Bg" goes to a line's name + kBackSuffix.
inline constexpr char kEnvLinePrefix[] = "Up";
inline constexpr int32_t kEnvLineCount = 6;
inline constexpr char kBackSuffix[] = "Back";

// The shop screen: its scene, the nodes it binds there (direct children at every step), the
// hint's states, the offer list's parts and the four offer looks of the UI collection, the
// offer icons and texts, and its cues.
inline constexpr char kShopScenePath[] = "scenes/GameShopScene.zscn";
inline constexpr const char* kShopScenePaths[] = {kShopScenePath};
inline constexpr char kShopSceneKind[] = "1112";
inline constexpr char kShopScene[] = "Scene";
inline constexpr char kShopMoneyText[] = "Scene/Menu/Money/MoneyText";
inline constexpr char kShopLevelText[] = "Scene/Menu/Money/LevelText";
inline constexpr char kShopContinueButton[] = "Scene/Menu/ContinueButton";
inline constexpr char kShopSkipTutorialButton[] = "Scene/Menu/SkipTutorialButton";
inline constexpr char kShopMenuButton[] = "Scene/Menu/MenuButton";
inline constexpr char kShopItemsList[] = "Scene/Menu/ItemsList";
inline constexpr char kShopHintNode[] = "Scene/HintNode";
inline constexpr char kShopHintTitle[] = "Scene/HintNode/Title";
inline constexpr char kShopHintText[] = "Scene/HintNode/Text";
inline constexpr char kShopBoughtText[] = "Scene/BoughtText";
// The hint is moved beside the previewed object by a state of the object's name.
inline constexpr const char* kShopHintPlaces[] = {"DancePad1",  "DancePad2", "DancePad3",
                                                  "DancePad4",  "WaterBar",  "TowelShelf",
                                                  "RecycleBin", "Hero"};
inline constexpr const char* kShopHintStates[] = {"OnAppear", "OnDisappear"};
// The template the shop scene's list is built from, and its element's parts and states.
inline constexpr char kShopListTemplate[] = "Shop_ItemsList";
inline constexpr char kShopListElement[] = "Shop_ItemsList/Element";
inline constexpr const char* kShopListParts[] = {
    "Shop_ItemsList/PrevButton", "Shop_ItemsList/NextButton", "Shop_ItemsList/Element/Text",
    "Shop_ItemsList/Element/Image"};
inline constexpr const char* kShopElementStates[] = {"Grow", "SlideL", "SlideR", "SelfDestruct"};
// Offer looks: environment, environment recommended, object, object recommended.
inline constexpr char kShopItem1Button[] = "Shop_Item1Button";
inline constexpr char kShopItem1RButton[] = "Shop_Item1RButton";
inline constexpr char kShopItem2Button[] = "Shop_Item2Button";
inline constexpr char kShopItem2RButton[] = "Shop_Item2RButton";
inline constexpr const char* kShopItemTemplates[] = {kShopItem1Button, kShopItem1RButton,
                                                     kShopItem2Button, kShopItem2RButton};
// An offer's icon: this folder and the next step's Type + ".png"; an object offer of Type
// kShopPadType adds "_s" and the setting's number before ".png"; an environment offer puts
// "S" and the setting's number before the Type.
inline constexpr char kShopIconFolder[] = "scenes/images/GameMenu/ShopIcons/";
inline constexpr char kShopPadType[] = "DancePad1";
// A Type's dictionary entries: its name under the Type, what it does under Type + this.
inline constexpr char kShopInfoSuffix[] = "_Info";
inline constexpr char kCueShopBought[] = "ShopBought";
inline constexpr char kCueShopCantBought[] = "ShopCantBought";

enum class RowKind : int32_t {
  File,           // a file that must exist: name
  SceneNode,      // a direct child of a scene file's root: file, name
  Template,       // a template of a collection: file, name
  TemplateChild,  // a child of a template, "/" between levels: file, owner template, path
  TemplateState,  // a state of a template or of a child: file, owner, "path:state"
  AtlasFrame,     // an atlas entry registered by the atlas collections: name
  Cue,            // a cue of the sound pack: name
  DictionaryKey,  // a dictionary entry: name
  ConfigRecord,   // a configuration record the code names: file, record element, name
  ConfigField,    // a field every record of a kind must have: file, record element, field
  // Patterns, expanded from the configuration data:
  // the template every record's field names is in the collection: file, record element, field
  ConfigTemplate,
  // every client kind's template has the service animation of each resource it can be served
  // and the cue of that resource exists: file, "Client", "ResourceTimings"
  ServiceAnimation,
  // the cue every record's field names is in the sound pack: file, record element, field
  ConfigCue,
  // a walk-grid route from the level's place owner/name to the hero mount point of every
  // location under LocationsNode exists and crosses no location footprint: file is the grid
  WalkRoute,
  // a node of a scene file, "/" between levels from the root: file, path
  ScenePath,
  // a state of such a node: file, path, state
  SceneState,
  // the node at a path of a scene file is of a kind the code binds it as: file, path, type id
  SceneKind,
  // a state the code runs on a character template's parts (its direct children, as a node's
  // setState does): file, owner template, state
  PartState,
  // Level-side shop:
  // every Type an upgrades file sells in a group ("Locations", "Staff" or "Env") has what the
  // shop installs: a location configuration and its template with the location's parts, a
  // staff configuration, or a decor under "Bg" with the Type's states: file, group, ""
  ShopTypes,
  // a state every location of the level scene's LocationsNode holds itself (owner "") or the
  // first one does (owner "first"): file, owner, state
  LocationState,
  // a state that "Bg" plays on its children, held by one of them: file, "", state
  BackgroundState,
  // a named main action of a template's or its child's state: file, owner, "path:state:action"
  TemplateAction,
  // every Type the shop can sell from an upgrades file has its icon in the folder, by the
  // setting's number: file is the upgrades file, owner the folder, name the setting's number
  ShopIcon,
  // every such Type has its two dictionary entries: file, owner the dictionary, name the
  // suffix of the second entry
  ShopTexts,
  // a comic has pages under "Scene/Parts", each page and its "Bg" with the page states and
  // every text part of "Bg" with "OnAppear" and "OnDisappear": file, "", ""
  ComicPages,
  // a dictionary text the code puts into a text node of a scene: every character of it is in
  // that node's font: file, path of the node, dictionary key
  CodeText,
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

// The scene manager's transition states: a transition ends only when every node has finished
// its state, so their animations must all end.
const std::vector<const char*>& transitionStates();

// States whose end sends a client home: they must never loop.
const std::vector<const char*>& leavingStates();

}  // namespace content
}  // namespace plimova
