/*
 * Checks how events sent into a channel reach a listener on the runtime's loop. Sending only
 * queues an event; the listener runs later, while the test pumps or advances the runtime on its
 * own thread. Delivery ends with an event flagged as last, with a cancel through the handle, or
 * with the runtime's destruction.
 */
#include "platform/async/LoopChannel.h"

#include <gtest/gtest.h>

#include <numeric>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/async/RealTimePump.h"
#include "platform/async/WorkerQueue.h"
#include "platform/core/DeviceRuntime.h"

using namespace platform;
using platform::testing::pumpUntil;

namespace {

using Channel = LoopChannel<int>;

TEST(LoopChannel, WorkerEventsArriveInOrderOnTheLoopThreadNeverInsideTheCall) {
  DeviceRuntime rt;
  auto channel = std::make_shared<Channel>();
  std::vector<int> seen;
  std::vector<std::thread::id> threads;
  listenOnLoop<int>(rt, channel, [&](const int& n) {
    seen.push_back(n);
    threads.push_back(std::this_thread::get_id());
  });
  WorkerQueue worker;
  for (int i = 0; i < 50; ++i) worker.run([channel, i] { channel->send(i, i == 49); });
  EXPECT_TRUE(seen.empty());

  // The worker sends in real time, so the loop is pumped until all 50 are in; only then is the 99
  // below sure to come after the last event.
  ASSERT_TRUE(pumpUntil(rt, [&] { return seen.size() == 50; }));
  channel->send(99);  // after the last: dropped
  rt.advance(100);
  std::vector<int> expected(50);
  std::iota(expected.begin(), expected.end(), 0);
  EXPECT_EQ(seen, expected);
  for (const auto& id : threads) EXPECT_EQ(id, std::this_thread::get_id());
  EXPECT_EQ(rt.pendingPostCount(), 0);  // the poll ends with the last event
}

TEST(LoopChannel, CancelStopsDeliveryAtOnceAndTellsTheWorker) {
  DeviceRuntime rt;
  auto channel = std::make_shared<Channel>();
  std::vector<int> seen;
  // Declared first so that the listener can cancel through it; the assignment is done before the
  // first delivery, which waits for advance.
  JobHandle handle;
  handle = listenOnLoop<int>(rt, channel, [&](const int& n) {
    seen.push_back(n);
    handle.cancel();
  });
  // All three are queued before the loop runs, so 1 and 2 are already waiting when the listener
  // cancels on 0.
  for (int i = 0; i < 3; ++i) channel->send(i);
  rt.advance(100);
  EXPECT_EQ(seen, std::vector<int>{0});
  EXPECT_TRUE(channel->abandoned());
  handle.cancel();  // twice, and after the end: harmless
  EXPECT_EQ(rt.pendingPostCount(), 0);
}

TEST(LoopChannel, AThrowingListenerGoesToTheErrorListenerAndDeliveryGoesOn) {
  DeviceRuntime rt;
  auto channel = std::make_shared<Channel>();
  std::vector<int> seen;
  listenOnLoop<int>(rt, channel, [&](const int& n) {
    seen.push_back(n);
    if (n == 0) throw std::runtime_error("listener failed");
  });
  channel->send(0);
  rt.advance(50);
  // Sent only after the throw has been handled, so its arrival shows that the polling outlived the
  // error.
  channel->send(1, true);
  rt.advance(50);
  EXPECT_EQ(seen, (std::vector<int>{0, 1}));
  EXPECT_EQ(rt.unhandledErrorCount(), 1);
}

TEST(LoopChannel, ARuntimeThatGoesAbandonsTheChannelAndReleasesTheListener) {
  auto channel = std::make_shared<Channel>();
  auto held = std::make_shared<int>(7);
  {
    DeviceRuntime rt;
    listenOnLoop<int>(rt, channel, [held](const int&) {});
    rt.advance(50);
    EXPECT_FALSE(channel->abandoned());
  }
  EXPECT_TRUE(channel->abandoned());
  // The listener held the second reference; the test still owns the channel, so a count of 1 shows
  // that the channel does not keep the listener.
  EXPECT_EQ(held.use_count(), 1);
}

}  // namespace
