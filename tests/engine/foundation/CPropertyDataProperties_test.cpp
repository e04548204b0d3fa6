/*
 * Checks the property value that holds a nested property bag by reference. It covers writing the
 * value as a properties element whose children are the bag's entries, reading such an element into
 * a new or an already held bag, identity-based equality, deep cloning and the refusal to
 * interpolate.
 */
#include "engine/foundation/CPropertyDataProperties.h"

#include <gtest/gtest.h>

#include "engine/foundation/CPropertyBag.h"
#include "tests/support/FakeContentManager.h"

namespace yvo {
namespace {

using testing::readerOnFirstElement;
using testing::writtenText;

TEST(CPropertyDataPropertiesTest, WithoutABagNothingIsWritten) {
  CPropertyDataProperties value;
  EXPECT_EQ(value.getValue(), nullptr);
  // With no bag, writeXml emits nothing at all, not even an empty element. Cloning still yields a
  // value, and that value's bag is also null.
  EXPECT_EQ(writtenText([&](IXmlStreamWriter& w) { value.writeXml(w, "P"); }), "");
  EXPECT_FALSE(value.clone().get() == nullptr);
  EXPECT_EQ(kind_cast<CPropertyDataProperties>(value.clone().get())->getValue(), nullptr);
}

TEST(CPropertyDataPropertiesTest, NestedBagsWriteTheirEntriesInsideTheElement) {
  auto inner = RefPointer<CPropertyBag>::adopt(new CPropertyBag());
  inner->addInt("Depth", 2);
  auto innermost = RefPointer<CPropertyBag>::adopt(new CPropertyBag());
  innermost->addBool("Deep", true);
  inner->add("More", CPropertyDataProperties::create(innermost.get()).get());
  auto value = CPropertyDataProperties::create(inner.get());
  // The count is 2 because the test's adopted pointer and the value each hold a reference to
  // inner.
  EXPECT_EQ(inner->getRefCount(), 2);
  // Each nesting level adds one tab, and lines end with CR LF. The nested properties entry writes
  // its own element around innermost's entries.
  EXPECT_EQ(writtenText([&](IXmlStreamWriter& w) { value->writeXml(w, "Nested"); }),
            "<properties Name=\"Nested\">\r\n"
            "\t<int Name=\"Depth\" Value=\"2\" />\r\n"
            "\t<properties Name=\"More\">\r\n"
            "\t\t<bool Name=\"Deep\" Value=\"true\" />\r\n"
            "\t</properties>\r\n"
            "</properties>");
}

TEST(CPropertyDataPropertiesTest, ReadingMakesABagWithoutContext) {
  testing::FakeContentManager manager;
  CXmlStreamReader* reader = readerOnFirstElement("<properties Name=\"P\" />");
  CPropertyDataProperties value;
  // A value without a bag creates a fresh, empty bag with no context when it reads.
  value.readXml(*reader);
  reader->release();
  ASSERT_NE(value.getValue(), nullptr);
  EXPECT_EQ(value.getValue()->getCount(), 0u);
  EXPECT_EQ(value.getValue()->getContext(), nullptr);

  // A bag already held is read into (and replaced in content), keeping its context.
  auto held = RefPointer<CPropertyBag>::adopt(new CPropertyBag(&manager));
  held->addInt("Old", 1);
  value.setValue(held.get());
  // The int element after the closing properties tag must not be read into the bag. The count of 1
  // shows that "Old" was dropped and only "New" was added.
  reader = readerOnFirstElement(
      "<properties Name=\"P\"><int Name=\"New\" Value=\"3\" /></properties><int Name=\"X\" />");
  value.readXml(*reader);
  reader->release();
  EXPECT_EQ(value.getValue(), held.get());
  EXPECT_EQ(held->getCount(), 1u);
  EXPECT_EQ(held->getInt("New"), 3);
}

TEST(CPropertyDataPropertiesTest, EqualityIsIdentityAndCloneIsDeep) {
  auto bag = RefPointer<CPropertyBag>::adopt(new CPropertyBag());
  bag->addInt("A", 1);
  auto value = CPropertyDataProperties::create(bag.get());
  PropertyPointer copy = value->clone();
  CPropertyBag* copiedBag = kind_cast<CPropertyDataProperties>(copy.get())->getValue();
  ASSERT_NE(copiedBag, nullptr);
  EXPECT_NE(copiedBag, bag.get());
  EXPECT_EQ(copiedBag->getInt("A"), 1);
  // Equality compares bag pointers, so the deep copy is unequal while another value wrapping the
  // same bag is equal.
  EXPECT_FALSE(value->equals(*copy));
  EXPECT_TRUE(value->equals(*CPropertyDataProperties::create(bag.get())));

  auto out = CPropertyDataProperties::create(nullptr);
  // Interpolation always returns false here and leaves out's bag null. The text form is empty.
  EXPECT_FALSE(value->interpolate(*value, *out, 1.0f));
  EXPECT_EQ(out->getValue(), nullptr);
  EXPECT_TRUE(value->toString().empty());
}

}  // namespace
}  // namespace yvo
