/*
 * Checks version ordering and slug building. Each ordering case runs in both directions, so the
 * result must flip sign when the arguments swap.
 */
#include "solvane/learning/versions.hpp"

#include <gtest/gtest.h>

namespace solvane::learning {
namespace {

TEST(Versions, CompareByTheirFirstThreeNumbers) {
  const struct {
    std::string_view a;
    std::string_view b;
    int order;
  } cases[] = {
      {"2.1.10", "2.1.9", 1},    {"v2.0.9", "2.1.0", -1},
      {"2.1.0", "2.1.0", 0},     {"V2.1.0", "2.1.0", 0},
      {"2.2.0", "2.1.0", 1},     {"10rc", "9.9.9", 1},
      {"2.1.10rc", "2.1.10", 0}, {"2.1", "2.1.0", 0},
      {"", "0.0.0", 0},          {"rc.1", "0.1", 0},
      {"2.1.0.9", "2.1.0", 0},   {"3", "2.99.99", 1},
      {"2..1", "2.0.1", 0},      {"99999999999999999999999", "1", 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(compare_versions(c.a, c.b), c.order) << c.a << " / " << c.b;
    EXPECT_EQ(compare_versions(c.b, c.a), -c.order) << c.b << " / " << c.a;
  }
}

TEST(Versions, SlugOfThePackage) {
  EXPECT_EQ(application_slug("com.veldor.solvane"), "solvane");
  EXPECT_EQ(application_slug("COM.Veldor.Solvane"), "solvane");
  // A prefix other than com.veldor. is kept whole, with its dots and the space each becoming a
  // dash.
  EXPECT_EQ(application_slug("org.autre.App Pro"), "org-autre-app-pro");
  EXPECT_EQ(application_slug("com.veldor.solvane_pro++x"), "solvane-pro-x");
}

}  // namespace
}  // namespace solvane::learning
