#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/device/files/IXmlStreamReader.h"
#include "engine/device/files/IXmlStreamWriter.h"
#include "game/level/ClientConfig.h"
#include "game/level/GEvent.h"
#include "game/level/SaveDataXml.h"
#include "tests/support/FakeContentManager.h"
#include "tests/support/LevelTesting.h"
#include "tests/support/SaveDataLevel.h"

namespace plimova {
namespace {

using testing::levelName;
using testing::LevelSceneRig;
using testing::StandInLocation;

// What the objects of the level did with their save elements, in call order.
std::vector<std::string>& saveLog() {
  // A function-local static, so every test in the process shares one log; SaveClub clears it, and
  // a test that builds several clubs starts over with each.
  static std::vector<std::string> log;
  return log;
}

// Turns the node's registered name id back into text through NameRegistry; the result is copied
// into a std::string.
std::string nodeName(const yvo::BaseNode* node) {
  return yvo::NameRegistry::getName(node->getName()).c_str();
}

// Reads its element to its end tag and notes it; writes an empty element of its name.
template <typename Base>
class RecordingObject : public Base {
 public:
  using Base::Base;
  // Writes one element per object, followed by a newline, so that written() yields the
  // one-element-a-line form that kPlayedLevel holds.
  void saveState(yvo::IXmlStreamWriter& writer) override {
    const yvo::WString name(nodeName(this).c_str());
    writer.openTagWithPairs(elementTag(), true, u"Name", name.c_str());
    writer.emitNewline();
  }
  // Skipping to the end tag leaves the level's reader just after this element, so the sections
  // that follow are still routed correctly.
  void loadState(yvo::IXmlStreamReader& reader) override {
    saveLog().push_back("read " + nodeName(this));
    savedata::skipElement(reader);
  }
  // The tag depends on isKindOf(1150); the round-trip test needs the workers to come out as
  // "Staff" and the places as "Location".
  const char16_t* elementTag() const { return this->isKindOf(1150) ? u"Staff" : u"Location"; }
};

// A concrete, non-template name, so rig.add can build recording places in the appear and locations
// groups.
class RecordingPlace : public RecordingObject<StandInLocation> {
 public:
  using RecordingObject<StandInLocation>::RecordingObject;
};

// A worker whose element sets its state; it notes each walk it starts.
template <typename Base>
class SaveRecordingWorker : public RecordingObject<Base> {
 public:
  using RecordingObject<Base>::RecordingObject;
  // Workers are copied from templates by addStaffType, so the copy must keep this class, or its
  // reading and walking would not be logged.
  yvo::BaseNode* clone(yvo::BaseNode* parent, yvo::ISceneManager* manager) const override {
    return this->template cloneAs<SaveRecordingWorker<Base>>(parent, manager);
  }
  // Reads child elements until this element's end tag and applies only StaffState; a self-closing
  // element has no end tag to look for, so it returns at once.
  void loadState(yvo::IXmlStreamReader& reader) override {
    saveLog().push_back("read " + nodeName(this));
    if (reader.isSelfClosing()) return;
    while (reader.readNext() && reader.nodeKind() != yvo::XmlNodeKind::ElementEnd) {
      if (reader.tagName() == yvo::WString(u"StaffState")) {
        // A StaffState with no Value attribute sets the state to 0.
        this->setStaffState(reader.attributeInt(u"Value", 0));
      }
    }
  }
  // Records each walk instead of moving the worker, so tests see which workers the level set off
  // after reading, and in what order.
  void walkToNextLocation() override { saveLog().push_back("walk " + nodeName(this)); }
};

// A location whose save hooks are the base's: it neither writes nor reads an element.
class SilentLocation : public StandInLocation {
 public:
  using StandInLocation::StandInLocation;
};

// The document as written, one element a line without the writer's indentation.
std::string written(GGameLevelScene* level) {
  // writtenText runs writeSaveData against a writer and returns the text it produced, including
  // the XML prologue.
  const std::string text =
      yvo::testing::writtenText([&](yvo::IXmlStreamWriter& w) { level->writeSaveData(w); });
  std::string plain;
  // Drops tabs and carriage returns, and drops the space of " />" so that only "/>" is kept; for
  // example, `<A Name="x" />\r\n` becomes `<A Name="x"/>\n`.
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\t' || text[i] == '\r') continue;
    if (text.compare(i, 3, " />") == 0) continue;
    plain += text[i];
  }
  return plain;
}

// readerOnFirstElement leaves the reader on the root element. If the ASSERT fails, only this
// helper returns, and the calling test goes on.
void readInto(GGameLevelScene* level, const std::string& text) {
  yvo::IXmlStreamReader* reader = yvo::testing::readerOnFirstElement(text);
  ASSERT_EQ(reader->tagName(), yvo::WString(u"SaveData"));
  level->readSaveData(*reader);
  reader->release();
}

// A club prepared for the day as the game-play scene leaves it: two queue places, two
// locations, the heroine and a masseur, three waves of the client kind "SvGirl" and money
// targets 100, 200 and 300.
struct SaveClub {
  // Builds the groups first, adds the places and binds them, and then adds the workers. The log is
  // cleared at the start and again at the end, so entries made during set-up never reach a test.
  SaveClub() {
    saveLog().clear();
    rig.addGroups();
    queue1 = rig.add<RecordingPlace>(rig.appear, "Queue1");
    queue2 = rig.add<RecordingPlace>(rig.appear, "Queue2");
    rig.add<StandInLocation>(rig.appear, "Masseur");
    padA = rig.add<RecordingPlace>(rig.locations, "PadA");
    padB = rig.add<RecordingPlace>(rig.locations, "PadB");
    // bind runs after the places are added; the Silent test adds one more place and binds again so
    // that the level can find it.
    rig.bind();
    rig.addStaffType<SaveRecordingWorker<GHeroNode>>("Hero1", "HeroTemplate");
    rig.addStaffType<SaveRecordingWorker<GStaffNode>>("Masseur1", "MasseurTemplate");
    rig.level->setHero(-1);
    // The masseur goes into the level's staff list; the tests below find it at getStaff()[0],
    // while the heroine is reached through getHero.
    rig.level->setMasseur(levelName("Masseur1"));
    rig.add<GClientNode>(rig.manager.templates.get(), "SvGirlTemplate");
    // A template that is a plain ControlNode rather than a client;
    // OnlyAClientKindWithAClientTemplateMakesAClient relies on it being unable to become a client.
    rig.add<yvo::ControlNode>(rig.manager.templates.get(), "SvPlainTemplate");
    // Called after both templates are added, so the template group sees them before any client
    // kind refers to them.
    rig.manager.templates->OnLoaded();
    addClientType("SvGirl", "SvGirlTemplate");
    addClientType("SvPlain", "SvPlainTemplate");
    // TheStarsFollowTheReadMoney depends on these three targets; with Money "150;60" the level
    // must report two stars.
    rig.config->targetMoney = 100.0f;
    rig.config->targetExpertMoney = 200.0f;
    rig.config->targetMasterMoney = 300.0f;
    // Three default waves; TrackedClients records fill them in order, and records beyond the third
    // are left aside.
    for (int32_t i = 0; i < 3; ++i) rig.level->getWaves().append(ClientWave());
    saveLog().clear();
  }
  // Registers a client kind under its name in the objects' client table. The const_cast is needed
  // because getClients returns a const table, and findOrInsert keeps any config already stored
  // under that name.
  void addClientType(const char* name, const char* templateName) {
    auto config = yvo::RefPointer<ClientConfig>::adopt(new ClientConfig());
    config->name = levelName(name);
    config->templateName = levelName(templateName);
    const_cast<ObjectConfigurations::Table<ClientConfig>&>(rig.objects->getClients())
        .findOrInsert(config->name, config);
  }
  // The staff list holds only the masseur, so index 0 is the masseur.
  GStaffNode* masseur() const { return rig.level->getStaff()[0]; }

