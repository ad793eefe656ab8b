/*
 * Turns a Response into the bytes of an HTTP/1.1 answer and builds the JSON, error and plain-text
 * responses that the routes return. serialize_head writes the status line and the fixed headers,
 * taking Content-Length from length(), which counts the body plus the tail. serialize adds the
 * body and tail only when asked, so a HEAD answer still carries the full length.
 */
#include "response.hpp"

namespace solvane::team_server {

std::string_view status_text(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 204:
      return "No Content";
    case 400:
      return "Bad Request";
    case 401:
      return "Unauthorized";
    case 403:
      return "Forbidden";
    case 404:
      return "Not Found";
    case 405:
      return "Method Not Allowed";
    case 409:
      return "Conflict";
    case 429:
      return "Too Many Requests";
    case 503:
      return "Service Unavailable";
    // Any status not listed here, such as 500 or 418, keeps its own number in the status line but
    // reads "Internal Server Error".
    default:
      return "Internal Server Error";
  }
}

std::string serialize_head(const Response& response) {
  std::string out;
  out.reserve(160 + response.body.size());
  out += "HTTP/1.1 ";
  out += std::to_string(response.status);
  out += ' ';
  out += status_text(response.status);
  out += "\r\nContent-Type: ";
  out += response.content_type;
  out += "\r\nContent-Length: ";
  out += std::to_string(response.length());
  // Every answer forbids caching and closes the connection; the empty line ends the head.
  out += "\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n";
  return out;
}

std::string serialize(const Response& response, bool with_body) {
  std::string out = serialize_head(response);
  if (with_body) {
    out += response.body;
    if (response.tail) out += *response.tail;
  }
  return out;
}

Response json_response(int status, const Json& body) {
  return {status, std::string(kJsonType), dump_compact(body)};
}

Response error_response(int status, std::string_view message) {
  Json body = Json::object();
  body["ok"] = false;
  body["erreur"] = message;
  return json_response(status, body);
}

Response text_response(int status, std::string body) {
  return {status, std::string(kPlainType), std::move(body)};
}

}  // namespace solvane::team_server
