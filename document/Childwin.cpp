// The document window.
#include "document/Childwin.h"

#include <cmath>
#include <cstdlib>

#include "document/ChildServices.h"
#include "document/NumberText.h"
#include "localization/ExtUnit.h"
#include "localization/TransUnit.h"
#include "platform/SysUtils.h"

namespace {

// The question before a modified document's window closes: mrYes, mrNo or mrCancel.
int AskSaveChanges(const std::string& caption) {
  // Returns the button the user pressed as mrYes, mrNo or mrCancel.
  return ExtMessageDlg(Format(TranslateString("Save changes to %s?"), {caption}), mtConfirmation,
                       {mbYes, mbNo, mbCancel}, 0);
}

// The cursor coordinate of an axis: to a thousandth of the view's width with a constant number of
// decimals, or the power of the base on a logarithmic axis.
std::string CoordinateText(Extended v, Extended min, Extended max, bool log, Extended base) {
  // On a logarithmic axis v is the exponent, so the shown value is base^v, computed as exp(v * ln
  // base).
  if (log) return FormatNumber(std::exp(v * std::log(base)));
  return FormatNumberByRangeEx(v, max - min, std::fabs(max) + std::fabs(min));
}

int Clamp(int v, int low, int high) {
  return v < low ? low : (v > high ? high : v);
}

}  // namespace

// Used after the label dialog so that accepting it without a change adds no undo step and no
// repaint.
bool SameAnnotationRecords(const TAnnotationRecord& a, const TAnnotationRecord& b) {
  return a.Text == b.Text && a.Font == b.Font && a.BackgroundColor == b.BackgroundColor &&
         a.Transparent == b.Transparent && a.X == b.X && a.Y == b.Y;
}

// Each form event is wired to its member handler through a lambda that captures this.
TMDIChild::TMDIChild(TComponent* owner) : TForm(owner) {
  SetFormStyle(fsMDIChild);
  SetCaption("MDI Child");
  SetBounds(Left(), Top(), 429, 215);
  SetPosition(poDefault);
  Font().SetName("System");
  Font().SetHeight(-13);
  SetColor(clBtnFace);
  OnCreate = [this](TObject* sender) { FormCreate(sender); };
  OnClose = [this](TObject* sender, TCloseAction& action) { FormClose(sender, action); };
  OnDestroy = [this](TObject* sender) { FormDestroy(sender); };
  OnPaint = [this](TObject* sender) { FormPaint(sender); };
  OnResize = [this](TObject* sender) { FormResize(sender); };
  OnMouseMove = [this](TObject* sender, TShiftState shift, int x, int y) {
    FormMouseMove(sender, shift, x, y);
  };
  OnMouseDown = [this](TObject* sender, TMouseButton button, TShiftState shift, int x, int y) {
    FormMouseDown(sender, button, shift, x, y);
  };
  OnMouseUp = [this](TObject* sender, TMouseButton button, TShiftState shift, int x, int y) {
    FormMouseUp(sender, button, shift, x, y);
  };
  OnDblClick = [this](TObject* sender) { FormDblClick(sender); };
  OnContextPopup = [this](TObject* sender, TPoint mousePos, bool& handled) {
    FormContextPopup(sender, mousePos, handled);
  };
  OnDeactivate = [this](TObject* sender) { FormDeactivate(sender); };
}

TMDIChild::~TMDIChild() = default;

void TMDIChild::FormCreate(TObject* /*sender*/) {
  FClosing = false;
  // The new document starts from the current global settings in CurrentDocProps.
  FManager = std::make_unique<TGraphManager>(CurrentDocProps, this);
  ChildServices().AddWindowListItem(Caption(), this);
}

