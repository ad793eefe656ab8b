/*
 * Checks that a host waiting behind a device's request gets the lock before a device that was
 * already waiting.
 */
#include "state_lock.hpp"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace solvane::team_server {
namespace {

TEST(StateLock, AWaitingHostCommandGoesBeforeWaitingDevices) {
  StateLock lock;
  std::mutex order_mutex;
  std::vector<std::string> order;
  const auto record = [&](const char* who) {
    const std::lock_guard guard(order_mutex);
    order.emplace_back(who);
  };
  lock.lock_for_device();  // a phone's request holds it
  std::thread phone([&] {
    lock.lock_for_device();
    record("phone");
    lock.unlock();
  });
  while (lock.devices_waiting() < 1) std::this_thread::yield();
  std::thread host([&] {
    lock.lock();
    record("host");
    lock.unlock();
  });
  while (lock.hosts_waiting() < 1) std::this_thread::yield();
  // Refused both because a device holds it and because a host waits.
  EXPECT_FALSE(lock.try_lock_for_device());
  lock.unlock();
  phone.join();
  host.join();
  // The host decrements its count only once it holds the lock, so the phone cannot slip in first.
  EXPECT_EQ(order, (std::vector<std::string>{"host", "phone"}));
  EXPECT_TRUE(lock.try_lock_for_device());
  lock.unlock();
}

}  // namespace
}  // namespace solvane::team_server
