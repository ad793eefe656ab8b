#include "commands/local_commands.hpp"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "commands/file_names.hpp"
#include "platform/platform.hpp"
#include "solvane/team_server/utf8_path.hpp"
#include "solvane/text.hpp"

namespace solvane::host {
namespace {

// Numbered copies tried before a save gives up: "export (2).csv" ... "(999)".
constexpr int kMaxSameNameFiles = 999;

std::string text_arg(const Json& args, const char* key) {
  if (!args.is_object()) return {};
  const auto it = args.find(key);
  return it != args.end() && it->is_string() ? it->get<std::string>() : std::string();
}

bool flag_arg(const Json& args, const char* key) {
  if (!args.is_object()) return false;
  const auto it = args.find(key);
  return it != args.end() && it->is_boolean() && it->get<bool>();
}

// The path as UTF-8 text, bytes that are not UTF-8 replaced by U+FFFD.
std::string display_path(const std::filesystem::path& path) {
  const std::string raw = utf8_from_path(path);
  std::string out;
  for (std::size_t pos = 0; pos < raw.size();)
    text::append_utf8(out, text::next_code_point(raw, pos));
  return out;
}

// Whether the file at `path` holds exactly `bytes`.
bool holds(const std::filesystem::path& path, const std::string& bytes) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec) ||
      std::filesystem::file_size(path, ec) != bytes.size() || ec) {
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  std::string existing(bytes.size(), '\0');
  in.read(existing.data(), static_cast<std::streamsize>(existing.size()));
  return in && existing == bytes;
}

// The file to write: the chosen name while it is free (or already holds these
// very bytes), else "name (2).ext", "name (3).ext"... A save never replaces a
// different file, such as this morning's export of the same module.
std::optional<std::filesystem::path> free_target(const std::filesystem::path& folder,
                                                 const std::string& file,
                                                 const std::string& bytes) {
  const std::filesystem::path chosen = folder / path_from_utf8(file);
  for (int n = 1; n <= kMaxSameNameFiles; ++n) {
    std::filesystem::path numbered = chosen.stem();
    numbered += " (" + std::to_string(n) + ")";
    numbered += chosen.extension();
    const std::filesystem::path candidate = n == 1 ? chosen : folder / numbered;
    std::error_code ec;
    if (!std::filesystem::exists(candidate, ec) && !ec) return candidate;
    if (holds(candidate, bytes)) return candidate;
  }
  return std::nullopt;
}

}  // namespace

CommandResult save_local_file(const Json& args) {
  const std::string folder = clean_name(text_arg(args, "dossierApp"), kDefaultFolderName);
  const std::string file = clean_name(text_arg(args, "nomFichier"), kDefaultFileName);
  // Decoded before anything is created: bad content leaves no folder behind.
  const std::optional<std::string> bytes = decode_base64(text_arg(args, "contenuBase64"));
  if (!bytes) return CommandResult::failure("Caractère base64 invalide");

  const std::filesystem::path target_folder = platform::documents_base() / path_from_utf8(folder);
  std::error_code ec;
  std::filesystem::create_directories(target_folder, ec);
  if (ec) return CommandResult::failure("Création dossier impossible : " + ec.message());

  const std::optional<std::filesystem::path> free = free_target(target_folder, file, *bytes);
  if (!free) {
    return CommandResult::failure(
        "Écriture fichier impossible : trop de fichiers portent déjà ce nom");
  }
  const std::filesystem::path& target = *free;
  // A file that already holds these bytes is the save itself, made earlier:
  // writing it again could only spoil it.
  if (!holds(target, *bytes)) {
    if (auto failure = platform::write_file_durably(target, *bytes)) {
      return CommandResult::failure("Écriture fichier impossible : " + *failure);
    }
  }
  // Opening is a courtesy; a failure to start the viewer never undoes the save.
  if (flag_arg(args, "ouvrirApres"))
    static_cast<void>(platform::open_detached(utf8_from_path(target)));
  return CommandResult::text(display_path(target));
}

CommandResult open_external_url(const Json& args) {
  const std::string url = text_arg(args, "url");
  if (!url.starts_with(kWhatsAppPrefix)) {
    return CommandResult::failure(
        "Seule l'ouverture d'une conversation WhatsApp, à la demande de l'utilisateur, est "
        "autorisée.");
  }
  if (auto failure = platform::open_detached(url)) {
    return CommandResult::failure("Ouverture externe impossible : " + *failure);
  }
  return CommandResult::nothing();
}

CommandResult read_device_source(const Json& /*args*/) {
  return CommandResult::text(
      platform::machine_identifier().value_or(std::string(kDeviceSourceFallback)));
}

}  // namespace solvane::host
