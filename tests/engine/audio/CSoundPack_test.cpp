/*
 * Tests how CSoundPack reads its cues from XML and hands them to a cue player. The fixture
 * registers two sounds with a test content manager. readPack builds a memory file, a stream reader
 * over it and a pack whose creation context points at that manager, then reads the pack from a
 * reader that has not moved yet. names turns the cues' name ids back into strings so that cue
 * order can be compared. The cases cover elements the pack skips, self-closing elements, a
 * truncated file, per-cue streaming thresholds and registering cues with duplicate names.
 */
#include "engine/audio/CSoundPack.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/CNullAudioDriver.h"
#include "engine/audio/CSoundCuePlayer.h"
#include "engine/device/files/CMemoryReadableFile.h"
#include "engine/device/files/CXmlStreamReader.h"
#include "engine/foundation/NameRegistry.h"
#include "tests/support/FakeDevice.h"
#include "tests/support/RecordingSound.h"
#include "tests/support/SceneTesting.h"

namespace yvo {
namespace {

using testing::FakeDevice;
using testing::SoundContentManager;


class SoundPackTest : public ::testing::Test {
 protected:
  // Both sound paths the XML refers to are registered before any pack is read, so the cues can
  // find their sounds.
  SoundPackTest() {
    manager_.addSound("sounds/a.wav", 0);
    manager_.addSound("sounds/b.ogg", 1);
  }

  // A pack read from the text by a reader that has not read anything yet.
  CSoundPack* readPack(const std::string& text) {
    // Copies the text into a heap block one byte longer than the text; the file is given a size
    // that leaves that extra byte out.
    uint8_t* block = new uint8_t[text.size() + 1];
    std::copy(text.begin(), text.end(), block);
    auto* file =
        new CMemoryReadableFile(block, static_cast<int32_t>(text.size()), u"SoundPack.xml", true);
    auto* reader = new CXmlStreamReader(file);
    // The reader now holds the file, so the test's reference is released at once; the reader
    // itself is released after the pack has read from it.
    file->release();
    NodeCreationContext key;
    // Reading takes the manager from this context. The root-reader test below passes the manager
    // to readXml directly instead.
    key.init(&manager_, u"sounds/SoundPack.xml");
    auto* pack = new CSoundPack(key);
    pack->readXml(reader);
    reader->release();
    return pack;
  }

  static std::vector<std::string> names(const CSoundPack* pack) {
    std::vector<std::string> result;
    for (uint32_t i = 0; i < pack->getCueCount(); ++i) {
      // Cue names are stored as registry ids, so each one is looked up back to its text.
      result.push_back(NameRegistry::getName(pack->getCue(i)->getName()).c_str());
    }
    return result;
  }

