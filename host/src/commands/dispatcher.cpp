#include "commands/dispatcher.hpp"

#include <exception>

namespace solvane::host {

CommandTable::CommandTable() {
  add("enregistrer_fichier_local", save_local_file);
  add("ouvrir_url_externe", open_external_url);
  add("lire_source_appareil", read_device_source);
}

void CommandTable::add(std::string_view name, Handler handler) {
  handlers_.emplace_back(std::string(name), std::move(handler));
}

CommandResult CommandTable::run(std::string_view name, const Json& args) const {
  for (const auto& [command, handler] : handlers_) {
    if (command != name) continue;
    try {
      return handler(args.is_object() ? args : Json::object());
    } catch (const std::exception& e) {
      return CommandResult::failure("La commande " + command + " a échoué : " + e.what());
    }
  }
  return CommandResult::failure("Commande inconnue de l'application : " + std::string(name) + ".");
}

}  // namespace solvane::host
