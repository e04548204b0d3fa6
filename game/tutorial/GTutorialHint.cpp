/*
 * Parses one tutorial hint from a streaming XML reader into the fields of GTutorialHint. read
 * walks the children of a Hint element and dispatches on their tag names. Actions and Arrows hand
 * the reader to readActions and readArrows, and each of those consumes up to its own end tag, so
 * elements nested inside them never reach the hint loop. Vector attributes pass a finiteness
 * check, and each refused value is counted and returned up through read.
 */
#include "game/tutorial/GTutorialHint.h"

#include <cmath>

#include "engine/device/files/IXmlStreamReader.h"
#include "engine/foundation/NumberText.h"

namespace plimova {

namespace {

bool isStart(const yvo::IXmlStreamReader& reader, const char16_t* name) {
  return reader.nodeKind() == yvo::XmlNodeKind::Element && reader.tagName() == name;
}

bool isEndOfElement(const yvo::IXmlStreamReader& reader, const char16_t* name) {
  return reader.nodeKind() == yvo::XmlNodeKind::ElementEnd && reader.tagName() == name;
}

yvo::Vector3d vectorOf(const yvo::IXmlStreamReader& reader, const char16_t* name) {
  return yvo::parseVector3d(reader.attributeText(name).c_str());
}

// A number too large for a float reads as an infinity, which would place a window or an arrow
// across the whole screen.
bool isFinite(const yvo::Vector3d& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Stores the vector of the attribute unless it is not finite; false when it was refused.
bool readFiniteVector(const yvo::IXmlStreamReader& reader, const char16_t* name,
                      yvo::Vector3d& into) {
  const yvo::Vector3d value = vectorOf(reader, name);
  if (!isFinite(value)) return false;
  into = value;
  return true;
}

}  // namespace

int32_t GTutorialHint::read(yvo::IXmlStreamReader& reader, const ObjectConfigurations* objects) {
  int32_t refused = 0;
  // The loop stops at the Hint end tag or when readNext fails; end tags of children and other node
  // kinds are skipped by the next line.
  while (reader.readNext() && !isEndOfElement(reader, u"Hint")) {
    if (reader.nodeKind() != yvo::XmlNodeKind::Element) continue;
    if (isStart(reader, u"Position")) {
      if (!readFiniteVector(reader, u"Value", position)) ++refused;
    } else if (isStart(reader, u"VelnaPosition")) {
      // heroinePosition is flagged as present only when its value was accepted; a refused value
      // leaves both the flag and the old position as they were.
      if (readFiniteVector(reader, u"Value", heroinePosition)) {
        hasHeroinePosition = true;
      } else {
        ++refused;
      }
    } else if (isStart(reader, u"Text")) {
      text = reader.attributeText(u"Value");
    } else if (isStart(reader, u"Image")) {
      // image is stored as a yvo::String built from the attribute text, while text keeps the
      // reader's wide text.
      image = yvo::String(reader.attributeText(u"Value").c_str());
    } else if (isStart(reader, u"Actions")) {
      readActions(reader, objects);
    } else if (isStart(reader, u"Arrows")) {
      refused += readArrows(reader);
    }
  }
  return refused;
}

void GTutorialHint::readActions(yvo::IXmlStreamReader& reader,
                                const ObjectConfigurations* objects) {
  while (reader.readNext() && !isEndOfElement(reader, u"Actions")) {
    if (!isStart(reader, u"Action")) continue;
    // create picks the kind by the Type attribute; a null result means the element is skipped.
    auto action = yvo::RefPointer<GTutorialAction>::adopt(
        GTutorialAction::create(reader.attributeText(u"Type"), objects));
    if (!action) continue;
    // read runs while the reader stands on the Action start tag; a kind that reads child elements
    // advances the reader itself, and this loop resumes wherever it stopped.
    action->read(reader);
    actions.append(action);
  }
}

int32_t GTutorialHint::readArrows(yvo::IXmlStreamReader& reader) {
  int32_t refused = 0;
  while (reader.readNext() && !isEndOfElement(reader, u"Arrows")) {
    if (!isStart(reader, u"Arrow")) continue;
    GTutorialArrow arrow;
    arrow.position = vectorOf(reader, u"Position");
    // Only the z component comes from the file; a missing Rotation gives 0.
    arrow.rotation = yvo::Vector3d(0.0f, 0.0f, reader.attributeFloat(u"Rotation", 0.0f));
    // An arrow is kept or refused whole: a Position whose x overflows to infinity drops the arrow
    // even with a valid rotation.
    if (!isFinite(arrow.position) || !isFinite(arrow.rotation)) {
      ++refused;
      continue;
    }
    arrows.append(arrow);
  }
  return refused;
}

}  // namespace plimova
