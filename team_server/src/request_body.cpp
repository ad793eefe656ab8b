/*
 * Parses a POST body as JSON under kRequestBodyLimits. Other methods and empty bodies keep the
 * default discarded value.
 */
#include "request_body.hpp"

namespace solvane::team_server {

RequestBody read_body(const Request& request) {
  RequestBody body;
  if (request.method != "POST" || request.body.empty()) return body;
  JsonParse parsed = parse_limited(request.body, kRequestBodyLimits);
  body.over_limits = parsed.over_limits;
  if (parsed.value) body.value = std::move(*parsed.value);
  return body;
}

}  // namespace solvane::team_server
