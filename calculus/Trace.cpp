// The trace tool's walk along the computed points of a graph.
#include "calculus/Trace.h"

#include <cmath>
#include <limits>

#include "calculus/ToolServices.h"
#include "document/GraphManager.h"
#include "document/NodeGrid.h"
#include "document/NumberText.h"
#include "formula/Ipunit.h"
#include "localization/TransUnit.h"

namespace {

constexpr Extended kPi = 3.14159265358979323846L;
constexpr Extended kInfinity = std::numeric_limits<Extended>::infinity();

bool IsCurveKind(int kind) {
  return kind >= gkYFromX && kind <= gkParam;
}

// Values per point in the computed block of a curve.
int SlotsPerPoint(int kind) {
  return kind == gkPolar || kind == gkParam ? 2 : 1;
}

bool CompleteRow(const TTablePoint& row) {
  return std::isfinite(RoundToShown(row.X)) && std::isfinite(RoundToShown(row.Y));
}

// The argument interval of a curve kind.
void ArgumentInterval(const TGraph& graph, const TDocPropsRecord& settings, Extended& a, Extended& b) {
  const TGraphRecord& record = graph.Record();
  switch (record.Kind) {
    case gkYFromX:
      a = graph.GetXMin(settings);
      b = graph.GetXMax(settings);
      break;
    case gkXFromY:
      a = graph.GetYMin(settings);
      b = graph.GetYMax(settings);
      break;
    case gkPolar:
      a = record.Polar.From;
      b = record.Polar.To;
      break;
    default:
      a = record.Param.From;
      b = record.Param.To;
      break;
  }
}

// A coordinate shown divided by its coefficient; a missing value stays missing.
Extended Scaled(Extended v, Extended coefficient) {
  return std::isfinite(v) ? v / coefficient : v;
}

// The text "X=value", or "X: Error" for a missing value.
std::string ValueText(const char* name, Extended v, const char* unit = "") {
  if (!std::isfinite(v)) return std::string(name) + ": " + TranslateString("Error");
  return std::string(name) + "=" + FormatNumber(v) + unit;
}

}  // namespace

TTraceSetup SetupTrace(const TGraph& graph, const TDocPropsRecord& settings) {
  TTraceSetup setup;
  const int kind = graph.Record().Kind;
  if (kind == gkEquation || kind == gkDifField || kind > gkTable || kind < 0) {
    setup.Message = TranslateString("The tracing is impossible");
    return setup;
  }
  if (graph.PointsSize() == 0) {
    setup.Message = TranslateString("There are no values");
    return setup;
  }
  if (kind == gkTable) {
    int count = 0;
    for (const TTablePoint& row : graph.Record().TablePoints)
      if (CompleteRow(row)) ++count;
    if (count < 1) {
      setup.Message = TranslateString("The table is empty");
      return setup;
    }
    setup.Ready = true;
    setup.Count = count;
    return setup;
  }
  // The nodes of the step count the points were computed with; a step count that gives none (a
  // stored 0) has no points, and no index may pass the computed block.
  const int steps = graph.GetStepCount(settings);
  const int computed = static_cast<int>(graph.Values().size()) / SlotsPerPoint(kind);
  int count = graph.PastEnd() ? steps : steps + 1;
  if (count > computed) count = computed;
  if (steps < 1 || count < 1) {
    setup.Message = TranslateString("There are no values");
    return setup;
  }
  setup.Ready = true;
  setup.Count = count;
  setup.ShowAT = kind == gkPolar || kind == gkParam;
  setup.ShowR = kind == gkPolar;
  return setup;
}

