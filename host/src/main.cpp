// Solvane: the program the president starts. Creates the team server state,
// opens the one window with the embedded front end, and answers its host
// commands until the window is closed.
#include <cstdlib>
#include <exception>
#include <iostream>

#include "app_identity.hpp"
#include "host_context.hpp"
#include "platform/window.hpp"

int main() try {
  using namespace solvane::host;
  // Switches for the start-up check and the end-to-end tests; never set in use.
  const char* automation = std::getenv("SOLVANE_AUTOMATISATION");  // NOLINT(concurrency-mt-unsafe)
  const char* capture = std::getenv("SOLVANE_CAPTURE");            // NOLINT(concurrency-mt-unsafe)
  const char* delay = std::getenv("SOLVANE_CAPTURE_DELAI_MS");     // NOLINT(concurrency-mt-unsafe)

  HostContext host;
  platform::WindowOptions options{.web_data_folder = host.data_folder() / "webview",
                                  .automation = automation != nullptr && *automation == '1'};
  if (capture != nullptr && *capture != '\0') options.capture_to = capture;
  if (delay != nullptr && *delay != '\0')
    options.capture_delay_ms = std::strtoul(delay, nullptr, 10);

  if (auto failure = platform::run_main_window(host.commands(), options)) {
    std::cerr << kStartupFailure << '\n' << "  " << *failure << '\n';
    return EXIT_FAILURE;
  }
  return EXIT_SUCCESS;
} catch (const std::exception& e) {
  std::cerr << solvane::host::kStartupFailure << '\n' << "  " << e.what() << '\n';
  return EXIT_FAILURE;
}
