/*
 * Tests CProfile as a property bag that can be filled from defaults, read from XML and written as
 * XML. Two helpers build an XML reader over an in-memory copy of a string and move it onto a named
 * element, because readXml expects the reader to sit on the profile's own element. The tests pin
 * which entries fillDefaults adds and in what order. They also check that readXml replaces the
 * content only when a Parameters child is present and stops at the end of its element. The last
 * checks cover the exact text writeXml produces, and that save returns false without a manager.
 */
#include "engine/device/profiles/CProfile.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/device/files/CMemoryReadableFile.h"
#include "engine/device/profiles/CProfileManager.h"
#include "engine/device/files/CVirtualFile.h"
#include "engine/device/files/CXmlStreamReader.h"
#include "engine/device/files/CXmlStreamWriter.h"
#include "tests/engine/device/files/ArchiveTestSupport.h"

namespace yvo {
namespace {

using test::readAll;

// Copies the string into a new buffer and wraps it as the readable file p.xml, whose length is the
// string's size without the extra byte; the reader built over it is adopted into the returned
// pointer.
RefPointer<IXmlStreamReader> readerOver(const std::string& xml) {
  uint8_t* block = new uint8_t[xml.size() + 1];
  std::copy(xml.begin(), xml.end(), block);
  auto* file = new CMemoryReadableFile(block, static_cast<int32_t>(xml.size()), u"p.xml", true);
  RefPointer<IXmlStreamReader> reader =
      RefPointer<IXmlStreamReader>::adopt(new CXmlStreamReader(file));
  // Drops this helper's own reference to the file once the reader has been given it.
  file->release();
  return reader;
}

// Moves the reader onto the first element of that name.
void moveTo(IXmlStreamReader* reader, const char16_t* name) {
  while (reader->readNext()) {
    if (reader->nodeKind() == XmlNodeKind::Element && reader->tagName() == name) return;
  }
  // FAIL only returns from this helper, so the calling test goes on after a missing element.
  FAIL() << "no such element";
}

TEST(Profile, FillDefaultsAddsOnlyMissingNamesInOrderAndSharesNoChanges) {
  RefPointer<CPropertyBag> defaults = RefPointer<CPropertyBag>::adopt(new CPropertyBag());
  defaults->addFloat("SoundVolume", 50.0f);
  defaults->addBool("SoundOn", true);
  defaults->addInt("LevelIndex", 1);
  CProfile profile(nullptr, u"Ann");
  profile.addInt("LevelIndex", 7);
  // LevelIndex already exists, so only the two missing defaults are appended after it, in the
  // defaults' order, and LevelIndex stays 7.
  profile.fillDefaults(*defaults);

  ASSERT_EQ(profile.getCount(), 3u);
  EXPECT_EQ(profile.getEntry(0).name, "LevelIndex");
  EXPECT_EQ(profile.getEntry(1).name, "SoundVolume");
  EXPECT_EQ(profile.getEntry(2).name, "SoundOn");
  EXPECT_EQ(profile.getInt("LevelIndex"), 7);
  EXPECT_EQ(profile.getFloat("SoundVolume"), 50.0f);

  // Setting a value in the profile replaces its entry; the default stays.
  profile.setFloat("SoundVolume", 10.0f);
  profile.setBool("SoundOn", false);
  // The profile's entries are its own: the defaults keep 50 and true after the profile changes.
  EXPECT_EQ(defaults->getFloat("SoundVolume"), 50.0f);
  EXPECT_TRUE(defaults->getBool("SoundOn"));

  // Filling again changes nothing that is there.
  profile.fillDefaults(*defaults);
  EXPECT_EQ(profile.getCount(), 3u);
  EXPECT_EQ(profile.getFloat("SoundVolume"), 10.0f);
}

TEST(Profile, FillDefaultsFillsAnEntryReadWithoutAValue) {
  // The first parameter uses the tag boolean, not the bool that writeXml writes; it still yields
  // an entry at index 0, which fillDefaults fills with the default true while LevelIndex keeps the
  // 4 it read.
  RefPointer<IXmlStreamReader> reader = readerOver(
      "<Profile Name=\"Ann\"><Parameters><boolean Name=\"SoundOn\" Value=\"true\" />"
      "<int Name=\"LevelIndex\" Value=\"4\" /></Parameters></Profile>");
  moveTo(reader.get(), u"Profile");
  CProfile profile(nullptr, u"Ann");
  ASSERT_TRUE(profile.readXml(reader.get()));
  ASSERT_EQ(profile.indexOf("SoundOn"), 0);
  CPropertyBag defaults;
  defaults.addBool("SoundOn", true);
  defaults.addInt("LevelIndex", 1);
  profile.fillDefaults(defaults);
  EXPECT_EQ(profile.getCount(), 2u);
  EXPECT_TRUE(profile.getBool("SoundOn"));
  EXPECT_EQ(profile.getInt("LevelIndex"), 4);
}

TEST(Profile, ReadXmlTakesTheParametersChildOfTheCurrentElement) {
  RefPointer<IXmlStreamReader> reader = readerOver(
      "<Profiles><Profile Name=\"Ann\">\r\n"
      "<Parameters><int Name=\"LevelIndex\" Value=\"4\" />"
      "<string Name=\"Shown\" Value=\"a;b\" /></Parameters>\r\n"
      "</Profile></Profiles>");
  moveTo(reader.get(), u"Profile");
  CProfile profile(nullptr, u"Ann");
  profile.addInt("Old", 1);
  // The reader sits on the Profile element; readXml finds its Parameters child across the CRLF
  // text between them, and a string value keeps its semicolon.
  EXPECT_TRUE(profile.readXml(reader.get()));
  // The values replace the bag's content.
  EXPECT_EQ(profile.indexOf("Old"), -1);
  EXPECT_EQ(profile.getInt("LevelIndex"), 4);
  EXPECT_EQ(profile.getString("Shown"), "a;b");
  EXPECT_FALSE(profile.readXml(nullptr));
}

TEST(Profile, ReadXmlStaysInsideItsOwnElement) {
  RefPointer<IXmlStreamReader> reader = readerOver(
      "<Profiles><Profile Name=\"Empty\"><Note/></Profile>"
      "<Profile Name=\"Bob\"><Parameters><int Name=\"LevelIndex\" Value=\"9\" /></Parameters>"
      "</Profile><Profile Name=\"Self\" /></Profiles>");
  moveTo(reader.get(), u"Profile");
  CProfile empty(nullptr, u"Empty");
  empty.addInt("Kept", 3);
  // Empty has only a Note child, and readXml still returns true.
  EXPECT_TRUE(empty.readXml(reader.get()));
  // Without a "Parameters" child nothing is read, and the next profile is left alone.
  EXPECT_EQ(empty.getCount(), 1u);
  EXPECT_EQ(empty.getInt("Kept"), 3);
  // The read stopped at the end of the Empty element, so the very next node is Bob's Profile.
  ASSERT_TRUE(reader->readNext());
  EXPECT_EQ(reader->nodeKind(), XmlNodeKind::Element);
  EXPECT_EQ(reader->attributeText(u"Name"), u"Bob");

  CProfile bob(nullptr, u"Bob");
  EXPECT_TRUE(bob.readXml(reader.get()));
  EXPECT_EQ(bob.getInt("LevelIndex"), 9);

  // A self-closing Profile has no Parameters child, so Kept stays.
  moveTo(reader.get(), u"Profile");
  CProfile self(nullptr, u"Self");
  self.addInt("Kept", 5);
  EXPECT_TRUE(self.readXml(reader.get()));
  EXPECT_EQ(self.getInt("Kept"), 5);
}

TEST(Profile, ReadXmlOfADocumentCutShortIsNotARead) {
  RefPointer<IXmlStreamReader> reader =
      readerOver("<Profile Name=\"Ann\"><Parameters><int Name=\"A\" Value=\"1\" />");
  moveTo(reader.get(), u"Profile");
  CProfile profile(nullptr, u"Ann");
  test::LogCapture log;
  // The document ends inside Parameters, so readXml returns false, yet the entry A read before the
  // end is kept.
  EXPECT_FALSE(profile.readXml(reader.get()));
  EXPECT_EQ(profile.getInt("A"), 1);
}

TEST(Profile, WriteXmlWritesOneParametersElement) {
  CProfile profile(nullptr, u"Ann");
  profile.addInt("LevelIndex", 3);
  profile.addBool("SoundOn", true);
  EXPECT_FALSE(profile.writeXml(nullptr));
  auto* file = new CVirtualFile(u"p.xml", 64);
  auto* writer = new CXmlStreamWriter(file);
  EXPECT_TRUE(profile.writeXml(writer));
  writer->release();
  const std::string bytes = readAll(file);
  file->release();
  std::string text;
  // The writer puts out two bytes per character; keeping the first byte of each pair turns this
  // ASCII output into plain text for the comparison.
  for (size_t i = 0; i < bytes.size(); i += 2) text.push_back(bytes[i]);
  // Only the Parameters element is written, with no Profile wrapper, and each entry sits
  // tab-indented on its own CRLF line.
  EXPECT_EQ(text,
            "<Parameters>\r\n"
            "\t<int Name=\"LevelIndex\" Value=\"3\" />\r\n"
            "\t<bool Name=\"SoundOn\" Value=\"true\" />\r\n"
            "</Parameters>\r\n");
}

TEST(Profile, SaveWithoutAManagerWritesNothing) {
  CProfile profile(nullptr, u"Ann");
  EXPECT_FALSE(profile.save());
}

}  // namespace
}  // namespace yvo
