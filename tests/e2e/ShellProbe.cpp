// What the end-to-end tests of the program's output read and write beside it:
//
//   curvella_e2e_shell_probe sample <file>     writes a document with two graphs and a label
//   curvella_e2e_shell_probe hatched <file>    writes a document with the line y=x under the hatched
//                                              disc x^2+y^2<25 (red line, blue "\\" hatch, no grid)
//   curvella_e2e_shell_probe equations <file> <count> <grid> <relation> <formula>
//                                              writes a document of <count> graphs "<formula><relation>"
//                                              (relation "=0", "<0" or ">0") on a grid of <grid> x
//                                              <grid> cells; "{n}" in the formula stands for the
//                                              graph's number from 1; the last graph is red, the
//                                              others blue
//   curvella_e2e_shell_probe view <file>       prints "<min x> <max x> <min y> <max y>" of a document
//   curvella_e2e_shell_probe table <file>      prints each used point "x y" of the document's table graphs
//   curvella_e2e_shell_probe emf <file>        prints "records <count> width <w> height <h>" of a metafile
//   curvella_e2e_shell_probe clipboard         prints the MIME types the clipboard offers, one a line
//   curvella_e2e_shell_probe workspace         prints the docking layout the program stored at its end:
//                                              "site <name> <tree>" for each dock site ("floating" for
//                                              a floating host), the tree written V[..] top to bottom,
//                                              H[..] side by side, T[..] tabs, ~ before a hidden zone
//   curvella_e2e_shell_probe placements        prints the placement the program stored at its end of
//                                              each form: "<form> <width> <height> <visible 0|1>"
//   curvella_e2e_shell_probe writes <file> <pid>  counts the complete writes of the file until the
//                                              process ends: prints "watching" once it watches, then
//                                              "writes <count>" at the end
//
// The exit status is 1 when a file cannot be read.
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "controls/DkTreeStream.h"
#include "document/DocFile.h"
#include "document/NumberText.h"
#include "document/Records.h"
#include "platform/Metafile.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "tests/common/FileWriteCounter.h"

namespace {

int WriteSample(const std::string& file) {
  TDocumentData document;
  SetDefaultDocProps(document.Settings);
  document.Settings.LegendShown = 1;
  document.Settings.BackgroundColor = RGBColor(255, 255, 200);
  TGraphRecord sine;
  sine.Kind = gkYFromX;
  sine.Style() = document.Settings.NewGraphStyle;
  CopyKindDefaults(sine, document.Settings);
  sine.YFromX.Formula = "5*sin(x)";
  sine.Color = clRed;
  sine.LineWidth = 2;
  document.Graphs.push_back(sine);
  TGraphRecord parabola = sine;
  parabola.YFromX.Formula = "x^2/4-6";
  parabola.Color = clBlue;
  document.Graphs.push_back(parabola);
  TAnnotationRecord label;
  label.Text = "y = 5 sin x";
  label.Font = MakeFontRecord("Arial", 10, clGreen);
  label.BackgroundColor = clAqua;
  label.X = 0.05L;
  label.Y = 0.05L;
  document.Labels.push_back(label);
  return WriteDocumentFile(file, document) ? 0 : 1;
}

int WriteEquations(const std::string& file, int count, int grid, const std::string& relation,
                   const std::string& formula) {
  static const std::string relations[] = {"=0", "<0", ">0"};
  const auto found = std::find(std::begin(relations), std::end(relations), relation);
  if (found == std::end(relations) || count < 1 || grid < 1) return 2;
  TDocumentData document;
  SetDefaultDocProps(document.Settings);
  for (int n = 1; n <= count; ++n) {
    TGraphRecord graph;
    graph.Kind = gkEquation;
    graph.Style() = document.Settings.NewGraphStyle;
    CopyKindDefaults(graph, document.Settings);
    std::string text = formula;
    for (std::size_t at; (at = text.find("{n}")) != std::string::npos;)
      text.replace(at, 3, std::to_string(n));
    graph.Equation.Formula = text;
    graph.Equation.Relation = static_cast<std::int32_t>(found - std::begin(relations));
    graph.Equation.Columns = grid;
    graph.Equation.Rows = grid;
    graph.Color = n == count ? clRed : clBlue;
    document.Graphs.push_back(graph);
  }
  return WriteDocumentFile(file, document) ? 0 : 1;
}

int WriteHatched(const std::string& file) {
  TDocumentData document;
  SetDefaultDocProps(document.Settings);
  document.Settings.HorLinesShown = 0;
  document.Settings.VertLinesShown = 0;
  document.Settings.BackgroundColor = clWhite;
  TGraphRecord line;
  line.Kind = gkYFromX;
  line.Style() = document.Settings.NewGraphStyle;
  CopyKindDefaults(line, document.Settings);
  line.YFromX.Formula = "x";
  line.Color = clRed;
  line.LineWidth = 2;
  document.Graphs.push_back(line);
  TGraphRecord disc;
  disc.Kind = gkEquation;
  disc.Style() = document.Settings.NewGraphStyle;
  CopyKindDefaults(disc, document.Settings);
  disc.Equation.Formula = "x^2+y^2-25";
  disc.Equation.Relation = 1;
  disc.Color = clBlue;
  disc.BrushStyle = 2;  // "\\", across the line
  document.Graphs.push_back(disc);
  return WriteDocumentFile(file, document) ? 0 : 1;
}

int PrintView(const std::string& file) {
  TDocumentData document;
  if (ReadDocumentFile(file, document) != TDocReadStatus::Ok) return 1;
  const TDocPropsRecord& s = document.Settings;
  std::printf("%s %s %s %s\n", FormatNumber(s.MinX).c_str(), FormatNumber(s.MaxX).c_str(),
              FormatNumber(s.MinY).c_str(), FormatNumber(s.MaxY).c_str());
  return 0;
}

int PrintTable(const std::string& file) {
  TDocumentData document;
  if (ReadDocumentFile(file, document) != TDocReadStatus::Ok) return 1;
  for (const TGraphRecord& graph : document.Graphs) {
    if (graph.Kind != gkTable) continue;
    for (const TTablePoint& point : graph.TablePoints)
      if (!std::isinf(point.X))
        std::printf("%s %s\n", FormatNumber(point.X).c_str(), FormatNumber(point.Y).c_str());
  }
  return 0;
}

int PrintMetafile(const std::string& file) {
  std::string bytes;
  std::vector<platform::TEmfRecord> records;
  if (!platform::ReadWholeFile(file, bytes) || !platform::ReadEmfRecords(bytes, records)) return 1;
  const platform::TEmfRecord& header = records.front();
  std::printf("records %zu width %d height %d\n", records.size(), header.I32(16) + 1, header.I32(20) + 1);
  return 0;
}

int PrintClipboard(int argc, char** argv) {
  QGuiApplication application(argc, argv);
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  if (!data) return 1;
  for (const QString& format : data->formats()) std::printf("%s\n", format.toStdString().c_str());
  return 0;
}

// True while the process runs (one that has ended but was not waited for no longer runs).
bool ProcessRuns(const std::string& pid) {
  std::string stat;
  if (!platform::ReadWholeFile("/proc/" + pid + "/stat", stat)) return false;
  const std::size_t end = stat.rfind(')');
  return end != std::string::npos && end + 2 < stat.size() && stat[end + 2] != 'Z';
}

int CountWrites(const std::string& file, const std::string& pid) {
  curvella::test::TFileWriteCounter writes(file);
  if (!writes.Active()) return 1;
  std::printf("watching\n");
  std::fflush(stdout);
  while (ProcessRuns(pid)) usleep(50000);
  std::printf("writes %d\n", writes.Count());
  return 0;
}

}  // namespace

