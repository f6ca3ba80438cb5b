// Page controls with their tab sheets, progress bars and status bars.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Controls.h"

class TPageControl;

// A page of a page control; its caption is the tab's text.
class TTabSheet : public TWinControl {
 public:
  explicit TTabSheet(TComponent* owner);
  ~TTabSheet() override;

  TPageControl* PageControl() const { return FPageControl; }
  void SetPageControl(TPageControl* value);
  // The page's place among the pages.
  int PageIndex() const;
  void SetPageIndex(int value);
  // A hidden tab's page cannot be shown.
  bool TabVisible() const { return FTabVisible; }
  void SetTabVisible(bool value);
  // The tab's place among the visible tabs (-1 when its tab is hidden).
  int TabIndex() const;
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int value) { FImageIndex = value; }

  TNotifyEvent OnShow;
  TNotifyEvent OnHide;

  void Dispatch(TMessage& message) override;

 private:
  friend class TPageControl;
  TPageControl* FPageControl = nullptr;
  bool FTabVisible = true;
  int FImageIndex = -1;
};

using TTabChangingEvent = std::function<void(TObject* sender, bool& allowChange)>;

// Pages behind tabs: one page shows at a time. Clicking a tab asks OnChanging, then shows its page
// and raises OnChange; setting ActivePage from the program raises neither.
class TPageControl : public TCustomControl {
 public:
  explicit TPageControl(TComponent* owner);
  ~TPageControl() override;

  int PageCount() const { return static_cast<int>(FPages.size()); }
  TTabSheet* Pages(int index) const;
  TTabSheet* ActivePage() const { return FActivePage; }
  void SetActivePage(TTabSheet* page);
  int ActivePageIndex() const;
  void SetActivePageIndex(int value);
  // The index of the active page's tab among the visible tabs.
  int TabIndex() const;
  // The next (or previous) page with a visible tab after the current one.
  TTabSheet* FindNextPage(TTabSheet* current, bool goForward, bool checkTabVisible) const;
  void SelectNextPage(bool goForward);
  // The rectangle of a visible tab (by its place among the visible tabs) in client coordinates;
  // empty without a window.
  TRect TabRect(int index) const;

  TNotifyEvent OnChange;
  TTabChangingEvent OnChanging;

  void Dispatch(TMessage& message) override;

 protected:
  void WindowCreated() override;
  void AdjustClientRect(TRect& rect) override;
  void Paint() override;
  virtual bool CanChange();
  virtual void Change();

 private:
  friend class TTabSheet;
  void InsertPage(TTabSheet* page);
  void RemovePage(TTabSheet* page);
  void UpdateTabs();
  void PlaceTabBar();
  int TabBarHeight() const;
  TTabSheet* PageOfTab(int tab) const;

  std::vector<TTabSheet*> FPages;
  TTabSheet* FActivePage = nullptr;
  bool FUpdating = false;
};

// A bar that fills as Position goes from Min to Max.
class TProgressBar : public TWinControl {
 public:
  explicit TProgressBar(TComponent* owner);

  int Min() const { return FMin; }
  void SetMin(int value);
  int Max() const { return FMax; }
  void SetMax(int value);
  int Position() const { return FPosition; }
  void SetPosition(int value);
  int Step() const { return FStep; }
  void SetStep(int value) { FStep = value; }
  void StepIt() { SetPosition(FPosition + FStep); }
  void StepBy(int delta) { SetPosition(FPosition + delta); }

 protected:
  void WindowCreated() override;

 private:
  void Apply();
  int FMin = 0;
  int FMax = 100;
  int FPosition = 0;
  int FStep = 10;
};

// ---------------------------------------------------------------------------------------------
// Status bar

// A bar along the bottom of its parent that shows one text: with SimplePanel, SimpleText in a sunken
// panel across the bar, cut with "..." when it is too long, and a size grip at the right end when
// SizeGrip is set and the form can be resized; a drag of the grip sizes the form from its bottom right
// corner.
class TStatusBar : public TCustomControl {
 public:
  explicit TStatusBar(TComponent* owner);

  bool SimplePanel() const { return FSimplePanel; }
  void SetSimplePanel(bool value);
  const std::string& SimpleText() const { return FSimpleText; }
  void SetSimpleText(const std::string& value);
  bool SizeGrip() const { return FSizeGrip; }
  void SetSizeGrip(bool value);

 protected:
  void Paint() override;
  void Dispatch(TMessage& message) override;

 private:
  bool ShowsGrip() const;

  bool FSimplePanel = false;
  std::string FSimpleText;
  bool FSizeGrip = true;
};
