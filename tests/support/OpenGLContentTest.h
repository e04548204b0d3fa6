#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "engine/device/content/CContentManager.h"
#include "engine/device/content/CContentProcessorsManager.h"
#include "engine/foundation/RefCounted.h"
#include "engine/scene/BaseNode.h"
#include "engine/scene/RenderEntry.h"
#include "engine/video/CQuadBatcher.h"
#include "engine/widgets/CAtlasTexture.h"
#include "engine/widgets/IFont.h"
#include "tests/support/ContentProcessorTesting.h"
#include "tests/support/ImageTestFiles.h"
#include "tests/support/OpenGLWindowTest.h"

namespace yvo {
namespace test {

// A real window and OpenGL driver with the engine's content pipeline over files in memory:
// images are written as PNG through the engine and fonts as ".zfnt" text, and both load the
// way the game loads them, into textures of the real driver.
class OpenGLContentTest : public OpenGLWindowTest {
 protected:
  void SetUp() override {
    OpenGLWindowTest::SetUp();
    if (HasFatalFailure()) return;
    files = RefPointer<testing::XmlFilesManager>::adopt(new testing::XmlFilesManager());
    processors = RefPointer<CContentProcessorsManager>::adopt(
        new CContentProcessorsManager(driver.get(), nullptr, files.get(), nullptr));
    content = RefPointer<CContentManager>::adopt(
        new CContentManager(driver.get(), files.get(), processors.get()));
  }

  void TearDown() override {
    content = nullptr;
    processors = nullptr;
    files = nullptr;
    OpenGLWindowTest::TearDown();
  }

  // Stores a PNG file of the given size whose pixel (x, y) is paint(x, y), as ARGB.
  void putImage(const char* path, int32_t width, int32_t height,
                const std::function<uint32_t(int32_t, int32_t)>& paint) {
    files->put(path, testing_images::paintedPng(width, height, paint));
  }

  template <typename T>
  RefPointer<T> load(ContentTypeCode type, const char* path) {
    IContent* loaded = content->load(type, WString(path), false);
    T* typed = dynamic_cast<T*>(loaded);
    if (loaded != nullptr && typed == nullptr) loaded->release();
    return RefPointer<T>::adopt(typed);
  }

  // A whole image file as an atlas texture.
  RefPointer<CAtlasTexture> loadAtlas(const char* path) {
    return load<CAtlasTexture>(kContentTypeAtlasTexture, path);
  }

  RefPointer<IFont> loadFont(const char* path) { return load<IFont>(kContentTypeFont, path); }

  // One frame begun on the background, the tree drawn as a scene manager draws its scene
  // (render list in order, through the quad batcher), not yet presented.
  void drawFrame(BaseNode* root, Color background) {
    ASSERT_TRUE(driver->beginScene(true, true, background));
    RenderList list;
    root->collectRenderables(list);
    CQuadBatcher* batcher = driver->getQuadBatcher();
    batcher->flush();
    batcher->begin();
    for (uint32_t i = 0; i < list.size(); ++i) list[i].node->draw(driver.get(), nullptr);
    batcher->flush();
  }

  // Each of red, green and blue within the tolerance.
  static void expectNear(uint32_t actual, uint32_t expected, int tolerance) {
    for (int shift = 0; shift <= 16; shift += 8) {
      const int a = int((actual >> shift) & 0xFF);
      const int e = int((expected >> shift) & 0xFF);
      EXPECT_NEAR(a, e, tolerance) << std::hex << "actual " << actual << " expected " << expected;
    }
  }

  RefPointer<testing::XmlFilesManager> files;
  RefPointer<CContentProcessorsManager> processors;
  RefPointer<CContentManager> content;
};

}  // namespace test
}  // namespace yvo
