#pragma once

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "engine/device/content/CContentManager.h"
#include "engine/device/content/CContentProcessorsManager.h"
#include "engine/device/content/CImageTexture.h"
#include "engine/device/content/IContentProcessor.h"
#include "engine/foundation/String.h"
#include "engine/widgets/CAtlasTexture.h"
#include "tests/support/FakeDriverTexture.h"

namespace yvo {
namespace testing {

// Makes image textures from files whose text is "width height" of the image, optionally
// followed by the texture's own width and height (a driver rounding up to powers of two).
// A file whose text starts with "none" gives an image texture without a driver texture.
class FakeImageTextureProcessor : public IContentProcessor {
 public:
  ContentTypeCode getTypeCode() const override { return kContentTypeImageTexture; }

  IContent* load(CContentManager*, IReadableFile* file,
                 const NodeCreationContext& context) override {
    std::string text(static_cast<size_t>(file->getSize()), '\0');
    if (!text.empty()) file->read(&text[0], file->getSize());
    loadedFiles.push_back(String(file->getFileName().c_str()).c_str());
    if (failuresLeft > 0) {
      --failuresLeft;
      return nullptr;
    }
    if (text.rfind("none", 0) == 0) return new CImageTexture(context, file->getFileName(), nullptr);
    std::istringstream numbers(text);
    int32_t width = 0, height = 0, textureWidth = -1, textureHeight = -1;
    numbers >> width >> height >> textureWidth >> textureHeight;
    if (textureWidth < 0) textureWidth = width;
    if (textureHeight < 0) textureHeight = height;
    auto texture = RefPointer<test::FakeDriverTexture>::adopt(
        new test::FakeDriverTexture(A8R8G8B8, textureWidth, textureHeight));
    texture->imageSize = Dimension2d(width, height);
    return new CImageTexture(context, file->getFileName(), texture.get());
  }
  bool save(CContentManager*, IContent*, IWritableFile*, const void*) override { return false; }

  std::vector<std::string> loadedFiles;
  // Loads that fail before the next one succeeds.
  int32_t failuresLeft = 0;
};

// Makes an atlas texture covering the whole image of an image file, without margins.
class FakeAtlasTextureProcessor : public IContentProcessor {
 public:
  ContentTypeCode getTypeCode() const override { return kContentTypeAtlasTexture; }

  IContent* load(CContentManager* manager, IReadableFile* file,
                 const NodeCreationContext& context) override {
    auto image = RefPointer<IContent>::adopt(manager->loadFromFile(kContentTypeImageTexture, file));
    if (!image) return nullptr;
    FloatRect whole;
    whole.right = 1.0f;
    whole.bottom = 1.0f;
    return new CAtlasTexture(context, static_cast<CImageTexture*>(image.get()), whole, Vector2d(),
                             Vector2d());
  }
  bool save(CContentManager*, IContent*, IWritableFile*, const void*) override { return false; }
};

// The processors in the order added; the first of a type is the one found.
class TextureProcessorsManager : public CContentProcessorsManager {
 public:
  // Takes over the caller's reference and gives the processor back for setting up.
  template <typename T>
  T* add(T* processor) {
    processors.push_back(RefPointer<IContentProcessor>::adopt(processor));
    return processor;
  }

  IContentProcessor* getProcessor(ContentTypeCode code) override {
    for (const auto& processor : processors) {
      if (processor->getTypeCode() == code) return processor.get();
    }
    return nullptr;
  }

  std::vector<RefPointer<IContentProcessor>> processors;
};

}  // namespace testing
}  // namespace yvo
