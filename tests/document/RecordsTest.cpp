// Graph, label and document-settings records: layouts, defaults, comparisons, validation and the
// default settings file.
#include <gtest/gtest.h>

#include "document/Records.h"

namespace {

template <class T>
std::size_t WrittenSize(const T& block) {
  TBinaryWriter writer;
  WriteBlock(writer, block);
  return writer.Size();
}

TEST(Records, BlocksHaveTheirFileSizes) {
  EXPECT_EQ(WrittenSize(TFontRecord{}), 42u);
  EXPECT_EQ(WrittenSize(TGraphStyle{}), 24u);
  EXPECT_EQ(WrittenSize(TFunctionSettings{}), 30u);
  EXPECT_EQ(WrittenSize(TCurveSettings{}), 29u);
  EXPECT_EQ(WrittenSize(TEquationSettings{}), 53u);
  EXPECT_EQ(WrittenSize(TDifFieldSettings{}), 53u);
  EXPECT_EQ(WrittenSize(TTablePoint{}), 20u);
  TBinaryWriter label;
  WriteAnnotationTail(label, TAnnotationRecord{});
  EXPECT_EQ(label.Size(), 67u);
  TBinaryWriter props;
  WriteDocProps(TDocPropsRecord{}, props, true);
  EXPECT_EQ(props.Size(), 4u + 2963u);
}

}  // namespace