// The second pass through FormClose, once FClosing is set, frees the window without asking again.
void TMDIChild::FormClose(TObject* /*sender*/, TCloseAction& action) {
  if (FClosing) {
    action = caFree;
    return;
  }
  if (FManager && FManager->Modified()) {
    // The question runs a modal loop in which this window may be destroyed; self turns null then,
    // and nothing more of the window is touched.
    TGuardedPtr<TMDIChild> self(this);
    const int answer = AskSaveChanges(Caption());
    if (!self) return;
    // A manager reset while the question was shown is treated like Cancel.
    if (answer == mrCancel || !FManager) {
      action = caNone;
      return;
    }
    if (answer == mrYes) {
      const bool saved = FManager->Save();
      if (!self) return;
      // A save that fails or is refused keeps the window open.
      if (!saved) {
        action = caNone;
        return;
      }
    }
  }
  // The bands go while the document and the window still exist; the shared zoom band must not stay
  // selecting for a window that is gone.
  EraseRubberBands();
  // FClosing is set before the manager goes, so CurrentLabel, EraseRubberBands and NewLabel see
  // the window as closing.
  FClosing = true;
  FManager.reset();
  action = caFree;
}

void TMDIChild::FormDestroy(TObject* /*sender*/) {
  ChildServices().DeleteWindowListItem(this);
  TCustomForm* frame = Application ? Application->MainForm() : nullptr;
  // The graph list is refreshed through a posted message only when no other document window
  // remains, so it runs after this window is gone.
  if (!frame || frame == this || !frame->HandleAllocated()) return;
  for (int i = 0; i < frame->MDIChildCount(); ++i) {
    TCustomForm* child = frame->MDIChildren(i);
    if (child != this && dynamic_cast<TMDIChild*>(child)) return;
  }
  PostMessage(frame->Handle(), WM_REFRESHGRAPHLIST);
}

void TMDIChild::FormPaint(TObject* /*sender*/) {
  if (!FManager) return;
  // While the trace pointer is shown, a paint message first only invalidates the window and sets
  // FPaintOnce, and the next one paints and clears it.
  if (!FManager->TracePointer().Visible()) {
    FManager->Paint();
  } else if (!FPaintOnce) {
    FPaintOnce = true;
    Invalidate();
  } else {
    FManager->Paint();
    FPaintOnce = false;
  }
}

void TMDIChild::FormResize(TObject* /*sender*/) {
  Invalidate();
  // A minimized window clears its hint so the status bar shows no stale coordinates.
  if (WindowState() == wsMinimized) SetHint("");
}

bool TMDIChild::InPlot(int x, int y) const {
  const TRect plot = FManager->GetPlotRect();
  // The edges are included, matching the clamping of the bands to the plot.
  return x >= plot.Left && x <= plot.Right && y >= plot.Top && y <= plot.Bottom;
}

void TMDIChild::FormMouseMove(TObject* /*sender*/, TShiftState /*shift*/, int x, int y) {
  if (!FManager) return;
  TChildServices& services = ChildServices();
  const TRect plot = FManager->GetPlotRect();
  const bool inside = InPlot(x, y);

  // Cursor coordinates for the status bar.
  if (inside) {
    const TDocPropsRecord& s = FManager->Settings();
    SetHint(CoordinateText(FManager->ScreenToX(x), s.MinX, s.MaxX, s.LogX != 0, s.LogBaseX) + ":" +
            CoordinateText(FManager->ScreenToY(y), s.MinY, s.MaxY, s.LogY != 0, s.LogBaseY));
  } else {
    SetHint("");
  }

  // The zoom band follows the mouse inside the plot, once it is more than 5 pixels away both ways.
  TZoomBand& band = services.ZoomBand();
  // Example: a band started at (100, 100) with the mouse at (104, 150) is not drawn, since 4 is
  // not more than 5. The frames are drawn inverted, so drawing the old one again erases it before
  // the new one is drawn.
  if (band.Selecting) {
    const TPoint corner{Clamp(x, plot.Left, plot.Right), Clamp(y, plot.Top, plot.Bottom)};
    if (std::abs(corner.X - band.Start.X) > 5 && std::abs(corner.Y - band.Start.Y) > 5 &&
        !(band.Drawn && band.Corner == corner)) {
      if (band.Drawn) DrawZoomBand();
      band.Corner = corner;
      DrawZoomBand();
      band.Drawn = true;
    }
  }

  // The outline of a dragged label follows the mouse, its top-left corner inside the plot.
  TLabelDrag& drag = FManager->LabelDrag();
  if (drag.Dragging) {
    const TPoint frame{Clamp(x - drag.Offset.X, plot.Left, plot.Right),
                       Clamp(y - drag.Offset.Y, plot.Top, plot.Bottom)};
    // The frame appears only once the label has moved from its start, or is already shown; it is
    // redrawn only when its corner changes.
    if ((drag.FrameDrawn || frame != drag.Start) && !(drag.FrameDrawn && drag.Frame == frame)) {
      if (drag.FrameDrawn) DrawDragFrame();
      drag.Frame = frame;
      DrawDragFrame();
      drag.FrameDrawn = true;
    }
  }

  // FormMouseDown reads this cursor to decide whether a press makes a new label.
  if (!inside) {
    SetCursor(crDefault);
  } else if (services.ActionChecked(TChildAction::Annotation)) {
    SetCursor(crIBeam);
  } else if (services.ActionChecked(TChildAction::SelectInterval)) {
    SetCursor(crCross);
  } else {
    SetCursor(crDefault);
  }
}

