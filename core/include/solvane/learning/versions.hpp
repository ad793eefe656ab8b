// Version numbers of the application as the update check compares them, and
// the application's short name on the update service.
#pragma once

#include <string>
#include <string_view>

namespace solvane::learning {

// -1, 0 or 1 as `a` is older than, the same as or newer than `b`. A leading
// "v" or "V" is dropped; the first three dot-separated pieces count by their
// leading digits ("10rc" counts 10, "rc" and missing pieces 0); empty is 0.0.0.
int compare_versions(std::string_view a, std::string_view b);

// "com.veldor.solvane" -> "solvane": the package prefix removed in any letter
// case, every run of other characters than ASCII letters and digits as "-",
// lower case.
std::string application_slug(std::string_view package_id);

}  // namespace solvane::learning
