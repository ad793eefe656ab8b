// The rules core as seen from JavaScript: one function, `call`.
#include <emscripten/bind.h>

#include <string>

#include "solvane/api.hpp"

namespace {

std::string call_from_js(const std::string& name, const std::string& args_json) {
  return solvane::call(name, args_json);
}

}  // namespace

EMSCRIPTEN_BINDINGS(solvane_core) { emscripten::function("call", &call_from_js); }
