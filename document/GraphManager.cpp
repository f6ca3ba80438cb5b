// One document: its settings and its graphs, with the flags of its computation runs.
#include "document/GraphManager.h"

#include <string>

#include "platform/SysUtils.h"

TGraphManager::TGraphManager(const TDocPropsRecord& settings) : FSettings(settings) {}

TGraphManager::~TGraphManager() {
  ClearGraphs();
}

TGraph* TGraphManager::GetGraph(int index) const {
  if (index < 0 || index >= GraphCount())
    throw EListError("List index out of bounds (" + IntToStr(index) + ")");
  return FGraphs[static_cast<std::size_t>(index)].get();
}

TGraph* TGraphManager::AddGraph(const TGraphRecord& record) {
  auto graph = std::make_unique<TGraph>(this);
  graph->Record() = record;
  FGraphs.push_back(std::move(graph));
  return FGraphs.back().get();
}

void TGraphManager::ClearGraphs() {
  FGraphs.clear();
}
