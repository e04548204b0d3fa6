/*
 * Tests how the sound loaders registry picks a decoder for a file. First the loaders that accept
 * the file's extension are asked to load it; when that yields nothing, each loader is asked in
 * turn whether it recognises the content, and one that does loads it. The fake loaders log every
 * call with the file position, which shows that the registry rewinds to 0 before each try. The
 * last two tests use the default registry with its real WAV and OGG loaders and its WAV writer.
 */
#include "engine/device/content/CSoundLoadersRegistry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/audio/CSoundDecoder.h"
#include "engine/audio/CSoundFileLoaderOgg.h"
#include "engine/audio/CSoundFileLoaderWav.h"
#include "engine/audio/CSoundFileWriterWav.h"
#include "tests/support/ImageTestFiles.h"
#include "tests/support/SoundTestFiles.h"

namespace yvo {
namespace {

using testing_images::Bytes;
using testing_images::memoryFile;

// Decoders belong to the audio layer; the registry only passes the pointers on, so the tests
// use distinct addresses that are never dereferenced.
char decoderA;
char decoderB;
// Turns a tag's address into a decoder pointer that is only ever compared.
CSoundDecoder* decoder(char& tag) {
  return reinterpret_cast<CSoundDecoder*>(&tag);
}

// A loader that records what it was asked and where the file stood each time.
class FakeLoader : public ISoundFileLoader {
 public:
  FakeLoader(const char* extension, char magic, CSoundDecoder* result,
             std::vector<std::string>* calls)
      : extension_(extension), magic_(magic), result_(result), calls_(calls) {}

  bool acceptsExtension(const WString& extension) const override {
    return extension == WString(extension_);
  }
  // Logs the position before reading, so the test sees where the registry left the file; the
  // content matches only if the first byte equals magic_.
  bool recognises(IReadableFile* file) const override {
    calls_->push_back(std::string("recognise ") + extension_ + " at " +
                      std::to_string(file->getPosition()));
    char first = 0;
    return file->read(&first, 1) == 1 && first == magic_;
  }
  // Moves the file and then rewinds it itself, ending at position 1. A later try is logged "at 0"
  // only if the registry rewinds again.
  CSoundDecoder* load(IReadableFile* file, const NodeCreationContext&) const override {
    calls_->push_back(std::string("load ") + extension_ + " at " +
                      std::to_string(file->getPosition()));
    file->seek(3, true);  // leave the file elsewhere, as a real decoder would
    char first = 0;
    file->seek(0, false);
    return file->read(&first, 1) == 1 && first == magic_ ? result_ : nullptr;
  }

