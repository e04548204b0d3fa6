/*
 * Checks CPropertyTypeRegistry keyword by keyword. Each keyword must create a fresh, empty value
 * with the expected class name, type id, type name and empty text, and the resource kinds must
 * keep the content manager passed to create. It also shows that lookup matches keywords exactly,
 * that re-registering a known keyword leaves the first creator in place, and that a null creator
 * creates nothing.
 */
#include "engine/foundation/CPropertyTypeRegistry.h"

#include <gtest/gtest.h>

#include "engine/foundation/CPropertyDataNumeric.h"
#include "engine/foundation/CPropertyDataProperties.h"
#include "engine/foundation/CPropertyDataResource.h"
#include "engine/foundation/String.h"
#include "tests/support/FakeContentManager.h"

namespace yvo {
namespace {

// A creator that ignores the manager. It shows which creator a keyword ends up with after
// registerType is called again.
PropertyPointer makeFloatSeven(CContentManager*) {
  return CPropertyDataFloat::create(7.0f);
}

TEST(CPropertyTypeRegistryTest, EveryKeywordMakesAnEmptyValueOfItsKind) {
  CPropertyTypeRegistry registry;
  testing::FakeContentManager manager;
  struct Case {
    const char16_t* keyword;
    int32_t id;
    const char* className;
    const char* emptyText;
  };
  // Type ids do not follow keyword order: int is 1 and bool is 2, and properties (12),
  // atlasTexture (13) and font (14) come before sound (15).
  const Case cases[] = {
      {u"bool", 2, "CPropertyDataBool", "false"},
      {u"int", 1, "CPropertyDataInt", "0"},
      {u"float", 3, "CPropertyDataFloat", "0.000000"},
      {u"color", 4, "CPropertyDataColor", "00000000"},
      {u"colorf", 5, "CPropertyDataColorf", "0.000000;0.000000;0.000000;0.000000"},
      {u"vector2d", 6, "CPropertyDataVector2d", "0.000000;0.000000"},
      {u"vector3d", 7, "CPropertyDataVector3d", "0.000000;0.000000;0.000000"},
      {u"rect", 8, "CPropertyDataRect", "0.000000;0.000000;0.000000;0.000000"},
      {u"string", 9, "CPropertyDataString", ""},
      {u"stringw", 10, "CPropertyDataStringW", ""},
      {u"stringwArray", 11, "CPropertyDataStringWArray", ""},
      {u"font", 14, "CPropertyDataFont", ""},
      {u"atlasTexture", 13, "CPropertyDataAtlasTexture", ""},
      {u"sound", 15, "CPropertyDataSound", ""},
      {u"properties", 12, "CPropertyDataProperties", ""},
  };
  for (const Case& c : cases) {
    const String keyword(c.keyword);
    PropertyPointer value = registry.create(c.keyword, &manager);
    ASSERT_TRUE(value) << keyword.c_str();
    // A count of 1 means the registry keeps no reference to what it creates.
    EXPECT_EQ(value->getRefCount(), 1);
    EXPECT_EQ(value->getTypeId(), c.id) << keyword.c_str();
    // Id 0 is a kind of every value. The second check picks an id other than the value's own, 2
    // for int and 1 otherwise, so a value is never a kind of a sibling.
    EXPECT_TRUE(value->isKindOf(c.id) && value->isKindOf(0));
    EXPECT_FALSE(value->isKindOf(c.id == 1 ? 2 : 1));
    EXPECT_TRUE(value->getTypeName() == c.keyword);
    EXPECT_EQ(String(value->getClassName().c_str()), c.className);
    EXPECT_EQ(value->toString(), c.emptyText) << keyword.c_str();
  }
  // Font, sound and atlasTexture values store the manager handed to create as their context.
  EXPECT_EQ(kind_cast<CPropertyDataFont>(registry.create(u"font", &manager).get())->getContext(),
            &manager);
  EXPECT_EQ(kind_cast<CPropertyDataSound>(registry.create(u"sound", &manager).get())->getContext(),
            &manager);
  EXPECT_EQ(kind_cast<CPropertyDataAtlasTexture>(registry.create(u"atlasTexture", &manager).get())
                ->getContext(),
            &manager);
  // A fresh properties value holds no nested value.
  EXPECT_EQ(kind_cast<CPropertyDataProperties>(registry.create(u"properties", &manager).get())
                ->getValue(),
            nullptr);
}

TEST(CPropertyTypeRegistryTest, KeywordsAreExactAndTheFirstCreatorStays) {
  CPropertyTypeRegistry registry;
  // Wrong case, a trailing space, an empty keyword, a lowercase "stringwarray" and a truncated
  // "propertie" all fail.
  for (const char16_t* keyword : {u"Int", u"INT", u"int ", u"", u"stringwarray", u"propertie"}) {
    EXPECT_FALSE(registry.create(keyword, nullptr)) << String(keyword).c_str();
  }
  // The built-in int creator stays, so create still gives type id 1 rather than the float seven.
  registry.registerType(u"int", &makeFloatSeven);
  EXPECT_EQ(registry.create(u"int", nullptr)->getTypeId(), 1);
  registry.registerType(u"seven", &makeFloatSeven);
  PropertyPointer seven = registry.create(u"seven", nullptr);
  ASSERT_TRUE(seven);
  EXPECT_EQ(seven->toString(), "7.000000");
  // Registering a null creator makes create return an empty pointer.
  registry.registerType(u"none", nullptr);
  EXPECT_FALSE(registry.create(u"none", nullptr));
}

}  // namespace
}  // namespace yvo
