// Comparing the sample documents of the file and undo tests (tests/common/GraphRecords.h builds them).
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "document/DocFile.h"
#include "document/Records.h"
#include "tests/common/GraphRecords.h"

namespace curvella::test {

inline bool SameLabels(const TAnnotationRecord& a, const TAnnotationRecord& b) {
  return a.Text == b.Text && a.Font == b.Font && a.BackgroundColor == b.BackgroundColor &&
         a.Transparent == b.Transparent && SameExtendedBits(a.X, b.X) && SameExtendedBits(a.Y, b.Y);
}

// Settings, every graph and every label of two documents are the same.
inline void ExpectSameDocuments(const TDocumentData& expected, const TDocumentData& actual) {
  EXPECT_TRUE(SameDocProps(expected.Settings, actual.Settings));
  ASSERT_EQ(expected.Graphs.size(), actual.Graphs.size());
  for (std::size_t i = 0; i < expected.Graphs.size(); ++i)
    EXPECT_TRUE(SameGraphRecords(expected.Graphs[i], actual.Graphs[i])) << "graph " << i;
  ASSERT_EQ(expected.Labels.size(), actual.Labels.size());
  for (std::size_t i = 0; i < expected.Labels.size(); ++i)
    EXPECT_TRUE(SameLabels(expected.Labels[i], actual.Labels[i])) << "label " << i;
}

}  // namespace curvella::test
