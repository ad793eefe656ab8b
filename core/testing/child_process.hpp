// Test support shared by every suite.
// A program the tests start with its standard input and output as pipes,
// and can kill outright. One implementation per system.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace solvane::test_support {

class ChildProcess {
 public:
  ChildProcess(const std::filesystem::path& program,
               const std::vector<std::filesystem::path>& args);
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  // Closes its input and waits for its end, unless it was killed.
  ~ChildProcess();

  void write(std::string_view text);
  // Ends its input, as the end of a file would.
  void close_input();
  // One line of its output without the line break; "" at its end.
  std::string read_line();
  // Its output up to its end.
  std::string read_all();
  // Closes its input, waits for its end and answers its exit code.
  int wait_for_exit();
  // Ended at once, without a chance to clean up; waits until it is gone.
  void kill_now();

 private:
  struct Native;
  std::unique_ptr<Native> native_;
};

// A name no other run of the tests uses at the same time.
std::string unique_name(std::string_view prefix);

// The file's Unix permission bits; nothing on systems without them.
std::optional<unsigned> unix_mode(const std::filesystem::path& path);

// Sets the variable for this process, or removes it when `value` is nothing.
void set_environment_variable(const char* name, const std::optional<std::string>& value);

// Whether the system is a POSIX one with its shell and tools (not Windows).
bool posix_system();

}  // namespace solvane::test_support