bool GetTracePoint(const TGraph& graph, const TDocPropsRecord& settings, int index, TTracePoint& point) {
  const TTraceSetup setup = SetupTrace(graph, settings);
  if (!setup.Ready || index < 1 || index > setup.Count) return false;
  const TGraphRecord& record = graph.Record();
  point = TTracePoint{};
  if (record.Kind == gkTable) {
    int found = 0;
    for (const TTablePoint& row : record.TablePoints) {
      if (!CompleteRow(row) || ++found < index) continue;
      point.X = Scaled(row.X, settings.CoeffX);
      point.Y = Scaled(row.Y, settings.CoeffY);
      return true;
    }
    return false;
  }
  if (!IsCurveKind(record.Kind)) return false;
  Extended a = 0;
  Extended b = 0;
  ArgumentInterval(graph, settings, a, b);
  // The same nodes as the computation walked, by repeated addition.
  const TNodeGrid grid(a, b, graph.GetStepCount(settings), settings.PointsAlign != 0);
  const Extended t = grid.Node(index);
  switch (record.Kind) {
    case gkYFromX:
      point.X = TGraph::AxisToWorldX(settings, NormalizeNumber(t));
      point.Y = Scaled(graph.GetValue(index), settings.CoeffY);
      break;
    case gkXFromY:
      point.X = Scaled(graph.GetValue(index), settings.CoeffX);
      point.Y = TGraph::AxisToWorldY(settings, NormalizeNumber(t));
      break;
    default: {
      const Extended x = graph.GetValue(2 * index - 1);
      const Extended y = graph.GetValue(2 * index);
      point.A = t;
      if (record.Kind == gkPolar) {
        // R carries the sign for which X = R cos(t pi) and Y = R sin(t pi).
        Extended r = std::isfinite(x) && std::isfinite(y) ? std::sqrt(x * x + y * y) : kInfinity;
        if (NormalizeNumber(x) != 0) {
          const Extended c = NormalizeNumber(std::cos(t * kPi));
          if ((x > 0 && c < 0) || (x < 0 && c > 0)) r = -r;
        } else if (NormalizeNumber(y) != 0) {
          const Extended s = NormalizeNumber(std::sin(t * kPi));
          if ((y > 0 && s < 0) || (y < 0 && s > 0)) r = -r;
        }
        point.R = r;
      }
      point.X = Scaled(x, settings.CoeffX);
      point.Y = Scaled(y, settings.CoeffY);
      break;
    }
  }
  return true;
}

TTraceTexts TracePointTexts(int kind, const TTracePoint& point) {
  TTraceTexts texts;
  texts.X = ValueText("X", point.X);
  texts.Y = ValueText("Y", point.Y);
  if (kind == gkPolar) {
    texts.AT = ValueText("A", point.A, " Pi");
    texts.R = ValueText("R", point.R);
  } else if (kind == gkParam) {
    texts.AT = ValueText("T", point.A);
  }
  texts.MovePointer = std::isfinite(point.X) && std::isfinite(point.Y);
  return texts;
}

// ---- The dialog ----

TTraceForm::TTraceForm(TComponent* owner) : TForm(owner) {
  SetName("TraceForm");
  SetCaption("Trace");
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetKeyPreview(true);
  SetHelpContext(210);
  SetClientSize(305, 160);

  GraphComboBox = new TComboBox(this);
  GraphComboBox->SetName("GraphComboBox");
  GraphComboBox->SetParent(this);
  GraphComboBox->SetStyle(csDropDownList);
  GraphComboBox->SetBounds(8, 8, 289, 21);
  GraphComboBox->SetTabOrder(0);

  TraceScrollBar = new TScrollBar(this);
  TraceScrollBar->SetName("TraceScrollBar");
  TraceScrollBar->SetParent(this);
  TraceScrollBar->SetBounds(8, 38, 289, 17);
  TraceScrollBar->SetLargeChange(10);
  TraceScrollBar->SetPageSize(0);
  TraceScrollBar->SetTabStop(true);
  TraceScrollBar->SetTabOrder(1);

  TraceGroupBox = new TGroupBox(this);
  TraceGroupBox->SetName("TraceGroupBox");
  TraceGroupBox->SetParent(this);
  TraceGroupBox->SetCaption("Values");
  TraceGroupBox->SetBounds(8, 64, 289, 88);

  auto label = [this](const char* name, const char* caption, int left, int top) {
    auto* result = new TLabel(this);
    result->SetName(name);
    result->SetParent(TraceGroupBox);
    result->SetCaption(caption);
    result->SetLeft(left);
    result->SetTop(top);
    return result;
  };
  XLabel = label("XLabel", "X=", 16, 24);
  YLabel = label("YLabel", "Y=", 16, 52);
  ATLabel = label("ATLabel", "A=", 152, 24);
  RLabel = label("RLabel", "R=", 152, 52);

  OnActivate = [this](TObject* sender) { FormActivate(sender); };
  OnClose = [this](TObject* sender, TCloseAction& action) { FormClose(sender, action); };
  OnKeyDown = [this](TObject* sender, std::uint16_t& key, TShiftState shift) {
    FormKeyDown(sender, key, shift);
  };
  GraphComboBox->OnChange = [this](TObject* sender) { GraphComboBoxChange(sender); };
  TraceScrollBar->OnChange = [this](TObject* sender) { TraceScrollBarChange(sender); };
}

