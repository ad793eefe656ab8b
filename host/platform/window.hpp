// The main window: one native window with a web view showing the embedded
// front end and answering its host commands.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "commands/dispatcher.hpp"

namespace solvane::host::platform {

struct WindowOptions {
  // Where the web view keeps IndexedDB, localStorage and its cache.
  std::filesystem::path web_data_folder;
  // Let a WebDriver session drive the window (end-to-end tests only).
  bool automation = false;
  // Save a picture of the page here once it has loaded and had time to
  // paint, then close (start-up check and start-up benchmark).
  std::optional<std::filesystem::path> capture_to;
  unsigned capture_delay_ms = 2500;
};

// Runs the window until the user closes it. Answers a description of the
// failure when the window could not be opened.
std::optional<std::string> run_main_window(const CommandTable& commands,
                                           const WindowOptions& options);

}  // namespace solvane::host::platform
