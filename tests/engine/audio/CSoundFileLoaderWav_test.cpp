/*
 * Tests the WAV loader by building RIFF files in memory with the testing_sounds helpers, loading
 * them through CSoundFileLoaderWav and checking the decoder it returns. loadWav and readAllWav
 * wrap the two ends of that path: a named memory file goes into the loader, and the decoder's
 * frames are drained in fixed-size reads. The cases cover which format chunks give which format
 * codes, which files are refused, how chunks are walked, how a data size larger than the file is
 * cut back, and how the decoder reads, rewinds and holds its file.
 */
#include "engine/audio/CSoundFileLoaderWav.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/audio/CSoundDecoderWav.h"
#include "tests/support/ImageTestFiles.h"
#include "tests/support/SoundTestFiles.h"

namespace yvo {
namespace {

using testing_images::memoryFile;
using namespace testing_sounds;

// Wraps the bytes in a named memory file and adopts the decoder that load returns, so the caller
// holds its only reference; a refused file gives an empty pointer. The test's file pointer goes
// out of scope here, so a returned decoder has to keep the file alive itself.
RefPointer<CSoundDecoder> loadWav(const Bytes& bytes, const char* name = "sound.wav") {
  RefPointer<CMemoryReadableFile> file = memoryFile(bytes, name);
  CSoundFileLoaderWav loader;
  return RefPointer<CSoundDecoder>::adopt(loader.load(file.get(), NodeCreationContext()));
}

// Reads framesPerRead frames at a time into one reusable buffer and appends only the bytes of the
// frames actually returned, stopping at the first read that gives zero or less. With 7 frames a
// read, the last read is short whenever the length is not a multiple of 7.
Bytes readAllWav(CSoundDecoder* decoder, int32_t framesPerRead = 7) {
  Bytes out;
  std::vector<uint8_t> buffer(size_t(framesPerRead * decoder->getBytesPerFrame()));
  for (;;) {
    const int32_t frames = decoder->readFrames(buffer.data(), framesPerRead);
    if (frames <= 0) break;
    out.insert(out.end(), buffer.begin(), buffer.begin() + frames * decoder->getBytesPerFrame());
  }
  return out;
}

// One format chunk and what the loader should make of it: the expected format code and channel
// count.
struct FormatCase {
  const char* what;
  Bytes format;
  int32_t code;  // 0: the file is refused
  int32_t channels;
};

TEST(CSoundFileLoaderWav, FormatCodeFollowsTheFormatChunk) {
  const std::vector<FormatCase> cases = {
      {"PCM mono 16", pcmFormat(1, 22050, 16), CSoundDecoder::kFormatMono16, 1},
      {"PCM stereo 16", pcmFormat(2, 22050, 16), CSoundDecoder::kFormatStereo16, 2},
      {"PCM mono 8", pcmFormat(1, 22050, 8), CSoundDecoder::kFormatMono8, 1},
      {"PCM stereo 8", pcmFormat(2, 22050, 8), CSoundDecoder::kFormatStereo8, 2},
      // WAVEFORMATEX as many tools write it: the PCM fields and a zero extension size.
      {"PCM in an 18-byte chunk",
       [] {
         // Appends a two-byte extension size of zero, so the 16 PCM bytes become an 18-byte chunk.
         Bytes b = pcmFormat(2, 22050, 16);
         b.insert(b.end(), {0, 0});
         return b;
       }(),
       CSoundDecoder::kFormatStereo16, 2},
      {"extensible front centre", extensibleFormat(1, 22050, 16, 4), CSoundDecoder::kFormatMono16,
       1},
      {"extensible front pair", extensibleFormat(2, 22050, 8, 3), CSoundDecoder::kFormatStereo8, 2},
      {"extensible stereo, wrong mask", extensibleFormat(2, 22050, 16, 4), 0, 0},
      {"extensible mono, pair mask", extensibleFormat(1, 22050, 16, 3), 0, 0},
      {"PCM three channels", pcmFormat(3, 22050, 16), 0, 0},
      // Read as 8-bit these would play as noise at three times their length.
      {"PCM mono 24", pcmFormat(1, 22050, 24), 0, 0},
      {"PCM stereo 32", pcmFormat(2, 22050, 32), 0, 0},
  };
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Each file carries 48 ramp bytes of data behind the format chunk.
    RefPointer<CSoundDecoder> decoder =
        loadWav(wavFile({{"fmt ", c.format}, {"data", rampSamples(48)}}));
    // For a refused format, the same bytes are also parsed by hand and handed straight to
    // CSoundDecoderWav. This separates the loader's refusal from the header parser: the header is
    // read, but the decoder reports no format and no frames.
    if (c.code == 0) {
      EXPECT_EQ(decoder.get(), nullptr);
      RefPointer<CMemoryReadableFile> file =
          memoryFile(wavFile({{"fmt ", c.format}, {"data", rampSamples(48)}}), "x.wav");
      WavHeader header;
      ASSERT_TRUE(header.parse(file.get()));  // the header itself parses
      CSoundDecoderWav direct(file.get(), header);
      EXPECT_EQ(direct.getFormatCode(), 0);
      EXPECT_EQ(direct.getLength(), 0);
      continue;
    }
    ASSERT_NE(decoder.get(), nullptr);
    EXPECT_EQ(decoder->getFormatCode(), c.code);
    EXPECT_EQ(decoder->getChannels(), c.channels);
    EXPECT_EQ(decoder->getSampleRate(), 22050);
    // The 48 data bytes give 24 frames for mono 16-bit, 12 for stereo 16-bit, 48 for mono 8-bit
    // and 24 for stereo 8-bit.
    EXPECT_EQ(decoder->getLength(), 48 / decoder->getBytesPerFrame());
  }
}

TEST(CSoundFileLoaderWav, RefusesFilesWithoutUsableChunks) {
  Bytes bigFormat = pcmFormat(1, 8000, 16);
  // resize keeps the 16 PCM bytes and pads them with zeros to 42.
  bigFormat.resize(42);  // a valid PCM start, but more than 40 bytes: skipped
  Bytes floatFormat = pcmFormat(1, 8000, 16);
  // Only the format tag in the first byte changes, so every other field stays a valid PCM
  // description.
  floatFormat[0] = 3;
  const Bytes data = rampSamples(16);
  const std::vector<std::pair<const char*, Bytes>> cases = {
      {"format chunk over 40 bytes", wavFile({{"fmt ", bigFormat}, {"data", data}})},
      {"float samples", wavFile({{"fmt ", floatFormat}, {"data", data}})},
      {"no format", wavFile({{"data", data}})},
      {"no data", wavFile({{"fmt ", pcmFormat(1, 8000, 16)}})},
      {"empty data", wavFile({{"fmt ", pcmFormat(1, 8000, 16)}, {"data", {}}})},
      {"not RIFF",
       [] {
         Bytes b = simpleWav(1, 8000, 16, rampSamples(16));
         std::memcpy(b.data(), "RIFX", 4);
         return b;
       }()},
      {"not WAVE",
       [] {
         Bytes b = simpleWav(1, 8000, 16, rampSamples(16));
         std::memcpy(b.data() + 8, "AVI ", 4);
         return b;
       }()},
      {"shorter than the RIFF header", Bytes{'R', 'I', 'F', 'F', 0, 0}},
      {"empty", Bytes{}},
  };
  CSoundFileLoaderWav loader;
  // Each bad file must fail recognises as well as load. This shows that recognises checks more
  // than the RIFF and WAVE words, since several cases keep those intact.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    RefPointer<CMemoryReadableFile> file = memoryFile(c.second, "bad.wav");
    EXPECT_FALSE(loader.recognises(file.get()));
    // Rewinds the file so that load starts from the first byte, whatever position recognises left
    // it at.
    file->seek(0);
    EXPECT_EQ(loader.load(file.get(), NodeCreationContext()), nullptr);
  }
}

