// The units of document/ depend on each other one way: no unit's header or source includes a header
// of a unit that, directly or through others, includes the first one's header. A unit is Name.h with
// Name.cpp. The sources are read from the source tree at test time, so a new tie fails here.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "tests/common/UnitIncludes.h"

namespace {

using curvella::test::FolderUnitIncludes;
using curvella::test::TUnitIncludes;

// The cycles found by a depth-first walk, each as "A -> B -> A"; every unit on a cycle is reported
// in at least one of them.
std::vector<std::string> IncludeCycles(const TUnitIncludes& units) {
  enum class TMark { None, OnPath, Done };
  std::map<std::string, TMark> marks;
  std::vector<std::string> path;
  std::vector<std::string> cycles;
  auto walk = [&](auto& self, const std::string& unit) -> void {
    marks[unit] = TMark::OnPath;
    path.push_back(unit);
    const auto found = units.find(unit);
    if (found != units.end())
      for (const std::string& next : found->second) {
        if (marks[next] == TMark::OnPath) {
          std::string cycle;
          for (auto at = std::find(path.begin(), path.end(), next); at != path.end(); ++at)
            cycle += *at + " -> ";
          cycles.push_back(cycle + next);
        } else if (marks[next] == TMark::None) {
          self(self, next);
        }
      }
    path.pop_back();
    marks[unit] = TMark::Done;
  };
  for (const auto& [unit, included] : units)
    if (marks[unit] == TMark::None) walk(walk, unit);
  return cycles;
}

TEST(IncludeTiesTest, WalkFindsATieItIsShown) {
  const TUnitIncludes units = {{"A", {"B"}}, {"B", {"C"}}, {"C", {"A", "D"}}, {"D", {}}};
  EXPECT_EQ(IncludeCycles(units), std::vector<std::string>{"A -> B -> C -> A"});
  EXPECT_TRUE(IncludeCycles({{"A", {"B"}}, {"B", {"C"}}, {"C", {}}}).empty());
}

TEST(IncludeTiesTest, DocumentUnitsDependOneWay) {
  const TUnitIncludes units = FolderUnitIncludes(CURVELLA_SOURCE_DIR, "document");
  ASSERT_TRUE(units.count("GraphManager") && units.count("UndoMan") && units.count("Records"));
  EXPECT_TRUE(units.at("GraphManager").count("UndoMan"));  // the walk sees the includes
  const std::vector<std::string> cycles = IncludeCycles(units);
  std::string shown;
  for (const std::string& cycle : cycles) shown += "\n  " + cycle;
  EXPECT_TRUE(cycles.empty()) << "document/ units that include each other:" << shown;
}

}  // namespace
