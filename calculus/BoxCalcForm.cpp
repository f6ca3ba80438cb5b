// The box calculator's form.
#include "calculus/BoxCalcForm.h"

#include <string>
#include <string_view>

#include "platform/KeyCodes.h"
#include "platform/SysUtils.h"

namespace {

// The characters of a UTF-8 text (the memo counts its caret in characters).
int CodePoints(std::string_view text) {
  int count = 0;
  for (const char c : text)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  return count;
}

}  // namespace

TDockSiteInfoProc& BoxCalcSiteInfo() {
  static TDockSiteInfoProc proc;
  return proc;
}

TBoxCalcForm::TBoxCalcForm(TComponent* owner) : TForm(owner) {
  SetName("BoxCalcForm");
  SetCaption("Calculator");
  SetBorderStyle(bsSizeToolWin);
  SetFormStyle(fsStayOnTop);
  SetDragKind(dkDock);
  SetDragMode(dmAutomatic);
  SetDockSite(true);
  SetUseDockManager(true);
  SetClientSize(200, 150);
  OnGetSiteInfo = [this](TObject* sender, TControl* client, TRect& influence, TPoint pos, bool& canDock) {
    FormGetSiteInfo(sender, client, influence, pos, canDock);
  };
  CalcMemo = new TMemo(this);
  CalcMemo->SetName("CalcMemo");
  CalcMemo->SetParent(this);
  CalcMemo->SetAlign(alClient);
  CalcMemo->SetScrollBars(ssVertical);
  CalcMemo->SetWordWrap(false);
  CalcMemo->Clear();
  CalcMemo->OnKeyDown = [this](TObject* sender, std::uint16_t& key, TShiftState shift) {
    CalcMemoKeyDown(sender, key, shift);
  };
}

void TBoxCalcForm::CalcMemoKeyDown(TObject* /*sender*/, std::uint16_t& key, TShiftState /*shift*/) {
  if (key != VK_RETURN) return;
  // The caret's line: lines are counted in characters, each line break as one.
  TStrings& lines = CalcMemo->Lines();
  const int caret = CalcMemo->SelStart();
  int line = 0;
  int start = 0;
  for (; line < lines.Count(); ++line) {
    const int end = start + CodePoints(lines.Strings(line));
    if (caret <= end) break;
    start = end + 1;
  }
  if (line >= lines.Count()) return;
  const std::string result = BoxCalcLineResult(lines.Strings(line));
  if (result.empty()) return;
  lines.Insert(line + 1, result);
  // The caret goes to the end of the result, so that the memo's own new line follows it.
  int position = 0;
  for (int i = 0; i <= line + 1; ++i) position += CodePoints(lines.Strings(i)) + 1;
  CalcMemo->SetSelStart(position - 1);
}

void TBoxCalcForm::FormGetSiteInfo(TObject* /*sender*/, TControl* /*dockClient*/, TRect& /*influenceRect*/,
                                   TPoint mousePos, bool& canDock) {
  if (BoxCalcSiteInfo()) BoxCalcSiteInfo()(this, mousePos, canDock);
}