  SoundContentManager manager_;
};

TEST_F(SoundPackTest, ReadsTheCuesInFileOrder) {
  // The cue inside the Comment element and the one after the closing SoundPack tag must both be
  // left out.
  CSoundPack* pack = readPack(
      "<?xml version='1.0'?>\n"
      "<SoundPack>\n"
      "  <SoundCue Name='Click' GroupID='1' Vol='0.5'><Sound Filename='sounds/a.wav'/></SoundCue>\n"
      "  <Comment Text='skipped'><SoundCue Name='Hidden'/></Comment>\n"
      "  <SoundCue Name='Music' Loop='true'>\n"
      "    <Sound Filename='sounds/a.wav'/><Sound Filename='sounds/b.ogg'/>\n"
      "  </SoundCue>\n"
      "</SoundPack>\n"
      "<SoundCue Name='AfterTheEnd'/>\n");
  EXPECT_EQ(pack->getTypeCode(), makeContentTypeCode('s', 'n', 'd', 'p'));
  EXPECT_EQ(pack->getContentFlags(), IContent::kShared);
  EXPECT_EQ(names(pack), (std::vector<std::string>{"Click", "Music"}));
  EXPECT_EQ(pack->getCue(0)->getGroup(), 1);
  // Vol='0.5' becomes the cue's volume and GroupID='1' becomes its group.
  EXPECT_FLOAT_EQ(pack->getCue(0)->getVolume(), 0.5f);
  EXPECT_EQ(pack->getCue(0)->getSoundCount(), 1u);
  EXPECT_TRUE(pack->getCue(1)->isLooping());
  EXPECT_EQ(pack->getCue(1)->getSoundCount(), 2u);
  pack->release();
}

TEST_F(SoundPackTest, SelfClosingElementsEndWhereTheyStand) {
  struct Case {
    const char* text;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      // A cue without content must not take in the cues behind it.
      {"<SoundPack><SoundCue Name='Empty'/><SoundCue Name='Full'>"
       "<Sound Filename='sounds/a.wav'/></SoundCue></SoundPack>",
       {"Empty", "Full"}},
      {"<SoundPack/><SoundCue Name='Outside'/>", {}},
      {"<SoundPack></SoundPack>", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CSoundPack* pack = readPack(c.text);
    EXPECT_EQ(names(pack), c.names);
    // The two-cue case also checks that the empty cue got no sounds and that the next cue's sound
    // stayed with that next cue.
    if (c.names.size() == 2) {
      EXPECT_EQ(pack->getCue(0)->getSoundCount(), 0u);
      EXPECT_EQ(pack->getCue(1)->getSoundCount(), 1u);
    }
    pack->release();
  }
}

TEST_F(SoundPackTest, AReaderStandingOnTheRootReadsTheSame) {
  // Here the reader already stands on the root element when readXml is called, and the manager is
  // passed as an argument rather than through the pack's creation context.
  CXmlStreamReader* reader = testing::readerOnFirstElement(
      "<SoundPack><SoundCue Name='Click'/><SoundCue Name='Music'/></SoundPack>");
  ASSERT_TRUE(reader->tagName() == u"SoundPack");
  auto* pack = new CSoundPack(NodeCreationContext());
  pack->readXml(reader, &manager_);
  reader->release();
  EXPECT_EQ(names(pack), (std::vector<std::string>{"Click", "Music"}));
  pack->release();
}

TEST_F(SoundPackTest, ACutShortFileKeepsTheCuesReadSoFar) {
  // The text stops inside the second cue, with no closing tags.
  CSoundPack* pack = readPack(
      "<SoundPack><SoundCue Name='Click'><Sound Filename='sounds/a.wav'/></SoundCue>"
      "<SoundCue Name='Music'><Sound Filename='sounds/b.ogg'/>");
  // Both cues are kept, the second with the one sound read before the text ended.
  EXPECT_EQ(names(pack), (std::vector<std::string>{"Click", "Music"}));
  EXPECT_EQ(pack->getCue(1)->getSoundCount(), 1u);
  pack->release();
}

TEST_F(SoundPackTest, StreamingTypeOfOneCueLeavesTheNextCueAlone) {
  CDeviceParameters parameters;
  // The null driver supplies the default streaming threshold. The manager's thresholds list gains
  // one entry per sound it loads, and these entries are compared below.
  auto* driver = new CNullAudioDriver(parameters, nullptr, nullptr);
  FakeDevice device(driver);
  manager_.driver = driver;
  CSoundPack* pack = readPack(
      "<SoundPack>"
      "<SoundCue Name='Before'><Sound Filename='sounds/a.wav'/></SoundCue>"
      "<SoundCue Name='Music' StreamingType='1'><Sound Filename='sounds/b.ogg'/></SoundCue>"
      "<SoundCue Name='After'><Sound Filename='sounds/a.wav'/></SoundCue>"
      "</SoundPack>");
  const uint32_t normal = CNullAudioDriver::kDefaultStreamingThreshold;
  // StreamingType='1' gives the Music cue's sound a threshold of 0, while the cues before and
  // after it load with the default. The driver ends back on its normal threshold.
  EXPECT_EQ(manager_.thresholds, (std::vector<uint32_t>{normal, 0, normal}));
  EXPECT_EQ(driver->getStreamingThreshold(), normal);
  // The manager's driver pointer is cleared before the driver is released.
  manager_.driver = nullptr;
  pack->release();
  driver->release();
}

TEST_F(SoundPackTest, RegisteringKeepsTheFirstCueOfAName) {
  CSoundPack* pack = readPack(
      "<SoundPack>"
      "<SoundCue Name='Click' Vol='0.25'><Sound Filename='sounds/a.wav'/></SoundCue>"
      "<SoundCue Name='Click' Vol='0.75'><Sound Filename='sounds/b.ogg'/></SoundCue>"
      "<SoundCue Name='Music'><Sound Filename='sounds/b.ogg'/></SoundCue>"
      "</SoundPack>");
  ASSERT_EQ(pack->getCueCount(), 3u);
  auto* player = new CSoundCuePlayer(nullptr);
  // Sets a volume of 0.5 for group -1 before any cue is registered.
  player->setGroupVolume(0.5f, -1);
  pack->registerCues(player);
  // Of the two cues named Click, only the first, at volume 0.25, is registered; the second is left
  // without a player. Its effective volume is 0.25 times the 0.5 set above, which is 0.125.
  EXPECT_EQ(player->findCue(testing::nameId("Click")), pack->getCue(0));
  EXPECT_EQ(player->findCue(testing::nameId("Music")), pack->getCue(2));
  EXPECT_EQ(pack->getCue(1)->getPlayer(), nullptr);
  // Registered cues get the player's volumes.
  EXPECT_FLOAT_EQ(pack->getCue(0)->getEffectiveVolume(), 0.125f);
  // The pack can go; the player holds what it registered.
  pack->release();
  // The Click cue is still found and played after the pack's release, and the sound in the played
  // instance carries the same 0.125 volume.
  CSoundCue* instance = player->playCue(testing::nameId("Click"), false, 0);
  ASSERT_NE(instance, nullptr);
  EXPECT_FLOAT_EQ(instance->getSound(0)->getVolume(), 0.125f);
  player->release();
}

}  // namespace
}  // namespace yvo
