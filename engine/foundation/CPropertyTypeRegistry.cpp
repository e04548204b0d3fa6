/*
 * Fills the registry with one creator per keyword at construction and builds values on request:
 * create looks the keyword up and calls the stored function pointer with the content manager. The
 * two templates differ only in whether that pointer reaches the constructor. So a kind goes
 * through makeResourceValue exactly when its constructor takes the content manager.
 */
#include "engine/foundation/CPropertyTypeRegistry.h"

#include "engine/foundation/CPropertyDataColor.h"
#include "engine/foundation/CPropertyDataNumeric.h"
#include "engine/foundation/CPropertyDataProperties.h"
#include "engine/foundation/CPropertyDataResource.h"
#include "engine/foundation/CPropertyDataString.h"
#include "engine/foundation/CPropertyDataVector.h"

namespace yvo {

namespace {

// The unnamed parameter keeps the signature equal to PropertyCreator, so each instantiation
// converts to that pointer type.
template <typename T>
PropertyPointer makeValue(CContentManager*) {
  return PropertyPointer::adopt(new T());
}

template <typename T>
PropertyPointer makeResourceValue(CContentManager* context) {
  return PropertyPointer::adopt(new T(context));
}

}  // namespace

CPropertyTypeRegistry::CPropertyTypeRegistry() {
  registerType(u"bool", &makeValue<CPropertyDataBool>);
  registerType(u"int", &makeValue<CPropertyDataInt>);
  registerType(u"float", &makeValue<CPropertyDataFloat>);
  registerType(u"color", &makeValue<CPropertyDataColor>);
  registerType(u"colorf", &makeValue<CPropertyDataColorf>);
  registerType(u"vector2d", &makeValue<CPropertyDataVector2d>);
  registerType(u"vector3d", &makeValue<CPropertyDataVector3d>);
  registerType(u"rect", &makeValue<CPropertyDataRect>);
  registerType(u"string", &makeValue<CPropertyDataString>);
  registerType(u"stringw", &makeValue<CPropertyDataStringW>);
  registerType(u"stringwArray", &makeValue<CPropertyDataStringWArray>);
  // These three kinds are built with the content manager that create received.
  registerType(u"font", &makeResourceValue<CPropertyDataFont>);
  registerType(u"atlasTexture", &makeResourceValue<CPropertyDataAtlasTexture>);
  registerType(u"sound", &makeResourceValue<CPropertyDataSound>);
  registerType(u"properties", &makeValue<CPropertyDataProperties>);
}

void CPropertyTypeRegistry::registerType(const WString& keyword, PropertyCreator creator) {
  creators_.findOrInsert(keyword, creator);
}

PropertyPointer CPropertyTypeRegistry::create(const WString& keyword,
                                              CContentManager* context) const {
  auto found = creators_.find(keyword);
  // A null creator stored under a keyword counts as an unknown keyword, so create answers an empty
  // pointer instead of calling through null.
  if (found.atEnd() || !found->value) return PropertyPointer();
  return found->value(context);
}

}  // namespace yvo
