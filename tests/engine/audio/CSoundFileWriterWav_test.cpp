/*
 * Tests the WAV writer by loading a sound with a real loader, writing it through
 * CSoundFileWriterWav into a virtual file and reading the written bytes back. word32 and word16
 * read little-endian header fields at fixed offsets, and written drives a single write and returns
 * the file's contents. The cases check the 44-byte PCM header fields, an Ogg-to-WAV round trip,
 * writing from a decoder that has already been read, refused writes, and which names the writer
 * takes.
 */
#include "engine/audio/CSoundFileWriterWav.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/audio/CSoundDecoder.h"
#include "engine/audio/CSoundFileLoaderOgg.h"
#include "engine/audio/CSoundFileLoaderWav.h"
#include "tests/support/ImageTestFiles.h"
#include "tests/support/SoundTestFiles.h"

namespace yvo {
namespace {

using testing_images::contents;
using testing_images::memoryFile;
using testing_images::writeFile;
using namespace testing_sounds;

// Loads the bytes with the given loader type and adopts the decoder, which is empty when the
// loader refuses them.
template <typename Loader>
RefPointer<CSoundDecoder> load(const Bytes& bytes, const char* name) {
  RefPointer<CMemoryReadableFile> file = memoryFile(bytes, name);
  Loader loader;
  return RefPointer<CSoundDecoder>::adopt(loader.load(file.get(), NodeCreationContext()));
}

// Assembles four bytes at the offset, least significant first, as WAV header fields are stored.
uint32_t word32(const Bytes& b, size_t at) {
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
         uint32_t(b[at + 3]) << 24;
}
uint32_t word16(const Bytes& b, size_t at) {
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8;
}

// Writes the decoder into a fresh virtual file named out.wav, records a test failure if the write
// is refused, and returns whatever the file holds.
Bytes written(CSoundDecoder* decoder) {
  RefPointer<CVirtualFile> file = writeFile("out.wav");
  CSoundFileWriterWav writer;
  EXPECT_TRUE(writer.write(file.get(), decoder));
  return contents(file.get());
}

TEST(CSoundFileWriterWav, HeaderDescribesTheDecoder) {
  struct Case {
    uint16_t channels;
    uint32_t rate;
    uint16_t bits;
    uint32_t dataBytes;
  };
  for (const Case& c : {Case{2, 44100, 16, 400}, Case{1, 22050, 16, 30}, Case{2, 8000, 8, 13},
                        Case{1, 11025, 8, 5}}) {
    SCOPED_TRACE(c.rate);
    const Bytes samples = rampSamples(c.dataBytes, 3);
    RefPointer<CSoundDecoder> decoder =
        load<CSoundFileLoaderWav>(simpleWav(c.channels, c.rate, c.bits, samples), "in.wav");
    ASSERT_NE(decoder.get(), nullptr);
    // Only whole frames survive loading, so the expected data size is rounded down to the frame:
    // 13 bytes of stereo 8-bit, at two bytes a frame, give 12.
    const uint32_t frameBytes = uint32_t(c.channels * c.bits / 8);
    const uint32_t dataBytes = c.dataBytes / frameBytes * frameBytes;
    const Bytes out = written(decoder.get());
    ASSERT_EQ(out.size(), 44u + dataBytes);
    EXPECT_EQ(std::memcmp(out.data(), "RIFF", 4), 0);
    // The RIFF size counts everything after its own eight bytes: the 36 header bytes that follow,
    // plus the data.
    EXPECT_EQ(word32(out, 4), dataBytes + 36);
    EXPECT_EQ(std::memcmp(out.data() + 8, "WAVEfmt ", 8), 0);
    EXPECT_EQ(word32(out, 16), 16u);
    EXPECT_EQ(word16(out, 20), 1u);
    EXPECT_EQ(word16(out, 22), c.channels);
    EXPECT_EQ(word32(out, 24), c.rate);
    // The byte rate is the sample rate times the frame size, for example 44100 times 4 in the
    // first case.
    EXPECT_EQ(word32(out, 28), c.rate * frameBytes);
    EXPECT_EQ(word16(out, 32), frameBytes);
    EXPECT_EQ(word16(out, 34), c.bits);
    EXPECT_EQ(std::memcmp(out.data() + 36, "data", 4), 0);
    EXPECT_EQ(word32(out, 40), dataBytes);
    EXPECT_EQ(Bytes(out.begin() + 44, out.end()),
              Bytes(samples.begin(), samples.begin() + dataBytes));
  }
}

TEST(CSoundFileWriterWav, OggSoundRoundTripsThroughTheWavLoader) {
  // 10000 stereo frames from the Ogg loader are written as 16-bit, four bytes a frame, so 40000
  // data bytes follow the header.
  RefPointer<CSoundDecoder> ogg = load<CSoundFileLoaderOgg>(oggFile(2, 22050, 10000), "a.ogg");
  ASSERT_NE(ogg.get(), nullptr);
  const Bytes out = written(ogg.get());
  ASSERT_EQ(out.size(), 44u + 10000 * 4);
  EXPECT_EQ(word16(out, 34), 16u);

  RefPointer<CSoundDecoder> wav = load<CSoundFileLoaderWav>(out, "b.wav");
  ASSERT_NE(wav.get(), nullptr);
  EXPECT_EQ(wav->getFormatCode(), CSoundDecoder::kFormatStereo16);
  EXPECT_EQ(wav->getSampleRate(), 22050);
  EXPECT_EQ(wav->getLength(), 10000);
  // The writer read the Ogg decoder to its end, so it is rewound before its frames are compared
  // with those of the WAV.
  ASSERT_TRUE(ogg->rewind());
  std::vector<uint8_t> a(4 * 10000), b(4 * 10000);
  EXPECT_EQ(ogg->readFrames(a.data(), 10000), 10000);
  EXPECT_EQ(wav->readFrames(b.data(), 10000), 10000);
  EXPECT_EQ(a, b);
}

TEST(CSoundFileWriterWav, WritesFromTheDecodersCurrentPosition) {
  const Bytes samples = rampSamples(40);
  RefPointer<CSoundDecoder> decoder =
      load<CSoundFileLoaderWav>(simpleWav(1, 8000, 16, samples), "in.wav");
  ASSERT_NE(decoder.get(), nullptr);
  uint8_t skipped[8];
  // Reading four mono 16-bit frames consumes the first 8 of the 40 data bytes.
  ASSERT_EQ(decoder->readFrames(skipped, 4), 4);
  const Bytes out = written(decoder.get());
  // The header still gives the whole length; the data is what was left.
  EXPECT_EQ(word32(out, 40), 40u);
  EXPECT_EQ(Bytes(out.begin() + 44, out.end()), Bytes(samples.begin() + 8, samples.end()));
}

TEST(CSoundFileWriterWav, FailsWithoutAFormatOrWhenTheFileIsFull) {
  CSoundFileWriterWav writer;
  CSoundDecoder unsupported;  // format code 0: no frame size
  RefPointer<CVirtualFile> file = writeFile("out.wav");
  // A decoder with no frame size is refused before anything is written, so the file stays empty.
  EXPECT_FALSE(writer.write(file.get(), &unsupported));
  EXPECT_TRUE(contents(file.get()).empty());
  EXPECT_FALSE(writer.write(file.get(), nullptr));

  RefPointer<CSoundDecoder> decoder =
      load<CSoundFileLoaderWav>(simpleWav(1, 8000, 16, rampSamples(200)), "in.wav");
  ASSERT_NE(decoder.get(), nullptr);
  // 20 bytes cannot hold the 44-byte header, and 100 bytes cannot hold the 400 data bytes after
  // it, so both writes into the fixed-size memory file fail.
  for (int32_t room : {20, 100}) {
    SCOPED_TRACE(room);
    // Each pass rewinds first so that the write starts with the whole sound.
    ASSERT_TRUE(decoder->rewind());
    uint8_t* block = new uint8_t[size_t(room)];
    RefPointer<CMemoryReadableFile> small = RefPointer<CMemoryReadableFile>::adopt(
        new CMemoryReadableFile(block, room, WString("small.wav"), true));
    EXPECT_FALSE(writer.write(small.get(), decoder.get()));
  }
}

TEST(CSoundFileWriterWav, AcceptsNamesContainingDotWav) {
  CSoundFileWriterWav writer;
  // A name is taken when it contains the lower-case ".wav" anywhere, even before another
  // extension; a bare "wav" without the dot is not.
  EXPECT_TRUE(writer.acceptsName(u"out.wav"));
  EXPECT_TRUE(writer.acceptsName(u"dir/take.wav.bak"));
  EXPECT_FALSE(writer.acceptsName(u"out.WAV"));
  EXPECT_FALSE(writer.acceptsName(u"wav"));
  EXPECT_FALSE(writer.acceptsName(u"out.ogg"));
}

}  // namespace
}  // namespace yvo
