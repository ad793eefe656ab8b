// Sets or clears one environment variable for the life of the object.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

#include "child_process.hpp"

namespace solvane::host::testing_support {

class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;  // NOLINT(concurrency-mt-unsafe)
    set(value);
  }
  ~ScopedEnv() { set(old_); }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  void set(const std::optional<std::string>& value) {
    solvane::test_support::set_environment_variable(name_, value);
  }
  const char* name_;
  std::optional<std::string> old_;
};

}  // namespace solvane::host::testing_support
