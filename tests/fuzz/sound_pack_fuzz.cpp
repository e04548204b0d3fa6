// Reads arbitrary bytes as the sound pack file, with a device whose driver's streaming
// threshold must come back unchanged, registers the cues and plays, pauses, steps and stops
// every one of them.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/audio/CNullAudioDriver.h"
#include "engine/audio/CSoundCuePlayer.h"
#include "engine/audio/CSoundPack.h"
#include "engine/device/core/CEventSystem.h"
#include "engine/device/files/CMemoryReadableFile.h"
#include "engine/device/files/CXmlStreamReader.h"
#include "tests/support/FakeDevice.h"
#include "tests/support/RecordingSound.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  yvo::CDeviceParameters parameters;
  auto* driver = new yvo::CNullAudioDriver(parameters, nullptr, nullptr);
  const uint32_t threshold = driver->getStreamingThreshold();
  int result = 0;
  {
    yvo::testing::FakeDevice device(driver);
    yvo::testing::SoundContentManager manager;
    manager.addSound("a.wav", 0);
    manager.addSound("b.ogg", 1);
    manager.addSound("c.wav", 2);

    // One byte more than the input, so an empty input still gets a block to read from.
    uint8_t* block = new uint8_t[size + 1];
    if (size > 0) std::memcpy(block, data, size);
    auto* file = new yvo::CMemoryReadableFile(block, static_cast<int32_t>(size),
                                              u"sounds/SoundPack.xml", true);
    auto* reader = new yvo::CXmlStreamReader(file);
    file->release();
    auto* pack = new yvo::CSoundPack(yvo::NodeCreationContext());
    pack->readXml(reader, &manager);
    reader->release();
    if (driver->getStreamingThreshold() != threshold) std::abort();

    auto* player = new yvo::CSoundCuePlayer(driver);
    // Group 1 is limited to one instance and group 2 to two, so cues sharing a group run into the
    // limit and the fade settings.
    player->getGroupSettings(1).maxInstances = 1;
    player->getGroupSettings(1).overflowMode = 1;
    player->getGroupSettings(1).defaultFadeOutMs = 100;
    player->getGroupSettings(2).maxInstances = 2;
    player->getGroupSettings(2).defaultFadeInMs = 60;
    pack->registerCues(player);
    for (uint32_t round = 0; round < 3; ++round) {
      for (uint32_t i = 0; i < pack->getCueCount(); ++i) {
        yvo::CSoundCue* cue = pack->getCue(i);
        // Round 0 plays with delay 0, round 1 with 40 and round 2 with 80 and the flag set; every
        // instance returned must hold at least one sound.
        yvo::CSoundCue* instance = player->playCue(cue->getName(), round == 2, round * 40);
        if (instance && instance->getSoundCount() == 0) std::abort();
        if (instance && instance->getCurrentIndex() >= 0) {
          // In round 1 the current sound is marked finished, so the following update sees it end
          // on its own.
          auto* sound = static_cast<yvo::testing::RecordingSound*>(
              instance->getSound(static_cast<uint32_t>(instance->getCurrentIndex())));
          if (round == 1) sound->finish();
        }
      }
      // Traced by round: 0 gives (false, -1), 1 gives (true, 0), 2 gives (false, 1).
      player->pauseGroup(round == 1, static_cast<int32_t>(round) - 1);
      // Frame steps of 30, 50 and 70 ms; the same update is sent again after the stops, so stops
      // with a fade can move on.
      yvo::CEventSystemFrameUpdate update(30 + round * 20);
      player->onEvent(&update);
      for (uint32_t i = 0; i < pack->getCueCount(); ++i) {
        player->stopCue(pack->getCue(i)->getName(), round == 0 ? 0 : 50);
      }
      player->onEvent(&update);
    }
    // After stopping every group and one more 10 ms frame, nothing may still be playing.
    player->stopGroup(-1);
    yvo::CEventSystemFrameUpdate last(10);
    player->onEvent(&last);
    if (player->getPlayingCount() != 0) std::abort();
    // Zero unless the pack reports 0xFFFFFFFF cues.
    result = static_cast<int>(pack->getCueCount() == 0xFFFFFFFFu);
    player->release();
    pack->release();
  }
  driver->release();
  return result;
}
