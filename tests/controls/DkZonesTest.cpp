// The zone tree's arithmetic on detached groups: shares asked for by children, normalising, equal
// shares and dissolving groups.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "controls/DkDock.h"

namespace {

// A detached group of the kind with leaves of the given shares, laid out in bounds.
struct TGroup {
  // Owns the group; Leaves keeps non-owning pointers to the leaves moved into it, in the order of
  // the given sizes.
  std::unique_ptr<TDkZones> Zone;
  std::vector<TDkZone*> Leaves;

  // Every leaf is inserted before the bounds are set, so the layout at the end sees all shares at
  // once; the default bounds give a top-to-bottom extent of 200.
  TGroup(TDkZoneKind kind, std::vector<float> sizes, TRect bounds = Rect(0, 0, 100, 200)) {
    Zone = std::make_unique<TDkZones>(kind);
    Zone->SetSize(1);
    for (float size : sizes) {
      auto leaf = std::make_unique<TDkControlZone>();
      leaf->SetSize(size);
      // The first leaf goes in with no anchor and each later one after the previous leaf, so the
      // child order matches sizes.
      TDkZone* after = Leaves.empty() ? nullptr : Leaves.back();
      // The pointer is taken before the move on the next line, which leaves the local unique_ptr
      // empty.
      Leaves.push_back(leaf.get());
      Zone->InsertZone(std::move(leaf), after, false);
    }
    Zone->SetBounds(bounds, true);
  }
  // Reads the shares through the group's own children, not Leaves, so it shows the order the group
  // actually holds after an operation.
  std::vector<float> Sizes() const {
    std::vector<float> sizes;
    for (int i = 0; i < Zone->ChildCount(); ++i) sizes.push_back(Zone->Child(i)->Size());
    return sizes;
  }
};

// The assertion stops the test on a length mismatch before any indexing, and the finiteness check
// reports a division by zero on its own line rather than only as a failed comparison.
void ExpectSizes(const std::vector<float>& actual, const std::vector<float>& expected, const char* what) {
  ASSERT_EQ(actual.size(), expected.size()) << what;
  for (std::size_t i = 0; i < actual.size(); ++i) {
    EXPECT_TRUE(std::isfinite(actual[i])) << what;
    EXPECT_NEAR(actual[i], expected[i], 1e-5) << what << " at " << i;
  }
}

TEST(DkZones, AChildsRequestBecomesItsShare) {
  struct Case {
    const char* what;
    std::vector<float> sizes;
    int child;
    int w, h;  // the request
    std::vector<float> expected;
  };
  // The group is 100 x 200; the top-to-bottom extent is 200.
  const Case cases[] = {
      // 50 of 200 pixels: a quarter, the rest keeps its proportions.
      {"50 pixels", {0.5f, 0.5f}, 0, 100, 50, {0.25f, 0.75f}},
      // 150 pixels: 150 x 0.75 / 50 = 2.25 before normalising by the sum of 3.
      {"150 pixels", {0.5f, 0.25f, 0.25f}, 2, 100, 150, {1.0f / 6, 1.0f / 12, 0.75f}},
      {"more than the extent", {0.5f, 0.5f}, 0, 100, 300, {2.0f / 3, 1.0f / 3}},
      {"hidden", {0.5f, 0.5f}, 1, 0, 0, {1, 0}},
      {"a lone visible child keeps everything", {1, 0}, 0, 100, 50, {1, 0}},
      {"the only child", {1}, 0, 100, 20, {1}},
      {"shown again beside a visible one", {1, 0}, 1, 100, 50, {0.75f, 0.25f}},
      {"nothing visible stays so", {0, 0}, 0, 0, 0, {0, 0}},
  };
  // Each case builds a fresh group, so one case's result never leaks into the next.
  for (const Case& c : cases) {
    TGroup group(zkTopToBottom, c.sizes);
    group.Zone->ChildResized(group.Leaves[static_cast<std::size_t>(c.child)], c.w, c.h);
    ExpectSizes(group.Sizes(), c.expected, c.what);
  }
}

TEST(DkZones, LayoutCutsTheExtentAtTheRunningShares) {
  TGroup group(zkSideBySide, {0.25f, 0, 0.75f}, Rect(10, 5, 211, 45));
  // The extent is 211 - 10 = 201; the first cut falls at 10 + 50 = 60, the zero share gets an
  // empty strip at 60, and the last zone runs to 211.
  EXPECT_EQ(group.Leaves[0]->GetBounds(), Rect(10, 5, 60, 45));  // 201 x 0.25 = 50.25
  EXPECT_EQ(group.Leaves[1]->GetBounds(), Rect(60, 5, 60, 45));
  EXPECT_EQ(group.Leaves[2]->GetBounds(), Rect(60, 5, 211, 45));
  // The splitter is taken from a zone with a visible zone after it.
  EXPECT_EQ(group.Leaves[0]->GetZoneRect(), Rect(10, 5, 56, 45));
  EXPECT_EQ(group.Leaves[2]->GetZoneRect(), Rect(60, 5, 211, 45));
}

TEST(DkZones, RescaleAndEqualizeNeverDivideByZero) {
  TGroup empty(zkTopToBottom, {0, 0, 0});
  EXPECT_FALSE(empty.Zone->Rescale(-1));
  empty.Zone->Equalize();
  ExpectSizes(empty.Sizes(), {0, 0, 0}, "all hidden");
  TGroup some(zkTopToBottom, {0.6f, 0, 0.2f});
  EXPECT_TRUE(some.Zone->Rescale(-1));
  // The visible shares sum to 0.8: 0.6 / 0.8 = 0.75 and 0.2 / 0.8 = 0.25, and the hidden zero
  // stays zero.
  ExpectSizes(some.Sizes(), {0.75f, 0, 0.25f}, "normalised");
  some.Zone->Equalize();
  ExpectSizes(some.Sizes(), {0.5f, 0, 0.5f}, "equal shares for the visible ones");
  EXPECT_FALSE(some.Zone->Rescale(0));
}

TEST(DkZones, SimplifyDissolvesLoneAndSameKindGroups) {
  // root (top to bottom): [a, V(0.5)[b, c], H(0.25)[d], H(0)[]]
  auto root = std::make_unique<TDkZones>(zkTopToBottom);
  // Leaves are recognised by pointer after Simplify moves them, so each is mapped to a one-letter
  // name.
  std::map<const TDkZone*, std::string> names;
  auto leaf = [&](const char* name, float size) {
    auto zone = std::make_unique<TDkControlZone>();
    zone->SetSize(size);
    names[zone.get()] = name;
    return zone;
  };
  auto group = [](TDkZoneKind kind, float size) {
    auto zone = std::make_unique<TDkZones>(kind);
    zone->SetSize(size);
    return zone;
  };
  root->InsertZone(leaf("a", 0.25f), nullptr, false);
  auto same = group(zkTopToBottom, 0.5f);
  same->InsertZone(leaf("b", 0.5f), nullptr, false);
  // The leaf c is placed after b, so the group reads b then c.
  same->InsertZone(leaf("c", 0.5f), same->FirstChild(), false);
  root->InsertZone(std::move(same), root->LastChild(), false);
  auto lone = group(zkSideBySide, 0.25f);
  lone->InsertZone(leaf("d", 1), nullptr, false);
  root->InsertZone(std::move(lone), root->LastChild(), false);
  // An empty group with a zero share, which Simplify is expected to drop.
  root->InsertZone(group(zkSideBySide, 0), root->LastChild(), false);
  root->Simplify();
  std::string order;
  std::vector<float> sizes;
  for (int i = 0; i < root->ChildCount(); ++i) {
    order += names.count(root->Child(i)) ? names[root->Child(i)] : "?";
    sizes.push_back(root->Child(i)->Size());
  }
  EXPECT_EQ(order, "abcd");
  // b and c each keep 0.5 of their group's 0.25 share, which gives 0.25; d keeps 1 × 0.25.
  ExpectSizes(sizes, {0.25f, 0.25f, 0.25f, 0.25f}, "shares scaled by the dissolved group's");
}

}  // namespace
