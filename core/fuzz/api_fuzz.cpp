// The JSON boundary: any operation with any argument text answers, never traps.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "solvane/api.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::vector<std::string> kOps = solvane::operation_names();
  if (size == 0) return 0;
  const std::string& op = kOps[data[0] % kOps.size()];
  const std::string args(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::string answer = solvane::call(op, args);
  if (answer.rfind("{\"ok\":", 0) != 0) std::abort();
  return 0;
}