void TTraceForm::FormActivate(TObject* /*sender*/) {
  GraphComboBox->Items().Clear();
  if (const TGraphManager* manager = ActiveToolManager())
    for (const std::string& description : GraphDescriptions(manager)) GraphComboBox->Items().Add(description);
  const int current = CurrentGraphIndex();
  GraphComboBox->SetItemIndex(current);
  SetupTrace(current);
  ShowTracePoint();
}

void TTraceForm::GraphComboBoxChange(TObject* /*sender*/) {
  SetupTrace(GraphComboBox->ItemIndex());
  ShowTracePoint();
}

void TTraceForm::TraceScrollBarChange(TObject* /*sender*/) {
  if (!FSettingUp) ShowTracePoint();
}

void TTraceForm::FormClose(TObject* /*sender*/, TCloseAction& /*action*/) {
  HidePointer();
}

void TTraceForm::FormKeyDown(TObject* /*sender*/, std::uint16_t& key, TShiftState /*shift*/) {
  if (key != VK_ESCAPE) return;
  key = 0;
  Close();
}

void TTraceForm::SetupTrace(int graphIndex) {
  if (TToolServices* services = ToolServices()) services->ClearPaintOnce();
  const TGraphManager* manager = ActiveToolManager();
  const TGraph* graph = manager && graphIndex >= 0 && graphIndex < manager->GraphCount()
                            ? manager->GetGraph(graphIndex)
                            : nullptr;
  const TTraceSetup setup = graph ? ::SetupTrace(*graph, manager->Settings()) : TTraceSetup{};
  FSettingUp = true;
  XLabel->SetVisible(graph != nullptr);
  XLabel->SetCaption(setup.Ready ? "X=" : setup.Message);
  YLabel->SetVisible(setup.Ready);
  ATLabel->SetVisible(setup.Ready && setup.ShowAT);
  RLabel->SetVisible(setup.Ready && setup.ShowR);
  if (setup.Ready) TraceScrollBar->SetParams(1, 1, setup.Count);
  TraceScrollBar->SetEnabled(setup.Ready);
  FSettingUp = false;
  HidePointer();
}

void TTraceForm::ShowTracePoint() {
  if (!TraceScrollBar->Enabled()) return;
  TGraph* graph = SelectedGraph();
  TGraphManager* manager = ActiveToolManager();
  TTracePoint point;
  if (!graph || !GetTracePoint(*graph, manager->Settings(), TraceScrollBar->Position(), point)) return;
  const int kind = graph->Record().Kind;
  const TTraceTexts texts = TracePointTexts(kind, point);
  XLabel->SetCaption(texts.X);
  YLabel->SetCaption(texts.Y);
  if (kind == gkPolar || kind == gkParam) ATLabel->SetCaption(texts.AT);
  if (kind == gkPolar) RLabel->SetCaption(texts.R);
  if (texts.MovePointer) {
    manager->TracePointer().MoveTo(point.X, point.Y);
  } else {
    manager->TracePointer().Hide();
  }
}

TGraph* TTraceForm::SelectedGraph() const {
  TGraphManager* manager = ActiveToolManager();
  const int index = GraphComboBox->ItemIndex();
  return manager && index >= 0 && index < manager->GraphCount() ? manager->GetGraph(index) : nullptr;
}

void TTraceForm::HidePointer() {
  if (TGraphManager* manager = ActiveToolManager()) manager->TracePointer().Hide();
}

void ExecuteTraceForm(TComponent* owner) {
  TTraceForm* form = CreateForm<TTraceForm>(owner);
  if (TTranslator* translator = Translator()) translator->TranslateComponent(form);
  try {
    form->ShowModal();
  } catch (...) {
    form->Free();
    throw;
  }
  form->Free();
}