TEST(CSoundFileLoaderWav, ShortFormatChunkLeavesNoBytesOfTheNextChunkInTheFormat) {
  // A PCM tag and nothing else: the channels must not come from the "data" chunk behind it.
  RefPointer<CMemoryReadableFile> file =
      memoryFile(wavFile({{"fmt ", {1, 0}}, {"data", {2, 0, 0x44, 0xAC, 0, 0, 1, 2}}}), "a.wav");
  WavHeader header;
  ASSERT_TRUE(header.parse(file.get()));
  // Zero channels and a zero rate show that the fields the two-byte chunk does not reach stay
  // unset, and the loader then refuses the file as having no usable format.
  EXPECT_EQ(header.channels(), 0);
  EXPECT_EQ(header.sampleRate(), 0u);
  file->seek(0);
  CSoundFileLoaderWav loader;
  EXPECT_EQ(loader.load(file.get(), NodeCreationContext()), nullptr);
}

TEST(CSoundFileLoaderWav, WalksPastOtherChunksWithTheirPadBytes) {
  // 20 bytes of 16-bit stereo make the five frames expected below.
  const Bytes samples = rampSamples(20, 100);
  // An odd-sized chunk (with its pad byte) before the format, the data before the format, and
  // a chunk after the data that must not be heard.
  const Bytes file = wavFile({{"junk", {9, 9, 9}},
                              {"data", samples},
                              {"fmt ", pcmFormat(2, 44100, 16)},
                              {"LIST", rampSamples(30, 7)}});
  RefPointer<CSoundDecoder> decoder = loadWav(file);
  ASSERT_NE(decoder.get(), nullptr);
  EXPECT_EQ(decoder->getFormatCode(), CSoundDecoder::kFormatStereo16);
  EXPECT_EQ(decoder->getLength(), 5);
  // The decoder's bytes equal the data chunk alone. So the odd-sized junk chunk before it, with
  // its pad byte, and the LIST chunk after it were both stepped over.
  EXPECT_EQ(readAllWav(decoder.get()), samples);
}

