#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "engine/device/core/CEventInput.h"
#include "engine/foundation/CScheduler.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/foundation/RefCounted.h"
#include "engine/scene/Base.h"
#include "engine/scene/NodeState.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneNode.h"
#include "tests/support/FakeSceneDevice.h"
#include "tests/support/FakeSceneHost.h"

namespace yvo {
namespace testing {

// Runs for a fixed time on its scheduler and then reports its end.
class TimedSceneAction : public Base {
 public:
  explicit TimedSceneAction(uint32_t length) : Base(10), length_(length) {}
  void setTime(float t, bool) override { time_ = t; }
  bool OnUpdate(uint32_t elapsed) override {
    time_ += static_cast<float>(elapsed);
    if (time_ < static_cast<float>(length_)) return true;
    attach(nullptr);
    if (isRunning()) postFinished(static_cast<int32_t>(time_), false);
    return false;
  }
  RefPointer<Base> clone(BaseNode*, const NodeCreationContext&) const override {
    auto copy = RefPointer<TimedSceneAction>::adopt(new TimedSceneAction(length_));
    copyBaseTo(*copy);
    return copy;
  }

 private:
  uint32_t length_;
  float time_ = 0.0f;
};

// A node of no scene, under parent when there is one.
inline BaseNode* newNode(BaseNode* parent = nullptr) {
  return new BaseNode(NodeCreationContext(), parent, nullptr);
}

inline int32_t nameId(const char* name) {
  return NameRegistry::intern(String(name));
}

// Gives the node a state that lasts length milliseconds of its scene's time; false when
// the node already had a state of that id.
inline bool giveTimedState(BaseNode* node, int32_t stateId, uint32_t length) {
  auto* state = new NodeState(stateId);
  auto* action = new TimedSceneAction(length);
  state->addAction(action);
  action->release();
  const bool added = node->addState(state);
  state->release();
  return added;
}

// Offers the node one input event at the given point (or of the given key) and answers
// whether it was taken.
inline bool sendMouseDown(BaseNode* node, int32_t x, int32_t y) {
  auto event = RefPointer<CEventInputMouseLeftDown>::adopt(new CEventInputMouseLeftDown(x, y));
  return node->onEvent(event.get());
}
inline bool sendMouseUp(BaseNode* node, int32_t x, int32_t y) {
  auto event = RefPointer<CEventInputMouseLeftUp>::adopt(new CEventInputMouseLeftUp(x, y));
  return node->onEvent(event.get());
}
inline bool sendMouseMove(BaseNode* node, int32_t x, int32_t y) {
  auto event = RefPointer<CEventInputMouseMove>::adopt(new CEventInputMouseMove(x, y));
  return node->onEvent(event.get());
}
inline bool sendKeyDown(BaseNode* node, int32_t virtualKey) {
  auto event =
      RefPointer<CEventInputKeyDown>::adopt(new CEventInputKeyDown(0, virtualKey, false, false));
  return node->onEvent(event.get());
}
inline bool sendKeyUp(BaseNode* node, int32_t virtualKey) {
  auto event =
      RefPointer<CEventInputKeyUp>::adopt(new CEventInputKeyUp(0, virtualKey, false, false));
  return node->onEvent(event.get());
}

// A device, a manager on its own scheduler and scenes whose one child ("Body") plays every
// state it is asked for in a set time; a scene made with length 0 has a body without
// states, so its states complete at once.
class SceneRig {
 public:
  SceneRig()
      : main(RefPointer<CScheduler>::adopt(new CScheduler())),
        manager(RefPointer<SceneManager>::adopt(
            new SceneManager(NodeCreationContext(), nullptr, nullptr))) {
    manager->setScheduler(main.get());
    manager->setSortByDepth(true);
  }

  template <typename Scene = SceneNode>
  Scene* scene(const char* name, uint32_t length = 50,
               std::vector<const char*> states = {"NavTo", "NavFrom", "NavBackTo", "NavBackFrom"}) {
    auto held = RefPointer<Scene>::adopt(new Scene(NodeCreationContext(), nullptr, nullptr));
    held->setName(nameId(name));
    auto* body = new BaseNode(NodeCreationContext(), held.get(), nullptr);
    body->setName(nameId("Body"));
    body->release();
    if (length > 0) {
      for (const char* state : states) giveTimedState(body, nameId(state), length);
    }
    scenes.push_back(RefPointer<BaseNode>::retain(held.get()));
    return held.get();
  }

  // Watches the node's own handling.
  EventRecorder& watch(IEventTarget* node) {
    recorders.emplace_back();
    node->addPreHandler(&recorders.back());
    return recorders.back();
  }

  // Steps every registered scene scheduler, then the manager's, in 10 ms updates.
  void run(uint32_t milliseconds) {
    for (uint32_t done = 0; done < milliseconds; done += 10) {
      const auto handlers = device.handlers;
      for (const auto& entry : handlers) {
        if (device.isRegistered(entry.first)) static_cast<CScheduler*>(entry.first)->update(10);
      }
      main->update(10);
    }
  }

  FakeSceneDevice device;
  std::deque<EventRecorder> recorders;
  RefPointer<CScheduler> main;
  RefPointer<SceneManager> manager;
  std::vector<RefPointer<BaseNode>> scenes;
};

// The state ids of the events of one type the recorder saw.
inline std::vector<int32_t> statesOf(const EventRecorder& recorder, int32_t typeId) {
  std::vector<int32_t> ids;
  for (const auto& seen : recorder.of(typeId)) ids.push_back(seen.stateId);
  return ids;
}

}  // namespace testing
}  // namespace yvo
