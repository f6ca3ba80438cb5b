// One document: its settings and its graphs, with the flags of its computation runs.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "document/Graph.h"
#include "document/Records.h"

class TGraphManager {
 public:
  explicit TGraphManager(const TDocPropsRecord& settings);
  ~TGraphManager();
  TGraphManager(const TGraphManager&) = delete;
  TGraphManager& operator=(const TGraphManager&) = delete;

  const TDocPropsRecord& Settings() const { return FSettings; }
  void SetSettings(const TDocPropsRecord& settings) { FSettings = settings; }

  // True while graphs are being computed; painting then skips the graphs.
  bool Calculating() const { return FCalculating; }
  void SetCalculating(bool value) { FCalculating = value; }
  // False when the last computation run was interrupted; a graph whose turn comes after that is not
  // computed.
  bool CalcComplete() const { return FCalcComplete; }
  void SetCalcComplete(bool value) { FCalcComplete = value; }
  // The document's default break threshold, percent of the view.
  std::int32_t MaxGap() const { return FSettings.MaxGap; }

  // The graphs in display order, owned by the document.
  int GraphCount() const { return static_cast<int>(FGraphs.size()); }
  // The graph at a zero-based index; EListError outside 0 .. count - 1.
  TGraph* GetGraph(int index) const;
  // Appends a new, not computed graph holding a copy of the record.
  TGraph* AddGraph(const TGraphRecord& record);
  void ClearGraphs();

 private:
  TDocPropsRecord FSettings;
  bool FCalculating = false;
  bool FCalcComplete = false;
  std::vector<std::unique_ptr<TGraph>> FGraphs;
};
