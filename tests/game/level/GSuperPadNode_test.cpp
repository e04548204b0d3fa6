/*
 * Exercises GSuperPadNode, a location where clients dance by pressing the lit button of a drawn
 * sequence, one button at a time. SuperPadTest loads object configurations with a SuperDance
 * resource, a CheckOut resource and an SpGirl client kind. It builds pad templates from node
 * subclasses that log their states and input, and binds a LoggedPad that takes two clients.
 * Clients from makeClient want the dance and then the checkout; entering the pad starts a game
 * whose expected indices click and play answer, while tickPad runs the wait for each button. The
 * tests then read the logs, cues, client counters and the shell's awards to see what the game did.
 */
#include "game/level/GSuperPadNode.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "engine/foundation/CRandom.h"
#include "engine/foundation/CScheduler.h"
#include "engine/scene/CEventNode.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "engine/widgets/TextNode.h"
#include "game/level/ClientConfig.h"
#include "game/level/ClientWishList.h"
#include "game/level/ClientsQueueEntry.h"
#include "game/level/GClientNode.h"
#include "game/level/LocationConfig.h"
#include "game/level/ObjectConfigurations.h"
#include "game/widgets/GEllipseSectorNode.h"
#include "tests/game/level/MachineTesting.h"
#include "tests/support/FakeContentManager.h"
#include "tests/support/LevelTesting.h"
#include "tests/support/RecordingSound.h"
#include "tests/support/SceneTesting.h"