 private:
  const char* extension_;
  char magic_;
  CSoundDecoder* result_;
  std::vector<std::string>* calls_;
};

class SoundRegistry : public ::testing::Test {
 protected:
  void SetUp() override {
    Array<RefPointer<ISoundFileLoader>> loaders;
    loaders.append(
        RefPointer<ISoundFileLoader>::adopt(new FakeLoader("wav", 'R', decoder(decoderA), &calls)));
    loaders.append(
        RefPointer<ISoundFileLoader>::adopt(new FakeLoader("ogg", 'O', decoder(decoderB), &calls)));
    registry = RefPointer<CSoundLoadersRegistry>::adopt(
        new CSoundLoadersRegistry(loaders, Array<RefPointer<ISoundFileWriter>>()));
  }
  // Builds an in-memory file from the text, whose name supplies the extension, and starts it at 2,
  // so every logged "at 0" proves a rewind.
  CSoundDecoder* load(const char* content, const char* name) {
    RefPointer<CMemoryReadableFile> file =
        memoryFile(Bytes(content, content + std::strlen(content)), name);
    file->seek(2, false);  // the registry rewinds before each try
    return registry->loadSound(file.get(), NodeCreationContext());
  }
  std::vector<std::string> calls;
  RefPointer<CSoundLoadersRegistry> registry;
};

// The ogg loader compares the extension exactly, yet music.OGG reaches it, so the registry hands
// it over in lower case. A successful extension load skips the content pass.
TEST_F(SoundRegistry, ExtensionFirst) {
  EXPECT_EQ(load("Ogg...", "music.OGG"), decoder(decoderB));
  EXPECT_EQ(calls, (std::vector<std::string>{"load ogg at 0"}));
}

TEST_F(SoundRegistry, ContentWhenTheExtensionMisleads) {
  EXPECT_EQ(load("Ogg...", "music.wav"), decoder(decoderB));
  // The WAV loader took the extension and failed; the content pass asks it again.
  EXPECT_EQ(calls, (std::vector<std::string>{"load wav at 0", "recognise wav at 0",
                                             "recognise ogg at 0", "load ogg at 0"}));
}

// A name without an extension leads to no extension load, only the content pass; a null file gives
// null.
TEST_F(SoundRegistry, NothingMatches) {
  EXPECT_EQ(load("xyz", "noise"), nullptr);
  EXPECT_EQ(calls, (std::vector<std::string>{"recognise wav at 0", "recognise ogg at 0"}));
  EXPECT_EQ(registry->loadSound(nullptr, NodeCreationContext()), nullptr);
}

TEST(CSoundLoadersRegistry, HoldsTheWavAndOggLoadersAndTheWavWriter) {
  RefPointer<CSoundLoadersRegistry> registry =
      RefPointer<CSoundLoadersRegistry>::adopt(new CSoundLoadersRegistry);
  ASSERT_EQ(registry->getLoaders().size(), 2u);
  EXPECT_NE(dynamic_cast<CSoundFileLoaderWav*>(registry->getLoaders()[0].get()), nullptr);
  EXPECT_NE(dynamic_cast<CSoundFileLoaderOgg*>(registry->getLoaders()[1].get()), nullptr);
  ASSERT_EQ(registry->getWriters().size(), 1u);
  EXPECT_NE(dynamic_cast<CSoundFileWriterWav*>(registry->getWriters()[0].get()), nullptr);
}

TEST(CSoundLoadersRegistry, RealSoundsLoadByExtensionOrByContent) {
  RefPointer<CSoundLoadersRegistry> registry =
      RefPointer<CSoundLoadersRegistry>::adopt(new CSoundLoadersRegistry);
  const Bytes wav = testing_sounds::simpleWav(1, 8000, 16, testing_sounds::rampSamples(40));
  const Bytes ogg = testing_sounds::oggFile(1, 22050, 3000);
  const Bytes riffOnly = {'R', 'I', 'F', 'F'};
  struct Case {
    const Bytes& bytes;
    const char* name;
    int32_t length;  // 0: nothing loads
  };
  // Each real sound loads whatever its name says, including a wrong or missing extension, while
  // four bytes of "RIFF" alone load nothing.
  for (const Case& c : {Case{wav, "a.wav", 20}, Case{wav, "a.WAV", 20}, Case{wav, "a.ogg", 20},
                        Case{wav, "noext", 20}, Case{ogg, "b.ogg", 3000}, Case{ogg, "b.wav", 3000},
                        Case{ogg, "b", 3000}, Case{riffOnly, "c.wav", 0}}) {
    SCOPED_TRACE(c.name);
    RefPointer<CMemoryReadableFile> file = memoryFile(c.bytes, c.name);
    // Start away from 0: every try rewinds first.
    file->seek(5);
    // Starting at 5 checks that the real loaders also receive a rewound file.
    CSoundDecoder* decoder = registry->loadSound(file.get(), NodeCreationContext());
    if (c.length == 0) {
      EXPECT_EQ(decoder, nullptr);
      continue;
    }
    ASSERT_NE(decoder, nullptr);
    EXPECT_EQ(decoder->getLength(), c.length);
    // The caller releases each decoder it gets back.
    decoder->release();
  }
}

}  // namespace
}  // namespace yvo
