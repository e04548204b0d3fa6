/*
 * Tests the core device through a fake subclass. The fixture builds one device per test, makes
 * trace handlers that write into a shared trace, and reads the trace back as a space-joined string
 * after each dispatch or step. The tests cover these areas: construction and defaults, the handler
 * list kept in ascending priority, dispatch rules, fixed frame stepping driven by a fake clock,
 * creation and release of services, and the global device made through an installable creator.
 * Objects are reference counted. Factories hand over one reference, and adopt() takes it without
 * adding another.
 */
#include "engine/device/core/CYVODevice.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/CSoundCuePlayer.h"
#include "engine/device/content/CContentManager.h"
#include "engine/device/content/CContentProcessorsManager.h"
#include "engine/device/core/CEventDevice.h"
#include "engine/device/core/CEventSystem.h"
#include "engine/device/core/CMouseCursor.h"
#include "engine/device/core/CPlatformServices.h"
#include "engine/device/profiles/CProfileManager.h"
#include "engine/device/core/CVideoModeList.h"
#include "engine/foundation/CDeviceClock.h"
#include "engine/foundation/CPropertyBag.h"
#include "engine/foundation/CScheduler.h"
#include "engine/foundation/String.h"
#include "engine/scene/SceneManager.h"
#include "platform/FakeClock.h"
#include "tests/support/FakeCoreDevice.h"
#include "tests/support/FakeFilesManager.h"
#include "tests/support/RecordingVideoDriver.h"

namespace yvo {
namespace {

using test::RecordingVideoDriver;
using testing::FakeCoreDevice;

// Writes its name, and for frame events the kind and step, to a shared trace.
class TraceHandler : public IEventTarget {
 public:
  // The default mask has every bit set, so the handler accepts events of any category until a test
  // narrows it.
  TraceHandler(std::string name, std::vector<std::string>* trace, uint32_t mask = 0xFFFFFFFFu)
      : name_(std::move(name)), trace_(trace) {
    setCategoryMask(mask);
  }
  bool onEvent(CEvent* event) override {
    // Frame updates are recorded as "U" plus their elapsed milliseconds, and renders as "R". Only
    // other events record the handler's name, so frame traces do not depend on which handler saw
    // them.
    if (auto* update = dynamic_cast<CEventSystemFrameUpdate*>(event)) {
      trace_->push_back("U" + std::to_string(update->elapsed));
    } else if (dynamic_cast<CEventSystemFrameRender*>(event)) {
      trace_->push_back("R");
    } else {
      trace_->push_back(name_);
    }
    // The action runs after the trace entry is written. This lets a test change the device from
    // inside a dispatch and still see that this handler was reached.
    if (action) action();
    // Returning true marks the event as handled, which stops the dispatch at this handler.
    return handles;
  }
  bool handles = false;
  std::function<void()> action;

 private:
  std::string name_;
  std::vector<std::string>* trace_;
};

// Separates items with single spaces and adds no leading space. An empty list gives an empty
// string, so "no handler reached" compares equal to "".
std::string joined(const std::vector<std::string>& items) {
  std::string text;
  for (const auto& item : items) text += (text.empty() ? "" : " ") + item;
  return text;
}

// A device event: category 1.
CEvent* deviceEvent() {
  // The caller owns the one reference it returns and must release it.
  return new CEventDeviceVideoDriverRelease();
}

class CYVODeviceTest : public ::testing::Test {
 protected:
  // clock_ is declared before device_, so it already exists when the device is built and is still
  // alive when the device is released.
  CYVODeviceTest() : device_(new FakeCoreDevice()) {}
  // The device is released in the destructor body, before handlers_ drops its references.
  // Registered handlers therefore outlive the device's list.
  ~CYVODeviceTest() override { device_->release(); }

  // Dispatches a device event and gives the names of the handlers reached.
  std::string reached() {
    trace_.clear();
    CEvent* event = deviceEvent();
    device_->dispatchEvent(1, event);
    // Dispatch does not consume the caller's reference, so the event is released here.
    event->release();
    return joined(trace_);
  }
  TraceHandler* handler(const std::string& name) {
    // handlers_ keeps every handler alive for the whole test. Handlers can be unregistered,
    // refused or never registered without being destroyed.
    handlers_.push_back(RefPointer<TraceHandler>::adopt(new TraceHandler(name, &trace_)));
    return handlers_.back().get();
  }

