// What the calculus tools ask of the main window, and the helpers their dialogs share.
#include "calculus/ToolServices.h"

#include "document/GraphListServices.h"
#include "document/GraphManager.h"
#include "document/StatusServices.h"
#include "document/Utilities.h"
#include "platform/Clipboard.h"
#include "platform/Paths.h"

namespace {

// Not owned, and null until the shell calls SetToolServices; each accessor below tests it before
// use, so every tool helper works without a shell and then finds no document.
TToolServices* gToolServices = nullptr;
// Empty by default, and then CopyTextToClipboard falls back to WriteSystemClipboard; tests install
// a writer that returns false to make the copy fail.
TClipboardTextWriter gClipboardWriter;

// The system clipboard: the text is put there and read back.
bool WriteSystemClipboard(const std::string& text) {
  try {
    Clipboard()->SetAsText(text);
    // Reading the text back confirms that the clipboard took it; a mismatch or any thrown
    // std::exception counts as failure.
    return Clipboard()->AsText() == text;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

TToolServices* ToolServices() {
  return gToolServices;
}

void SetToolServices(TToolServices* services) {
  gToolServices = services;
}

TGraphManager* ActiveToolManager() {
  return gToolServices ? gToolServices->ActiveManager() : nullptr;
}

int CurrentGraphIndex() {
  const TGraphManager* manager = ActiveToolManager();
  const TGraphListServices* shell = GraphListServices();
  if (!manager || !shell) return -1;
  const int index = shell->GraphListIndex();
  // The shell's index may be left over from another document, so it is checked against this one:
  // an index of 5 with 3 graphs gives -1.
  return index >= 0 && index < manager->GraphCount() ? index : -1;
}

void TMainWindowProgress::Begin() {
  if (TStatusServices* shell = StatusServices()) shell->SetHourglassCursor(true);
}

void TMainWindowProgress::End() {
  if (TStatusServices* shell = StatusServices()) shell->SetHourglassCursor(false);
}

void TMainWindowProgress::Progress(int percent) {
  (void)percent;
  if (TStatusServices* shell = StatusServices()) shell->Update();
}

bool TMainWindowProgress::EscapePressed() {
  return ::EscapePressed();
}

TGraphRecord MakeToolGraphRecord(int kind, const TDocPropsRecord& settings) {
  TGraphRecord record;
  record.Style() = settings.NewGraphStyle;
  record.Kind = kind;
  // The kind is set first so that CopyKindDefaults sees the record with its kind.
  CopyKindDefaults(record, settings);
  return record;
}

bool GraphLimitReached() {
  const TGraphManager* manager = ActiveToolManager();
  // GraphCount() + 1 > MaxGraphCount holds from 30 graphs on: with 29 the sum is 30 and one more
  // may be added.
  return manager && manager->GraphCount() + 1 > MaxGraphCount;
}

bool AddGraphAndCheck(TGraphRecord& record) {
  TToolServices* services = ToolServices();
  if (!services || !services->ActiveManager()) return false;
  // AddGraph returns nothing, so success is read from the graph count before and after the call.
  const int before = services->ActiveManager()->GraphCount();
  services->AddGraph(record);
  // The document may have closed meanwhile; then nothing was added to it.
  const TGraphManager* after = services->ActiveManager();
  return after && after->GraphCount() != before;
}

std::vector<std::string> FunctionFormulas(const TGraphManager* manager) {
  std::vector<std::string> formulas;
  if (!manager) return formulas;
  for (int i = 0; i < manager->GraphCount(); ++i) {
    const TGraph* graph = manager->GetGraph(i);
    // Empty graphs and every other kind are skipped, so the list indices do not match graph
    // indices.
    if (graph->Record().Kind == gkYFromX && !graph->IsEmpty())
      formulas.push_back(graph->Record().YFromX.Formula);
  }
  return formulas;
}

std::vector<std::string> GraphDescriptions(const TGraphManager* manager) {
  std::vector<std::string> descriptions;
  if (!manager) return descriptions;
  for (int i = 0; i < manager->GraphCount(); ++i)
    descriptions.push_back(manager->GetGraph(i)->GetDescription());
  return descriptions;
}

std::vector<int> TableGraphIndices(const TGraphManager* manager) {
  std::vector<int> indices;
  if (!manager) return indices;
  for (int i = 0; i < manager->GraphCount(); ++i)
    if (manager->GetGraph(i)->Record().Kind == gkTable) indices.push_back(i);
  return indices;
}

int CurrentTableEntry(const TGraphManager* manager, int currentIndex) {
  const std::vector<int> indices = TableGraphIndices(manager);
  for (std::size_t entry = 0; entry < indices.size(); ++entry)
    if (indices[entry] == currentIndex) return static_cast<int>(entry);
  // Also 0 when the document has no table graphs at all.
  return 0;
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  // Every line, the last included, ends in CR LF; no lines give an empty text.
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

std::string PadColumns(const std::vector<std::string>& texts, const std::vector<int>& widths) {
  std::string line;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    line += texts[i];
    // Widths count characters: UTF-8 continuation bytes take no place of their own.
    std::size_t characters = 0;
    for (const char c : texts[i])
      if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++characters;
    // Texts beyond the widths list get width 0 and no padding; a text longer than its width is
    // kept whole. With width 19, "abc" gets 16 blanks, and a two-byte "é" counts as one character.
    const std::size_t width = i < widths.size() ? static_cast<std::size_t>(widths[i]) : 0;
    if (characters < width) line.append(width - characters, ' ');
  }
  return line;
}

bool WriteToolTextFile(const std::string& fileName, const std::string& text) {
  if (platform::WriteFileAtomically(fileName, text)) return true;
  // Without status services the failure is silent and only the false result reports it.
  if (TStatusServices* shell = StatusServices()) shell->ShowWarning(FileWriteErrorText);
  return false;
}

bool CopyTextToClipboard(const std::string& text) {
  if (gClipboardWriter ? gClipboardWriter(text) : WriteSystemClipboard(text)) return true;
  if (TStatusServices* shell = StatusServices()) shell->ShowWarning(CopyErrorText);
  return false;
}

void SetClipboardTextWriter(TClipboardTextWriter writer) {
  // An empty function makes CopyTextToClipboard use the system clipboard again.
  gClipboardWriter = std::move(writer);
}
