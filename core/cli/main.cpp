// solvane-core: the rules core on the command line. One JSON object per input
// line, {"op": NAME, "args": [...]}, one JSON answer per output line.
#include <iostream>
#include <string>

#include "binary_stdio.hpp"
#include "solvane/api.hpp"

int main() try {
  solvane::use_binary_standard_streams();
  std::ios::sync_with_stdio(false);
  std::string line;
  while (std::getline(std::cin, line)) {
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    solvane::Json answer;
    try {
      const auto request = solvane::Json::parse(line);
      if (!request.is_object() || !request.contains("op") || !request["op"].is_string()) {
        answer = {{"ok", false},
                  {"erreur", "Requête invalide : objet {\"op\", \"args\"} attendu."}};
      } else {
        const auto args = request.value("args", solvane::Json::array());
        answer = solvane::call_json(request["op"].get<std::string>(), args);
      }
    } catch (const std::exception&) {
      answer = {{"ok", false}, {"erreur", "Requête illisible : JSON invalide."}};
    }
    std::cout << answer.dump(-1, ' ', false, solvane::Json::error_handler_t::replace) << '\n'
              << std::flush;
  }
  return 0;
} catch (const std::exception& e) {
  // Only an output failure gets here; the caller sees the exit status.
  std::cerr << "solvane-core : " << e.what() << '\n';
  return 1;
}
