// Downloading, checking and starting an installer: the work the installer
// command does on its background worker, once the address and the expected
// digest have been accepted.
#pragma once

#include <string>
#include <string_view>

#include "commands/command_result.hpp"

namespace solvane::host::updates {

// Smallest file taken for an installer.
inline constexpr std::size_t kMinInstallerBytes = 1024;

inline constexpr std::string_view kDownloadRefused =
    "Destination de téléchargement non autorisée (UNI-33).";
inline constexpr std::string_view kBadExpectedDigest = "Empreinte SHA-256 attendue invalide.";
inline constexpr std::string_view kInterrupted =
    "Téléchargement interrompu. Appuyez sur Réessayer.";
inline constexpr std::string_view kInvalidInstaller =
    "Installeur invalide supprimé automatiquement. Vos données sont intactes.";
inline constexpr std::string_view kDigestRefused =
    "Contrôle SHA-256 refusé : fichier supprimé automatiquement. Vos données sont intactes.";
inline constexpr std::string_view kLaunched =
    "Installeur Windows vérifié (SHA-256 conforme) et lancé. Vos fiches, vos comptes et vos "
    "réglages sont conservés intégralement.";

// The expected digest as compared: blanks trimmed, ASCII letters lowered.
std::string normalise_digest(std::string_view given);

// Steps from the updates folder to the launch. `expected` is normalised and
// 64 characters long; the answer is the installer result as JSON text, or the
// French failure; every file that fails a check is deleted.
CommandResult download_check_and_launch(std::string_view url, std::string_view requested_name,
                                        const std::string& expected);

}  // namespace solvane::host::updates
