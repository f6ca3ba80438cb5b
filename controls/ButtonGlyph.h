// The glyphs of the glyph tool buttons: a button's source bitmap cut into the
// images of its states (up, disabled, down, exclusive, hot), kept in image
// lists of one size shared by every button, and the layout and drawing of
// glyph, caption and drop-down arrow on a button's face.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Classes.h"
#include "platform/Graphics.h"
#include "platform/ImgList.h"
#include "platform/Types.h"

// How a button is drawn; the numbers also pick the glyph of a multi-glyph
// bitmap.
enum TStripButtonState : std::uint8_t { bsUp, bsDisabled, bsDown, bsExclusive, bsMouseIn };
constexpr int kStripButtonStateCount = 5;

enum TButtonLayout : std::uint8_t { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
enum TButtonDisplayMode : std::uint8_t { dmBoth, dmGlyphOnly, dmTextOnly };
// The number of glyphs side by side in a button's bitmap, 1 to 5.
using TStripNumGlyphs = int;

// An image list whose slots can be freed and used again: Delete only frees a
// slot, Add fills the lowest free one. Count is the number of slots in use.
class TGlyphList : public TCustomImageList {
 public:
  TGlyphList(int width, int height);

  // Both raise EInvalidOperation for an image smaller than the list's size.
  int Add(TBitmap& image, TBitmap* mask) override;
  int AddMasked(TBitmap& image, TColor maskColor) override;
  void Delete(int index) override;
  int Count() const { return FCount; }

 private:
  int AllocateSlot(TBitmap& image, TBitmap* mask);

  std::vector<bool> FUsed;
  int FCount = 0;
};

// The glyph lists of the program, one per image size.
class TGlyphCache {
 public:
  ~TGlyphCache();

  // The list of that size (searched from the last made), made when missing.
  TGlyphList* GetList(int width, int height);
  // Frees the list when it holds no images any more.
  void ReturnList(TGlyphList* list);
  bool Empty() const { return FLists.empty(); }

 private:
  std::vector<std::unique_ptr<TGlyphList>> FLists;
};

// The program's glyph cache; nullptr while no button glyph has needed it.
TGlyphCache* GlyphCache();

// Where a button's parts go (CalcButtonLayout).
struct TButtonLayoutResult {
  TPoint GlyphPos;
  TPoint ArrowPos;
  TRect TextBounds;
};

// The glyph of one button: its source bitmap and the images of its states made
// from it.
class TButtonGlyph : public TObject {
 public:
  TButtonGlyph();
  ~TButtonGlyph() override;

  TBitmap& Glyph() { return FOriginal; }
  // Takes a copy of the bitmap (nullptr empties it); a bitmap whose width is a
  // multiple of its height holds width div height glyphs (1 when that is more
  // than 5).
  void SetGlyph(TBitmap* value);
  TStripNumGlyphs NumGlyphs() const { return FNumGlyphs; }
  void SetNumGlyphs(TStripNumGlyphs value);
  bool OldDisabledStyle() const { return FOldDisabledStyle; }
  void SetOldDisabledStyle(bool value);
  TColor TransparentColor() const { return FTransparentColor; }

  // The image index of the state's picture in GlyphList, made when missing; -1
  // without a glyph.
  int CreateButtonGlyph(TStripButtonState state);
  // Drops every image made (they are made again when drawn).
  void Invalidate();
  TGlyphList* GlyphList() const { return FGlyphList; }

  // Where the glyph, the caption and the arrow go in client, shifted by the
  // press offset.
  TButtonLayoutResult CalcButtonLayout(TCanvas& canvas, const TRect& client, TPoint offset, bool drawGlyph,
                                       bool drawCaption, const std::string& caption, bool wordWrap,
                                       TButtonLayout layout, int margin, int spacing, bool dropArrow);
  // Draws glyph, caption and arrow on the canvas (its font is the caption's);
  // returns the text bounds.
  TRect Draw(TCanvas& canvas, const TRect& client, TPoint offset, bool drawGlyph, bool drawCaption,
             const std::string& caption, bool wordWrap, TButtonLayout layout, int margin, int spacing,
             bool dropArrow, TStripButtonState state, bool transparent);

  // The button repaints.
  TNotifyEvent OnChange;

 private:
  void GlyphChanged();
  void DrawButtonGlyph(TCanvas& canvas, TPoint pos, TStripButtonState state, bool transparent);
  void DrawButtonText(TCanvas& canvas, const std::string& caption, TRect textBounds, TStripButtonState state,
                      bool wordWrap);

  TBitmap FOriginal;
  TGlyphList* FGlyphList = nullptr;
  std::array<int, kStripButtonStateCount> FIndexes;
  TColor FTransparentColor = clOlive;
  TStripNumGlyphs FNumGlyphs = 1;
  bool FOldDisabledStyle = false;
};

// The small drop-down triangle of a button at (x, y): corners (x + 4, y), (x +
// 8, y), (x + 6, y + 2), in the font's colour; disabled, embossed in button
// highlight and shadow.
void DrawDropArrow(TCanvas& canvas, bool enabled, int x, int y);

// The colour a bitmap treats as transparent: that of its bottom-left pixel
// (white when empty).
TColor BitmapTransparentColor(TBitmap& bitmap);
