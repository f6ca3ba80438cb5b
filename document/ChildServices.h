// What a document window asks of the main window: the mouse modes and the zoom band it shares with
// every document window, the zoom, the graph list, the window list, the pop-up menus and the label
// properties dialog. The shell installs an implementation at start.
#pragma once

#include <string>

#include "document/Records.h"
#include "platform/Types.h"

class TMDIChild;

// The zoom band, held by the main window for all document windows: a band is being selected, it is
// drawn on the screen, where it started and its drawn corner (client pixels of the window).
struct TZoomBand {
  bool Selecting = false;
  bool Drawn = false;
  TPoint Start;
  TPoint Corner;
};

// The main window's actions whose checked state a document window reads or sets: the new-label mode,
// the zoom-interval mode, and the transparency shown in the label pop-up menu.
enum class TChildAction { Annotation, SelectInterval, AnnTransparent };

class TChildServices {
 public:
  virtual ~TChildServices() = default;

  // Every service does nothing (no menu, no dialog, nothing checked) unless the shell overrides it.

  virtual TZoomBand& ZoomBand() { return FZoomBand; }
  // Set while the main window opens a file: activating a document window then leaves
  // CurrentDocProps alone.
  virtual bool OpeningFile() const { return false; }
  virtual bool ActionChecked(TChildAction action) const {
    (void)action;
    return false;
  }
  virtual void SetActionChecked(TChildAction action, bool checked) { (void)action, (void)checked; }

  // Zooms the active document to the rectangle of two opposite corners (client pixels); a view that
  // fails the interval checks is refused with its message and nothing changes.
  virtual void ZoomToRect(int x1, int y1, int x2, int y2) { (void)x1, (void)y1, (void)x2, (void)y2; }
  // Rebuilds the graph selector and the Graph List window from the active document.
  virtual void RefreshGraphList() {}
  // The Window menu's list of open document windows.
  virtual void AddWindowListItem(const std::string& caption, TMDIChild* child) { (void)caption, (void)child; }
  virtual void DeleteWindowListItem(TMDIChild* child) { (void)child; }

  // Shows the label pop-up menu (label properties, transparent, delete; translated) with its top-left
  // corner at the screen point and runs it until it closes. Its items call AnnPropertiesItemClick,
  // AnnTransparentItemClick and AnnDeleteItemClick of the active document window.
  virtual void PopupAnnotationMenu(TPoint screen) { (void)screen; }
  // The same with the document pop-up menu.
  virtual void PopupDocumentMenu(TPoint screen) { (void)screen; }

  // The label properties dialog: created, captioned (its own caption when caption is empty),
  // translated, loaded with the record and shown modally, then freed. True when the user accepted;
  // the record then holds what the user set.
  virtual bool EditAnnotation(const std::string& caption, TAnnotationRecord& record) {
    (void)caption, (void)record;
    return false;
  }

 private:
  TZoomBand FZoomBand;
};

// The installed services, or ones that do nothing (with a zoom band of their own) when none are.
TChildServices& ChildServices();
// Installs the services (not owned); null goes back to the ones that do nothing.
void SetChildServices(TChildServices* services);