void TMDIChild::FormMouseDown(TObject* sender, TMouseButton button, TShiftState shift, int x, int y) {
  // The move handler runs first so that the cursor and hint match the press point.
  FormMouseMove(sender, shift, x, y);
  // The press of a double click is left to FormDblClick.
  if (!FManager || shift.Contains(ssDouble)) return;
  TChildServices& services = ChildServices();
  if (button == mbLeft) {
    if (Cursor() == crIBeam) {
      TGuardedPtr<TMDIChild> self(this);
      // The new-label mode stays on when the dialog is cancelled.
      if (NewLabel(x, y) && self) services.SetActionChecked(TChildAction::Annotation, false);
      return;
    }
    TZoomBand& band = services.ZoomBand();
    if (!band.Selecting && services.ActionChecked(TChildAction::SelectInterval) && InPlot(x, y)) {
      band.Start = TPoint{x, y};
      band.Selecting = true;
      band.Drawn = false;
      return;
    }
    TLabelDrag& drag = FManager->LabelDrag();
    // Current is set even when no label is under the mouse, so a press on empty plot clears the
    // label that later menu items act on.
    drag.Current = FManager->AnnotationAt(x, y);
    if (TAnnotation* label = drag.Current) {
      const TRect plot = FManager->GetPlotRect();
      drag.Dragging = true;
      drag.FrameDrawn = false;
      drag.Start = TPoint{label->PixelX(plot), label->PixelY(plot)};
      drag.Size = TSize{label->TextWidth(), label->TextHeight()};
      // The offset keeps the grabbed point of the label under the mouse while it is dragged.
      drag.Offset = TPoint{x - drag.Start.X, y - drag.Start.Y};
    }
    return;
  }
  if (button != mbRight) return;
  TGuardedPtr<TMDIChild> self(this);
  ActivateIfInactive();
  if (!self || !FManager) return;
  EraseRubberBands();
  FManager->LabelDrag().Current = FManager->AnnotationAt(x, y);
  const TPoint screen = ClientToScreen(TPoint{x, y});
  if (FManager->LabelDrag().Current) {
    // The transparency check mark is set from the label before its menu is shown.
    AnnotationPopupMenuPopup(this);
    services.PopupAnnotationMenu(screen);
  } else {
    services.PopupDocumentMenu(screen);
  }
}

void TMDIChild::FormContextPopup(TObject* /*sender*/, TPoint mousePos, bool& handled) {
  handled = true;
  // The right button's press opened a menu already; the keys ask for the document's menu.
  if (mousePos.X != -1 || mousePos.Y != -1 || !FManager) return;
  EraseRubberBands();
  ChildServices().PopupDocumentMenu(ClientToScreen(ContextPopupPoint()));
}

