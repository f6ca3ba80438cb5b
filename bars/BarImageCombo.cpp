// Combos whose entries carry an image.
#include "bars/BarImageCombo.h"

#include <algorithm>

#include "bars/BarItemLinks.h"
#include "platform/ImgList.h"

// ---------------------------------------------------------------------------------------------
// TBarImageCombo

TBarImageCombo::TBarImageCombo(TComponent* owner)
    : TBarCombo(owner), FImagesLink(std::make_unique<TChangeLink>()) {
  // The combo starts with the editor off; SetShowEditor also repaints any controls that already
  // exist.
  SetShowEditor(false);
  // A change inside the image list rebuilds the controls so that their sizes are measured again,
  // except while the item is still loading.
  FImagesLink->OnChange = [this](TObject*) {
    if (!IsLoading()) RebuildControls();
  };
}

TBarImageCombo::~TBarImageCombo() {
  // The change link is taken off the image list before it is freed with this item.
  if (FImages) FImages->UnRegisterChanges(FImagesLink.get());
}

void TBarImageCombo::SetImages(TCustomImageList* value) {
  // When the helper reports that nothing changed, no rebuild is done.
  if (!SetImageListField(FImages, value, FImagesLink.get(), this)) return;
  if (!IsLoading()) RebuildControls();
}

void TBarImageCombo::Notification(TComponent* component, TOperation operation) {
  TBarCombo::Notification(component, operation);
  // When the image list is freed, the pointer is dropped and the controls rebuild, so drawing and
  // measuring go back to the plain combo behaviour.
  if (operation == opRemove && component == FImages) {
    FImages = nullptr;
    RebuildControls();
  }
}

int TBarImageCombo::ImageIndexes(int index) const {
  // An index outside the stored vector returns -1, the same value as "no image", so entries that
  // were never given an image draw without one.
  if (index < 0 || index >= static_cast<int>(FImageIndexes.size())) return -1;
  return FImageIndexes[static_cast<std::size_t>(index)];
}

void TBarImageCombo::SetImageIndexes(int index, int value) {
  if (index < 0) return;
  // Growing the vector fills the gap with -1: setting index 3 on an empty vector gives [-1, -1,
  // -1, value].
  if (index >= static_cast<int>(FImageIndexes.size()))
    FImageIndexes.resize(static_cast<std::size_t>(index) + 1, -1);
  FImageIndexes[static_cast<std::size_t>(index)] = value;
  // Only the selected entry shows in the controls, so only a change to that entry needs a repaint.
  if (index == ItemIndex()) RepaintControls();
}

void TBarImageCombo::SetShowText(bool value) {
  if (value == FShowText) return;
  FShowText = value;
  RepaintControls();
}

void TBarImageCombo::DrawItem(int index, const TRect& rect, TOwnerDrawState state) {
  // An OnDrawItem handler or a missing image list leaves all drawing to the plain combo.
  if (OnDrawItem || !FImages) {
    TBarCombo::DrawItem(index, rect, state);
    return;
  }
  TCanvas& canvas = *GetCanvas();
  canvas.FillRect(rect);
  // With text shown, the image sits at the left edge plus 1; without text it is centred, e.g. a
  // rect from 0 to 40 with 16-pixel images gives x = 12.
  const int x = FShowText ? rect.Left + 1 : (rect.Left + rect.Right - FImages->Width()) / 2;
  const int y = (rect.Top + rect.Bottom - FImages->Height()) / 2;
  const int image = ImageIndexes(index);
  // Index -1, a negative image or an image past the list's count draws no image.
  const bool drawn = index != -1 && image >= 0 && image < FImages->Count();
  if (drawn) FImages->Draw(canvas, x, y, image);
  if (FShowText) {
    const std::string text = index >= 0 && index < EntryCount() ? EntryText(index) : Text();
    // Room for the image is also kept while a link is being edited, even if no image was drawn.
    const int textX = drawn || EditingLink() ? x + FImages->Width() + 2 : x + 2;
    canvas.SetBkMode(bkTransparent);
    // "0" is measured when the text is empty, so vertical centring still gets a real line height.
    canvas.TextOut(textX, (rect.Top + rect.Bottom - canvas.TextHeight(text.empty() ? "0" : text)) / 2, text);
    canvas.SetBkMode(bkOpaque);
  }
  if (state & odFocused) DrawFocusRect(canvas, rect);
}

void TBarImageCombo::MeasureItem(int index, int& height) {
  TBarCombo::MeasureItem(index, height);
  // Unless a handler measures, a row is at least the image height plus 2.
  if (!OnMeasureItem && FImages) height = std::max(height, FImages->Height() + 2);
}

void TBarImageCombo::MeasureItemWidth(int index, int& width) {
  int inherited = 0;
  TBarCombo::MeasureItemWidth(index, inherited);
  width = inherited;
  // With images the width is the image width plus 2, plus the text width only when text is shown.
  if (FImages) width = FImages->Width() + 2 + (FShowText ? inherited : 0);
}

int TBarImageComboControl::GetDefaultHeight() const {
  const int height = TBarComboControl::GetDefaultHeight();
  const auto* item = dynamic_cast<const TBarImageCombo*>(Item());
  // Rotated toolbars and combos without images keep the base height; otherwise the control is at
  // least the image height plus 6.
  if (InRotatedToolbar() || !item || !item->Images()) return height;
  return std::max(height, item->Images()->Height() + 6);
}
