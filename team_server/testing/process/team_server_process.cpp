// The team server as its own process, for the tests that kill it:
//   team_server_process <data folder> <snapshot file> <first port to try>
// prints its port, then answers each "pull" line on stdin with the pull's
// JSON on one line; ends at the end of stdin.
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "binary_stdio.hpp"
#include "solvane/team_server/server.hpp"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: team_server_process <data folder> <snapshot file> <first port to try>\n";
    return 2;
  }
  solvane::use_binary_standard_streams();
  std::ifstream in(argv[2]);
  std::stringstream snapshot;
  snapshot << in.rdbuf();

  solvane::team_server::TeamServerOptions options;
  options.app_data_dir = std::filesystem::path(argv[1]);
  options.address_probes = {};
  options.default_port = static_cast<std::uint16_t>(std::stoi(argv[3]));
  solvane::team_server::TeamServer server(options);
  const solvane::team_server::TextOutcome started = server.start(0, snapshot.str());
  if (!started.ok) {
    std::cerr << started.text << "\n";
    return 1;
  }
  const std::string status = server.status_json();
  const std::size_t at = status.find("\"port\":");
  std::cout << std::stoi(status.substr(at + 7)) << std::endl;
  std::string line;
  while (std::getline(std::cin, line)) {
    if (line == "pull") std::cout << server.pull_json() << std::endl;
  }
  return 0;
}
