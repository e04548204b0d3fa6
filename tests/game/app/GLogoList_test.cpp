/*
 * Reads the logo list from XML. Logo elements come in file order with an image, a whole-number
 * time and a skippable flag. MMLogo elements go to a separate main-menu list with a position and
 * URL. readList wraps the text in an in-memory file, opens an XML reader on it and loads the list;
 * the tests then check defaults, skipping, wide text and a cut-off file.
 */
#include "game/app/GLogoList.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/device/files/CFilesManager.h"
#include "engine/device/files/IXmlStreamReader.h"
#include "tests/support/ImageTestFiles.h"

namespace plimova {
namespace {

// Returns the list even when no reader could be opened, so a failed open shows up as the EXPECT_NE
// failure plus an empty list.
GLogoList readList(const std::string& text) {
  GLogoList list;
  auto files = yvo::RefPointer<yvo::CFilesManager>::adopt(new yvo::CFilesManager());
  const yvo::testing_images::Bytes bytes(text.begin(), text.end());
  auto file = yvo::testing_images::memoryFile(bytes, "Logos.xml");
  yvo::IXmlStreamReader* reader = files->openXmlReader(file.get());
  EXPECT_NE(reader, nullptr);
  if (reader) {
    list.load(*reader);
    reader->release();
  }
  return list;
}

TEST(GLogoList, ReadsLogosInFileOrder) {
  struct Case {
    const char* element;
    const char* image;
    int32_t time;
    bool skippable;
  };
  // Time keeps only the whole part (1500.9 gives 1500) and may be negative. A missing attribute
  // gives 0 or an empty image. Only the lower-case "true" sets skippable; "True" and "TRUE" leave
  // it false.
  const Case cases[] = {
      {"<Logo Image=\"logos/A.png\" Time=\"2000\" Skippable=\"true\"/>", "logos/A.png", 2000, true},
      {"<Logo Image=\"B\" Time=\"1500.9\" Skippable=\"false\"/>", "B", 1500, false},
      {"<Logo Image=\"C\" Skippable=\"True\"/>", "C", 0, false},
      {"<Logo/>", "", 0, false},
      {"<Logo Image=\"D\" Time=\"-5\" Skippable=\"TRUE\"/>", "D", -5, false},
  };
  std::string text = "<Logos>";
  for (const Case& c : cases) text += c.element;
  text += "</Logos>";
  GLogoList list = readList(text);
  ASSERT_EQ(list.getCount(), 5u);
  for (uint32_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(cases[i].element);
    EXPECT_STREQ(list.getLogo(i).image.c_str(), cases[i].image);
    EXPECT_EQ(list.getLogo(i).time, cases[i].time);
    EXPECT_EQ(list.getLogo(i).skippable, cases[i].skippable);
  }
  // removeFirst drops index 0, so the second logo moves to the front.
  list.removeFirst();
  EXPECT_STREQ(list.getLogo(0).image.c_str(), "B");
}

// MMLogo entries do not count as logos, so isEmpty stays true. "12;-40" gives (12, -40). "x1.5e1,
// 2 ,7" skips the x, reads 15 and 2 and ignores the third number. An empty Pos gives 0.
TEST(GLogoList, MainMenuLogosTakeTheFirstTwoNumbersOfTheirPosition) {
  GLogoList list = readList(
      "<Logos><MMLogo Image=\"M\" Pos=\"12;-40\" URL=\"https://example.org\"/>"
      "<MMLogo Image=\"N\" Pos=\"x1.5e1, 2 ,7\"/><MMLogo Pos=\"\"/></Logos>");
  EXPECT_TRUE(list.isEmpty());
  ASSERT_EQ(list.getMainMenuLogoCount(), 3u);
  EXPECT_EQ(list.getMainMenuLogo(0).position.x, 12.0f);
  EXPECT_EQ(list.getMainMenuLogo(0).position.y, -40.0f);
  EXPECT_STREQ(list.getMainMenuLogo(0).url.c_str(), "https://example.org");
  EXPECT_EQ(list.getMainMenuLogo(1).position.x, 15.0f);
  EXPECT_EQ(list.getMainMenuLogo(1).position.y, 2.0f);
  EXPECT_EQ(list.getMainMenuLogo(2).position.x, 0.0f);
}

// Text and unknown elements are stepped over but their Logo children are still read, and reading
// stops at </Logos>, so "after" is never seen.
TEST(GLogoList, OtherElementsAreSkippedAndReadingStopsAtTheEndOfLogos) {
  GLogoList list = readList(
      "<Logos>text<Other><Logo Image=\"inner\"/></Other><Logo Image=\"A\"/></Logos>"
      "<Logo Image=\"after\"/>");
  ASSERT_EQ(list.getCount(), 2u);
  EXPECT_STREQ(list.getLogo(0).image.c_str(), "inner");
  EXPECT_STREQ(list.getLogo(1).image.c_str(), "A");
}

// The bytes are UTF-16LE after the FF FE byte-order mark, low byte of each code unit first. U+0141
// is stored as 0x41 because only its low byte is kept.
TEST(GLogoList, WideImageNamesKeepTheLowByteOfEachCharacter) {
  // A UTF-16 file whose image name starts with U+0141.
  std::string text("\xFF\xFE", 2);
  for (char16_t unit : std::u16string(u"<Logos><Logo Image=\"\u0141ogo\"/></Logos>")) {
    text.push_back(static_cast<char>(unit & 0xFF));
    text.push_back(static_cast<char>(unit >> 8));
  }
  GLogoList list = readList(text);
  ASSERT_EQ(list.getCount(), 1u);
  EXPECT_EQ(static_cast<uint8_t>(list.getLogo(0).image.c_str()[0]), 0x41);
}

// The half-written second Logo is dropped while the complete first one stays.
TEST(GLogoList, AFileCutShortKeepsWhatWasRead) {
  GLogoList list = readList("<Logos><Logo Image=\"A\" Time=\"1\"/><Logo Ima");
  EXPECT_EQ(list.getCount(), 1u);
}

}  // namespace
}  // namespace plimova
