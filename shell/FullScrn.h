// The full-screen view of the active document: a window without a frame over the whole screen that
// the document paints itself into, until a double click, Esc or F5.
#pragma once

#include "platform/Forms.h"

class TGraphManager;

class TFullScreenForm : public TForm {
 public:
  explicit TFullScreenForm(TComponent* owner);

  // The document shown (not owned); nothing is painted without one.
  TGraphManager* Manager = nullptr;

  void FormActivate(TObject* sender);
  // Paints the document laid out for this window, then gives it back its own window.
  void FormPaint(TObject* sender);
  void FormDblClick(TObject* sender);
  void FormKeyDown(TObject* sender, std::uint16_t& key, TShiftState shift);
};
