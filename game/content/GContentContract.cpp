#include "game/content/GContentContract.h"

#include <deque>
#include <string>

namespace plimova {
namespace content {

namespace {

constexpr const char* kAtlasFiles[] = {"atlases/Characters.xml", "atlases/Locations.xml",
                                       "atlases/Setting1.xml"};
constexpr const char* kFiles[] = {kCursorImagePath,
                                  kMainMenuAtlasPath,
                                  kUiTemplatesPath,
                                  kLevelConfigsPath,
                                  kLevelConfigsEasyPath,
                                  kObjectConfigurationFiles[0],
                                  kObjectConfigurationFiles[1],
                                  kObjectConfigurationFiles[2],
                                  kObjectConfigurationFiles[3],
                                  kObjectConfigurationFiles[4],
                                  kUpgradesPath,
                                  kUpgradesEasyPath,
                                  kWalkGridPath,
                                  kBallConfigurationPath,
                                  kDanceConfigurationPath,
                                  kRoulConfigurationPath};
// The main menu's names, the path from its root to each node.
constexpr const char* kMainMenuNodes[] = {"Scene",
                                          "Scene/Menu",
                                          "Scene/CreditsTipText",
                                          "Scene/Bg",
                                          "Scene/Bg/Velna",
                                          "Scene/Bg/ClipNode",
                                          "Scene/Menu/WelcomeText",
                                          "Scene/Menu/DifficultyIcon",
                                          "Scene/Menu/QuitButton",
                                          "Scene/Menu/ChangePlayerButton",
                                          "Scene/Menu/NewGameButton",
                                          "Scene/Menu/OptionsButton",
                                          "Scene/Menu/CreditsButton",
                                          "Scene/Menu/AwardsButton"};
constexpr const char* kVelnaStates[] = {"FirstHello1", "Blink",   "Blink1",
                                        "Boring1",     "Boring2", "Smile"};
constexpr const char* kIntroNodes[] = {"Scene", "Scene/Progress", "Scene/Progress/Fill"};
struct ScenePathRow {
  const char* file;
  const char* path;
};
constexpr ScenePathRow kShellNodes[] = {
    {kSelectPlayerScenePath, "Scene/PlayersList"},
    {kSelectPlayerScenePath, "Scene/OkButton"},
    {kSelectPlayerScenePath, "Scene/CancelButton"},
    {kSelectPlayerScenePath, "Scene/NewPlayerButton"},
    {kSelectPlayerScenePath, "Scene/DeletePlayerButton"},
    {kInputNameScenePath, "Scene/NameEdit"},
    {kInputNameScenePath, "Scene/OkButton"},
    {kInputNameScenePath, "Scene/CancelButton"},
    {kInputNameScenePath, "Scene/HardButton"},
    {kInputNameScenePath, "Scene/EasyButton"},
    {kOptionsScenePath, "Scene/SoundSlider"},
    {kOptionsScenePath, "Scene/MusicSlider"},
    {kOptionsScenePath, "Scene/MuteButton"},
    {kOptionsScenePath, "Scene/FullscreenButton"},
    {kOptionsScenePath, "Scene/CursorButton"},
    {kOptionsScenePath, "Scene/DragViaClickButton"},
    {kOptionsScenePath, "Scene/BackButton"},
    {kInGameMenuScenePath, "Scene/ResumeButton"},
    {kInGameMenuScenePath, "Scene/RestartButton"},
    {kInGameMenuScenePath, "Scene/OptionsButton"},
    {kInGameMenuScenePath, "Scene/HelpButton"},
    {kInGameMenuScenePath, "Scene/MapButton"},
    {kInGameMenuScenePath, "Scene/ExitGameButton"},
    // Templates the shell's scenes and message boxes look up in the UI collection.
    {kUiTemplatesPath, "MessageBox1Button"},
    {kUiTemplatesPath, "MessageBox2Buttons"},
    {kUiTemplatesPath, "Options_OnButton"},
    {kUiTemplatesPath, "Options_OffButton"},
    {kUiTemplatesPath, "PlayersListTemplate/Element"}};
// Scenes shown as modals: every one plays the transition states.
constexpr const char* kModalScenes[] = {kMainMenuScenePath, kSelectPlayerScenePath,
                                        kInputNameScenePath, kOptionsScenePath,
                                        kInGameMenuScenePath};
constexpr const char* kShellKeys[] = {"MainMenu_WelcomeTxt",
                                      "SelectPlayer_WantDelete",
                                      "Yes",
                                      "No",
                                      "Warning",
                                      "Options_CantGoWindow",
                                      "OkBtn",
                                      "Options_On",
                                      "Options_Off"};
constexpr const char* kLevelNodes[] = {
    "Bg",           kAppearLocations,   kCharactersNode,    kLocationsNode,    "EnvUpgradeButtons",
    kEffectsHolder, "DancePadsLayout4", "DancePadsLayout5", "DancePadsLayout6"};
// Every template the level looks up in the world manager's collection, which the loading
// replaces with the setting's own.
constexpr const char* kSettingTemplates[] = {
    "ClientNewbie",  "ClientJogger", "Hero1",        "DancePad1",      "WaterBar1",
    "TowelShelf1",   "RecycleBin1",  "ClientHearts", "Heart051Effect", "Icons",
    "CapacityIcons", "ClientName",   kMoneyEffect,   kChainEffect,     kColorMatchEffect};
constexpr const char* kCommonTemplates[] = {"ClientHearts",  "Heart051Effect", "Icons",
                                            "CapacityIcons", "ClientName",     kMoneyEffect,
                                            kChainEffect,    kColorMatchEffect};
constexpr const char* kClients[] = {"ClientNewbie", "ClientJogger"};
constexpr const char* kClientChildren[] = {"Color", "Body"};
constexpr const char* kClientStates[] = {
    kStateStart,     kStateStand,     kStateStand1, "Less2Hearts", "Less2Hearts1",
    "Less2HeartsTo", "Happy",         "Upset",      "HappyMusic",  "WantItem",
    "MouseOver",     "MouseOverKill", kGoodBye,     kGoodByeSad};
// Walking characters turn to one of these as they walk.
constexpr const char* kMoveStates[] = {kStateMoveRight,  kStateMoveRightUp,  kStateMoveUp,
                                       kStateMoveLeftUp, kStateMoveLeft,     kStateMoveLeftDown,
                                       kStateMoveDown,   kStateMoveRightDown};
constexpr const char* kLocations[] = {"DancePad1", "WaterBar1", "TowelShelf1", "RecycleBin1"};
constexpr const char* kLocationStates[] = {
    "Normal",         "Action",           "StopAction", "Dirty", "WantRecharge", "Recharging",
    "RechargeEnded",  "HLDraggingOn",     "HLPlacedOn", "HLOff", kStateShow,     kStateHide,
    kStateShopAppear, kStateShopDisappear};
constexpr const char* kLocationChildren[] = {"Indicators",       "Indicators/ColorMatch",
                                             "QueueIndex",       "QueueIndex/Img",
                                             "RechargeProgress", kPointers,
                                             kSelector,          kUpLevelIcons,
                                             kUpLevelArrow,      kGlow};
// The shop overlay switches "Glow" between these.
constexpr const char* kGlowStates[] = {kStateShopAppear, kStateShopDisappear};
constexpr const char* kHeroChildren[] = {"CarriedIcons", "ProgressIcon", "ProgressIcon/Icon",
                                         "ProgressIcon/ActionProgress1", "Sound"};
constexpr const char* kHeroStates[] = {kStateStart, kStateStand, "StandL",        "StandR",
                                       "StandLR",   "MoveUpL",   "MoveLeftDownLR"};
// The workers a club hires: every club's collection holds them, as any level may name them.
constexpr const char* kWorkers[] = {"Coach1", "Masseur1"};
constexpr const char* kEffects[] = {kMoneyEffect, kChainEffect, kColorMatchEffect};
constexpr const char* kCues[] = {"DayStarted",
                                 "DayOver",
                                 "NewClient",
                                 "Money",
                                 "Money2",
                                 "Checkout",
                                 "BonusSwap",
                                 "BonusColor1",
                                 "BonusColor2",
                                 "BonusColor3",
                                 "ClientClick",
                                 "LocationClick",
                                 "HeroSteps",
                                 "HeroServingStarted",
                                 "HeroLocationsQueueBroken",
                                 "ItemTaken",
                                 "WaverAction",
                                 "CwalkAction",
                                 "StreetDancerAction",
                                 "UrbanDancerAction",
                                 "HipHopAction",
                                 "TecktonikAction",
                                 "BoomboxAction",
                                 "ClientHappyM",
                                 "ClientHappyW",
                                 "ClientSadM",
                                 "ClientSadW",
                                 "ClientAngryM",
                                 "ClientAngryW",
                                 "ClientHeartPlus",
                                 "ClientHeartMinus",
                                 "ClientOverM",
                                 "ClientOverW",
                                 "ClientGoneAngryM",
                                 "ClientGoneAngryW"};
constexpr const char* kShellCues[] = {
    kCueMenuMusic,  kCueMapMusic,          kCueComicsMusic, kCueMapAmbient,      kCueButtonClick,
    kCueButtonOver, kCueSoundVolumeChange, kCueComicsText,  kCueNewClientWindow, kCueLevelWon,
    kCueLevelLost,  kCueGoals[0],          kCueGoals[1],    kCueGoals[2],        kCueQueueBoxAction,
    kCueMapPlane,   kCueMapScooter};
// "Color": the money a colour match earns floats up as "%Color% x" and the count.
constexpr const char* kKeys[] = {"TitleName",  "MoneyDollar", "ChainDance", "ChainRefresh",
                                 "Level1Name", "Level2Name",  "Level3Name", "Color"};
constexpr const char* kFrames[] = {"Ch_ClientTop",   "Ch_Heart_Full", "Ch_Heart_Medium",
                                   "Ch_Heart_Empty", "Loc_DancePad",  "Loc_DancePadRing",
                                   "S1_Studio"};

// Configuration records the code names, and fields every record of a kind needs.
constexpr const char* kLevelFiles[] = {kLevelConfigsPath, kLevelConfigsEasyPath};
constexpr const char* kLevelNumbers[] = {"1", "2", "3"};
constexpr const char* kResourceConfigsPath = kObjectConfigurationFiles[0];
constexpr const char* kLocationConfigsPath = kObjectConfigurationFiles[1];
constexpr const char* kStaffConfigsPath = kObjectConfigurationFiles[2];
constexpr const char* kClientConfigsPath = kObjectConfigurationFiles[3];
const ContractRow kConfigRows[] = {
    {RowKind::ConfigRecord, kResourceConfigsPath, "Resource", kCheckOutResource},
    {RowKind::ConfigField, kResourceConfigsPath, "Resource", "ActionAnimationName"},
    {RowKind::ConfigField, kLocationConfigsPath, "Location", "ProvidedResources"},
    {RowKind::ConfigField, kStaffConfigsPath, "Staff", "Template"},
    {RowKind::ConfigField, kClientConfigsPath, "Client", "TemplateName"},
    {RowKind::ConfigField, kClientConfigsPath, "Client", "ResourceTimings"},
    {RowKind::ConfigField, kLevelConfigsPath, "Level", "SettingIndex"},
    {RowKind::ConfigField, kLevelConfigsPath, "Level", "LevelTime"},
    {RowKind::ConfigField, kLevelConfigsPath, "Level", "HeroType"},
    {RowKind::ConfigField, kLevelConfigsPath, "Level", "ClientsQueue"},
    {RowKind::ConfigField, kLevelConfigsEasyPath, "Level", "LevelTime"},
    {RowKind::ConfigField, kLevelConfigsEasyPath, "Level", "HeroType"},
    {RowKind::ConfigField, kLevelConfigsEasyPath, "Level", "ClientsQueue"},
    // The level's client and hero templates, the location templates of the level scene and
    // the copy the new-client card stands on (the template of the level's NewClientName).
    {RowKind::ConfigTemplate, kSettingTemplatesPath, "Client", "TemplateName"},
    {RowKind::ConfigTemplate, kSettingTemplatesPath, "Staff", "Template"},
    {RowKind::ConfigTemplate, kSettingTemplatesPath, "Level", "HeroType"},
    {RowKind::ConfigTemplate, kSettingTemplatesPath, "Level", "NewClientName"},
    {RowKind::ConfigTemplate, kSettingTemplatesPath, kLocationsNode, "TemplateName"},
    {RowKind::ServiceAnimation, kClientConfigsPath, "Client", "ResourceTimings"},
    {RowKind::ServiceAnimation, kStaffConfigsPath, "Staff", "ProvidedResources"},
    {RowKind::ConfigCue, kResourceConfigsPath, "Resource", "ActionCue"},
    {RowKind::ConfigCue, kLocationConfigsPath, "Location", "ActionCue"},
    {RowKind::ConfigCue, kLocationConfigsPath, "Location", "RechargingCue"},
    {RowKind::ConfigCue, kLocationConfigsPath, "Location", "RechargedCue"},
    {RowKind::WalkRoute, kWalkGridPath, kAppearLocations, kHeroPlace},
};

// The play flow's names, the path from each scene's root to each node.
struct PlayNodeRow {
  const char* file;
  const char* path;
};
constexpr PlayNodeRow kPlayNodes[] = {
    {kLoadingLevelScenePath, "Scene"},
    {kLoadingLevelScenePath, "Scene/Progress"},
    {kLoadingLevelScenePath, "Scene/Progress/Fill"},
    {kGamePlayScenePath, "Scene"},
    {kGamePlayScenePath, "Scene/DarkFg"},
    {kGamePlayScenePath, "Scene/PopupsLayer"},
    {kGamePlayScenePath, "Scene/GameMenu"},
    {kGamePlayScenePath, "Scene/GameMenu/Money/MoneyText"},
    {kGamePlayScenePath, "Scene/GameMenu/Money/GoalLabel"},
    {kGamePlayScenePath, "Scene/GameMenu/Money/GoalText"},
    {kGamePlayScenePath, "Scene/GameMenu/Money/LevelText"},
    {kGamePlayScenePath, "Scene/GameMenu/Time/TimeClosedNode"},
    {kGamePlayScenePath, "Scene/GameMenu/Time/Arrow"},
    {kGamePlayScenePath, "Scene/GameMenu/Time/Ellipse"},
    {kGamePlayScenePath, "Scene/GameMenu/SkipTutorialButton"},
    {kGamePlayScenePath, "Scene/GameMenu/RankStarNode"},
    {kGamePlayScenePath, "Scene/GameMenu/MenuButton"},
    {kBriefingScenePath, "Scene/TitleText"},
    {kBriefingScenePath, "Scene/DescText"},
    {kBriefingScenePath, "Scene/BronzeGoal/Money"},
    {kBriefingScenePath, "Scene/SilverGoal/Money"},
    {kBriefingScenePath, "Scene/GoldGoal/Money"},
    {kBriefingScenePath, "Scene/BackButton"},
    {kNewClientScenePath, "Scene/NameText"},
    {kNewClientScenePath, "Scene/DescText"},
    {kNewClientScenePath, "Scene/PatientText"},
    {kNewClientScenePath, "Scene/FeaturesLabel"},
    {kNewClientScenePath, "Scene/FeaturesText"},
    {kNewClientScenePath, "Scene/ClientNode"},
    {kNewClientScenePath, "Scene/BackButton"},
    // The floating swap money: its texts and the drifts the play scene steers.
    {kUiTemplatesPath, "SwapText/Holder/Text"},
    {kUiTemplatesPath, "SwapText/Holder/Money"},
    {kUiTemplatesPath, kMoneySpawnerEffect},
    {kUiTemplatesPath, "TutorialArrow"},
    {kUiTemplatesPath, "TutorialIconWindow/Text"},
    {kUiTemplatesPath, "TutorialIconWindow/Icon"},
    {kUiTemplatesPath, "TutorialWindow/Text"},
    {kUiTemplatesPath, "TutorialWindow/Velna"}};
struct PlayStateRow {
  const char* file;
  const char* path;
  const char* state;
};
constexpr PlayStateRow kPlayStates[] = {
    {kGamePlayScenePath, "Scene/DarkFg", "RestartBefore"},
    {kGamePlayScenePath, "Scene/DarkFg", "RestartAfter"},
    {kGamePlayScenePath, "Scene/GameMenu/Time/TimeClosedNode", "Closed"},
    {kGamePlayScenePath, "Scene/GameMenu/Time/TimeClosedNode", "Opened"},
    {kGamePlayScenePath, "Scene/GameMenu/Shine", kStateShine},
    {kUiTemplatesPath, "SwapText/Holder", kStateSelfDestruct},
    {kUiTemplatesPath, "TutorialArrow", "OnAppear"},
    {kUiTemplatesPath, "TutorialArrow", "OnDisappear"},
    {kUiTemplatesPath, "TutorialIconWindow", "NavTo"},
    {kUiTemplatesPath, "TutorialIconWindow", "NavFrom"},
    {kUiTemplatesPath, "TutorialWindow", "NavTo"},
    {kUiTemplatesPath, "TutorialWindow", "NavFrom"}};
// Nodes the code binds only when they are of the kind it needs.
struct PlayKindRow {
  const char* file;
  const char* path;
  const char* kind;
};
constexpr PlayKindRow kPlayKinds[] = {
    {kGamePlayScenePath, "Scene/GameMenu/Money/MoneyText", kTextNodeKind},
    {kGamePlayScenePath, "Scene/GameMenu/Money/GoalLabel", kTextNodeKind},
    {kGamePlayScenePath, "Scene/GameMenu/Money/GoalText", kTextNodeKind},
    {kGamePlayScenePath, "Scene/GameMenu/Money/LevelText", kTextNodeKind},
    {kGamePlayScenePath, "Scene/GameMenu/Time/Ellipse", kEllipseSectorKind},
    {kBriefingScenePath, "Scene/TitleText", kTextNodeKind},
    {kBriefingScenePath, "Scene/DescText", kTextNodeKind},
    {kBriefingScenePath, "Scene/BronzeGoal/Money", kTextNodeKind},
    {kBriefingScenePath, "Scene/SilverGoal/Money", kTextNodeKind},
    {kBriefingScenePath, "Scene/GoldGoal/Money", kTextNodeKind},
    {kNewClientScenePath, "Scene/NameText", kTextNodeKind},
    {kNewClientScenePath, "Scene/DescText", kTextNodeKind},
    {kNewClientScenePath, "Scene/PatientText", kTextNodeKind},
    {kNewClientScenePath, "Scene/FeaturesText", kTextNodeKind},
    {kUiTemplatesPath, "SwapText/Holder/Text", kTextNodeKind},
    {kUiTemplatesPath, "SwapText/Holder/Money", kTextNodeKind},
    {kUiTemplatesPath, "TutorialWindow/Text", kTextNodeKind},
    {kUiTemplatesPath, "TutorialIconWindow/Text", kTextNodeKind},
    {kUiTemplatesPath, "TutorialIconWindow/Icon", kSpriteNodeKind}};
// Scenes shown over others: each plays every transition state.
constexpr const char* kPlayModalScenes[] = {kLoadingLevelScenePath, kGamePlayScenePath,
                                            kBriefingScenePath, kNewClientScenePath};
constexpr const char* kPlayKeys[] = {
    "Map_Level",           "Game_Goal",          "Game_GoalExpert",  "Game_GoalMaster",
    "NewClient_Impatient", "NewClient_Moderate", "NewClient_Patient"};
// The levels whose briefing and new client the first setting has.
constexpr const char* kBriefingKeys[] = {"Briefing1.1", "Briefing1.2", "Briefing1.3"};
constexpr const char* kNewClients[] = {"Newbie", "Jogger"};
constexpr const char* kNewClientSuffixes[] = {"", "_D", "_F"};

// name + suffix; the text lives as long as the table.
const char* suffixed(const char* name, const char* suffix) {
  static std::deque<std::string>* texts = new std::deque<std::string>();
  texts->push_back(std::string(name) + suffix);
  return texts->back().c_str();
}

void addPlayRows(std::vector<ContractRow>& rows) {
  for (const char* f : kPlayScenePaths) rows.push_back({RowKind::File, f, "", f});
  rows.push_back({RowKind::File, kUiParticlesPath, "", kUiParticlesPath});
  rows.push_back({RowKind::File, kLevel1TutorialPath, "", kLevel1TutorialPath});
  for (const char* t : kPlayTemplates)
    rows.push_back({RowKind::ScenePath, kUiTemplatesPath, "", t});
  for (const PlayNodeRow& n : kPlayNodes) rows.push_back({RowKind::ScenePath, n.file, "", n.path});
  for (const PlayStateRow& s : kPlayStates)
    rows.push_back({RowKind::SceneState, s.file, s.path, s.state});
  // The panel's state is started on its children: the medal shows the next one.
  for (const PlayKindRow& k : kPlayKinds)
    rows.push_back({RowKind::SceneKind, k.file, k.path, k.kind});
  for (const char* s : kHudMedalStates)
    rows.push_back({RowKind::SceneState, kGamePlayScenePath, "Scene/GameMenu/Medal", s});
  for (const char* s : kPatienceStates)
    rows.push_back({RowKind::SceneState, kNewClientScenePath, "Scene/PatientText", s});
  for (const char* scene : kPlayModalScenes)
    for (const char* s : transitionStates())
      rows.push_back({RowKind::SceneState, scene, "Scene", s});
  for (const char* k : kPlayKeys) rows.push_back({RowKind::DictionaryKey, kDictionaryPath, "", k});
  for (const char* k : kBriefingKeys)
    rows.push_back({RowKind::DictionaryKey, kDictionaryPath, "", k});
  for (const char* c : kNewClients)
    for (const char* suffix : kNewClientSuffixes)
      rows.push_back({RowKind::DictionaryKey, kDictionaryPath, "", suffixed(c, suffix)});
}

// "child:state" for a state row of a template's child; the text lives as long as the table.
const char* childState(const char* child, const char* state) {
  static std::deque<std::string>* texts = new std::deque<std::string>();
  texts->push_back(std::string(child) + ":" + state);
  return texts->back().c_str();
}

// prefix + n + suffix; the text lives as long as the table.
const char* numbered(const char* prefix, int32_t n, const char* suffix = "") {
  static std::deque<std::string>* texts = new std::deque<std::string>();
  texts->push_back(std::string(prefix) + std::to_string(n) + suffix);
  return texts->back().c_str();
}

// What the shell's scenes bind kind-tested: a node of another kind is left unbound.
constexpr PlayKindRow kResultKinds[] = {
    {kHelpScenePath, "Scene/TabScene", kTabSceneNodeKind},
    {kHelpScenePath, "Scene/ButtonPrev", kButtonNodeKind},
    {kHelpScenePath, "Scene/ButtonNext", kButtonNodeKind},
    {kAwardsScenePath, "Scene/HintNode/HintText", kTextNodeKind},
    {kNewAwardScenePath, "Scene/AwardDesc", kTextNodeKind},
    {kNewAwardScenePath, "Scene/AwardPlace", kSpriteNodeKind}};

constexpr ScenePathRow kResultNodes[] = {
    {kLevelCompletedScenePath, "Scene/GreatingText"},
    {kLevelCompletedScenePath, "Scene/SolveTimeText"},
    {kLevelCompletedScenePath, "Scene/MoneyText"},
    {kLevelCompletedScenePath, "Scene/HeartsText"},
    {kLevelCompletedScenePath, "Scene/ServedText"},
    {kLevelCompletedScenePath, "Scene/LostText"},
    {kLevelCompletedScenePath, "Scene/MoneyClientsText"},
    {kLevelCompletedScenePath, "Scene/MoneyColorsText"},
    {kLevelCompletedScenePath, "Scene/MoneyChainText"},
    {kLevelCompletedScenePath, "Scene/MoneySwapText"},
    {kLevelCompletedScenePath, "Scene/MoneyLostText"},
    {kLevelCompletedScenePath, "Scene/Star"},
    {kLevelCompletedScenePath, "Scene/NextButton"},
    {kLevelCompletedScenePath, "Scene/MapButton"},
    {kLevelCompletedScenePath, "Scene/RestartButton"},
    {kNewAwardScenePath, "Scene/AwardPlace"},
    {kNewAwardScenePath, "Scene/AwardDesc"},
    {kNewAwardScenePath, "Scene/BackButton"},
    {kAwardsScenePath, "Scene/HintNode/HintText"},
    {kAwardsScenePath, "Scene/AchievementsNode"},
    {kAwardsScenePath, "Scene/BackButton"},
    {kCreditsScenePath, "Scene/BackButton"},
    {kHelpScenePath, "Scene/TabScene"},
    {kHelpScenePath, "Scene/ButtonPrev"},
    {kHelpScenePath, "Scene/ButtonNext"},
    {kHelpScenePath, "Scene/BackButton"},
    {kMapScenePath, "Scene/LevelButtons"},
    {kMapScenePath, "Scene/ActButtons"},
    {kMapScenePath, "Scene/Effects"},
    {kMapScenePath, "Scene/Bg/Sea"},
    {kMapScenePath, "Scene/Bg/Birds"},
    {kMapScenePath, "Scene/Bg/Human"},
    {kMapScenePath, "Scene/Bg/Cars"},
    {kMapScenePath, "Scene/PlayButton"},
    {kMapScenePath, "Scene/BackButton"},
    {kMapScenePath, "Scene/Hint/ActText"},
    {kMapScenePath, "Scene/Hint/LevelText"},
    {kMapScenePath, "Scene/Hint/MoneyLabelText"},
    {kMapScenePath, "Scene/Hint/MoneyText"},
    // The map's templates, reached from the UI collection through their own files.
    {kUiTemplatesPath, "MapButton/Star"},
    {kUiTemplatesPath, "MapButtonCurrent/Star"},
    {kUiTemplatesPath, "MapScooter1"},
    {kUiTemplatesPath, "MapScooter2"},
    {kUiTemplatesPath, "MapAirplane"},
    {kUiTemplatesPath, "Human1"},
    {kUiTemplatesPath, "Human2"},
    {kUiTemplatesPath, "Human3"},
    {kUiTemplatesPath, "Human4"},
    {kUiTemplatesPath, "Human5"},
    {kUiTemplatesPath, "Human6"},
    {kUiTemplatesPath, "MapCar1"},
    {kUiTemplatesPath, "MapCar2"},
    {kUiTemplatesPath, "MapCar3"}};
struct SceneStateRow {
  const char* file;
  const char* path;
  const char* state;
};
constexpr SceneStateRow kResultStates[] = {{kLevelCompletedScenePath, "Scene/Star", "MapEffect"},
                                           {kAwardsScenePath, "Scene/HintNode", "OnAppear"},
                                           {kAwardsScenePath, "Scene/HintNode", "OnDisappear"},
                                           {kMapScenePath, "Scene/LevelButtons", "FirstTimeAnim"},
                                           {kMapScenePath, "Scene/LevelButtons", "ChangeActBefore"},
                                           {kMapScenePath, "Scene/Hint", "OnAppear"},
                                           {kMapScenePath, "Scene/Hint", "OnDisappear"},
                                           {kUiTemplatesPath, "MapButton/Star", "Appear"},
                                           {kUiTemplatesPath, "MapButtonCurrent/Star", "Appear"}};
// Scenes shown over others: each plays every transition state.
constexpr const char* kResultModalScenes[] = {kLevelCompletedScenePath, kNewAwardScenePath,
                                              kAwardsScenePath, kCreditsScenePath, kHelpScenePath};
constexpr const char* kMapTransitions[] = {"NavTo", "NavFrom", "NavBackTo", "NavBackFrom"};
constexpr const char* kActButtonStates[] = {"Select", "Deselect", "HLOn", "HLOff"};
constexpr const char* kAwardStates[] = {"Off", "FirstOn", "On"};
constexpr int32_t kMapActs = 4;
constexpr int32_t kGreetings = 5;
constexpr int32_t kFailTexts = 2;

void addResultRows(std::vector<ContractRow>& rows) {
  for (const char* f : kResultScenePaths) rows.push_back({RowKind::File, f, "", f});
  rows.push_back({RowKind::File, kMapAtlasPath, "", kMapAtlasPath});
  for (const char* f : kMapPathFiles) rows.push_back({RowKind::File, f, "", f});
  for (const char* f : kMapStarImages) rows.push_back({RowKind::File, f, "", f});
  for (const ScenePathRow& n : kResultNodes)
    rows.push_back({RowKind::ScenePath, n.file, "", n.path});
  for (const SceneStateRow& n : kResultStates)
    rows.push_back({RowKind::SceneState, n.file, n.path, n.state});
  for (const char* scene : kResultModalScenes)
    for (const char* s : transitionStates())
      rows.push_back({RowKind::SceneState, scene, "Scene", s});
  for (const char* s : kMapTransitions)
    rows.push_back({RowKind::SceneState, kMapScenePath, "Scene", s});
  // The result sets "Scene" (its children play the state) and then itself to the medal state.
  for (const char* s : kMedalStates) {
    rows.push_back({RowKind::SceneState, kLevelCompletedScenePath, "", s});
    rows.push_back({RowKind::SceneState, kLevelCompletedScenePath, "Scene", s});
  }
  for (int32_t i = 1; i <= kAwardCount; ++i) {
    const char* award = numbered("Scene/AchievementsNode/Achievement_", i);
    for (const char* s : kAwardStates)
      rows.push_back({RowKind::SceneState, kAwardsScenePath, award, s});
    rows.push_back(
        {RowKind::SceneState, kAwardsScenePath, "Scene/HintNode", numbered("Achievement_", i)});
    rows.push_back(
        {RowKind::SceneState, kNewAwardScenePath, "Scene/AwardPlace", numbered("Award_", i)});
    const char* before = numbered("AwardBefore_", i);
    const char* after = numbered("AwardAfter_", i);
    rows.push_back({RowKind::DictionaryKey, kDictionaryPath, "", before});
    rows.push_back({RowKind::DictionaryKey, kDictionaryPath, "", after});
    // The hint and the pop-up show these texts in their own fonts.
    rows.push_back({RowKind::CodeText, kAwardsScenePath, "Scene/HintNode/HintText", before});
    rows.push_back({RowKind::CodeText, kAwardsScenePath, "Scene/HintNode/HintText", after});
    rows.push_back({RowKind::CodeText, kNewAwardScenePath, "Scene/AwardDesc", after});
  }
  for (const PlayKindRow& k : kResultKinds)
    rows.push_back({RowKind::SceneKind, k.file, k.path, k.kind});
  for (const char* colour : kQueueBoxNoteColours) {
    for (int32_t n = 1; n <= kQueueBoxNoteCount; ++n) {
      const char* note =
          numbered(suffixed(suffixed(kQueueBoxNoteFolder, colour), "/Particle0"), n, ".png");
      rows.push_back({RowKind::File, note, "", note});
    }
  }
  // Every comic: its controls, its dark background's states and, page by page, its texts.
  const char* nextButton = suffixed("Scene/", kComicNextButton);
  const char* parts = suffixed("Scene/", kComicParts);
  const char* darkBg = suffixed("Scene/", kComicDarkBg);
  const char* replayButton = suffixed("Scene/", kComicReplayButton);
  for (const char* comic : kComicsScenePaths) {
    rows.push_back({RowKind::ScenePath, comic, "", nextButton});
    rows.push_back({RowKind::ScenePath, comic, "", parts});
    rows.push_back({RowKind::SceneState, comic, darkBg, kComicOnAppear});
    rows.push_back({RowKind::SceneState, comic, darkBg, kComicOnDisappear});
    rows.push_back({RowKind::SceneState, comic, replayButton, kComicOnAppear});
    for (const char* s : transitionStates())
      rows.push_back({RowKind::SceneState, comic, "Scene", s});
    rows.push_back({RowKind::ComicPages, comic, "", ""});
  }
  for (int32_t i = 1; i <= kMapActs; ++i)
    for (const char* s : kActButtonStates)
      rows.push_back(
          {RowKind::SceneState, kMapScenePath, numbered("Scene/ActButtons/Act", i, "/Face"), s});
  for (int32_t i = 1; i <= kGreetings; ++i)
    rows.push_back(
        {RowKind::DictionaryKey, kDictionaryPath, "", numbered("LevelCompleted_Greeting", i)});
  for (int32_t i = 1; i <= kFailTexts; ++i)
    rows.push_back(
        {RowKind::DictionaryKey, kDictionaryPath, "", numbered("LevelCompleted_Fail", i)});
}

// Level-side shop.
constexpr const char* kShopGroups[] = {"Locations", "Staff", "Env"};

void addLevelShopRows(std::vector<ContractRow>& rows) {
  for (const char* file : {kUpgradesPath, kUpgradesEasyPath})
    for (const char* group : kShopGroups) rows.push_back({RowKind::ShopTypes, file, group, ""});
  rows.push_back({RowKind::LocationState, kLevelScenePath, "", kStateHideBought});
  // The shop copies the first location's overlay animations to the others.
  rows.push_back({RowKind::LocationState, kLevelScenePath, "first", kStateShopAppear});
  rows.push_back({RowKind::LocationState, kLevelScenePath, "first", kStateShopDisappear});
  for (int32_t n = 1; n <= kEnvLineCount; ++n)
    rows.push_back(
        {RowKind::BackgroundState, kLevelScenePath, "", numbered(kEnvLinePrefix, n, kBackSuffix)});
  rows.push_back({RowKind::Template, kSettingTemplatesPath, "", kMoneyEffectShop});
  rows.push_back({RowKind::TemplateChild, kSettingTemplatesPath, kMoneyEffectShop, "Holder/Text"});
  rows.push_back({RowKind::TemplateChild, kSettingTemplatesPath, kMoneyEffectShop, "Holder/Money"});
  rows.push_back(
      {RowKind::TemplateState, kSettingTemplatesPath, kMoneyEffectShop, kStateSelfDestruct});
  rows.push_back({RowKind::TemplateState, kSettingTemplatesPath, kMoneyEffectShop,
                  childState(kEffectHolder, kStateSelfDestruct)});
  for (const char* sway : kMoneyEffectSways) {
    const std::string path = std::string(kEffectHolder) + ":" + kStateSelfDestruct;
    rows.push_back({RowKind::TemplateAction, kSettingTemplatesPath, kMoneyEffectShop,
                    childState(path.c_str(), sway)});
  }
}

// The machines, in the settings that have them: the parts their code binds in their templates.
constexpr const char* kSuperPadTemplates = "levels/setting3/TemplateCollection.zscn";
constexpr const char* kDrinksTemplates = "levels/setting4/TemplateCollection.zscn";
constexpr const char* kSuperPadParts[] = {"Buttons",     "Buttons/Progress", "Answers",
                                          "AnswersText", "Lights",           "Pads"};
constexpr const char* kSuperPadStates[] = {
    "Lights:Idle",         "Lights:Action", "Pads:Off",      "Pads:Action",
    "Answers:Q",           "MiniAppear",    "MiniDisappear", "Buttons/U:MakeActive",
    "Buttons/U:MakeNormal"};
constexpr const char* kDrinksParts[] = {"Buttons", "Buttons/Drink1", "Buttons/Drink2",
                                        "Buttons/Drink3", "Selector"};
constexpr const char* kPanelParts[] = {"Glow", "Button1", "Button1/Action", "Button2",
                                       "Button2/Action"};

void addMachineRows(std::vector<ContractRow>& rows) {
  rows.push_back({RowKind::ConfigRecord, kResourceConfigsPath, "Resource", "SuperDance"});
  rows.push_back({RowKind::Template, kSuperPadTemplates, "", "SuperPad1"});
  for (const char* part : kSuperPadParts)
    rows.push_back({RowKind::TemplateChild, kSuperPadTemplates, "SuperPad1", part});
  for (const char* state : kSuperPadStates)
    rows.push_back({RowKind::TemplateState, kSuperPadTemplates, "SuperPad1", state});
  rows.push_back({RowKind::Template, kDrinksTemplates, "", "EnergyDrinkMachine1"});
  for (const char* part : kDrinksParts)
    rows.push_back({RowKind::TemplateChild, kDrinksTemplates, "EnergyDrinkMachine1", part});
  // A drink's three flavours are chosen on a client's panel.
  for (const char* panel : {"ActionPanel2", "ActionPanel3"}) {
    rows.push_back({RowKind::Template, kDrinksTemplates, "", panel});
    for (const char* part : kPanelParts)
      rows.push_back({RowKind::TemplateChild, kDrinksTemplates, panel, part});
  }
  rows.push_back({RowKind::TemplateChild, kDrinksTemplates, "ActionPanel3", "Button3/Action"});
}

// The sandwich machines of the setting that has them: the parts, markers and states their code
// binds and starts by name, in every template the upgrade steps give them, and the record of
// their last step, which the level names itself.
constexpr const char* kSandwichTemplates = "levels/setting4/TemplateCollection.zscn";
constexpr const char* kSandwichMainLooks[] = {"SandwichMachine1", "SandwichMachine3",
                                              "SandwichMachine3_1"};
constexpr const char* kSandwichPartnerLooks[] = {"SandwichMachine2", "SandwichMachine3_2"};
constexpr const char* kSandwichParts[] = {
    "Body",       "Icon",   "Buttons",      "Buttons/SandwichMake", "Selector",
    "CursorArea", "Cursor", "Cursor/Fruit", "Cursor/Glass"};
constexpr const char* kSandwichCursorStates[] = {"Cursor:OnAppear", "Cursor:OnDisappear",
                                                 "Cursor:0", "Cursor/Fruit:0", "Cursor/Glass:0"};

void addSandwichLookRows(std::vector<ContractRow>& rows, const char* look) {
  rows.push_back({RowKind::Template, kSandwichTemplates, "", look});
  for (const char* part : kSandwichParts)
    rows.push_back({RowKind::TemplateChild, kSandwichTemplates, look, part});
  for (const char* state : kSandwichCursorStates)
    rows.push_back({RowKind::TemplateState, kSandwichTemplates, look, state});
  for (int32_t n = 1; n <= 3; ++n) {
    for (const char* side : {"L", "R"}) {
      const char* button = numbered("Sandwich", n, side);
      const char* path = numbered("Buttons/Sandwich", n, side);
      rows.push_back({RowKind::TemplateChild, kSandwichTemplates, look, path});
      for (const char* state : {"Select", "UnSelect"})
        rows.push_back({RowKind::TemplateState, kSandwichTemplates, look, childState(path, state)});
      // The marker of the side moves to the button through its state's "Move" key frames.
      const char* marker = side[0] == 'L' ? "Cursor/Glass" : "Cursor/Fruit";
      const char* moving = childState(marker, button);
      rows.push_back({RowKind::TemplateState, kSandwichTemplates, look, moving});
      rows.push_back(
          {RowKind::TemplateAction, kSandwichTemplates, look, childState(moving, "Move")});
    }
  }
}

void addSandwichRows(std::vector<ContractRow>& rows) {
  rows.push_back({RowKind::ConfigRecord, kLocationConfigsPath, "Location", "SandwichMachine3"});
  for (const char* look : kSandwichMainLooks) {
    addSandwichLookRows(rows, look);
    // The main machine of a pair is the one whose look has the wall board.
    rows.push_back({RowKind::TemplateChild, kSandwichTemplates, look, "Bg"});
  }
  for (const char* look : kSandwichPartnerLooks) addSandwichLookRows(rows, look);
}

// The shop screen.
constexpr const char* kShopNodes[] = {kShopScene,          kShopMoneyText,          kShopLevelText,
                                      kShopContinueButton, kShopSkipTutorialButton, kShopMenuButton,
                                      kShopItemsList,      kShopHintNode,           kShopHintTitle,
                                      kShopHintText,       kShopBoughtText};
// The shop's own class at the root, and the kinds it binds its nodes as: text nodes, a
// control, the offer list.
constexpr PlayKindRow kShopKinds[] = {
    {kShopScenePath, "", kShopSceneKind},
    {kShopScenePath, kShopMoneyText, kTextNodeKind},
    {kShopScenePath, kShopLevelText, kTextNodeKind},
    {kShopScenePath, kShopContinueButton, "5"},
    {kShopScenePath, kShopItemsList, "1113"},
    {kShopScenePath, kShopHintTitle, kTextNodeKind},
    {kShopScenePath, kShopHintText, kTextNodeKind},
    {kUiTemplatesPath, "Shop_ItemsList/Element/Text", kTextNodeKind},
    {kUiTemplatesPath, "Shop_ItemsList/Element/Image", kSpriteNodeKind}};

void addShopRows(std::vector<ContractRow>& rows) {
  rows.push_back({RowKind::File, kShopScenePath, "", kShopScenePath});
  for (const char* n : kShopNodes) rows.push_back({RowKind::ScenePath, kShopScenePath, "", n});
  for (const char* s : kShopHintStates)
    rows.push_back({RowKind::SceneState, kShopScenePath, kShopHintNode, s});
  for (const char* s : kShopHintPlaces)
    rows.push_back({RowKind::SceneState, kShopScenePath, kShopHintNode, s});
  for (const char* s : transitionStates())
    rows.push_back({RowKind::SceneState, kShopScenePath, kShopScene, s});
  rows.push_back({RowKind::ScenePath, kUiTemplatesPath, "", kShopListElement});
  for (const char* p : kShopListParts)
    rows.push_back({RowKind::ScenePath, kUiTemplatesPath, "", p});
  for (const char* s : kShopElementStates)
    rows.push_back({RowKind::SceneState, kUiTemplatesPath, kShopListElement, s});
  for (const char* t : kShopItemTemplates)
    rows.push_back({RowKind::ScenePath, kUiTemplatesPath, "", t});
  for (const PlayKindRow& k : kShopKinds)
    rows.push_back({RowKind::SceneKind, k.file, k.path, k.kind});
  for (const char* f : {kUpgradesPath, kUpgradesEasyPath}) {
    rows.push_back({RowKind::ShopIcon, f, kShopIconFolder, "1"});
    rows.push_back({RowKind::ShopTexts, f, kDictionaryPath, kShopInfoSuffix});
  }
  rows.push_back({RowKind::Cue, kSoundPackPath, "", kCueShopBought});
  rows.push_back({RowKind::Cue, kSoundPackPath, "", kCueShopCantBought});
}

// The files of settings 2 to 4, which the loading reads by the setting's number.
constexpr const char* kLaterSettingFiles[] = {"atlases/Setting2.xml",
                                              "levels/setting2/Level.zscn",
                                              "levels/setting2/TemplateCollection.zscn",
                                              "levels/setting2/wgrid.bin",
                                              "levels/setting2/Upgrades.xml",
                                              "levels/setting2/UpgradesEasy.xml",
                                              "atlases/Setting3.xml",
                                              "levels/setting3/Level.zscn",
                                              "levels/setting3/TemplateCollection.zscn",
                                              "levels/setting3/wgrid.bin",
                                              "levels/setting3/Upgrades.xml",
                                              "levels/setting3/UpgradesEasy.xml",
                                              "atlases/Setting4.xml",
                                              "levels/setting4/Level.zscn",
                                              "levels/setting4/TemplateCollection.zscn",
                                              "levels/setting4/wgrid.bin",
                                              "levels/setting4/Upgrades.xml",
                                              "levels/setting4/UpgradesEasy.xml"};

std::vector<ContractRow> buildRows() {
  std::vector<ContractRow> rows;
  for (const char* f : kAtlasFiles) rows.push_back({RowKind::File, f, "", f});
  for (const char* f : kFiles) rows.push_back({RowKind::File, f, "", f});
  for (const char* f : kLevelFiles)
    for (const char* n : kLevelNumbers) rows.push_back({RowKind::ConfigRecord, f, "Level", n});
  for (const ContractRow& row : kConfigRows) rows.push_back(row);
  for (const char* n : kLevelNodes) rows.push_back({RowKind::SceneNode, kLevelScenePath, "", n});
  for (const char* t : kSettingTemplates)
    rows.push_back({RowKind::Template, kSettingTemplatesPath, "", t});
  for (const char* t : kCommonTemplates)
    rows.push_back({RowKind::Template, kCommonTemplatesPath, "", t});
  for (const char* c : kClients) {
    for (const char* child : kClientChildren)
      rows.push_back({RowKind::TemplateChild, kSettingTemplatesPath, c, child});
    for (const char* s : kClientStates)
      rows.push_back({RowKind::PartState, kSettingTemplatesPath, c, s});
    for (const char* s : kMoveStates)
      rows.push_back({RowKind::PartState, kSettingTemplatesPath, c, s});
  }
  for (const char* l : kLocations) {
    for (const char* child : kLocationChildren)
      rows.push_back({RowKind::TemplateChild, kSettingTemplatesPath, l, child});
    for (const char* s : kLocationStates)
      rows.push_back({RowKind::TemplateState, kSettingTemplatesPath, l, s});
    for (const char* s : kGlowStates)
      rows.push_back({RowKind::TemplateState, kSettingTemplatesPath, l, childState(kGlow, s)});
  }
  for (const char* child : kHeroChildren)
    rows.push_back({RowKind::TemplateChild, kSettingTemplatesPath, "Hero1", child});
  for (const char* s : kHeroStates)
    rows.push_back({RowKind::PartState, kSettingTemplatesPath, "Hero1", s});
  for (const char* s : kMoveStates)
    rows.push_back({RowKind::PartState, kSettingTemplatesPath, "Hero1", s});
  for (const char* w : kWorkers) {
    for (const char* child : kHeroChildren)
      rows.push_back({RowKind::TemplateChild, kSettingTemplatesPath, w, child});
    rows.push_back({RowKind::PartState, kSettingTemplatesPath, w, kStateStand});
    for (const char* s : kMoveStates)
      rows.push_back({RowKind::PartState, kSettingTemplatesPath, w, s});
  }
  for (const char* e : kEffects) {
    rows.push_back({RowKind::TemplateChild, kSettingTemplatesPath, e, "Holder/Text"});
    rows.push_back({RowKind::TemplateChild, kSettingTemplatesPath, e, "Holder/Money"});
    rows.push_back({RowKind::TemplateState, kSettingTemplatesPath, e, "SelfDestruct"});
    rows.push_back({RowKind::TemplateState, kSettingTemplatesPath, e, "Holder:SelfDestruct"});
  }
  rows.push_back({RowKind::TemplateState, kSettingTemplatesPath, "DancePad1", "Color:Blink"});
  rows.push_back({RowKind::TemplateState, kSettingTemplatesPath, "ClientHearts", "Heart1:Full"});
  rows.push_back({RowKind::TemplateState, kSettingTemplatesPath, "CapacityIcons", "Capacity0"});
  for (const char* c : kCues) rows.push_back({RowKind::Cue, kSoundPackPath, "", c});
  for (const char* c : kShellCues) rows.push_back({RowKind::Cue, kSoundPackPath, "", c});
  for (const char* c : kCueGameMusic) rows.push_back({RowKind::Cue, kSoundPackPath, "", c});
  for (const char* k : kKeys) rows.push_back({RowKind::DictionaryKey, kDictionaryPath, "", k});
  for (const char* f : kFrames) rows.push_back({RowKind::AtlasFrame, "", "", f});
  for (const char* f : kFontPaths) rows.push_back({RowKind::File, f, "", "font"});
  for (const char* n : kMainMenuNodes)
    rows.push_back({RowKind::ScenePath, kMainMenuScenePath, "", n});
  for (const char* s : kVelnaStates)
    rows.push_back({RowKind::SceneState, kMainMenuScenePath, "Scene/Bg/Velna", s});
  rows.push_back({RowKind::SceneState, kMainMenuScenePath, "Scene/Menu/DifficultyIcon", "Easy"});
  rows.push_back({RowKind::SceneState, kMainMenuScenePath, "Scene/Menu/DifficultyIcon", "Hard"});
  rows.push_back({RowKind::SceneState, kMainMenuScenePath, "Scene/Bg/ClipNode", "Scrolling"});
  for (const char* scene : kModalScenes)
    for (const char* s : transitionStates())
      rows.push_back({RowKind::SceneState, scene, "Scene", s});
  for (const ScenePathRow& n : kShellNodes)
    rows.push_back({RowKind::ScenePath, n.file, "", n.path});
  for (const char* s : {"Easy", "Hard"})
    rows.push_back({RowKind::SceneState, kUiTemplatesPath, "PlayersListTemplate/Element", s});
  for (const char* n : kIntroNodes) rows.push_back({RowKind::ScenePath, kIntroScenePath, "", n});
  for (const char* k : kShellKeys) rows.push_back({RowKind::DictionaryKey, kDictionaryPath, "", k});
  addPlayRows(rows);
  addResultRows(rows);
  addLevelShopRows(rows);
  addShopRows(rows);
  addMachineRows(rows);
  addSandwichRows(rows);
  for (const char* f : kLaterSettingFiles) rows.push_back({RowKind::File, f, "", f});
  return rows;
}

}  // namespace

const std::vector<ContractRow>& contractRows() {
  static const std::vector<ContractRow>* rows = new std::vector<ContractRow>(buildRows());
  return *rows;
}

const std::vector<const char*>& awaitedStates() {
  static const std::vector<const char*>* states = new std::vector<const char*>{
      kGoodBye,       kGoodByeSad,     "Happy",         "Upset",
      "HappyMusic",   "Less2Hearts1",  "Less2HeartsTo", "MouseOverKill",
      "SelfDestruct", "ShopDisappear", "RechargeEnded"};
  return *states;
}

const std::vector<const char*>& transitionStates() {
  static const std::vector<const char*>* states = new std::vector<const char*>{
      "NavTo",          "NavFrom",          "NavBackTo", "NavBackFrom",
      "NavBackToSlide", "NavBackFromSlide", "NavTo2",    "NavBackFrom2"};
  return *states;
}

const std::vector<const char*>& leavingStates() {
  static const std::vector<const char*>* states =
      new std::vector<const char*>{kGoodBye, kGoodByeSad};
  return *states;
}

}  // namespace content
}  // namespace plimova
