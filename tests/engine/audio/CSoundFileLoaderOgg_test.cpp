/*
 * Tests the Ogg Vorbis loader and decoder on generated files: the format, length and name they
 * report, PCM read in chunks of any size and the same again after a rewind, a missing page,
 * refusal of six channels and of bytes that are not Vorbis, reference counts on the file, and
 * extension matching. load() wraps the bytes in a memory file and adopts the decoder the loader
 * returns, which is null when the loader refuses. readAll() reads fixed-size chunks until a read
 * returns zero or less.
 */
#include "engine/audio/CSoundFileLoaderOgg.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/audio/CSoundDecoderOgg.h"
#include "tests/support/ImageTestFiles.h"
#include "tests/support/SoundTestFiles.h"

namespace yvo {
namespace {

using testing_images::memoryFile;
using namespace testing_sounds;

RefPointer<CSoundDecoder> load(const Bytes& bytes, const char* name = "sound.ogg") {
  RefPointer<CMemoryReadableFile> file = memoryFile(bytes, name);
  CSoundFileLoaderOgg loader;
  return RefPointer<CSoundDecoder>::adopt(loader.load(file.get(), NodeCreationContext()));
}

Bytes readAll(CSoundDecoder* decoder, int32_t framesPerRead) {
  Bytes out;
  // The buffer holds framesPerRead whole frames, for example 4000 mono 16-bit frames in 8000
  // bytes.
  std::vector<uint8_t> buffer(size_t(framesPerRead * decoder->getBytesPerFrame()));
  for (;;) {
    const int32_t frames = decoder->readFrames(buffer.data(), framesPerRead);
    if (frames <= 0) break;
    // Only the frames actually read are copied, so a short last read adds no stale bytes from
    // earlier reads.
    out.insert(out.end(), buffer.begin(), buffer.begin() + frames * decoder->getBytesPerFrame());
  }
  return out;
}

int32_t loudestSample(const Bytes& pcm16) {
  int32_t loudest = 0;
  for (size_t i = 0; i + 1 < pcm16.size(); i += 2) {
    // Joins two little-endian bytes and sign-extends them through int16_t, so the magnitude is at
    // most 32768 and fits in int32_t.
    const int32_t sample = int16_t(uint16_t(pcm16[i] | pcm16[i + 1] << 8));
    loudest = std::max(loudest, std::abs(sample));
  }
  return loudest;
}

TEST(CSoundFileLoaderOgg, MonoSoundOfOneAndAHalfSeconds) {
  // 33075 frames at 22050 Hz is one and a half seconds.
  RefPointer<CSoundDecoder> decoder = load(oggFile(1, 22050, 33075), "sounds/Click.ogg");
  ASSERT_NE(decoder.get(), nullptr);
  EXPECT_EQ(decoder->getFormatCode(), CSoundDecoder::kFormatMono16);
  EXPECT_EQ(decoder->getChannels(), 1);
  EXPECT_EQ(decoder->getSampleRate(), 22050);
  EXPECT_EQ(decoder->getLength(), 33075);
  EXPECT_EQ(decoder->getBytesPerFrame(), 2);
  EXPECT_STREQ(decoder->getName().c_str(), "sounds/Click.ogg");

  const Bytes first = readAll(decoder.get(), 4000);
  EXPECT_EQ(first.size(), 33075u * 2);
  // The tone comes through (0.25 of full scale), not silence.
  EXPECT_GT(loudestSample(first), 4000);
  EXPECT_LT(loudestSample(first), 16000);

  ASSERT_TRUE(decoder->rewind());
  // Reading again in chunks of 333 instead of 4000 must give exactly the same bytes, so neither
  // the rewind nor the chunk size changes the output.
  EXPECT_EQ(readAll(decoder.get(), 333), first);
}

// A lost page leaves a hole: the stream still claims its whole length from its last page, but
// the frames of the lost page never decode. Decoding goes on past the hole to the real end, and
// the length is cut to the frames that came.
TEST(CSoundFileLoaderOgg, ALostPageCutsTheLengthToWhatDecodes) {
  const Bytes honest = oggFile(1, 22050, 300000);
  // The intact file gives the reference PCM; 300000 frames make it long enough to have pages after
  // page 3.
  RefPointer<CSoundDecoder> reference = load(honest);
  ASSERT_NE(reference.get(), nullptr);
  const Bytes whole = readAll(reference.get(), 4000);
  ASSERT_EQ(whole.size(), 300000u * 2);

  // Page 3 holds audio from the middle of the stream.
  const Bytes holed = withoutPage(honest, 3);
  ASSERT_FALSE(holed.empty());
  ASSERT_FALSE(withoutPage(holed, 4).empty()) << "the lost page had pages after it";
  ::testing::internal::CaptureStdout();
  RefPointer<CSoundDecoder> decoder = load(holed, "music.ogg");
  ASSERT_NE(decoder.get(), nullptr);
  // Before any decoding the length is the one the last page claims.
  EXPECT_EQ(decoder->getLength(), 300000);
  const Bytes first = readAll(decoder.get(), 4000);
  const int32_t delivered = int32_t(first.size() / 2);
  EXPECT_LT(delivered, 300000);
  // The hole costs some frames but less than half of the stream.
  EXPECT_GT(delivered, 150000);
  // The end is the real end: the last frames are those of the whole stream.
  ASSERT_GT(first.size(), 2000u);
  EXPECT_EQ(Bytes(first.end() - 2000, first.end()), Bytes(whole.end() - 2000, whole.end()));
  // Once reading has hit the end, the length shrinks to the frames actually delivered.
  EXPECT_EQ(decoder->getLength(), delivered);

  // Again after a rewind: the same frames, and no second warning.
  ASSERT_TRUE(decoder->rewind());
  EXPECT_EQ(readAll(decoder.get(), 333), first);
  EXPECT_EQ(decoder->getLength(), delivered);
  // The warning appears once, across both passes, and ends in CRLF.
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "WRN: The sound file \"music.ogg\" claims 300000 frames but holds " +
                std::to_string(delivered) + "; only those are played\r\n");
}

TEST(CSoundFileLoaderOgg, StereoDeliversFourBytesPerFrame) {
  RefPointer<CSoundDecoder> decoder = load(oggFile(2, 22050, 5000));
  ASSERT_NE(decoder.get(), nullptr);
  EXPECT_EQ(decoder->getFormatCode(), CSoundDecoder::kFormatStereo16);
  EXPECT_EQ(decoder->getBytesPerFrame(), 4);
  EXPECT_EQ(decoder->getLength(), 5000);
  uint8_t buffer[4 * 100];
  // 100 frames of 4 bytes fill the buffer exactly; the remaining 4900 come in reads of 999, and a
  // read at the end returns 0.
  EXPECT_EQ(decoder->readFrames(buffer, 100), 100);
  EXPECT_EQ(readAll(decoder.get(), 999).size(), 4900u * 4);
  EXPECT_EQ(decoder->readFrames(buffer, 100), 0);
}

TEST(CSoundFileLoaderOgg, SixChannelsAreRefused) {
  const Bytes bytes = oggFile(6, 22050, 2000);
  ASSERT_FALSE(bytes.empty());
  RefPointer<CMemoryReadableFile> file = memoryFile(bytes, "surround.ogg");
  // Built straight on the file, the decoder fails to open: it reports no format and no length and
  // reads nothing.
  CSoundDecoderOgg decoder(file.get());
  EXPECT_EQ(decoder.getFormatCode(), 0);
  EXPECT_EQ(decoder.getLength(), 0);
  EXPECT_FALSE(decoder.isOpen());
  EXPECT_FALSE(decoder.rewind());
  uint8_t buffer[64];
  EXPECT_EQ(decoder.readFrames(buffer, 4), 0);

  CSoundFileLoaderOgg loader;
  file->seek(0);
  EXPECT_TRUE(loader.recognises(file.get()));  // it is Ogg Vorbis, just not playable
  file->seek(0);
  EXPECT_EQ(loader.load(file.get(), NodeCreationContext()), nullptr);
}

TEST(CSoundFileLoaderOgg, BytesThatAreNotVorbisAreRefused) {
  Bytes cut = oggFile(1, 22050, 3000);
  // Keeping only 40 bytes cuts off the rest of the first page.
  cut.resize(40);
  const std::vector<std::pair<const char*, Bytes>> cases = {
      {"empty", {}},
      {"a WAV file", simpleWav(1, 8000, 16, rampSamples(64))},
      {"first page cut", cut},
      {"page magic only", {'O', 'g', 'g', 'S', 0, 2}},
  };
  CSoundFileLoaderOgg loader;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    RefPointer<CMemoryReadableFile> file = memoryFile(c.second, "bad.ogg");
    EXPECT_FALSE(loader.recognises(file.get()));
    file->seek(0);
    EXPECT_EQ(loader.load(file.get(), NodeCreationContext()), nullptr);
    // A count of 1 shows that a refusing loader keeps no reference to the file.
    EXPECT_EQ(file->getRefCount(), 1);
  }
}

