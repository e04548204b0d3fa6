/*
 * Builds the level part of the content contract: addLevelRows expands the fixed name tables
 * declared here into ContractRow entries and appends them to the caller's vector. Each entry
 * carries a kind, the file it concerns, an owner (a record type, a template, or empty) and the
 * name to check. The function only appends, so rows already in the vector stay and identical rows
 * are not merged. The append order follows the table order below, so contractRows gets the same
 * sequence on every call.
 */
#include <vector>

#include "game/content/GContentContractInternal.h"

namespace plimova {
namespace content {

namespace {

// Atlas files only have to exist: each one becomes a File row with an empty owner, whose name
// repeats the path.
constexpr const char* kAtlasFiles[] = {"atlases/Characters.xml", "atlases/Locations.xml",
                                       "atlases/Setting1.xml"};
// The object configuration files are listed by index, including a fifth entry beyond the four
// named path constants in the shared header. That fifth file is only required to exist, since no
// record or field row in this file names it.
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
// Each entry becomes one SceneNode row against kLevelScenePath with an empty owner, nine rows in
// all.
constexpr const char* kLevelNodes[] = {
    "Bg",           kAppearLocations,   kCharactersNode,    kLocationsNode,    "EnvUpgradeButtons",
    kEffectsHolder, "DancePadsLayout4", "DancePadsLayout5", "DancePadsLayout6"};
// Every template the level looks up in the world manager's collection, which the loading
// replaces with the setting's own.
constexpr const char* kSettingTemplates[] = {
    "ClientNewbie",  "ClientJogger", "Hero1",        "DancePad1",      "WaterBar1",
    "TowelShelf1",   "RecycleBin1",  "ClientHearts", "Heart051Effect", "Icons",
    "CapacityIcons", "ClientName",   kMoneyEffect,   kChainEffect,     kColorMatchEffect};
// These eight names also close kSettingTemplates, so each is required in both the setting
// templates file and the common templates file. Dropping a name from one list leaves the other
// check in place.
constexpr const char* kCommonTemplates[] = {"ClientHearts",  "Heart051Effect", "Icons",
                                            "CapacityIcons", "ClientName",     kMoneyEffect,
                                            kChainEffect,    kColorMatchEffect};
// Both clients share the same child and state lists, so each client adds 24 rows: 2 children, 14
// states and 8 move states.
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
// Each location gets 9 children, 14 states and 2 glow states, which is 25 rows apiece and 100 for
// the four.
constexpr const char* kLocations[] = {"DancePad1", "WaterBar1", "TowelShelf1", "RecycleBin1"};
constexpr const char* kLocationStates[] = {
    "Normal",         "Action",           "StopAction", "Dirty", "WantRecharge", "Recharging",
    "RechargeEnded",  "HLDraggingOn",     "HLPlacedOn", "HLOff", kStateShow,     kStateHide,
    kStateShopAppear, kStateShopDisappear};
// Entries with a slash, such as QueueIndex/Img, are kept as one name, and the row holds the whole
// path.
constexpr const char* kLocationChildren[] = {"Indicators",       "QueueIndex",  "QueueIndex/Img",
                                             "RechargeProgress", kPointers,     kSelector,
                                             kUpLevelIcons,      kUpLevelArrow, kGlow};
// The pad pays for a run of one colour and counts it under itself; the other places count
// none (the check holds every template to its configuration's bonus).
constexpr const char* kColorCountLocation = "DancePad1";
// The shop overlay switches "Glow" between these.
constexpr const char* kGlowStates[] = {kStateShopAppear, kStateShopDisappear};
// Shared by the hero and both workers, so a child added here becomes required on three templates.
constexpr const char* kHeroChildren[] = {"CarriedIcons", "ProgressIcon", "ProgressIcon/Icon",
                                         "ProgressIcon/ActionProgress1", "Sound"};
// Only the hero is checked against this list; workers are held to kStateStand alone, plus the move
// states.
constexpr const char* kHeroStates[] = {kStateStart, kStateStand, "StandL",        "StandR",
                                       "StandLR",   "MoveUpL",   "MoveLeftDownLR"};
// The workers a club hires: every club's collection holds them, as any level may name them.
constexpr const char* kWorkers[] = {"Coach1", "Masseur1"};
// Each effect template gets two Holder children and SelfDestruct on both itself and its Holder,
// which is four rows per effect and twelve for the three.
constexpr const char* kEffects[] = {kMoneyEffect, kChainEffect, kColorMatchEffect};

// Configuration records the code names, and fields every record of a kind needs.
constexpr const char* kLevelFiles[] = {kLevelConfigsPath, kLevelConfigsEasyPath};
// Record names are number texts. Crossed with the two level files they yield six ConfigRecord
// rows, Level 1 to 3 in each file.
constexpr const char* kLevelNumbers[] = {"1", "2", "3"};
// These rows are already complete and are copied unchanged. The easy level file is held to three
// of the Level fields, and only the normal file must carry SettingIndex. ConfigTemplate rows name
// the setting templates file while their owner and name give a configuration record type and
// field.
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

}  // namespace

// The level and its setting: the files every run reads, the configuration records and
// fields, the level scene and the templates the level looks up.
void addLevelRows(std::vector<ContractRow>& rows) {
  // Files come first: the atlases, then the fixed list.
  for (const char* f : kAtlasFiles) rows.push_back({RowKind::File, f, "", f});
  for (const char* f : kFiles) rows.push_back({RowKind::File, f, "", f});
  // The outer loop runs over files and the inner one over numbers, so the normal file's three
  // records come before the easy file's.
  for (const char* f : kLevelFiles)
    for (const char* n : kLevelNumbers) rows.push_back({RowKind::ConfigRecord, f, "Level", n});
  for (const ContractRow& row : kConfigRows) rows.push_back(row);
  for (const char* n : kLevelNodes) rows.push_back({RowKind::SceneNode, kLevelScenePath, "", n});
  for (const char* t : kSettingTemplates)
    rows.push_back({RowKind::Template, kSettingTemplatesPath, "", t});
  for (const char* t : kCommonTemplates)
    rows.push_back({RowKind::Template, kCommonTemplatesPath, "", t});
  // Rows are grouped per client: all of ClientNewbie's children and states come before any of
  // ClientJogger's.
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
    // Glow states are stored under the location as one combined child:state name built by
    // childState, not as rows owned by the glow child.
    for (const char* s : kGlowStates)
      rows.push_back({RowKind::TemplateState, kSettingTemplatesPath, l, childState(kGlow, s)});
  }
  // Added once, after the loop, so only DancePad1 must have Indicators/ColorMatch; the other three
  // locations get no such row.
  rows.push_back({RowKind::TemplateChild, kSettingTemplatesPath, kColorCountLocation,
                  "Indicators/ColorMatch"});
  for (const char* child : kHeroChildren)
    rows.push_back({RowKind::TemplateChild, kSettingTemplatesPath, "Hero1", child});
  for (const char* s : kHeroStates)
    rows.push_back({RowKind::PartState, kSettingTemplatesPath, "Hero1", s});
  for (const char* s : kMoveStates)
    rows.push_back({RowKind::PartState, kSettingTemplatesPath, "Hero1", s});
  // Workers are checked in the setting templates file like the hero. Per worker, 5 children, Stand
  // and 8 move states make 14 rows.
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
    // Written in the same child:state form that childState builds, so no made-up text is needed.
    rows.push_back({RowKind::TemplateState, kSettingTemplatesPath, e, "Holder:SelfDestruct"});
  }
  // Single rows for states that only these templates are checked for. Two use the child:state
  // form, and the capacity state sits on the template itself.
  rows.push_back({RowKind::TemplateState, kSettingTemplatesPath, "DancePad1", "Color:Blink"});
  rows.push_back({RowKind::TemplateState, kSettingTemplatesPath, "ClientHearts", "Heart1:Full"});
  rows.push_back({RowKind::TemplateState, kSettingTemplatesPath, "CapacityIcons", "Capacity0"});
}

}  // namespace content
}  // namespace plimova