TEST(CSoundFileLoaderWav, HeaderWordsAreMatchedIgnoringCase) {
  Bytes file = simpleWav(1, 8000, 8, rampSamples(4));
  // Overwrites the RIFF word at offset 0 and the WAVE word at offset 8 with lower-case spellings.
  std::memcpy(file.data(), "riff", 4);
  std::memcpy(file.data() + 8, "wave", 4);
  RefPointer<CSoundDecoder> decoder = loadWav(file);
  ASSERT_NE(decoder.get(), nullptr);
  // Four bytes of mono 8-bit are four frames.
  EXPECT_EQ(decoder->getLength(), 4);
}

TEST(CSoundFileLoaderWav, DeliversWholeFramesOfTheDataChunkAndRewinds) {
  // 21 bytes of 16-bit stereo: five whole frames and one stray byte.
  const Bytes samples = rampSamples(21, 1);
  RefPointer<CSoundDecoder> decoder =
      loadWav(wavFile({{"fmt ", pcmFormat(2, 11025, 16)}, {"data", samples}, {"cue ", {1, 2, 3, 4}}}),
           "music/Theme.wav");
  ASSERT_NE(decoder.get(), nullptr);
  // The decoder keeps the path it was loaded under as its name.
  EXPECT_STREQ(decoder->getName().c_str(), "music/Theme.wav");
  EXPECT_EQ(decoder->getLength(), 5);
  EXPECT_EQ(decoder->getBytesPerFrame(), 4);

  uint8_t buffer[64];
  // Fills the buffer with a marker byte so the test can see where the decoder stopped writing.
  std::memset(buffer, 0xEE, sizeof(buffer));
  // Three frames of four bytes fill exactly the first 12 bytes; byte 12 still holding the marker
  // shows nothing more was written.
  EXPECT_EQ(decoder->readFrames(buffer, 3), 3);
  EXPECT_EQ(Bytes(buffer, buffer + 12), Bytes(samples.begin(), samples.begin() + 12));
  EXPECT_EQ(buffer[12], 0xEE);
  // Two whole frames are left; the stray byte is not a frame.
  EXPECT_EQ(decoder->readFrames(buffer, 10), 2);
  EXPECT_EQ(Bytes(buffer, buffer + 8), Bytes(samples.begin() + 12, samples.begin() + 20));
  EXPECT_EQ(decoder->readFrames(buffer, 10), 0);

  // After rewind the same 20 bytes come back, read two frames at a time, and the trailing cue
  // chunk adds nothing.
  ASSERT_TRUE(decoder->rewind());
  EXPECT_EQ(readAllWav(decoder.get(), 2), Bytes(samples.begin(), samples.begin() + 20));
  // A null buffer or a zero frame count reads nothing rather than failing.
  EXPECT_EQ(decoder->readFrames(nullptr, 4), 0);
  EXPECT_EQ(decoder->readFrames(buffer, 0), 0);
}

// A WAV whose "data" chunk claims the given size while the file holds `held` bytes of it.
Bytes claimingWav(uint16_t channels, uint16_t bits, uint32_t claimed, uint32_t held) {
  // Relies on simpleWav writing a 44-byte header whose bytes 40 to 43 hold the data size, and
  // overwrites them, least significant byte first, with the claim.
  Bytes file = simpleWav(channels, 8000, bits, rampSamples(held));
  for (int i = 0; i < 4; ++i) file[40 + i] = uint8_t(claimed >> (8 * i));
  return file;
}

