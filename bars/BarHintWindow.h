// The tooltip window of bar items, the hint timing shared by all managers, the toolbars popup (the
// menu of bar names with check marks) and the customizing popup (the context menu of one link while
// the bars are customized).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "bars/BarSubMenuControl.h"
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

// The context menu of one item link while customizing: Reset, Delete, Name, the four paint styles,
// Begin a Group, and in design mode Visible and Most recently used. It works as an ordinary menu
// although its manager customizes.
class TBarCustomizingPopup : public TBarSubMenuControl {
 public:
  // The commands by index; each command item's Tag is its index.
  enum TCommand : int {
    cmdReset,
    cmdDelete,
    cmdName,
    cmdDefaultStyle,
    cmdTextOnlyAlways,
    cmdTextOnlyInMenus,
    cmdImageAndText,
    cmdBeginGroup,
    cmdVisible,
    cmdMostRecentlyUsed
  };

  explicit TBarCustomizingPopup(TBarManager* manager);
  ~TBarCustomizingPopup() override;

  TBarItemLinks& Links() { return *FLinks; }
  // The command item of the index, or nullptr when this popup has no such command.
  TBarItem* Command(int index) const;
  int CommandCount() const { return static_cast<int>(FCommands.size()); }
  // The link the commands act on (nullptr once it is gone).
  TBarItemLink* Link() const { return FLink; }
  // Takes the link: the name entry shows its caption, the commands its state.
  void SetupForLink(TBarItemLink* link);

  bool IsCustomizing() const override { return false; }

 protected:
  bool OwnsItemLinks() const override { return true; }

 private:
  void CommandClick(TObject* sender);
  void NameChange(TObject* sender);

  std::unique_ptr<TBarItemLinks> FLinks;
  std::vector<TBarItem*> FCommands;
  TGuardedPtr<TBarItemLink> FLink;
};

// The customizing popup that is open, or nullptr.
TBarCustomizingPopup* OpenCustomizingPopup();
// Opens the customizing popup of the manager for the link at the screen point (a previous one closes).
void ShowCustomizingPopup(TBarManager* manager, TBarItemLink* link, TPoint point);