  LevelSceneRig rig;
  RecordingPlace* queue1 = nullptr;
  RecordingPlace* queue2 = nullptr;
  RecordingPlace* padA = nullptr;
  RecordingPlace* padB = nullptr;
};

// A client's element as the client writes it, waiting in the queue.
std::string clientElement(const char* name, const char* type = "SvGirl") {
  // The exact text a waiting client writes, so tests can build Clients sections that read back as
  // real clients; the type defaults to "SvGirl".
  return std::string("<Client Name=\"") + name + "\" Type=\"" + type +
         "\">\n<Color Value=\"1\"/>\n<ClientState Value=\"1\"/>\n"
         "<ClientStateTime Value=\"0\"/>\n<VisitedLocationCount Value=\"0\"/>\n"
         "<CurrentOrderIndex Value=\"-1\"/>\n"
         "<AdditionalItemRequests CurrentAdditionalItemIndex=\"-1\">\n"
         "</AdditionalItemRequests>\n<Money Value=\"0.000000\"/>\n"
         "<Hearts Value=\"3.000000\"/>\n<TotalStaffServeTime Value=\"0\"/>\n"
         "<TotalSelfServeTime Value=\"0\"/>\n<AdditionalStaffTime Value=\"0\"/>\n"
         "<ServingSpeedMul Value=\"1.000000\"/>\n</Client>\n";
}

// Wraps the given body in a SaveData element; an empty body gives a SaveData with no children.
std::string saveData(const std::string& body) {
  return "<SaveData>\n" + body + "</SaveData>\n";
}

// A whole document in written() form, so a restored level must reproduce it byte for byte after
// the prologue. Money holds six slots separated by semicolons, and each C record holds one wave;
// for example, "1_1;None" becomes that wave's arrived clients [client 1_1, null].
const char kPlayedLevel[] =
    "<SaveData>\n"
    "<WasClosed Value=\"1\"/>\n"
    "<ServedClients Value=\"4\"/>\n"
    "<LostClients Value=\"2\"/>\n"
    "<Money Value=\"1234;0;0;0;-20;5\"/>\n"
    "<Hearts Value=\"17.000000\"/>\n"
    "<ElapsedTime Value=\"81000\"/>\n"
    "<TrackedClients>\n"
    "<C WasInGame=\"1\" TimeBeforeInGame=\"-20\" Clients=\"1_1;None\"/>\n"
    "<C WasInGame=\"1\" TimeBeforeInGame=\"-20\" Clients=\"None;2_2\"/>\n"
    "<C WasInGame=\"0\" TimeBeforeInGame=\"1500\" Clients=\"\"/>\n"
    "</TrackedClients>\n"
    "<ChainType Value=\"Dance\"/>\n"
    "<ChainSize Value=\"3\"/>\n"
    "<Staff>\n"
    "<Staff Name=\"Hero\"/>\n"
    "<Staff Name=\"Masseur\"/>\n"
    "</Staff>\n"
    "<Clients>\n"
    "<Client Name=\"1_1\" Type=\"SvGirl\">\n"
    "<Color Value=\"1\"/>\n"
    "<ClientState Value=\"1\"/>\n"
    "<ClientStateTime Value=\"0\"/>\n"
    "<VisitedLocationCount Value=\"0\"/>\n"
    "<CurrentOrderIndex Value=\"-1\"/>\n"
    "<AdditionalItemRequests CurrentAdditionalItemIndex=\"-1\">\n"
    "</AdditionalItemRequests>\n"
    "<Money Value=\"0.000000\"/>\n"
    "<Hearts Value=\"3.000000\"/>\n"
    "<TotalStaffServeTime Value=\"0\"/>\n"
    "<TotalSelfServeTime Value=\"0\"/>\n"
    "<AdditionalStaffTime Value=\"0\"/>\n"
    "<ServingSpeedMul Value=\"1.000000\"/>\n"
    "</Client>\n"
    "<Client Name=\"2_2\" Type=\"SvGirl\">\n"
    "<Color Value=\"1\"/>\n"
    "<ClientState Value=\"1\"/>\n"
    "<ClientStateTime Value=\"0\"/>\n"
    "<VisitedLocationCount Value=\"0\"/>\n"
    "<CurrentOrderIndex Value=\"-1\"/>\n"
    "<AdditionalItemRequests CurrentAdditionalItemIndex=\"-1\">\n"
    "</AdditionalItemRequests>\n"
    "<Money Value=\"0.000000\"/>\n"
    "<Hearts Value=\"3.000000\"/>\n"
    "<TotalStaffServeTime Value=\"0\"/>\n"
    "<TotalSelfServeTime Value=\"0\"/>\n"
    "<AdditionalStaffTime Value=\"0\"/>\n"
    "<ServingSpeedMul Value=\"1.000000\"/>\n"
    "</Client>\n"
    "</Clients>\n"
    "<ClientAppearLocations>\n"
    "<Location Name=\"Queue1\"/>\n"
    "<Location Name=\"Queue2\"/>\n"
    "</ClientAppearLocations>\n"
    "<Locations>\n"
    "<Location Name=\"PadA\"/>\n"
    "<Location Name=\"PadB\"/>\n"
    "</Locations>\n"
    "</SaveData>\n";

// Cuts the XML declaration in front of SaveData; text that has no SaveData is returned unchanged.
std::string withoutPrologue(const std::string& text) {
  const size_t start = text.find("<SaveData>");
  return start == std::string::npos ? text : text.substr(start);
}

// Round-trips twice: a fresh club reads the written text, prologue included, and must write
// exactly the same text again.
TEST(LevelSaveData, ARestoredLevelWritesTheSameDocumentAgain) {
  SaveClub played;
  readInto(played.rig.level, kPlayedLevel);
  const std::string text = written(played.rig.level);
  EXPECT_EQ(text.rfind("<?xml", 0), 0u) << text;
  EXPECT_EQ(withoutPrologue(text), kPlayedLevel);

  SaveClub fresh;
  readInto(fresh.rig.level, text);
  EXPECT_EQ(written(fresh.rig.level), text);
}

// WasClosed 1 must make the day count as over, and each counter must come back exactly as saved.
TEST(LevelSaveData, TheCountersOfTheDayAreRead) {
  SaveClub club;
  readInto(club.rig.level, kPlayedLevel);
  GGameLevelScene* level = club.rig.level;
  EXPECT_TRUE(level->isDayOver());
  EXPECT_EQ(level->getServedClients(), 4);
  EXPECT_EQ(level->getLostClients(), 2);
  EXPECT_EQ(level->getDayClock(), 81000);
  EXPECT_EQ(level->getLevelHearts(), 17.0f);
  EXPECT_EQ(level->getChainType(), levelName("Dance"));
  EXPECT_EQ(level->getChainSize(), 3);
}

// The clock is clamped between 0 and levelTime × 1000 ms. With levelTime 100, "150000" becomes
// 100000 and "-1" becomes 0. With levelTime 0 there is no upper bound, so 81000 stays 81000, while
// -7 still becomes 0.
TEST(LevelSaveData, TheDayClockIsReadWithinTheDay) {
  struct Case {
    int32_t levelTime;  // s
    const char* value;
    int32_t expected;
  };
  const Case cases[] = {{100, "-2147483648", 0},     {100, "-1", 0},      {100, "150000", 100000},
                        {100, "2147483647", 100000}, {100, "5000", 5000}, {0, "-7", 0},
                        {0, "81000", 81000}};
  for (const Case& c : cases) {
    SaveClub club;
    club.rig.config->levelTime = c.levelTime;
    readInto(club.rig.level, saveData(std::string("<ElapsedTime Value=\"") + c.value + "\"/>\n"));
    EXPECT_EQ(club.rig.level->getDayClock(), c.expected) << c.levelTime << " s, " << c.value;
  }
}

// Each finished client is loaded with a hearts value, and its finish event is posted to the level.
// A matching chain bonus is then added; none of the three counters may move off INT32_MAX, neither
// by wrapping nor by falling.
TEST(LevelSaveData, CountersReadAtTheirLimitStayThereAsPlayGoesOn) {
  SaveClub club;
  GGameLevelScene* level = club.rig.level;
  readInto(level, saveData("<ServedClients Value=\"2147483647\"/>\n"
                           "<LostClients Value=\"2147483647\"/>\n"
                           "<ChainType Value=\"SvDance\"/>\n"
                           "<ChainSize Value=\"2147483647\"/>\n"));
  for (float hearts : {3.0f, 0.0f}) {
    auto client = yvo::RefPointer<GClientNode>::adopt(new GClientNode(club.rig.context));
    yvo::IXmlStreamReader* reader = yvo::testing::readerOnFirstElement(
        "<Client Name=\"SvGone\"><Hearts Value=\"" + std::to_string(hearts) + "\"/></Client>");
    client->loadState(*reader);
    reader->release();
    GEventClientFinished finished(client.get());
    level->onEvent(&finished);
  }
  level->addChainBonus(levelName("SvDance"), yvo::Vector3d());
  EXPECT_EQ(level->getServedClients(), INT32_MAX);
  EXPECT_EQ(level->getLostClients(), INT32_MAX);
  EXPECT_EQ(level->getChainSize(), INT32_MAX);
}

// After reading, the shown and the real money agree in all six slots. updateMoneyCounter returns
// false and leaves slot 0 at 1234, so the counter starts out settled.
TEST(LevelSaveData, MoneyReadsBackWithASettledCounter) {
  SaveClub club;
  readInto(club.rig.level, kPlayedLevel);
  const float expected[6] = {1234.0f, 0.0f, 0.0f, 0.0f, -20.0f, 5.0f};
  for (int32_t slot = 0; slot < 6; ++slot) {
    EXPECT_EQ(club.rig.level->getMoney(slot), expected[slot]) << slot;
    EXPECT_EQ(club.rig.level->getRealMoney(slot), expected[slot]) << slot;
  }
  EXPECT_FALSE(club.rig.level->updateMoneyCounter(20));
  EXPECT_EQ(club.rig.level->getMoney(0), 1234.0f);
}

// 100 is credited at once and shows 8 after 20 ms, while 25 and 10 still wait 2000 ms. The saved
// slots hold the whole amounts: slot 0 is 100 + 25 = 125 and slot 3 is 10. The restored level has
// nothing waiting.
TEST(LevelSaveData, MoneyStillRollingOrWaitingIsSavedWhole) {
  SaveClub club;
  GGameLevelScene* level = club.rig.level;
  level->addDelayedMoney(0, 100, 0);
  level->updateMoneyCounter(20);  // 8 of the 100 shown so far
  level->addDelayedMoney(0, 25, 2000);
  level->addDelayedMoney(3, 10, 2000);
  ASSERT_EQ(level->getMoney(0), 8.0f);
  const std::string text = written(level);
  EXPECT_NE(text.find("<Money Value=\"125;0;0;10;0;0\"/>"), std::string::npos) << text;

  SaveClub restored;
  readInto(restored.rig.level, text);
  EXPECT_EQ(restored.rig.level->getMoney(0), 125.0f);
  EXPECT_EQ(restored.rig.level->getMoney(3), 10.0f);
  EXPECT_TRUE(restored.rig.level->getDelayedMoney().empty());
}

// Money covers only slots 0 and 1. The waiting 40 for slot 1 is dropped, since that slot now reads
// 60, while the waiting 7 for slot 5 is kept.
TEST(LevelSaveData, CreditsWaitingInAPreparedLevelAreNotPaidTwice) {
  SaveClub club;
  club.rig.level->addDelayedMoney(1, 40, 2000);
  club.rig.level->addDelayedMoney(5, 7, 2000);
  readInto(club.rig.level, saveData("<Money Value=\"50;60\"/>\n"));
  ASSERT_EQ(club.rig.level->getDelayedMoney().size(), 1u);
  EXPECT_EQ(club.rig.level->getDelayedMoney()[0].slot, 5);
  EXPECT_EQ(club.rig.level->getMoney(0), 50.0f);
  EXPECT_EQ(club.rig.level->getMoney(1), 60.0f);
}

// Reading money must post exactly one GEventStarsChanged, and it must carry the new star count.
TEST(LevelSaveData, TheStarsFollowTheReadMoney) {
  SaveClub club;
  readInto(club.rig.level, saveData("<Money Value=\"150;60\"/>\n"));
  EXPECT_EQ(club.rig.level->getStars(), 2);
  ASSERT_EQ(club.rig.manager.count(GEventStarsChanged::kTypeId), 1);
  auto* stars = yvo::kind_cast<GEventStarsChanged>(club.rig.manager.posted.back().get());
  ASSERT_NE(stars, nullptr);
  EXPECT_EQ(stars->stars, 2);
}

// 9.750000 is read back as 9, so hearts are truncated to a whole number.
TEST(LevelSaveData, HeartsAreWrittenWithSixDecimalsAndReadAsAWholeNumber) {
  SaveClub club;
  readInto(club.rig.level, saveData("<Hearts Value=\"17.000000\"/>\n"));
  EXPECT_EQ(club.rig.level->getLevelHearts(), 17.0f);
  EXPECT_NE(written(club.rig.level).find("<Hearts Value=\"17.000000\"/>"), std::string::npos);
  readInto(club.rig.level, saveData("<Hearts Value=\"9.750000\"/>\n"));
  EXPECT_EQ(club.rig.level->getLevelHearts(), 9.0f);
}

// Each "None" in a record becomes a null arrived client, and its tracked name is -1. The third
// record, WasInGame 0, leaves its wave unspawned with a countdown of 1500 and no arrivals.
TEST(LevelSaveData, AClientThatLeftIsNoneAndStaysEmptyAfterReading) {
  SaveClub club;
  readInto(club.rig.level, kPlayedLevel);
  const yvo::Array<ClientWave>& waves = club.rig.level->getWaves();
  GClientNode* first = club.rig.level->findClient(levelName("1_1"));
  GClientNode* second = club.rig.level->findClient(levelName("2_2"));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  ASSERT_EQ(waves[0].arrivedClients.size(), 2u);
  EXPECT_EQ(waves[0].arrivedClients[0], first);
  EXPECT_EQ(waves[0].arrivedClients[1], nullptr);
  ASSERT_EQ(waves[1].arrivedClients.size(), 2u);
  EXPECT_EQ(waves[1].arrivedClients[0], nullptr);
  EXPECT_EQ(waves[1].arrivedClients[1], second);
  EXPECT_TRUE(waves[0].spawned);
  EXPECT_EQ(waves[0].countdown, -20);
  EXPECT_EQ(waves[0].trackedNames[1], -1);
  EXPECT_FALSE(waves[2].spawned);
  EXPECT_EQ(waves[2].countdown, 1500);
  EXPECT_TRUE(waves[2].arrivedClients.empty());
}

// Only wave 0 has a record. Wave 1 keeps its countdown of 700 and wave 2 stays spawned, with the
// default countdown of -1.
TEST(LevelSaveData, FewerWaveRecordsThanWavesLeaveTheRest) {
  SaveClub club;
  yvo::Array<ClientWave>& waves = club.rig.level->getWaves();
  waves[1].countdown = 700;
  waves[2].spawned = true;
  readInto(club.rig.level, saveData("<TrackedClients>\n<C WasInGame=\"1\" TimeBeforeInGame=\"-20\" "
                                    "Clients=\"\"/>\n</TrackedClients>\n"));
  EXPECT_TRUE(waves[0].spawned);
  EXPECT_EQ(waves[0].countdown, -20);
  EXPECT_FALSE(waves[1].spawned);
  EXPECT_EQ(waves[1].countdown, 700);
  EXPECT_TRUE(waves[2].spawned);
  EXPECT_EQ(waves[2].countdown, -1);
}

// Five records with countdowns 0 to 4 are read; the waves stay at three, and the third takes
// record 2.
TEST(LevelSaveData, MoreWaveRecordsThanWavesAreLeftAside) {
  SaveClub club;
  std::string records;
  for (int32_t i = 0; i < 5; ++i) {
    records += "<C WasInGame=\"1\" TimeBeforeInGame=\"" + std::to_string(i) + "\" Clients=\"\"/>\n";
  }
  readInto(club.rig.level, saveData("<TrackedClients>\n" + records + "</TrackedClients>\n"));
  ASSERT_EQ(club.rig.level->getWaves().size(), 3u);
  EXPECT_EQ(club.rig.level->getWaves()[2].countdown, 2);
}

// With no Staff element, the heroine's state, position and visit queue, and the size of the staff
// list, are all left untouched, and no walk is started.
TEST(LevelSaveData, WithoutStaffTheWorkersStayWhereTheSetUpPutThem) {
  SaveClub club;
  GHeroNode* hero = club.rig.level->getHero();
  hero->setPosition(yvo::Vector3d(120.0f, 340.0f, 0.0f));
  hero->queueLocation(club.padA, -1, kStaffActionRecharge);
  // Queueing into an idle heroine's empty queue sets her off at once: that walk is the
  // set-up's, not the reading's.
  ASSERT_EQ(saveLog(), std::vector<std::string>{"walk Hero"});
  // Captured after the set-up walk, so the check below compares it with the state that walk left.
  const int32_t state = hero->getStaffState();
  saveLog().clear();
  readInto(club.rig.level, saveData("<ServedClients Value=\"1\"/>\n"));
  EXPECT_EQ(hero->getStaffState(), state);
  EXPECT_EQ(club.rig.level->getHero(), hero);
  EXPECT_EQ(hero->getPosition().x, 120.0f);
  EXPECT_EQ(hero->getPosition().y, 340.0f);
  ASSERT_EQ(hero->getVisits().size(), 1u);
  EXPECT_EQ(hero->getVisits()[0].location, club.padA);
  EXPECT_EQ(club.rig.level->getStaff().size(), 1u);
  EXPECT_TRUE(saveLog().empty());
}

// Elements are matched by name within their own section, in document order. "Nowhere" and "Nobody"
// match no object and are skipped with their content. PadA under ClientAppearLocations is not
// read, since PadA belongs to the locations group.
TEST(LevelSaveData, ElementsGoToTheObjectsTheirNamesFindInDocumentOrder) {
  SaveClub club;
  readInto(club.rig.level, saveData("<Locations>\n<Location Name=\"PadB\"/>\n"
                                    "<Location Name=\"Nowhere\"><Clients Value=\"1\"/></Location>\n"
                                    "<Location Name=\"PadA\"/>\n</Locations>\n"
                                    "<Staff>\n<Staff Name=\"Masseur\"/>\n<Staff Name=\"Nobody\">"
                                    "<StaffState Value=\"2\"/></Staff>\n<Staff Name=\"Hero\"/>\n"
                                    "</Staff>\n<ClientAppearLocations>\n"
                                    "<Location Name=\"Queue2\"/>\n<Location Name=\"PadA\"/>\n"
                                    "</ClientAppearLocations>\n"));
  EXPECT_EQ(saveLog(), (std::vector<std::string>{"read PadB", "read PadA", "read Masseur",
                                                 "read Hero", "read Queue2"}));
}

// Silent does not read its element, so the level skips it whole, and the PadB nested inside is
// never handed to PadB. The elements after it are still read.
TEST(LevelSaveData, AnElementItsObjectLeavesUnreadIsSkippedWhole) {
  SaveClub club;
  club.rig.add<SilentLocation>(club.rig.locations, "Silent");
  club.rig.bind();
  readInto(club.rig.level,
           saveData("<Locations>\n<Location Name=\"Silent\">\n<Location Name=\"PadB\"/>\n"
                    "</Location>\n<Location Name=\"PadA\"/>\n</Locations>\n"
                    "<ServedClients Value=\"6\"/>\n"));
  EXPECT_EQ(saveLog(), (std::vector<std::string>{"read PadA"}));
  EXPECT_EQ(club.rig.level->getServedClients(), 6);
}

// The ServedClients inside Extra is skipped with it, so only the top-level LostClients takes
// effect.
TEST(LevelSaveData, UnknownElementsAreSkippedWithTheirContent) {
  SaveClub club;
  readInto(club.rig.level, saveData("<Extra>\n<ServedClients Value=\"99\"/>\n</Extra>\n"
                                    "<LostClients Value=\"3\"/>\n"));
  EXPECT_EQ(club.rig.level->getServedClients(), 0);
  EXPECT_EQ(club.rig.level->getLostClients(), 3);
}

// Walks start only after all reading is done. Here only the heroine, saved with state 2, walks.
// Afterwards, an empty SaveData still sets off every worker that is walking, the masseur before
// the heroine.
TEST(LevelSaveData, AWalkingWorkerWalksOnAfterReading) {
  SaveClub club;
  readInto(club.rig.level,
           saveData("<Staff>\n<Staff Name=\"Hero\">\n<StaffState Value=\"2\"/>\n</Staff>\n"
                    "<Staff Name=\"Masseur\">\n<StaffState Value=\"1\"/>\n</Staff>\n</Staff>\n"));
  EXPECT_EQ(saveLog(), (std::vector<std::string>{"read Hero", "read Masseur", "walk Hero"}));

  saveLog().clear();
  club.masseur()->setStaffState(kStaffWalking);
  readInto(club.rig.level, saveData(""));
  EXPECT_EQ(saveLog(), (std::vector<std::string>{"walk Masseur", "walk Hero"}));
}

// SvUnknown has no client kind, and SvPlain's template is no client, so only client 7 is made. It
// goes under the characters node and is visible and waiting, and the characters node then holds
// three children.
TEST(LevelSaveData, OnlyAClientKindWithAClientTemplateMakesAClient) {
  SaveClub club;
  readInto(club.rig.level,
           saveData("<Clients>\n" + clientElement("5", "SvUnknown") +
                    clientElement("6", "SvPlain") + clientElement("7") + "</Clients>\n"));
  EXPECT_EQ(club.rig.level->findClient(levelName("5")), nullptr);
  EXPECT_EQ(club.rig.level->findClient(levelName("6")), nullptr);
  GClientNode* client = club.rig.level->findClient(levelName("7"));
  ASSERT_NE(client, nullptr);
  EXPECT_EQ(client->getParent(), club.rig.characters);
  EXPECT_EQ(client->getLevelScene(), club.rig.level);
  EXPECT_EQ(client->getClientConfig()->name, levelName("SvGirl"));
  EXPECT_EQ(client->getState(), kClientWaitingForPlace);
  EXPECT_EQ(client->getColor(), 1);
  EXPECT_TRUE(client->isVisible());
  EXPECT_EQ(club.rig.characters->getChildCount(), 3u);  // the heroine, the masseur, the client
}

// 3_3 is named in both records. Wave 0 holds it at index 2, and wave 1's entry stays null.
TEST(LevelSaveData, AClientTakesItsPlaceInTheFirstWaveThatTracksIt) {
  SaveClub club;
  readInto(club.rig.level,
           saveData("<TrackedClients>\n<C WasInGame=\"1\" TimeBeforeInGame=\"0\" "
                    "Clients=\"None;None;3_3\"/>\n<C WasInGame=\"1\" TimeBeforeInGame=\"0\" "
                    "Clients=\"3_3\"/>\n</TrackedClients>\n<Clients>\n" +
                    clientElement("3_3") + "</Clients>\n"));
  const yvo::Array<ClientWave>& waves = club.rig.level->getWaves();
  ASSERT_EQ(waves[0].arrivedClients.size(), 3u);
  EXPECT_EQ(waves[0].arrivedClients[2], club.rig.level->findClient(levelName("3_3")));
  ASSERT_EQ(waves[1].arrivedClients.size(), 1u);
  EXPECT_EQ(waves[1].arrivedClients[0], nullptr);
}

// An empty ChainType resets the chain to -1 and is written back as an empty value.
TEST(LevelSaveData, AnEmptyChainTypeIsNoChain) {
  SaveClub club;
  readInto(club.rig.level, saveData("<ChainType Value=\"Dance\"/>\n"));
  EXPECT_EQ(club.rig.level->getChainType(), levelName("Dance"));
  readInto(club.rig.level, saveData("<ChainType Value=\"\"/>\n"));
  EXPECT_EQ(club.rig.level->getChainType(), -1);
  EXPECT_NE(written(club.rig.level).find("<ChainType Value=\"\"/>"), std::string::npos);
}

// With no children to read, the written text is unchanged. The credit waiting in slot 2 still
// counts in real money, unlike in the test above, where a Money element was read.
TEST(LevelSaveData, AnEmptySaveDataChangesNothing) {
  SaveClub club;
  club.rig.level->addDelayedMoney(2, 30, 0);
  const std::string before = written(club.rig.level);
  readInto(club.rig.level, "<SaveData/>");
  EXPECT_EQ(written(club.rig.level), before);
  EXPECT_EQ(club.rig.level->getRealMoney(2), 30.0f);
}

// Saved days with a client's values far outside what play can reach: each day still ends in
// its result within the day's time and one minute more, whatever the client was restored with.
TEST(LevelSaveData, HostileClientValuesStillEndTheDay) {
  // Each case gives a save file and the most hearts the restored client "1" may have; if the
  // client was not restored, only the end of the day is checked.
  struct Case {
    const char* file;
    float maxHearts;
  };
  const Case cases[] = {
      {"p_ordertime_neginf.xml", 3.0f},
      {"p_ordertime_neg1e30.xml", 3.0f},
      {"p_selftime_max.xml", 3.0f},
      {"q_hearts_inf.xml", 0.0f},
      {"q_hearts_1e30.xml", 6.0f},
      {"p_hearts_inf_state2.xml", 0.0f},
      {"p_hearts_1e30_state2.xml", 6.0f},
      {"save_dancing_orderidx_1.xml", 3.0f},
      {"save_dancing_orderidx_neg7.xml", 3.0f},
      {"save_dancing_nowish.xml", 3.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::ifstream in(std::string(YVO_TEST_DATA_DIR) + "/level_saves/" + c.file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(bytes.empty());
    testing::SaveDataLevel day;
    day.read(bytes.data(), bytes.size());
    GClientNode* client = day.level->findClient(levelName("1"));
    if (client) {
      EXPECT_LE(client->getHearts(), c.maxHearts);
    }
    constexpr uint32_t kTick = 20;
    // The day's length in seconds plus one minute, converted to milliseconds, and played in ticks
    // of 20 ms.
    const uint32_t limit = (testing::SaveDataLevel::kLevelTime + 60) * 1000;
    uint32_t played = 0;
    while (!day.level->isResultPosted() && played < limit) {
      day.scheduler->update(kTick);
      played += kTick;
    }
    EXPECT_TRUE(day.level->isResultPosted()) << "still open after " << played << " ms";
  }
}

// A client restored in an order whose item her wish does not have (or with no wish at all)
// could never finish it: she takes her wish again, and the place in use for that order is free.
TEST(LevelSaveData, AClientRestoredInAnOrderWithoutItsItemTakesHerWishAgain) {
  // nullptr stands for a client with no wish list and no current order; each index is tried in
  // every state from kClientAtLocation to kClientItemPending.
  const char* const indexes[] = {"1", "2", "-1", "-7", "2147483647", nullptr};
  for (int32_t state = kClientAtLocation; state <= kClientItemPending; ++state) {
    for (const char* index : indexes) {
      const std::string label = std::to_string(state) + " / " + (index ? index : "no wish");
      SCOPED_TRACE(label);
      std::string client = "<Client Name=\"1\" Type=\"FzGirl\"><ClientState Value=\"" +
                           std::to_string(state) + "\"/>";
      if (index) {
        client +=
            "<ClientWishList><Resource><Resource Name=\"FzDance\"/></Resource>"
            "</ClientWishList><CurrentOrderIndex Value=\"" +
            std::string(index) + "\"/><CurrentOrderTime Value=\"10\"/>";
      }
      client +=
          "<AdditionalItemRequests CurrentAdditionalItemIndex=\"0\">"
          "<I Name=\"FzTowel\" Time=\"-1\"/></AdditionalItemRequests>"
          "<Hearts Value=\"3\"/></Client>";
      // The pad is saved as in use, holding one client, so the test can check that reading frees
      // it again.
      const std::string text = "<SaveData><ElapsedTime Value=\"50000\"/><Clients>" + client +
                               "</Clients><Locations><Location Name=\"DancePad1\">"
                               "<LocationState Value=\"2\"/><Clients Value=\"1\"/>"
                               "</Location></Locations></SaveData>";
      testing::SaveDataLevel day;
      day.read(text.data(), text.size());
      auto* pad = yvo::kind_cast<GLocationNode>(
          day.level->getLocationsNode()->findChildByName(levelName("DancePad1"), 1));
      ASSERT_NE(pad, nullptr);
      EXPECT_EQ(pad->getState(), kLocationReady);
      GClientNode* restored = day.level->findClient(levelName("1"));
      if (index) {
        ASSERT_NE(restored, nullptr);
        EXPECT_EQ(restored->getState(), kClientWaitingForPlace);
        ASSERT_NE(restored->getWantedResource(), nullptr);
        EXPECT_EQ(restored->getWantedResource()->name, levelName("FzDance"));
        EXPECT_EQ(restored->getCurrentRequest(), -1);
        // Standing where she was, she may be put on the pad again.
        EXPECT_TRUE(pad->canAcceptClient(restored));
      } else {
        // A client with no wish is either not made at all or already leaving.
        EXPECT_TRUE(restored == nullptr || restored->getState() == kClientLeaving);
      }
      uint32_t played = 0;
      // Plays up to 120000 ms in ticks of 20 ms; afterwards the result must be posted and the pad
      // must be empty.
      while (!day.level->isResultPosted() && played < 120000) {
        day.scheduler->update(20);
        played += 20;
      }
      EXPECT_TRUE(day.level->isResultPosted()) << "still open after " << played << " ms";
      EXPECT_TRUE(pad->getClients().empty());
    }
  }
}

}  // namespace
}  // namespace plimova
