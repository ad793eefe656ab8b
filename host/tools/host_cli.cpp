// solvane-host-cli: the host commands without a window. One JSON object per
// input line, {"commande": NAME, "arguments": {...}}, one answer per output
// line, {"ok": true, "resultat": ...} or {"ok": false, "erreur": "..."}.
// The team server it starts serves the embedded front end, as the program does.
#include <iostream>
#include <string>

#include "binary_stdio.hpp"
#include "host_context.hpp"

int main() try {
  using solvane::host::Json;
  solvane::use_binary_standard_streams();
  std::ios::sync_with_stdio(false);
  solvane::host::HostContext host;
  std::string line;
  while (std::getline(std::cin, line)) {
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    Json answer;
    try {
      const Json request = Json::parse(line);
      if (!request.is_object() || !request.contains("commande") ||
          !request["commande"].is_string()) {
        answer = {{"ok", false},
                  {"erreur", "Requête invalide : objet {\"commande\", \"arguments\"} attendu."}};
      } else {
        const auto result = host.commands().run(request["commande"].get<std::string>(),
                                                request.value("arguments", Json::object()));
        if (result.ok) {
          answer = {{"ok", true}, {"resultat", result.value ? Json(*result.value) : Json(nullptr)}};
        } else {
          answer = {{"ok", false}, {"erreur", result.error}};
        }
      }
    } catch (const std::exception&) {
      answer = {{"ok", false}, {"erreur", "Requête illisible : JSON invalide."}};
    }
    std::cout << answer.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n' << std::flush;
  }
  return 0;
} catch (const std::exception& e) {
  std::cerr << "solvane-host-cli : " << e.what() << '\n';
  return 1;
}
