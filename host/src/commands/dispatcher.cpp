/*
 * Holds the host commands as a list searched by name; run checks the required text arguments, then
 * calls the handler and turns any std::exception into a French failure instead of letting it
 * escape.
 */
#include "commands/dispatcher.hpp"

#include <exception>

#include "commands/update_commands.hpp"

namespace solvane::host {

CommandTable::CommandTable() {
  add("enregistrer_fichier_local", save_local_file);
  add("ouvrir_url_externe", open_external_url);
  add("lire_source_appareil", read_device_source);
  // The update settings are read once, when the table is built, and kept in each lambda's capture.
  add("verifier_manifeste_maj_http", [settings = built_in_update_settings()](const Json& args) {
    return check_update_manifest(args, settings);
  });
  add("telecharger_et_lancer_maj_exe",
      [settings = built_in_update_settings()](const Json& args) {
        return download_and_launch_installer(args, settings);
      },
      {"url", "nomFichier", "sha256Attendu"});
}

void CommandTable::add(std::string_view name, Handler handler, std::vector<std::string> required) {
  handlers_.push_back({std::string(name), std::move(handler), std::move(required)});
}

CommandResult CommandTable::run(std::string_view name, const Json& args) const {
  // A linear search; if a name were added twice, the first entry would win.
  for (const auto& [command, handler, required] : handlers_) {
    if (command != name) continue;
    // Arrays, strings or null become an empty object, so any required key then fails and a handler
    // always receives an object.
    const Json& given = args.is_object() ? args : Json::object();
    for (const std::string& key : required) {
      const auto it = given.find(key);
      if (it == given.end() || !it->is_string()) {
        return CommandResult::failure("Argument manquant pour " + command + " : " + key + ".");
      }
    }
    try {
      return handler(given);
    } catch (const std::exception& e) {
      return CommandResult::failure("La commande " + command + " a échoué : " + e.what());
    }
  }
  return CommandResult::failure("Commande inconnue de l'application : " + std::string(name) + ".");
}

}  // namespace solvane::host
