// Each rule of the check, broken once in a copy of the built content: the problem it reports
// starts with the file and the rule.
#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "tests/support/ContentCopy.h"
#include "tests/tools/content_check/LoopingNavTo.h"

namespace plimova {
namespace content_check_broken {

using namespace testing;

// One broken case: an edit to one file of the content copy, and the problem the check must report
// after it. The edited file need not be the file named in the report. Editing
// levels/common/LocationConfigs.xml is expected to report levels/setting1/wgrid.bin, and editing
// strings/Dictionary.xml to report levels/tutorials/MapLevel1.xml, because the rule fires where
// the broken reference is used.
struct BrokenCopy {
  // A label printed with every failure of the case, so the failing entry can be found in the table
  // without counting parameter indices.
  const char* what;
  // The path of the edited file, relative to the copy's root, written with forward slashes in the
  // same form as the reported problems.
  const char* file;
  // Must appear verbatim in the file, with its \r\n line ends and tab indentation. Several entries
  // carry whole multi-line fragments, so a reformatted content file can stop them matching; the
  // test then stops at the edit assertion rather than running the check on unbroken content.
  const char* find;  // text to replace (the first occurrence)
  // May be empty, which deletes the found text. The ClientJogger TemplateName and Water IconName
  // cases do this to remove a field outright.
  const char* replace;
  // Compared as a prefix of each reported problem, so it may stop early. The looping GoodBye case
  // ends at "levels/setting1/TemplateCollection.zscn:", so any problem in that file passes it.
  // Other entries end mid-message, as in "cue missing: Refilled (RechargedCue", leaving the rest
  // of the problem text free.
  const char* expected;  // "file:line: rule" or "file:0: rule" start of a reported problem
  // When set, find and replace both pass through utf16Bytes before the edit, so they match the
  // file's two-byte units. Only the Pay hint case in levels/tutorials/Level1.xml sets it.
  bool utf16 = false;    // the file is UTF-16 little-endian, as the tutorial files are
};

// The cases run in table order, but none depends on another. The order matters only for the split
// into four suites below, so inserting an entry moves every later entry one place along, possibly
// into the next quarter. Comments inside the table group the cases by the area of content they
// break.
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
     "atlases/Locations.xml:29: atlas rectangle outside its sheet: UI_Far"},
    {"an atlas name used twice", "atlases/Locations.xml", "</AtlasTextureCollection>",
     "\t<t n=\"Ch_Shadow\" i=\"0\" r=\"0;0;10;10\" b=\"0;0\" "
     "a=\"0;0\"/>\r\n</AtlasTextureCollection>",
     "atlases/Locations.xml:29: atlas name used twice: Ch_Shadow"},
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
    {"a setting's tune missing", "sounds/SoundPack.xml", "Name=\"GameMusicSetting4\"",
     "Name=\"GameMusicSetting5\"", "sounds/SoundPack.xml:0: cue missing: GameMusicSetting4"},
    {"a setting's tune without its file", "sounds/SoundPack.xml",
     "Filename=\"GameMusicSetting2.ogg\"", "Filename=\"GameMusicSetting2b.ogg\"",
     "sounds/SoundPack.xml:0: sound file missing: GameMusicSetting2: GameMusicSetting2b.ogg"},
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
     "scenes/MainMenuScene.zscn:343: transition never ends"},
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
    {"a later comic without its replay control", "scenes/ComicsScene2.zscn",
     "Value=\"ReplayButton\"", "Value=\"ReplayBtn\"",
     "scenes/ComicsScene2.zscn:0: scene node missing: Scene/ReplayButton"},
    {"a comic text that never leaves", "scenes/ComicsScene3.zscn",
     "i=\"2\" Value0=\"1;1;1\"/>\r\n\t\t\t\t\t\t\t\t</Animator>\r\n\t\t\t\t\t\t\t</"
     "State>\r\n\t\t\t\t\t\t\t<State Name=\"OnDisappear\">",
     "i=\"2\" Value0=\"1;1;1\"/>\r\n\t\t\t\t\t\t\t\t</Animator>\r\n\t\t\t\t\t\t\t</"
     "State>\r\n\t\t\t\t\t\t\t<State Name=\"OnLeave\">",
     "scenes/ComicsScene3.zscn:0: scene state missing: "
     "Scene/Parts/Page1/Bg/TextBgShowAtStart#0:OnDisappear"},
    {"a comic page without its picture", "scenes/ComicsScene4.zscn", "Value=\"Bg\"",
     "Value=\"Back\"", "scenes/ComicsScene4.zscn:0: scene node missing: Scene/Parts/Page1/Bg"},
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
    {"an award whose picture lets the pointer through", "scenes/AwardsScene.zscn",
     "<atlasTexture Name=\"AtlasTexture\" Value=\"../scenes/images/Awards/Award01_Off.png\"/>",
     "<bool Name=\"CanBeHit\" Value=\"false\"/>\r\n\t\t\t\t\t\t<atlasTexture "
     "Name=\"AtlasTexture\" Value=\"../scenes/images/Awards/Award01_Off.png\"/>",
     "scenes/AwardsScene.zscn:0: a control with a hover look nothing can hit: "
     "Scene/AchievementsNode/Achievement_1"},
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
     "282.000000;330.000000;0.000000\"/>\r\n\t\t<VelnaPosition Value=\"294.000000;310.000000;"
     "2.000000\"/>\r\n\t\t<Text Value=\"%Map_Tutorial2%\"",
     "600.000000;560.000000;0.000000\"/>\r\n\t\t<VelnaPosition Value=\"294.000000;310.000000;"
     "2.000000\"/>\r\n\t\t<Text Value=\"%Map_Tutorial2%\"",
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
    // The shell's scenes bind their controls by kind.
    {"the help's pages in a node of another kind", "scenes/HelpScene.zscn", "Type=\"TabSceneNode\"",
     "Type=\"ControlNode\"", "scenes/HelpScene.zscn:0: scene node of another kind: Scene/TabScene"},
    {"a flavour panel missing", "levels/setting4/TemplateCollection.zscn", "Value=\"ActionPanel3\"",
     "Value=\"ActionPanelThree\"",
     "levels/setting4/TemplateCollection.zscn:0: template missing: ActionPanel3"},
    // A place counts a colour run under itself exactly when it pays for one.
    {"a pad that counts colour runs without paying for them", "levels/common/LocationConfigs.xml",
     "<ColorMatchBonus Value=\"5.000000\"/>", "<ColorMatchBonus Value=\"0.000000\"/>",
     "levels/setting1/TemplateCollection.zscn:0: colour count: DancePad1 counts a colour run but "
     "pays no ColorMatchBonus"},
    {"a shelf that pays for colour runs it never counts", "levels/common/LocationConfigs.xml",
     "<Name Value=\"TowelShelf1\"/>",
     "<Name Value=\"TowelShelf1\"/>\r\n\t\t<ColorMatchBonus Value=\"5.000000\"/>",
     "levels/setting1/TemplateCollection.zscn:0: colour count: TowelShelf1 pays a ColorMatchBonus "
     "but has no Indicators/ColorMatch"},
};

