// The tab strip: an owner-painted row of tabs along the top or bottom edge of a control, which
// sizes its tabs to their captions, squeezes them evenly when space runs short, selects a tab with
// the mouse or its accelerator key, can swap tabs while the active one is dragged, and reports a drag
// that leaves the strip.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Controls.h"
#include "platform/ImgList.h"

// The widths of tabs that would take their natural widths, in the available pixels: tabs that fit
// a fair share keep their natural width and the rest share what remains equally (the first few of
// them one pixel more). Empty when there are no tabs or fewer pixels than tabs. squeezed, when
// given, tells for each tab whether it got less than its natural width.
std::vector<int> DkCalcTabWidths(const std::vector<int>& natural, int available,
                                 std::vector<bool>* squeezed = nullptr);

// The control's text up to its first line break (LF or CR): the caption the docking code shows.
std::string GetControlCaptionLine(const TControl* control);

enum TDkTabOrientation : std::uint8_t { toTop, toBottom };

using TDkTabMovedEvent = std::function<void(TObject* sender, int oldIndex, int newIndex)>;
using TDkTabChangingEvent = std::function<void(TObject* sender, int newIndex, bool& allowChange)>;
using TDkTabGetImageEvent = std::function<void(TObject* sender, int tabIndex, int& imageIndex)>;

class TDkCustomTabs;

// The captions of one strip; every change keeps the strip's active tab and picture in step.
class TDkTabItems : public TStringList {
 public:
  explicit TDkTabItems(TDkCustomTabs* tabs) : FTabs(tabs) {}

  int Add(const std::string& text) override;
  void Insert(int index, const std::string& text) override;
  void Delete(int index) override;
  void Clear() override;
  void SetStrings(int index, const std::string& text) override;

 private:
  TDkCustomTabs* FTabs;
};

class TDkCustomTabs : public TCustomControl {
 public:
  explicit TDkCustomTabs(TComponent* owner);
  ~TDkCustomTabs() override;

  TDkTabOrientation Orientation() const { return FOrientation; }
  void SetOrientation(TDkTabOrientation value);
  int LeftMargin() const { return FLeftMargin; }
  void SetLeftMargin(int value);
  int RightMargin() const { return FRightMargin; }
  void SetRightMargin(int value);
  // Space on each side of a caption; negative values become 0.
  int TabMargin() const { return FTabMargin; }
  void SetTabMargin(int value);
  TColor BackTextColor() const { return FBackTextColor; }
  void SetBackTextColor(TColor value);
  TColor BackColor() const { return FBackColor; }
  void SetBackColor(TColor value);
  bool TabHidden() const { return FTabHidden; }
  void SetTabHidden(bool value);
  // Images shown before the captions (OnGetImageIndex chooses them); the strip follows the list's
  // changes and forgets it when it is freed.
  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* value);

  TDkTabItems& Tabs() { return *FTabs; }
  // Copies the captions; the active tab becomes the first (none without tabs).
  void SetTabs(const TStrings& list);
  // The active tab; -1 for none. Setting it asks CanChange first; an index outside -1 .. count - 1
  // raises EStringListError and changes nothing.
  int TabIndex() const { return FTabIndex; }
  void SetTabIndex(int value);
  int TabHeight() const { return FTabHeight; }

  // While on, a drag of the active tab swaps it with the tab under the mouse, hit-tested against
  // the tab widths taken when it was switched on (taken again whenever the active tab changes).
  bool AutoMove() const { return FMoveWidths.has_value(); }
  void SetAutoMove(bool value);

  // The tab under a client point, or -1 (also before the window exists).
  int IndexOfTabAt(TPoint point);
  // The client rectangle of a tab; empty outside the list or while the strip is hidden.
  TRect GetTabRect(int index);
  // The widths of the tabs in the strip as it is now (see DkCalcTabWidths).
  std::vector<int> CalcTabWidths(std::vector<bool>* squeezed = nullptr);
  // The strip's part of the client area, and the row the tabs lie in.
  TRect StripArea() const;
  TRect TabRow() const;

  TDkTabMovedEvent OnMoved;
  TDkTabChangingEvent OnChanging;
  TNotifyEvent OnTabDrag;
  TDkTabGetImageEvent OnGetImageIndex;

  void Dispatch(TMessage& message) override;

 protected:
  // The colour of the brush that paints the active tab: the control's own colour.
  virtual TColor GetTabBrush();
  virtual bool TabEnabled(int index);
  // The image of a tab: -1 (none), or what OnGetImageIndex says.
  virtual int GetImageIndex(int index);
  virtual void DoMoved(int oldIndex, int newIndex);
  virtual void DoTabDrag();
  // Whether the active tab may become index: OnChanging when assigned, else TabEnabled.
  virtual bool CanChange(int index);

  void CreateParams(TCreateParams& params) override;
  void AdjustClientRect(TRect& rect) override;
  void Paint() override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  bool DialogChar(char32_t key) override;
  void FontChanged() override;
  void Notification(TComponent* component, TOperation operation) override;

  // The height of the tabs from the font: the height of "A" + 5, then + 3.
  void UpdateTabHeight();
  bool MouseDownOnTab() const { return FMouseDownOnTab; }

 private:
  friend class TDkTabItems;

  // Tab count changed to count; at k tabs (the first added or the last removed) the client area
  // changes too.
  void TabsChanged(int k);
  void RetakeMoveWidths();
  std::vector<int> NaturalWidths();
  int TabAtPos(TPoint point, const std::vector<int>& widths) const;
  void DrawTab(TCanvas& canvas, const TRect& rect, int index, bool active);
  bool ShowsStrip() const;
  void RepaintStrip();

  TDkTabOrientation FOrientation = toTop;
  int FLeftMargin = 5;
  int FRightMargin = 5;
  int FTabMargin = 4;
  std::unique_ptr<TDkTabItems> FTabs;
  int FTabIndex = -1;
  int FTabHeight = 0;
  TColor FBackTextColor = clBtnHighlight;
  TColor FBackColor = clBtnShadow;
  std::optional<std::vector<int>> FMoveWidths;
  bool FMouseDownOnTab = false;
  bool FTabHidden = false;
  TCustomImageList* FImages = nullptr;
  std::unique_ptr<TChangeLink> FImageLink;
};

// The tab strip as a component of forms.
class TDkTabs : public TDkCustomTabs {
 public:
  using TDkCustomTabs::TDkCustomTabs;
};
