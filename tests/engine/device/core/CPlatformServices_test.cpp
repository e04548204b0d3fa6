/*
 * Tests the clipboard and machine queries of CPlatformServices against a fake window system. Each
 * test seeds or reads the fake's clipboard record and call log, then checks what the services
 * copied, pasted or reported. The fixture declares the fake before the services, so the fake is
 * constructed first and destroyed last.
 */
#include "engine/device/core/CPlatformServices.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/foundation/RefCounted.h"
#include "platform/FakeWindowSystem.h"

namespace yvo {
namespace {

using platform::FakeWindowSystem;

class CPlatformServicesTest : public ::testing::Test {
 protected:
  FakeWindowSystem system_;
  RefPointer<CPlatformServices> services_ =
      RefPointer<CPlatformServices>::adopt(new CPlatformServices());
};

TEST_F(CPlatformServicesTest, CopiedTextCanBePastedBack) {
  // The literal mixes characters wider than one byte with one outside the 16-bit range, which a
  // char16_t literal stores as a surrogate pair, so the round trip covers multi-unit characters.
  const char16_t text[] = u"Gr\u00fc\u00dfe \u263a \U0001F600";
  services_->copyToClipboard(WString(text));
  EXPECT_TRUE(system_.clipboard().hasUnicode);
  EXPECT_EQ(system_.clipboard().unicode, std::u16string(text));
  EXPECT_TRUE(services_->pasteFromClipboard() == WString(text));
}

TEST_F(CPlatformServicesTest, CopyingAnEmptyTextLeavesTheClipboardUntouched) {
  system_.clipboard().hasNarrow = true;
  system_.clipboard().narrow = "kept";
  // Copying an empty text must not reach the system at all, not even to open the clipboard, so the
  // fake's call log stays empty.
  services_->copyToClipboard(WString());
  EXPECT_TRUE(system_.calls().empty());
  EXPECT_EQ(system_.clipboard().narrow, "kept");
  EXPECT_FALSE(system_.clipboard().hasUnicode);
}

TEST_F(CPlatformServicesTest, PastingPrefersUnicodeThenWidensNarrowText) {
  struct Case {
    bool hasUnicode;
    std::u16string unicode;
    bool hasNarrow;
    std::string narrow;
    const char16_t* expected;
  };
  // Rows in order: Unicode wins over narrow text; narrow text alone is widened; neither gives an
  // empty result; Unicode that is present but empty still wins over narrow text.
  const Case cases[] = {
      {true, u"wide", true, "narrow", u"wide"},
      // Each byte becomes one unit, sign-extended like all widening in the engine.
      {false, u"", true, "caf\xe9", u"caf\uffe9"},
      {false, u"", false, "", u""},
      {true, u"", true, "narrow", u""},
  };
  for (const Case& c : cases) {
    // The whole clipboard record is replaced on each pass, so no field carries over from the
    // previous case.
    system_.clipboard() = platform::ClipboardText{c.hasUnicode, c.unicode, c.hasNarrow, c.narrow};
    EXPECT_TRUE(services_->pasteFromClipboard() == WString(c.expected))
        << c.hasUnicode << c.hasNarrow << c.narrow;
  }
}

TEST_F(CPlatformServicesTest, AClipboardThatWillNotOpenGivesAndTakesNothing) {
  system_.clipboard().hasUnicode = true;
  system_.clipboard().unicode = u"there";
  // With the clipboard refusing to open, paste returns nothing and copy leaves the stored Unicode
  // text as it was.
  system_.setClipboardOpens(false);
  EXPECT_TRUE(services_->pasteFromClipboard().empty());
  services_->copyToClipboard(WString(u"new"));
  EXPECT_EQ(system_.clipboard().unicode, u"there");
}

TEST_F(CPlatformServicesTest, MachineQueriesAnswerAndAcceptNullOutputs) {
  EXPECT_FALSE(services_->getOSVersionText().empty());

  uint32_t total = 0;
  uint32_t available = 0;
  EXPECT_TRUE(services_->getMemoryStatus(&total, &available));
  EXPECT_GT(total, 0u);
  EXPECT_LE(available, total);
  // Both outputs may be null and the query still reports success.
  EXPECT_TRUE(services_->getMemoryStatus(nullptr, nullptr));

  // Some machines (virtual ones, some ARM boards) do not tell their clock.
  uint32_t megahertz = 0;
  const bool known = services_->getProcessorSpeed(&megahertz);
  // The call with a null output must give the same answer as the call with a buffer, so knowing
  // the clock does not depend on having somewhere to write it.
  EXPECT_EQ(services_->getProcessorSpeed(nullptr), known);
  if (known) {
    EXPECT_GT(megahertz, 0u);
  }
}

}  // namespace
}  // namespace yvo
