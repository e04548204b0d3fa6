/*
 * Helpers that the effect and mover nodes call: random draws from the engine's generator, scene
 * scheduler and device cue lookups, tree removal that keeps the node alive, tint alpha fading over
 * a timed life, and property readers. The bag readers go through findBagValue and then the typed
 * converters, so an absent name leaves the field at its prior value. Because
 * writeVector2dUnlessZero omits (0,0), a field that starts at zero reads back the same.
 */
#include "game/widgets/EffectNodeSupport.h"

#include <cstdint>

#include "engine/audio/CSoundCuePlayer.h"
#include "engine/device/core/CYVODevice.h"
#include "engine/foundation/CPropertyDataColor.h"
#include "engine/foundation/CRandom.h"
#include "engine/foundation/MathUtils.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/scene/BaseNode.h"
#include "engine/scene/CEngineServices.h"
#include "engine/scene/ISceneNode.h"

namespace plimova {

using yvo::CPropertyData;

yvo::CRandom& sharedRandom() {
  return *yvo::CEngineServices::getInstance()->getRandom();
}

float drawFrom(const yvo::Vector2d& range) {
  // The range's x and y are passed to nextFloatRange as its two ends, in that order.
  return sharedRandom().nextFloatRange(range.x, range.y);
}

yvo::IScheduler* sceneSchedulerOf(const yvo::BaseNode& node) {
  // A node outside any scene gives null.
  return node.getScene() ? node.getScene()->getScheduler() : nullptr;
}

namespace {

yvo::CSoundCuePlayer* deviceCuePlayer() {
  yvo::CYVODevice* device = yvo::getDevice();
  return device ? device->getSoundCuePlayer() : nullptr;
}

}  // namespace

void playDeviceCue(const char* cueName) {
  if (yvo::CSoundCuePlayer* player = deviceCuePlayer()) {
    // The cue name is interned on each call before it is played.
    player->playCue(yvo::NameRegistry::intern(yvo::String(cueName)), false, 0);
  }
}

void stopDeviceCue(const char* cueName, int32_t fadeOutMs) {
  if (yvo::CSoundCuePlayer* player = deviceCuePlayer()) {
    player->stopCue(yvo::NameRegistry::intern(yvo::String(cueName)), fadeOutMs);
  }
}

int32_t selfDestructStateId() {
  // Interned once, on the first call; later calls return the stored id.
  static const int32_t id = yvo::NameRegistry::intern("SelfDestruct");
  return id;
}

void leaveParent(yvo::BaseNode& node) {
  if (!node.getParent()) return;
  // Held across setParent so the node is not destroyed inside the call when the parent held its
  // last reference.
  yvo::RefPointer<yvo::BaseNode> keep = yvo::RefPointer<yvo::BaseNode>::retain(&node);
  node.setParent(nullptr);
}

int32_t addMilliseconds(int32_t value, int64_t delta) {
  const int64_t sum = static_cast<int64_t>(value) + delta;
  // For example, INT32_MAX - 10 plus 100 gives INT32_MAX instead of wrapping.
  if (sum > INT32_MAX) return INT32_MAX;
  if (sum < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(sum);
}

bool hasChild(const yvo::BaseNode& node, const yvo::BaseNode* child) {
  for (uint32_t i = 0; i < node.getChildCount(); ++i) {
    if (node.getChild(i) == child) return true;
  }
  return false;
}

void setTintAlpha(yvo::BaseNode& node, uint32_t alpha) {
  // The low 24 bits keep the colour, and alpha is cut to one byte and shifted to the top: alpha
  // 0x80 on 0xFF336699 gives 0x80336699, and alpha 300 keeps only 300 & 0xFF = 44.
  const uint32_t rgb = node.getTintColor().color & 0x00FFFFFFu;
  node.setTintColor(yvo::Color(((alpha & 0xFFu) << 24) | rgb));
  node.markColorDirty();
}

void fadeForRemainingLife(yvo::BaseNode& node, int32_t remainingMs, int32_t disappearTime) {
  // With no fade time, or more time left than the fade lasts, the tint is left alone.
  if (disappearTime <= 0 || remainingMs >= disappearTime) return;
  // For example, 250 ms left of a 1000 ms fade gives 63.75, rounded to 64.
  const float alpha = static_cast<float>(remainingMs) * 255.0f / static_cast<float>(disappearTime);
  setTintAlpha(node, static_cast<uint32_t>(yvo::roundToInt(alpha)));
}

bool endEffectLife(yvo::BaseNode& node) {
  if (node.isGhost()) {
    // Held until the parent lets go: it may have held the last other reference.
    const yvo::RefPointer<yvo::BaseNode> self = yvo::RefPointer<yvo::BaseNode>::retain(&node);
    leaveParent(node);
    return false;
  }
  // Alpha is restored first so the node is not shown still faded when it runs again.
  setTintAlpha(node, 255u);
  node.setVisible(false);
  return true;
}

yvo::Vector2d vector2dOf(const CPropertyData* value) {
  return yvo::getPropertyVector2d(value);
}

int32_t intOf(const CPropertyData* value) {
  return yvo::getPropertyInt(value);
}

float floatOf(const CPropertyData* value) {
  return yvo::getPropertyFloat(value);
}

bool boolOf(const CPropertyData* value) {
  return yvo::getPropertyBool(value);
}

yvo::Color colorOf(const CPropertyData* value) {
  const auto* data = yvo::kind_cast<yvo::CPropertyDataColor>(value);
  // A value of another kind, or none, fails the cast and gives the colour 0.
  return data ? data->getValue() : yvo::Color(0u);
}

bool findBagValue(const yvo::CPropertyBag& bag, const char* name, yvo::PropertyPointer* value) {
  const int32_t index = bag.indexOf(name);
  // An absent name returns false and leaves *value untouched.
  if (index < 0) return false;
  *value = bag.get(name);
  return true;
}

void readVector2d(const yvo::CPropertyBag& bag, const char* name, yvo::Vector2d& field) {
  yvo::PropertyPointer value;
  if (findBagValue(bag, name, &value)) field = vector2dOf(value.get());
}

void readInt(const yvo::CPropertyBag& bag, const char* name, int32_t& field) {
  yvo::PropertyPointer value;
  if (findBagValue(bag, name, &value)) field = intOf(value.get());
}

void readFloat(const yvo::CPropertyBag& bag, const char* name, float& field) {
  yvo::PropertyPointer value;
  if (findBagValue(bag, name, &value)) field = floatOf(value.get());
}

void readBool(const yvo::CPropertyBag& bag, const char* name, bool& field) {
  yvo::PropertyPointer value;
  if (findBagValue(bag, name, &value)) field = boolOf(value.get());
}

void readColor(const yvo::CPropertyBag& bag, const char* name, yvo::Color& field) {
  yvo::PropertyPointer value;
  if (findBagValue(bag, name, &value)) field = colorOf(value.get());
}

void writeVector2dUnlessZero(yvo::CPropertyBag& bag, const char* name, const yvo::Vector2d& range) {
  // A (0,0) range writes nothing, and readVector2d then leaves the field as it was.
  if (range.x != 0.0f || range.y != 0.0f) bag.addVector2d(name, range);
}

}  // namespace plimova
