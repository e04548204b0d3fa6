#pragma once

#include <cstdint>

#include "engine/foundation/CPropertyBag.h"
#include "engine/foundation/CPropertyData.h"
#include "engine/foundation/CPropertyDataNumeric.h"
#include "engine/foundation/CPropertyDataVector.h"
#include "engine/foundation/Color.h"
#include "engine/foundation/Vector2d.h"
#include "engine/scene/PropertyTable.h"

namespace yvo {
class BaseNode;
class CRandom;
class IScheduler;
}  // namespace yvo

namespace plimova {

// What the effect and mover nodes share: the engine's one random generator, the scheduler of
// their scene, and the readers of their property values.

// Every random draw of the effects comes from here, so a seeded generator replays them.
yvo::CRandom& sharedRandom();

// A float drawn from the shared generator between the range's ends.
float drawFrom(const yvo::Vector2d& range);

// The scheduler of the scene the node belongs to; null outside a scene or while the scene is
// not shown.
yvo::IScheduler* sceneSchedulerOf(const yvo::BaseNode& node);

// Cues of the decorations go through the device's cue player; nothing without one.
void playDeviceCue(const char* cueName);
void stopDeviceCue(const char* cueName, int32_t fadeOutMs);

// value + delta, held to the int32 range: times read from files may sit at its ends.
int32_t addMilliseconds(int32_t value, int64_t delta);

// The state whose completion takes the effects that end with it out of the tree.
int32_t selfDestructStateId();

// Takes the node out of its parent's children, keeping it alive until the call returns (a
// node may do this to itself in its own tick or handler); nothing without a parent.
void leaveParent(yvo::BaseNode& node);

// Over the last `disappearTime` ms of a timed effect's life, its alpha falls with the time
// remaining; nothing before that or without a fade.
void fadeForRemainingLife(yvo::BaseNode& node, int32_t remainingMs, int32_t disappearTime);

// Ends a timed effect's life: a ghost leaves its parent (and may be gone on return); any other
// is hidden at full alpha, to run again when next shown and drawn. Whether the node stays.
bool endEffectLife(yvo::BaseNode& node);

// Whether the node lists child among its direct children; child is only compared, so it may
// be a node that has been destroyed.
bool hasChild(const yvo::BaseNode& node, const yvo::BaseNode* child);

// Replaces the alpha byte of the node's tint, keeping its colour, and marks the colour dirty.
void setTintAlpha(yvo::BaseNode& node, uint32_t alpha);

// A value of another kind than the one asked for, or none, reads as zero.
yvo::Vector2d vector2dOf(const yvo::CPropertyData* value);
int32_t intOf(const yvo::CPropertyData* value);
float floatOf(const yvo::CPropertyData* value);
bool boolOf(const yvo::CPropertyData* value);
yvo::Color colorOf(const yvo::CPropertyData* value);

// The value under the name when the bag holds the name at all (it may still be null).
bool findBagValue(const yvo::CPropertyBag& bag, const char* name, yvo::PropertyPointer* value);

// Property-table rows over one member of a node class; the setter only stores the value.
template <typename Node, yvo::Vector2d Node::*field>
yvo::PropertyTableEntry vector2dRow(const char* name) {
  return {name,
          [](yvo::IPropertyHolder& h, const yvo::CPropertyData* v) {
            static_cast<Node&>(h).*field = vector2dOf(v);
          },
          [](const yvo::IPropertyHolder& h) -> yvo::PropertyPointer {
            return yvo::CPropertyDataVector2d::create(static_cast<const Node&>(h).*field);
          }};
}

template <typename Node, int32_t Node::*field>
yvo::PropertyTableEntry intRow(const char* name) {
  return {name,
          [](yvo::IPropertyHolder& h, const yvo::CPropertyData* v) {
            static_cast<Node&>(h).*field = intOf(v);
          },
          [](const yvo::IPropertyHolder& h) -> yvo::PropertyPointer {
            return yvo::CPropertyDataInt::create(static_cast<const Node&>(h).*field);
          }};
}

template <typename Node, float Node::*field>
yvo::PropertyTableEntry floatRow(const char* name) {
  return {name,
          [](yvo::IPropertyHolder& h, const yvo::CPropertyData* v) {
            static_cast<Node&>(h).*field = floatOf(v);
          },
          [](const yvo::IPropertyHolder& h) -> yvo::PropertyPointer {
            return yvo::CPropertyDataFloat::create(static_cast<const Node&>(h).*field);
          }};
}

template <typename Node, bool Node::*field>
yvo::PropertyTableEntry boolRow(const char* name) {
  return {name,
          [](yvo::IPropertyHolder& h, const yvo::CPropertyData* v) {
            static_cast<Node&>(h).*field = boolOf(v);
          },
          [](const yvo::IPropertyHolder& h) -> yvo::PropertyPointer {
            return yvo::CPropertyDataBool::create(static_cast<const Node&>(h).*field);
          }};
}

// Bag readers: a present name stores its value (zero for another kind); an absent one leaves
// the field as it is.
void readVector2d(const yvo::CPropertyBag& bag, const char* name, yvo::Vector2d& field);
void readInt(const yvo::CPropertyBag& bag, const char* name, int32_t& field);
void readFloat(const yvo::CPropertyBag& bag, const char* name, float& field);
void readBool(const yvo::CPropertyBag& bag, const char* name, bool& field);
void readColor(const yvo::CPropertyBag& bag, const char* name, yvo::Color& field);

// Bag writer of a range or size: only when either component is not 0.
void writeVector2dUnlessZero(yvo::CPropertyBag& bag, const char* name, const yvo::Vector2d& range);

}  // namespace plimova
