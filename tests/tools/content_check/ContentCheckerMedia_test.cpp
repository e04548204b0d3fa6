// The fonts against every text of the dictionary.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/ContentCopy.h"

namespace plimova {
namespace content_checker_media {

using namespace testing;

TEST(ContentCheck, EveryFontDrawsEveryDictionaryText) {
  // The whole character set: accents, the euro sign, typographic quotes, dashes, ellipsis.
  ContentCopy copy;
  ASSERT_TRUE(copy.edit("strings/Dictionary.xml", "Welcome, #p!",
                        "\xC3\x89t\xC3\xA9 \xE2\x82\xAC \xE2\x80\x98q\xE2\x80\x99 "
                        "\xE2\x80\x9Cq\xE2\x80\x9D \xE2\x80\x93 \xE2\x80\x94 \xE2\x80\xA6 "
                        "\xC3\xBF\xC2\xA0#p"));
  EXPECT_EQ(copy.run().problems(), std::vector<std::string>());
}

}  // namespace content_checker_media
}  // namespace plimova