// A value-parameterized fixture with no state of its own. Each instantiation below turns every
// BrokenCopy in its slice into a separate test, which gtest names by instantiation prefix and
// index, such as Copies/ContentCheckBroken.NamesTheFileAndTheRule/0.
class ContentCheckBroken : public ::testing::TestWithParam<BrokenCopy> {};

// The check must find at least one problem after the single edit, and one of the problems must
// begin with the expected text. Problems unrelated to the edit are tolerated, since the match is
// sought across the whole list.
TEST_P(ContentCheckBroken, NamesTheFileAndTheRule) {
  const BrokenCopy& broken = GetParam();
  // Constructed inside the test, so each case works on its own copy object, and the one edit below
  // is the only change this case makes to it.
  ContentCopy copy;
  // The conversion is needed only when the file on disk is UTF-16. An ASCII find string would not
  // match its interleaved zero bytes, and the edit would fail.
  const std::string find = broken.utf16 ? utf16Bytes(broken.find) : std::string(broken.find);
  const std::string replace =
      broken.utf16 ? utf16Bytes(broken.replace) : std::string(broken.replace);
  // Asserting here keeps a stale find text from turning the case into a check of unbroken content.
  // If the edit is not applied, the case stops with its label instead of reporting a misleading
  // rule mismatch.
  ASSERT_TRUE(copy.edit(broken.file, find, replace)) << broken.what;

  // Runs the content check over the edited copy and takes the problems it reports, each a
  // "file:line: rule ..." string as the table's expected prefixes show.
  const auto& problems = copy.run().problems();
  // An empty list ends the case here. This is also what makes reading problems.front() in the
  // failure message below valid.
  ASSERT_FALSE(problems.empty()) << broken.what;
  // Set if any problem matches, not only the first, because one edit can break several rules. A
  // renamed cue, for instance, may also leave a sound file or a location's cue unresolved.
  bool named = false;
  // rfind with start position 0 can only find the text at position 0, so this is a prefix test.
  // For example, "sounds/SoundPack.xml:0: cue missing: Money2" matches that exact problem but not
  // one reported for another file or line.
  for (const auto& problem : problems) named |= problem.rfind(broken.expected, 0) == 0;
  // Printing the first problem shows what the check did report, which usually tells whether the
  // edit hit the wrong rule, the wrong line or the wrong file.
  EXPECT_TRUE(named) << broken.what << "; first problem: " << problems.front();
}

// Four quarters, four suites: CTest runs them side by side, each well within its time limit
// on a loaded machine.
constexpr size_t kQuarter = (std::size(kBrokenCopies) + 3) / 4;
// kQuarter rounds the table size up, so the four slices are contiguous and together cover every
// entry exactly once. With 10 entries, kQuarter is (10 + 3) / 4 = 3, and the slices are [0, 3),
// [3, 6), [6, 9) and [9, 10). The last slice takes the remainder and can be the shortest.
INSTANTIATE_TEST_SUITE_P(Copies, ContentCheckBroken,
                         ::testing::ValuesIn(std::begin(kBrokenCopies),
                                             std::begin(kBrokenCopies) + kQuarter));
// The second slice, starting exactly where the first one ends.
INSTANTIATE_TEST_SUITE_P(MoreCopies, ContentCheckBroken,
                         ::testing::ValuesIn(std::begin(kBrokenCopies) + kQuarter,
                                             std::begin(kBrokenCopies) + 2 * kQuarter));
// The third slice, ending at three quarters rounded up.
INSTANTIATE_TEST_SUITE_P(FurtherCopies, ContentCheckBroken,
                         ::testing::ValuesIn(std::begin(kBrokenCopies) + 2 * kQuarter,
                                             std::begin(kBrokenCopies) + 3 * kQuarter));
// The last slice ends at std::end rather than at 4 * kQuarter. The rounded-up product can pass the
// table's end, while std::end never does.
INSTANTIATE_TEST_SUITE_P(LastCopies, ContentCheckBroken,
                         ::testing::ValuesIn(std::begin(kBrokenCopies) + 3 * kQuarter,
                                             std::end(kBrokenCopies)));

}  // namespace content_check_broken
}  // namespace plimova
