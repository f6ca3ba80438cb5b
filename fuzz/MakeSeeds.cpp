// Writes the starting corpora of the fuzz targets: MakeSeeds <folder> fills <folder>/DocFile and
// <folder>/OldFormat with small valid documents of every kind, <folder>/TableText with table texts,
// <folder>/DkTree with docking layouts, <folder>/BarLayout with a toolbar layout and <folder>/Formula
// with formulas. A document seed
// that its reader refuses is reported and makes the program fail.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

#include "controls/DkTreeStream.h"
#include "document/DocFile.h"
#include "document/OldFormat.h"
#include "tests/common/GraphRecords.h"
#include "tests/document/OldFormatBuilder.h"

namespace {

using namespace curvella::test;

// Set when any document seed is refused; main then returns 1.
bool gRefused = false;

// The folder is created on every call, and an existing seed of the same name is overwritten.
// Binary mode writes the bytes unchanged, including the CR LF pairs of the table texts.
void WriteSeed(const std::filesystem::path& folder, const std::string& name, const std::string& bytes) {
  std::filesystem::create_directories(folder);
  std::ofstream(folder / name, std::ios::binary) << bytes;
}

// A document seed is written only when its reader takes it.
void WriteDocumentSeed(const std::filesystem::path& folder, const std::string& name, const std::string& bytes,
                       TDocReadStatus (*read)(std::string_view, TDocumentData&)) {
  TDocumentData document;
  // A refused seed is reported and skipped, but the run goes on, so every refusal is listed before
  // main fails.
  if (read(bytes, document) != TDocReadStatus::Ok) {
    std::cerr << "the reader refuses the seed " << (folder / name).string() << "\n";
    gRefused = true;
    return;
  }
  WriteSeed(folder, name, bytes);
}

void WriteCurrentSeeds(const std::filesystem::path& folder) {
  // Every current-format seed is produced by EncodeDocument and must pass ReadNewFormat.
  const auto write = [&](const std::string& name, const TDocumentData& document) {
    WriteDocumentSeed(folder, name, EncodeDocument(document), &ReadNewFormat);
  };
  // The sample document with a table of a few rows.
  const TDocumentData sample = MakeSampleDocument(4);
  write("sample", sample);

  // Default settings and no graphs; the later single-purpose seeds start from copies of it.
  TDocumentData empty;
  SetDefaultDocProps(empty.Settings);
  write("empty", empty);
  // One document per graph of the sample, named by kind, e.g. kind 3 gives "kind3". Two sample
  // graphs of the same kind would share a name, and the later one would overwrite the earlier.
  for (const TGraphRecord& graph : sample.Graphs) {
    TDocumentData one = empty;
    one.Graphs.push_back(graph);
    write("kind" + std::to_string(graph.Kind), one);
  }
  TDocumentData labels = empty;
  labels.Labels = sample.Labels;
  write("labels", labels);
  TDocumentData table = empty;
  table.Graphs.push_back(MakeFullTable(empty.Settings));
  write("table", table);
}

// Writes a settings record alone, then one file with settings, a graph of each kind 0 to 6, a
// table continuation, comments, options and label records.
void WriteOldSeeds(const std::filesystem::path& folder) {
  const TOldRecord settings = OldSettingsRecord();
  WriteDocumentSeed(folder, "settings", settings.Bytes(), &ReadOldFormat);

  std::vector<TOldRecord> records{settings};
  for (int kind = 0; kind <= 6; ++kind) {
    TOldRecord graph = OldGraphRecord(kind);
    // Every graph gets the formula text "x+1" and further fields at fixed offsets. Kinds 3, 4 and
    // 5 get more fields, and kind 6 gets three points.
    graph.Text(24, "x+1").Ext(282, -1).Ext(292, 1).Int32(304, 100).Int32(308, 100);
    if (kind == 3) graph.Text(280, "t").U8(536, 1).Ext(538, -1).Ext(548, 1).Int32(560, 50).Int32(564, 50);
    if (kind == 4 || kind == 5)
      graph.U8(280, 1).Ext(286, -1).Ext(296, 1).Ext(306, -1).Ext(316, 1).Int32(328, 20).Int32(332, 20).Int32(
          336, 20);
    if (kind == 6) graph.Points({{1, 2}, {3, 4}, {5, 6}}).U8(2024, 8);
    records.push_back(graph);
  }
  records.push_back(TOldRecord(OldTableContinuation).Points({{7, 8}}));
  TOldRecord comments(OldComments);
  comments.Text(1, "comment").Text(1 + 151, "\xCA\xEE\xEC");
  records.push_back(comments);
  TOldRecord options(OldOptions);
  options.Int32(0, -1).Int32(4, 150).Text(8, "Title").Font(8 + 256, 0, 12, "Arial", 0).U8(8 + 300, 1);
  options.Int32(1232, 1).Font(1236, 0, 8, "MS Sans Serif", 0);
  records.push_back(options);
  for (const TOldRecord& record : OldLabelRecords(OldLabelStream({{"label"}, {"label"}}, 2)))
    records.push_back(record);
  WriteDocumentSeed(folder, "every-record", OldFile(records), &ReadOldFormat);
}

// Table texts: the first byte chooses the layout (odd: one point per line).
void WriteTableSeeds(const std::filesystem::path& folder) {
  // The leading byte 1 selects one point per line. The lines mix a decimal comma, tabs with a
  // third column, and power-of-ten notation.
  WriteSeed(folder, "columns", "\x01\xEF\xBB\xBFX;Y\r\n1,5;2,5\r\n2.5\t3.25\t99\r\n-1*10^3 2E3\n");
  // The string is built with an explicit length because a literal starting with a NUL byte would
  // otherwise produce an empty string.
  WriteSeed(folder, "rows", std::string("\x00", 1) + "x 1 2 3\r9 4 5 6\r");
  // Values the parser must reject or bound: nan, inf, a hex number, overflowing exponents and a
  // lone dot.
  WriteSeed(folder, "hostile", "\x01nan 1\rinf 2\r0x10 3\r1e5000 4\r1*10^101 5\r. 6\r7 8\r");
}

// Docking layouts: the first byte chooses the reader (0 tree stream, 1 dock site value, 2 placement).
void WriteDockSeeds(const std::filesystem::path& folder) {
  auto leaf = [](const char* name, float size) {
    TDkZoneImage zone;
    zone.Name = name;
    zone.Size = size;
    return zone;
  };
  auto group = [](TDkZoneKind kind, float size, TRect bounds) {
    TDkZoneImage zone;
    zone.Kind = kind;
    zone.Size = size;
    zone.Bounds = bounds;
    return zone;
  };
  // The tree is root, then stack, then a side-by-side group of A and B plus a tabbed group of two
  // forms. That makes eight zones and leaves at depth 3.
  TDkZoneImage tabs = group(zkTabbed, 0.6f, TRect{0, 40, 200, 100});
  tabs.Children = {leaf("GraphListForm", 1), leaf("BoxCalcForm", 0)};
  TDkZoneImage columns = group(zkSideBySide, 0.4f, TRect{0, 0, 200, 40});
  columns.Children = {leaf("A", 0.5f), leaf("B", 0.5f)};
  TDkZoneImage stack = group(zkTopToBottom, 1, TRect{0, 0, 200, 100});
  stack.Children = {columns, tabs};
  TDkZoneImage root = group(zkTopToBottom, 1, TRect{0, 0, 200, 100});
  root.Children = {stack};
  // The chooser byte goes first, matching how the docking fuzz target picks its reader from
  // data[0] % 3.
  auto toText = [](std::uint8_t chooser, const TDkBytes& bytes) {
    return std::string(1, static_cast<char>(chooser)) + std::string(bytes.begin(), bytes.end());
  };
  TDkBytes tree;
  WriteDkTree(root, tree);
  WriteSeed(folder, "tree", toText(0, tree));
  TDkBytes site;
  EncodeDkSiteHeader(TDkSiteHeader{false, TRect{0, 0, 200, 400}, "LeftDockPanel"}, site);
  // A dock site value is its encoded header followed directly by the tree bytes.
  site.insert(site.end(), tree.begin(), tree.end());
  WriteSeed(folder, "site", toText(1, site));
  WriteSeed(folder, "placement",
            toText(2, EncodeDkFormPlacement(TDkFormPlacement{TRect{10, 10, 300, 200}, 150, 200, true, 2})));
}

// Formulas: functions, powers, implicit products, relations and logic, two variables, and faults.
void WriteFormulaSeeds(const std::filesystem::path& folder) {
  // Alongside valid forms, "sin x" omits parentheses, "(x+1" is unbalanced and "1E500*x" holds an
  // overflowing constant.
  const char* formulas[] = {
      "2x^3-4x^2+x-7",
      "sin(x)*exp(-x^2/10)",
      "sqrt(abs(x))+ln(x^2+1)-lg(x)",
      "1/x+x^x",
      "int(x)+frac(x)+round(x)+sign(x)",
      "sinh(x)/cosh(x)+coth(x)",
      "x<1 and x>-1 or not x=0 xor x<>2",
      "x^2+y^2-9",
      "sin x",
      "(x+1",
      "1E500*x",
  };
  int number = 0;
  // Seeds are named formula0 to formula10, in the order of the array.
  for (const char* formula : formulas) WriteSeed(folder, "formula" + std::to_string(number++), formula);
}

}  // namespace

