#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/device/core/CMouseCursor.h"
#include "engine/device/core/CYVODevice.h"
#include "engine/foundation/CScheduler.h"
#include "engine/foundation/RefCounted.h"

namespace yvo {
namespace testing {

// A pointer whose last position the test sets.
class FakeMouseCursor : public CMouseCursor {
 public:
  void moveTo(int32_t x, int32_t y) { lastPosition_ = {x, y}; }
};

// A device for scene managers: it makes real schedulers, keeps the list of registered
// handlers with their priorities and may have a pointer. Global for its lifetime.
class FakeSceneDevice : public CYVODevice {
 public:
  FakeSceneDevice() { setGlobalDevice(this); }
  ~FakeSceneDevice() override { setGlobalDevice(nullptr); }

  IAudioDriver* getAudioDriver() const override { return nullptr; }
  bool registerEventHandler(IEventTarget* handler, int32_t priority) override {
    if (!handler || isRegistered(handler)) return false;
    handlers.push_back({handler, priority});
    return true;
  }
  void unregisterEventHandler(IEventTarget* handler) override {
    for (auto it = handlers.begin(); it != handlers.end(); ++it) {
      if (it->first == handler) {
        handlers.erase(it);
        return;
      }
    }
  }
  CScheduler* createScheduler() override {
    ++schedulersCreated;
    return CYVODevice::createScheduler();
  }
  CMouseCursor* getMouseCursor() const override { return cursor.get(); }

  bool isRegistered(const IEventTarget* handler) const {
    for (const auto& entry : handlers) {
      if (entry.first == handler) return true;
    }
    return false;
  }
  // Gives the pointer, made on first use.
  FakeMouseCursor& pointer() {
    if (!cursor) cursor = RefPointer<FakeMouseCursor>::adopt(new FakeMouseCursor());
    return *cursor;
  }

  std::vector<std::pair<IEventTarget*, int32_t>> handlers;
  int schedulersCreated = 0;
  RefPointer<FakeMouseCursor> cursor;
};

}  // namespace testing
}  // namespace yvo
