/*
 * Tests two helpers that prepare shader programs. CShaderProgramTexts reads whole readable files
 * into zero-terminated strings, and CShaderProgramFiles opens a named vertex file and a named
 * pixel file through a files manager and holds them. The text tests build in-memory files with
 * test::textFile. The pair tests use the ShaderFileFolder fixture, whose write() returns the name
 * of a file holding the given text and whose files member is the manager. They capture stdout to
 * check the warning logged for each file that fails to open, and read reference counts to see what
 * the pair keeps.
 */
#include "engine/video/CShaderProgramFiles.h"

#include <gtest/gtest.h>

#include "engine/foundation/WString.h"
#include "tests/engine/video/ShaderTestFiles.h"

namespace yvo {
namespace {

using test::textFile;

TEST(CShaderProgramTextsTest, FilesAreReadWholeAndZeroTerminated) {
  // The RefPointers keep both files alive for the whole test, since the texts object is given only
  // raw pointers.
  RefPointer<IReadableFile> vertex = textFile("!!ARBvp1.0 END");
  RefPointer<IReadableFile> pixel = textFile("!!ARBfp1.0 END");
  const CShaderProgramTexts texts(vertex.get(), pixel.get());
  ASSERT_NE(texts.getVertex(), nullptr);
  ASSERT_NE(texts.getPixel(), nullptr);
  // Both strings compare equal to the full file content, so each text holds every byte read
  // followed by a terminator.
  EXPECT_STREQ(texts.getVertex(), "!!ARBvp1.0 END");
  EXPECT_STREQ(texts.getPixel(), "!!ARBfp1.0 END");
}

// The second read only gets the full content again if the shared file is rewound first; otherwise
// it would start at the end and find nothing.
TEST(CShaderProgramTextsTest, OneFileForBothIsRewoundBeforeTheSecondRead) {
  RefPointer<IReadableFile> both = textFile("shared");
  const CShaderProgramTexts texts(both.get(), both.get());
  EXPECT_STREQ(texts.getVertex(), "shared");
  EXPECT_STREQ(texts.getPixel(), "shared");
}

TEST(CShaderProgramTextsTest, EmptyAndMissingFilesGiveNoText) {
  RefPointer<IReadableFile> empty = textFile("");
  const CShaderProgramTexts texts(empty.get(), nullptr);
  // An empty file and a null file both give nullptr rather than an empty string, so callers must
  // test for null before using a text.
  EXPECT_EQ(texts.getVertex(), nullptr);
  EXPECT_EQ(texts.getPixel(), nullptr);
}

TEST(CShaderProgramTextsTest, AFileThatReadsShortIsCutWhereTheReadStopped) {
  // Read from the middle: only the rest of the file is there to read.
  RefPointer<IReadableFile> file = textFile("0123456789");
  // After seek(6) only 4 of the 10 bytes are left, so the terminator goes after "6789": the length
  // actually read sets it, not the file size.
  file->seek(6);
  const CShaderProgramTexts texts(file.get(), nullptr);
  EXPECT_STREQ(texts.getVertex(), "6789");
}

// Mixes gtest's Test with ShaderFileFolder, which supplies write(), missingPath() and the files
// manager used below.
class CShaderProgramFilesTest : public ::testing::Test, public test::ShaderFileFolder {};

TEST_F(CShaderProgramFilesTest, NamedFilesAreOpenedAndHeldUntilThePairGoes) {
  const WString vertexName = write("sprite.vsh", "vertex program");
  const WString pixelName = write("sprite.psh", "pixel program");
  RefPointer<IReadableFile> kept;
  {
    // The inner block makes the pair's destructor run before the reference count is checked again.
    const CShaderProgramFiles pair(files.get(), &vertexName, &pixelName);
    ASSERT_TRUE(pair.isOpen());
    ASSERT_NE(pair.getVertex(), nullptr);
    ASSERT_NE(pair.getPixel(), nullptr);
    // 14 and 13 are the lengths of "vertex program" and "pixel program", showing each name opened
    // its own file.
    EXPECT_EQ(pair.getVertex()->getSize(), 14);
    EXPECT_EQ(pair.getPixel()->getSize(), 13);
    kept = RefPointer<IReadableFile>::retain(pair.getVertex());
    // The count of 2 is the pair's reference plus the one retain() added; dropping to 1 once the
    // block ends shows the pair released its own reference.
    EXPECT_EQ(kept->getRefCount(), 2);
  }
  EXPECT_EQ(kept->getRefCount(), 1);

  // A null name opens nothing and is no failure.
  const CShaderProgramFiles pixelOnly(files.get(), nullptr, &pixelName);
  // isOpen stays true when no named file fails, even if nothing was opened at all.
  EXPECT_TRUE(pixelOnly.isOpen());
  EXPECT_EQ(pixelOnly.getVertex(), nullptr);
  EXPECT_NE(pixelOnly.getPixel(), nullptr);
  const CShaderProgramFiles none(files.get(), nullptr, nullptr);
  EXPECT_TRUE(none.isOpen());
}

TEST_F(CShaderProgramFilesTest, FilesThatDoNotOpenAreLoggedAndNothingIsHeld) {
  const WString vertexName = write("sprite.vsh", "vertex program");
  const WString absent(missingPath().c_str());

  ::testing::internal::CaptureStdout();
  const CShaderProgramFiles noPixel(files.get(), &vertexName, &absent);
  // The warning goes to stdout with a "WRN: " prefix and a "\r\n" line end.
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "WRN: Could not open pixel shader program file: " + missingPath() + "\r\n");
  // The vertex file opened first, but the pixel failure makes the pair drop it too, so a failed
  // pair holds no file.
  EXPECT_FALSE(noPixel.isOpen());
  // The vertex file already open was let go (a leak shows under the sanitizers).
  EXPECT_EQ(noPixel.getVertex(), nullptr);

  ::testing::internal::CaptureStdout();
  const CShaderProgramFiles noVertex(files.get(), &absent, &vertexName);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "WRN: Could not open vertex shader program file: " + missingPath() + "\r\n");
  EXPECT_FALSE(noVertex.isOpen());
  // With the vertex name missing, the pixel pointer is null as well.
  EXPECT_EQ(noVertex.getPixel(), nullptr);

  // Without a files manager no named file opens.
  ::testing::internal::CaptureStdout();
  const CShaderProgramFiles unmanaged(nullptr, nullptr, &vertexName);
  EXPECT_FALSE(unmanaged.isOpen());
  // With a null manager the pixel name takes the same failure path; only the message text is
  // matched here.
  EXPECT_NE(::testing::internal::GetCapturedStdout().find("Could not open pixel shader program"),
            std::string::npos);
}

}  // namespace
}  // namespace yvo
