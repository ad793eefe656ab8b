/*
 * Builds curl's argument lists for the manifest and installer transfers. Both lists start from one
 * hardening prefix, plus optional --connect-to pairs for a local test service. It also turns a
 * captured curl run back into a status, body and error. The manifest transfer has curl print the
 * HTTP code after a line feed, and read_manifest_run splits it off at the last line feed after
 * lossy UTF-8 decoding.
 */
#include "updates/transfer.hpp"

#include <nlohmann/json.hpp>

#include "solvane/text.hpp"
#include "updates/update_service.hpp"

namespace solvane::host::updates {
namespace {

// This is also the largest TCP port, which lets status_of parse the port setting too.
constexpr int kMaxStatus = 65535;

// "404", "+200": a decimal number from 0 to 65535; anything else is 0.
int status_of(std::string_view text) {
  // A leading '+' is dropped, and then at most five digits are accepted, which keeps value well
  // inside int before the range check. For example, "+301" gives 301, while "2OO" and "65536" give
  // 0.
  if (text.starts_with('+')) text.remove_prefix(1);
  if (text.empty() || text.size() > 5) return 0;
  int value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return 0;
    value = value * 10 + (c - '0');
  }
  return value <= kMaxStatus ? value : 0;
}

// Both transfers start with these: HTTPS only, redirects too and a bounded
// number of them, the address taken as written (no globbing), and no user
// configuration file (curl honours -q only as its first argument).
std::vector<std::string> hardening_args() {
  std::vector<std::string> args = {"-q",
          "--proto",
          "=https",
          "--proto-redir",
          "=https",
          "--max-redirs",
          std::string(kMaxRedirects),
          "-g"};
  const std::vector<std::string> redirect = local_service_redirect(
      service_host(), platform::setting(kLocalServicePortSetting).value_or(""));
  args.insert(args.end(), redirect.begin(), redirect.end());
  return args;
}

}  // namespace

std::vector<std::string> local_service_redirect(std::string_view service_host,
                                                std::string_view port_setting) {
  // A leading '+' is refused here even though status_of accepts one, so "+443" gives no redirect;
  // a 0 from status_of also means no redirect.
  const int port = port_setting.starts_with('+') ? 0 : status_of(port_setting);
  if (!service_host.starts_with("localhost:") || port == 0) return {};
  const std::string target = ":127.0.0.1:" + std::to_string(port);
  return {"--connect-to", std::string(service_host) + target, "--connect-to",
          "www." + std::string(service_host) + target};
}

std::vector<std::string> manifest_transfer_args(std::string_view url) {
  std::vector<std::string> args = hardening_args();
  args.insert(args.end(),
              {"--silent", "--show-error", "--location", "--max-time",
               std::string(kManifestMaxSeconds), "--user-agent", std::string(kUserAgent), "-H",
               "Accept: application/json", "-w", "\n%{http_code}", std::string(url)});
  return args;
}

std::vector<std::string> installer_transfer_args(std::string_view file, std::string_view url) {
  std::vector<std::string> args = hardening_args();
  // --fail makes curl exit non-zero on an HTTP error status instead of writing the error page to
  // the installer file.
  args.insert(args.end(), {"--fail", "--silent", "--show-error", "--location", "--max-time",
                           std::string(kInstallerMaxSeconds), "--user-agent",
                           std::string(kUserAgent), "-o", std::string(file), std::string(url)});
  return args;
}

std::string utf8_lossy(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t pos = 0; pos < bytes.size();)
    text::append_utf8(out, text::next_code_point(bytes, pos));
  return out;
}

std::string_view trim_blanks(std::string_view s) {
  constexpr std::string_view kBlanks = " \t\r\n\f\v";
  const std::size_t begin = s.find_first_not_of(kBlanks);
  if (begin == std::string_view::npos) return {};
  return s.substr(begin, s.find_last_not_of(kBlanks) - begin + 1);
}

ManifestResult read_manifest_run(const platform::ProcessRun& run, std::string_view program) {
  ManifestResult result;
  if (run.start_failure) {
    // The program's own name, even when it was started by its full path.
    const std::size_t folder_end = program.find_last_of("/\\");
    if (folder_end != std::string_view::npos) program.remove_prefix(folder_end + 1);
    result.error = std::string(program) + ": " + *run.start_failure;
    return result;
  }
  // A non-zero exit takes curl's trimmed stderr as the error and ignores stdout, so status stays 0
  // and body stays empty.
  if (run.exit_code != 0) {
    result.error = std::string(trim_blanks(utf8_lossy(run.err)));
    return result;
  }
  const std::string out = utf8_lossy(run.out);
  const std::size_t last = out.rfind('\n');
  if (last == std::string::npos) {
    result.body = std::string(trim_blanks(out));
    return result;
  }
  result.body = std::string(trim_blanks(std::string_view(out).substr(0, last)));
  // The status is only what follows the very last line feed. For "x\n +301 \r\n" that part is
  // empty, so status is 0 and " +301" stays in the body.
  result.status = status_of(trim_blanks(std::string_view(out).substr(last + 1)));
  return result;
}

std::string manifest_result_json(const ManifestResult& result) {
  nlohmann::ordered_json json;
  json["status"] = result.status;
  json["body"] = result.body;
  json["error"] = result.error;
  // The replace handler turns invalid UTF-8 into U+FFFD instead of throwing, and -1 asks for no
  // indentation.
  return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace solvane::host::updates