namespace plimova {
namespace {

using testing::levelName;

// The registered text of a name id, for comparing with string literals.
std::string padText(int32_t name) {
  return yvo::NameRegistry::getName(name).c_str();
}

// A template part that notes every state set or started on it, as "set X" or "start X".
class PadStateLog : public yvo::BaseNode {
 public:
  using yvo::BaseNode::BaseNode;
  // Cloning as PadStateLog keeps the log on the copies the pad makes when it instantiates a
  // template.
  yvo::BaseNode* clone(yvo::BaseNode* parent, yvo::ISceneManager* manager) const override {
    return cloneAs<PadStateLog>(parent, manager);
  }
  void setState(int32_t id, yvo::StateFallback fallback) override {
    // Logged as "set X", apart from starts, so setOn can keep only what was set.
    log.push_back("set " + padText(id));
    yvo::BaseNode::setState(id, fallback);
  }
  void startState(int32_t id, yvo::StateFallback fallback, int32_t notify) override {
    // Logged as "start X"; indicatorLog drops the starts the row passes down and keeps those the
    // clicks cause.
    log.push_back("start " + padText(id));
    yvo::BaseNode::startState(id, fallback, notify);
  }
  std::vector<std::string> log;
};

// A button (or the panel) that notes its states and the input events offered to it.
class PadLoggedControl : public yvo::ControlNode {
 public:
  using yvo::ControlNode::ControlNode;
  // Cloned as its own kind, so the pad's copies of the panel and its buttons keep logging.
  yvo::BaseNode* clone(yvo::BaseNode* parent, yvo::ISceneManager* manager) const override {
    return cloneAs<PadLoggedControl>(parent, manager);
  }
  void setState(int32_t id, yvo::StateFallback fallback) override {
    states.push_back(padText(id));
    yvo::ControlNode::setState(id, fallback);
  }
  bool onEvent(yvo::CEvent* event) override {
    // Only input events are noted, by type id; every event still goes on to the control.
    if (event->isKindOf(yvo::CEventInput::kTypeId)) inputs.push_back(event->getTypeId());
    return yvo::ControlNode::onEvent(event);
  }
  std::vector<std::string> states;
  std::vector<int32_t> inputs;
};

// The pad with its own states noted.
class LoggedPad : public GSuperPadNode {
 public:
  using GSuperPadNode::GSuperPadNode;
  void setState(int32_t id, yvo::StateFallback fallback) override {
    // The pad's own states, such as MiniAppear, then the result, then MiniDisappear.
    states.push_back(padText(id));
    GSuperPadNode::setState(id, fallback);
  }
  std::vector<std::string> states;
};

// A client whose reactions, services and first aid are noted on their way to the real ones.
class PadClient : public GClientNode {
 public:
  using GClientNode::GClientNode;
  void playReaction(bool happy, bool hold) override {
    // Noted as "happy" or "unhappy", with " held" appended when hold is set.
    reactions.push_back(std::string(happy ? "happy" : "unhappy") + (hold ? " held" : ""));
    GClientNode::playReaction(happy, hold);
  }
  void startService(bool force, float speed) override {
    ++services;
    GClientNode::startService(force, speed);
  }
  void applyFirstAid() override {
    ++firstAids;
    GClientNode::applyFirstAid();
  }
  std::vector<std::string> reactions;
  int32_t services = 0;
  int32_t firstAids = 0;
};

// The cues whose starts the CueBoard counts.
const char* const kPadCues[] = {"SuperPadButtonClicked", "SuperPadFail", "ClientHappyW",
                                "ClientHeartPlus", "ClientSadW"};

// SuperDance carries a MoneyBoost of 20 and a HeartsBoost of 0.5. SpGirl starts with 3 hearts, and
// its SuperPadClicks of 2 applies to a client without a queue member. The dance's ServedBySelfTime
// of 1000 is what the purse tests wait through with 20 ms updates.
const char* const kPadObjects = R"(<ObjectConfigurations>
  <Resource><Name Value="SuperDance"/><MoneyBoost Value="20"/><HeartsBoost Value="0.5"/>
  </Resource>
  <Resource><Name Value="CheckOut"/><ItemType Value="6"/></Resource>
  <Client><Name Value="SpGirl"/><IsMan Value="0"/><InitialHearts Value="3"/>
    <SecondsPerHeartQueue Value="1000"/><SecondsPerHeartScene Value="1000"/>
    <SuperPadMinHearts Value="0"/><SuperPadClicks Value="2"/>
    <ResourceTimings>
      <Resource Name="SuperDance" ServedByStaffTime="0" ServedBySelfTime="1000"/>
      <Resource Name="CheckOut" ServedByStaffTime="500" ServedBySelfTime="0"/>
    </ResourceTimings></Client>
</ObjectConfigurations>)";

class SuperPadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    yvo::IXmlStreamReader* reader = yvo::testing::readerOnFirstElement(kPadObjects);
    // Objects are loaded before any client is made, since makeClient looks its kind up by name.
    rig_.objects->load(*reader);
    reader->release();
    rig_.level->setCuePlayer(cues_.player);
    rig_.addGroups();
    // The templates must exist before the pad is given its template name below.
    buildTemplates();
    padConfig_->name = levelName("SpPadKind");
    // At most two clients, as TakesClientsUpToItsServingLimitOnlyWithAConfiguration checks.
    padConfig_->maxServingClients = 2;
    // Added to the pad's position (100, 200), this puts a lone client at (110, 195).
    padConfig_->clientMountPoint = yvo::Vector2d(10.0f, -5.0f);
    padConfig_->actionClientMountPoint = yvo::Vector3d(4.0f, -9.0f, 0.0f);
    ProvidedResource dance;
    dance.resource = levelName("SuperDance");
    // The pad provides the dance that the clients wish for first.
    padConfig_->providedResources.append(dance);
    pad_ = rig_.add<LoggedPad>(rig_.locations, "SuperPad");
    pad_->setPosition(yvo::Vector3d(100.0f, 200.0f, 0.0f));
    pad_->setLocationConfig(padConfig_.get());
    pad_->setTemplateName(levelName("SpPadTemplate"));
    rig_.bind();
    pad_->setLevelScene(rig_.level);
    // A fixed seed makes the drawn button sequences the same on every run.
    rig_.level->getRandom()->seed(2024);
    // Drops the states logged while loading and binding, so each test sees only its own.
    forgetPlacesStates();
  }

  // The location's own states as its template loads and it binds ("Normal", "StopAction",
  // "RechargeEnded", passed on to the parts) are left behind: the tests look at the dance.
  void forgetPlacesStates() {
    pad_->states.clear();
    for (yvo::BaseNode* part :
         {pad_->getAnswersRow(), pad_->getLightsNode(), pad_->getPadsNode()}) {
      // Parts that a template lacks are null and skipped; those present are the PadStateLog nodes
      // from buildTemplates.
      if (part) static_cast<PadStateLog*>(part)->log.clear();
    }
  }
  // What was set on a part itself, without the states the pad passes down to it.
  static std::vector<std::string> setOn(yvo::BaseNode* part) {
    std::vector<std::string> set;
    for (const std::string& entry : static_cast<PadStateLog*>(part)->log) {
      // rfind at position 0 tests for the "set " prefix.
      if (entry.rfind("set ", 0) == 0) set.push_back(entry);
    }
    return set;
  }
  // scheduler_ is declared after rig_ and so is destroyed first; detaching it here leaves the
  // level no pointer to it.
  void TearDown() override { rig_.level->setSceneScheduler(nullptr); }

  // "SpPadTemplate": a panel of four buttons and the timer bar, six answer indicators, the
  // answers text, lights and pads. "SpBarePadTemplate": answers only, its text a plain node;
  // "SpEmptyPadTemplate": nothing.
  void buildTemplates() {
    // The template collection is owned through the manager, where the pad's template name is
    // looked up.
    rig_.manager.templates = yvo::RefPointer<yvo::TemplateCollectionNode>::adopt(
        new yvo::TemplateCollectionNode(rig_.context, nullptr, &rig_.manager));
    yvo::BaseNode* full = rig_.add(rig_.manager.templates.get(), "SpPadTemplate");
    // Progress sits in the panel but is a GEllipseSectorNode, not a control, so it becomes the
    // timer bar and not a button.
    yvo::BaseNode* panel = rig_.add<PadLoggedControl>(full, "Buttons");
    for (const char* button : {"Up", "Right", "Down", "Left"}) {
      rig_.add<PadLoggedControl>(panel, button);
    }
    rig_.add<GEllipseSectorNode>(panel, "Progress");
    yvo::BaseNode* answers = rig_.add<PadStateLog>(full, "Answers");
    for (const char* indicator : {"A1", "A2", "A3", "A4", "A5", "A6"}) {
      rig_.add<PadStateLog>(answers, indicator);
    }
    // A real TextNode here; the bare template's AnswersText is a PadStateLog, which the pad does
    // not take as its text.
    rig_.add<yvo::TextNode>(full, "AnswersText");
    rig_.add<PadStateLog>(full, "Lights");
    rig_.add<PadStateLog>(full, "Pads");
    rig_.add(rig_.manager.templates.get(), "SpEmptyPadTemplate");
    yvo::BaseNode* bare = rig_.add(rig_.manager.templates.get(), "SpBarePadTemplate");
    rig_.add<PadStateLog>(bare, "Answers");
    rig_.add<PadStateLog>(bare, "AnswersText");
    rig_.manager.templates->OnLoaded();
    rig_.manager.instantiates = true;
  }

  // Clients tick on the level's scheduler from now on.
  void useScheduler() {
    // The level takes both the scheduler and the manager, so clients and the pad's timers advance
    // with scheduler_->update.
    scheduler_ = yvo::RefPointer<yvo::CScheduler>::adopt(new yvo::CScheduler());
    rig_.level->setSceneScheduler(scheduler_.get());
    rig_.level->setSceneManager(&rig_.manager, rig_.level);
  }

  // A client wanting the super dance, then the checkout; clicks -1 gives it no queue member.
  PadClient* makeClient(const char* name, int32_t clicks) {
    // The wish tree holds two groups of one item each: SuperDance first, then CheckOut.
    auto tree = yvo::RefPointer<ClientWishList>::adopt(new ClientWishList());
    for (const char* wish : {"SuperDance", "CheckOut"}) {
      auto group = yvo::RefPointer<ClientWishList>::adopt(new ClientWishList());
      auto item = yvo::RefPointer<ClientWishList>::adopt(new ClientWishList());
      item->name = levelName(wish);
      group->addChild(item);
      tree->addChild(group);
    }
    ClientsQueueMember* record = nullptr;
    if (clicks >= 0) {
      // members_ is a deque, so emplace_back keeps earlier records at their addresses while
      // clients hold pointers to them.
      members_.emplace_back();
      members_.back().superPadClicks = clicks;
      record = &members_.back();
    }
    PadClient* client = rig_.add<PadClient>(rig_.characters, name);
    // record is null for clicks -1, which leaves the pad to use the kind's SuperPadClicks.
    client->setClientData(rig_.objects->findClient(levelName("SpGirl")), record, tree.get());
    client->setLevelScene(rig_.level);
    return client;
  }

  // One press and its finish on a button of the pad's panel, through the button's parents.
  void click(yvo::ControlNode* button) {
    auto pressed =
        yvo::RefPointer<yvo::CEventNodeClicked>::adopt(new yvo::CEventNodeClicked(button));
    // The press travels from the button up through its parents, which is how the panel and the pad
    // see it; finish then ends the press.
    button->handle(yvo::kDispatchSelfThenParent, pressed.get());
    finish(button);
  }
  void finish(yvo::ControlNode* button) {
    auto finished = yvo::RefPointer<yvo::CEventNodeClickFinishedNotify>::adopt(
        new yvo::CEventNodeClickFinishedNotify(button));
    button->handle(yvo::kDispatchSelfThenParent, finished.get());
  }
  // getExpected()[0] is the index of the lit button. wrongButton takes the next index and wraps
  // around, so lit 3 gives (3 + 1) % 4 = 0; it never equals the lit one.
  yvo::ControlNode* expectedButton() const { return pad_->getButtons()[pad_->getExpected()[0]]; }
  yvo::ControlNode* wrongButton() const {
    return pad_->getButtons()[(pad_->getExpected()[0] + 1) % pad_->getButtons().size()];
  }
  // 'c' clicks the lit button, 'w' another one.
  void play(const char* pattern) {
    // For example, "ccwc" clicks the lit button three times, with the third press on a wrong one.
    for (const char* p = pattern; *p; ++p) click(*p == 'c' ? expectedButton() : wrongButton());
  }

  // What the clicks started on an indicator: the states the row passes down are left out.
  std::vector<std::string> indicatorLog(uint32_t index) const {
    std::vector<std::string> started;
    for (const std::string& entry :
         static_cast<PadStateLog*>(pad_->getAnswersRow()->getChild(index))->log) {
      // Q and MiniAppear come from the row's own states, not from clicks.
      if (entry != "start Q" && entry != "start MiniAppear") started.push_back(entry);
    }
    return started;
  }
  const std::vector<std::string>& partLog(yvo::BaseNode* part) const {
    return static_cast<PadStateLog*>(part)->log;
  }
  int32_t angle2() const {
    // The end angle of the timer bar's sector, in degrees out of 360.
    return yvo::kind_cast<GEllipseSectorNode>(pad_->getTimerBar())->getAngle2();
  }
  int32_t awardCalls() const {
    int32_t n = 0;
    // Counts the shell's award calls for index 12, the award these tests check.
    for (const auto& award : rig_.shell.awards) n += award.index == 12 ? 1 : 0;
    return n;
  }
  void tickPad(int32_t count, uint32_t elapsed) {
    for (int32_t i = 0; i < count; ++i) pad_->OnUpdate(elapsed);
  }

  // Counts the starts of each cue named in kPadCues.
  yvo::testing::CueBoard cues_{{std::begin(kPadCues), std::end(kPadCues)}};
  testing::LevelSceneRig rig_;
  yvo::RefPointer<LocationConfig> padConfig_ =
      yvo::RefPointer<LocationConfig>::adopt(new LocationConfig());
  LoggedPad* pad_ = nullptr;
  std::deque<ClientsQueueMember> members_;
  yvo::RefPointer<yvo::CScheduler> scheduler_;
};

