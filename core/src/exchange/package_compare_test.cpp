#include "solvane/exchange/package_compare.hpp"

#include <gtest/gtest.h>

namespace solvane::exchange {
namespace {

Record record(std::initializer_list<std::pair<const char*, Value>> values) {
  Record r;
  for (const auto& [k, v] : values) r.set(k, v);
  return r;
}

TEST(PackageCompare, AddedReplacedConflictsAndLeftAlone) {
  const std::vector<Record> local = {
      record({{"id", "a"}, {"version_enregistrement", 2}, {"nom", "Awa"}}),
      record({{"id", "b"}, {"version_enregistrement", 2}, {"nom", "Binta"}}),
      record({{"id", "c"}, {"version_enregistrement", 3}, {"nom", "Chantal"}}),
      record({{"id", "d"},
              {"version_enregistrement", 1},
              {"nom", "Dieudonné"},
              {"op_uuid", "x"},
              {"modifie_le", "t1"}}),
      record({{"id", "e"}, {"version_enregistrement", 1}, {"nom", "Elie"}, {"ville", "Pointe"}}),
  };
  const std::vector<Record> incoming = {
      record({{"id", "new"}, {"version_enregistrement", 1}}),
      record({{"id", "a"}, {"version_enregistrement", 3}, {"nom", "Awa M."}}),     // newer
      record({{"id", "b"}, {"version_enregistrement", 2}, {"nom", "Binta K."}}),   // both edited
      record({{"id", "c"}, {"version_enregistrement", 2}, {"nom", "Chantal ?"}}),  // older
      // Same content, another write instant and operation: nothing to do.
      record({{"id", "d"},
              {"version_enregistrement", 1},
              {"nom", "Dieudonné"},
              {"op_uuid", "y"},
              {"modifie_le", "t2"}}),
      // Same properties in another order count as different.
      record({{"id", "e"}, {"version_enregistrement", 1}, {"ville", "Pointe"}, {"nom", "Elie"}}),
  };
  const PackageComparison c = compare_package_table(local, incoming);
  EXPECT_EQ(c.added, (std::vector<std::size_t>{0}));
  EXPECT_EQ(c.replaced, (std::vector<std::size_t>{1}));
  ASSERT_EQ(c.conflicts.size(), 2u);
  EXPECT_EQ(c.conflicts[0].local, 1u);
  EXPECT_EQ(c.conflicts[0].incoming, 2u);
  EXPECT_EQ(c.conflicts[1].local, 4u);
  EXPECT_EQ(c.conflicts[1].incoming, 5u);
}

TEST(PackageCompare, OwnPackageBackChangesNothing) {
  const std::vector<Record> records = {
      record({{"id", "a"}, {"version_enregistrement", 4}, {"montant", 1500}}),
      record({{"id", "b"}, {"nom", "sans version"}}),
  };
  const PackageComparison c = compare_package_table(records, records);
  EXPECT_TRUE(c.added.empty() && c.replaced.empty() && c.conflicts.empty());
}

}  // namespace
}  // namespace solvane::exchange
