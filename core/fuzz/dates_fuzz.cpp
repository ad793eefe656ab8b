// Date rules on arbitrary typed or pasted text.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "solvane/modules/dates.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace solvane::modules;
  const std::string text(reinterpret_cast<const char*>(data), size);

  const std::string masked = mask_date(text);
  if (masked.size() > 10) std::abort();
  const DateCheck full = check_date(text);
  if (full.valid != full.erreur.empty()) std::abort();
  if (full.valid) {
    if (full.iso.size() != 10) std::abort();
    // A valid date is its own mask, and its ISO form converts back to it.
    if (mask_date(masked) != masked || iso_to_display(full.iso) != masked) std::abort();
  }
  const DateCheck partial = check_date_partial(text, size % 2 == 0);
  if (partial.valid != partial.erreur.empty()) std::abort();
  (void)iso_to_display(text);
  return 0;
}