TEST(CSoundFileLoaderOgg, RecognisingClosesTheStreamAndLeavesTheFileUsable) {
  RefPointer<CMemoryReadableFile> file = memoryFile(oggFile(1, 22050, 2000), "a.ogg");
  CSoundFileLoaderOgg loader;
  EXPECT_TRUE(loader.recognises(file.get()));
  // Recognising releases what it opened on the file, leaving the test's reference as the only one.
  EXPECT_EQ(file->getRefCount(), 1);
  file->seek(0);
  CSoundDecoder* decoder = loader.load(file.get(), NodeCreationContext());
  ASSERT_NE(decoder, nullptr);
  EXPECT_EQ(decoder->getLength(), 2000);
  // The decoder holds one reference to the file until it is released.
  EXPECT_EQ(file->getRefCount(), 2);
  decoder->release();
  EXPECT_EQ(file->getRefCount(), 1);
}

TEST(CSoundFileLoaderOgg, AcceptsOnlyTheLowerCaseExtension) {
  CSoundFileLoaderOgg loader;
  // Matching is exact and case-sensitive, so only "ogg" is accepted.
  EXPECT_TRUE(loader.acceptsExtension(u"ogg"));
  EXPECT_FALSE(loader.acceptsExtension(u"OGG"));
  EXPECT_FALSE(loader.acceptsExtension(u"oga"));
  EXPECT_FALSE(loader.acceptsExtension(u"wav"));
}

}  // namespace
}  // namespace yvo