void TMDIChild::FormMouseUp(TObject* /*sender*/, TMouseButton button, TShiftState /*shift*/, int /*x*/,
                            int /*y*/) {
  TGuardedPtr<TMDIChild> self(this);
  if (button == mbRight) ActivateIfInactive();
  if (!self) return;
  if (button != mbLeft) {
    EraseRubberBands();
    return;
  }
  TChildServices& services = ChildServices();
  TZoomBand& band = services.ZoomBand();
  if (band.Drawn && band.Selecting) {
    DrawZoomBand();
    band.Drawn = false;
    band.Selecting = false;
    // ZoomToRect may close this window, so self is checked afterwards.
    if (!FClosing) services.ZoomToRect(band.Start.X, band.Start.Y, band.Corner.X, band.Corner.Y);
    if (!self) return;
  }
  band.Selecting = false;
  if (!FManager) return;
  TLabelDrag& drag = FManager->LabelDrag();
  if (drag.Dragging && drag.FrameDrawn) {
    DrawDragFrame();
    drag.FrameDrawn = false;
    // A label dropped where it was pressed has not moved: nothing to record.
    TAnnotation* label = drag.Frame != drag.Start ? CurrentLabel() : nullptr;
    if (label) {
      // The undo step holds the record before the move; the old and the new box are both
      // invalidated.
      FManager->UndoManager().AddUndo(ukChangeLabel, &label->Record(), 0, FManager->IndexOfAnnotation(label));
      FManager->InvalidateAnnotation(label);
      label->SetPosition(drag.Frame.X, drag.Frame.Y, FManager->GetPlotRect());
      FManager->InvalidateAnnotation(label);
    }
  }
  drag.Dragging = false;
}

void TMDIChild::FormDblClick(TObject* /*sender*/) {
  if (!FManager || !CurrentLabel()) return;
  EraseRubberBands();
  AnnPropertiesItemClick(this);
}

void TMDIChild::FormDeactivate(TObject* /*sender*/) {
  // Inverted frames are erased when the window loses activation, so none is left on its canvas.
  EraseRubberBands();
}

void TMDIChild::AnnotationPopupMenuPopup(TObject* /*sender*/) {
  if (TAnnotation* label = CurrentLabel())
    ChildServices().SetActionChecked(TChildAction::AnnTransparent, label->Record().Transparent != 0);
}

void TMDIChild::AnnDeleteItemClick(TObject* /*sender*/) {
  TAnnotation* label = CurrentLabel();
  if (!label) return;
  FManager->UndoManager().AddUndo(ukDeleteLabel, &label->Record(), 0, FManager->IndexOfAnnotation(label));
  // The box is taken before the label is deleted, since the label is gone afterwards.
  const TRect box = label->GetBounds(FManager->GetPlotRect());
  FManager->DeleteAnnotation(label);
  InvalidateRect(box);
}

void TMDIChild::AnnTransparentItemClick(TObject* /*sender*/) {
  TAnnotation* label = CurrentLabel();
  if (!label) return;
  FManager->UndoManager().AddUndo(ukChangeLabel, &label->Record(), 0, FManager->IndexOfAnnotation(label));
  // Any nonzero value counts as transparent; the toggle stores only 0 or 1.
  label->Record().Transparent = label->Record().Transparent != 0 ? 0 : 1;
  FManager->InvalidateAnnotation(label);
}

void TMDIChild::AnnPropertiesItemClick(TObject* /*sender*/) {
  TAnnotation* label = CurrentLabel();
  if (!label) return;
  // The dialog edits a copy, so a cancelled dialog leaves the label as it was.
  TAnnotationRecord record = label->Record();
  TGuardedPtr<TMDIChild> self(this);
  if (!ChildServices().EditAnnotation("", record) || !self) return;
  // The window may have closed, or the label gone, while the dialog was shown.
  label = CurrentLabel();
  if (!label || SameAnnotationRecords(record, label->Record())) return;
  FManager->UndoManager().AddUndo(ukChangeLabel, &label->Record(), 0, FManager->IndexOfAnnotation(label));
  FManager->InvalidateAnnotation(label);
  label->SetRecord(record);
  FManager->InvalidateAnnotation(label);
}

