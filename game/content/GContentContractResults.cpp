/*
 * Builds the content rows for the level result, the awards, the comics, the credits, the help and
 * the map. The rows cover files, node paths in scenes and templates, states on nodes, node kinds,
 * dictionary keys and texts shown in given nodes. Fixed tables hold the hand-listed rows, and
 * addResultRows appends them in a set order. It then generates the numbered rows: awards,
 * queue-box particle images, comic controls, act buttons, greetings and fail texts. Each row
 * carries a kind, a file, an owner (a node path, a template or empty) and a name. The function
 * only appends, so earlier rows in the vector stay and a second call adds every row again.
 */
#include <vector>

#include "game/content/GContentContractInternal.h"

namespace plimova {
namespace content {

namespace {

// What the shell's scenes bind kind-tested: a node of another kind is left unbound.
constexpr SceneKindRow kResultKinds[] = {
    {kHelpScenePath, "Scene/TabScene", kTabSceneNodeKind},
    {kHelpScenePath, "Scene/ButtonPrev", kButtonNodeKind},
    {kHelpScenePath, "Scene/ButtonNext", kButtonNodeKind},
    {kAwardsScenePath, "Scene/HintNode/HintText", kTextNodeKind},
    {kNewAwardScenePath, "Scene/AwardDesc", kTextNodeKind},
    {kNewAwardScenePath, "Scene/AwardPlace", kSpriteNodeKind}};

// Node paths each scene is expected to hold, keyed by the scene file. Some help and award nodes
// appear here and again in kResultKinds: a path row and a kind row are separate entries.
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
// File, node and state triples: the state named last is one the given node plays. The two template
// rows put the same "Appear" state on the star of both map button looks.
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
// The map is left out of kResultModalScenes, so its root plays these four states instead of
// transitionStates().
constexpr const char* kMapTransitions[] = {"NavTo", "NavFrom", "NavBackTo", "NavBackFrom"};
// Played by the face of each of the kMapActs act buttons, giving 4 × 4 = 16 rows at the loop
// below.
constexpr const char* kActButtonStates[] = {"Select", "Deselect", "HLOn", "HLOff"};
// The states of each award slot in the awards scene, one row per state per award.
constexpr const char* kAwardStates[] = {"Off", "FirstOn", "On"};
// These three counts bound loops that run from 1 up to and including the count, so kGreetings = 5
// yields five greeting keys numbered 1 to 5.
constexpr int32_t kMapActs = 4;
constexpr int32_t kGreetings = 5;
constexpr int32_t kFailTexts = 2;

}  // namespace

// The level result, the awards, the comics, the credits, the help and the map.
void addResultRows(std::vector<ContractRow>& rows) {
  // File rows repeat the path as their name and leave the owner empty; the map atlas, path files
  // and star images follow the same form.
  for (const char* f : kResultScenePaths) rows.push_back({RowKind::File, f, "", f});
  rows.push_back({RowKind::File, kMapAtlasPath, "", kMapAtlasPath});
  for (const char* f : kMapPathFiles) rows.push_back({RowKind::File, f, "", f});
  for (const char* f : kMapStarImages) rows.push_back({RowKind::File, f, "", f});
  for (const ScenePathRow& n : kResultNodes)
    rows.push_back({RowKind::ScenePath, n.file, "", n.path});
  for (const SceneStateRow& n : kResultStates)
    rows.push_back({RowKind::SceneState, n.file, n.path, n.state});
  // Every modal scene gets one row per transition state on its "Scene" node, so five scenes times
  // the length of transitionStates() rows.
  for (const char* scene : kResultModalScenes)
    for (const char* s : transitionStates())
      rows.push_back({RowKind::SceneState, scene, "Scene", s});
  for (const char* s : kMapTransitions)
    rows.push_back({RowKind::SceneState, kMapScenePath, "Scene", s});
  // The result sets "Scene" (its children play the state) and then itself to the medal state.
  for (const char* s : kMedalStates) {
    // An empty owner names the scene itself, unlike the "Scene" node in the next row.
    rows.push_back({RowKind::SceneState, kLevelCompletedScenePath, "", s});
    rows.push_back({RowKind::SceneState, kLevelCompletedScenePath, "Scene", s});
  }
  // For each award from 1 to kAwardCount, this loop adds rows in several places. It adds three
  // slot states, a hint state and a pop-up state named after the award, two dictionary keys and
  // three text rows.
  for (int32_t i = 1; i <= kAwardCount; ++i) {
    const char* award = numbered("Scene/AchievementsNode/Achievement_", i);
    for (const char* s : kAwardStates)
      rows.push_back({RowKind::SceneState, kAwardsScenePath, award, s});
    rows.push_back(
        {RowKind::SceneState, kAwardsScenePath, "Scene/HintNode", numbered("Achievement_", i)});
    rows.push_back(
        {RowKind::SceneState, kNewAwardScenePath, "Scene/AwardPlace", numbered("Award_", i)});
    // The same before and after names serve as dictionary keys and as the texts of the code-text
    // rows, so both kinds of row refer to one key.
    const char* before = numbered("AwardBefore_", i);
    const char* after = numbered("AwardAfter_", i);
    rows.push_back({RowKind::DictionaryKey, kDictionaryPath, "", before});
    rows.push_back({RowKind::DictionaryKey, kDictionaryPath, "", after});
    // The hint and the pop-up show these texts in their own fonts.
    rows.push_back({RowKind::CodeText, kAwardsScenePath, "Scene/HintNode/HintText", before});
    rows.push_back({RowKind::CodeText, kAwardsScenePath, "Scene/HintNode/HintText", after});
    // The pop-up shows only the after text, while the hint node shows both.
    rows.push_back({RowKind::CodeText, kNewAwardScenePath, "Scene/AwardDesc", after});
  }
  for (const SceneKindRow& k : kResultKinds)
    rows.push_back({RowKind::SceneKind, k.file, k.path, k.kind});
  // One file row per colour and per note index from 1 to kQueueBoxNoteCount, each path built from
  // the note folder, the colour and the numbered particle image name.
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
    // The dark background plays both appear and disappear, while the replay button gets only the
    // appear state.
    rows.push_back({RowKind::SceneState, comic, darkBg, kComicOnAppear});
    rows.push_back({RowKind::SceneState, comic, darkBg, kComicOnDisappear});
    rows.push_back({RowKind::SceneState, comic, replayButton, kComicOnAppear});
    for (const char* s : transitionStates())
      rows.push_back({RowKind::SceneState, comic, "Scene", s});
    // The page row carries no owner and no name; it is the only row here that stands for the
    // comic's pages.
    rows.push_back({RowKind::ComicPages, comic, "", ""});
  }
  // The act face path is numbered per act, for acts 1 to kMapActs.
  for (int32_t i = 1; i <= kMapActs; ++i)
    for (const char* s : kActButtonStates)
      rows.push_back(
          {RowKind::SceneState, kMapScenePath, numbered("Scene/ActButtons/Act", i, "/Face"), s});
  // Greeting keys and then fail keys, each numbered from 1 to its count.
  for (int32_t i = 1; i <= kGreetings; ++i)
    rows.push_back(
        {RowKind::DictionaryKey, kDictionaryPath, "", numbered("LevelCompleted_Greeting", i)});
  for (int32_t i = 1; i <= kFailTexts; ++i)
    rows.push_back(
        {RowKind::DictionaryKey, kDictionaryPath, "", numbered("LevelCompleted_Fail", i)});
}

}  // namespace content
}  // namespace plimova
