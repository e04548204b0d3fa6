#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/CNullAudioDriver.h"
#include "engine/audio/IAudioDriver.h"
#include "engine/device/content/CContentManager.h"
#include "engine/device/content/CContentProcessorsManager.h"
#include "engine/device/core/CDeviceParameters.h"
#include "engine/device/files/CXmlStreamReader.h"
#include "engine/device/files/CXmlStreamWriter.h"
#include "engine/foundation/String.h"
#include "engine/scene/NodeFactory.h"
#include "engine/video/CNullDriver.h"
#include "engine/video/CSoftwareImage.h"
#include "tests/support/FakeDriverTexture.h"
#include "tests/support/FakeFilesManager.h"
#include "tests/support/RecordingSound.h"

namespace yvo {
namespace testing {

// Memory files that also open XML readers and writers over files, unless told not to.
class XmlFilesManager : public FakeFilesManager {
 public:
  IXmlStreamReader* openXmlReader(IReadableFile* file) override {
    return refuseXml || !file ? nullptr : new CXmlStreamReader(file);
  }
  IXmlStreamWriter* openXmlWriter(IWritableFile* file) override {
    return refuseXml || !file ? nullptr : new CXmlStreamWriter(file);
  }

  bool refuseXml = false;
};

// A driver texture that may hold on to the image it was made from.
class SourceKeepingTexture : public test::FakeDriverTexture {
 public:
  SourceKeepingTexture(int32_t width, int32_t height, CSoftwareImage* source)
      : FakeDriverTexture(A8R8G8B8, width, height),
        source_(RefPointer<CSoftwareImage>::retain(source)) {}

  CSoftwareImage* getSourceImage() const override { return source_.get(); }
  void releaseSourceImage() override {
    ++sourceImageReleases;
    source_.reset();
  }

 private:
  RefPointer<CSoftwareImage> source_;
};

// A null driver that makes textures: of the image's size rounded up to powers of two, with
// the image as their source while keepSources is set. It reports the driver type given.
class TextureMakingDriver : public CNullDriver {
 public:
  explicit TextureMakingDriver(int32_t driverType)
      : CNullDriver(CDeviceParameters(), nullptr), driverType_(driverType) {}

  IDriverTexture* createTextureFromImage(CSoftwareImage* image) override {
    if (!image || failTextures) return nullptr;
    auto* texture =
        new SourceKeepingTexture(powerOfTwo(image->getWidth()), powerOfTwo(image->getHeight()),
                                 keepSources ? image : nullptr);
    texture->imageSize = Dimension2d(image->getWidth(), image->getHeight());
    made.push_back(texture);
    return texture;
  }
  int32_t getDriverType() const override { return driverType_; }

  static int32_t powerOfTwo(int32_t value) {
    int32_t result = 1;
    while (result < value) result *= 2;
    return result;
  }

  bool keepSources = false;
  bool failTextures = false;
  // Every texture made, in order; no references held.
  std::vector<SourceKeepingTexture*> made;

 private:
  int32_t driverType_;
};

inline std::string narrowText(const WString& text) {
  return String(text.c_str()).c_str();
}

// Makes a recording sound of every file, numbered in order.
class RecordingAudioDriver : public CNullAudioDriver {
 public:
  RecordingAudioDriver()
      : CNullAudioDriver(CDeviceParameters(), nullptr, nullptr),
        board(std::make_shared<SoundBoard>()) {}

  ISoundSource* createSoundFromFile(IReadableFile* file,
                                    const NodeCreationContext& context) override {
    files.push_back(narrowText(file->getFileName()));
    return new RecordingSound(context, board, static_cast<int32_t>(files.size()));
  }

  std::shared_ptr<SoundBoard> board;
  std::vector<std::string> files;
};

// The real processors and a content manager over memory files and a texture-making driver,
// with events sent as the device sends them: the processors manager first, then the content
// manager.
class ProcessorsWorld {
 public:
  explicit ProcessorsWorld(IAudioDriver* audio = nullptr, NodeFactory* factory = nullptr)
      : video(RefPointer<TextureMakingDriver>::adopt(new TextureMakingDriver(1))),
        files(RefPointer<XmlFilesManager>::adopt(new XmlFilesManager())),
        processors(RefPointer<CContentProcessorsManager>::adopt(
            new CContentProcessorsManager(video.get(), audio, files.get(), factory))),
        content(RefPointer<CContentManager>::adopt(
            new CContentManager(video.get(), files.get(), processors.get()))) {}

  void deviceSends(CEvent* event) {
    processors->handle(kDispatchSelfThenChildren, event);
    content->handle(kDispatchSelfThenChildren, event);
  }

  template <typename T>
  RefPointer<T> load(ContentTypeCode type, const char* path) {
    IContent* loaded = content->load(type, WString(path), false);
    T* typed = dynamic_cast<T*>(loaded);
    if (loaded && !typed) loaded->release();
    return RefPointer<T>::adopt(typed);
  }

  RefPointer<TextureMakingDriver> video;
  RefPointer<XmlFilesManager> files;
  RefPointer<CContentProcessorsManager> processors;
  RefPointer<CContentManager> content;
};

// A processors world over a recording audio driver, with the sound files "sfx/a.wav" and
// "sfx/b.wav".
class SoundContentWorld {
 public:
  SoundContentWorld()
      : audio(RefPointer<RecordingAudioDriver>::adopt(new RecordingAudioDriver())),
        world(audio.get()) {
    world.files->put("sfx/a.wav", "a");
    world.files->put("sfx/b.wav", "b");
  }

  RefPointer<ISoundSource> sound(const char* path) {
    return world.load<ISoundSource>(kContentTypeSound, path);
  }

  RefPointer<RecordingAudioDriver> audio;
  ProcessorsWorld world;
};

}  // namespace testing
}  // namespace yvo
