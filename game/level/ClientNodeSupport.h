#pragma once

#include <cstdint>

#include "engine/foundation/RefCounted.h"
#include "engine/foundation/Vector3d.h"
#include "engine/foundation/WString.h"

namespace yvo {
class BaseNode;
class CRandom;
}  // namespace yvo

namespace plimova {

class ClientWishList;
class GGameLevelScene;

// Small helpers the client's sources share.
namespace clientsupport {

// A new event with one reference, held by the pointer.
template <typename Event, typename... Args>
yvo::RefPointer<Event> makeEvent(Args... args) {
  return yvo::RefPointer<Event>::adopt(new Event(args...));
}

inline yvo::Vector3d offset(const yvo::Vector3d& at, const yvo::Vector3d& by) {
  return yvo::Vector3d(at.x + by.x, at.y + by.y, at.z + by.z);
}

// The point without its depth.
inline yvo::Vector2d planar(const yvo::Vector3d& point) {
  return yvo::Vector2d(point.x, point.y);
}

int32_t nameOf(const char* text);
// Plays the cue through the level's cue player (the device's without a level), when there is one.
void playCue(GGameLevelScene* level, int32_t cue, bool onlyIfNotPlaying);
// The engine services' shared generator.
yvo::CRandom& sharedRandom();
// The cue of the pair by the client's sex: text + "M" or text + "W".
int32_t cueBySex(const char* text, bool isMan);
// Sets the pie's "Angle1" and "Angle2".
void setPieAngles(yvo::BaseNode* pie, float start, float end);
// Shows or hides the part; nothing without one.
void setPartVisible(yvo::BaseNode* part, bool visible);
// The direct child of the name (depth 1), or null.
yvo::BaseNode* childNamed(const yvo::BaseNode* node, int32_t name);
// The first node below the root, depth-first, that has a parent and a resource.
ClientWishList* firstAvailableItem(ClientWishList* node);
// Releases every node without children whose resource is -1, depth-first.
void pruneWishTree(ClientWishList* node);
yvo::WString wideName(int32_t name);

}  // namespace clientsupport
}  // namespace plimova
