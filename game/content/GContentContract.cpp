/*
 * Builds the content contract's row table and the state lists content-check reads. buildRows
 * concatenates rows from several adders in a fixed order, and contractRows builds that table once
 * on first call. suffixed, childState and numbered compose names at run time and hand out pointers
 * into never-freed string stores, so rows can hold composed names as plain const char*.
 */
#include "game/content/GContentContract.h"

#include <deque>
#include <string>

#include "game/content/GContentContractInternal.h"

namespace plimova {
namespace content {

namespace {

// Gameplay cue names; each becomes one Cue row against the sound pack.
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
// Taken from the header's constants, so the names the shell plays and the names checked cannot
// drift apart.
constexpr const char* kShellCues[] = {
    kCueMenuMusic,  kCueMapMusic,          kCueComicsMusic, kCueMapAmbient,      kCueButtonClick,
    kCueButtonOver, kCueSoundVolumeChange, kCueComicsText,  kCueNewClientWindow, kCueLevelWon,
    kCueLevelLost,  kCueGoals[0],          kCueGoals[1],    kCueGoals[2],        kCueQueueBoxAction,
    kCueMapPlane,   kCueMapScooter};
// "Color": the money a colour match earns floats up as "%Color% x" and the count.
constexpr const char* kKeys[] = {"TitleName",  "MoneyDollar", "ChainDance", "ChainRefresh",
                                 "Level1Name", "Level2Name",  "Level3Name", "Color"};
// Atlas frame rows carry no file, since any registered atlas may hold the frame.
constexpr const char* kFrames[] = {"Ch_ClientTop",   "Ch_Heart_Full", "Ch_Heart_Medium",
                                   "Ch_Heart_Empty", "Loc_DancePad",  "Loc_DancePadRing",
                                   "S1_Studio"};

// The sound pack's cues, the dictionary's keys, the atlases' frames and the fonts.
void addCueAndTextRows(std::vector<ContractRow>& rows) {
  for (const char* c : kCues) rows.push_back({RowKind::Cue, kSoundPackPath, "", c});
  for (const char* c : kShellCues) rows.push_back({RowKind::Cue, kSoundPackPath, "", c});
  for (const char* c : kCueGameMusic) rows.push_back({RowKind::Cue, kSoundPackPath, "", c});
  for (const char* k : kKeys) rows.push_back({RowKind::DictionaryKey, kDictionaryPath, "", k});
  for (const char* f : kFrames) rows.push_back({RowKind::AtlasFrame, "", "", f});
  // A font row puts the path in the file field and "font" in the name.
  for (const char* f : kFontPaths) rows.push_back({RowKind::File, f, "", "font"});
}

std::vector<ContractRow> buildRows() {
  std::vector<ContractRow> rows;
  // Each adder appends to the same vector, so call order fixes the table's row order.
  addLevelRows(rows);
  addCueAndTextRows(rows);
  addShellRows(rows);
  addPlayRows(rows);
  addResultRows(rows);
  addLevelShopRows(rows);
  addShopRows(rows);
  addMachineRows(rows);
  addSandwichRows(rows);
  addLaterSettingRows(rows);
  return rows;
}

}  // namespace

const char* suffixed(const char* name, const char* suffix) {
  // A deque keeps earlier strings in place when it grows, so every returned pointer stays valid;
  // the store is never deleted, so they outlive static destruction. Each call adds a new string,
  // even a repeated one. suffixed("Bird", "_Flap") gives "Bird_Flap".
  static std::deque<std::string>* texts = new std::deque<std::string>();
  texts->push_back(std::string(name) + suffix);
  return texts->back().c_str();
}

const char* childState(const char* child, const char* state) {
  // Gives the "path:state" form of TemplateState rows: childState("Bg", "Show") gives "Bg:Show".
  static std::deque<std::string>* texts = new std::deque<std::string>();
  texts->push_back(std::string(child) + ":" + state);
  return texts->back().c_str();
}

const char* numbered(const char* prefix, int32_t n, const char* suffix) {
  // numbered("Level", 3, ".xml") gives "Level3.xml"; a negative n keeps its minus sign.
  static std::deque<std::string>* texts = new std::deque<std::string>();
  texts->push_back(std::string(prefix) + std::to_string(n) + suffix);
  return texts->back().c_str();
}

const std::vector<ContractRow>& contractRows() {
  // Built on first call and never freed; later calls return the same table.
  static const std::vector<ContractRow>* rows = new std::vector<ContractRow>(buildRows());
  return *rows;
}

const std::vector<const char*>& awaitedStates() {
  // Held by pointer like the other lists, so references stay valid through static destruction.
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
  // Both entries are also in awaitedStates, so a leaving state must end and must not loop.
  static const std::vector<const char*>* states =
      new std::vector<const char*>{kGoodBye, kGoodByeSad};
  return *states;
}

}  // namespace content
}  // namespace plimova
