// Large buttons: toolbar buttons with big images, a hot image under the mouse, and their caption
// beside, above or below the image. In menus they are ordinary buttons.
#pragma once

#include <memory>

#include "bars/BarItem.h"
#include "bars/BarItemControl.h"

class TCustomImageList;

enum TBarGlyphLayout : std::uint8_t { glLeft, glRight, glTop, glBottom };

class TBarLargeButton : public TBarButton {
 public:
  explicit TBarLargeButton(TComponent* owner);
  ~TBarLargeButton() override;

  // Images other than the hot one are drawn in grey tones.
  bool AutoGrayScale() const { return FAutoGrayScale; }
  void SetAutoGrayScale(bool value);
  TBarGlyphLayout GlyphLayout() const { return FGlyphLayout; }
  void SetGlyphLayout(TBarGlyphLayout value);
  // A fixed size in toolbars; 0 sizes the button by its image and caption. Negative values are
  // ignored.
  int Height() const { return FHeight; }
  void SetHeight(int value);
  int Width() const { return FWidth; }
  void SetWidth(int value);
  // Shown while the button is hot; the bitmap's own changes are reported with HotGlyphModified.
  TBitmap& HotGlyph() { return *FHotGlyph; }
  const TBitmap& HotGlyph() const { return *FHotGlyph; }
  void SetHotGlyph(const TBitmap* value) { FHotGlyph->Assign(value); }
  int HotImageIndex() const { return FHotImageIndex; }
  void SetHotImageIndex(int value);
  TBitmap& LargeGlyph() { return *FLargeGlyph; }
  const TBitmap& LargeGlyph() const { return *FLargeGlyph; }
  void SetLargeGlyph(const TBitmap* value) { FLargeGlyph->Assign(value); }
  int LargeImageIndex() const { return FLargeImageIndex; }
  void SetLargeImageIndex(int value);
  // The caption shows in toolbars.
  bool ShowCaption() const { return FShowCaption; }
  void SetShowCaption(bool value);

  // An index counts when the manager's list exists and holds it.
  bool HotImageValid() const;
  bool LargeImageValid() const;

  bool UsesHotImages() const override { return FHotImageIndex > -1; }
  bool UsesLargeImages() const override { return FLargeImageIndex > -1; }
  void HotGlyphChanged() override;
  void LargeGlyphChanged() override;
  // On a bar the caption is usable only while it shows.
  bool CaptionUsable(const TBarItemLink* link) const override;

 private:
  template <class F>
  void ForEachControl(F f);

  bool FAutoGrayScale = true;
  TBarGlyphLayout FGlyphLayout = glTop;
  int FHeight = 0;
  std::unique_ptr<TBitmap> FHotGlyph;
  int FHotImageIndex = -1;
  std::unique_ptr<TBitmap> FLargeGlyph;
  int FLargeImageIndex = -1;
  bool FShowCaption = true;
  int FWidth = 0;
};

// The control of large buttons; it differs from the button control only in toolbar windows.
class TBarLargeButtonControl : public TBarButtonControl {
 public:
  explicit TBarLargeButtonControl(TBarItemLink* link);

  // ---- the item's notifications
  virtual void GlyphLayoutChanged();
  virtual void HeightChanged();
  virtual void HotImageChanged();
  virtual void LargeImageChanged();
  virtual void ShowCaptionChanged();
  virtual void WidthChanged();

  int GetArrowWidth() const override;
  int GetHeight() const override;
  int GetWidth() const override;
  int Height() const override;
  int Width() const override;
  void Draw(TCanvas& canvas, const TRect& rect, TBarDrawKind kind) override;

  // The image drawn (and measured) for the hot or the normal state: a bitmap, or an image of a list;
  // Size is 0 x 0 when the button has none.
  struct TImage {
    const TBitmap* Glyph = nullptr;
    TCustomImageList* List = nullptr;
    int Index = -1;
    TSize Size;
  };
  TImage ChooseImage(bool hot) const;

 private:
  TBarLargeButton* LargeButton() const;
  bool ShowsCaption() const;
  // The image turned with the caption in a rotated toolbar.
  bool Turned() const;
  void RebuildInToolbar();
  void ImageChanged();
};
