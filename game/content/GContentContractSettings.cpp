/*
 * Builds the content rows for the machines of the later settings and for the data files of
 * settings 2 to 4. The machines are the super pad, the energy drink machine with its client
 * panels, and the sandwich machines. Each machine is a template in a setting's template
 * collection, with rows for its children, its states and the actions inside those states. Sandwich
 * rows come from addSandwichLookRows, called once per look, so every look of a machine gets the
 * same set of parts, buttons and marker moves. The main looks also get the wall board. State names
 * in the tables are written as a child path, a colon and a state; generated ones are joined by
 * childState.
 */
#include <vector>

#include "game/content/GContentContractInternal.h"

namespace plimova {
namespace content {

namespace {

// The super pad sits in setting 3's collection; the drink and sandwich machines both use setting
// 4's collection.
constexpr const char* kSuperPadTemplates = "levels/setting3/TemplateCollection.zscn";
constexpr const char* kDrinksTemplates = "levels/setting4/TemplateCollection.zscn";
constexpr const char* kSuperPadParts[] = {"Buttons",     "Buttons/Progress", "Answers",
                                          "AnswersText", "Lights",           "Pads"};
// Most entries name a state on a child; "MiniAppear" and "MiniDisappear" carry no child part.
constexpr const char* kSuperPadStates[] = {
    "Lights:Idle",         "Lights:Action", "Pads:Off",      "Pads:Action",
    "Answers:Q",           "MiniAppear",    "MiniDisappear", "Buttons/U:MakeActive",
    "Buttons/U:MakeNormal"};
constexpr const char* kDrinksParts[] = {"Buttons", "Buttons/Drink1", "Buttons/Drink2",
                                        "Buttons/Drink3", "Selector"};
// The parts shared by both client panels; the third button's action is added for ActionPanel3
// alone.
constexpr const char* kPanelParts[] = {"Glow", "Button1", "Button1/Action", "Button2",
                                       "Button2/Action"};

constexpr const char* kSandwichTemplates = "levels/setting4/TemplateCollection.zscn";
// The three main looks each also get the "Bg" child in addSandwichRows, which the partner looks do
// not.
constexpr const char* kSandwichMainLooks[] = {"SandwichMachine1", "SandwichMachine3",
                                              "SandwichMachine3_1"};
constexpr const char* kSandwichPartnerLooks[] = {"SandwichMachine2", "SandwichMachine3_2"};
constexpr const char* kSandwichParts[] = {
    "Body",       "Icon",   "Buttons",      "Buttons/SandwichMake", "Selector",
    "CursorArea", "Cursor", "Cursor/Fruit", "Cursor/Glass"};
constexpr const char* kSandwichCursorStates[] = {"Cursor:OnAppear", "Cursor:OnDisappear",
                                                 "Cursor:0", "Cursor/Fruit:0", "Cursor/Glass:0"};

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

// Adds 45 rows for one look. These are the template itself, its 9 parts and 5 cursor states, and
// then 5 rows for each of the 6 buttons: a child, two states, a marker state and its action.
void addSandwichLookRows(std::vector<ContractRow>& rows, const char* look) {
  rows.push_back({RowKind::Template, kSandwichTemplates, "", look});
  for (const char* part : kSandwichParts)
    rows.push_back({RowKind::TemplateChild, kSandwichTemplates, look, part});
  for (const char* state : kSandwichCursorStates)
    rows.push_back({RowKind::TemplateState, kSandwichTemplates, look, state});
  for (int32_t n = 1; n <= 3; ++n) {
    // Buttons run Sandwich1L, Sandwich1R up to Sandwich3R.
    for (const char* side : {"L", "R"}) {
      // The bare button name is used as a state name on the marker, while the path locates the
      // button under "Buttons".
      const char* button = numbered("Sandwich", n, side);
      const char* path = numbered("Buttons/Sandwich", n, side);
      rows.push_back({RowKind::TemplateChild, kSandwichTemplates, look, path});
      for (const char* state : {"Select", "UnSelect"})
        rows.push_back({RowKind::TemplateState, kSandwichTemplates, look, childState(path, state)});
      // The marker of the side moves to the button through its state's "Move" key frames.
      const char* marker = side[0] == 'L' ? "Cursor/Glass" : "Cursor/Fruit";
      // For n = 1 and side "L", this is the state on Cursor/Glass named after button Sandwich1L.
      const char* moving = childState(marker, button);
      rows.push_back({RowKind::TemplateState, kSandwichTemplates, look, moving});
      rows.push_back(
          {RowKind::TemplateAction, kSandwichTemplates, look, childState(moving, "Move")});
    }
  }
}

}  // namespace

// The machines, in the settings that have them: the parts their code binds in their templates.
void addMachineRows(std::vector<ContractRow>& rows) {
  // The super pad also needs the "SuperDance" record among the resource configs.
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
  // Only the action of the third button is listed, and only for the three-flavour panel.
  rows.push_back({RowKind::TemplateChild, kDrinksTemplates, "ActionPanel3", "Button3/Action"});
}

// The sandwich machines of the setting that has them: the parts, markers and states their code
// binds and starts by name, in every template the upgrade steps give them, and the record of
// their last step, which the level names itself.
void addSandwichRows(std::vector<ContractRow>& rows) {
  rows.push_back({RowKind::ConfigRecord, kLocationConfigsPath, "Location", "SandwichMachine3"});
  // Three main looks at 46 rows each and two partner looks at 45 each, with the record row, give
  // 229 rows.
  for (const char* look : kSandwichMainLooks) {
    addSandwichLookRows(rows, look);
    // The main machine of a pair is the one whose look has the wall board.
    rows.push_back({RowKind::TemplateChild, kSandwichTemplates, look, "Bg"});
  }
  for (const char* look : kSandwichPartnerLooks) addSandwichLookRows(rows, look);
}

// The files of settings 2 to 4, which the loading reads by the setting's number.
void addLaterSettingRows(std::vector<ContractRow>& rows) {
  // One file row per entry, the path repeated as the name.
  for (const char* f : kLaterSettingFiles) rows.push_back({RowKind::File, f, "", f});
}

}  // namespace content
}  // namespace plimova
