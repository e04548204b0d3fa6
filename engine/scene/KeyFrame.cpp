/*
 * Plays a key-frame animation on a node's properties. readFromXml fills the bag and the frame
 * list, and setTarget or setBag bind each bag entry to a row of the target's property table. On
 * each tick, OnUpdate adds the scaled elapsed time to time_ and advance moves frame_ through the
 * frames' t and g values. applyAt or applyFrame then writes interpolated or exact values into the
 * bag's scratch values and from there onto the target. frame_ and time_ hold the position, with
 * time_ the milliseconds spent past frame_.
 */
#include "engine/scene/KeyFrame.h"

#include <algorithm>

#include "engine/device/files/IXmlStreamReader.h"
#include "engine/device/files/IXmlStreamWriter.h"
#include "engine/foundation/CRandom.h"
#include "engine/foundation/MathUtils.h"
#include "engine/scene/BaseNode.h"
#include "engine/scene/CEngineServices.h"

namespace yvo {

namespace {

// Highest easing index accepted. interpolatePropertyValuesEased refuses anything outside 0 to
// this, and readFromXml turns an i outside -1 to this into a hold.
constexpr int32_t kLastEasing = 30;

WString valueAttributeName(uint32_t index) {
  WString name(u"Value");
  name.append(index);
  return name;
}

}  // namespace

bool interpolatePropertyValues(const CPropertyData* from, const CPropertyData* to,
                               CPropertyData* out, float t) {
  if (!from || !to || !out) return false;
  return from->interpolate(*to, *out, t);
}

bool interpolatePropertyValuesEased(const CPropertyData* from, const CPropertyData* to,
                                    CPropertyData* out, float t, int32_t easing, float, float) {
  if (!from || !to || !out || easing < 0 || easing > kLastEasing) return false;
  return from->interpolateEased(*to, *out, t, static_cast<EasingKind>(easing));
}

KeyFrame* castToKeyFrameAction(Base* action) {
  return kind_cast<KeyFrame>(action);
}

KeyFrame::KeyFrame() : Base(kDefaultPeriod) {}

// Calls Base::stop directly, skipping the last-frame step of KeyFrame::stop, and does so only
// while a state still owns the action.
KeyFrame::~KeyFrame() {
  if (getOwnerState()) Base::stop(false, true);
}

const WString& KeyFrame::getClassName() const {
  static const WString* name = new WString(u"KeyFrame");
  return *name;
}

// The base stores the target first. Without both a target and a bag, the old bindings and position
// are left as they are.
void KeyFrame::setTarget(BaseNode* target) {
  Base::setTarget(target);
  if (!target || !bag_) return;
  bindProperties();
  frame_ = 0;
  time_ = 0.0f;
}

void KeyFrame::setBag(CPropertyBag* bag) {
  bag_ = RefPointer<CPropertyBag>::retain(bag);
  if (getTarget() && bag_) bindProperties();
}

// Entry j of propertyMap_ is the table row found for bag entry j's name, so the map has the bag's
// length. A row below zero marks an unbound entry, which the apply steps skip. Needs both a target
// and a bag.
void KeyFrame::bindProperties() {
  propertyMap_.clear();
  const PropertyTable& table = getTarget()->getPropertyTable();
  for (uint32_t j = 0; j < bag_->getCount(); ++j) {
    propertyMap_.append(table.find(bag_->getEntry(j).name));
  }
}

int32_t KeyFrame::getPropertyIndex(uint32_t entry) const {
  return entry < propertyMap_.size() ? propertyMap_[entry] : -1;
}

// Sums the t of frames 0 through frame_, then adds time_. Example: t values 0, 100, 200 with
// frame_ 1 and time_ 30 give 130.
float KeyFrame::getPosition() const {
  float position = time_;
  for (uint32_t k = 0; k <= frame_ && k < frames_.size(); ++k) {
    position += static_cast<float>(frames_[k].t);
  }
  return position;
}

float KeyFrame::getLength() const {
  float length = 0.0f;
  for (uint32_t k = 0; k < frames_.size(); ++k) length += static_cast<float>(frames_[k].t);
  return length;
}

// Moves on while time_ covers the next frame's t, subtracting it each time. A reached frame whose
// g lies inside the frame list jumps there; -1 or an out-of-range g means no jump, and only a jump
// to an earlier frame counts as a loop. Example: t 0, 100, 100 with g 0 on frame 2, frame_ 0 and
// time_ 250. Frame 1 leaves 150, frame 2 leaves 50 and jumps to 0, then 100 exceeds 50, so it
// stops and returns true.
bool KeyFrame::advance() {
  bool looped = false;
  // A jump back that no time separates from the previous one would loop for ever within one
  // call: the advance stops there and waits for time to pass.
  float consumedSinceJump = 0.0f;
  bool jumped = false;
  while (frame_ + 1 < frames_.size() && time_ >= static_cast<float>(frames_[frame_ + 1].t)) {
    const uint32_t reached = frame_ + 1;
    time_ -= static_cast<float>(frames_[reached].t);
    consumedSinceJump += static_cast<float>(frames_[reached].t);
    frame_ = reached;
    const int32_t g = frames_[reached].g;
    if (g < 0 || static_cast<uint32_t>(g) >= frames_.size()) continue;
    frame_ = static_cast<uint32_t>(g);
    if (static_cast<uint32_t>(g) < reached) {
      looped = true;
      if (jumped && consumedSinceJump == 0.0f) break;
      jumped = true;
      consumedSinceJump = 0.0f;
    }
  }
  return looped;
}

void KeyFrame::setOnTarget(uint32_t entry) {
  BaseNode* target = getTarget();
  const int32_t index = getPropertyIndex(entry);
  if (!target || index < 0) return;
  target->getPropertyTable().set(*target, index, bag_->getValueAt(entry).get());
}

void KeyFrame::applyFrame(uint32_t index) {
  if (!bag_ || index >= frames_.size()) return;
  const Frame& frame = frames_[index];
  for (uint32_t j = 0; j < bag_->getCount(); ++j) {
    if (getPropertyIndex(j) < 0 || j >= frame.values.size() || !frame.values[j]) continue;
    // The bag gets a clone, so the frame's value, which clones of this action share, is never
    // changed by later interpolation.
    bag_->setValueAt(j, clonePropertyValue(frame.values[j].get()).get());
    setOnTarget(j);
  }
}

// x is the milliseconds past frame index. At or beyond the segment's t, including a zero t, the
// next frame is applied whole, so there is no division by zero. With x zero or less, or at the
// last frame, frame index itself is applied.
void KeyFrame::applyAt(uint32_t index, float x) {
  if (!bag_) return;
  if (index + 1 < frames_.size() && x > 0.0f) {
    const Frame& from = frames_[index];
    const Frame& to = frames_[index + 1];
    const float length = static_cast<float>(to.t);
    const float clamped = std::min(x, length);
    if (clamped < length) {
      // Example: x 25 in a segment of t 100 gives u 0.25.
      const float u = clamped / length;
      for (uint32_t j = 0; j < bag_->getCount(); ++j) {
        if (getPropertyIndex(j) < 0) continue;
        const CPropertyData* a = j < from.values.size() ? from.values[j].get() : nullptr;
        const CPropertyData* b = j < to.values.size() ? to.values[j].get() : nullptr;
        PropertyPointer out = bag_->getValueAt(j);
        bool changed = false;
        // A hold segment (i -1) matches neither branch, so nothing is written and the target keeps
        // its earlier values.
        if (to.i == 0) {
          changed = interpolatePropertyValues(a, b, out.get(), u);
        } else if (to.i >= 1 && to.i <= kLastEasing) {
          changed = interpolatePropertyValuesEased(a, b, out.get(), u, to.i, 0.0f, 0.0f);
        }
        if (changed) setOnTarget(j);
      }
      return;
    }
    applyFrame(index + 1);
    return;
  }
  applyFrame(index);
}

void KeyFrame::setTime(float t, bool apply) {
  float start = t;
  // Zero asks for the start position, which is timeShift_, or a random position when the shift is
  // negative. Example: length 300 gives nextUInt() % 300 + 1, between 1 and 300; a zero length
  // starts at 0.
  if (t == 0.0f) {
    start = static_cast<float>(timeShift_);
    if (timeShift_ < 0) {
      const uint32_t length = static_cast<uint32_t>(saturateToInt(getLength()));
      start = 0.0f;
      if (length > 0) {
        CRandom* random = CEngineServices::getInstance()->getRandom();
        start = static_cast<float>(random->nextUInt() % length + 1);
      }
    }
  }
  frame_ = 0;
  time_ = start;
  advance();
  if (!apply || !bag_) return;
  // Inside a hold segment applyAt would write nothing, so the frame reached is applied directly.
  if (time_ > 0.0f && frame_ + 1 < frames_.size() && frames_[frame_ + 1].i == -1) {
    applyFrame(frame_);
  } else {
    applyAt(frame_, time_);
  }
}

void KeyFrame::stop(bool toEnd, bool report) {
  if (toEnd && frame_ + 1 < frames_.size()) applyFrame(frames_.size() - 1);
  Base::stop(toEnd, report);
}

bool KeyFrame::OnUpdate(uint32_t elapsed) {
  if (!getTarget() || !getScheduler() || elapsed == 0) return true;
  // Reporting may lead the owner to release this action.
  const RefPointer<Base> self = RefPointer<Base>::retain(this);
  const uint32_t before = frame_;
  time_ += static_cast<float>(elapsed) * speed_;
  const bool looped = advance();
  bool stays = true;
  if (frame_ + 1 < frames_.size()) {
    // A hold is applied once, on the tick that reaches its start frame. Later ticks inside it go
    // through applyAt, which writes nothing for a hold.
    if (frames_[frame_ + 1].i != -1 || frame_ == before) {
      applyAt(frame_, time_);
    } else {
      applyFrame(frame_);
    }
  } else {
    applyFrame(frame_);
    attach(nullptr);
    stays = false;
  }
  // A report goes out on each loop and at the end, carrying time_ as an int.
  if (isRunning() && (looped || !stays)) postFinished(saturateToInt(time_), looped);
  return stays;
}

// Resets frames, bag and bindings, then reads children until the end tag named elementName.
// Properties must come before the KeyFrame elements, because each frame clones the bag's values as
// typed templates and parses its Value attributes into them. Returns false when the input ends
// first or the bag fails to read.
bool KeyFrame::readFromXml(IXmlStreamReader& reader, const NodeCreationContext& context,
                           const WString& elementName) {
  frames_.clear();
  bag_ = nullptr;
  propertyMap_.clear();
  const int32_t period = reader.attributeInt(u"Period", static_cast<int32_t>(kDefaultPeriod));
  setPeriod(period < 0 ? kDefaultPeriod : static_cast<uint32_t>(period));
  timeShift_ = reader.attributeInt(u"TimeShift", 0);
  bool complete = reader.isSelfClosing();
  while (!complete && reader.readNext()) {
    const XmlNodeKind kind = reader.nodeKind();
    if (kind == XmlNodeKind::ElementEnd && reader.tagName() == elementName) {
      complete = true;
      break;
    }
    if (kind != XmlNodeKind::Element) continue;
    if (reader.tagName() == WString(u"Properties")) {
      bag_ = RefPointer<CPropertyBag>::adopt(new CPropertyBag(context.contentManager));
      if (!bag_->readXml(&reader)) break;
    } else if (reader.tagName() == WString(u"KeyFrame")) {
      Frame frame;
      const int32_t t = reader.attributeInt(u"t", 0);
      frame.t = t < 0 ? 0u : static_cast<uint32_t>(t);
      frame.g = reader.attributeInt(u"g", -1);
      frame.i = reader.attributeInt(u"i", -1);
      if (frame.i < -1 || frame.i > kLastEasing) frame.i = -1;
      if (bag_) {
        for (uint32_t j = 0; j < bag_->getCount(); ++j) {
          PropertyPointer value = clonePropertyValue(bag_->getValueAt(j).get());
          if (value) value->fromWideString(reader.attributeText(valueAttributeName(j)));
          frame.values.append(value);
        }
      }
      frames_.append(frame);
    }
  }
  prepareFrames();
  if (getTarget() && bag_) bindProperties();
  return complete;
}

void KeyFrame::prepareFrames() {
  for (uint32_t k = 1; k < frames_.size(); ++k) {
    const Frame& from = frames_[k - 1];
    const Frame& to = frames_[k];
    const uint32_t count = std::min(from.values.size(), to.values.size());
    for (uint32_t j = 0; j < count; ++j) {
      if (from.values[j] && to.values[j]) from.values[j]->prepareInterpolation(*to.values[j]);
    }
  }
}

// Name attributes come first, then Period and TimeShift only when they differ from their defaults.
// Frames without values are not written. For each frame, t is always written, g and i only when
// not -1, and a null value slot as empty text.
void KeyFrame::writeToXml(IXmlStreamWriter& writer, const WString& elementName) const {
  Array<WString> names;
  Array<WString> values;
  collectNameAttributes(names, values);
  if (getPeriod() != kDefaultPeriod) {
    names.append(WString(u"Period"));
    values.append(WString(getPeriod()));
  }
  if (timeShift_ != 0) {
    names.append(WString(u"TimeShift"));
    values.append(WString(timeShift_));
  }
  const bool hasBag = bag_ && bag_->getCount() > 0;
  bool hasFrames = false;
  for (uint32_t k = 0; k < frames_.size(); ++k) hasFrames = hasFrames || !frames_[k].values.empty();
  if (!hasBag && !hasFrames) {
    writer.openTag(elementName.c_str(), true, names, values);
    writer.emitNewline();
    return;
  }
  writer.openTag(elementName.c_str(), false, names, values);
  writer.emitNewline();
  if (hasBag) bag_->writeXml(&writer);
  for (uint32_t k = 0; k < frames_.size(); ++k) {
    const Frame& frame = frames_[k];
    if (frame.values.empty()) continue;
    Array<WString> frameNames;
    Array<WString> frameValues;
    frameNames.append(WString(u"t"));
    frameValues.append(WString(frame.t));
    if (frame.g != -1) {
      frameNames.append(WString(u"g"));
      frameValues.append(WString(frame.g));
    }
    if (frame.i != -1) {
      frameNames.append(WString(u"i"));
      frameValues.append(WString(frame.i));
    }
    for (uint32_t j = 0; j < frame.values.size(); ++j) {
      frameNames.append(valueAttributeName(j));
      frameValues.append(frame.values[j] ? frame.values[j]->toWideString() : WString());
    }
    writer.openTag(u"KeyFrame", true, frameNames, frameValues);
    writer.emitNewline();
  }
  writer.closeTag(elementName.c_str());
  writer.emitNewline();
}

// target and context are not used. The bag is cloned so the copy has its own scratch values, and
// the copy's bindings stay empty until it gets a target.
RefPointer<Base> KeyFrame::clone(BaseNode*, const NodeCreationContext&) const {
  auto copy = RefPointer<KeyFrame>::adopt(new KeyFrame());
  copyBaseTo(*copy);
  copy->timeShift_ = timeShift_;
  if (bag_) copy->bag_ = bag_->clone();
  // Frame values are shared: they are not changed once read.
  copy->frames_ = frames_;
  return copy;
}

}  // namespace yvo