TEST_F(SuperPadTest, IsTheMiniGameLocationOfItsOwnKind) {
  // The type id and each id in the kind chain are checked as plain numbers; 1152 is an id the pad
  // is not a kind of.
  EXPECT_EQ(pad_->getTypeId(), 1159);
  for (int32_t kind : {1159, 1151, 1146, 5, 0}) {
    EXPECT_TRUE(pad_->isKindOf(kind)) << kind;
  }
  EXPECT_FALSE(pad_->isKindOf(1152));
  EXPECT_EQ(pad_->getClassName(), yvo::WString(u"GSuperPadNode"));
  EXPECT_TRUE(pad_->isMiniGamePlace());
}

TEST_F(SuperPadTest, TheTemplateGivesThePanelItsControlButtonsAndTheNamedParts) {
  ASSERT_NE(pad_->getButtonsPanel(), nullptr);
  std::vector<std::string> buttons;
  // getButtons lists only the control children of the panel, in template order.
  for (yvo::ControlNode* button : pad_->getButtons()) buttons.push_back(padText(button->getName()));
  // The timer bar in the panel is no control, so no button.
  EXPECT_EQ(buttons, (std::vector<std::string>{"Up", "Right", "Down", "Left"}));
  ASSERT_NE(pad_->getTimerBar(), nullptr);
  EXPECT_EQ(padText(pad_->getTimerBar()->getName()), "Progress");
  EXPECT_EQ(pad_->getAnswersRow()->getChildCount(), 6u);
  EXPECT_NE(pad_->getAnswersText(), nullptr);
  EXPECT_EQ(padText(pad_->getLightsNode()->getName()), "Lights");
  EXPECT_EQ(padText(pad_->getPadsNode()->getName()), "Pads");
  for (yvo::BaseNode* part :
       {pad_->getButtonsPanel(), pad_->getAnswersRow(), pad_->getLightsNode()})
    EXPECT_TRUE(pad_->getTemplateRoot()->isAncestorOf(part));

  // Another template replaces every link: no panel, and a text part that is not a text.
  pad_->setTemplateName(levelName("SpBarePadTemplate"));
  EXPECT_EQ(pad_->getButtonsPanel(), nullptr);
  EXPECT_TRUE(pad_->getButtons().empty());
  EXPECT_EQ(pad_->getTimerBar(), nullptr);
  // AnswersText in the bare template is a PadStateLog, so there is no text link.
  EXPECT_EQ(pad_->getAnswersText(), nullptr);
  EXPECT_EQ(pad_->getLightsNode(), nullptr);
  EXPECT_EQ(pad_->getPadsNode(), nullptr);
  // The answers row is still found, and it sits under the new template root.
  ASSERT_NE(pad_->getAnswersRow(), nullptr);
  EXPECT_TRUE(pad_->getTemplateRoot()->isAncestorOf(pad_->getAnswersRow()));
}

TEST_F(SuperPadTest, ACloneLinksItsOwnCopiesOfTheParts) {
  // The clone is owned here; each of its links points into its own copy of the template.
  auto copy = yvo::RefPointer<yvo::BaseNode>::adopt(pad_->clone(nullptr, &rig_.manager));
  auto* clone = yvo::kind_cast<GSuperPadNode>(copy.get());
  ASSERT_NE(clone, nullptr);
  ASSERT_EQ(clone->getButtons().size(), 4u);
  EXPECT_NE(clone->getButtons()[0], pad_->getButtons()[0]);
  EXPECT_TRUE(clone->getTemplateRoot()->isAncestorOf(clone->getButtons()[0]));
  EXPECT_TRUE(clone->getTemplateRoot()->isAncestorOf(clone->getAnswersRow()));
}

