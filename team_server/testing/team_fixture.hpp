// A team server on a loopback port with a known snapshot, a clock the test
// moves and a predictable token source.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "http_client.hpp"
#include "json.hpp"
#include "solvane/team_server/server.hpp"

namespace solvane::team_server::testing {

inline constexpr std::int64_t kStartMs = 1'700'000'000'000;  // 2023-11-14T22:13:20.000Z

class ManualClock {
 public:
  [[nodiscard]] Clock clock() const {
    return [now = now_] { return now->load(); };
  }
  void advance(std::int64_t ms) { *now_ += ms; }
  [[nodiscard]] std::int64_t now() const { return *now_; }

 private:
  std::shared_ptr<std::atomic<std::int64_t>> now_ =
      std::make_shared<std::atomic<std::int64_t>>(kStartMs);
};

// Bytes 0, 1, 2, ... continuing across calls.
RandomSource counting_random();

// Accounts (one per role, a first access, a deactivated one), invitations in
// every state, and table "module1" holding record "r5" at version 5 and
// record "r-sans-version" without a version.
Json team_snapshot(std::int64_t now_ms);
Json account(std::string_view id, std::string_view identifiant, std::string_view role,
             std::string_view pin_hash, std::string_view password_hash);

class TeamServerTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  [[nodiscard]] TeamServerOptions options() const;
  // Starts (or restarts, keeping the data folder) a server on a free port.
  void start(const Json& snapshot);
  void restart();
  [[nodiscard]] std::filesystem::path state_file() const;

  [[nodiscard]] Reply get(std::string_view target,
                          const std::optional<std::string>& token = std::nullopt) const;
  [[nodiscard]] Reply post(std::string_view target, const Json& body,
                           const std::optional<std::string>& token = std::nullopt) const;
  // Signs in and returns the token; fails the test on a refusal.
  std::string sign_in(std::string_view identifiant, std::string_view pin_hash,
                      std::string_view password_hash = "");
  [[nodiscard]] Json pull() const;
  // Acknowledges the pulled changes as stored by the owner; fails the test on a refusal.
  void acknowledge(const Json& mutations) const;

  ManualClock clock_;
  std::filesystem::path data_dir_;
  bool with_state_file_ = true;
  ServerLimits limits_;
  Json snapshot_;
  std::unique_ptr<TeamServer> server_;
  std::uint16_t port_ = 0;
};

}  // namespace solvane::team_server::testing