TEST(CSoundFileLoaderWav, AClaimBeyondTheFileIsCutToTheFramesItHolds) {
  struct Case {
    const char* what;
    Bytes file;
    int32_t length;   // 0: refused
    const char* log;  // the one warning, or nothing
  };
  // Claimed frames are the claimed bytes divided by the frame size, rounded down: 0x80000000 bytes
  // over 2-byte mono frames give 1073741824, 0xFFFFFFFF over 2-byte stereo 8-bit frames give
  // 2147483647, and 1000 over 4-byte frames give 250. The length is the smaller of the claim and
  // the whole frames held. So 402 bytes of 4-byte frames give 100, and a claim of 300 bytes with
  // 400 held gives 150.
  const Case cases[] = {
      {"a 444-byte file claiming 2 GB", claimingWav(1, 16, 0x80000000u, 400), 200,
       "WRN: The sound file \"sound.wav\" claims 1073741824 frames but holds 200; only those "
       "are played\r\n"},
      {"the largest claim, stereo 8-bit", claimingWav(2, 8, 0xFFFFFFFFu, 100), 50,
       "WRN: The sound file \"sound.wav\" claims 2147483647 frames but holds 50; only those "
       "are played\r\n"},
      {"a half frame at the end is not a frame", claimingWav(2, 16, 1000, 402), 100,
       "WRN: The sound file \"sound.wav\" claims 250 frames but holds 100; only those are "
       "played\r\n"},
      {"a claim the file holds exactly", claimingWav(1, 16, 400, 400), 200, ""},
      {"a claim the file holds with bytes to spare", claimingWav(1, 16, 300, 400), 150, ""},
      // Refused quietly, as every file without a sound is.
      {"no sample byte at all", claimingWav(1, 16, 0x10000, 0), 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ::testing::internal::CaptureStdout();
    RefPointer<CSoundDecoder> decoder = loadWav(c.file);
    // Only the loader's warning reaches stdout, so the captured text must be exactly that one
    // line, or empty when the claim fits.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.log);
    if (c.length == 0) {
      EXPECT_EQ(decoder.get(), nullptr);
      continue;
    }
    ASSERT_NE(decoder.get(), nullptr);
    EXPECT_EQ(decoder->getLength(), c.length);
    // Exactly the frames the length promises come out, from the file's own bytes.
    const Bytes frames = readAllWav(decoder.get(), 64);
    const size_t bytes = size_t(c.length) * size_t(decoder->getBytesPerFrame());
    ASSERT_EQ(frames.size(), bytes);
    // Compares against the bytes that start where the 44-byte header ends, up to the promised
    // length.
    EXPECT_EQ(frames, Bytes(c.file.begin() + 44, c.file.begin() + 44 + long(bytes)));
  }
}

TEST(CSoundFileLoaderWav, CutFileDeliversWhatIsThereAndSaysSoOnce) {
  Bytes file = simpleWav(1, 8000, 16, rampSamples(400));
  // Dropping 300 of the 400 data bytes leaves 100 bytes, which is 50 mono 16-bit frames. The
  // header still claims 400 bytes, which is 200 frames.
  file.resize(file.size() - 300);  // the data chunk now runs past the end
  ::testing::internal::CaptureStdout();
  RefPointer<CSoundDecoder> decoder = loadWav(file);
  ASSERT_NE(decoder.get(), nullptr);
  EXPECT_EQ(decoder->getLength(), 50);
  EXPECT_EQ(readAllWav(decoder.get()).size(), 100u);
  // A second full read after the rewind gives the same 100 bytes. The log is captured across both
  // reads, so the single warning comes from loading, not from each pass.
  ASSERT_TRUE(decoder->rewind());
  EXPECT_EQ(readAllWav(decoder.get()).size(), 100u);
  const std::string log = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(log,
            "WRN: The sound file \"sound.wav\" claims 200 frames but holds 50; only those "
            "are played\r\n");
}

TEST(CSoundFileLoaderWav, DecoderKeepsItsFileAlive) {
  RefPointer<CMemoryReadableFile> file = memoryFile(simpleWav(1, 8000, 8, rampSamples(8)), "a.wav");
  CSoundFileLoaderWav loader;
  CSoundDecoder* decoder = loader.load(file.get(), NodeCreationContext());
  ASSERT_NE(decoder, nullptr);
  // There are two references: the test's pointer and the one the decoder holds. Releasing the
  // decoder drops the count back to one.
  EXPECT_EQ(file->getRefCount(), 2);
  decoder->release();
  EXPECT_EQ(file->getRefCount(), 1);
}

TEST(CSoundFileLoaderWav, AcceptsOnlyTheLowerCaseExtension) {
  CSoundFileLoaderWav loader;
  // The extension is matched exactly and given without a dot: upper case, a longer spelling and an
  // empty string are all refused.
  EXPECT_TRUE(loader.acceptsExtension(u"wav"));
  EXPECT_FALSE(loader.acceptsExtension(u"WAV"));
  EXPECT_FALSE(loader.acceptsExtension(u"wave"));
  EXPECT_FALSE(loader.acceptsExtension(u"ogg"));
  EXPECT_FALSE(loader.acceptsExtension(u""));
}

}  // namespace
}  // namespace yvo