TEST_F(SuperPadTest, FourButtonsAndSixClicksAskForEachButtonAtMostTwice) {
  PadClient* client = makeClient("Sp1", 6);
  // The level's own generator, seeded, draws the buttons.
  rig_.level->getRandom()->seed(13);
  client->enterLocation(pad_);
  EXPECT_EQ(std::vector<int32_t>(pad_->getExpected().begin(), pad_->getExpected().end()),
            (std::vector<int32_t>{2, 2, 3, 3}));
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    PadClient* next = makeClient("SpSeed", 6);
    // The previous client leaves first, so the next one starts a new game instead of dancing
    // along.
    client->enterLocation(nullptr);
    rig_.level->getRandom()->seed(seed);
    next->enterLocation(pad_);
    ASSERT_EQ(pad_->getExpected().size(), 4u);
    std::map<int32_t, int32_t> uses;
    for (int32_t index : pad_->getExpected()) {
      EXPECT_GE(index, 0);
      EXPECT_LT(index, 4);
      // No button is drawn more than twice in any of the forty seeded sequences.
      EXPECT_LE(++uses[index], 2);
    }
    client = next;
  }
}

TEST_F(SuperPadTest, TheFirstClientStartsTheGameWithTheFirstButtonLit) {
  PadClient* client = makeClient("Sp1", 3);
  client->enterLocation(pad_);
  ASSERT_EQ(pad_->getExpected().size(), 3u);
  EXPECT_EQ(client->getState(), kClientAtLocation);
  // A running game holds its client, so nobody waits on the release list.
  EXPECT_TRUE(pad_->getReleaseList().empty());
  ASSERT_FALSE(partLog(pad_->getAnswersRow()).empty());
  EXPECT_EQ(partLog(pad_->getAnswersRow())[0], "set Q");
  EXPECT_EQ(pad_->states, (std::vector<std::string>{"MiniAppear"}));
  EXPECT_TRUE(pad_->getButtonsPanel()->isVisible());
  for (uint32_t i = 0; i < 4; ++i) {
    auto* button = static_cast<PadLoggedControl*>(pad_->getButtons()[i]);
    const bool lit = static_cast<int32_t>(i) == pad_->getExpected()[0];
    ASSERT_FALSE(button->states.empty());
    // Only the lit button is made active, and all four stay enabled.
    EXPECT_EQ(button->states[0], lit ? "MakeActive" : "MakeNormal");
    EXPECT_TRUE(button->getEnabled());
  }
  // 5000 is the wait for each button when the level sets none.
  EXPECT_EQ(pad_->getTimeLeft(), 5000);
  // The dancing client cannot be hit while its game runs.
  EXPECT_FALSE(client->canBeHit());
  EXPECT_EQ(pad_->getServiceQuality(), 1.0f);
}

TEST_F(SuperPadTest, TheLevelsClickWaitTimesEachButton) {
  rig_.config->superDanceClickWaitTime = 1200;
  makeClient("Sp1", 3)->enterLocation(pad_);
  EXPECT_EQ(pad_->getTimeLeft(), 1200);
  // After 10 ticks of 30 ms, 300 ms of the 1200 have passed; the correct click restarts the wait
  // in full.
  tickPad(10, 30);
  click(expectedButton());
  EXPECT_EQ(pad_->getTimeLeft(), 1200);
}

TEST_F(SuperPadTest, CorrectClicksMarkTheDirectionLettersAndAlwaysSound) {
  makeClient("Sp1", 4)->enterLocation(pad_);
  const std::vector<int32_t> expected(pad_->getExpected().begin(), pad_->getExpected().end());
  const char* const letters[] = {"U", "R", "D", "L"};
  play("cccc");
  for (uint32_t k = 0; k < 4; ++k) {
    // Indicator k shows the letter of the k-th expected button, U, R, D or L by its index, and
    // then appears.
    EXPECT_EQ(indicatorLog(k), (std::vector<std::string>{
                                   std::string("start ") + letters[expected[k]], "start Appear"}));
  }
  EXPECT_TRUE(indicatorLog(4).empty());
  // The click cue sounds for each correct click.
  EXPECT_EQ(cues_.starts("SuperPadButtonClicked"), 4);
  EXPECT_EQ(pad_->getCorrectClicks(), 4);
  EXPECT_EQ(pad_->getClicksMade(), 4);
}

TEST_F(SuperPadTest, OnlyWrongClicksFailAtTheLastButton) {
  PadClient* client = makeClient("Sp1", 4);
  client->enterLocation(pad_);
  const float hearts = client->getHearts();
  play("www");
  // Each wrong click still uses up a button: four become one, and nobody reacts yet.
  EXPECT_EQ(pad_->getExpected().size(), 1u);
  EXPECT_TRUE(client->reactions.empty());
  for (uint32_t k = 0; k < 3; ++k) {
    EXPECT_EQ(indicatorLog(k), (std::vector<std::string>{"start W"}));
  }
  play("w");
  EXPECT_TRUE(pad_->getExpected().empty());
  EXPECT_EQ(indicatorLog(3), (std::vector<std::string>{"start W"}));
  // The fail cue sounds once for each of the four wrong clicks.
  EXPECT_EQ(cues_.starts("SuperPadFail"), 4);
  // Not served: a heart less, the wishes dropped up to the checkout, hittable again.
  EXPECT_EQ(client->reactions, (std::vector<std::string>{"unhappy held"}));
  EXPECT_EQ(client->getHearts(), hearts - 1.0f);
  EXPECT_EQ(client->firstAids, 1);
  EXPECT_EQ(client->services, 0);
  ASSERT_NE(client->getWantedResource(), nullptr);
  EXPECT_EQ(client->getWantedResource()->name, levelName("CheckOut"));
  EXPECT_TRUE(client->canBeHit());
  // The pad's middle state is the count of correct clicks, here 0, between MiniAppear and
  // MiniDisappear.
  EXPECT_EQ(pad_->states, (std::vector<std::string>{"MiniAppear", "0", "MiniDisappear"}));
  // No correct clicks out of 4 give a quality of 0.
  EXPECT_EQ(pad_->getServiceQuality(), 0.0f);
  // Clicks after the end count nothing.
  click(pad_->getButtons()[0]);
  EXPECT_EQ(pad_->getClicksMade(), 4);
}

