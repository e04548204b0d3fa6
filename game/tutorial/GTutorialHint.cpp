#include "game/tutorial/GTutorialHint.h"

#include "engine/device/files/IXmlStreamReader.h"
#include "engine/foundation/NumberText.h"

namespace plimova {

namespace {

bool isStart(const yvo::IXmlStreamReader& reader, const char16_t* name) {
  return reader.nodeKind() == yvo::XmlNodeKind::Element && reader.tagName() == name;
}

bool isEnd(const yvo::IXmlStreamReader& reader, const char16_t* name) {
  return reader.nodeKind() == yvo::XmlNodeKind::ElementEnd && reader.tagName() == name;
}

yvo::Vector3d vectorOf(const yvo::IXmlStreamReader& reader, const char16_t* name) {
  return yvo::parseVector3d(reader.attributeText(name).c_str());
}

}  // namespace

void GTutorialHint::read(yvo::IXmlStreamReader& reader, const ObjectConfigurations* objects) {
  while (reader.readNext() && !isEnd(reader, u"Hint")) {
    if (reader.nodeKind() != yvo::XmlNodeKind::Element) continue;
    if (isStart(reader, u"Position")) {
      position = vectorOf(reader, u"Value");
    } else if (isStart(reader, u"VelnaPosition")) {
      hasHeroinePosition = true;
      heroinePosition = vectorOf(reader, u"Value");
    } else if (isStart(reader, u"Text")) {
      text = reader.attributeText(u"Value");
    } else if (isStart(reader, u"Image")) {
      image = yvo::String(reader.attributeText(u"Value").c_str());
    } else if (isStart(reader, u"Actions")) {
      readActions(reader, objects);
    } else if (isStart(reader, u"Arrows")) {
      readArrows(reader);
    }
  }
}

void GTutorialHint::readActions(yvo::IXmlStreamReader& reader,
                                const ObjectConfigurations* objects) {
  while (reader.readNext() && !isEnd(reader, u"Actions")) {
    if (!isStart(reader, u"Action")) continue;
    auto action = yvo::RefPointer<GTutorialAction>::adopt(
        GTutorialAction::create(reader.attributeText(u"Type"), objects));
    if (!action) continue;
    action->read(reader);
    actions.append(action);
  }
}

void GTutorialHint::readArrows(yvo::IXmlStreamReader& reader) {
  while (reader.readNext() && !isEnd(reader, u"Arrows")) {
    if (!isStart(reader, u"Arrow")) continue;
    GTutorialArrow arrow;
    arrow.position = vectorOf(reader, u"Position");
    arrow.rotation = yvo::Vector3d(0.0f, 0.0f, reader.attributeFloat(u"Rotation", 0.0f));
    arrows.append(arrow);
  }
}

}  // namespace plimova
