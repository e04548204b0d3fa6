#include "engine/device/CSoundLoadersRegistry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/support/ImageTestFiles.h"

namespace yvo {
namespace {

using testing_images::Bytes;
using testing_images::memoryFile;

// Decoders belong to the audio layer; the registry only passes the pointers on, so the tests
// use distinct addresses that are never dereferenced.
char decoderA;
char decoderB;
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
  bool recognises(IReadableFile* file) const override {
    calls_->push_back(std::string("recognise ") + extension_ + " at " +
                      std::to_string(file->getPosition()));
    char first = 0;
    return file->read(&first, 1) == 1 && first == magic_;
  }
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
  CSoundDecoder* load(const char* content, const char* name) {
    RefPointer<CMemoryReadableFile> file =
        memoryFile(Bytes(content, content + std::strlen(content)), name);
    file->seek(2, false);  // the registry rewinds before each try
    return registry->loadSound(file.get(), NodeCreationContext());
  }
  std::vector<std::string> calls;
  RefPointer<CSoundLoadersRegistry> registry;
};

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

TEST_F(SoundRegistry, NothingMatches) {
  EXPECT_EQ(load("xyz", "noise"), nullptr);
  EXPECT_EQ(calls, (std::vector<std::string>{"recognise wav at 0", "recognise ogg at 0"}));
  EXPECT_EQ(registry->loadSound(nullptr, NodeCreationContext()), nullptr);
}

TEST(CSoundLoadersRegistry, StartsWithoutLoadersUntilTheAudioLayerHasThem) {
  RefPointer<CSoundLoadersRegistry> registry =
      RefPointer<CSoundLoadersRegistry>::adopt(new CSoundLoadersRegistry);
  RefPointer<CMemoryReadableFile> file = memoryFile(Bytes{'R', 'I', 'F', 'F'}, "a.wav");
  EXPECT_EQ(registry->loadSound(file.get(), NodeCreationContext()), nullptr);
}

}  // namespace
}  // namespace yvo
