// The JSON body of an API request, read once and outside the state lock,
// under limits that bound what reading and keeping it may cost.
#pragma once

#include <cstddef>

#include "json.hpp"
#include "request.hpp"

namespace solvane::team_server {

// A record holds a few hundred fields at most; these leave room for lists
// inside one while bounding the work and memory a single request may take.
inline constexpr std::size_t kMaxBodyKeys = 10'000;
inline constexpr std::size_t kMaxBodyValues = 100'000;
// A record's longest text (a note, a pasted list) stays far below this.
inline constexpr std::size_t kMaxBodyStringBytes = std::size_t{1} << 20;
inline constexpr JsonLimits kRequestBodyLimits{.max_depth = kMaxJsonDepth,
                                               .max_keys = kMaxBodyKeys,
                                               .max_values = kMaxBodyValues,
                                               .max_string_bytes = kMaxBodyStringBytes};

struct RequestBody {
  // Not JSON, or past a limit: a discarded value, which every field reader
  // takes as an empty object.
  Json value = Json(Json::value_t::discarded);
  bool over_limits = false;
};

// Only POST bodies are read; any other request has none.
RequestBody read_body(const Request& request);

}  // namespace solvane::team_server
