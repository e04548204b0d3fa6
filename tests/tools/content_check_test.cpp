/*
 * Tests the content checker against the built assets folder and archive: clean content must give
 * no problems, and each broken copy must give a problem naming a given file, line and rule. Most
 * cases copy YVO_ASSETS_DIR into a TempFolder, replace one text in one file, and call check or
 * ContentCopy::run, which mount the copy with a CContentChecker and run it only when the mount
 * succeeds. Tutorial files are UTF-16 little-endian, so their texts pass through utf16Bytes before
 * searching. ContentCopy can also rewrite the copy to hold a second act of levels 4 to 12, with
 * level 12 in a setting 2 cloned from setting 1. The Assets tests read the build's archive, icon,
 * cursor, dictionary and sounds directly, and run the Python build twice to compare its outputs.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/CSoundDecoder.h"
#include "engine/device/content/CSoundLoadersRegistry.h"
#include "engine/device/files/CFilesManager.h"
#include "engine/device/files/CMemoryReadableFile.h"
#include "engine/device/files/IVirtualFilesReader.h"
#include "engine/device/files/IXmlStreamReader.h"
#include "engine/device/profiles/CDictionary.h"
#include "engine/foundation/RefCounted.h"
#include "engine/scene/CEngineServices.h"
#include "engine/scene/NodeCreationContext.h"
#include "engine/video/CPngImageReader.h"
#include "engine/video/CSoftwareImage.h"
#include "game/app/AssetArchivePassword.h"
#include "game/app/GWindowIcon.h"
#include "game/content/GContentContract.h"
#include "tools/content_check/CContentChecker.h"
#include "tools/content_check/CheckingText.h"

namespace plimova {
namespace {

namespace fs = std::filesystem;
using namespace yvo;

// Reads raw bytes with no newline translation, so edits can match the CRLF sequences and the
// UTF-16 zero bytes that the asset files hold; a missing file gives an empty string.
std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Truncates and rewrites the whole file in binary mode. The temporary stream is flushed and closed
// at the end of the statement, before any checker reads the file.
void writeFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Holds a unique temporary directory for one test and removes it, with everything under it, when
// the test's scope ends, also when an ASSERT returns early.
class TempFolder {
 public:
  TempFolder() {
    // mkdtemp replaces the trailing XXXXXX in the buffer and creates the directory, so the pattern
    // must be a modifiable string.
    std::string pattern = (fs::temp_directory_path() / "yvo-content-XXXXXX").string();
    root = mkdtemp(&pattern[0]);
  }
  ~TempFolder() { fs::remove_all(root); }
  // Set once in the constructor; tests build their paths under it, most often an assets subfolder.
  fs::path root;
};

// Takes a folder or an archive path. The rules run only when mounting succeeds, but the checker's
// problems are returned either way, so a refused mount counts as a failure only if mount itself
// records a problem.
std::vector<std::string> check(const std::string& target) {
  CContentChecker checker;
  if (checker.mount(target)) checker.run();
  return checker.problems();
}

// Both forms of the built content must give no problems at all. Comparing with an empty vector
// prints any problem that appears.
TEST(ContentCheck, PassesOnTheBuiltFolderAndArchive) {
  EXPECT_EQ(check(YVO_ASSETS_DIR), std::vector<std::string>());
  EXPECT_EQ(check(YVO_ASSETS_ZCA), std::vector<std::string>());
}

// Flipping one byte near the start of the archive must make the check fail; the test demands some
// problem, not a particular one.
TEST(ContentCheck, RefusesAnArchiveUnderAnotherPassword) {
  TempFolder temp;
  std::string bytes = readFile(YVO_ASSETS_ZCA);
  bytes[20] = static_cast<char>(bytes[20] ^ 0x5A);  // the directory no longer deciphers
  fs::copy_file(YVO_ASSETS_ZCA, temp.root / "broken.zca");
  writeFile(temp.root / "broken.zca", bytes);
  // check skips run when mount fails, so this expectation needs mount itself to record the
  // refusal.
  const auto problems = check((temp.root / "broken.zca").string());
  EXPECT_FALSE(problems.empty());
}

// The same text as the UTF-16 little-endian bytes the tutorial files are written in.
std::string utf16Bytes(const std::string& ascii) {
  // Pairs each byte with a zero high byte, so "Hi" becomes 'H', 0, 'i', 0. Only ASCII input maps
  // to valid UTF-16 this way. No byte-order mark is added, so the result can be found in the
  // middle of a file.
  std::string bytes;
  for (char c : ascii) {
    bytes += c;
    bytes += '\0';
  }
  return bytes;
}

// One parameter of the broken-copy suite: the edit to make in a fresh copy, and the prefix that a
// resulting problem line must start with.
struct BrokenCopy {
  // Printed with failures to say which case broke.
  const char* what;
  // Path relative to the assets root.
  const char* file;
  const char* find;  // text to replace (the first occurrence)
  // May be empty, which deletes the found text.
  const char* replace;
  const char* expected;  // "file:line: rule" or "file:0: rule" start of a reported problem
  bool utf16 = false;    // the file is UTF-16 little-endian, as the tutorial files are
};

// The end of the main menu's new-game button's properties, and a looping "NavTo" added there.
constexpr const char kNewGameButtonEnd[] =
    "<stringw Name=\"Text\" Value=\"%MainMenu_NewGame%\"/>\r\n\t\t\t\t</Properties>";
// Starts with all of kNewGameButtonEnd, so replacing that text with this one keeps it and adds a
// States block whose last key frame carries g="0". The checker is expected to report this as a
// transition that never ends.
constexpr const char kLoopingNavTo[] =
    "<stringw Name=\"Text\" Value=\"%MainMenu_NewGame%\"/>\r\n\t\t\t\t</Properties>\r\n"
    "<States>\r\n<State Name=\"NavTo\">\r\n<Animator Type=\"KeyFrame\">\r\n"
    "<Properties><color Name=\"TintColor\" Value=\"FFFFFFFF\"/></Properties>\r\n"
    "<KeyFrame t=\"0\" Value0=\"FFFFFFFF\"/>\r\n"
    "<KeyFrame t=\"100\" g=\"0\" Value0=\"FFFFFFFF\"/>\r\n</Animator>\r\n</State>\r\n</States>";

// Each row runs as its own test on its own copy. Where the expected prefix stops at the file name
// and a colon, the row leaves the line number open; a nonzero number such as :3: or :28: is the
// line the checker must report for the edited text.
const BrokenCopy kBrokenCopies[] = {
    {"a client state removed", "levels/setting1/TemplateCollection.zscn", "Name=\"MouseOverKill\"",
     "Name=\"MouseOverGone\"", "levels/setting1/TemplateCollection.zscn:0: template state missing"},
    {"a looping GoodBye", "levels/setting1/TemplateCollection.zscn",
     "<KeyFrame t=\"320\" i=\"0\" Value0=\"0;0;1\" Value1=\"0;0;0\"/>",
     "<KeyFrame t=\"320\" g=\"0\" i=\"0\" Value0=\"0;0;1\" Value1=\"0;0;0\"/>",
     "levels/setting1/TemplateCollection.zscn:"},
    {"a self-closing record", "levels/common/LocationConfigs.xml", "<ObjectConfigurations>\r\n",
     "<ObjectConfigurations>\r\n\t<Location/>\r\n",
     "levels/common/LocationConfigs.xml:3: self-closing record or container"},
    {"a value element without Value", "levels/common/LocationConfigs.xml",
     "<ServingMul Value=\"1.000000\"/>", "<ServingMul/>",
     "levels/common/LocationConfigs.xml:9: value element without Value"},
    {"a cue missing", "sounds/SoundPack.xml", "Name=\"Money2\"", "Name=\"Money3\"",
     "sounds/SoundPack.xml:0: cue missing: Money2"},
    {"a dictionary key missing", "strings/Dictionary.xml", "n=\"MoneyDollar\"", "n=\"MoneyDolar\"",
     "strings/Dictionary.xml:0: dictionary key missing: MoneyDollar"},
    {"an atlas rectangle outside its sheet", "atlases/Locations.xml", "</AtlasTextureCollection>",
     "\t<t n=\"UI_Far\" i=\"0\" r=\"600;0;9000;20\" b=\"0;0\" "
     "a=\"0;0\"/>\r\n</AtlasTextureCollection>",
     "atlases/Locations.xml:28: atlas rectangle outside its sheet: UI_Far"},
    {"an atlas name used twice", "atlases/Locations.xml", "</AtlasTextureCollection>",
     "\t<t n=\"Ch_Shadow\" i=\"0\" r=\"0;0;10;10\" b=\"0;0\" "
     "a=\"0;0\"/>\r\n</AtlasTextureCollection>",
     "atlases/Locations.xml:28: atlas name used twice: Ch_Shadow"},
    {"a level without EffectsHolder", "levels/setting1/Level.zscn", "Value=\"EffectsHolder\"",
     "Value=\"Effects\"", "levels/setting1/Level.zscn:0: level without EffectsHolder"},
    {"SetProps among the main actions of an awaited state",
     "levels/setting1/TemplateCollection.zscn",
     "<State Name=\"Happy\">\r\n\t\t\t\t\t<Animator Type=\"KeyFrame\">",
     "<State Name=\"Happy\">\r\n\t\t\t\t\t<Animator "
     "Type=\"SetProps\"></Animator>\r\n\t\t\t\t\t<Animator "
     "Type=\"KeyFrame\">",
     "levels/setting1/TemplateCollection.zscn:"},
    {"a walk-grid route from the hero place through a location footprint",
     "levels/common/LocationConfigs.xml", "<HeroMountPoint Value=\"88.000000;10.000000\"/>",
     "<HeroMountPoint Value=\"60.000000;20.000000\"/>",
     "levels/setting1/wgrid.bin:0: route through a location footprint: Hero to DancePad2"},
    {"a configuration record the code names missing", "levels/common/ResourceConfigs.xml",
     "<Name Value=\"CheckOut\"/>", "<Name Value=\"Checkout\"/>",
     "levels/common/ResourceConfigs.xml:0: configuration record missing: Resource CheckOut"},
    {"a configuration field missing", "levels/common/ClientConfigs.xml",
     "<TemplateName Value=\"ClientJogger\"/>", "",
     "levels/common/ClientConfigs.xml:0: configuration field missing: Client Jogger has no "
     "TemplateName"},
    {"a service animation missing", "levels/setting1/TemplateCollection.zscn", "Name=\"Dance2\"",
     "Name=\"Dance4\"",
     "levels/setting1/TemplateCollection.zscn:0: template state missing: ClientNewbie:Dance2"},
    {"the new client of a level unknown", "levels/common/LevelConfigs.xml",
     "<NewClientName Value=\"Jogger\"/>", "<NewClientName Value=\"Runner\"/>",
     "levels/common/LevelConfigs.xml:0: configuration record missing: Client Runner "
     "(NewClientName of level 2)"},
    {"a wish-list filter the game does not know", "levels/common/ClientWishListConfigs.xml",
     "Filter=\"Any\"", "Filter=\"Either\"",
     "levels/common/ClientWishListConfigs.xml:14: unknown wish-list filter: Either"},
    {"a resource of two variants without its panel", "levels/common/ResourceConfigs.xml",
     "<Name Value=\"CheckOut\"/>",
     "<Name Value=\"CheckOut\"/><SpecificResources Value=\"Dance;Water\"/>",
     "levels/common/ResourceConfigs.xml:0: action panel missing: ActionPanel2 (Resource CheckOut "
     "has 2 SpecificResources)"},
    {"a resource of four variants without its panel", "levels/common/ResourceConfigs.xml",
     "<Name Value=\"CheckOut\"/>",
     "<Name Value=\"CheckOut\"/><SpecificResources Value=\"Dance;Water;Towel;Dance\"/>",
     "levels/common/ResourceConfigs.xml:0: action panel missing: ActionPanel3 (Resource CheckOut "
     "has 4 SpecificResources)"},
    {"a location's cue missing", "sounds/SoundPack.xml", "Name=\"Refilled\"", "Name=\"Refilled2\"",
     "sounds/SoundPack.xml:0: cue missing: Refilled (RechargedCue"},
    {"a roulette value without value", "levels/minigames/roul/MiniGameConfiguration.xml",
     "<speed value=\"10\"/>", "<speed/>",
     "levels/minigames/roul/MiniGameConfiguration.xml:6: value element without value"},
    {"a dance width without value", "levels/minigames/dance/MiniGameConfiguration.xml",
     "<BlockWidths value=\"120\"/>", "<BlockWidths Value=\"120\"/>",
     "levels/minigames/dance/MiniGameConfiguration.xml:4: value element without value"},
    {"a ball image missing", "levels/minigames/balls/MiniGameConfiguration.xml", "Icons/Water.png",
     "Icons/Wasser.png",
     "levels/minigames/balls/MiniGameConfiguration.xml:5: mini-game image missing"},
    {"a mini-game without level", "levels/minigames/roul/MiniGameConfiguration.xml", "<MiniGame>",
     "<MiniGame></MiniGame><Rest>",
     "levels/minigames/roul/MiniGameConfiguration.xml:0: mini-game configuration without level"},
    {"a looping NavTo on one button", "scenes/MainMenuScene.zscn", kNewGameButtonEnd, kLoopingNavTo,
     "scenes/MainMenuScene.zscn:338: transition never ends"},
    {"SetProps among the main actions of a transition", "scenes/MainMenuScene.zscn",
     "<State Name=\"NavBackFrom\">\r\n\t\t\t\t<Animator Type=\"KeyFrame\">",
     "<State Name=\"NavBackFrom\">\r\n\t\t\t\t<Animator Type=\"SetProps\"></Animator>"
     "<Animator Type=\"KeyFrame\">",
     "scenes/MainMenuScene.zscn:70: transition never ends"},
    {"a missing Scene/Menu/NewGameButton", "scenes/MainMenuScene.zscn", "Value=\"NewGameButton\"",
     "Value=\"PlayButton\"",
     "scenes/MainMenuScene.zscn:0: scene node missing: Scene/Menu/NewGameButton"},
    {"a missing heroine state", "scenes/MainMenuScene.zscn", "Name=\"FirstHello1\"",
     "Name=\"FirstHello\"",
     "scenes/MainMenuScene.zscn:0: scene state missing: Scene/Bg/Velna:FirstHello1"},
    {"the options without the nested menus' arrival", "scenes/OptionsScene.zscn", "Name=\"NavTo2\"",
     "Name=\"NavTo3\"", "scenes/OptionsScene.zscn:0: scene state missing: Scene:NavTo2"},
    {"the message box of two buttons missing", "scenes/TemplateCollection.zscn",
     "Value=\"MessageBox2Buttons\"", "Value=\"MessageBoxTwo\"",
     "scenes/TemplateCollection.zscn:0: scene node missing: MessageBox2Buttons"},
    {"a player cell without its difficulty state", "scenes/TemplateCollection.zscn",
     "<State Name=\"Hard\">\r\n\t\t\t\t\t<StartAnimator Type=\"SetStates\">",
     "<State Name=\"Harder\">\r\n\t\t\t\t\t<StartAnimator Type=\"SetStates\">",
     "scenes/TemplateCollection.zscn:0: scene state missing: PlayersListTemplate/Element:Hard"},
    {"the in-game menu without its exit", "scenes/InGameMenuScene.zscn", "Value=\"ExitGameButton\"",
     "Value=\"ExitButton\"",
     "scenes/InGameMenuScene.zscn:0: scene node missing: Scene/ExitGameButton"},
    {"a self-closing Path", "scenes/MapHumanPaths.xml", "<Paths>\r\n",
     "<Paths>\r\n\t<Path ID=\"Nowhere\"/>\r\n", "scenes/MapHumanPaths.xml:3: self-closing Path"},
    {"a map path point outside the map", "scenes/MapCarPaths.xml", "<p p=\"0.00;468.99\"/>",
     "<p p=\"-0.50;468.99\"/>", "scenes/MapCarPaths.xml:0: map path point outside the map"},
    {"a map template's file no longer reached", "scenes/TemplateCollection.zscn",
     "File=\"templates/MapButton.zscn\"", "File=\"templates/MapButtn.zscn\"",
     "scenes/TemplateCollection.zscn:0: scene node missing: MapButton/Star"},
    {"the level result without its star", "scenes/LevelCompletedScene.zscn", "Value=\"Star\"",
     "Value=\"Stars\"", "scenes/LevelCompletedScene.zscn:0: scene node missing: Scene/Star"},
    {"the level result's root without a medal state", "scenes/LevelCompletedScene.zscn",
     "Name=\"Master\"", "Name=\"Masters\"",
     "scenes/LevelCompletedScene.zscn:0: scene state missing: root:Master"},
    {"an award without its first showing", "scenes/AwardsScene.zscn", "Name=\"FirstOn\"",
     "Name=\"FirstOne\"",
     "scenes/AwardsScene.zscn:0: scene state missing: "
     "Scene/AchievementsNode/Achievement_1:FirstOn"},
    {"a comic page that never shows again", "scenes/ComicsScene1.zscn", "Name=\"Unhide\"",
     "Name=\"Unhid\"", "scenes/ComicsScene1.zscn:0: scene state missing: Scene/Parts/Page1:Unhide"},
    {"the help without its next control", "scenes/HelpScene.zscn", "Value=\"ButtonNext\"",
     "Value=\"NextButton\"", "scenes/HelpScene.zscn:0: scene node missing: Scene/ButtonNext"},
    {"a map act button without its highlight", "scenes/MapScene.zscn", "Name=\"HLOn\"",
     "Name=\"HLOnn\"",
     "scenes/MapScene.zscn:0: scene state missing: Scene/ActButtons/Act1/Face:HLOn"},
    {"an award text missing", "strings/Dictionary.xml", "n=\"AwardAfter_17\"", "n=\"AwardAfter17\"",
     "strings/Dictionary.xml:0: dictionary key missing: AwardAfter_17"},
    {"the play HUD without its medal bar", "scenes/GamePlayScene.zscn", "Value=\"RankStarNode\"",
     "Value=\"RankStar\"",
     "scenes/GamePlayScene.zscn:0: scene node missing: Scene/GameMenu/RankStarNode"},
    {"the tutorial without its window", "scenes/templates/TutorialWindow.zscn",
     "Value=\"TutorialWindow\"", "Value=\"TutorialWindows\"",
     "scenes/TemplateCollection.zscn:0: scene node missing: TutorialWindow"},
    {"the briefing without its gold goal", "scenes/BriefingScene.zscn", "Value=\"GoldGoal\"",
     "Value=\"GoldGoals\"",
     "scenes/BriefingScene.zscn:0: scene node missing: Scene/GoldGoal/Money"},
    {"the new-client card without a patience state", "scenes/GameNewClientScene.zscn",
     "State Name=\"Patient\"", "State Name=\"Patients\"",
     "scenes/GameNewClientScene.zscn:0: scene state missing: Scene/PatientText:Patient"},
    {"a briefing text missing", "strings/Dictionary.xml", "n=\"Briefing1.1\"", "n=\"Briefing11\"",
     "strings/Dictionary.xml:0: dictionary key missing: Briefing1.1"},
    {"the day clock's sector made as a plain node", "scenes/GamePlayScene.zscn",
     "<SceneNode Type=\"GEllipseSectorNode\">", "<SceneNode Type=\"BaseNode\">",
     "scenes/GamePlayScene.zscn:0: scene node of another kind: Scene/GameMenu/Time/Ellipse"},
    {"a coin burst naming an emitter no collection has", "scenes/templates/MoneySpawnerEffect.zscn",
     "Value=\"CoinSparkle\"", "Value=\"CoinSparkles\"",
     "scenes/templates/MoneySpawnerEffect.zscn:153: emitter missing"},
    {"a button template whose face lets every click through", "scenes/TemplateCollection.zscn",
     "<string Name=\"Name\" Value=\"Face\"/>",
     "<string Name=\"Name\" Value=\"Face\"/>\r\n\t\t\t\t<bool Name=\"CanBeHit\" "
     "Value=\"false\"/>",
     "scenes/TemplateCollection.zscn:0: a control template nothing can hit: Button_BlueL"},
    {"a wish bubble whose picture sprite is gone", "levels/common/TemplateCollection.zscn",
     "<string Name=\"Name\" Value=\"Icon\"/>", "<string Name=\"Name\" Value=\"Picture\"/>",
     "levels/common/TemplateCollection.zscn:0: wish bubble without icon: Icons/Wish1 has no "
     "sprite child Icon"},
    {"a wished item whose picture is missing", "levels/common/ResourceConfigs.xml",
     "<IconName Value=\"Towel\"/>", "<IconName Value=\"Towels\"/>",
     "levels/common/ResourceConfigs.xml:0: wish bubble without icon: Resource Towel shows "
     "levels/common/Icons/Towels.png, missing"},
    {"a wished item without a picture", "levels/common/ResourceConfigs.xml",
     "<IconName Value=\"Water\"/>", "",
     "levels/common/ResourceConfigs.xml:0: wish bubble without icon: Resource Water has no "
     "IconName"},
    {"an item icon's progress pie made as a plain node", "levels/common/TemplateCollection.zscn",
     "<SceneNode Type=\"GSectorSpriteNode\">", "<SceneNode Type=\"BaseNode\">",
     "levels/common/TemplateCollection.zscn:0: template tree: Icons child 0 (Wish1)/"
     "ActionProgress2 is no pie progress"},
    {"the wish icons without their busy marker", "levels/setting1/TemplateCollection.zscn",
     "Value=\"WantBusy\"", "Value=\"Waiting\"",
     "levels/setting1/TemplateCollection.zscn:0: template tree: Icons has no child WantBusy"},
    {"a figure part that does not dance", "levels/setting1/TemplateCollection.zscn",
     "Name=\"Dance3\"", "Name=\"Dance9\"",
     "levels/setting1/TemplateCollection.zscn:0: template state missing: ClientNewbie:Dance3 "
     "(service animation of Dance for client Newbie; parts that stand still: Shadow)"},
    {"a dictionary text with a character that its font lacks", "strings/Dictionary.xml",
     "Welcome, #p!", "Welcome, #p \u263A",
     "strings/Dictionary.xml:33: character missing from its font"},
    {"the Pay hint ending when she starts paying", "levels/tutorials/Level1.xml",
     "Type=\"ControlPress\" Names=\"1\"",
     "Type=\"ClientStateChanged\" Names=\"1\" State=\"11\" CheckCurrent=\"true\"",
     "levels/tutorials/Level1.xml:0: click hint that does not end on its click", true},
    {"a timed hint whose text asks for a click", "strings/Dictionary.xml",
     "<s n=\"Map_Tutorial1\">", "<s n=\"Map_Tutorial1\" Click=\"Any\">",
     "levels/tutorials/MapLevel1.xml:0: click hint that does not end on its click"},
    {"the map hint's window over Play", "levels/tutorials/MapLevel1.xml",
     "282.000000;330.000000;0.000000\"/>\r\n\t\t<Text Value=\"%Map_Tutorial2%\"",
     "600.000000;560.000000;0.000000\"/>\r\n\t\t<Text Value=\"%Map_Tutorial2%\"",
     "levels/tutorials/MapLevel1.xml:0: tutorial window covers what its step asks for: hint 1 "
     "(Map_Tutorial2) covers PlayButton"},
    {"the map hint's window over its arrow", "levels/tutorials/MapLevel1.xml",
     "Position=\"289.000000;652.000000", "Position=\"400.000000;400.000000",
     "levels/tutorials/MapLevel1.xml:0: tutorial window covers what its step asks for: hint 1 "
     "(Map_Tutorial2) covers its arrow at 400;400"},
    // Level-side shop: what a purchase installs and what the shop plays on the level.
    {"a bar model the shop sells without its configuration", "levels/common/LocationConfigs.xml",
     "<Name Value=\"WaterBar2\"/>", "<Name Value=\"WaterBar9\"/>",
     "levels/common/LocationConfigs.xml:0: configuration record missing: Location WaterBar2 (sold "
     "as WaterBar at level 3 of levels/setting1/Upgrades.xml)"},
    {"a shelf model the shop sells without its look", "levels/setting1/TemplateCollection.zscn",
     "<string Name=\"Name\" Value=\"TowelShelf3\"/>",
     "<string Name=\"Name\" Value=\"TowelShelf9\"/>",
     "levels/setting1/TemplateCollection.zscn:0: template missing: TowelShelf3"},
    {"a sold bar model without a state of the first bar's",
     "levels/setting1/TemplateCollection.zscn",
     "Value=\"WaterBar2\"/>\r\n\t\t\t<vector3d Name=\"Bounds\" "
     "Value=\"112.000000;124.000000;0.000000\"/>\r\n\t\t</Properties>\r\n\t\t<States>"
     "\r\n\t\t\t<State Name=\"Normal\">",
     "Value=\"WaterBar2\"/>\r\n\t\t\t<vector3d Name=\"Bounds\" "
     "Value=\"112.000000;124.000000;0.000000\"/>\r\n\t\t</Properties>\r\n\t\t<States>"
     "\r\n\t\t\t<State Name=\"Normal2\">",
     "levels/setting1/TemplateCollection.zscn:0: template state missing: WaterBar2:Normal (sold as "
     "WaterBar"},
    {"Velna's best trainers without a configuration", "levels/common/StaffConfigs.xml",
     "<Name Value=\"Hero3\"/>", "<Name Value=\"Hero4\"/>",
     "levels/common/StaffConfigs.xml:0: configuration record missing: Staff Hero3"},
    {"a studio upgrade whose decor has no preview", "levels/setting1/Level.zscn",
     "<State Name=\"MirrorsShow\">\r\n\t\t\t\t\t<StartAnimator Type=\"SetProps\">",
     "<State Name=\"MirrorShow\">\r\n\t\t\t\t\t<StartAnimator Type=\"SetProps\">",
     "levels/setting1/Level.zscn:0: background state missing: Bg:MirrorsShow (sold as Up3"},
    {"an environment line without its way back", "levels/setting1/Level.zscn",
     "<State Name=\"Up5Back\">\r\n\t\t\t\t\t<StartAnimator Type=\"SetProps\">",
     "<State Name=\"Up5Bak\">\r\n\t\t\t\t\t<StartAnimator Type=\"SetProps\">",
     "levels/setting1/Level.zscn:0: background state missing: Bg:Up5Back"},
    {"a location without the purchase's flourish", "levels/setting1/Level.zscn",
     "<State Name=\"HideBought\">", "<State Name=\"HideBougth\">",
     "levels/setting1/Level.zscn:0: location state missing: DancePad1:HideBought"},
    {"the first location without the shop's appearance", "levels/setting1/Level.zscn",
     "<State Name=\"ShopDisappear\">", "<State Name=\"ShopDisappears\">",
     "levels/setting1/Level.zscn:0: location state missing: DancePad1:ShopDisappear"},
    {"the shop's price effect missing", "levels/setting1/TemplateCollection.zscn",
     "Value=\"MoneyEffectShop\"", "Value=\"MoneyEffectStore\"",
     "levels/setting1/TemplateCollection.zscn:0: template missing: MoneyEffectShop"},
    {"the shop's price effect without its left sway", "levels/setting1/TemplateCollection.zscn",
     "<Animator Type=\"KeyFrame\" Name=\"Left\">", "<Animator Type=\"KeyFrame\" Name=\"Leftward\">",
     "levels/setting1/TemplateCollection.zscn:0: template action missing: "
     "MoneyEffectShop:Holder:SelfDestruct:Left"},
    // The shop screen.
    {"the shop made as a plain scene", "scenes/GameShopScene.zscn",
     "ClassOverride=\"GGameShopScene\"", "ClassOverride=\"GGameShopScen\"",
     "scenes/GameShopScene.zscn:0: scene node of another kind: root is of class SceneNode"},
    {"the shop's budget text renamed", "scenes/GameShopScene.zscn", "Value=\"MoneyText\"",
     "Value=\"MoneyTxt\"",
     "scenes/GameShopScene.zscn:0: scene node missing: Scene/Menu/Money/MoneyText"},
    {"the shop's hint without its place beside the heroine", "scenes/GameShopScene.zscn",
     "<State Name=\"Hero\">", "<State Name=\"Heroine\">",
     "scenes/GameShopScene.zscn:0: scene state missing: Scene/HintNode:Hero"},
    {"the shop's list a plain control", "scenes/GameShopScene.zscn", "Type=\"GShopListNode\"",
     "Type=\"ControlNode\"",
     "scenes/GameShopScene.zscn:0: scene node of another kind: Scene/Menu/ItemsList"},
    {"an offer look missing", "scenes/templates/Shop_Item2RButton.zscn",
     "Value=\"Shop_Item2RButton\"", "Value=\"Shop_Item2Button2\"",
     "scenes/TemplateCollection.zscn:0: scene node missing: Shop_Item2RButton"},
    {"an offer element that does not grow", "scenes/templates/Shop_ItemsList.zscn",
     "<State Name=\"Grow\">", "<State Name=\"Pop\">",
     "scenes/TemplateCollection.zscn:0: scene state missing: Shop_ItemsList/Element:Grow"},
    {"an offer slide that stops short of its slot", "scenes/templates/Shop_ItemsList.zscn",
     "i=\"2\" Value0=\"0.000000;0.000000;0.000000\"",
     "i=\"2\" Value0=\"8.000000;0.000000;0.000000\"",
     "scenes/TemplateCollection.zscn:0: shop slide ends beside its slot: "
     "Shop_ItemsList/Element:SlideL"},
    {"an upgrade without its description", "strings/Dictionary.xml", "n=\"Hero2_Info\"",
     "n=\"Hero2_Inf\"",
     "levels/setting1/Upgrades.xml:0: shop text missing: Hero2 has no dictionary entry Hero2_Info"},
    {"an upgrade without its name", "strings/Dictionary.xml", "n=\"DiscoBall\"", "n=\"Discoball\"",
     "levels/setting1/UpgradesEasy.xml:0: shop text missing: DiscoBall has no dictionary entry "
     "DiscoBall"},
    {"the refusal cue missing", "sounds/SoundPack.xml", "Name=\"ShopCantBought\"",
     "Name=\"ShopCantBuy\"", "sounds/SoundPack.xml:0: cue missing: ShopCantBought"},
    {"a map bird flying a template that is not there", "scenes/MapScene.zscn",
     "Name=\"BirdTemplateID\" Value=\"MapGull\"", "Name=\"BirdTemplateID\" Value=\"MapGul\"",
     "scenes/MapScene.zscn:0: bird template missing: Scene/Bg/Birds/Gull1"},
    {"a bird template without one of its flaps", "scenes/templates/MapGull.zscn",
     "<State Name=\"LeftUp_Flap\">", "<State Name=\"LeftUp_Flop\">",
     "scenes/MapScene.zscn:0: bird state missing: Scene/Bg/Birds/Gull1: MapGull/Body:LeftUp_Flap"},
    {"a map wave without its crest", "scenes/MapScene.zscn", "Name=\"Name\" Value=\"Wave\"",
     "Name=\"Name\" Value=\"Crest\"",
     "scenes/MapScene.zscn:0: wave without its crest: Scene/Bg/Waves/Swell1/Wave"},
    {"a map wave that does not roll", "scenes/MapScene.zscn", "<State Name=\"Normal\">",
     "<State Name=\"Calm\">",
     "scenes/MapScene.zscn:0: wave state missing: Scene/Bg/Waves/Swell1/Wave:Normal"},
    {"a map wave without a life, never faded in", "scenes/MapScene.zscn",
     "<int Name=\"LifeTime\" Value=\"3600000\"/>", "",
     "scenes/MapScene.zscn:0: wave that never shows: Scene/Bg/Waves/Swell1"},
    {"a jumper of a map row without its action", "scenes/MapScene.zscn", "<State Name=\"Action\">",
     "<State Name=\"Cheer\">",
     "scenes/MapScene.zscn:0: jumper without its action: Scene/Bg/Rows/BeachClass/BeachClass1"},
    // The machines, in the settings that have them.
    {"the super pad without its answers' count", "levels/setting3/TemplateCollection.zscn",
     "Value=\"AnswersText\"", "Value=\"AnswersTxt\"",
     "levels/setting3/TemplateCollection.zscn:0: template child missing: SuperPad1/AnswersText"},
    {"the drinks machine without its third flavour", "levels/setting4/TemplateCollection.zscn",
     "Value=\"Drink3\"", "Value=\"Drink4\"",
     "levels/setting4/TemplateCollection.zscn:0: template child missing: "
     "EnergyDrinkMachine1/Buttons/Drink3"},
    {"a flavour panel missing", "levels/setting4/TemplateCollection.zscn",
     "Value=\"ActionPanel3\"", "Value=\"ActionPanelThree\"",
     "levels/setting4/TemplateCollection.zscn:0: template missing: ActionPanel3"},
};

// Value-parameterized fixture; each row of kBrokenCopies reaches the test through GetParam.
class ContentCheckBroken : public ::testing::TestWithParam<BrokenCopy> {};

TEST_P(ContentCheckBroken, NamesTheFileAndTheRule) {
  const BrokenCopy& broken = GetParam();
  TempFolder temp;
  const fs::path copy = temp.root / "assets";
  // Copies the whole built folder, so the one edit made next is the only difference from content
  // that passes.
  fs::copy(YVO_ASSETS_DIR, copy, fs::copy_options::recursive);
  std::string text = readFile(copy / broken.file);
  // The find and replace texts are encoded the same way as the file, so a UTF-16 file is searched
  // for the UTF-16 form of the ASCII text.
  const std::string find = broken.utf16 ? utf16Bytes(broken.find) : std::string(broken.find);
  const std::string replace =
      broken.utf16 ? utf16Bytes(broken.replace) : std::string(broken.replace);
  const size_t at = text.find(find);
  // A find text that is not in the file would leave the case testing nothing, so the case stops
  // here and names itself.
  ASSERT_NE(at, std::string::npos) << broken.what;
  text.replace(at, find.size(), replace);
  writeFile(copy / broken.file, text);

  const auto problems = check(copy.string());
  // An empty list means the break went unnoticed. The ASSERT also keeps problems.front() below
  // from reading an empty vector.
  ASSERT_FALSE(problems.empty()) << broken.what;
  bool named = false;
  // rfind from position 0 matches only at the start, so the row's expected text must be a prefix
  // of at least one problem line.
  for (const auto& problem : problems) named |= problem.rfind(broken.expected, 0) == 0;
  EXPECT_TRUE(named) << broken.what << "; first problem: " << problems.front();
}

// Instantiates one test per row, named Copies/ContentCheckBroken.NamesTheFileAndTheRule/0, /1 and
// so on, in table order.
INSTANTIATE_TEST_SUITE_P(Copies, ContentCheckBroken, ::testing::ValuesIn(kBrokenCopies));


// Repeats the table's looping GoodBye edit, whose row checks only the file prefix. Here there must
// be a single problem, with a nonzero line number, naming both the rule and the state.
TEST(ContentCheck, LoopingGoodByeAndAwaitedSetPropsAreNamedByRule) {
  // The table above finds the file; these two rules also name the state and its line.
  TempFolder temp;
  const fs::path copy = temp.root / "assets";
  fs::copy(YVO_ASSETS_DIR, copy, fs::copy_options::recursive);
  const fs::path file = copy / "levels/setting1/TemplateCollection.zscn";
  std::string text = readFile(file);
  // The same key frame without g="0"; the replacement adds that attribute and changes nothing
  // else.
  const std::string frame = "<KeyFrame t=\"320\" i=\"0\" Value0=\"0;0;1\" Value1=\"0;0;0\"/>";
  text.replace(text.find(frame), frame.size(),
               "<KeyFrame t=\"320\" g=\"0\" i=\"0\" Value0=\"0;0;1\" Value1=\"0;0;0\"/>");
  writeFile(file, text);
  const auto problems = check(copy.string());
  // Exactly one problem: the single edit must not cascade into other rules.
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_TRUE(std::regex_search(
      problems[0], std::regex(R"(:[1-9][0-9]*: leaving animation loops: state GoodBye)")))
      << problems[0];
}

// Same edit as the table's looping NavTo row, but the whole line is compared, so the node, the
// state and the cause are all fixed.
TEST(ContentCheck, TransitionThatNeverEndsNamesTheSceneTheNodeAndTheState) {
  TempFolder temp;
  const fs::path copy = temp.root / "assets";
  fs::copy(YVO_ASSETS_DIR, copy, fs::copy_options::recursive);
  const fs::path file = copy / "scenes/MainMenuScene.zscn";
  std::string text = readFile(file);
  // strlen gives the length of the text replaced. kLoopingNavTo keeps that text and appends the
  // States block after it.
  text.replace(text.find(kNewGameButtonEnd), std::strlen(kNewGameButtonEnd), kLoopingNavTo);
  writeFile(file, text);
  const auto problems = check(copy.string());
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0],
            "scenes/MainMenuScene.zscn:338: transition never ends: node NewGameButton, state NavTo "
            "has a looping key frame");
}

// A plain sprite standing first among the wish icons takes the first item's place: the bubble
// shows and no picture is ever set on it.
TEST(ContentCheck, PlainBubbleBeforeTheItemIconsIsRefused) {
  TempFolder temp;
  const fs::path copy = temp.root / "assets";
  fs::copy(YVO_ASSETS_DIR, copy, fs::copy_options::recursive);
  const fs::path file = copy / "levels/common/TemplateCollection.zscn";
  std::string text = readFile(file);
  // Finds the node whose Name is Icons. The first </Properties> after it closes that node's own
  // properties, so inserting right after it makes the new sprite the node's first child.
  const size_t icons = text.find("Value=\"Icons\"");
  ASSERT_NE(icons, std::string::npos);
  // Adding the tag's length puts the insertion just past it: a tag starting at position p gives p
  // + 13.
  const size_t children = text.find("</Properties>", icons) + std::strlen("</Properties>");
  text.insert(children,
              "<SceneNode Type=\"SpriteNode\"><Properties><string Name=\"Name\" "
              "Value=\"Bubble\"/></Properties></SceneNode>");
  writeFile(file, text);
  const auto problems = check(copy.string());
  const std::string file0 = "levels/common/TemplateCollection.zscn:0: ";
  // Both problems must be present. Other problems caused by the edit are allowed.
  for (const std::string& expected :
       {file0 + "template tree: Icons child 0 (Bubble) has no child Icon",
        file0 + "wish bubble without icon: Icons/Bubble has no sprite child Icon to show the "
                "item's picture"}) {
    EXPECT_NE(std::find(problems.begin(), problems.end(), expected), problems.end())
        << expected << "\n"
        << ::testing::PrintToString(problems);
  }
}

// Resources that all pay nothing leave every client's purse empty: each level of both levels
// files is refused by number, and nothing else is.
TEST(ContentCheck, LevelsWhoseResourcesPayNothingAreRefused) {
  TempFolder temp;
  const fs::path copy = temp.root / "assets";
  fs::copy(YVO_ASSETS_DIR, copy, fs::copy_options::recursive);
  const fs::path file = copy / "levels/common/ResourceConfigs.xml";
  std::string text = readFile(file);
  // The value runs from just after this opening quote to the next quote, whatever its digits.
  const std::string boost = "<MoneyBoost Value=\"";
  int32_t zeroed = 0;
  // Searching again from at + 1 skips the element just edited. The edit changed only its value, so
  // at still points at the element's start.
  for (size_t at = text.find(boost); at != std::string::npos; at = text.find(boost, at + 1)) {
    const size_t value = at + boost.size();
    text.replace(value, text.find('"', value) - value, "0.000000");
    ++zeroed;
  }
  // Guards against a file without any MoneyBoost, which would leave nothing to refuse.
  ASSERT_GT(zeroed, 0);
  writeFile(file, text);
  const auto problems = check(copy.string());
  std::set<std::string> refused;
  for (const auto& problem : problems) {
    // Every problem must be of this one rule, which is how the test enforces that nothing else is
    // refused.
    EXPECT_NE(problem.find(": level pays nothing: level "), std::string::npos) << problem;
    // The tail from ": no resource" on is cut off, so the set holds one entry per file and level.
    // A line without that tail is kept whole and then matches no expected entry.
    refused.insert(problem.substr(0, problem.find(": no resource")));
  }
  // Levels 1 to 3 of both files must each appear; the set keeps one copy of each distinct line.
  for (const char* levels : {"LevelConfigs.xml", "LevelConfigsEasy.xml"}) {
    for (const char* number : {"1", "2", "3"}) {
      const std::string expected =
          std::string("levels/common/") + levels + ":0: level pays nothing: level " + number;
      EXPECT_EQ(refused.count(expected), 1u) << expected;
    }
  }
}

// Each kind of offer has its icon under its own name: a pad's carries the setting, an
// environment upgrade's starts with it.
TEST(ContentCheck, ShopIconMissingIsNamedWithItsTypeAndPath) {
  // A setting's own icon is named by its setting's two upgrade files; a shared one by those of
  // every setting that sells its Type.
  const struct {
    // File name under ShopIcons that is deleted.
    const char* icon;
    // The problem text after the file prefix and ":0: ".
    const char* expected;
    // How many settings, counted from 1, must report the missing icon.
    int32_t settings;
  } cases[] = {
      {"S1Lights.png", "shop icon missing: Lights (scenes/images/GameMenu/ShopIcons/S1Lights.png)",
       1},
      {"DancePad1_s1.png",
       "shop icon missing: DancePad1 (scenes/images/GameMenu/ShopIcons/DancePad1_s1.png)", 1},
      {"Hero3.png", "shop icon missing: Hero3 (scenes/images/GameMenu/ShopIcons/Hero3.png)", 4},
  };
  // Each case gets its own copy, so only one icon is missing at a time.
  for (const auto& c : cases) {
    TempFolder temp;
    const fs::path copy = temp.root / "assets";
    fs::copy(YVO_ASSETS_DIR, copy, fs::copy_options::recursive);
    // fs::remove returns false when the file does not exist, so a wrong icon name stops the case.
    ASSERT_TRUE(fs::remove(copy / "scenes/images/GameMenu/ShopIcons" / c.icon)) << c.icon;
    const auto problems = check(copy.string());
    // Setting folders are numbered from 1. With settings 4, folders setting1 to setting4 must each
    // report the icon twice, once per upgrade file.
    for (int32_t setting = 1; setting <= c.settings; ++setting) {
      const std::string folder = "levels/setting" + std::to_string(setting);
      for (const std::string& file : {folder + "/Upgrades.xml", folder + "/UpgradesEasy.xml"}) {
        const std::string expected = file + ":0: " + c.expected;
        EXPECT_NE(std::find(problems.begin(), problems.end(), expected), problems.end())
            << expected;
      }
    }
    // No other problem may appear: Hero3.png, with 4 settings, must give exactly 2 * 4 = 8 lines,
    // and each setting's own icon exactly 2.
    EXPECT_EQ(problems.size(), 2u * static_cast<size_t>(c.settings)) << c.icon;
  }
}

// A scene file included with "File" that is not there is named with the including file and the
// path it resolves to, beside the templates it would have brought.
TEST(ContentCheck, IncludedSceneThatIsMissingIsNamedWithItsIncluder) {
  TempFolder temp;
  const fs::path copy = temp.root / "assets";
  fs::copy(YVO_ASSETS_DIR, copy, fs::copy_options::recursive);
  // Removing the included template file is the only change to the copy.
  fs::remove(copy / "scenes/templates/MapAirplane.zscn");
  const auto problems = check(copy.string());
  bool included = false, template_ = false;
  for (const auto& problem : problems) {
    // regex_match needs the whole line to match, and the line number must be nonzero: the include
    // is reported with a real line of the including file.
    included |=
        std::regex_match(problem, std::regex("scenes/TemplateCollection\\.zscn:[1-9][0-9]*: "
                                             "included scene missing: "
                                             "scenes/templates/MapAirplane\\.zscn"));
    template_ |= problem == "scenes/TemplateCollection.zscn:0: scene node missing: MapAirplane";
  }
  // On failure, shows the first problem, or says that there were none.
  EXPECT_TRUE(included) << (problems.empty() ? "no problem" : problems.front());
  EXPECT_TRUE(template_);
}

// Replaces one dictionary text with a line of characters beyond ASCII and expects the whole
// content still to pass.
TEST(ContentCheck, EveryFontDrawsEveryDictionaryText) {
  // The whole character set: accents, the euro sign, typographic quotes, dashes, ellipsis.
  TempFolder temp;
  const fs::path copy = temp.root / "assets";
  fs::copy(YVO_ASSETS_DIR, copy, fs::copy_options::recursive);
  const fs::path file = copy / "strings/Dictionary.xml";
  std::string text = readFile(file);
  const std::string from = "Welcome, #p!";
  // The escapes are the UTF-8 bytes of the characters listed in the comment above; #p stays at the
  // end, as in the replaced text.
  text.replace(text.find(from), from.size(),
               "\xC3\x89t\xC3\xA9 \xE2\x82\xAC \xE2\x80\x98q\xE2\x80\x99 \xE2\x80\x9Cq\xE2\x80\x9D "
               "\xE2\x80\x93 \xE2\x80\x94 \xE2\x80\xA6 \xC3\xBF\xC2\xA0#p");
  writeFile(file, text);
  // Any problem, including a character missing from any font, fails the comparison.
  EXPECT_EQ(check(copy.string()), std::vector<std::string>());
}

// The card of a level's new client stands a copy of that client's template and plays its
// standing animations: the copy must come from the setting's collection.
TEST(ContentCheck, NewClientCopyNeedsItsTemplateInTheSettingCollection) {
  TempFolder temp;
  const fs::path copy = temp.root / "assets";
  fs::copy(YVO_ASSETS_DIR, copy, fs::copy_options::recursive);
  const fs::path file = copy / "levels/common/ClientConfigs.xml";
  std::string text = readFile(file);
  const std::string name = "<TemplateName Value=\"ClientNewbie\"/>";
  // The new client's template becomes CMEffect. The checker must then look for that template's
  // standing state Stand1 in setting 1's collection, and report it missing there.
  text.replace(text.find(name), name.size(), "<TemplateName Value=\"CMEffect\"/>");
  writeFile(file, text);
  const auto problems = check(copy.string());
  const std::string expected =
      "levels/setting1/TemplateCollection.zscn:0: template state missing: CMEffect:Stand1 (the "
      "new-client copy of NewClientName of level 1)";
  // Other problems caused by the edit are allowed; only this line must be among them.
  EXPECT_NE(std::find(problems.begin(), problems.end(), expected), problems.end())
      << ::testing::PrintToString(problems);
}

// A heroine standing in a footprint at the start is reported, not only routes that cross one.
TEST(ContentCheck, HeroPlaceInsideAFootprintIsNamed) {
  TempFolder temp;
  const fs::path copy = temp.root / "assets";
  fs::copy(YVO_ASSETS_DIR, copy, fs::copy_options::recursive);
  const fs::path file = copy / "levels/setting1/Level.zscn";
  std::string text = readFile(file);
  // The first occurrence of this position is the one moved; the ASSERT makes sure it is there
  // before it is replaced.
  const std::string place = "Value=\"512.000000;640.000000;";
  ASSERT_NE(text.find(place), std::string::npos);
  // Moves it to 600;470, which must fall inside a location footprint; the checker is expected to
  // report the cell (30, 23).
  text.replace(text.find(place), place.size(), "Value=\"600.000000;470.000000;");
  writeFile(file, text);
  const auto problems = check(copy.string());
  ASSERT_FALSE(problems.empty());
  // The footprint problem must be the first reported, with its exact text.
  EXPECT_EQ(problems[0],
            "levels/setting1/wgrid.bin:0: route through a location footprint: Hero stands in a "
            "footprint at cell (30, 23)");
}

// A copy of the built content to break, with the levels of a second act when asked: levels 4
// to 12 copy level 3 (the unused slot 11 keeps LevelIndex 10, as a copy of level 10 does), with
// their briefings, and level 12 plays in setting 2, whose files copy setting 1's.
class ContentCopy {
 public:
  // Copies the built folder into the temporary root. With secondAct, the copy is rewritten to hold
  // the extra levels and setting 2 before any edit is made.
  explicit ContentCopy(bool secondAct = false) {
    fs::copy(YVO_ASSETS_DIR, root, fs::copy_options::recursive);
    if (secondAct) addSecondAct();
  }
  // Replaces the first occurrence of the text in the file, or every one; false when it is not
  // there.
  bool edit(const std::string& file, const std::string& find, const std::string& replace,
            bool every = false) {
    std::string text = readFile(root / file);
    // Nothing is written when the text is absent, so a false return leaves the file untouched.
    size_t at = text.find(find);
    if (at == std::string::npos) return false;
    do {
      text.replace(at, find.size(), replace);
      // Searching resumes after the inserted text, so a replacement containing the find text is
      // not replaced again. With every, replacing a by aa in aaa gives aaaaaa and stops.
      at = text.find(find, at + replace.size());
    } while (every && at != std::string::npos);
    writeFile(root / file, text);
    return true;
  }
  // Mounts the copy and runs the rules only when mounting succeeds, then returns the checker so
  // that problems() and warnings() can be read from the same run.
  CContentChecker& run() {
    if (checker.mount(root.string())) checker.run();
    return checker;
  }

  // Declared before root, which is built from temp.root. Members are initialised in declaration
  // order, so moving temp below root would build root from a folder not yet made. Being declared
  // first, it is also destroyed last, after the checker, and its destructor removes the folder.
  TempFolder temp;
  fs::path root = temp.root / "assets";
  // One checker per copy; its results stay readable through the reference that run returns until
  // the copy goes out of scope.
  CContentChecker checker;

 private:
  // Whatever later levels and settings the content has are replaced by these copies.
  void addSecondAct() {
    // Setting 2 of the built content is dropped and replaced by a full copy of setting 1.
    fs::remove_all(root / "levels/setting2");
    fs::copy(root / "levels/setting1", root / "levels/setting2", fs::copy_options::recursive);
    // Atlas names are unique across the atlases.
    writeFile(root / "atlases/Setting2.xml",
              std::regex_replace(readFile(root / "atlases/Setting1.xml"), std::regex("n=\"S1_"),
                                 "n=\"S2_"));
    // Setting 1's shop icons start with S1. Each gets an S2 twin, overwriting any icon setting 2
    // already had, so S1Lights.png yields S2Lights.png.
    const fs::path icons = root / "scenes/images/GameMenu/ShopIcons";
    for (const auto& entry : fs::directory_iterator(icons)) {
      const std::string name = entry.path().filename().string();
      // rfind at position 0 is a starts-with test on the file name.
      if (name.rfind("S1", 0) == 0)
        fs::copy_file(entry.path(), icons / ("S2" + name.substr(2)),
                      fs::copy_options::overwrite_existing);
    }
    // The pad icon carries the setting at the end of its name rather than at the start, so it is
    // copied by name.
    fs::copy_file(icons / "DancePad1_s1.png", icons / "DancePad1_s2.png",
                  fs::copy_options::overwrite_existing);
    std::string dictionary = readFile(root / "strings/Dictionary.xml");
    // Briefings for the added levels. Each key is inserted before </Dictionary> only when the
    // dictionary lacks it, so keys the built content already has keep their texts.
    for (const char* key : {"1.4", "1.5", "1.6", "1.7", "1.8", "1.9", "1.10", "2.1"}) {
      const std::string entry = std::string("<s n=\"Briefing") + key + "\">";
      if (dictionary.find(entry) == std::string::npos)
        dictionary.insert(dictionary.find("</Dictionary>"), entry + "A day at the club.</s>\r\n");
    }
    writeFile(root / "strings/Dictionary.xml", dictionary);
    // Tutorial files for levels 4 to 60, and their shop variants, are removed. fs::remove returns
    // false, without failing, for files that do not exist.
    for (int32_t n = 4; n <= 60; ++n) {
      for (const char* prefix : {"Level", "ShopLevel"})
        fs::remove(root / "levels/tutorials" / (prefix + std::to_string(n) + ".xml"));
    }
    // Both difficulty files get the same rewrite.
    for (const char* file :
         {"levels/common/LevelConfigs.xml", "levels/common/LevelConfigsEasy.xml"}) {
      std::string text = readFile(root / file);
      // The third level's block starts with its tab and <Level> line; the search includes the CRLF
      // and tabs as the built file has them.
      const size_t begin = text.find("\t<Level>\r\n\t\t<LevelIndex Value=\"3\"/>");
      // end points just past the closing tag and its CRLF, so the copied block is whole lines: a
      // tag starting at 500 gives end = 500 + 10 = 510.
      const size_t end = text.find("</Level>", begin) + std::strlen("</Level>\r\n");
      const std::string third = text.substr(begin, end - begin);
      // The levels after the third go.
      for (size_t next = text.find("\t<Level>", end); next != std::string::npos;
           next = text.find("\t<Level>", end)) {
        // Each later block is erased whole. The search restarts from end each time, because the
        // text has shifted and the next block now starts where the erased one did.
        const size_t close = text.find("</Level>", next) + std::strlen("</Level>\r\n");
        text.erase(next, close - next);
      }
      std::string added;
      // Nine copies for levels 4 to 12, each the third level with its LevelIndex changed.
      for (int32_t n = 4; n <= 12; ++n) {
        std::string level = third;
        const std::string index = "<LevelIndex Value=\"3\"/>";
        // Slot 11 gets LevelIndex 10, so n = 11 writes 10; every other n writes itself.
        level.replace(level.find(index), index.size(),
                      "<LevelIndex Value=\"" + std::to_string(n == 11 ? 10 : n) + "\"/>");
        // Only level 12 moves to setting 2; levels 4 to 11 stay in setting 1.
        if (n == 12) {
          const std::string setting = "<SettingIndex Value=\"1\"/>";
          level.replace(level.find(setting), setting.size(), "<SettingIndex Value=\"2\"/>");
        }
        added += level;
      }
      // The copies go in right after the third level, where the erased blocks were, so the level
      // order in the file matches the indices.
      text.insert(end, added);
      writeFile(root / file, text);
    }
  }
};

// True when any line contains part anywhere, unlike the prefix match of the broken-copy suite; an
// empty part matches any line of a non-empty list.
bool hasLine(const std::vector<std::string>& lines, const std::string& part) {
  for (const std::string& line : lines)
    if (line.find(part) != std::string::npos) return true;
  return false;
}

// The second act's copy is whole content: every setting's files pass the rules setting 1's do.
TEST(ContentCheckSettings, SecondActCopyPasses) {
  // Checks the fixture itself: a problem in the second-act copy would otherwise show up in every
  // case built on it.
  ContentCopy copy(true);
  EXPECT_EQ(copy.run().problems(), std::vector<std::string>());
}

struct SettingBreak {
  const char* what;
  // Path relative to the copy's root.
  const char* file;
  const char* find;
  const char* replace;   // null: the file is removed
  const char* expected;  // part of a problem line
};

// The rules of setting 1's files hold for setting 2's, under setting 2's names.
const SettingBreak kSettingBreaks[] = {
    {"a client state missing from setting 2", "levels/setting2/TemplateCollection.zscn",
     "Name=\"MouseOverKill\"", "Name=\"MouseOverGone\"",
     "levels/setting2/TemplateCollection.zscn:0: template state missing"},
    {"a location of setting 2 without the purchase's flourish", "levels/setting2/Level.zscn",
     "<State Name=\"HideBought\">", "<State Name=\"HideBougth\">",
     "levels/setting2/Level.zscn:0: location state missing: DancePad1:HideBought"},
    {"a decor of setting 2 without its preview", "levels/setting2/Level.zscn",
     "<State Name=\"MirrorsShow\">\r\n\t\t\t\t\t<StartAnimator Type=\"SetProps\">",
     "<State Name=\"MirrorShow\">\r\n\t\t\t\t\t<StartAnimator Type=\"SetProps\">",
     "levels/setting2/Level.zscn:0: background state missing: Bg:MirrorsShow (sold as Up3 at "
     "level 5 of levels/setting2/Upgrades.xml)"},
    {"setting 2's environment icon missing", "scenes/images/GameMenu/ShopIcons/S2Lights.png",
     nullptr, nullptr,
     "levels/setting2/UpgradesEasy.xml:0: shop icon missing: Lights "
     "(scenes/images/GameMenu/ShopIcons/S2Lights.png)"},
    {"setting 2's pad icon missing", "scenes/images/GameMenu/ShopIcons/DancePad1_s2.png", nullptr,
     nullptr,
     "levels/setting2/Upgrades.xml:0: shop icon missing: DancePad1 "
     "(scenes/images/GameMenu/ShopIcons/DancePad1_s2.png)"},
    {"setting 2's walk grid missing", "levels/setting2/wgrid.bin", nullptr, nullptr,
     "levels/setting2/wgrid.bin:0: file missing"},
    {"setting 2's atlas missing", "atlases/Setting2.xml", nullptr, nullptr,
     "atlases/Setting2.xml:0: file missing"},
    {"setting 2's easy upgrades missing", "levels/setting2/UpgradesEasy.xml", nullptr, nullptr,
     "levels/setting2/UpgradesEasy.xml:0: file missing"},
    {"a route of setting 2 through a footprint", "levels/setting2/Level.zscn",
     "Value=\"512.000000;640.000000;", "Value=\"600.000000;470.000000;",
     "levels/setting2/wgrid.bin:0: route through a location footprint: Hero stands in a "
     "footprint"},
};

// Runs every row in one test, each on its own second-act copy. A failing ASSERT ends the remaining
// rows as well.
TEST(ContentCheckSettings, SettingTwoFaultsNameSettingTwoFiles) {
  for (const SettingBreak& broken : kSettingBreaks) {
    ContentCopy copy(true);
    // A null replace marks a removal. fs::remove returns false for a file that is not there, which
    // stops the case.
    if (broken.replace) {
      ASSERT_TRUE(copy.edit(broken.file, broken.find, broken.replace)) << broken.what;
    } else {
      ASSERT_TRUE(fs::remove(copy.root / broken.file)) << broken.what;
    }
    const auto& problems = copy.run().problems();
    // Only a substring is required, so a row's expected text may be the middle or the end of a
    // line.
    EXPECT_TRUE(hasLine(problems, broken.expected)) << broken.what << "\n"
                                                    << ::testing::PrintToString(problems);
  }
}

// Like SettingBreak, but each row chooses its kind of copy and whether every occurrence is
// replaced.
struct LevelBreak {
  const char* what;
  // Whether the copy gets the second act; rows that edit level 12 or its briefing need it.
  bool secondAct;
  const char* file;
  const char* find;
  const char* replace;
  const char* expected;  // part of a problem line
  bool every = false;    // every occurrence is replaced
};

// Rows that begin with a colon leave the file open and fix only the rule and its words.
const LevelBreak kLevelBreaks[] = {
    {"a setting the game does not have", false, "levels/common/LevelConfigs.xml",
     "<SettingIndex Value=\"1\"/>", "<SettingIndex Value=\"5\"/>",
     ": setting index out of range: level 1 has SettingIndex 5; the game has settings 1 to 4"},
    {"a level element missing shifts the next one", false, "levels/common/LevelConfigsEasy.xml",
     "<LevelIndex Value=\"2\"/>", "<LevelIndex Value=\"3\"/>",
     ": level out of place: element 2 holds LevelIndex 3, so level 2 and every later one play "
     "the wrong day"},
    {"a second-act level in the first act's setting", true, "levels/common/LevelConfigs.xml",
     "<SettingIndex Value=\"2\"/>", "<SettingIndex Value=\"1\"/>",
     "level out of place: level 12 belongs to act 2 but has SettingIndex 1"},
    {"a place without its upgrade line", false, "levels/setting1/Upgrades.xml",
     "<U Name=\"RecycleBin\" Type=\"RecycleBin1\" Price=\"0\" Required=\"1\"/>", "",
     "levels/setting1/Upgrades.xml:0: upgrade line missing: RecycleBin of "
     "levels/setting1/Level.zscn has no line"},
    {"no heroine line", false, "levels/setting1/UpgradesEasy.xml", "<U Name=\"Hero\"",
     "<U Name=\"Heroine\"",
     "levels/setting1/UpgradesEasy.xml:0: upgrade line missing: Hero (the heroine)", true},
    {"a heroine who cannot take the checkout", false, "levels/common/StaffConfigs.xml",
     "<Resource Name=\"CheckOut\" InitialAmount=\"-1\" "
     "MaxAmount=\"1\"/>\r\n\t\t</ProvidedResources>"
     "\r\n\t</Staff>\r\n\t<Staff>\r\n\t\t<Name Value=\"Hero3\"/>",
     "</ProvidedResources>\r\n\t</Staff>\r\n\t<Staff>\r\n\t\t<Name Value=\"Hero3\"/>",
     "levels/setting1/Upgrades.xml:0: heroine without the checkout: Hero2 (sold as Hero at level "
     "5) does not provide CheckOut"},
    {"a checkout that is no checkout", false, "levels/common/ResourceConfigs.xml",
     "<ItemType Value=\"6\"/>", "<ItemType Value=\"1\"/>",
     "levels/common/ResourceConfigs.xml:0: checkout of another item type: CheckOut has ItemType "
     "1, not 6"},
    {"a second-act level without its briefing", true, "strings/Dictionary.xml",
     "<s n=\"Briefing2.1\">", "<s n=\"Briefing2.0\">",
     "strings/Dictionary.xml:0: dictionary key missing: Briefing2.1 (the briefing of level 12 of "
     "levels/common/LevelConfigs.xml)"},
    {"a model without its walk area", false, "levels/setting1/wgrid.bin", "WaterBar3", "WaterBar9",
     "levels/setting1/wgrid.bin:0: walk area missing: WaterBar3 (sold as WaterBar at level 6 of "
     "levels/setting1/Upgrades.xml)"},
};

// Same loop as the setting suite: a fresh copy per row, an edit that must succeed, and then any
// problem line containing the expected text passes.
TEST(ContentCheckLevels, EachFaultNamesItsLevelOrSettingAndRule) {
  for (const LevelBreak& broken : kLevelBreaks) {
    ContentCopy copy(broken.secondAct);
    // broken.every is passed through, so the heroine row renames each <U Name="Hero" line and not
    // only the first.
    ASSERT_TRUE(copy.edit(broken.file, broken.find, broken.replace, broken.every)) << broken.what;
    const auto& problems = copy.run().problems();
    EXPECT_TRUE(hasLine(problems, broken.expected)) << broken.what << "\n"
                                                    << ::testing::PrintToString(problems);
  }
}

// A boombox whose look has no hearts would still cheer its client, but no heart would fly:
// each model of the built clubs that sells one is named.
TEST(ContentCheckLevels, BoomboxWithoutItsHeartsIsNamed) {
  // The plain built content, without the second act.
  ContentCopy copy;
  // Every occurrence of the hearts class name in settings 2 and 4 becomes BaseNode; the ASSERT
  // fails if either file lacks it.
  for (const char* setting : {"2", "4"}) {
    ASSERT_TRUE(copy.edit(std::string("levels/setting") + setting + "/TemplateCollection.zscn",
                          "\"GBoomboxHeartsEffectNode\"", "\"BaseNode\"", true));
  }
  const auto& problems = copy.run().problems();
  // Each model that sells a boombox must be named, with the level and the upgrade file that sell
  // it.
  for (const char* expected :
       {"levels/setting2/TemplateCollection.zscn:0: boombox without its hearts: Boombox1 (sold "
        "as Boombox at level 15 of levels/setting2/Upgrades.xml) has no child Hearts of class "
        "GBoomboxHeartsEffectNode",
        "levels/setting4/TemplateCollection.zscn:0: boombox without its hearts: Boombox2 (sold "
        "as Boombox at level 42 of levels/setting4/Upgrades.xml) has no child Hearts of class "
        "GBoomboxHeartsEffectNode"}) {
    EXPECT_TRUE(hasLine(problems, expected)) << expected << "\n"
                                             << ::testing::PrintToString(problems);
  }
}

// Targets as written: the reader would lift a silver equal to bronze one above it.
TEST(ContentCheckLevels, TargetsThatDoNotRiseAreRefused) {
  ContentCopy copy;
  const fs::path file = copy.root / "levels/common/LevelConfigs.xml";
  std::string text = readFile(file);
  // The search for each target starts at level 2's index, so the first TargetMoney after it is
  // taken as level 2's.
  const size_t level = text.find("<LevelIndex Value=\"2\"/>");
  ASSERT_NE(level, std::string::npos);
  // Returns the position of a value and the value itself. The + 9 covers "<" and " Value=\"" (1 +
  // 8 characters), so for TargetMoney the value begins 1 + 11 + 8 = 20 characters after the match.
  auto valueAt = [&text, level](const std::string& element) {
    const size_t at = text.find("<" + element + " Value=\"", level) + element.size() + 9;
    return std::make_pair(at, text.substr(at, text.find('"', at) - at));
  };
  const auto bronze = valueAt("TargetMoney");
  const auto silver = valueAt("TargetExpertMoney");
  const auto gold = valueAt("TargetMasterMoney");
  // Silver is overwritten with bronze's text; bronze and gold are left as they were.
  text.replace(silver.first, silver.second.size(), bronze.second);
  writeFile(file, text);
  // The message is expected to show whole numbers, so only the part before the point is kept:
  // 2000.000000 becomes 2000.
  const std::string whole = bronze.second.substr(0, bronze.second.find('.'));
  const std::string expected = ": targets do not rise: level 2: bronze " + whole + ", silver " +
                               whole + ", gold " + gold.second.substr(0, gold.second.find('.'));
  const auto& problems = copy.run().problems();
  EXPECT_TRUE(hasLine(problems, expected)) << expected << "\n"
                                           << ::testing::PrintToString(problems);
}

// The card of a level's new client shows the kind's name, description and features.
TEST(ContentCheckLevels, NewClientCardTextsAreInTheDictionary) {
  ContentCopy copy;
  const fs::path clients = copy.root / "levels/common/ClientConfigs.xml";
  std::string text = readFile(clients);
  const size_t name = text.find("<Name Value=\"Jogger\"/>");
  ASSERT_NE(name, std::string::npos);
  // rfind finds the <Client> opening that precedes the name, so begin to end spans Jogger's whole
  // block, including its trailing CRLF.
  const size_t begin = text.rfind("\t<Client>", name);
  const size_t end = text.find("</Client>", name) + std::strlen("</Client>\r\n");
  std::string runner = text.substr(begin, end - begin);
  // Renames the first Jogger in the copied block, 6 being the length of Jogger; the copy then goes
  // in right after the original.
  runner.replace(runner.find("Jogger"), 6, "Runner");
  text.insert(end, runner);
  writeFile(clients, text);
  // Only the easy file's level switches to Runner, so the missing texts are tied to that file and
  // level.
  ASSERT_TRUE(copy.edit("levels/common/LevelConfigsEasy.xml", "<NewClientName Value=\"Jogger\"/>",
                        "<NewClientName Value=\"Runner\"/>"));
  const auto& problems = copy.run().problems();
  // The card needs three keys: the kind's name, and that name with _D and with _F.
  for (const char* key : {"Runner", "Runner_D", "Runner_F"}) {
    const std::string expected = std::string("strings/Dictionary.xml:0: dictionary key missing: ") +
                                 key +
                                 " (the new-client card of level 2 of "
                                 "levels/common/LevelConfigsEasy.xml)";
    EXPECT_TRUE(hasLine(problems, expected)) << expected << "\n"
                                             << ::testing::PrintToString(problems);
  }
}

// Clients of levels 1 to 3 wish towels, which no place provides any more: each level of each
// file is refused, naming the resource; nothing is merely warned.
TEST(ContentCheckLevels, WishNoPlaceProvidesIsRefusedPerLevel) {
  ContentCopy copy;
  // The three shelf models, told apart by their MaxAmount, stop providing Towel; each edit must
  // find its own line.
  for (const char* shelf : {"MaxAmount=\"6\"", "MaxAmount=\"9\"", "MaxAmount=\"12\""}) {
    ASSERT_TRUE(copy.edit("levels/common/LocationConfigs.xml",
                          std::string("<Resource Name=\"Towel\" ") + shelf,
                          std::string("<Resource Name=\"Towels\" ") + shelf));
  }
  // Keeping a reference to the checker lets the test read problems() and warnings() from one run.
  CContentChecker& checker = copy.run();
  for (const char* file : {"LevelConfigs.xml", "LevelConfigsEasy.xml"}) {
    for (const char* level : {"1", "2"}) {
      const std::string expected = std::string("levels/common/") + file +
                                   ":0: wish no location provides: level " + level +
                                   ": Towel is provided by no location of "
                                   "levels/setting1/Level.zscn, so its clients drop it";
      EXPECT_TRUE(hasLine(checker.problems(), expected))
          << expected << "\n"
          << ::testing::PrintToString(checker.problems());
    }
  }
  // No warnings at all: a wish that no place provides is only ever a refusal.
  EXPECT_EQ(checker.warnings(), std::vector<std::string>());
}

// When only a shelf sold from level 3 has towels, levels 1 and 2 wish what they cannot buy
// yet: a warning, not a refusal; level 3 can buy it.
TEST(ContentCheckLevels, WishOnlyALaterModelProvidesIsAWarning) {
  ContentCopy copy;
  // The TowelShelf line of Upgrades.xml loses its Type attribute; UpgradesEasy.xml is left
  // untouched.
  ASSERT_TRUE(copy.edit("levels/setting1/Upgrades.xml",
                        "<U Name=\"TowelShelf\" Type=\"TowelShelf1\"", "<U Name=\"TowelShelf\""));
  CContentChecker& checker = copy.run();
  // A refusal for the same wish would mean the later model was not counted.
  EXPECT_FALSE(hasLine(checker.problems(), "wish no location provides"))
      << ::testing::PrintToString(checker.problems());
  const std::string expected =
      "levels/common/LevelConfigs.xml:0: wish provided only by a later step: level 1: Towel is "
      "provided only by a model levels/setting1/Upgrades.xml sells from level 3";
  EXPECT_TRUE(hasLine(checker.warnings(), expected))
      << ::testing::PrintToString(checker.warnings());
  // Level 3 can buy the shelf, so no warning may name it.
  EXPECT_FALSE(hasLine(checker.warnings(), "level 3:"));
  EXPECT_FALSE(hasLine(checker.warnings(), "LevelConfigsEasy.xml")) << "UpgradesEasy sells it";
}

// A pad that gets dirty needs a recycle bin that takes the garbage the heroine collects.
TEST(ContentCheckLevels, DirtNeedsARecycleBinTakingGarbage) {
  const std::string dirty = "<DirtyProbability Value=\"0.300000\"/>";
  {
    // First a copy where pads get dirty and the recycle bin still takes garbage. Nothing may be
    // refused there, so the second copy's problems come from the bin edit alone.
    ContentCopy copy;
    ASSERT_TRUE(copy.edit("levels/common/LocationConfigs.xml",
                          "<DirtyProbability Value=\"0.000000\"/>", dirty));
    EXPECT_EQ(copy.run().problems(), std::vector<std::string>());
  }
  ContentCopy copy;
  ASSERT_TRUE(copy.edit("levels/common/LocationConfigs.xml",
                        "<DirtyProbability Value=\"0.000000\"/>", dirty));
  // The first Garbage resource becomes Towel, so no recycle bin takes garbage any more.
  ASSERT_TRUE(copy.edit("levels/common/LocationConfigs.xml", "<Resource Name=\"Garbage\"",
                        "<Resource Name=\"Towel\""));
  const auto& problems = copy.run().problems();
  // Levels 1 to 3 of the easy file must each be named.
  for (const char* level : {"1", "2", "3"}) {
    const std::string expected = std::string(
                                     "levels/common/LevelConfigsEasy.xml:0: dirt without "
                                     "a recycle bin: level ") +
                                 level +
                                 ": DancePad1 gets dirty, and no recycle bin of "
                                 "levels/setting1/Level.zscn takes Garbage";
    EXPECT_TRUE(hasLine(problems, expected)) << expected << "\n"
                                             << ::testing::PrintToString(problems);
  }
}

// One edit of levels/tutorials/Level1.xml, and the expected message after kTutorialProblem's
// prefix.
struct TutorialBreak {
  const char* what;
  const char* find;
  const char* replace;
  const char* expected;  // part of a problem line; empty: no tutorial problem at all
};

// Plain ASCII texts; the test converts them with utf16Bytes before searching the UTF-16 tutorial
// file.
constexpr char kNextClient[] = "<Action Type=\"NextClient\" AllowNext=\"0\"/>";
constexpr char kFirstClientSits[] =
    "<Action Type=\"ClientStateChanged\" Names=\"1\" State=\"2\" CheckCurrent=\"true\"/>";
// Common start of every expected line of kTutorialBreaks; each row supplies the rest.
constexpr char kTutorialProblem[] =
    "levels/tutorials/Level1.xml:0: tutorial names what its level lacks: ";

// The last row is a control: a valid inserted pair and a valid pad must raise no tutorial problem,
// so its expected text is empty.
const TutorialBreak kTutorialBreaks[] = {
    {"a client the level never names", kFirstClientSits,
     "<Action Type=\"ClientStateChanged\" Names=\"99\" State=\"2\" CheckCurrent=\"true\"/>",
     "hint 2 (Tutorial_L1_FirstClient) ClientStateChanged Names names 99, and no client of "
     "level 1 has that name"},
    {"a press on no client and no control", "Type=\"ControlPress\" Names=\"1\"",
     "Type=\"ControlPress\" Names=\"Till\"",
     "hint 5 (Tutorial_L1_Pay) ControlPress Names names Till, which is no client of level 1 and "
     "no node of its scenes"},
    {"a place the scene lacks", kNextClient,
     "<Action Type=\"NextClient\" AllowNext=\"0\"/>"
     "<Action Type=\"EnableLocation\" Name=\"DancePad7\" Enable=\"1\"/>",
     "hint 1 (Tutorial_L1_FirstClient) EnableLocation Name names DancePad7, and "
     "levels/setting1/Level.zscn has no such node"},
    {"an inserted client of a kind no configuration has", kNextClient,
     "<Action Type=\"NextClient\" AllowNext=\"0\"/><Action Type=\"InsertClientsQueue\">"
     "<ClientsQueue><Pair CI=\"Dancer\"><Client C=\"1\"/></Pair></ClientsQueue></Action>",
     "hint 1 (Tutorial_L1_FirstClient) InsertClientsQueue ClientsQueue names Dancer, a client "
     "kind no configuration has"},
    // The inserted pair's second client is "1_2", and a pad is a node of the scene.
    {"an inserted pair's second client and a pad", kFirstClientSits,
     "<Action Type=\"InsertClientsQueue\"><ClientsQueue><Pair CI=\"Jogger\"><Client C=\"1\"/>"
     "<Client C=\"2\"/></Pair></ClientsQueue></Action>"
     "<Action Type=\"ClientStateChanged\" Names=\"1_2\" State=\"2\" CheckCurrent=\"true\"/>"
     "<Action Type=\"LocationClick\" Names=\"DancePad2\"/>",
     ""},
};

// The map's tutorial presses the map's controls by name.
TEST(ContentCheckTutorials, MapPressesOnlyControlsTheMapHas) {
  ContentCopy copy;
  // MapLevel1.xml is edited as plain bytes, unlike Level1.xml, and PlayButton in the name list
  // becomes PlayButon.
  ASSERT_TRUE(copy.edit("levels/tutorials/MapLevel1.xml", "Names=\"Level2;Level1;PlayButton;",
                        "Names=\"Level2;Level1;PlayButon;"));
  const auto& problems = copy.run().problems();
  const std::string expected =
      "levels/tutorials/MapLevel1.xml:0: tutorial names what its scene lacks: hint 1 "
      "(Map_Tutorial2) ControlPress Names names PlayButon, and scenes/MapScene.zscn has no such "
      "node";
  EXPECT_TRUE(hasLine(problems, expected)) << ::testing::PrintToString(problems);
}

TEST(ContentCheckTutorials, ActionsNameOnlyWhatTheLevelHas) {
  for (const TutorialBreak& broken : kTutorialBreaks) {
    ContentCopy copy;
    // Each row gets a fresh copy, and both texts are converted to UTF-16 to match the file.
    ASSERT_TRUE(copy.edit("levels/tutorials/Level1.xml", utf16Bytes(broken.find),
                          utf16Bytes(broken.replace)))
        << broken.what;
    const auto& problems = copy.run().problems();
    // An empty expected text means the edit is valid, and no line may name this rule.
    if (*broken.expected == '\0') {
      EXPECT_FALSE(hasLine(problems, "tutorial names what its level lacks"))
          << broken.what << "\n"
          << ::testing::PrintToString(problems);
    } else {
      EXPECT_TRUE(hasLine(problems, std::string(kTutorialProblem) + broken.expected))
          << broken.what << "\n"
          << ::testing::PrintToString(problems);
    }
  }
}

// The tutorials of act 1's upgrades run over whatever day follows the shop: they are checked
// against setting 1's scenes and may name only the clients they insert themselves.
TEST(ContentCheckTutorials, UpgradeTutorialsNameOnlyWhatTheirClubHas) {
  // The wording used where a hint runs on whichever act-1 day follows the shop, rather than on a
  // numbered level.
  constexpr char kDay[] = "the act-1 day it runs on (it names only the clients it inserts)";
  const struct {
    const char* what;
    const char* file;
    const char* find;
    const char* replace;
    // A std::string, so that rows can be built by joining texts with kDay.
    std::string expected;
  } cases[] = {
      {"a pad the studio lacks", "DancePad1", "Type=\"ClientStateChanged\" Names=\"1\" State=\"4\"",
       "Type=\"LocationStateChanged\" Names=\"DancePad9\" State=\"2\"",
       "tutorial names what its level lacks: hint 3 (Tutorial_L1_StartDance) "
       "LocationStateChanged Names names DancePad9, and levels/setting1/Level.zscn has no such "
       "node"},
      // Every day's queue has a client "2", but which one it is depends on the day.
      {"a client of the day's own queue", "DancePad1", "Names=\"1\" State=\"2\"",
       "Names=\"2\" State=\"2\"",
       std::string("tutorial names what its level lacks: hint 2 (Tutorial_Up_TryPad) "
                   "ClientStateChanged Names names 2, and no client of ") +
           kDay + " has that name"},
      {"a guest of a kind no configuration has", "DancePad1", "CI=\"Newbie\"", "CI=\"Dancer\"",
       "tutorial names what its level lacks: hint 1 (Tutorial_Up_TryPad) InsertClientsQueue "
       "ClientsQueue names Dancer, a client kind no configuration has"},
      {"a press on a bar the studio lacks", "WaterBar2", "Names=\"WaterBar\"",
       "Names=\"WaterBar7\"",
       std::string("tutorial names what its level lacks: hint 1 (Tutorial_Up_TryBar) "
                   "ControlPress Names names WaterBar7, which is no client of ") +
           kDay + " and no node of its scenes"},
      {"a try-it hint that ends without the click it asks for", "Hero2",
       "Type=\"ControlPress\" Names=\"TowelShelf\"", "Type=\"Timed\" Time=\"3000\"",
       "click hint that does not end on its click: hint 1 (Tutorial_Up_TryRun) asks for a "
       "Location click"},
  };
  for (const auto& c : cases) {
    // The case's file field is only the tutorial's base name: DancePad1 becomes
    // levels/tutorials/DancePad1.xml.
    const std::string file = std::string("levels/tutorials/") + c.file + ".xml";
    ContentCopy copy;
    // These tutorials are UTF-16 as well, so both texts are converted.
    ASSERT_TRUE(copy.edit(file, utf16Bytes(c.find), utf16Bytes(c.replace))) << c.what;
    const auto& problems = copy.run().problems();
    EXPECT_TRUE(hasLine(problems, file + ":0: " + c.expected))
        << c.what << "\n"
        << ::testing::PrintToString(problems);
  }
}

// A "%key%" the dictionary lacks shows as it stands, and a character its node's font lacks as
// the default glyph.
TEST(ContentCheckTexts, ShownKeysAreInTheDictionaryAndTheNodesFont) {
  const struct {
    const char* what;
    const char* file;
    const char* find;
    const char* replace;
    std::vector<std::string> expected;  // parts of one problem line
    // Whether the edited file is UTF-16, as the tutorial row's file is.
    bool utf16;
  } cases[] = {
      {"a scene text naming no key",
       "scenes/MainMenuScene.zscn",
       "%MainMenu_NewGame%",
       "%MainMenu_NewGam%",
       {"scenes/MainMenuScene.zscn:",
        ": dictionary key missing: MainMenu_NewGam (shown by NewGameButton)"},
       false},
      {"a tutorial text naming no key",
       "levels/tutorials/Level1.xml",
       "%Tutorial_L1_Welcome%",
       "%Tutorial_L1_Wellcome%",
       {"levels/tutorials/Level1.xml:0: dictionary key missing: Tutorial_L1_Wellcome (the text "
        "of hint 0)"},
       true},
      {"a title with a character its font lacks",
       "strings/Dictionary.xml",
       "<s n=\"Credits_Title\">Credits</s>",
       "<s n=\"Credits_Title\">Credits \u263A</s>",
       {"scenes/CreditsScene.zscn:",
        ": character missing from its font: Credits_Title has U+263A, which fonts/Title44.zfnt "
        "lacks (shown by Title)"},
       false},
  };
  for (const auto& c : cases) {
    ContentCopy copy;
    // Scene and dictionary edits are plain bytes; only the tutorial row converts its texts to
    // UTF-16.
    ASSERT_TRUE(copy.edit(c.file, c.utf16 ? utf16Bytes(c.find) : c.find,
                          c.utf16 ? utf16Bytes(c.replace) : c.replace))
        << c.what;
    const auto& problems = copy.run().problems();
    bool found = false;
    // A problem counts only when it holds every part. The parts are split around a line number the
    // row leaves open, so a line "scenes/MainMenuScene.zscn:57: dictionary key missing:
    // MainMenu_NewGam (shown by NewGameButton)" matches both parts of the first row.
    for (const std::string& problem : problems) {
      bool all = true;
      for (const std::string& part : c.expected)
        all = all && problem.find(part) != std::string::npos;
      found = found || all;
    }
    EXPECT_TRUE(found) << c.what << "\n" << ::testing::PrintToString(problems);
  }
}

// The level finds its walk grid in its setting's folder under the file name the code knows.
TEST(ContentContract, WalkGridPathIsTheSettingFolderAndTheGridFile) {
  // The walk-grid path constant must equal the setting prefix, then 1, a slash and the grid file
  // name; the level scene path is built the same way.
  EXPECT_EQ(std::string(content::kSettingFolderPrefix) + "1/" + content::kWalkGridFileName,
            content::kWalkGridPath);
  EXPECT_EQ(std::string(content::kSettingFolderPrefix) + "1/Level.zscn", content::kLevelScenePath);
}

// Every entry of the archive, mounted with the game's password, is the folder's file.
TEST(Assets, ArchiveEntriesEqualTheFolder) {
  auto manager = RefPointer<CFilesManager>::adopt(new CFilesManager());
  // Mounts the archive with the game's password; a null reader means the archive did not open.
  IVirtualFilesReader* zca = manager->mountArchive(WString(YVO_ASSETS_ZCA), kAssetArchivePassword);
  ASSERT_NE(zca, nullptr);
  // The manifest lies beside the built folder, with one line per file whose path runs up to the
  // first space.
  std::istringstream manifest(readFile(std::string(YVO_ASSETS_DIR) + ".manifest"));
  std::string line;
  int32_t entries = 0;
  while (std::getline(manifest, line)) {
    const std::string path = line.substr(0, line.find(' '));
    auto file = RefPointer<IReadableFile>::adopt(zca->openFile(WString(path.c_str())));
    ASSERT_NE(file, nullptr) << path;
    // Sized from the entry's reported size and read in one call, then compared with the file at
    // the same path in the folder.
    std::string bytes(static_cast<size_t>(file->getSize()), '\0');
    file->read(&bytes[0], static_cast<int32_t>(bytes.size()));
    EXPECT_EQ(bytes, readFile(fs::path(YVO_ASSETS_DIR) / path)) << path;
    ++entries;
  }
  // The manifest must have as many lines as the archive has files.
  EXPECT_EQ(entries, zca->getFileCount());
  // The archive must stay under 20 MiB: 20 * 1024 * 1024 = 20971520 bytes.
  EXPECT_LT(fs::file_size(YVO_ASSETS_ZCA), 20u * 1024u * 1024u);
}

// The game reads its icon from the folder it runs from, which is the build folder.
TEST(Assets, WindowIconLiesBesideTheGameAndReads) {
  GWindowIcon icon;
  // The icon in the parent of the assets folder, beside the game.
  const fs::path beside = fs::path(YVO_ASSETS_DIR).parent_path() / "icon.ico";
  ASSERT_TRUE(icon.readFile(checking::wide(beside.string())));
  EXPECT_EQ(128, icon.getWidth());
  EXPECT_EQ(128, icon.getHeight());
  // The copy beside the game and the one inside the assets must be the same bytes.
  EXPECT_EQ(readFile(beside), readFile(fs::path(YVO_ASSETS_DIR) / "icon.ico"));
}

// Decodes the cursor PNG with the engine's reader, then checks its size and which pixels are clear
// or drawn.
TEST(Assets, CursorIsAnArrowWhoseTipIsTheHotSpot) {
  const std::string bytes = readFile(fs::path(YVO_ASSETS_DIR) / "scenes/images/Cursor.png");
  // The PNG bytes are put into a heap block and wrapped as a readable file for the decoder.
  auto* block = new uint8_t[bytes.size()];
  std::copy(bytes.begin(), bytes.end(), block);
  auto file = RefPointer<CMemoryReadableFile>::adopt(
      new CMemoryReadableFile(block, static_cast<int32_t>(bytes.size()), u"cursor", true));
  auto image = RefPointer<CSoftwareImage>::adopt(
      CPngImageReader::decodePng(file.get(), NodeCreationContext()));
  ASSERT_TRUE(image);
  EXPECT_EQ(32, image->getWidth());
  EXPECT_EQ(32, image->getHeight());
  // Nothing above or left of the tip (3, 2); the tip itself is drawn.
  for (int32_t y = 0; y < 32; ++y) {
    for (int32_t x = 0; x < 32; ++x) {
      // Every pixel in columns 0 and 1, and every pixel in row 0, must be fully transparent.
      if (x < 2 || y < 1) {
        EXPECT_EQ(0u, image->getPixel(x, y).getAlpha()) << x << ", " << y;
      }
    }
  }
  // Two points further in must be drawn: at (3, 3) the alpha must exceed 128, and at (4, 12) it
  // must exceed 200.
  EXPECT_GT(image->getPixel(3, 3).getAlpha(), 128u);
  EXPECT_GT(image->getPixel(4, 12).getAlpha(), 200u);
}

TEST(Assets, DictionaryReadsEuroAndEAcuteBack) {
  auto manager = RefPointer<CFilesManager>::adopt(new CFilesManager());
  // The built folder is mounted through mountArchive, with no password.
  manager->mountArchive(WString(YVO_ASSETS_DIR), nullptr);
  auto dictionary = RefPointer<CDictionary>::adopt(new CDictionary());
  IXmlStreamReader* reader = manager->openXmlReaderAt(u"strings/Dictionary.xml");
  ASSERT_NE(reader, nullptr);
  dictionary->load(reader);
  // The reader is released once the dictionary has loaded from it.
  reader->release();
  const WString text = dictionary->getText(String("StudioCafePrices"));
  // findFirst returns -1 when a character is absent, so both the euro sign and e with acute must
  // occur in the StudioCafePrices text.
  EXPECT_NE(text.findFirst(u'\u20AC'), -1);
  EXPECT_NE(text.findFirst(u'\u00E9'), -1);
}

// One row of the generator's sound table: the cue's file name, its length in milliseconds, and
// whether it is music.
struct SoundRow {
  std::string name;
  int32_t lengthMs;
  bool music;
};

// The sound table is the generators' own; its rows give each cue's length.
std::vector<SoundRow> soundTable() {
  // The Python table is read as text and not run.
  const std::string table = readFile(std::string(YVO_ASSETS_SOURCE) + "/tables/sounds.py");
  std::vector<SoundRow> rows;
  // Group 1 is the name, group 2 a single digit where 1 means music, a decimal and a True or False
  // are skipped, and group 4 is the length. A row ("Click", 0, 0.5, False, 250 gives Click, 250
  // ms, not music.
  const std::regex row(R"re(\("(\w+)", (\d), [0-9.]+, (True|False), (\d+))re");
  for (auto it = std::sregex_iterator(table.begin(), table.end(), row);
       it != std::sregex_iterator(); ++it)
    rows.push_back({(*it)[1], std::stoi((*it)[4]), (*it)[2] == "1"});
  return rows;
}

TEST(Assets, SoundsDecodeWithTheirLengthsAndLevels) {
  auto manager = RefPointer<CFilesManager>::adopt(new CFilesManager());
  manager->mountArchive(WString(YVO_ASSETS_DIR), nullptr);
  const auto rows = soundTable();
  // At least 30 rows, so a regex that stopped matching cannot pass with an empty table.
  ASSERT_GE(rows.size(), 30u);
  for (const SoundRow& row : rows) {
    // Music is stored as .ogg and every other cue as .wav.
    const std::string path = "sounds/" + row.name + (row.music ? ".ogg" : ".wav");
    auto file = RefPointer<IReadableFile>::adopt(manager->openReadFile(WString(path.c_str())));
    ASSERT_NE(file, nullptr) << path;
    auto decoder = RefPointer<CSoundDecoder>::adopt(
        CEngineServices::getInstance()->getSoundLoadersRegistry()->loadSound(
            file.get(), NodeCreationContext()));
    ASSERT_NE(decoder, nullptr) << path;
    ASSERT_EQ(decoder->getFormatCode(), 3) << path;  // mono 16-bit
    // Expected length in frames: 500 ms at 22050 Hz gives 500 * 0.001 * 22050 = 11025, and the 1%
    // tolerance allows about 110 frames either way.
    const double expected = row.lengthMs * 0.001 * decoder->getSampleRate();
    EXPECT_NEAR(decoder->getLength(), expected, expected * 0.01) << path;
    // One int16 sample per frame, since the format is mono.
    std::vector<int16_t> samples(static_cast<size_t>(decoder->getLength()));
    ASSERT_EQ(decoder->readFrames(samples.data(), decoder->getLength()), decoder->getLength())
        << path;
    int32_t peak = 0;
    for (int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int32_t>(s)));
    // Peak level in dB relative to full scale: a peak of 16384 gives 20 * log10(0.5), about -6.02
    // dB.
    const double peakDb = 20.0 * std::log10(peak / 32768.0);
    if (row.music) {
      // For music the first and last samples must lie within 327 of each other (32768 / 100 in
      // integer division), so the loop does not jump at its seam.
      const int32_t step = std::abs(samples.back() - samples.front());
      EXPECT_LT(step, 32768 / 100) << "the music loop steps at its seam";
    } else {
      // Sound effects must peak between -7 and -5 dB.
      EXPECT_GE(peakDb, -7.0) << path;
      EXPECT_LE(peakDb, -5.0) << path;
    }
  }
}

// Runs build_assets.py under python3 -B, building into out with the work folder out-work, and
// sends all output to out.log, which is read back into output. Returns the exit code, or -1 when
// the process did not exit normally.
int runDriver(const fs::path& source, const fs::path& out, std::string& output) {
  const fs::path log = out.string() + ".log";
  // Each path is wrapped in single quotes for the shell, so a space in the temporary path stays
  // within one argument.
  const std::string command = "/usr/bin/python3 -B '" + (source / "build_assets.py").string() +
                              "' --out '" + out.string() + "' --work '" + out.string() +
                              "-work' > '" + log.string() + "' 2>&1";
  const int status = std::system(command.c_str());
  output = readFile(log);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Two builds into two folders are byte-identical, and editing a level table rebuilds only the
// configuration files.
TEST(Assets, BuildsAreIdenticalAndRebuildOnlyWhatChanged) {
  TempFolder temp;
  const fs::path source = temp.root / "src";
  // The builds run on a copy of the source, so the edit below leaves the real tables alone.
  fs::copy(YVO_ASSETS_SOURCE, source, fs::copy_options::recursive);
  std::string first, second;
  ASSERT_EQ(runDriver(source, temp.root / "a", first), 0) << first;
  ASSERT_EQ(runDriver(source, temp.root / "b", second), 0) << second;
  // Each build writes a manifest beside its output folder; equal manifests stand for equal builds.
  EXPECT_EQ(readFile(temp.root / "a.manifest"), readFile(temp.root / "b.manifest"));

  // Appending a comment line changes the file's bytes and nothing that it defines.
  std::ofstream(source / "tables/levels.py", std::ios::app) << "\n# edited\n";
  std::string third;
  // Rebuilds into a, reusing the a-work folder of the first build.
  ASSERT_EQ(runDriver(source, temp.root / "a", third), 0) << third;
  // The configs step must report a time in seconds, and every other step listed below must report
  // that it is up to date.
  EXPECT_TRUE(std::regex_search(third, std::regex(R"(configs +[0-9.]+ s)"))) << third;
  for (const char* other : {"atlases", "dictionary", "fonts", "scenes", "sounds", "walkgrid"}) {
    EXPECT_TRUE(std::regex_search(third, std::regex(std::string(other) + " +up to date")))
        << other << "\n"
        << third;
  }
}

}  // namespace
}  // namespace plimova
