/*
 * Tests two parts of the content processor interface. The first is the four-character type codes,
 * which put their first character in the lowest byte so that the code's little-endian bytes spell
 * its text. The second is IContentProcessor's event dispatch, where onEvent routes each video or
 * audio driver release or creation event to its own handler. The test processor logs the type id
 * of every event it handles and declines them all.
 */
#include "engine/device/content/IContentProcessor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/device/core/CEventInput.h"

namespace yvo {
namespace {

TEST(ContentTypeCodeTest, KeepsTheFirstCharacterInTheLowestByte) {
  struct Case {
    ContentTypeCode code;
    const char* text;
    uint32_t decimal;
  };
  const Case cases[] = {
      {kContentTypeImageTexture, "itex", 2019914857u},
      {kContentTypeAtlasTexture, "atex", 2019914849u},
      {kContentTypeAtlasCollection, "atxc", 1668838497u},
      {kContentTypeImage, "imag", 1734438249u},
      {kContentTypeSceneNode, "snod", 1685024371u},
      {kContentTypeFont, "font", 1953394534u},
      {kContentTypeParticleCollection, "prtc", 1668575856u},
      {kContentTypeParticleEmitter, "pemt", 1953326448u},
      {kContentTypeSound, "isnd", 1684960105u},
      {kContentTypeSoundPack, "sndp", 1885630067u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.code, c.decimal);
    // makeContentTypeCode must build exactly the value of the named constant from the same four
    // characters.
    EXPECT_EQ(makeContentTypeCode(c.text[0], c.text[1], c.text[2], c.text[3]), c.decimal);
    // The code's bytes in memory (little-endian) spell it.
    const uint8_t bytes[4] = {static_cast<uint8_t>(c.code), static_cast<uint8_t>(c.code >> 8),
                              static_cast<uint8_t>(c.code >> 16),
                              static_cast<uint8_t>(c.code >> 24)};
    EXPECT_EQ(std::memcmp(bytes, c.text, 4), 0);
  }
  // High characters do not spill into the neighbouring bytes.
  EXPECT_EQ(makeContentTypeCode('\xff', 'a', 'b', '\x80'), 0x806261FFu);
}

// Notes which of the four driver handlers ran.
class HandlerProcessor : public IContentProcessor {
 public:
  // The type code, load and save are stubs; only the driver handlers matter here.
  ContentTypeCode getTypeCode() const override { return kContentTypeFont; }
  IContent* load(CContentManager*, IReadableFile*, const NodeCreationContext&) override {
    return nullptr;
  }
  bool save(CContentManager*, IContent*, IWritableFile*, const void*) override { return false; }

  bool OnVideoDriverRelease(CEventDeviceVideoDriverRelease* event) override { return note(event); }
  bool OnVideoDriverCreated(CEventDeviceVideoDriverCreated* event) override { return note(event); }
  bool OnAudioDriverRelease(CEventDeviceAudioDriverRelease* event) override { return note(event); }
  bool OnAudioDriverCreated(CEventDeviceAudioDriverCreated* event) override { return note(event); }

  // Returns false, which every onEvent call in the test is expected to report.
  bool note(CEvent* event) {
    handled.push_back(event->getTypeId());
    return false;
  }

  std::vector<int32_t> handled;
};

TEST(ContentProcessorTest, DriverEventsReachTheirOverriddenHandlers) {
  auto processor = RefPointer<HandlerProcessor>::adopt(new HandlerProcessor());
  EXPECT_EQ(processor->getDeviceEventOrder(), 0);
  EXPECT_EQ(processor->getCategoryMask(), 0u);
  const RefPointer<CEvent> events[] = {
      RefPointer<CEvent>::adopt(new CEventDeviceVideoDriverRelease()),
      RefPointer<CEvent>::adopt(new CEventDeviceVideoDriverCreated(nullptr)),
      RefPointer<CEvent>::adopt(new CEventDeviceAudioDriverRelease()),
      RefPointer<CEvent>::adopt(new CEventDeviceAudioDriverCreated(nullptr)),
      RefPointer<CEvent>::adopt(new CEventInputMouseMove(1, 2)),
  };
  // The mouse event reaches no handler, so only the driver events' ids, 10 to 13, are logged, in
  // the order they were sent.
  for (const auto& event : events) EXPECT_FALSE(processor->onEvent(event.get()));
  EXPECT_EQ(processor->handled, (std::vector<int32_t>{10, 11, 12, 13}));

  // Without overrides every handler declines and the cached content is left alone.
  ContentCacheMap cache;
  // Calling the base versions directly bypasses the overrides and checks their default behaviour.
  processor->IContentProcessor::OnCachedContentEvent(events[0].get(), cache);
  EXPECT_TRUE(cache.empty());
  EXPECT_FALSE(processor->IContentProcessor::OnVideoDriverCreated(
      static_cast<CEventDeviceVideoDriverCreated*>(events[1].get())));
}

}  // namespace
}  // namespace yvo
