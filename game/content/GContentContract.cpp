#include "game/content/GContentContract.h"

namespace plimova {
namespace content {

namespace {

constexpr const char* kAtlasFiles[] = {"atlases/Characters.xml", "atlases/Locations.xml",
                                       "atlases/Setting1.xml"};
constexpr const char* kFiles[] = {"fonts/Ui20.zfnt",
                                  "fonts/Digits28.zfnt",
                                  "levels/common/LevelConfigs.xml",
                                  "levels/common/LevelConfigsEasy.xml",
                                  "levels/common/ResourceConfigs.xml",
                                  "levels/common/LocationConfigs.xml",
                                  "levels/common/StaffConfigs.xml",
                                  "levels/common/ClientConfigs.xml",
                                  "levels/common/ClientWishListConfigs.xml",
                                  "levels/setting1/Upgrades.xml",
                                  "levels/setting1/UpgradesEasy.xml",
                                  "levels/setting1/wgrid.bin",
                                  kBallConfigurationPath,
                                  kDanceConfigurationPath,
                                  kRoulConfigurationPath};
constexpr const char* kLevelNodes[] = {
    "Bg",           "AppearLocations",  "CharactersNode",   "LocationsNode",   "EnvUpgradeButtons",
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
    "Stand",       "Stand1",       "Less2Hearts",  "Less2Hearts1", "Less2HeartsTo", "Happy",
    "Upset",       "HappyMusic",   "WantItem",     "MouseOver",    "MouseOverKill", kGoodBye,
    kGoodByeSad,   "MoveUp",       "MoveDown",     "MoveLeft",     "MoveRight",     "MoveLeftUp",
    "MoveRightUp", "MoveLeftDown", "MoveRightDown"};
constexpr const char* kLocations[] = {"DancePad1", "WaterBar1", "TowelShelf1", "RecycleBin1"};
constexpr const char* kLocationStates[] = {
    "Normal",     "Action",        "StopAction",   "Dirty",        "WantRecharge",
    "Recharging", "RechargeEnded", "HLDraggingOn", "HLPlacedOn",   "HLOff",
    "Show",       "Hide",          "ShopAppear",   "ShopDisappear"};
constexpr const char* kLocationChildren[] = {"Indicators",       "Indicators/ColorMatch",
                                             "QueueIndex",       "QueueIndex/Img",
                                             "RechargeProgress", "Glow"};
constexpr const char* kHeroChildren[] = {"CarriedIcons", "ProgressIcon", "ProgressIcon/Icon",
                                         "ProgressIcon/ActionProgress1", "Sound"};
constexpr const char* kHeroStates[] = {"Stand",   "StandL",        "StandR",   "StandLR",
                                       "MoveUp",  "MoveDown",      "MoveLeft", "MoveRight",
                                       "MoveUpL", "MoveLeftDownLR"};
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
                                 "ClientGoneAngryW",
                                 "GameMusicSetting1"};
constexpr const char* kKeys[] = {"TitleName",  "MoneyDollar", "ChainDance", "ChainRefresh",
                                 "Level1Name", "Level2Name",  "Level3Name"};
constexpr const char* kFrames[] = {"Ch_ClientTop",   "Ch_Heart_Full", "Ch_Heart_Medium",
                                   "Ch_Heart_Empty", "Loc_DancePad",  "Loc_DancePadRing",
                                   "S1_Studio"};

std::vector<ContractRow> buildRows() {
  std::vector<ContractRow> rows;
  for (const char* f : kAtlasFiles) rows.push_back({RowKind::File, f, "", f});
  for (const char* f : kFiles) rows.push_back({RowKind::File, f, "", f});
  for (const char* n : kLevelNodes) rows.push_back({RowKind::SceneNode, kLevelScenePath, "", n});
  for (const char* t : kSettingTemplates)
    rows.push_back({RowKind::Template, kSettingTemplatesPath, "", t});
  for (const char* t : kCommonTemplates)
    rows.push_back({RowKind::Template, kCommonTemplatesPath, "", t});
  for (const char* c : kClients) {
    for (const char* child : kClientChildren)
      rows.push_back({RowKind::TemplateChild, kSettingTemplatesPath, c, child});
    for (const char* s : kClientStates)
      rows.push_back({RowKind::TemplateState, kSettingTemplatesPath, c, s});
  }
  for (const char* l : kLocations) {
    for (const char* child : kLocationChildren)
      rows.push_back({RowKind::TemplateChild, kSettingTemplatesPath, l, child});
    for (const char* s : kLocationStates)
      rows.push_back({RowKind::TemplateState, kSettingTemplatesPath, l, s});
  }
  for (const char* child : kHeroChildren)
    rows.push_back({RowKind::TemplateChild, kSettingTemplatesPath, "Hero1", child});
  for (const char* s : kHeroStates)
    rows.push_back({RowKind::TemplateState, kSettingTemplatesPath, "Hero1", s});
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
  for (const char* k : kKeys) rows.push_back({RowKind::DictionaryKey, kDictionaryPath, "", k});
  for (const char* f : kFrames) rows.push_back({RowKind::AtlasFrame, "", "", f});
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

const std::vector<const char*>& leavingStates() {
  static const std::vector<const char*>* states =
      new std::vector<const char*>{kGoodBye, kGoodByeSad};
  return *states;
}

}  // namespace content
}  // namespace plimova