TEST_F(SuperPadTest, AMissedButtonCountsAsAWrongClickAfterTheWholeWait) {
  makeClient("Sp1", 3)->enterLocation(pad_);
  // 250 ticks of 20 ms use up the 5000 ms wait exactly; reaching zero does not yet count a click.
  tickPad(250, 20);
  EXPECT_EQ(pad_->getTimeLeft(), 0);
  EXPECT_EQ(pad_->getClicksMade(), 0);
  EXPECT_TRUE(indicatorLog(0).empty());
  // The next tick counts the missed button as wrong, marks it W and restarts the wait at 5000.
  tickPad(1, 20);
  EXPECT_EQ(indicatorLog(0), (std::vector<std::string>{"start W"}));
  EXPECT_EQ(pad_->getClicksMade(), 1);
  EXPECT_EQ(pad_->getCorrectClicks(), 0);
  EXPECT_EQ(pad_->getExpected().size(), 2u);
  EXPECT_EQ(pad_->getTimeLeft(), 5000);
}

TEST_F(SuperPadTest, ClicksBeyondTheIndicatorRowAreCountedUnmarked) {
  makeClient("Sp1", 3)->enterLocation(pad_);
  // Even values of i are correct clicks, so 0, 2, 4 and 6 give 4 correct out of 7. The row has six
  // indicators, so the seventh click marks nothing, while the sixth (i = 5) marks W.
  for (int32_t i = 0; i < 7; ++i) pad_->registerClick(i % 2 == 0);
  EXPECT_EQ(pad_->getClicksMade(), 7);
  EXPECT_EQ(pad_->getCorrectClicks(), 4);
  EXPECT_EQ(indicatorLog(5), (std::vector<std::string>{"start W"}));
  // Without an answers row nothing is marked at all.
  pad_->setTemplateName(levelName("SpEmptyPadTemplate"));
  ASSERT_EQ(pad_->getAnswersRow(), nullptr);
  pad_->registerClick(true);
  pad_->registerClick(false);
  // Both clicks are still counted: 7 + 2 = 9.
  EXPECT_EQ(pad_->getClicksMade(), 9);
}

TEST_F(SuperPadTest, TheTimerBarGrowsWithTheTimeSpentOnTheButton) {
  makeClient("Sp1", 3)->enterLocation(pad_);
  tickPad(42, 30);
  // 42 ticks of 30 ms are 1260 ms, leaving 5000 - 1260 = 3740; 1260 / 5000 x 360 = 90.72, shown as
  // 91.
  EXPECT_EQ(pad_->getTimeLeft(), 3740);
  auto* bar = yvo::kind_cast<GEllipseSectorNode>(pad_->getTimerBar());
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->getAngle1(), 0);
  EXPECT_EQ(angle2(), 91);
  tickPad(124, 30);
  // 166 ticks are 4980 ms: 4980 / 5000 x 360 = 358.56, shown as 359.
  EXPECT_EQ(angle2(), 359);
  // Past the wait the sector stays full until the next button restarts it.
  tickPad(1, 30);
  EXPECT_EQ(angle2(), 360);
  tickPad(1, 30);
  // The tick after that counts the missed button and starts the next one, so the sector starts
  // over at 2.
  EXPECT_EQ(angle2(), 2);
}

TEST_F(SuperPadTest, ExactlyThreeCorrectClicksUnlockTheAwardOnce) {
  // The shell reports every award as unlocked, so the unlock event is sent as well.
  rig_.shell.unlockAll = true;
  struct Case {
    int32_t clicks;
    const char* pattern;
    bool award;
  };
  // The award needs exactly three correct clicks, whatever the sequence length: ccwc earns it,
  // while cccc (four) and wcc (two) do not, though every dance is served.
  const Case cases[] = {{3, "ccc", true}, {4, "ccwc", true}, {4, "cccc", false}, {3, "wcc", false}};
  GClientNode* previous = nullptr;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    // The previous dancer leaves, so this client starts a game of its own.
    if (previous) previous->enterLocation(nullptr);
    rig_.shell.awards.clear();
    rig_.parent.sent.clear();
    PadClient* client = makeClient("SpAward", c.clicks);
    client->enterLocation(pad_);
    play(c.pattern);
    EXPECT_TRUE(pad_->getExpected().empty());
    EXPECT_EQ(client->services, 1);
    EXPECT_EQ(awardCalls(), c.award ? 1 : 0);
    if (c.award) {
      EXPECT_EQ(rig_.shell.awards.back().value, 1);
    }
    ASSERT_EQ(rig_.parent.count(GEventAwardUnlocked::kTypeId), c.award ? 1 : 0);
    if (c.award) {
      auto* award = static_cast<GEventAwardUnlocked*>(rig_.parent.sent.back().get());
      EXPECT_EQ(award->awardIndex, 12);
    }
    previous = client;
  }
}

TEST_F(SuperPadTest, AnAwardTheRecordDoesNotUnlockSendsNothing) {
  // Here the shell does not unlock the award: it is asked once, but no GEventAwardUnlocked goes to
  // the parent.
  makeClient("Sp1", 3)->enterLocation(pad_);
  play("ccc");
  EXPECT_EQ(awardCalls(), 1);
  EXPECT_EQ(rig_.parent.count(GEventAwardUnlocked::kTypeId), 0);
}

TEST_F(SuperPadTest, AFinishedDanceServesTheClientAndTheShareOfCorrectClicksScalesItsMoney) {
  // The dance's self-service runs on the scheduler, so the purse fills only as scheduler_ updates.
  useScheduler();
  PadClient* client = makeClient("Sp1", 4);
  client->enterLocation(pad_);
  const float hearts = client->getHearts();
  play("ccwc");
  // The service starting plays the pad's action, before the result shows.
  EXPECT_EQ(pad_->states, (std::vector<std::string>{"MiniAppear", "Action", "3", "MiniDisappear"}));
  EXPECT_EQ(pad_->getState(), kLocationInUse);
  // The lights and pads are set to Action as the pad turns in use.
  EXPECT_EQ(setOn(pad_->getLightsNode()), (std::vector<std::string>{"set Action"}));
  EXPECT_EQ(setOn(pad_->getPadsNode()), (std::vector<std::string>{"set Action"}));
  EXPECT_EQ(client->reactions, (std::vector<std::string>{"happy held"}));
  EXPECT_EQ(client->services, 1);
  EXPECT_EQ(client->getState(), kClientSelfServing);
  EXPECT_FALSE(client->canBeHit());
  // The super dance's hearts boost of 0.5, kept below the half heart.
  EXPECT_EQ(client->getHearts(), hearts + 0.499f);
  // Three correct clicks out of four: 3 / 4 = 0.75.
  EXPECT_EQ(pad_->getServiceQuality(), 0.75f);
  // Up to 60 updates of 20 ms, 1200 ms in all, wait for the purse to be paid.
  for (int32_t i = 0; i < 60 && client->getPurse() == 0.0f; ++i) scheduler_->update(20);
  // 20 of "MoneyBoost" times three correct clicks of four.
  EXPECT_EQ(client->getPurse(), 15.0f);
}

