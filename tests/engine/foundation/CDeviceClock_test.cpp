#include "engine/foundation/CDeviceClock.h"

#include <gtest/gtest.h>

#include "platform/FakeClock.h"

namespace yvo {
namespace {

class CDeviceClockTest : public ::testing::Test {
 protected:
  CDeviceClockTest() : fake(1000) {
    fake.setCounter(50000);  // the clock starts at 50,000 ms of real time
    clock = new CDeviceClock;
  }
  ~CDeviceClockTest() override { clock->release(); }

  // One main-loop pass ms later: the device stores the real time.
  void pass(int64_t ms) {
    fake.advanceMs(ms);
    clock->setCurrentTime(clock->getRealTime());
  }

  platform::FakeClock fake;
  CDeviceClock* clock;
};

TEST_F(CDeviceClockTest, GameTimeFollowsStoredCurrentTime) {
  EXPECT_EQ(clock->getRealTime(), 50000u);
  EXPECT_EQ(clock->getGameTime(), 0u);
  fake.advanceMs(700);
  // Real time moves at once; game time waits for the next stored current time.
  EXPECT_EQ(clock->getRealTime(), 50700u);
  EXPECT_EQ(clock->getGameTime(), 0u);
  EXPECT_EQ(clock->getGameTime(), 0u);
  pass(800);
  EXPECT_EQ(clock->getGameTime(), 1500u);
}

TEST_F(CDeviceClockTest, PauseFreezesGameTime) {
  pass(1000);
  clock->pause();
  EXPECT_TRUE(clock->isPaused());
  EXPECT_EQ(clock->getGameTime(), 1000u);
  pass(5000);
  EXPECT_EQ(clock->getGameTime(), 1000u);
  fake.advanceMs(2500);
  clock->resume();
  EXPECT_FALSE(clock->isPaused());
  EXPECT_EQ(clock->getGameTime(), 1000u);
  pass(250);
  EXPECT_EQ(clock->getGameTime(), 1250u);
}

TEST_F(CDeviceClockTest, PausesNest) {
  pass(400);
  clock->pause();
  pass(100);
  clock->pause();
  pass(100);
  clock->resume();
  EXPECT_TRUE(clock->isPaused());
  pass(100);
  EXPECT_EQ(clock->getGameTime(), 400u);
  clock->resume();
  EXPECT_FALSE(clock->isPaused());
  pass(60);
  EXPECT_EQ(clock->getGameTime(), 460u);
}

TEST_F(CDeviceClockTest, ResumeWithoutAPauseChangesNothing) {
  pass(300);
  clock->resume();
  EXPECT_FALSE(clock->isPaused());
  EXPECT_EQ(clock->getGameTime(), 300u);  // the running interval keeps its time
  pass(100);
  EXPECT_EQ(clock->getGameTime(), 400u);
  // The next pause still stops the clock, and one resume starts it again.
  clock->pause();
  EXPECT_TRUE(clock->isPaused());
  pass(1000);
  EXPECT_EQ(clock->getGameTime(), 400u);
  clock->resume();
  pass(50);
  EXPECT_EQ(clock->getGameTime(), 450u);
}

TEST_F(CDeviceClockTest, GameTimeCarriesAcrossTheRealTimeWrap) {
  fake.setCounter(0xFFFFFF00LL);  // 256 ms before real time wraps
  CDeviceClock* late = new CDeviceClock;
  fake.advanceMs(1000);
  late->setCurrentTime(late->getRealTime());
  EXPECT_LT(late->getRealTime(), 1000u);
  EXPECT_EQ(late->getGameTime(), 1000u);
  late->release();
}

}  // namespace
}  // namespace yvo
