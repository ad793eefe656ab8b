/*
 * Implements the two update commands on top of the updates module. Each one reads its text
 * arguments and checks the address against the service host in UpdateSettings before anything
 * starts. It then hands the transfer to a std::async worker and waits for its result. A refused
 * address returns a failure at once, with no process started and no folder touched. An exception
 * thrown inside the worker comes back as a failure prefixed with kWorkerFailed instead of leaving
 * the command.
 */
#include "commands/update_commands.hpp"

#include <exception>
#include <future>
#include <string_view>
#include <utility>

#include "platform/platform.hpp"
#include "updates/installer.hpp"
#include "updates/transfer.hpp"
#include "updates/update_service.hpp"

namespace solvane::host {
namespace {

constexpr std::string_view kManifestRefused = "Destination manifeste non autorisée (UNI-33).";
constexpr std::string_view kWorkerFailed = "Tâche interrompue : ";

// Runs `work` on its own worker thread and waits there, so a transfer never
// holds the caller's thread hostage to a crash of the worker.
template <typename Work>
CommandResult on_worker(Work work) {
  try {
    // std::launch::async forces a new thread, and get() blocks until the work returns; it rethrows
    // whatever the work threw, which the catch turns into a failure result.
    return std::async(std::launch::async, std::move(work)).get();
  } catch (const std::exception& e) {
    return CommandResult::failure(std::string(kWorkerFailed) + e.what());
  }
}

std::string text_arg(const Json& args, const char* key) {
  const auto it = args.find(key);
  // A missing key or a non-string value gives an empty string rather than an exception, so an
  // absent url reaches the address check and is refused there.
  return it != args.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

UpdateSettings built_in_update_settings() {
  return {.service_host = std::string(updates::service_host())};
}

CommandResult check_update_manifest(const Json& args, const UpdateSettings& settings) {
  const std::string url = text_arg(args, "url");
  if (!updates::manifest_address_allowed(url, settings.service_host)) {
    return CommandResult::failure(std::string(kManifestRefused));
  }
  // The lambda captures a copy of url, so the worker thread owns its own string.
  return on_worker([url] {
    const std::string_view program = platform::transfer_program();
    const platform::ProcessRun run =
        platform::run_captured(program, updates::manifest_transfer_args(url));
    return CommandResult::text(
        updates::manifest_result_json(updates::read_manifest_run(run, program)));
  });
}

CommandResult download_and_launch_installer(const Json& args, const UpdateSettings& settings) {
  const std::string url = text_arg(args, "url");
  if (!updates::download_address_allowed(url, settings.service_host)) {
    return CommandResult::failure(std::string(updates::kDownloadRefused));
  }
  // Trimming and lowering come before the length test, so 64 upper-case hex digits followed by a
  // blank (65 characters) still pass. Any other length, including empty, fails here before the
  // updates folder or the server is reached.
  const std::string expected = updates::normalise_digest(text_arg(args, "sha256Attendu"));
  if (expected.size() != 64)
    return CommandResult::failure(std::string(updates::kBadExpectedDigest));
  // The file name is read here on the calling thread and moved into the lambda by value, next to
  // copies of url and expected.
  return on_worker([url, name = text_arg(args, "nomFichier"), expected] {
    return updates::download_check_and_launch(url, name, expected);
  });
}

}  // namespace solvane::host
