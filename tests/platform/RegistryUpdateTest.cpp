// The hold on the settings file as a scope object: its end writes what was stored meanwhile, also when
// the scope is left by an exception; the hold moves with the object and is forgotten with the store.
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/Registry.h"
#include "tests/common/FileWriteCounter.h"

namespace {

void StorePart(const std::string& key) {
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKey(key, true));
  registry.WriteInteger("Part", 1);
}

TEST(RegistryUpdate, TheHoldEndsWithItsScopeAlsoByAnException) {
  curvella::test::TFileWriteCounter writes(RegistryFileName());
  ASSERT_TRUE(writes.Active());
  EXPECT_THROW(
      {
        TRegistryUpdate hold;
        StorePart("\\A");
        StorePart("\\B");
        EXPECT_EQ(writes.Count(), 0);
        throw std::runtime_error("failed");
      },
      std::runtime_error);
  EXPECT_EQ(writes.Count(), 1);
  // Moved on, the hold lasts until its last owner ends it, once.
  std::optional<TRegistryUpdate> kept;
  {
    TRegistryUpdate hold;
    StorePart("\\C");
    kept.emplace(std::move(hold));
  }
  EXPECT_EQ(writes.Count(), 1);
  EXPECT_TRUE(kept->End());
  EXPECT_EQ(writes.Count(), 2);
  EXPECT_TRUE(kept->End());
  StorePart("\\D");
  EXPECT_EQ(writes.Count(), 3);  // no hold is left
}

// A store read again (a test's fresh folder) has no holds: a hold of the store before ends none of its.
TEST(RegistryUpdate, AHoldMadeBeforeTheStoreWasResetEndsNoneOfTheNewOnes) {
  std::optional<TRegistryUpdate> old;
  old.emplace();
  ResetRegistryStore();
  curvella::test::TFileWriteCounter writes(RegistryFileName());
  ASSERT_TRUE(writes.Active());
  TRegistryUpdate hold;
  StorePart("\\A");
  old.reset();
  EXPECT_EQ(writes.Count(), 0);
  EXPECT_TRUE(hold.End());
  EXPECT_EQ(writes.Count(), 1);
}

}  // namespace
