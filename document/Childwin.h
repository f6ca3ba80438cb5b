// The document window: a multiple-document child window that owns one document, paints it, asks
// whether to save it when it closes, and turns the mouse into the document's interactive operations
// (a new label, a label dragged with an outline, a zoom band, the pop-up menus) and the cursor
// coordinates of the status bar.
#pragma once

#include <memory>
#include <string>

#include "document/GraphManager.h"
#include "platform/Forms.h"

// The main window's private message that a document window posts when the last document window goes:
// the graph lists are refreshed then.
constexpr UINT WM_REFRESHGRAPHLIST = 1524;

// Equal texts, fonts, background colours, transparency and positions.
bool SameAnnotationRecords(const TAnnotationRecord& a, const TAnnotationRecord& b);

class TMDIChild : public TForm, public TDocumentWindow {
 public:
  // A window of the main window's frame with a new document holding CurrentDocProps; its caption
  // joins the window list.
  explicit TMDIChild(TComponent* owner);
  ~TMDIChild() override;

  // The document; null once the window has decided to close.
  TGraphManager* Manager() const { return FManager.get(); }
  // Set once the window has decided to close: nothing is painted then and no handler touches the
  // document.
  bool Closing() const override { return FClosing; }
  // Set while a repaint of the whole window is awaited under a visible cross-hair.
  bool PaintOnce() const { return FPaintOnce; }
  void SetPaintOnce(bool value) { FPaintOnce = value; }

  // ---- Handlers ----

  void FormCreate(TObject* sender);
  // Asks "Save changes to %s?" for a modified document: Cancel, or a save that did not happen, keeps
  // the window; otherwise the document is freed and the window with it.
  void FormClose(TObject* sender, TCloseAction& action);
  void FormDestroy(TObject* sender);
  // Paints the document; under a visible cross-hair only whole-window repaints, so that the inverted
  // pixels are never painted over a partly repainted picture.
  void FormPaint(TObject* sender);
  void FormResize(TObject* sender);
  void FormMouseMove(TObject* sender, TShiftState shift, int x, int y);
  void FormMouseDown(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
  void FormMouseUp(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
  void FormDblClick(TObject* sender);
  // Shift+F10 or the context-menu key: the document pop-up menu at the window's corner.
  void FormContextPopup(TObject* sender, TPoint mousePos, bool& handled);
  void FormDeactivate(TObject* sender);
  // Before the label pop-up menu opens: its transparency item shows the label's flag.
  void AnnotationPopupMenuPopup(TObject* sender);
  // The label pop-up menu's items, on the label under the last press.
  void AnnDeleteItemClick(TObject* sender);
  void AnnTransparentItemClick(TObject* sender);
  void AnnPropertiesItemClick(TObject* sender);
  // Removes a drawn zoom band and a drawn drag frame, ending the selection and the drag.
  void EraseRubberBands();
  // Asks for a new label in the label properties dialog and places it at the pixel; true when one was
  // added.
  bool NewLabel(int x, int y);

  // ---- What the document needs of its window ----

  TCanvas* WindowCanvas() override { return &Canvas(); }
  TRect ClientRect() const override { return TForm::ClientRect(); }
  void InvalidateRect(const TRect& rect) override { TForm::InvalidateRect(rect); }
  void Invalidate() override { TForm::Invalidate(); }
  void SetCaption(const std::string& caption) override { TForm::SetCaption(caption); }

  void Dispatch(TMessage& message) override;

 private:
  // The activation of a window of the frame: the active document's settings become CurrentDocProps.
  void WMMDIActivate(TMessage& message);
  // The label under the last press when it still belongs to the document, else null.
  TAnnotation* CurrentLabel() const;
  bool InPlot(int x, int y) const;
  // Brings this window to the front when another document window is the active one.
  void ActivateIfInactive();
  // Draws an inverting dotted outline; drawing it again restores the picture.
  void DrawInvertedFrame(const TRect& rect);
  void DrawZoomBand();
  void DrawDragFrame();

  std::unique_ptr<TGraphManager> FManager;
  bool FClosing = false;
  bool FPaintOnce = false;
};
