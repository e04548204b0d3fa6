/*
 * Builds the content rows for the shop, in two parts. The level-side part covers what the shop
 * installs in the level scene: item groups per upgrade file, location overlay states, background
 * line states and the money effect template. The screen part covers the shop scene's nodes, hint
 * and transition states, list element templates, node kinds, icons and texts per upgrade file, and
 * two sound cues. Most names are constants from the shared internal header.
 */
#include <string>
#include <vector>

#include "game/content/GContentContractInternal.h"

namespace plimova {
namespace content {

namespace {

// Each group is listed for both upgrade files, giving six type rows.
constexpr const char* kShopGroups[] = {"Locations", "Staff", "Env"};

// Includes kShopScene itself, so the root node gets a path row as well.
constexpr const char* kShopNodes[] = {kShopScene,          kShopMoneyText,          kShopLevelText,
                                      kShopContinueButton, kShopSkipTutorialButton, kShopMenuButton,
                                      kShopItemsList,      kShopHintNode,           kShopHintTitle,
                                      kShopHintText,       kShopBoughtText};
// The shop's own class at the root, and the kinds it binds its nodes as: text nodes, a
// control, the offer list.
constexpr SceneKindRow kShopKinds[] = {
    {kShopScenePath, "", kShopSceneKind},
    {kShopScenePath, kShopMoneyText, kTextNodeKind},
    {kShopScenePath, kShopLevelText, kTextNodeKind},
    {kShopScenePath, kShopContinueButton, "5"},
    {kShopScenePath, kShopItemsList, "1113"},
    {kShopScenePath, kShopHintTitle, kTextNodeKind},
    {kShopScenePath, kShopHintText, kTextNodeKind},
    {kUiTemplatesPath, "Shop_ItemsList/Element/Text", kTextNodeKind},
    {kUiTemplatesPath, "Shop_ItemsList/Element/Image", kSpriteNodeKind}};

}  // namespace

// Level-side shop: what the shop installs and plays in the level scene.
void addLevelShopRows(std::vector<ContractRow>& rows) {
  for (const char* file : {kUpgradesPath, kUpgradesEasyPath})
    for (const char* group : kShopGroups) rows.push_back({RowKind::ShopTypes, file, group, ""});
  // The hide state has an empty owner, unlike the two overlay rows that name the first location.
  rows.push_back({RowKind::LocationState, kLevelScenePath, "", kStateHideBought});
  // The shop copies the first location's overlay animations to the others.
  rows.push_back({RowKind::LocationState, kLevelScenePath, "first", kStateShopAppear});
  rows.push_back({RowKind::LocationState, kLevelScenePath, "first", kStateShopDisappear});
  // One background state per environment line from 1 to kEnvLineCount, named from the prefix, the
  // number and the back suffix.
  for (int32_t n = 1; n <= kEnvLineCount; ++n)
    rows.push_back(
        {RowKind::BackgroundState, kLevelScenePath, "", numbered(kEnvLinePrefix, n, kBackSuffix)});
  // The shop's money effect needs its text and money holders and a self-destruct state both on the
  // template and on the holder.
  rows.push_back({RowKind::Template, kSettingTemplatesPath, "", kMoneyEffectShop});
  rows.push_back({RowKind::TemplateChild, kSettingTemplatesPath, kMoneyEffectShop, "Holder/Text"});
  rows.push_back({RowKind::TemplateChild, kSettingTemplatesPath, kMoneyEffectShop, "Holder/Money"});
  rows.push_back(
      {RowKind::TemplateState, kSettingTemplatesPath, kMoneyEffectShop, kStateSelfDestruct});
  rows.push_back({RowKind::TemplateState, kSettingTemplatesPath, kMoneyEffectShop,
                  childState(kEffectHolder, kStateSelfDestruct)});
  // Each sway is an action inside the holder's self-destruct state, so its owner path is the
  // holder, a colon and that state.
  for (const char* sway : kMoneyEffectSways) {
    const std::string path = std::string(kEffectHolder) + ":" + kStateSelfDestruct;
    rows.push_back({RowKind::TemplateAction, kSettingTemplatesPath, kMoneyEffectShop,
                    childState(path.c_str(), sway)});
  }
}

// The shop screen.
void addShopRows(std::vector<ContractRow>& rows) {
  rows.push_back({RowKind::File, kShopScenePath, "", kShopScenePath});
  for (const char* n : kShopNodes) rows.push_back({RowKind::ScenePath, kShopScenePath, "", n});
  for (const char* s : kShopHintStates)
    rows.push_back({RowKind::SceneState, kShopScenePath, kShopHintNode, s});
  for (const char* s : kShopHintPlaces)
    rows.push_back({RowKind::SceneState, kShopScenePath, kShopHintNode, s});
  // Transition states go on the kShopScene node rather than the file root.
  for (const char* s : transitionStates())
    rows.push_back({RowKind::SceneState, kShopScenePath, kShopScene, s});
  // The list element template, then its parts, its states and the item templates, all in the UI
  // collection.
  rows.push_back({RowKind::ScenePath, kUiTemplatesPath, "", kShopListElement});
  for (const char* p : kShopListParts)
    rows.push_back({RowKind::ScenePath, kUiTemplatesPath, "", p});
  for (const char* s : kShopElementStates)
    rows.push_back({RowKind::SceneState, kUiTemplatesPath, kShopListElement, s});
  for (const char* t : kShopItemTemplates)
    rows.push_back({RowKind::ScenePath, kUiTemplatesPath, "", t});
  for (const SceneKindRow& k : kShopKinds)
    rows.push_back({RowKind::SceneKind, k.file, k.path, k.kind});
  // Each upgrade file gets an icon row with the icon folder and a text row tying it to the
  // dictionary with the info suffix.
  for (const char* f : {kUpgradesPath, kUpgradesEasyPath}) {
    rows.push_back({RowKind::ShopIcon, f, kShopIconFolder, "1"});
    rows.push_back({RowKind::ShopTexts, f, kDictionaryPath, kShopInfoSuffix});
  }
  // The sound cues for a purchase and for a refused purchase.
  rows.push_back({RowKind::Cue, kSoundPackPath, "", kCueShopBought});
  rows.push_back({RowKind::Cue, kSoundPackPath, "", kCueShopCantBought});
}

}  // namespace content
}  // namespace plimova
