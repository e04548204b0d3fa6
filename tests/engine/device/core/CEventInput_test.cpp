/*
 * Tests the device, system and input event classes. It checks each event's type id, category bits
 * and class name, and the ids that isKindOf accepts across -1 to 100. It then checks how category
 * masks on an event target pick events, and that payload fields keep their constructor values. The
 * table built by deviceEvents is shared by the first two tests.
 */
#include "engine/device/core/CEventInput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/device/core/CEventDevice.h"
#include "engine/device/core/CEventSystem.h"
#include "engine/foundation/WString.h"
#include "engine/scene/IEventTarget.h"

namespace yvo {
namespace {

// One event together with what it must report; the unique_ptr owns the event.
struct Case {
  std::unique_ptr<CEvent> event;
  int32_t typeId;
  uint32_t category;
  std::vector<int32_t> kinds;  // every id isKindOf answers true for
};

// Device, system and input events side by side: their id spaces and kinds interleave.
std::vector<Case> deviceEvents() {
  std::vector<Case> cases;
  auto add = [&cases](CEvent* event, int32_t id, uint32_t category, std::vector<int32_t> kinds) {
    cases.push_back({std::unique_ptr<CEvent>(event), id, category, std::move(kinds)});
  };
  add(new CEventDeviceVideoDriverRelease(), 10, 1, {10, 1, 0});
  add(new CEventDeviceVideoDriverCreated(nullptr), 11, 1, {11, 1, 0});
  add(new CEventDeviceAudioDriverRelease(), 12, 1, {12, 1, 0});
  add(new CEventDeviceAudioDriverCreated(nullptr), 13, 1, {13, 1, 0});
  add(new CEventSystemFrameUpdate(16), 16, 2, {16, 2, 0});
  add(new CEventSystemFrameRender(), 17, 2, {17, 2, 0});
  add(new CEventSystemWindowActivate(true), 19, 2, {19, 2, 0});
  add(new CEventSystemAppActivate(false), 20, 2, {20, 2, 0});
  add(new CEventSystemFlowCloseRequest(), 21, 2, {21, 2, 0});
  add(new CEventSystemFlowDestroy(), 22, 2, {22, 2, 0});
  // Mouse events are kinds of 3 and 5, and keyboard events of 3 and 4, while their categories are
  // 8 and 4.
  add(new CEventInputMouseMove(1, 2), 23, 8, {23, 3, 5, 0});
  add(new CEventInputMouseLeftDown(1, 2), 24, 8, {24, 3, 5, 0});
  add(new CEventInputMouseRightDown(1, 2), 25, 8, {25, 3, 5, 0});
  add(new CEventInputMouseMiddleDown(1, 2), 26, 8, {26, 3, 5, 0});
  add(new CEventInputMouseLeftUp(1, 2), 27, 8, {27, 3, 5, 0});
  add(new CEventInputMouseRightUp(1, 2), 28, 8, {28, 3, 5, 0});
  add(new CEventInputMouseMiddleUp(1, 2), 29, 8, {29, 3, 5, 0});
  add(new CEventInputMouseWheel(1, 2, 1.0f), 33, 8, {33, 3, 5, 0});
  add(new CEventInputKeyDown(u'a', 0x41, false, false), 34, 4, {34, 3, 4, 0});
  add(new CEventInputKeyUp(0, 37, true, true), 35, 4, {35, 3, 4, 0});
  return cases;
}

TEST(CEventInputTest, IdsKindsCategoriesAndClassName) {
  for (const Case& test : deviceEvents()) {
    const CEvent& event = *test.event;
    SCOPED_TRACE(test.typeId);
    EXPECT_EQ(event.getTypeId(), test.typeId);
    EXPECT_EQ(event.getCategory(), test.category);
    // Every event class here reports the same class name.
    EXPECT_TRUE(event.getClassName() == WString(u"#thisClassName"));
    // Ids on both sides of the table are scanned, so any extra kind would also fail.
    for (int32_t id = -1; id <= 100; ++id) {
      const bool expected = std::find(test.kinds.begin(), test.kinds.end(), id) != test.kinds.end();
      EXPECT_EQ(event.isKindOf(id), expected) << "kind " << id;
    }
  }
}

TEST(CEventInputTest, CategoryMasksSelectWholeGroups) {
  // An empty subclass, enough to use IEventTarget's mask handling.
  class Receiver : public IEventTarget {};
  Receiver keyboardOnly;
  keyboardOnly.setCategoryMask(kEventCategoryKeyboard);
  Receiver systemOnly;
  systemOnly.setCategoryMask(kEventCategorySystem);
  for (const Case& test : deviceEvents()) {
    SCOPED_TRACE(test.typeId);
    // The keyboard mask picks only 34 and 35, and the system mask only ids 16 to 22, all of
    // category 2.
    EXPECT_EQ(keyboardOnly.accepts(test.event.get()), test.typeId == 34 || test.typeId == 35);
    EXPECT_EQ(systemOnly.accepts(test.event.get()), test.typeId >= 16 && test.typeId <= 22);
  }
}

TEST(CEventInputTest, PayloadsKeepTheirFields) {
  CEventInputMouseWheel wheel(-5, 900, -2.0f);
  EXPECT_EQ(wheel.x, -5);
  EXPECT_EQ(wheel.y, 900);
  EXPECT_EQ(wheel.delta, -2.0f);

  // An arrow key produces no character.
  CEventInputKeyDown arrow(0, 37, true, false);
  EXPECT_EQ(arrow.character, 0);
  EXPECT_EQ(arrow.virtualKey, 37);
  EXPECT_TRUE(arrow.shiftDown);
  EXPECT_FALSE(arrow.controlDown);
  EXPECT_FALSE(arrow.reserved);

  // The full 32-bit elapsed value is kept without truncation.
  CEventSystemFrameUpdate update(0xFFFFFFFFu);
  EXPECT_EQ(update.elapsed, 0xFFFFFFFFu);
  CEventSystemWindowActivate activate(true);
  EXPECT_TRUE(activate.isActive);
  // A dummy pointer that is only stored and compared.
  IVideoDriver* driver = reinterpret_cast<IVideoDriver*>(0x100);
  CEventDeviceVideoDriverCreated created(driver);
  EXPECT_EQ(created.videoDriver, driver);
}

}  // namespace
}  // namespace yvo
