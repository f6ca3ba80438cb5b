// Computing one graph of a document as the document's own runs do, for tests that step through a run.
#pragma once

#include <memory>

#include "document/GraphManager.h"

namespace curvella::test {

// Computes the graph under the settings with the document's progress for graph number (from 0) and
// the document's run state (CalcComplete); what TGraph::Calculate gives.
inline bool CalculateInDocument(const TGraphManager& manager, TGraph& graph, const TDocPropsRecord& settings,
                                int number) {
  const std::unique_ptr<TCalcProgress> progress = TGraphManager::GraphProgress(number);
  return graph.Calculate(TComputeContext{settings, *progress, manager.CalcComplete()});
}

}  // namespace curvella::test