TEST_F(SuperPadTest, TwoClientsStandLeftAndRightOfTheMountPoint) {
  PadClient* first = makeClient("Sp1", 3);
  PadClient* second = makeClient("Sp2", 3);
  first->enterLocation(pad_);
  // Alone, the client stands at the pad's (100, 200) plus the mount point (10, -5).
  EXPECT_EQ(first->getPosition().x, 110.0f);
  EXPECT_EQ(first->getPosition().y, 195.0f);
  EXPECT_EQ(pad_->getActionClientMountPoint(first).x, 4.0f);
  second->enterLocation(pad_);
  // With two clients, each moves 30 from the middle at 110, to 80 and 140. The mount points shift
  // the same way: 10 - 30 = -20 and 10 + 30 = 40, 4 - 30 = -26 and 4 + 30 = 34, while y keeps -9.
  EXPECT_EQ(first->getPosition().x, 80.0f);
  EXPECT_EQ(second->getPosition().x, 140.0f);
  EXPECT_EQ(second->getPosition().y, 195.0f);
  EXPECT_EQ(pad_->getClientMountPoint(first).x, -20.0f);
  EXPECT_EQ(pad_->getClientMountPoint(second).x, 40.0f);
  EXPECT_EQ(pad_->getActionClientMountPoint(first).x, -26.0f);
  EXPECT_EQ(pad_->getActionClientMountPoint(second).x, 34.0f);
  EXPECT_EQ(pad_->getActionClientMountPoint(second).y, -9.0f);
  // The one left behind goes back to the middle.
  first->enterLocation(nullptr);
  EXPECT_EQ(second->getPosition().x, 110.0f);
}

TEST_F(SuperPadTest, AClientJoiningARunningDanceIsServedWithTheFirst) {
  PadClient* first = makeClient("Sp1", 2);
  PadClient* second = makeClient("Sp2", 4);
  first->enterLocation(pad_);
  second->enterLocation(pad_);
  // The second dances along: no game of its own, nothing to release.
  EXPECT_EQ(pad_->getExpected().size(), 2u);
  EXPECT_TRUE(pad_->getReleaseList().empty());
  play("c");
  // The next button lit makes every dancer unhittable.
  EXPECT_FALSE(second->canBeHit());
  play("c");
  // Finishing the game serves every dancer on the pad.
  EXPECT_EQ(first->services, 1);
  EXPECT_EQ(second->services, 1);
  EXPECT_EQ(second->reactions, (std::vector<std::string>{"happy held"}));
}

TEST_F(SuperPadTest, AClientArrivingAfterTheEndIsServedAtTheNextUpdate) {
  PadClient* first = makeClient("Sp1", 1);
  first->enterLocation(pad_);
  play("c");
  PadClient* second = makeClient("Sp2", 4);
  second->enterLocation(pad_);
  EXPECT_TRUE(pad_->getExpected().empty());
  // The game is over, so the newcomer waits on the release list for the pad's next update.
  ASSERT_EQ(pad_->getReleaseList().size(), 1u);
  EXPECT_EQ(second->services, 0);
  pad_->OnUpdate(30);
  EXPECT_TRUE(pad_->getReleaseList().empty());
  EXPECT_EQ(second->services, 1);
  EXPECT_EQ(second->reactions, (std::vector<std::string>{"happy held"}));
  EXPECT_FALSE(second->canBeHit());
  EXPECT_EQ(first->services, 1);
}

TEST_F(SuperPadTest, APadWithoutPanelReleasesItsClientsAndRatesTheServiceFull) {
  pad_->setTemplateName(levelName("SpBarePadTemplate"));
  forgetPlacesStates();
  PadClient* client = makeClient("Sp1", 3);
  client->enterLocation(pad_);
  // With no panel there is no game: the client goes straight to the release list, and the pad sets
  // no state.
  EXPECT_TRUE(pad_->getExpected().empty());
  EXPECT_TRUE(pad_->states.empty());
  ASSERT_EQ(pad_->getReleaseList().size(), 1u);
  pad_->OnUpdate(30);
  EXPECT_EQ(client->services, 1);
  // No click was made: the order is paid in full.
  EXPECT_EQ(pad_->getClicksMade(), 0);
  EXPECT_EQ(pad_->getServiceQuality(), 1.0f);
}

TEST_F(SuperPadTest, AClientAskingForNoClickIsReleasedInsteadOfWaitingForever) {
  PadClient* client = makeClient("Sp1", 0);
  client->enterLocation(pad_);
  // Zero clicks draw an empty sequence, which clicking could never finish, so the client is
  // released.
  EXPECT_TRUE(pad_->getExpected().empty());
  ASSERT_EQ(pad_->getReleaseList().size(), 1u);
  pad_->OnUpdate(30);
  EXPECT_EQ(client->services, 1);
}

TEST_F(SuperPadTest, AClientRestoredWithoutQueueMemberTakesItsKindsClicks) {
  // The kind asks for 2 clicks; the pad has 4 buttons.
  PadClient* client = makeClient("Sp1", -1);
  ASSERT_EQ(client->getQueueRecord(), nullptr);
  client->enterLocation(pad_);
  // Two buttons, from SpGirl's SuperPadClicks of 2.
  EXPECT_EQ(pad_->getExpected().size(), 2u);
}

TEST_F(SuperPadTest, AClientLeavingThePadLeavesTheReleaseList) {
  pad_->setTemplateName(levelName("SpBarePadTemplate"));
  PadClient* client = makeClient("Sp1", 3);
  client->enterLocation(pad_);
  ASSERT_EQ(pad_->getReleaseList().size(), 1u);
  client->enterLocation(nullptr);
  // Leaving takes the client off the list, so the next update serves nobody.
  EXPECT_TRUE(pad_->getReleaseList().empty());
  pad_->OnUpdate(30);
  EXPECT_EQ(client->services, 0);
}