void TMDIChild::EraseRubberBands() {
  // The shared zoom band is reset even while closing; only the label drag needs the manager.
  TZoomBand& band = ChildServices().ZoomBand();
  if (band.Drawn && band.Selecting) {
    DrawZoomBand();
    band.Drawn = false;
  }
  band.Selecting = false;
  if (FClosing || !FManager) return;
  TLabelDrag& drag = FManager->LabelDrag();
  if (drag.FrameDrawn && drag.Dragging) {
    DrawDragFrame();
    drag.FrameDrawn = false;
  }
  drag.Dragging = false;
}

bool TMDIChild::NewLabel(int x, int y) {
  if (FClosing || !FManager) return false;
  // A fresh label supplies the default font, background and position for the dialog.
  TAnnotation defaults;
  TAnnotationRecord record = defaults.Record();
  TGuardedPtr<TMDIChild> self(this);
  if (!ChildServices().EditAnnotation("New Label", record) || !self || !FManager) return false;
  // The undo step gets the count of labels before this one is added.
  FManager->UndoManager().AddUndo(ukAddLabel, nullptr, 0, FManager->AnnotationCount());
  TAnnotation* label = FManager->AddAnnotation(record);
  label->SetPosition(x, y, FManager->GetPlotRect());
  FManager->InvalidateAnnotation(label);
  return true;
}

void TMDIChild::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case WM_MDIACTIVATE:
      WMMDIActivate(message);
      return;
    case WM_ERASEBKGND:
      // The paint fills the background itself: nothing is erased first, so nothing flickers.
      message.Result = 1;
      return;
    default:
      TForm::Dispatch(message);
  }
}

void TMDIChild::WMMDIActivate(TMessage& message) {
  TGuardedPtr<TMDIChild> self(this);
  TForm::Dispatch(message);
  if (!self || !FManager || !HandleAllocated()) return;
  // Only the activation of this window, named by LParam, copies its settings into CurrentDocProps;
  // activations while a file is being opened are skipped.
  if (ChildServices().OpeningFile() || static_cast<HWND>(message.LParam) != Handle()) return;
  CurrentDocProps = FManager->Settings();
  Update();
  if (self) ChildServices().RefreshGraphList();
}

TAnnotation* TMDIChild::CurrentLabel() const {
  if (FClosing || !FManager) return nullptr;
  TAnnotation* label = FManager->LabelDrag().Current;
  // Current may still point to a label that has been deleted since; only a label the manager still
  // holds is returned.
  return label && FManager->IndexOfAnnotation(label) >= 0 ? label : nullptr;
}

void TMDIChild::ActivateIfInactive() {
  TCustomForm* frame = Application ? Application->MainForm() : nullptr;
  if (frame && frame->ActiveMDIChild() != this) BringToFront();
}

void TMDIChild::DrawInvertedFrame(const TRect& rect) {
  TCanvas& canvas = Canvas();
  const TPenData pen = canvas.Pen().Data();
  const TBrushData brush = canvas.Brush().Data();
  // A dotted pen in pmNot mode inverts the pixels it covers, so the same rectangle drawn twice
  // restores the canvas; the pen and brush are put back afterwards.
  canvas.Pen().SetData(TPenData{clBlack, 1, psDot, pmNot});
  canvas.Brush().SetStyle(bsClear);
  canvas.Rectangle(rect);
  canvas.Pen().SetData(pen);
  canvas.Brush().SetData(brush);
}

void TMDIChild::DrawZoomBand() {
  const TZoomBand& band = ChildServices().ZoomBand();
  DrawInvertedFrame(TRect{band.Start.X, band.Start.Y, band.Corner.X, band.Corner.Y});
}

void TMDIChild::DrawDragFrame() {
  const TLabelDrag& drag = FManager->LabelDrag();
  DrawInvertedFrame(
      TRect{drag.Frame.X, drag.Frame.Y, drag.Frame.X + drag.Size.cx, drag.Frame.Y + drag.Size.cy});
}
