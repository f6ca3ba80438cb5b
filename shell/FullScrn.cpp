// The full-screen view of the active document.
#include "shell/FullScrn.h"

#include "document/GraphManager.h"
#include "document/Utilities.h"
#include "platform/KeyCodes.h"
#include "shell/PictureOutput.h"

TFullScreenForm::TFullScreenForm(TComponent* owner) : TForm(owner) {
  SetName("FullScreenForm");
  SetBorderStyle(bsNone);
  SetBorderIcons(biSystemMenu);
  SetPosition(poScreenCenter);
  SetKeyPreview(true);
  SetClientSize(640, 480);
  OnActivate = [this](TObject* sender) { FormActivate(sender); };
  OnPaint = [this](TObject* sender) { FormPaint(sender); };
  OnDblClick = [this](TObject* sender) { FormDblClick(sender); };
  OnKeyDown = [this](TObject* sender, std::uint16_t& key, TShiftState shift) {
    FormKeyDown(sender, key, shift);
  };
}

void TFullScreenForm::FormActivate(TObject* /*sender*/) {
  const bool animation = GetMinMaxAnimation();
  SetMinMaxAnimation(false);
  SetWindowState(wsMaximized);
  SetMinMaxAnimation(animation);
}

void TFullScreenForm::FormPaint(TObject* /*sender*/) {
  if (!Manager) return;
  // The document's canvas and rectangle point here only while it paints: the window it belongs to
  // gets them back also when painting fails.
  const TOutputRedirect redirect(*Manager, &Canvas(), ClientRect());
  Manager->Paint();
}

void TFullScreenForm::FormDblClick(TObject* /*sender*/) {
  Close();
}

void TFullScreenForm::FormKeyDown(TObject* /*sender*/, std::uint16_t& key, TShiftState /*shift*/) {
  if (key == VK_ESCAPE || key == VK_F5) {
    key = 0;
    Close();
  }
}