std::string DescribeZone(const TDkZoneImage& zone, bool top) {
  std::string text = top || zone.Size > 0 ? "" : "~";
  if (!zone.IsGroup()) return text + zone.Name;
  text += zone.Kind == zkSideBySide ? "H[" : zone.Kind == zkTabbed ? "T[" : "V[";
  for (std::size_t i = 0; i < zone.Children.size(); ++i)
    text += (i > 0 ? " " : "") + DescribeZone(zone.Children[i], false);
  return text + "]";
}

int PrintWorkspace() {
  TRegistry registry;
  if (!registry.OpenKeyReadOnly("\\Software\\Curvella\\Dock\\Workspace")) return 1;
  for (int i = 0;; ++i) {
    const std::string name = "Dock" + std::to_string(i);
    const int size = registry.GetDataSize(name);
    if (size <= 0) break;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    registry.ReadBinaryData(name, bytes.data(), size);
    const std::optional<TDkSiteValue> value = DecodeDkSiteValue(bytes);
    if (!value) return 1;
    std::printf("site %s %s\n", value->Header.Floating ? "floating" : value->Header.Name.c_str(),
                DescribeZone(value->Tree, true).c_str());
  }
  return 0;
}

int PrintPlacements() {
  TRegistry registry;
  if (!registry.OpenKeyReadOnly("\\Software\\Curvella\\Dock\\Workspace")) return 1;
  TStringList names;
  registry.GetValueNames(names);
  for (int i = 0; i < names.Count(); ++i) {
    const std::string name = names.Strings(i);
    if (registry.GetDataSize(name) != static_cast<int>(DkFormPlacementSize)) continue;
    std::vector<std::uint8_t> bytes(DkFormPlacementSize);
    registry.ReadBinaryData(name, bytes.data(), static_cast<int>(bytes.size()));
    const std::optional<TDkFormPlacement> placement = DecodeDkFormPlacement(bytes);
    if (!placement) return 1;
    std::printf("%s %d %d %d\n", name.c_str(), placement->Bounds.Width(), placement->Bounds.Height(),
                placement->Visible ? 1 : 0);
  }
  return 0;
}

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  const std::string file = argc > 2 ? argv[2] : "";
  if (command == "sample") return WriteSample(file);
  if (command == "hatched") return WriteHatched(file);
  if (command == "equations" && argc == 7)
    return WriteEquations(file, std::atoi(argv[3]), std::atoi(argv[4]), argv[5], argv[6]);
  if (command == "view") return PrintView(file);
  if (command == "table") return PrintTable(file);
  if (command == "emf") return PrintMetafile(file);
  if (command == "clipboard") return PrintClipboard(argc, argv);
  if (command == "workspace") return PrintWorkspace();
  if (command == "placements") return PrintPlacements();
  if (command == "writes" && argc == 4) return CountWrites(file, argv[3]);
  std::fprintf(stderr,
               "usage: %s sample|hatched|view|table|emf <file> | equations <file> <count> <grid> <relation> "
               "<formula> | clipboard | workspace | placements | writes <file> <pid>\n",
               argv[0]);
  return 2;
}