  platform::FakeClock clock_;
  FakeCoreDevice* device_;
  std::vector<std::string> trace_;
  std::vector<RefPointer<TraceHandler>> handlers_;
};

// The device copies every caller parameter except the version string. The version is replaced by
// the engine's own value, and only that value appears in the start-up banner.
TEST_F(CYVODeviceTest, ConstructionCopiesParametersButKeepsTheEngineVersionAndLogsTheBanner) {
  CDeviceParameters p;
  p.driverType = 3;
  p.width = 1024;
  p.height = 768;
  p.fullscreen = true;
  p.antiAlias = 4;
  p.driverOptions[3] = true;
  p.audioDriverType = 1;
  p.audioThreaded = true;
  p.version = "1.2.3";
  ::testing::internal::CaptureStdout();
  FakeCoreDevice* device = new FakeCoreDevice(p);
  const std::string log = ::testing::internal::GetCapturedStdout();
  EXPECT_NE(log.find("YVO Game Engine version 0.9.0"), std::string::npos) << log;
  // The caller's version must not appear anywhere in the log.
  EXPECT_EQ(log.find("1.2.3"), std::string::npos) << log;

  const CDeviceParameters& held = device->getParameters();
  EXPECT_EQ(held.driverType, 3);
  EXPECT_EQ(held.width, 1024);
  EXPECT_EQ(held.height, 768);
  EXPECT_TRUE(held.fullscreen);
  EXPECT_EQ(held.antiAlias, 4);
  EXPECT_TRUE(held.driverOptions[3]);
  EXPECT_EQ(held.audioDriverType, 1);
  EXPECT_TRUE(held.audioThreaded);
  EXPECT_STREQ(held.version, "0.9.0");
  EXPECT_TRUE(device->usesFullscreen());
  device->release();
}

TEST_F(CYVODeviceTest, StartsWithSettingsClockAndEmptyModeListOnly) {
  EXPECT_EQ(device_->getCategoryMask(), 0xFFFFFFFFu);
  CPropertyBag* settings = device_->getSettings();
  ASSERT_NE(settings, nullptr);
  // A fresh device has exactly three settings: the publisher name and two title strings.
  EXPECT_EQ(settings->getCount(), 3u);
  EXPECT_TRUE(settings->getStringW("PublisherName") == WString("YVO"));
  EXPECT_TRUE(settings->getStringW("TitleName") == WString("YVO Title"));
  EXPECT_TRUE(settings->getStringW("TitleCaption") == WString("YVO Title"));
  ASSERT_NE(device_->getVideoModeList(), nullptr);
  EXPECT_EQ(device_->getVideoModeList()->modes.size(), 0u);
  ASSERT_NE(device_->getDeviceClock(), nullptr);
  EXPECT_FALSE(device_->getDeviceClock()->isPaused());
  // Each service stays null until it is supplied or until finishConstruction makes it.
  EXPECT_EQ(device_->getFilesManager(), nullptr);
  EXPECT_EQ(device_->getMouseCursor(), nullptr);
  EXPECT_EQ(device_->getPlatformServices(), nullptr);
  EXPECT_EQ(device_->getContentProcessorsManager(), nullptr);
  EXPECT_EQ(device_->getVideoDriver(), nullptr);
  EXPECT_EQ(device_->getSoundCuePlayer(), nullptr);
  EXPECT_EQ(device_->getAudioDriver(), nullptr);
  EXPECT_EQ(device_->getProfileManager(), nullptr);
  // The defaults are a 5 ms minimum update interval and a 15 ms maximum update step.
  EXPECT_EQ(device_->getMinUpdateInterval(), 5u);
  EXPECT_EQ(device_->getMaxUpdateStep(), 15u);
}

TEST_F(CYVODeviceTest, SystemOperationsOfTheCoreReportFailure) {
  CYVODevice* core = device_;
  float r = 1, g = 1, b = 1, brightness = 1, contrast = 1;
  // The base class has no platform behind it, so every system query or operation below returns
  // false.
  EXPECT_FALSE(core->applyCreationParams(CDeviceParameters()));
  EXPECT_FALSE(core->recreateAudioDriver(1, false));
  // The qualified call bypasses any override in the fake and reaches the base implementation.
  EXPECT_FALSE(core->CYVODevice::pumpAndStep());
  EXPECT_FALSE(core->hasFocus());
  EXPECT_FALSE(core->isIconified());
  EXPECT_FALSE(core->applyGamma(1, 1, 1, 0, 0));
  EXPECT_FALSE(core->readGamma(r, g, b, brightness, contrast));
  EXPECT_FALSE(core->openURL("https://example.org/"));
  EXPECT_FALSE(core->usesFullscreen());
  core->setTitleText(WString("Caption"));
  // setTitleText leaves the parameters alone, so the default width of 800 is unchanged.
  EXPECT_EQ(device_->getParameters().width, 800);

  ::testing::internal::CaptureStdout();
  // The base closeDevice only logs a message, which is captured below.
  core->CYVODevice::closeDevice();
  const std::string log = ::testing::internal::GetCapturedStdout();
  EXPECT_NE(log.find("closeDevice() was called"), std::string::npos) << log;
}

TEST_F(CYVODeviceTest, HandlersRunByPriorityInTheHeapSortOrder) {
  struct Case {
    std::vector<std::pair<const char*, int32_t>> registrations;
    std::vector<std::string> orderAfterEach;
  };
  // Lower priorities run first. For equal priorities the order follows where the new entry lands
  // in the heap, not registration order. With three handlers at priority 1, B goes before A, and C
  // then leaves A C B.
  const Case cases[] = {
      {{{"A", 1}, {"B", 1}, {"C", 1}}, {"A", "B A", "A C B"}},
      {{{"audio", 1}, {"processors", -1}, {"cues", 1}, {"app", 0}},
       {"audio", "processors audio", "processors cues audio",  // equal priorities swap
        "processors app audio cues"}},
      {{{"scene", 1000}, {"scheduler", 2}, {"low", -5}},
       {"scene", "scheduler scene", "low scheduler scene"}},
  };
  for (const Case& c : cases) {
    FakeCoreDevice* device = new FakeCoreDevice();
    // Swapping makes reached() and handler() work on a fresh device for each case. The fixture's
    // own device is swapped back and released by the fixture.
    std::swap(device, device_);
    for (size_t i = 0; i < c.registrations.size(); ++i) {
      const auto& [name, priority] = c.registrations[i];
      EXPECT_TRUE(device_->registerEventHandler(handler(name), priority));
      EXPECT_EQ(reached(), c.orderAfterEach[i]) << "after " << name;
    }
    std::swap(device, device_);
    device->release();
  }
}

TEST_F(CYVODeviceTest, RefusesNullAndDuplicateHandlersKeepingTheirPlace) {
  TraceHandler* a = handler("A");
  TraceHandler* b = handler("B");
  // A null handler is refused.
  EXPECT_FALSE(device_->registerEventHandler(nullptr, 0));
  EXPECT_TRUE(device_->registerEventHandler(a, 5));
  EXPECT_TRUE(device_->registerEventHandler(b, 10));
  // Every duplicate registration is refused, whatever the priority. Only the 100 case could show a
  // move, since it would put A after B (priority 10). "A B" proves A kept priority 5.
  for (int32_t priority : {5, -100, 100}) EXPECT_FALSE(device_->registerEventHandler(a, priority));
  EXPECT_EQ(reached(), "A B");
}

TEST_F(CYVODeviceTest, UnregisteringClosesTheGapAndIgnoresStrangers) {
  TraceHandler* a = handler("A");
  TraceHandler* b = handler("B");
  TraceHandler* c = handler("C");
  device_->registerEventHandler(a, 1);
  device_->registerEventHandler(b, 2);
  device_->registerEventHandler(c, 3);
  // Unregistering a handler that was never registered, or null, is ignored.
  device_->unregisterEventHandler(handler("stranger"));
  device_->unregisterEventHandler(nullptr);
  EXPECT_EQ(reached(), "A B C");
  device_->unregisterEventHandler(b);
  EXPECT_EQ(reached(), "A C");
  // Once removed, B can be registered again. At priority 0 it now runs before A (1) and C (3).
  EXPECT_TRUE(device_->registerEventHandler(b, 0));
  EXPECT_EQ(reached(), "B A C");
}

TEST_F(CYVODeviceTest, DispatchStopsAtTheFirstHandlerThatHandlesAndReportsIt) {
  CEvent* event = deviceEvent();
  // With no handlers at all, dispatch reports the event as unhandled.
  EXPECT_FALSE(device_->dispatchEvent(1, event));
  TraceHandler* a = handler("A");
  TraceHandler* b = handler("B");
  TraceHandler* c = handler("C");
  device_->registerEventHandler(a, 1);
  device_->registerEventHandler(b, 2);
  device_->registerEventHandler(c, 3);
  // Handlers that return false let the event reach every handler, and the result stays false.
  EXPECT_FALSE(device_->dispatchEvent(1, event));
  b->handles = true;
  trace_.clear();
  EXPECT_TRUE(device_->dispatchEvent(1, event));
  // C (priority 3) is never reached, because B (priority 2) handled the event.
  EXPECT_EQ(joined(trace_), "A B");
  event->release();
}

TEST_F(CYVODeviceTest, HandlersWhoseMaskMissesTheCategoryAreSkipped) {
  // Made directly rather than through handler() so that its mask can be keyboard-only. It is
  // adopted into handlers_ by hand for the same lifetime.
  TraceHandler* keyboardOnly = new TraceHandler("keys", &trace_, kEventCategoryKeyboard);
  handlers_.push_back(RefPointer<TraceHandler>::adopt(keyboardOnly));
  keyboardOnly->handles = true;
  TraceHandler* after = handler("after");
  device_->registerEventHandler(keyboardOnly, 0);
  device_->registerEventHandler(after, 1);
  // keyboardOnly handles everything it sees, but its mask excludes the device category. It is
  // skipped without stopping the dispatch, so "after" is reached.
  EXPECT_EQ(reached(), "after");

  CEvent* event = deviceEvent();
  after->setCategoryMask(kEventCategorySystem);
  trace_.clear();
  // The system category does not cover category 1 either. No handler is reached and the event
  // stays unhandled.
  EXPECT_FALSE(device_->dispatchEvent(1, event));
  EXPECT_TRUE(trace_.empty());
  event->release();
}

TEST_F(CYVODeviceTest, HandlersChangedDuringDispatchTakeEffectSafely) {
  TraceHandler* a = handler("A");
  TraceHandler* b = handler("B");
  TraceHandler* late = handler("late");
  device_->registerEventHandler(a, 1);
  device_->registerEventHandler(b, 2);
  // A takes B off and puts a new handler first: B is not called, the newcomer waits.
  a->action = [&] {
    device_->unregisterEventHandler(b);
    device_->registerEventHandler(late, 0);
    a->action = nullptr;
  };
  // B was taken off before its turn came, so it is skipped. late (priority 0) sorts ahead of A,
  // whose turn has already passed, so late is not called in this dispatch.
  EXPECT_EQ(reached(), "A");
  EXPECT_EQ(reached(), "late A");

  // A handler may post further events while being called.
  TraceHandler* nested = handler("nested");
  // Priority 5 places nested after late (0) and A (1).
  device_->registerEventHandler(nested, 5);
  bool posted = false;
  late->action = [&] {
    // The flag stops late from posting again when the nested render reaches late itself.
    if (posted) return;
    posted = true;
    device_->post(new CEventSystemFrameRender());
  };
  // The render posted from inside reaches every handler before the outer dispatch goes on.
  EXPECT_EQ(reached(), "late R R R A nested");
}

TEST_F(CYVODeviceTest, PostedEventsGoToTheDeviceFirstAndAreReleased) {
  TraceHandler* a = handler("A");
  device_->registerEventHandler(a, 0);
  CEvent* kept = nullptr;
  // The device sees a posted event before any handler does. Returning true consumes it.
  device_->ownHandling = [&](CEvent* event) {
    kept = event;
    event->addRef();
    return true;
  };
  device_->post(deviceEvent());
  // The event was consumed, so A was never reached.
  EXPECT_TRUE(trace_.empty());
  ASSERT_NE(kept, nullptr);
  // The hook added one reference. A count of 1 after post() returns shows that post released the
  // reference it was given.
  EXPECT_EQ(kept->getRefCount(), 1);
  kept->release();

  device_->ownHandling = nullptr;
  device_->post(deviceEvent());
  // With no hook, the posted event goes on to the registered handlers.
  EXPECT_EQ(joined(trace_), "A");
}

TEST_F(CYVODeviceTest, ZeroIntervalAndStepAreStoredAsOne) {
  struct Case {
    uint32_t given, stored;
  };
  // A zero interval or step is stored as 1. Every other value, including 1, is stored as given.
  for (const Case& c : {Case{0, 1}, Case{1, 1}, Case{20, 20}, Case{1000, 1000}}) {
    device_->setMinUpdateInterval(c.given);
    device_->setMaxUpdateStep(c.given);
    EXPECT_EQ(device_->getMinUpdateInterval(), c.stored) << c.given;
    EXPECT_EQ(device_->getMaxUpdateStep(), c.stored) << c.given;
  }
}

// A device stepped from a fake clock whose handler records the frame events.
class FrameStepTest : public CYVODeviceTest {
 protected:
  FrameStepTest() {
    // Priority 0, and the only handler, so every frame event reaches the recorder.
    recorder_ = handler("frame");
    device_->registerEventHandler(recorder_, 0);
    // The first step gives each test a starting frame, so later steps measure only the time
    // advanced by stepAfter.
    device_->step(true, true);
  }
  // Advances the fake clock, then steps once. Only the events of that step are returned. By
  // default the step asks for both update and render and allows 200 ms of lag.
  std::string stepAfter(uint32_t ms, bool update = true, bool render = true,
                        uint32_t maxLag = 200) {
    clock_.advanceMs(ms);
    trace_.clear();
    device_->step(update, render, maxLag);
    return joined(trace_);
  }
  TraceHandler* recorder_;
};

TEST_F(FrameStepTest, ElapsedTimeBecomesUpdateStepsThenARender) {
  struct Case {
    uint32_t minInterval, maxStep, elapsed;
    bool render;
    const char* events;
    uint32_t leftOver;  // game time not yet covered by update events
  };
  const Case cases[] = {
      {20, 1000, 350, true, "U200 R", 0},  // 150 ms beyond the lag are dropped
      {20, 1000, 200, false, "U200 R", 0},
      {20, 1000, 20, true, "U20 R", 0},
      {20, 1000, 19, true, "R", 19},
      {20, 1000, 19, false, "", 19},
      {5, 15, 40, true, "U15 U15 R", 10},
      {5, 15, 15, true, "U15 R", 0},
      {5, 15, 3, true, "R", 3},
      {5, 15, 3, false, "", 3},
      {5, 15, 500, true, "U15 U15 U15 U15 U15 U15 U15 U15 U15 U15 U15 U15 U15 R", 5},
  };
  for (const Case& c : cases) {
    device_->setMinUpdateInterval(c.minInterval);
    device_->setMaxUpdateStep(c.maxStep);
    // 1000 ms is beyond the 200 ms lag, so the excess is dropped. The zero-length step then sends
    // whatever that frame left over, so leftOver is measured from a clean start.
    stepAfter(1000);  // start each case from a frame that has just updated
    stepAfter(0);
    EXPECT_EQ(stepAfter(c.elapsed, true, c.render), c.events)
        << c.minInterval << "/" << c.maxStep << " after " << c.elapsed;
    // leftOver is the game time not yet covered by update events.
    EXPECT_EQ(device_->getDeviceClock()->getGameTime() - device_->getLastUpdateTime(), c.leftOver)
        << c.minInterval << "/" << c.maxStep << " after " << c.elapsed;
  }
}

TEST_F(FrameStepTest, TheRemainderWaitsForALaterFrame) {
  device_->setMinUpdateInterval(5);
  device_->setMaxUpdateStep(15);
  // Worked run: 40 gives two 15 ms steps and leaves 10. Adding 5 makes 15, which is one step.
  // Adding 3 is below the 5 ms minimum, so there is only a render. Adding 2 makes 5, which is sent
  // as a single 5 ms update.
  EXPECT_EQ(stepAfter(40), "U15 U15 R");
  EXPECT_EQ(stepAfter(5), "U15 R");
  EXPECT_EQ(stepAfter(3), "R");
  EXPECT_EQ(stepAfter(2), "U5 R");
}

// Quitting from an update (the menu's Quit button) takes the window away: the frame that
// closed the device is not drawn, or its present would fail on a window that is gone.
TEST_F(FrameStepTest, AnUpdateThatClosesTheDeviceIsNotRendered) {
  device_->setMinUpdateInterval(5);
  device_->setMaxUpdateStep(15);
  EXPECT_EQ(stepAfter(15), "U15 R");
  // The device is closed from inside the update handler.
  recorder_->action = [this] { device_->closeDevice(); };
  ::testing::internal::CaptureStdout();
  // The update ran but no render followed, because the device was closed during that frame.
  EXPECT_EQ(stepAfter(15), "U15");
  ::testing::internal::GetCapturedStdout();
  // A device that goes on after a close (made again by a mode change) draws its next frames.
  recorder_->action = nullptr;
  EXPECT_EQ(stepAfter(15), "U15 R");
}

TEST_F(FrameStepTest, TimeWithoutUpdatesIsLeftOutOfGameTime) {
  device_->setMinUpdateInterval(20);
  device_->setMaxUpdateStep(1000);
  CDeviceClock* clock = device_->getDeviceClock();
  // Neither asked: the clock stops and nothing is posted.
  EXPECT_EQ(stepAfter(30, false, false), "");
  EXPECT_TRUE(clock->isPaused());
  EXPECT_EQ(stepAfter(5000, false, false), "");
  EXPECT_TRUE(clock->isPaused());
  // Render only: the clock stays stopped, one render event.
  EXPECT_EQ(stepAfter(5000, false, true), "R");
  EXPECT_TRUE(clock->isPaused());
  // Updating again resumes the clock; only the 30 ms before the pause count.
  EXPECT_EQ(stepAfter(0), "U30 R");
  EXPECT_FALSE(clock->isPaused());
  // 25 ms passes the 20 ms minimum and is below the 1000 ms step, so it goes out as a single
  // update.
  EXPECT_EQ(stepAfter(25), "U25 R");
}

TEST_F(FrameStepTest, StepsStayRightWhenTheGameTimeWrapsAround) {
  struct Case {
    uint32_t minInterval, maxStep, lastUpdate, elapsed;
    const char* events;
  };
  // Sums such as the last update time plus the step wrap before the game time does.
  const Case cases[] = {
      {20, 1000, 0xFFFFFF00u, 100, "U100 R"}, {20, 1000, 0xFFFFFFF6u, 30, "U30 R"},
      {20, 1000, 0xFFFFFFF6u, 10, "R"},       {5, 15, 0xFFFFFFF0u, 19, "U15 R"},
      {5, 15, 0xFFFFFFFCu, 3, "R"},
  };
  for (const Case& c : cases) {
    device_->setMinUpdateInterval(c.minInterval);
    device_->setMaxUpdateStep(c.maxStep);
    // Jump to the chosen time (the lag is dropped), then catch up with the remainder.
    stepAfter(c.lastUpdate - device_->getDeviceClock()->getGameTime());
    stepAfter(0);
    ASSERT_EQ(device_->getLastUpdateTime(), c.lastUpdate);
    EXPECT_EQ(stepAfter(c.elapsed), c.events) << std::hex << c.lastUpdate << " + " << c.elapsed;
  }
}

// A pointer that counts its reads of the system pointer.
class PolledCursor : public CMouseCursor {
 public:
  // Each poll adds one to x, so the change in x counts how often the pointer was read.
  int32_t pollPointerPosition() override { return ++lastPosition_.x; }
};

TEST_F(FrameStepTest, ThePointerIsReadOnEveryFrameThatUpdatesOrRenders) {
  auto cursor = RefPointer<PolledCursor>::adopt(new PolledCursor());
  device_->supplyMouseCursor(cursor.get());
  struct Case {
    bool update, render;
    int32_t reads;
  };
  for (const Case& c :
       {Case{false, false, 0}, Case{false, true, 1}, Case{true, false, 1}, Case{true, true, 1}}) {
    const int32_t before = cursor->lastPointerPosition().x;
    stepAfter(10, c.update, c.render);
    EXPECT_EQ(cursor->lastPointerPosition().x - before, c.reads) << c.update << c.render;
  }
}

TEST_F(CYVODeviceTest, InitServicesMakesAndRegistersTheSharedServices) {
  auto files = RefPointer<testing::FakeFilesManager>::adopt(new testing::FakeFilesManager());
  auto video = RefPointer<RecordingVideoDriver>::adopt(RecordingVideoDriver::create());
  device_->supplyFilesManager(files.get());
  device_->supplyVideoDriver(video.get());
  clock_.advanceMs(1234);
  // Stepping with neither update nor render pauses the device clock, so the 1234 ms does not count
  // during initialisation.
  device_->step(false, false);  // the clock is paused across initialisation
  // Builds the profile manager, the content processors and the sound cue player. The last two are
  // registered as event handlers.
  device_->finishConstruction();

  ASSERT_NE(device_->getProfileManager(), nullptr);
  CContentProcessorsManager* processors = device_->getContentProcessorsManager();
  ASSERT_NE(processors, nullptr);
  CSoundCuePlayer* cues = device_->getSoundCuePlayer();
  ASSERT_NE(cues, nullptr);
  // Both are listed already: a second registration is refused.
  EXPECT_FALSE(device_->registerEventHandler(processors, 0));
  EXPECT_FALSE(device_->registerEventHandler(cues, 0));
  // After initialisation, no game time is waiting to be covered by updates.
  EXPECT_EQ(device_->getLastUpdateTime(), device_->getDeviceClock()->getGameTime());

  CContentManager* content = device_->createContentManager();
  ASSERT_NE(content, nullptr);
  // The caller holds the only reference to a new content manager and must release it.
  EXPECT_EQ(content->getRefCount(), 1);
  content->release();
}

TEST_F(CYVODeviceTest, FactoriesHandOverOneReference) {
  CScheduler* scheduler = device_->createScheduler();
  ASSERT_NE(scheduler, nullptr);
  EXPECT_EQ(scheduler->getRefCount(), 1);
  CScheduler* other = device_->createScheduler();
  // Each call makes a new scheduler rather than returning a shared one.
  EXPECT_NE(other, scheduler);
  scheduler->release();
  other->release();

  SceneManager* scenes = device_->createSceneManager();
  ASSERT_NE(scenes, nullptr);
  EXPECT_EQ(scenes->getRefCount(), 1);
  scenes->release();
}

// Objects that write their name to a shared trace when they go away.
std::vector<std::string>* releaseTrace = nullptr;
class TracedFiles : public testing::FakeFilesManager {
 public:
  ~TracedFiles() override {
    releaseTrace->push_back("files");
    // Lets a test act from inside the destructor while the device is being torn down.
    if (onRelease) onRelease();
  }
  std::function<void()> onRelease;
};
class TracedServices : public CPlatformServices {
 public:
  ~TracedServices() override { releaseTrace->push_back("platform"); }
};
class TracedCursor : public CMouseCursor {
 public:
  ~TracedCursor() override { releaseTrace->push_back("cursor"); }
};

TEST_F(CYVODeviceTest, DestructionReleasesServicesInOrderWithoutTellingHandlers) {
  releaseTrace = &trace_;
  FakeCoreDevice* device = new FakeCoreDevice();
  // The device takes its own reference, then the creation reference is dropped. The device is left
  // as the only owner, so its release is what destroys each object.
  auto adoptInto = [&](auto* object, auto supply) {
    (device->*supply)(object);
    object->release();
  };
  adoptInto(new TracedCursor(), &FakeCoreDevice::supplyMouseCursor);
  adoptInto(new TracedServices(), &FakeCoreDevice::supplyPlatformServices);
  adoptInto(new TracedFiles(), &FakeCoreDevice::supplyFilesManager);
  device->registerEventHandler(handler("handler"), 0);
  setGlobalDevice(device);
  device->release();
  // The services are destroyed in the order files, platform, cursor. The registered handler writes
  // nothing, so no event reached it during destruction.
  EXPECT_EQ(joined(trace_), "files platform cursor");
  // Releasing the global device clears the global pointer.
  EXPECT_EQ(getDevice(), nullptr);
  releaseTrace = nullptr;
}

TEST_F(CYVODeviceTest, ServicesReleasedLastMayStillPostThroughTheDevice) {
  releaseTrace = &trace_;
  FakeCoreDevice* device = new FakeCoreDevice();
  auto* files = new TracedFiles();
  // The test keeps its own reference to files until just before the device goes.
  device->supplyFilesManager(files);
  RecordingVideoDriver* video = RecordingVideoDriver::create();
  device->supplyVideoDriver(video);
  video->release();
  device->finishConstruction();
  // The files manager goes after the sound cue player and the content processors.
  files->onRelease = [device] {
    CEvent* event = new CEventSystemFrameRender();
    // Dispatching still works while files is destroyed during device teardown. It reports the
    // event as unhandled.
    EXPECT_FALSE(device->dispatchEvent(1, event));
    event->release();
  };
  files->release();
  device->release();
  // Only "files" is written. The handlers are not told during teardown, so no render entry
  // appears.
  EXPECT_EQ(joined(trace_), "files");
  releaseTrace = nullptr;
}

// The creator the tests install in place of a concrete device.
struct CreatorScript {
  // When false, the creator never supplies a video driver, which lets a test build a device that
  // lacks one.
  bool makeVideoDriver = true;
  std::vector<std::string> calls;
  FakeCoreDevice* made = nullptr;
};
// Set only while a ConstructDeviceTest exists. The creator dereferences it.
CreatorScript* script = nullptr;

CYVODevice* createScriptedDevice(const CDeviceParameters& parameters) {
  auto* device = new FakeCoreDevice(parameters);
  // A video driver is supplied only when one is wanted and the parameters name a non-zero driver
  // type. A default device with type 0 gets none.
  if (script->makeVideoDriver && parameters.driverType != 0) {
    RecordingVideoDriver* video = RecordingVideoDriver::create();
    device->supplyVideoDriver(video);
    video->release();
  }
  // Records the order in which construction closes and pumps a device.
  device->onClose = [] { script->calls.push_back("close"); };
  device->onPump = [] { script->calls.push_back("pump"); };
  script->made = device;
  return device;
}

class ConstructDeviceTest : public ::testing::Test {
 protected:
  ConstructDeviceTest() {
    script = &script_;
    // Installs the scripted creator before any test body can call getDevice or constructDevice.
    setDeviceCreator(&createScriptedDevice);
  }
  ~ConstructDeviceTest() override {
    // Releases the device a test kept, if any. The global pointer is cleared by the dying device.
    if (CYVODevice* device = getDeviceIfAny()) device->release();
    setDeviceCreator(nullptr);
    script = nullptr;
  }
  static CYVODevice* getDeviceIfAny() {
    CYVODevice* device = nullptr;
    // Hands the held device to the caller and leaves held_ null, so it is released only once.
    std::swap(device, held_);
    return device;
  }
  static CYVODevice* held_;
  CreatorScript script_;
};
CYVODevice* ConstructDeviceTest::held_ = nullptr;

TEST_F(ConstructDeviceTest, GetDeviceBuildsOneDefaultDeviceAndKeepsIt) {
  CYVODevice* device = getDevice();
  held_ = device;
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(device, script_.made);
  // getDevice builds its device with default parameters, so the driver type is 0.
  EXPECT_EQ(device->getParameters().driverType, 0);
  EXPECT_EQ(device->getRefCount(), 1);
  // The second call returns the same device instead of building another.
  EXPECT_EQ(getDevice(), device);
  // No close or pump happens, so a device with driver type 0 is accepted without a video driver.
  EXPECT_TRUE(script_.calls.empty());
}

TEST_F(ConstructDeviceTest, ADeviceMissingItsVideoDriverIsClosedPumpedAndDropped) {
  CDeviceParameters p;
  p.driverType = 3;
  script_.makeVideoDriver = false;
  // Clears the global device so that the failed construction below starts from no global device.
  setGlobalDevice(nullptr);
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(constructDevice(p), nullptr);
  const std::string log = ::testing::internal::GetCapturedStdout();
  EXPECT_NE(log.find("closeDevice() was called"), std::string::npos);
  // A device asked for driver type 3 but given no video driver is closed first, then pumped, then
  // dropped.
  EXPECT_EQ(joined(script_.calls), "close pump");

  // The global device is left as it was.
  script_.makeVideoDriver = true;
  CYVODevice* first = constructDevice(p);
  held_ = first;
  ASSERT_NE(first, nullptr);
  script_.makeVideoDriver = false;
  script_.calls.clear();
  // A later failed construction returns null and leaves the earlier device as the global one.
  EXPECT_EQ(constructDevice(p), nullptr);
  EXPECT_EQ(getDevice(), first);
}

TEST(CYVODeviceGlobalTest, WithoutAConcreteDeviceThereIsNoGlobalDevice) {
  // With no creator installed, the global device cannot be built, whether asked for through
  // getDevice or constructDevice.
  setDeviceCreator(nullptr);
  EXPECT_EQ(getDevice(), nullptr);
  EXPECT_EQ(constructDevice(CDeviceParameters()), nullptr);
}

TEST(CYVODeviceGlobalTest, ADyingDeviceClearsOnlyItsOwnGlobalPointer) {
  FakeCoreDevice* global = new FakeCoreDevice();
  FakeCoreDevice* other = new FakeCoreDevice();
  setGlobalDevice(global);
  // Releasing a device that is not the global one leaves the global pointer unchanged.
  other->release();
  EXPECT_EQ(getDevice(), global);
  global->release();
  EXPECT_EQ(getDevice(), nullptr);
}

}  // namespace
}  // namespace yvo
