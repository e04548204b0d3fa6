/*
 * Builds the content rows for the shell screens: the main menu, the intro, the player and option
 * dialogs and the in-game menu. Fixed tables list node paths, the states of the main menu's
 * character and icons, the modal scenes, the templates looked up in the UI collection and the
 * dictionary keys. addShellRows appends them in a set order and only appends, keeping earlier rows
 * in the vector.
 */
#include <vector>

#include "game/content/GContentContractInternal.h"

namespace plimova {
namespace content {

namespace {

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
// States played by the main menu's "Scene/Bg/Velna" node.
constexpr const char* kVelnaStates[] = {"FirstHello1", "Blink",   "Blink1",
                                        "Boring1",     "Boring2", "Smile"};
// The intro's root and its progress bar with the fill child.
constexpr const char* kIntroNodes[] = {"Scene", "Scene/Progress", "Scene/Progress/Fill"};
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
// Dictionary keys for the menu welcome, the player deletion prompt, message box answers and option
// labels.
constexpr const char* kShellKeys[] = {"MainMenu_WelcomeTxt",
                                      "SelectPlayer_WantDelete",
                                      "Yes",
                                      "No",
                                      "Warning",
                                      "Options_CantGoWindow",
                                      "OkBtn",
                                      "Options_On",
                                      "Options_Off"};

}  // namespace

// The shell: the main menu, the intro, the player and option dialogs and the in-game menu.
void addShellRows(std::vector<ContractRow>& rows) {
  // The list starts with "Scene", so the root node itself gets a path row too.
  for (const char* n : kMainMenuNodes)
    rows.push_back({RowKind::ScenePath, kMainMenuScenePath, "", n});
  for (const char* s : kVelnaStates)
    rows.push_back({RowKind::SceneState, kMainMenuScenePath, "Scene/Bg/Velna", s});
  // The difficulty icon plays "Easy" or "Hard", the same two state names given to the player list
  // element below.
  rows.push_back({RowKind::SceneState, kMainMenuScenePath, "Scene/Menu/DifficultyIcon", "Easy"});
  rows.push_back({RowKind::SceneState, kMainMenuScenePath, "Scene/Menu/DifficultyIcon", "Hard"});
  // A scrolling state on the background clip node.
  rows.push_back({RowKind::SceneState, kMainMenuScenePath, "Scene/Bg/ClipNode", "Scrolling"});
  // Each of the five modal scenes, the main menu among them, gets one row per transition state on
  // its root.
  for (const char* scene : kModalScenes)
    for (const char* s : transitionStates())
      rows.push_back({RowKind::SceneState, scene, "Scene", s});
  for (const ScenePathRow& n : kShellNodes)
    rows.push_back({RowKind::ScenePath, n.file, "", n.path});
  for (const char* s : {"Easy", "Hard"})
    rows.push_back({RowKind::SceneState, kUiTemplatesPath, "PlayersListTemplate/Element", s});
  // Path rows for the intro, including its root.
  for (const char* n : kIntroNodes) rows.push_back({RowKind::ScenePath, kIntroScenePath, "", n});
  for (const char* k : kShellKeys) rows.push_back({RowKind::DictionaryKey, kDictionaryPath, "", k});
}

}  // namespace content
}  // namespace plimova
