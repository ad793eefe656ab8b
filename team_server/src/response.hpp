// The one response form: a fixed head, then the body, then the connection closes.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "json.hpp"

namespace solvane::team_server {

inline constexpr std::string_view kJsonType = "application/json; charset=utf-8";
inline constexpr std::string_view kPlainType = "text/plain";
inline constexpr std::string_view kHtmlType = "text/html; charset=utf-8";

struct Response {
  int status = 200;
  std::string content_type;
  std::string body;
  // Sent after `body` without being copied: a large part kept between requests.
  std::shared_ptr<const std::string> tail;

  [[nodiscard]] std::size_t length() const { return body.size() + (tail ? tail->size() : 0); }
};

std::string_view status_text(int status);
// The head carries the body's length even when the body is left out (HEAD).
std::string serialize(const Response& response, bool with_body);
// The head alone, with the length of the body and tail.
std::string serialize_head(const Response& response);

Response json_response(int status, const Json& body);
// {"ok":false,"erreur":message}
Response error_response(int status, std::string_view message);
Response text_response(int status, std::string body);

}  // namespace solvane::team_server
