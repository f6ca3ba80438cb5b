// The tooltip window of bar items, the hint timing shared by all managers, and the toolbars popup
// (the menu of bar names with check marks).
#pragma once

#include <string>

#include "bars/Bars.h"
#include "platform/Controls.h"

class TBarHintWindow : public TCustomControl {
 public:
  explicit TBarHintWindow(TComponent* owner);

  // Shows the text at the screen point for the manager (its font, or the status font with
  // UseSystemFont), inside the work area: moved left to end at its right edge, above the point
  // (its top 50 pixels above) when it would pass the bottom.
  virtual void ActivateHint(TPoint point, const std::string& text, TBarManager* manager);
  void HideHint();
  bool HintShowing() const;

 protected:
  void CreateParams(TCreateParams& params) override;
  void Paint() override;
  void Dispatch(TMessage& message) override;
};

// The shared hint window (made with the first manager, freed with the last), or nullptr.
TBarHintWindow* BarHintWindow();
void FreeBarHintWindow();
// A manager goes: its pending or shown hint goes with it.
void BarHintManagerGone(TBarManager* manager);

// The hint timing of the framework.
constexpr unsigned kBarHintPause = 1000;
constexpr unsigned kBarHintHide = 10000;
constexpr unsigned kBarHintRecent = 400;

// Opens the toolbars popup of the manager at the screen point (nothing when no bar may be listed).
void ShowToolbarsPopup(TBarManager* manager, TPoint point);