TEST_F(SuperPadTest, ADayResetLeavesNoReleasedClientBehind) {
  useScheduler();
  pad_->setTemplateName(levelName("SpBarePadTemplate"));
  makeClient("Sp1", 3)->enterLocation(pad_);
  makeClient("Sp2", 3)->enterLocation(pad_);
  ASSERT_EQ(pad_->getReleaseList().size(), 2u);
  // The reset destroys the clients while both wait on the release list.
  rig_.level->resetLevel(true);
  // The scheduler lets go of the destroyed clients' callbacks.
  scheduler_->update(20);
  EXPECT_EQ(rig_.characters->getChildCount(), 0u);
  EXPECT_TRUE(pad_->getReleaseList().empty());
  EXPECT_EQ(pad_->getClientCount(), 0);
  // The update must find an empty list and touch no destroyed client.
  pad_->OnUpdate(30);
}

TEST_F(SuperPadTest, TheLastClientLeavingARunningDanceFailsIt) {
  PadClient* client = makeClient("Sp1", 4);
  client->enterLocation(pad_);
  play("c");
  client->enterLocation(nullptr);
  EXPECT_TRUE(pad_->getExpected().empty());
  // The dance ends at once, showing its one correct click.
  EXPECT_EQ(pad_->states, (std::vector<std::string>{"MiniAppear", "1", "MiniDisappear"}));
  // It had left: it is neither served nor punished.
  EXPECT_TRUE(client->reactions.empty());
  EXPECT_EQ(client->firstAids, 0);
  // 6000 ms pass, beyond the 5000 wait, yet no missed click is counted after the end.
  tickPad(200, 30);
  EXPECT_EQ(pad_->getClicksMade(), 1);
}

TEST_F(SuperPadTest, TakesClientsUpToItsServingLimitOnlyWithAConfiguration) {
  // A null client is enough to check the count against maxServingClients of 2.
  EXPECT_TRUE(pad_->canAcceptClient(nullptr));
  makeClient("Sp1", 3)->enterLocation(pad_);
  EXPECT_TRUE(pad_->canAcceptClient(nullptr));
  makeClient("Sp2", 3)->enterLocation(pad_);
  EXPECT_FALSE(pad_->canAcceptClient(nullptr));
  LoggedPad* bare = rig_.add<LoggedPad>(rig_.locations, "NoConfig");
  // A pad without a LocationConfig takes nobody.
  EXPECT_FALSE(bare->canAcceptClient(nullptr));
}

