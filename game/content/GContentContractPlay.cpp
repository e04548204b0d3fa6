/*
 * Adds the play flow's part of the contract: scene files, node paths inside them, states those
 * nodes must have, node kinds the code binds, and the dictionary keys the screens show. Fixed
 * tables pair each node path with its file. addPlayRows copies them into ContractRow entries with
 * the file first, the node path as owner and the state or kind last; plain paths keep an empty
 * owner. Rows are appended in table order and nothing is merged, so a node listed in both the path
 * table and the kind table yields two rows.
 */
#include <vector>

#include "game/content/GContentContractInternal.h"

namespace plimova {
namespace content {

namespace {

// The play flow's names, the path from each scene's root to each node.
constexpr ScenePathRow kPlayNodes[] = {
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
// The node path becomes the row's owner, so the two states on DarkFg give two rows with the same
// owner.
constexpr SceneStateRow kPlayStates[] = {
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
// Every path here also appears in kPlayNodes, so each node is checked once for existence and once
// for kind. Renaming a node means changing it in both tables.
constexpr SceneKindRow kPlayKinds[] = {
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
// Fixed dictionary keys the play screens read; each becomes one DictionaryKey row against
// kDictionaryPath.
constexpr const char* kPlayKeys[] = {
    "Map_Level",           "Game_Goal",          "Game_GoalExpert",  "Game_GoalMaster",
    "NewClient_Impatient", "NewClient_Moderate", "NewClient_Patient"};
// The levels whose briefing and new client the first setting has.
constexpr const char* kBriefingKeys[] = {"Briefing1.1", "Briefing1.2", "Briefing1.3"};
// suffixed joins each client name with each suffix, giving 2 × 3 = 6 keys. The texts it returns
// outlive the call, so the rows can keep pointing at them.
constexpr const char* kNewClients[] = {"Newbie", "Jogger"};
constexpr const char* kNewClientSuffixes[] = {"", "_D", "_F"};

}  // namespace

// The play flow: the level's loading screen, the game-play scene, its two cards and the UI
// templates they use.
void addPlayRows(std::vector<ContractRow>& rows) {
  // Files come first: the play scene files, then the UI particles and the first level's tutorial.
  for (const char* f : kPlayScenePaths) rows.push_back({RowKind::File, f, "", f});
  rows.push_back({RowKind::File, kUiParticlesPath, "", kUiParticlesPath});
  rows.push_back({RowKind::File, kLevel1TutorialPath, "", kLevel1TutorialPath});
  // Template roots in the UI templates file are checked as paths with an empty owner, ahead of the
  // nested paths from kPlayNodes such as SwapText/Holder/Text.
  for (const char* t : kPlayTemplates)
    rows.push_back({RowKind::ScenePath, kUiTemplatesPath, "", t});
  for (const ScenePathRow& n : kPlayNodes) rows.push_back({RowKind::ScenePath, n.file, "", n.path});
  for (const SceneStateRow& s : kPlayStates)
    rows.push_back({RowKind::SceneState, s.file, s.path, s.state});
  // The panel's state is started on its children: the medal shows the next one.
  for (const SceneKindRow& k : kPlayKinds)
    rows.push_back({RowKind::SceneKind, k.file, k.path, k.kind});
  // The medal and patience states come from shared lists, so the number of rows follows those
  // lists. Each entry becomes a state on one fixed node path.
  for (const char* s : kHudMedalStates)
    rows.push_back({RowKind::SceneState, kGamePlayScenePath, "Scene/GameMenu/Medal", s});
  for (const char* s : kPatienceStates)
    rows.push_back({RowKind::SceneState, kNewClientScenePath, "Scene/PatientText", s});
  // Each state returned by transitionStates is required on the root node Scene of each of the four
  // scenes, so n states add 4n rows.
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

}  // namespace content
}  // namespace plimova