// A settings file holding a toolbar layout as the bar framework writes it.
void WriteBarLayoutSeeds(const std::filesystem::path& folder) {
  const std::string key = "K Software\\Curvella\\Toolbars\n";
  std::string layout =
      "CurvellaSettings 1\nK \nK Software\nK Software\\Curvella\n" + key +
      "I LargeIcons=0\nI MenuAnimations=0\nI ShowHint=1\nI ShowShortCutInHint=0\nI BarCount=2\n";
  const char* bars[][2] = {{"0", "Main Menu"}, {"1", "Tools"}};
  for (const auto& bar : bars) {
    layout += "K Software\\Curvella\\Toolbars\\Bar" + std::string(bar[0]) + "\n";
    layout += "S Caption=" + std::string(bar[1]) +
              "\nI DockedDockingStyle=2\nI DockedLeft=0\nI DockedTop=0\nI OneOnRow=0\nI Row=" + bar[0] +
              "\nI FloatLeft=10\nI FloatTop=10\nI FloatClientWidth=80\nI FloatClientHeight=30\n"
              "I DockingStyle=2\nI Visible=1\nI ItemLinkCount=1\n";
    layout += "K Software\\Curvella\\Toolbars\\Bar" + std::string(bar[0]) + "\\ItemLink0\n";
    // Bar 0 links FileMenu and bar 1 links Open, which are the items the toolbar fuzz target
    // creates.
    layout += std::string("S ItemName=") + (bar[0][0] == '0' ? "FileMenu" : "Open") +
              "\nI BeginGroup=0\nB UserDefine=05\nS UserCaption=Mine\nI UserPaintStyle=1\nI Visible=1\n"
              "I UseCount=3\nI RecentIndex=0\n";
  }
  // The FileMenu sub item gets one stored link, to Open.
  layout += "K Software\\Curvella\\Toolbars\\SubItem_FileMenu\nI ItemLinkCount=1\n";
  layout +=
      "K Software\\Curvella\\Toolbars\\SubItem_FileMenu\\ItemLink0\nS ItemName=Open\nI BeginGroup=1\n"
      "B UserDefine=00\n";
  WriteSeed(folder, "layout", layout);
}

int main(int argc, char** argv) {
  // Exactly one argument is required; anything else prints usage and exits with 2.
  if (argc != 2) {
    std::cerr << "usage: " << argv[0] << " <corpus folder>\n";
    return 2;
  }
  const std::filesystem::path root = argv[1];
  // The subfolder names give one corpus folder per fuzz target.
  WriteCurrentSeeds(root / "DocFile");
  WriteOldSeeds(root / "OldFormat");
  WriteTableSeeds(root / "TableText");
  WriteDockSeeds(root / "DkTree");
  WriteBarLayoutSeeds(root / "BarLayout");
  WriteFormulaSeeds(root / "Formula");
  return gRefused ? 1 : 0;
}