TEST_F(SuperPadTest, ReadyAndInUseDriveTheLightsAndPads) {
  struct Case {
    int32_t state;
    const char* lights;
    const char* pads;
  };
  // Ready sets Idle on the lights and Off on the pads, in use sets Action on both, and
  // NeedsRecharge sets nothing on either.
  const Case cases[] = {{kLocationReady, "set Idle", "set Off"},
                        {kLocationInUse, "set Action", "set Action"},
                        {kLocationNeedsRecharge, nullptr, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    forgetPlacesStates();
    pad_->setLocationState(c.state);
    EXPECT_EQ(pad_->getState(), c.state);
    EXPECT_EQ(setOn(pad_->getLightsNode()),
              c.lights ? std::vector<std::string>{c.lights} : std::vector<std::string>{});
    EXPECT_EQ(setOn(pad_->getPadsNode()),
              c.pads ? std::vector<std::string>{c.pads} : std::vector<std::string>{});
  }
  // Without the parts the state still changes.
  pad_->setTemplateName(levelName("SpBarePadTemplate"));
  pad_->setLocationState(kLocationReady);
  EXPECT_EQ(pad_->getState(), kLocationReady);
}

TEST_F(SuperPadTest, InputReachesThePanelOnlyWhileThePadIsEnabledAndVisible) {
  auto* panel = static_cast<PadLoggedControl*>(pad_->getButtonsPanel());
  auto move =
      yvo::RefPointer<yvo::CEventInputMouseMove>::adopt(new yvo::CEventInputMouseMove(5, 5));
  pad_->sendToChildren(yvo::kDispatchSelfThenChildren, move.get());
  // The first move reaches the panel; the disabled pad and then the hidden pad each keep the next
  // move from it.
  EXPECT_EQ(panel->inputs, (std::vector<int32_t>{yvo::CEventInputMouseMove::kTypeId}));
  pad_->setEnabled(false);
  pad_->sendToChildren(yvo::kDispatchSelfThenChildren, move.get());
  pad_->setEnabled(true);
  pad_->setVisible(false);
  pad_->sendToChildren(yvo::kDispatchSelfThenChildren, move.get());
  EXPECT_EQ(panel->inputs.size(), 1u);
}

TEST_F(SuperPadTest, OnlyPressesOnPanelButtonsCount) {
  makeClient("Sp1", 3)->enterLocation(pad_);
  auto onPad = yvo::RefPointer<yvo::CEventNodeClicked>::adopt(new yvo::CEventNodeClicked(pad_));
  // A press on the pad itself is not handled and counts nothing.
  EXPECT_FALSE(pad_->OnNodeClicked(onPad.get()));
  auto onTimer = yvo::RefPointer<yvo::CEventNodeClicked>::adopt(
      new yvo::CEventNodeClicked(pad_->getTimerBar()));
  // The timer bar sits in the panel but is no button: a wrong click.
  EXPECT_TRUE(pad_->OnNodeClicked(onTimer.get()));
  EXPECT_EQ(pad_->getClicksMade(), 1);
  EXPECT_EQ(pad_->getCorrectClicks(), 0);
}

TEST_F(SuperPadTest, EachButtonTakesOnePressAndOneAdvance) {
  makeClient("Sp1", 3)->enterLocation(pad_);
  yvo::ControlNode* lit = expectedButton();
  auto pressed = yvo::RefPointer<yvo::CEventNodeClicked>::adopt(new yvo::CEventNodeClicked(lit));
  // Only the press, with no finish: the click is counted and stays pending.
  lit->handle(yvo::kDispatchSelfThenParent, pressed.get());
  EXPECT_TRUE(pad_->isClickPending());
  // A second button pressed before the first press has ended answers nothing.
  auto other =
      yvo::RefPointer<yvo::CEventNodeClicked>::adopt(new yvo::CEventNodeClicked(wrongButton()));
  wrongButton()->handle(yvo::kDispatchSelfThenParent, other.get());
  EXPECT_EQ(pad_->getClicksMade(), 1);
  // The wait runs out before the press ends: the answered button moves on once, unmarked.
  tickPad(167, 30);
  EXPECT_EQ(pad_->getExpected().size(), 2u);
  EXPECT_EQ(pad_->getClicksMade(), 1);
  // The pending press still counts as the one correct click.
  EXPECT_EQ(pad_->getCorrectClicks(), 1);
  EXPECT_EQ(indicatorLog(1), std::vector<std::string>{});
  // Its late finish changes nothing.
  finish(lit);
  EXPECT_EQ(pad_->getExpected().size(), 2u);
  EXPECT_FALSE(pad_->isClickPending());
}

TEST_F(SuperPadTest, NothingRunsWhileTheDayClockIsStopped) {
  makeClient("Sp1", 3)->enterLocation(pad_);
  rig_.level->setDayClockStopped(true);
  // 9000 ms pass with the clock stopped, and neither the wait nor the clicks move.
  tickPad(300, 30);
  EXPECT_EQ(pad_->getTimeLeft(), 5000);
  EXPECT_EQ(pad_->getClicksMade(), 0);
  rig_.level->setDayClockStopped(false);
  EXPECT_TRUE(pad_->OnUpdate(30));
  // Once restarted, one tick of 30 takes the wait from 5000 to 4970.
  EXPECT_EQ(pad_->getTimeLeft(), 4970);
}

TEST_F(SuperPadTest, ADancerWhoseDanceIsOverCanBePickedUpAgain) {
  useScheduler();
  pad_->setLevelScene(rig_.level);
  PadClient* client = makeClient("Sp1", 4);
  client->enterLocation(pad_);
  play("ccwc");
  EXPECT_FALSE(client->canBeHit());
  // Up to 100 updates of 20 ms wait for the dance's self-service to send the client to check out.
  for (int32_t i = 0; i < 100 && client->getState() != kClientCheckingOut; ++i) {
    scheduler_->update(20);
  }
  ASSERT_EQ(client->getState(), kClientCheckingOut);
  ASSERT_EQ(pad_->getState(), kLocationReady);
  // The pad's next tick.
  scheduler_->update(40);
  EXPECT_TRUE(client->canBeHit());
}

TEST_F(SuperPadTest, ADancerPaysTheHeroineAtCheckOutAndMayLeaveThePadDirty) {
  useScheduler();
  // Bound again now that the level has its scheduler: the pad's timer runs on it.
  pad_->setLevelScene(rig_.level);
  EXPECT_EQ(pad_->getState(), kLocationReady);
  // A dirty chance of 1 turns the pad dirty on every use.
  padConfig_->dirtyProbability = 1.0f;
  padConfig_->staffRechargeTime = 60;
  padConfig_->selfRechargeTime = 90;
  GHeroNode* hero = testing::addTwoHandedHero(rig_, {"CheckOut"});
  ASSERT_NE(hero, nullptr);
  PadClient* client = makeClient("Sp1", 4);
  // Kept to be looked at after it has left the level.
  const auto kept = yvo::RefPointer<PadClient>::retain(client);
  client->enterLocation(pad_);
  scheduler_->update(1000);
  // One 1000 ms update of the scheduler runs the pad's timer: 5000 - 1000 = 4000.
  EXPECT_EQ(pad_->getTimeLeft(), 4000);
  play("ccwc");
  for (int32_t i = 0; i < 100 && client->getState() != kClientCheckingOut; ++i) {
    scheduler_->update(20);
  }
  ASSERT_EQ(client->getState(), kClientCheckingOut);
  // A MoneyBoost of 20 times 3 of 4 correct clicks gives 15.
  EXPECT_EQ(client->getPurse(), 15.0f);
  // The dance was used up at the pad, which is ready again but turned dirty.
  EXPECT_EQ(pad_->getState(), kLocationReady);
  EXPECT_TRUE(pad_->isDirty());

  // A click on the pad sends her to check the dancer out.
  auto clicked = yvo::RefPointer<yvo::CEventNodeClickFinishedNotify>::adopt(
      new yvo::CEventNodeClickFinishedNotify(pad_));
  // A finished click on the pad queues one serve visit for the heroine.
  pad_->handle(yvo::kDispatchSelfThenParent, clicked.get());
  ASSERT_EQ(hero->getVisits().size(), 1u);
  EXPECT_EQ(hero->getVisits()[0].action, kStaffActionServe);
  const float hearts = client->getHearts();
  for (int32_t i = 0; i < 200 && !hero->getVisits().empty(); ++i) scheduler_->update(20);
  std::vector<float> paid;
  for (const auto& event : rig_.manager.posted) {
    // Only money texts in slot 0 count as the payment.
    if (auto* text = yvo::kind_cast<GEventMoneyText>(event.get())) {
      if (text->moneySlot == 0) paid.push_back(text->amount);
    }
  }
  // The purse of 15 by the hearts left: 15 / 5 x (3 + 1).
  ASSERT_GE(hearts, 3.0f);
  ASSERT_LT(hearts, 4.0f);
  EXPECT_EQ(paid, (std::vector<float>{12.0f}));
  EXPECT_EQ(client->getState(), kClientLeaving);

  // The last one gone, the dirty pad waits for cleaning.
  for (int32_t i = 0; i < 200 && pad_->getClientCount() > 0; ++i) scheduler_->update(20);
  // With its last client gone, the dirty pad turns to NeedsRecharge, and the next click queues a
  // recharge visit instead.
  EXPECT_EQ(pad_->getState(), kLocationNeedsRecharge);
  pad_->handle(yvo::kDispatchSelfThenParent, clicked.get());
  ASSERT_EQ(hero->getVisits().size(), 1u);
  EXPECT_EQ(hero->getVisits()[0].action, kStaffActionRecharge);
  for (int32_t i = 0; i < 200 && pad_->getState() != kLocationReady; ++i) scheduler_->update(20);
  EXPECT_EQ(pad_->getState(), kLocationReady);
  EXPECT_FALSE(pad_->isDirty());
  // Cleaning leaves Garbage in her first hand and the second one empty.
  EXPECT_EQ(testing::handNames(hero), (std::vector<std::string>{"Garbage", "-"}));
}

}  // namespace
}  // namespace plimova
