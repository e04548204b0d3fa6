#include "engine/device/content/CImageTexture.h"

#include <gtest/gtest.h>

#include "tests/support/ContentProcessorTesting.h"
#include "tests/support/ImageTestFiles.h"

namespace yvo {
namespace {

using testing::SourceKeepingTexture;

// A texture set after a driver change follows the memory policy of the first one: it lets
// its source image go unless the first texture had kept it.
TEST(ImageTextureTest, ASetTextureKeepsItsImageOnlyWhenTheFirstDid) {
  auto image = testing_images::gradientImage(2, 2);
  for (bool firstKept : {false, true}) {
    SCOPED_TRACE(firstKept);
    auto first = RefPointer<SourceKeepingTexture>::adopt(
        new SourceKeepingTexture(2, 2, firstKept ? image.get() : nullptr));
    NodeCreationContext context;
    auto texture =
        RefPointer<CImageTexture>::adopt(new CImageTexture(context, u"a.png", first.get()));
    EXPECT_EQ(firstKept, texture->keepsSourceImage());

    texture->setDriverTexture(nullptr);
    EXPECT_EQ(nullptr, texture->getDriverTexture());
    EXPECT_EQ(1, first->getRefCount());

    auto second =
        RefPointer<SourceKeepingTexture>::adopt(new SourceKeepingTexture(2, 2, image.get()));
    texture->setDriverTexture(second.get());
    EXPECT_EQ(second.get(), texture->getDriverTexture());
    EXPECT_EQ(2, second->getRefCount());
    EXPECT_EQ(firstKept ? 0 : 1, second->sourceImageReleases);
    EXPECT_EQ(firstKept, second->getSourceImage() != nullptr);
    // Setting the held texture again keeps it.
    texture->setDriverTexture(second.get());
    EXPECT_EQ(second.get(), texture->getDriverTexture());
    EXPECT_EQ(2, second->getRefCount());
  }
}

}  // namespace
}  // namespace yvo
