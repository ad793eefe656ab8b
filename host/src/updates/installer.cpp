/*
 * Downloads an installer into the updates folder, checks it and starts it.
 * download_check_and_launch creates the folder and deletes any file with the target name. It then
 * runs the transfer program to write the file and reads the file back. The file must have the MZ
 * header and the minimum size, and its SHA-256 must equal the expected digest, before it is
 * started. A failed transfer or a failed check removes the file, while a verified file is kept
 * even when it cannot be started. normalise_digest prepares the expected digest, whose length the
 * caller checks before calling.
 */
#include "updates/installer.hpp"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>

#include "platform/platform.hpp"
#include "solvane/team_server/utf8_path.hpp"
#include "updates/installer_name.hpp"
#include "updates/sha256.hpp"
#include "updates/transfer.hpp"
#include "updates/update_service.hpp"

namespace solvane::host::updates {
namespace {

namespace fs = std::filesystem;

void remove_quietly(const fs::path& file) {
  std::error_code ignored;
  fs::remove(file, ignored);
}

// The whole file, or the system's description of why it cannot be read.
std::optional<std::string> read_all(const fs::path& file, std::string& failure) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    // errno still describes the failed open at this point.
    failure = std::strerror(errno);
    return std::nullopt;
  }
  // Copies the whole stream into one string; a file of any size is held in memory.
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    failure = std::strerror(errno);
    return std::nullopt;
  }
  return bytes;
}

bool looks_like_installer(std::string_view bytes) {
  // Both conditions are needed: an HTML error page can be long enough but lacks the header, and a
  // short file can start with MZ.
  return bytes.size() >= kMinInstallerBytes && bytes.starts_with("MZ");
}

std::string installer_result(const fs::path& file, const std::string& digest) {
  nlohmann::ordered_json json;
  json["ok"] = true;
  json["path"] = utf8_lossy(utf8_from_path(file));
  json["sha256"] = digest;
  json["message"] = kLaunched;
  // error_handler_t::replace makes dump substitute bytes that are not valid UTF-8 instead of
  // throwing.
  return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace

std::string normalise_digest(std::string_view given) {
  // Only ASCII A to Z are lowered after trimming, so " ABC " becomes "abc".
  std::string digest(trim_blanks(given));
  for (char& c : digest) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return digest;
}

CommandResult download_check_and_launch(std::string_view url, std::string_view requested_name,
                                        const std::string& expected) {
  const fs::path folder = updates_folder();
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) return CommandResult::failure("Dossier updates inaccessible : " + ec.message());

  const fs::path file = folder / path_from_utf8(installer_file_name(requested_name));
  // A leftover of an earlier attempt must never pass for this download.
  remove_quietly(file);

  const platform::ProcessRun run = platform::run_captured(
      platform::transfer_program(), installer_transfer_args(utf8_from_path(file), url));
  // The transfer program could not be started at all; the message carries the system's reason.
  if (run.start_failure)
    return CommandResult::failure("Téléchargement impossible : " + *run.start_failure);
  if (run.exit_code != 0) {
    // A non-zero exit can leave a partial file, so it is removed before reporting.
    remove_quietly(file);
    return CommandResult::failure(std::string(kInterrupted));
  }

  std::string failure;
  const std::optional<std::string> bytes = read_all(file, failure);
  if (!bytes) return CommandResult::failure("Lecture du fichier impossible : " + failure);
  if (!looks_like_installer(*bytes)) {
    remove_quietly(file);
    return CommandResult::failure(std::string(kInvalidInstaller));
  }
  const std::optional<std::string> digest = sha256_hex(*bytes);
  // A digest that could not be computed counts as a mismatch.
  if (!digest || *digest != expected) {
    remove_quietly(file);
    return CommandResult::failure(std::string(kDigestRefused));
  }

  // On failure the verified file is not removed, so the installer stays in the updates folder.
  if (auto refused = platform::start_installer(file)) {
    return CommandResult::failure("Ouverture de l'installeur impossible : " + *refused);
  }
  return CommandResult::text(installer_result(file, *digest));
}

}  // namespace solvane::host::updates
