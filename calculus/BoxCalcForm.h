// The box calculator: a scratch pad whose lines are evaluated when Enter is pressed on them. The
// form is a dock client and a dock site, so it can sit beside other panels or float.
#pragma once

#include <cstdint>
#include <functional>

#include "calculus/BoxCalc.h"
#include "platform/Forms.h"
#include "platform/StdCtrls.h"

// The docking manager's decision whether a client may be dropped on a dock site at a screen point;
// the program start installs it (the docking controls lie above this folder). Without it the
// answer stays as it is.
using TDockSiteInfoProc = std::function<void(TWinControl* site, TPoint mousePos, bool& canDock)>;
TDockSiteInfoProc& BoxCalcSiteInfo();

class TBoxCalcForm : public TForm {
 public:
  explicit TBoxCalcForm(TComponent* owner);

  TMemo* CalcMemo = nullptr;

  // Enter evaluates the caret's line and puts the result below it; the key goes on to the memo,
  // whose new line then follows the result.
  void CalcMemoKeyDown(TObject* sender, std::uint16_t& key, TShiftState shift);
  void FormGetSiteInfo(TObject* sender, TControl* dockClient, TRect& influenceRect, TPoint mousePos,
                       bool& canDock);
};
