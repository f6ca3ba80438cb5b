// The glyphs of the glyph tool buttons: state images, shared image lists,
// layout and drawing.
#include "controls/ButtonGlyph.h"

#include <algorithm>

#include "platform/Forms.h"
#include "platform/TextDraw.h"

namespace {

// Created by the first TButtonGlyph, or by CreateButtonGlyph, and reset by a glyph's destructor
// once it holds no lists.
std::unique_ptr<TGlyphCache> gGlyphCache;

// Both Add paths raise this for an image smaller than the list's cell size.
[[noreturn]] void ImageSizeError() {
  throw EInvalidOperation("Invalid image size");
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TGlyphList

TGlyphList::TGlyphList(int width, int height) : TCustomImageList(nullptr) {
  // Every image of a list has this one size; a different size needs another list from TGlyphCache.
  SetSize(width, height);
}

int TGlyphList::AllocateSlot(TBitmap& image, TBitmap* mask) {
  // Larger images are accepted. A new slot takes only their top-left Width by Height part, while a
  // reused slot passes the whole image to Replace.
  if (image.Width() < Width() || image.Height() < Height()) ImageSizeError();
  // FUsed[i] tracks image list index i. The lowest slot freed by Delete is filled before the list
  // grows.
  const auto freeSlot = std::find(FUsed.begin(), FUsed.end(), false);
  int index;
  if (freeSlot == FUsed.end()) {
    // A new slot at the end: the image list holds exactly one image per slot.
    TBitmap cell(Width(), Height());
    // Only the top-left cell is copied. For example, a 17 by 17 list given a 34 by 17 image takes
    // columns 0 to 16.
    cell.Canvas().CopyRect(TRect{0, 0, Width(), Height()}, image.Canvas(), TRect{0, 0, Width(), Height()});
    TBitmap* cellMask = nullptr;
    // maskCell is declared outside the if so that cellMask still points at a live bitmap when Add
    // is called.
    TBitmap maskCell(Width(), Height());
    if (mask) {
      maskCell.Canvas().CopyRect(TRect{0, 0, Width(), Height()}, mask->Canvas(),
                                 TRect{0, 0, Width(), Height()});
      cellMask = &maskCell;
    }
    index = TCustomImageList::Add(cell, cellMask);
    // A negative index from the image list is reported as a size error, and FUsed is left
    // unchanged.
    if (index < 0) ImageSizeError();
    FUsed.push_back(true);
  } else {
    index = static_cast<int>(freeSlot - FUsed.begin());
    // The reused slot is replaced in place, so the index and its FUsed entry stay aligned.
    if (!Replace(index, image, mask)) throw EInvalidOperation("Unable to replace image");
    FUsed[static_cast<std::size_t>(index)] = true;
  }
  // FCount grows on both paths. ReturnList relies on it to see when a list is unused.
  ++FCount;
  return index;
}

int TGlyphList::Add(TBitmap& image, TBitmap* mask) {
  return AllocateSlot(image, mask);
}

int TGlyphList::AddMasked(TBitmap& image, TColor maskColor) {
  if (image.Width() < Width() || image.Height() < Height()) ImageSizeError();
  // The mask of the colour, white where transparent.
  const TColor key = ColorToRGB(maskColor);
  TBitmap mask(Width(), Height());
  for (int y = 0; y < Height(); ++y)
    for (int x = 0; x < Width(); ++x)
      mask.Canvas().SetPixels(x, y, image.Canvas().Pixels(x, y) == key ? clWhite : clBlack);
  return AllocateSlot(image, &mask);
}

void TGlyphList::Delete(int index) {
  // Out-of-range or already free indexes are ignored, so deleting twice lowers FCount only once.
  if (index < 0 || index >= static_cast<int>(FUsed.size()) || !FUsed[static_cast<std::size_t>(index)]) return;
  // The image stays in the list and is only marked free; the next Add overwrites it.
  FUsed[static_cast<std::size_t>(index)] = false;
  --FCount;
}

// ---------------------------------------------------------------------------------------------
// TGlyphCache

TGlyphCache::~TGlyphCache() = default;

TGlyphList* TGlyphCache::GetList(int width, int height) {
  // The search runs from the newest list, and GetList only adds a list when none of that size
  // exists, so one list per size is kept.
  for (auto list = FLists.rbegin(); list != FLists.rend(); ++list) {
    if ((*list)->Width() == width && (*list)->Height() == height) return list->get();
  }
  FLists.push_back(std::make_unique<TGlyphList>(width, height));
  return FLists.back().get();
}

void TGlyphCache::ReturnList(TGlyphList* list) {
  // A list still holding images is kept. Erasing destroys the list through its unique_ptr, which
  // is why Invalidate clears FGlyphList right after calling this.
  if (!list || list->Count() != 0) return;
  std::erase_if(FLists, [list](const std::unique_ptr<TGlyphList>& entry) { return entry.get() == list; });
}

TGlyphCache* GlyphCache() {
  return gGlyphCache.get();
}

// ---------------------------------------------------------------------------------------------
// TButtonGlyph

TColor BitmapTransparentColor(TBitmap& bitmap) {
  if (bitmap.Empty()) return clWhite;
  // The transparent colour is taken from the bottom-left pixel.
  return bitmap.Canvas().Pixels(0, bitmap.Height() - 1);
}

TButtonGlyph::TButtonGlyph() {
  // A value of -1 means no image has been made for that state yet.
  FIndexes.fill(-1);
  if (!gGlyphCache) gGlyphCache = std::make_unique<TGlyphCache>();
  // Edits made through Glyph() re-read the transparent colour and drop the images made so far.
  FOriginal.OnChange = [this](TObject*) { GlyphChanged(); };
}

TButtonGlyph::~TButtonGlyph() {
  // The handler is detached first, so the bitmap's change event no longer reaches this glyph while
  // it is taken apart.
  FOriginal.OnChange = nullptr;
  Invalidate();
  // The cache is freed with its last list. A later glyph creates a new one.
  if (gGlyphCache && gGlyphCache->Empty()) gGlyphCache.reset();
}

void TButtonGlyph::Invalidate() {
  // Each image made is freed in the shared list, and then the list is handed back; it is destroyed
  // only when no other button still uses it.
  for (int& index : FIndexes) {
    if (index != -1 && FGlyphList) FGlyphList->Delete(index);
    index = -1;
  }
  if (gGlyphCache) gGlyphCache->ReturnList(FGlyphList);
  FGlyphList = nullptr;
}

void TButtonGlyph::GlyphChanged() {
  FTransparentColor = BitmapTransparentColor(FOriginal);
  Invalidate();
  if (OnChange) OnChange(this);
}

void TButtonGlyph::SetGlyph(TBitmap* value) {
  Invalidate();
  FOriginal.Assign(value);
  if (value && value->Height() > 0) {
    FTransparentColor = BitmapTransparentColor(*value);
    // For example, 80 by 16 gives 5 glyphs and 96 by 16 gives 6, which becomes 1. 40 by 16 leaves
    // NumGlyphs as it was. A zero width gives 0, which SetNumGlyphs ignores.
    if (value->Width() % value->Height() == 0) {
      int glyphs = value->Width() / value->Height();
      if (glyphs > 5) glyphs = 1;
      SetNumGlyphs(glyphs);
    }
  }
}

void TButtonGlyph::SetNumGlyphs(TStripNumGlyphs value) {
  // Zero is ignored, and an unchanged value causes no repaint.
  if (value == 0 || value == FNumGlyphs) return;
  Invalidate();
  FNumGlyphs = value;
  if (OnChange) OnChange(this);
}

void TButtonGlyph::SetOldDisabledStyle(bool value) {
  if (value == FOldDisabledStyle) return;
  FOldDisabledStyle = value;
  Invalidate();
  if (OnChange) OnChange(this);
}

int TButtonGlyph::CreateButtonGlyph(TStripButtonState state) {
  // A state past the bitmap's glyphs uses the up image. For example, with 2 glyphs bsDown (2)
  // becomes bsUp. bsDisabled is exempt because with one glyph it is made by embossing.
  if (state != bsDisabled && static_cast<int>(state) >= FNumGlyphs) state = bsUp;
  // This is a reference, so assigning slot below records the index in FIndexes.
  int& slot = FIndexes[state];
  if (slot != -1) return slot;
  if (FOriginal.Width() == 0 || FOriginal.Height() == 0) return -1;

  // One spare pixel each way for the embossed shadow of the disabled image.
  const int iWidth = FOriginal.Width() / FNumGlyphs + 1;
  const int iHeight = FOriginal.Height() + 1;
  if (!FGlyphList) {
    if (!gGlyphCache) gGlyphCache = std::make_unique<TGlyphCache>();
    // The list is chosen for the first image made, and every state of this glyph shares it.
    FGlyphList = gGlyphCache->GetList(iWidth, iHeight);
  }
  // After the clamp above, only bsDisabled can reach a cell past the glyphs; with one glyph it
  // reads cell 0.
  const int cellNumber = static_cast<int>(state) >= FNumGlyphs ? 0 : static_cast<int>(state);
  // A glyph is iWidth - 1 wide. For example, a 16-pixel glyph in cell 2 covers x from 32 to 48.
  const TRect cell{cellNumber * (iWidth - 1), 0, cellNumber * (iWidth - 1) + iWidth - 1, iHeight - 1};
  const TRect top{0, 0, iWidth - 1, iHeight - 1};
  const TRect whole{0, 0, iWidth, iHeight};
  TCanvas& source = FOriginal.Canvas();

  TBitmap work(iWidth, iHeight);
  TCanvas& canvas = work.Canvas();
  if (state != bsDisabled) {
    // The spare column and row are filled with the transparent colour, so the mask hides them.
    canvas.FillColor(whole, FTransparentColor);
    canvas.CopyRect(top, source, cell);
    slot = FGlyphList->AddMasked(work, FTransparentColor);
  } else if (FNumGlyphs == 1) {
    // The shape of the glyph, embossed: highlight one pixel right and down,
    // shadow in place.
    std::vector<bool> shape(static_cast<std::size_t>(iWidth) * static_cast<std::size_t>(iHeight), false);
    // The old style reads only the iWidth - 1 by iHeight - 1 top-left cell and counts every
    // non-white pixel as shape.
    if (FOldDisabledStyle) {
      // Every pixel of the top-left cell that is not white.
      for (int y = 0; y < iHeight - 1; ++y)
        for (int x = 0; x < iWidth - 1; ++x)
          shape[static_cast<std::size_t>(y * iWidth + x)] = ColorToRGB(source.Pixels(x, y)) != clWhite;
    } else {
      canvas.CopyRect(whole, source, cell);
      const TColor transparent = ColorToRGB(FTransparentColor);
      for (int y = 0; y < iHeight; ++y) {
        for (int x = 0; x < iWidth; ++x) {
          const TColor pixel = canvas.Pixels(x, y);
          // Transparent, white and silver pixels are background; everything else is embossed.
          shape[static_cast<std::size_t>(y * iWidth + x)] =
              pixel != transparent && pixel != clWhite && pixel != clSilver;
        }
      }
    }
    canvas.FillColor(whole, clBtnFace);
    const int extent = FOldDisabledStyle ? 1 : 0;  // the old style paints iWidth - 1 by iHeight - 1
    for (int y = 0; y < iHeight - extent; ++y)
      for (int x = 0; x < iWidth - extent; ++x)
        if (shape[static_cast<std::size_t>(y * iWidth + x)]) canvas.SetPixels(x + 1, y + 1, clBtnHighlight);
    for (int y = 0; y < iHeight - extent; ++y)
      for (int x = 0; x < iWidth - extent; ++x)
        if (shape[static_cast<std::size_t>(y * iWidth + x)]) canvas.SetPixels(x, y, clBtnShadow);
    // Everything left in clBtnFace is masked out.
    slot = FGlyphList->AddMasked(work, clBtnFace);
  } else {
    // The bitmap's second glyph is the disabled look: white and grey take the
    // system's colours.
    canvas.FillColor(whole, FTransparentColor);
    canvas.CopyRect(top, source, cell);
    const TColor transparent = ColorToRGB(FTransparentColor);
    // The mask is built from each pixel before it is recoloured, so a white transparent background
    // stays masked even after it turns into highlight. For this reason Add is used with this mask
    // rather than AddMasked.
    TBitmap mask(iWidth, iHeight);
    for (int y = 0; y < iHeight; ++y) {
      for (int x = 0; x < iWidth; ++x) {
        const TColor pixel = canvas.Pixels(x, y);
        mask.Canvas().SetPixels(x, y, pixel == transparent ? clWhite : clBlack);
        if (pixel == clWhite)
          canvas.SetPixels(x, y, clBtnHighlight);
        else if (pixel == clGray)
          canvas.SetPixels(x, y, clBtnShadow);
      }
    }
    slot = FGlyphList->Add(work, &mask);
  }
  return slot;
}

TButtonLayoutResult TButtonGlyph::CalcButtonLayout(TCanvas& canvas, const TRect& client, TPoint offset,
                                                   bool drawGlyph, bool drawCaption,
                                                   const std::string& caption, bool wordWrap,
                                                   TButtonLayout layout, int margin, int spacing,
                                                   bool dropArrow) {
  const TPoint clientSize{client.Width(), client.Height()};
  TPoint glyphSize;
  // glyphSize is one glyph cell, without the spare pixel. For example, 64 by 16 with 4 glyphs
  // gives 16 by 16.
  if (drawGlyph && !FOriginal.Empty()) glyphSize = TPoint{FOriginal.Width() / FNumGlyphs, FOriginal.Height()};
  // The arrow's 9 by 3 box matches DrawDropArrow's triangle, which spans x + 4 to x + 8 and y to y
  // + 2.
  const TPoint arrowSize = dropArrow ? TPoint{9, 3} : TPoint{0, 0};
  const bool hasGlyph = glyphSize.X != 0 && glyphSize.Y != 0;
  // Top and bottom layouts fall back to left when there is no glyph.
  if ((layout == blGlyphTop || layout == blGlyphBottom) && !hasGlyph) layout = blGlyphLeft;
  const bool horizontal = layout == blGlyphLeft || layout == blGlyphRight;

  TRect textBounds;
  if (drawCaption && !caption.empty()) {
    // DT_CALCRECT sizes the text within this width, starting from zero height.
    textBounds = TRect{0, 0, clientSize.X - (horizontal ? arrowSize.X : 0), 0};
    unsigned format = DT_CALCRECT;
    if (wordWrap) {
      format |= DT_WORDBREAK;
      if (horizontal && glyphSize.X != 0) textBounds.Right -= glyphSize.X + (spacing == -1 ? 4 : spacing);
      int wrapMargin = 4;
      if (horizontal && glyphSize.X != 0) wrapMargin = margin != -1 ? margin : spacing != -1 ? spacing : 4;
      // For example, client 100, glyph 16 and margin and spacing -1 give 100 - 16 - 4 - 2 * 4 =
      // 72.
      textBounds.Right -= 2 * wrapMargin;
    }
    DrawText(canvas, caption, textBounds, format);
  }
  const TPoint textSize{textBounds.Width(), textBounds.Height()};

  TPoint glyphPos, textPos, arrowPos;
  if (horizontal) {
    // The +1 rounds up. For example, client 23 and glyph 16 give (23 - 16 + 1) / 2 = 4.
    glyphPos.Y = (clientSize.Y - glyphSize.Y + 1) / 2;
    textPos.Y = (clientSize.Y - textSize.Y + 1) / 2;
  } else {
    glyphPos.X = (clientSize.X - glyphSize.X - arrowSize.X + 1) / 2;
    textPos.X = (clientSize.X - textSize.X + 1) / 2;
    arrowPos.X = glyphSize.X != 0 ? glyphPos.X + glyphSize.X : textPos.X + textSize.X;
  }

  // Spacing only separates glyph from text; with either missing it is 0, even when -1 was given.
  if (textSize.X == 0 || glyphSize.X == 0) spacing = 0;

  // With margin -1 and a spacing, the content is centred. With both -1, the leftover is split
  // three ways into margin, spacing and margin. For example, client 75, glyph 16 and text 30 give
  // (75 - 46) / 3 = 9 for each.
  if (margin == -1) {
    if (spacing != -1) {
      const TPoint total{glyphSize.X + spacing + textSize.X + arrowSize.X,
                         glyphSize.Y + spacing + textSize.Y};
      margin = horizontal ? (clientSize.X - total.X + 1) / 2 : (clientSize.Y - total.Y + 1) / 2;
    } else {
      const TPoint total{glyphSize.X + textSize.X + arrowSize.X, glyphSize.Y + textSize.Y};
      margin = horizontal ? (clientSize.X - total.X) / 3 : (clientSize.Y - total.Y) / 3;
      spacing = margin;
    }
  } else if (spacing == -1) {
    const TPoint total{clientSize.X - (margin + glyphSize.X + arrowSize.X),
                       clientSize.Y - (margin + glyphSize.Y)};
    // For example, client 75, margin 4, glyph 16 and text 30 give (55 - 30) / 2 = 12.
    spacing = horizontal ? (total.X - textSize.X) / 2 : (total.Y - textSize.Y) / 2;
  }

  switch (layout) {
    case blGlyphLeft:
      glyphPos.X = margin;
      textPos.X = glyphPos.X + glyphSize.X + spacing;
      arrowPos.X = textPos.X + textSize.X;
      break;
    case blGlyphRight:
      // The arrow sits at the right margin, the glyph left of it and the text left of the glyph.
      arrowPos.X = clientSize.X - margin - arrowSize.X;
      glyphPos.X = arrowPos.X - glyphSize.X;
      textPos.X = glyphPos.X - spacing - textSize.X;
      break;
    case blGlyphTop:
      glyphPos.Y = margin;
      textPos.Y = glyphPos.Y + glyphSize.Y + spacing;
      break;
    case blGlyphBottom:
      glyphPos.Y = clientSize.Y - margin - glyphSize.Y;
      textPos.Y = glyphPos.Y - spacing - textSize.Y;
      break;
  }
  // The arrow is centred on the glyph, or on the text when there is no glyph. For example, glyph
  // height 16 puts it at glyphPos.Y + 6.
  arrowPos.Y = glyphSize.Y != 0 ? glyphPos.Y + (glyphSize.Y - arrowSize.Y) / 2
                                : textPos.Y + (textSize.Y - arrowSize.Y) / 2;

  // Positions are worked out relative to client, then moved to its origin plus the press offset.
  const TPoint shift{client.Left + offset.X, client.Top + offset.Y};
  TButtonLayoutResult result;
  result.GlyphPos = TPoint{glyphPos.X + shift.X, glyphPos.Y + shift.Y};
  result.ArrowPos = TPoint{arrowPos.X + shift.X, arrowPos.Y + shift.Y};
  result.TextBounds = TRect{textPos.X + shift.X, textPos.Y + shift.Y, textPos.X + shift.X + textSize.X,
                            textPos.Y + shift.Y + textSize.Y};
  return result;
}

void TButtonGlyph::DrawButtonGlyph(TCanvas& canvas, TPoint pos, TStripButtonState state, bool transparent) {
  if (FOriginal.Width() == 0 || FOriginal.Height() == 0) return;
  const int index = CreateButtonGlyph(state);
  if (index < 0 || !FGlyphList) return;
  // bsExclusive and transparent drawing keep whatever already lies under the glyph.
  if (!transparent && state != bsExclusive) {
    // Drawn on a button-face background instead of what lies below.
    canvas.FillColor(TRect{pos.X, pos.Y, pos.X + FGlyphList->Width(), pos.Y + FGlyphList->Height()},
                     clBtnFace);
  }
  FGlyphList->Draw(canvas, pos.X, pos.Y, index);
}

void TButtonGlyph::DrawButtonText(TCanvas& canvas, const std::string& caption, TRect textBounds,
                                  TStripButtonState state, bool wordWrap) {
  const unsigned format =
      wordWrap ? DT_CENTER | DT_VCENTER | DT_WORDBREAK : DT_CENTER | DT_VCENTER | DT_SINGLELINE;
  // A transparent background means only the text strokes are drawn over the button face.
  canvas.SetBkMode(bkTransparent);
  if (state == bsDisabled) {
    const TColor saved = canvas.Font().Color();
    // Disabled text is embossed like the glyph: highlight one pixel down-right, then shadow in
    // place. The font colour is restored afterwards.
    TRect lighter{textBounds.Left + 1, textBounds.Top + 1, textBounds.Right + 1, textBounds.Bottom + 1};
    canvas.Font().SetColor(clBtnHighlight);
    DrawText(canvas, caption, lighter, format);
    canvas.Font().SetColor(clBtnShadow);
    DrawText(canvas, caption, textBounds, format);
    canvas.Font().SetColor(saved);
  } else {
    DrawText(canvas, caption, textBounds, format);
  }
}

TRect TButtonGlyph::Draw(TCanvas& canvas, const TRect& client, TPoint offset, bool drawGlyph,
                         bool drawCaption, const std::string& caption, bool wordWrap, TButtonLayout layout,
                         int margin, int spacing, bool dropArrow, TStripButtonState state, bool transparent) {
  // The text bounds are returned even when the caption is not drawn.
  const TButtonLayoutResult layoutResult = CalcButtonLayout(
      canvas, client, offset, drawGlyph, drawCaption, caption, wordWrap, layout, margin, spacing, dropArrow);
  if (drawGlyph) DrawButtonGlyph(canvas, layoutResult.GlyphPos, state, transparent);
  if (drawCaption) DrawButtonText(canvas, caption, layoutResult.TextBounds, state, wordWrap);
  if (dropArrow) DrawDropArrow(canvas, state != bsDisabled, layoutResult.ArrowPos.X, layoutResult.ArrowPos.Y);
  return layoutResult.TextBounds;
}

void DrawDropArrow(TCanvas& canvas, bool enabled, int x, int y) {
  // Pen and brush are saved and restored, so the caller's canvas settings survive.
  const TPenData savedPen = canvas.Pen().Data();
  const TBrushData savedBrush = canvas.Brush().Data();
  const auto triangle = [&canvas](int left, int top, TColor color) {
    canvas.Pen().SetData(TPenData{color, 1, psSolid, pmCopy, pcRound});
    canvas.Brush().SetData(TBrushData{color, bsSolid});
    // The triangle points down and is 5 pixels wide and 3 high, inside the 9 by 3 arrow box of
    // CalcButtonLayout.
    const TPoint points[3] = {{left + 4, top}, {left + 8, top}, {left + 6, top + 2}};
    canvas.Polygon(points);
  };
  if (enabled) {
    triangle(x, y, canvas.Font().Color());
  } else {
    // The highlight copy is offset by one pixel, then the shadow is drawn over it.
    triangle(x + 1, y + 1, clBtnHighlight);
    triangle(x, y, clBtnShadow);
  }
  canvas.Pen().SetData(savedPen);
  canvas.Brush().SetData(savedBrush);
}
