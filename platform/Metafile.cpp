// Enhanced metafiles: a recorder of canvas calls that writes the documented record format, and a
// bounded reader of the records.
#include "platform/Metafile.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

#include "platform/PainterTarget.h"
#include "platform/Paths.h"
#include "platform/SysUtils.h"

namespace {

using namespace platform;

// Values of the records' fields.
constexpr std::uint32_t kNullBrush = 5;
constexpr std::uint32_t kNullPen = 8;
constexpr std::uint32_t kBsSolid = 0;
constexpr std::uint32_t kBsHatched = 2;
constexpr std::uint32_t kPsGeometric = 0x00010000;
constexpr std::uint32_t kPsEndCapSquare = 0x00000100;
constexpr std::uint32_t kPsEndCapFlat = 0x00000200;
constexpr std::uint32_t kPsJoinMiter = 0x00002000;
constexpr std::uint32_t kR2Not = 6;
constexpr std::uint32_t kR2XorPen = 7;
constexpr std::uint32_t kR2CopyPen = 13;
constexpr std::uint32_t kTransparent = 1;
constexpr std::uint32_t kOpaque = 2;
constexpr std::uint32_t kAlternate = 1;
constexpr std::uint32_t kRgnCopy = 5;
constexpr std::uint32_t kGmCompatible = 1;
constexpr std::uint32_t kTaRight = 2;
constexpr std::uint32_t kTaCenter = 6;
constexpr std::uint32_t kTaBottom = 8;
constexpr std::uint32_t kTaBaseline = 24;
// The header's fixed fields end at byte 108, so the description text starts at this offset. The
// same number is written as the description's offset in Finish.
constexpr std::size_t kHeaderSize = 108;
// Hundredths of a millimetre per pixel at 96 pixels per inch: 2540 / 96.
constexpr double kFramePerPixel = 2540.0 / 96.0;

// A record being written: its type, its fields, and the size put in at the end.
class TRecordBytes {
 public:
  // The size field at offset 4 starts as zero and is filled in by Finish. Offset 4 is only valid
  // because the constructor always writes the type first.
  explicit TRecordBytes(std::uint32_t type) {
    U32(type);
    U32(0);
  }
  void U32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) FBytes += static_cast<char>((v >> (8 * i)) & 0xFF);
  }
  void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
  void U16(std::uint16_t v) {
    FBytes += static_cast<char>(v & 0xFF);
    FBytes += static_cast<char>(v >> 8);
  }
  void I16(std::int16_t v) { U16(static_cast<std::uint16_t>(v)); }
  void U8(std::uint8_t v) { FBytes += static_cast<char>(v); }
  void F32(float v) { U32(std::bit_cast<std::uint32_t>(v)); }
  void Rect(const TRect& r) {
    I32(r.Left);
    I32(r.Top);
    I32(r.Right);
    I32(r.Bottom);
  }
  // Pads with zero bytes to a multiple of four. Record sizes must be multiples of four, and
  // ReadEmfRecords rejects any that are not.
  void Align4() {
    while (FBytes.size() % 4 != 0) FBytes += '\0';
  }
  std::size_t Size() const { return FBytes.size(); }
  // Puts a 32-bit value at a position written before.
  void Patch(std::size_t offset, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
      FBytes[offset + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
  }
  // Moves the bytes out, so a record must not be written to again after Finish. Add calls this for
  // every record it stores.
  std::string Finish() {
    Align4();
    Patch(4, static_cast<std::uint32_t>(FBytes.size()));
    return std::move(FBytes);
  }

 private:
  std::string FBytes;
};

// The UTF-16 code units of UTF-8 text; bytes that are no valid UTF-8 stand for themselves.
std::u16string Utf16(std::string_view text) {
  // Decodes one sequence at a time. For example, C3 A9 gives (0x03 << 6) | 0x29 = 0xE9. A lone
  // continuation byte such as 0x85 falls through with length 1 and becomes the unit 0x0085.
  std::u16string result;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    char32_t code = c;
    std::size_t length = 1;
    if (c >= 0xC0 && c < 0xE0) {
      length = 2;
      code = c & 0x1F;
    } else if (c >= 0xE0 && c < 0xF0) {
      length = 3;
      code = c & 0x0F;
    } else if (c >= 0xF0 && c < 0xF8) {
      length = 4;
      code = c & 0x07;
    }
    // A lead byte whose sequence would run past the end, or whose follow-up bytes are not all
    // 10xxxxxx, is treated as one byte standing for itself.
    bool valid = length == 1 || i + length <= text.size();
    for (std::size_t k = 1; valid && k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) {
        valid = false;
      } else {
        code = (code << 6) | (next & 0x3F);
      }
    }
    if (!valid) {
      code = c;
      length = 1;
    }
    // Code points above the 16-bit range are split into a surrogate pair. For example, 0x1F600
    // becomes 0xD83D then 0xDE00.
    if (code >= 0x10000) {
      code -= 0x10000;
      result += static_cast<char16_t>(0xD800 + (code >> 10));
      result += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
    } else {
      result += static_cast<char16_t>(code);
    }
    i += length;
  }
  return result;
}

std::string Utf8(std::u16string_view text) {
  std::string result;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t code = text[i];
    // Only a high surrogate followed by a low one is joined into a single code point. A surrogate
    // without its partner is encoded on its own as a three-byte sequence.
    if (code >= 0xD800 && code < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] < 0xE000) {
      code = 0x10000 + ((code - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    }
    if (code < 0x80) {
      result += static_cast<char>(code);
    } else if (code < 0x800) {
      result += static_cast<char>(0xC0 | (code >> 6));
      result += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      result += static_cast<char>(0xE0 | (code >> 12));
      result += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      result += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      result += static_cast<char>(0xF0 | (code >> 18));
      result += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      result += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      result += static_cast<char>(0x80 | (code & 0x3F));
    }
  }
  return result;
}

// Maps pen styles to the record's style numbers. Any style not listed, psSolid included, gives 0.
std::uint32_t PenStyleValue(TPenStyle style) {
  switch (style) {
    case psDash:
      return 1;
    case psDot:
      return 2;
    case psDashDot:
      return 3;
    case psDashDotDot:
      return 4;
    case psClear:
      return 5;
    default:
      return 0;
  }
}

std::uint32_t HatchValue(TBrushStyle style) {
  switch (style) {
    case bsVertical:
      return 1;
    case bsFDiagonal:
      return 2;
    case bsBDiagonal:
      return 3;
    case bsCross:
      return 4;
    case bsDiagCross:
      return 5;
    default:
      return 0;
  }
}

// The inclusive bounds of points.
TRect PointBounds(std::span<const TPoint> points) {
  // Starts inverted so the first point sets all four sides. An empty span would return Left >
  // Right, but both callers pass at least two points.
  TRect bounds{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  for (const TPoint& p : points) {
    bounds.Left = std::min(bounds.Left, p.X);
    bounds.Top = std::min(bounds.Top, p.Y);
    bounds.Right = std::max(bounds.Right, p.X);
    bounds.Bottom = std::max(bounds.Bottom, p.Y);
  }
  return bounds;
}

// Decides between the 16-bit and 32-bit point records. A single point such as (40000, 0) forces
// the 32-bit form for the whole call.
bool Fits16(std::span<const TPoint> points) {
  return std::all_of(points.begin(), points.end(), [](const TPoint& p) {
    return p.X >= INT16_MIN && p.X <= INT16_MAX && p.Y >= INT16_MIN && p.Y <= INT16_MAX;
  });
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The recorder

// Records every call as metafile records, selecting pens, brushes and fonts and setting the modes
// only when they change, and draws the same call on a raster picture.
class TEmfRecorder : public TCanvasTarget {
 public:
  // The fill-mode record is the first one stored and counts in FRecordCount like any other record.
  TEmfRecorder(int width, int height, TImageTarget& preview)
      : FWidth(width), FHeight(height), FPreview(preview) {
    TRecordBytes fill(EMR_SETPOLYFILLMODE);
    fill.U32(kAlternate);
    Add(fill);
  }

  // The complete file image: the header, the records and the end record.
  std::string Finish() {
    TRecordBytes end(EMR_EOF);
    end.U32(0);   // no palette entries
    end.U32(16);  // where they would start
    end.U32(20);  // this record's size, repeated last
    Add(end);

    // Built last, because the header carries the record count, the object count and the total byte
    // size, and these are only known once every record exists.
    TRecordBytes header(EMR_HEADER);
    header.Rect(TRect{0, 0, FWidth - 1, FHeight - 1});
    header.Rect(TRect{0, 0, static_cast<int>(std::lround(FWidth * kFramePerPixel)) - 1,
                      static_cast<int>(std::lround(FHeight * kFramePerPixel)) - 1});
    header.U32(EmfSignature);
    header.U32(0x10000);  // version
    // Remembers where the total-size field sits so it can be patched after header.Finish, when the
    // header's own length is known.
    const std::size_t totalOffset = header.Size();
    header.U32(0);  // bytes, put in below
    // The count includes the header itself, which is not in FRecords.
    header.U32(FRecordCount + 1);
    // One more than the table because object index 0 is reserved and never handed out by
    // NewHandle.
    header.U16(static_cast<std::uint16_t>(FHandles.size() + 1));
    header.U16(0);
    // The description is the text followed by two zero code units, and its size field counts code
    // units rather than bytes.
    const std::u16string description = u"Curvella" + std::u16string(1, u'\0') + std::u16string(1, u'\0');
    header.U32(static_cast<std::uint32_t>(description.size()));
    header.U32(kHeaderSize);
    header.U32(0);  // palette entries
    // The reference device: 96 pixels per inch.
    header.I32(960);
    header.I32(960);
    header.I32(254);
    header.I32(254);
    header.U32(0);  // no pixel format
    header.U32(0);
    header.U32(0);  // no OpenGL
    header.I32(254000);
    header.I32(254000);
    for (char16_t c : description) header.U16(static_cast<std::uint16_t>(c));
    header.Align4();
    std::string head = header.Finish();
    // The total is the finished header plus all stored records, EOF included. ReadEmfRecords
    // requires this field to equal the file length exactly.
    const std::size_t total = head.size() + FRecords.size();
    for (int i = 0; i < 4; ++i)
      head[totalOffset + static_cast<std::size_t>(i)] = static_cast<char>((total >> (8 * i)) & 0xFF);
    return head + FRecords;
  }

  TSize SurfaceSize() const override { return TSize{FWidth, FHeight}; }

  // Every drawing call draws on the preview first, so the raster picture gets the call even when
  // an early return writes no record.
  void SetPixel(const TDrawState& state, int x, int y, TColor color) override {
    FPreview.SetPixel(state, x, y, color);
    SyncClip(state);
    TRecordBytes r(EMR_SETPIXELV);
    r.I32(x);
    r.I32(y);
    r.U32(static_cast<std::uint32_t>(color & 0x00FFFFFF));
    Add(r);
  }

  void Polyline(const TDrawState& state, std::span<const TPoint> points) override {
    FPreview.Polyline(state, points);
    // A line with fewer than two points, or with a clear pen, draws nothing, so no record is
    // written.
    if (points.size() < 2 || state.Pen.Style == psClear) return;
    SyncFigure(state, true, false);
    AddPoints(Fits16(points) ? EMR_POLYLINE16 : EMR_POLYLINE, points);
  }

  void Polygon(const TDrawState& state, std::span<const TPoint> points) override {
    FPreview.Polygon(state, points);
    if (points.size() < 2) return;
    SyncFigure(state, true, true);
    AddPoints(Fits16(points) ? EMR_POLYGON16 : EMR_POLYGON, points);
  }

  void Rectangle(const TDrawState& state, const TRect& rect) override {
    FPreview.Rectangle(state, rect);
    SyncFigure(state, true, true);
    TRecordBytes r(EMR_RECTANGLE);
    r.Rect(rect);
    Add(r);
  }

  void Ellipse(const TDrawState& state, const TRect& rect) override {
    FPreview.Ellipse(state, rect);
    SyncFigure(state, true, true);
    TRecordBytes r(EMR_ELLIPSE);
    r.Rect(rect);
    Add(r);
  }

  void FillRect(const TDrawState& state, const TRect& rect) override {
    FPreview.FillRect(state, rect);
    if (state.Brush.Style == bsClear || rect.IsEmpty()) return;
    // A rectangle without a pen fills all but its right column and bottom row.
    TDrawState fill = state;
    fill.Pen.Style = psClear;
    fill.Pen.Mode = pmCopy;
    SyncFigure(fill, true, true);
    TRecordBytes r(EMR_RECTANGLE);
    // Grows the rectangle by one on the right and bottom to offset the penless shortfall. For
    // example, a fill of {0,0,10,10} is recorded as {0,0,11,11}.
    r.Rect(TRect{rect.Left, rect.Top, rect.Right + 1, rect.Bottom + 1});
    Add(r);
  }

  void TextOut(const TDrawState& state, int x, int y, std::string_view text) override {
    FPreview.TextOut(state, x, y, text);
    if (text.empty()) return;
    SyncClip(state);
    SyncRop(pmCopy);
    SyncBackground(state);
    SyncFont(state.Font);
    if (FTextColor != state.Font.Color) {
      FTextColor = state.Font.Color;
      TRecordBytes r(EMR_SETTEXTCOLOR);
      r.U32(static_cast<std::uint32_t>(state.Font.Color & 0x00FFFFFF));
      Add(r);
    }
    std::uint32_t align = 0;
    // kTaCenter (6) contains the bit of kTaRight (2), and kTaBaseline (24) contains that of
    // kTaBottom (8). This is why the box code below tests the combined values with equality before
    // testing the single bits.
    if ((state.TextAlign & taHorizontalMask) == taRight) align |= kTaRight;
    if ((state.TextAlign & taHorizontalMask) == taCenter) align |= kTaCenter;
    if ((state.TextAlign & taVerticalMask) == taBottom) align |= kTaBottom;
    if ((state.TextAlign & taVerticalMask) == taBaseline) align |= kTaBaseline;
    if (FTextAlign != align) {
      FTextAlign = align;
      TRecordBytes r(EMR_SETTEXTALIGN);
      r.U32(align);
      Add(r);
    }
    const std::u16string units = Utf16(SymbolFontText(state.Font.Name, text));
    // The advance of each code unit, measured as the raster picture measures the text.
    std::vector<std::int32_t> advances;
    advances.reserve(units.size());
    int previous = 0;
    for (std::size_t i = 0; i < units.size(); ++i) {
      // A high surrogate gets advance 0, and its low surrogate then carries the width of the whole
      // pair. Each width is the extent of the prefix so far minus the previous prefix extent, so
      // the advances add up to the raster measurement.
      if (i + 1 < units.size() && units[i] >= 0xD800 && units[i] < 0xDC00) {
        advances.push_back(0);
        continue;
      }
      const int width = FPreview.TextExtent(state.Font, Utf8(std::u16string_view(units).substr(0, i + 1))).cx;
      advances.push_back(width - previous);
      previous = width;
    }
    const TSize extent = FPreview.TextExtent(state.Font, text);
    int left = x;
    // Moves the box left from the reference point. For example, x = 100 with a 40-pixel-wide
    // centred text gives left = 80, and right alignment gives left = 60.
    if ((align & kTaCenter) == kTaCenter) {
      left = x - extent.cx / 2;
    } else if (align & kTaRight) {
      left = x - extent.cx;
    }
    int top = y;
    // With baseline alignment the top is taken as four fifths of the height above y. For example,
    // a height of 20 and y = 50 give top = 34.
    if ((align & kTaBaseline) == kTaBaseline) {
      top = y - extent.cy * 4 / 5;
    } else if (align & kTaBottom) {
      top = y - extent.cy;
    }
    // Rotated text, with an orientation that is not a multiple of 3600 (for example 900), gets the
    // whole picture as its box instead of the unrotated extent.
    const TRect box = state.Font.Orientation % 3600 == 0 ? TRect{left, top, left + extent.cx, top + extent.cy}
                                                         : TRect{0, 0, FWidth, FHeight};
    TRecordBytes r(EMR_EXTTEXTOUTW);
    // The bounds field is inclusive, so one is taken off the right and bottom. The rectangle
    // written further down keeps the exclusive box.
    r.Rect(TRect{box.Left, box.Top, box.Right - 1, box.Bottom - 1});
    r.U32(kGmCompatible);
    r.F32(0);
    r.F32(0);
    r.I32(x);
    r.I32(y);
    r.U32(static_cast<std::uint32_t>(units.size()));
    // The string starts right after the fixed fields, which run from the type at 0 to the advance
    // offset at 72–75. EmfTextOf reads the count at 44 and this offset at 48.
    const std::size_t stringOffset = 76;
    r.U32(static_cast<std::uint32_t>(stringOffset));
    r.U32(0);  // options
    r.Rect(box);
    // The advances follow the string rounded up to four bytes. For example, 3 units take 6 bytes,
    // rounded to 8, so the advances start at 84.
    const std::size_t dxOffset = stringOffset + (units.size() * 2 + 3) / 4 * 4;
    r.U32(static_cast<std::uint32_t>(dxOffset));
    for (char16_t c : units) r.U16(static_cast<std::uint16_t>(c));
    r.Align4();
    for (std::int32_t dx : advances) r.I32(dx);
    Add(r);
  }

  TSize TextExtent(const TFontData& font, std::string_view text) const override {
    return FPreview.TextExtent(font, text);
  }

 private:
  // The only place records are stored and counted, so FRecordCount matches the records in
  // FRecords.
  void Add(TRecordBytes& record) {
    FRecords += record.Finish();
    ++FRecordCount;
  }

  void AddPoints(std::uint32_t type, std::span<const TPoint> points) {
    // The 16-bit types are only chosen when Fits16 holds, so the narrowing casts below cannot lose
    // values.
    const bool small = type == EMR_POLYLINE16 || type == EMR_POLYGON16;
    TRecordBytes r(type);
    r.Rect(PointBounds(points));
    r.U32(static_cast<std::uint32_t>(points.size()));
    for (const TPoint& p : points) {
      if (small) {
        r.I16(static_cast<std::int16_t>(p.X));
        r.I16(static_cast<std::int16_t>(p.Y));
      } else {
        r.I32(p.X);
        r.I32(p.Y);
      }
    }
    Add(r);
  }

  // The lowest free object index (index 0 stands for the metafile itself).
  std::uint32_t NewHandle() {
    // Slot i of FHandles stands for object index i + 1. For example, with slots {used, free} the
    // call returns 2 and marks it used. A freed index is reused before the table grows.
    for (std::size_t i = 0; i < FHandles.size(); ++i) {
      if (!FHandles[i]) {
        FHandles[i] = true;
        return static_cast<std::uint32_t>(i + 1);
      }
    }
    FHandles.push_back(true);
    return static_cast<std::uint32_t>(FHandles.size());
  }

  void Select(std::uint32_t handle) {
    TRecordBytes r(EMR_SELECTOBJECT);
    r.U32(handle);
    Add(r);
  }

  // Deletes an object that is no longer selected.
  void Delete(std::uint32_t handle) {
    // Handle 0 means a stock object or nothing, which has no slot and is never deleted.
    if (handle == 0) return;
    TRecordBytes r(EMR_DELETEOBJECT);
    r.U32(handle);
    Add(r);
    // Freeing the slot lets NewHandle give this index to the next created object.
    FHandles[handle - 1] = false;
  }

  void SyncClip(const TDrawState& state) {
    // FClip starts empty, so the first drawing call always writes the clip.
    if (FClip && *FClip == state.Clip) return;
    FClip = state.Clip;
    // The clip is first reset to the whole picture, then intersected with the new rectangle. This
    // way a change never narrows the previous clip further.
    TRecordBytes reset(EMR_EXTSELECTCLIPRGN);
    reset.U32(0);  // no region data: back to the whole picture
    reset.U32(kRgnCopy);
    Add(reset);
    if (state.Clip) {
      TRecordBytes r(EMR_INTERSECTCLIPRECT);
      r.Rect(*state.Clip);
      Add(r);
    }
  }

  void SyncRop(TPenMode mode) {
    // Any mode other than pmNot and pmXor is recorded as a copy.
    const std::uint32_t rop = mode == pmNot ? kR2Not : mode == pmXor ? kR2XorPen : kR2CopyPen;
    if (FRop == rop) return;
    FRop = rop;
    TRecordBytes r(EMR_SETROP2);
    r.U32(rop);
    Add(r);
  }

  void SyncBackground(const TDrawState& state) {
    const std::uint32_t mode = state.BkMode == bkOpaque ? kOpaque : kTransparent;
    if (FBkMode != mode) {
      FBkMode = mode;
      TRecordBytes r(EMR_SETBKMODE);
      r.U32(mode);
      Add(r);
    }
    // The background colour is recorded only for opaque drawing. Transparent calls leave FBkColor
    // unchanged, so the next opaque call compares against the last colour actually written.
    if (state.BkMode == bkOpaque && FBkColor != state.BkColor) {
      FBkColor = state.BkColor;
      TRecordBytes r(EMR_SETBKCOLOR);
      r.U32(static_cast<std::uint32_t>(state.BkColor & 0x00FFFFFF));
      Add(r);
    }
  }

  void SyncFigure(const TDrawState& state, bool pen, bool brush) {
    SyncClip(state);
    SyncRop(state.Pen.Mode);
    SyncBackground(state);
    if (pen) SyncPen(state.Pen);
    if (brush) SyncBrush(state);
  }

  void SyncPen(TPenData pen) {
    // Normalises the pen before comparing, so pens that record identically compare equal. The mode
    // is dropped because SyncRop records it separately, and a width of 0 counts as 1.
    pen.Mode = pmCopy;
    pen.Width = std::max(pen.Width, 1);
    // Styled lines exist only one pixel wide; wider pens draw solid.
    if (pen.Width > 1 && pen.Style != psClear) pen.Style = psSolid;
    // Every clear pen is reduced to one canonical value, so changing the colour or width of a
    // clear pen writes nothing.
    if (pen.Style == psClear) pen = TPenData{clBlack, 1, psClear, pmCopy, pcRound};
    if (FPen && *FPen == pen) return;
    FPen = pen;
    // The old pen is deleted only after the new one is selected, so the object deleted is never
    // the selected one.
    const std::uint32_t old = FPenHandle;
    if (pen.Style == psClear) {
      Select(EmfStockObject | kNullPen);
      FPenHandle = 0;
    } else {
      const std::uint32_t handle = NewHandle();
      const auto color = static_cast<std::uint32_t>(pen.Color & 0x00FFFFFF);
      // Round caps use the simple pen record. Square and flat caps need the extended geometric
      // pen, which carries the cap and a miter join in its style bits.
      if (pen.Cap == pcRound) {
        TRecordBytes r(EMR_CREATEPEN);
        r.U32(handle);
        r.U32(PenStyleValue(pen.Style));
        r.I32(pen.Width);
        r.I32(0);
        r.U32(color);
        Add(r);
      } else {
        TRecordBytes r(EMR_EXTCREATEPEN);
        r.U32(handle);
        r.U32(0);  // no bitmap
        r.U32(0);
        r.U32(0);
        r.U32(0);
        r.U32(kPsGeometric | PenStyleValue(pen.Style) | kPsJoinMiter |
              (pen.Cap == pcSquare ? kPsEndCapSquare : kPsEndCapFlat));
        r.U32(static_cast<std::uint32_t>(pen.Width));
        r.U32(kBsSolid);
        r.U32(color);
        r.U32(0);  // hatch
        r.U32(0);  // no style entries
        Add(r);
      }
      Select(handle);
      FPenHandle = handle;
    }
    // After a switch from a stock clear pen, old is 0 and Delete does nothing.
    Delete(old);
  }

  void SyncBrush(const TDrawState& state) {
    TBrushData brush = state.Brush;
    // Clear brushes are given one colour so that all of them compare equal and do not produce new
    // records.
    if (brush.Style == bsClear) brush.Color = clBlack;
    // The origin only matters for hatched brushes, so solid and clear brushes neither write nor
    // update it.
    if (brush.Style != bsSolid && brush.Style != bsClear && FBrushOrigin != state.BrushOrigin) {
      FBrushOrigin = state.BrushOrigin;
      TRecordBytes r(EMR_SETBRUSHORGEX);
      r.I32(state.BrushOrigin.X);
      r.I32(state.BrushOrigin.Y);
      Add(r);
    }
    if (FBrush && *FBrush == brush) return;
    FBrush = brush;
    const std::uint32_t old = FBrushHandle;
    if (brush.Style == bsClear) {
      Select(EmfStockObject | kNullBrush);
      FBrushHandle = 0;
    } else {
      const std::uint32_t handle = NewHandle();
      TRecordBytes r(EMR_CREATEBRUSHINDIRECT);
      r.U32(handle);
      r.U32(brush.Style == bsSolid ? kBsSolid : kBsHatched);
      r.U32(static_cast<std::uint32_t>(brush.Color & 0x00FFFFFF));
      r.U32(brush.Style == bsSolid ? 0 : HatchValue(brush.Style));
      Add(r);
      Select(handle);
      FBrushHandle = handle;
    }
    Delete(old);
  }

  void SyncFont(const TFontData& font) {
    TFontData key = font;
    // With the colour zeroed, changing only the text colour does not create a new font.
    key.Color = 0;  // the text colour is set apart
    if (FFont && *FFont == key) return;
    FFont = key;
    const std::uint32_t handle = NewHandle();
    TRecordBytes r(EMR_EXTCREATEFONTINDIRECTW);
    r.U32(handle);
    // A height of 0 is written as -11, and other heights are clamped to the 16-bit range.
    r.I32(font.Height == 0 ? -11 : std::clamp(font.Height, -32767, 32767));
    r.I32(0);  // width
    r.I32(font.Orientation);
    r.I32(font.Orientation);
    r.I32((font.Style & fsBold) ? 700 : 400);
    r.U8((font.Style & fsItalic) ? 1 : 0);
    r.U8((font.Style & fsUnderline) ? 1 : 0);
    r.U8((font.Style & fsStrikeOut) ? 1 : 0);
    r.U8(1);  // default character set
    r.U8(0);  // output precision
    r.U8(0);  // clip precision
    r.U8(0);  // quality
    r.U8(0);  // pitch and family
    // The symbol font's letters are recorded as the Greek letters they stand for, in the installed font
    // that draws them.
    std::u16string face = Utf16(IsSymbolFontName(font.Name) ? SubstituteFontName(font.Name) : font.Name);
    // The face name is cut or padded to 31 units, and the terminator makes 32. For example, a
    // 40-unit name keeps its first 31 units.
    face.resize(31, u'\0');
    face.push_back(u'\0');
    for (char16_t c : face) r.U16(static_cast<std::uint16_t>(c));
    Add(r);
    // As with pens, the new font is selected before the old one is deleted. FFontHandle starts at
    // 0, so the first font deletes nothing.
    Select(handle);
    Delete(FFontHandle);
    FFontHandle = handle;
  }

  int FWidth;
  int FHeight;
  TImageTarget& FPreview;
  std::string FRecords;
  std::uint32_t FRecordCount = 0;
  // One flag per created object index, true while the object exists. Its size sets the handle
  // count in the header.
  std::vector<bool> FHandles;
  // The std::optional fields hold the last recorded state. Empty means nothing has been recorded
  // yet, so the first use of each always writes a record.
  std::optional<TClipRegion> FClip;
  std::optional<std::uint32_t> FRop;
  std::optional<std::uint32_t> FBkMode;
  std::optional<TColor> FBkColor;
  std::optional<TColor> FTextColor;
  std::optional<std::uint32_t> FTextAlign;
  std::optional<TPoint> FBrushOrigin;
  std::optional<TPenData> FPen;
  std::optional<TBrushData> FBrush;
  std::optional<TFontData> FFont;
  // Object indices of the selected pen, brush and font. 0 means a stock object or none is
  // selected.
  std::uint32_t FPenHandle = 0;
  std::uint32_t FBrushHandle = 0;
  std::uint32_t FFontHandle = 0;
};

// ---------------------------------------------------------------------------------------------
// TMetafile

TMetafile::TMetafile() {
  FPreview.SetSize(FWidth, FHeight);
}

TMetafile::~TMetafile() = default;

void TMetafile::SetWidth(int value) {
  SetSize(value, FHeight);
}

void TMetafile::SetHeight(int value) {
  SetSize(FWidth, value);
}

void TMetafile::SetSize(int width, int height) {
  // Sizes are kept at least 1. An unchanged size returns before the recording and preview are
  // discarded.
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (width == FWidth && height == FHeight) return;
  FWidth = width;
  FHeight = height;
  // A new size drops the recorded bytes and clears the preview, because the recording was made for
  // the old size.
  FBytes.clear();
  FPreview.Assign(nullptr);
  FPreview.SetSize(FWidth, FHeight);
}

void TMetafile::SaveToFile(const std::string& fileName) const {
  std::string bytes = FBytes;
  // With nothing recorded, saving writes a valid empty metafile: the header, the fill-mode record
  // and EOF. A scratch bitmap is its preview.
  if (bytes.empty()) {
    TBitmap scratch(FWidth, FHeight);
    bytes = TEmfRecorder(FWidth, FHeight, scratch.ImageTarget()).Finish();
  }
  // A failed write throws EFCreateError naming the file.
  if (!platform::WriteFileAtomically(fileName, bytes))
    throw EFCreateError("Cannot create file \"" + fileName + "\"");
}

// ---------------------------------------------------------------------------------------------
// TMetafileCanvas

TMetafileCanvas::TMetafileCanvas(TMetafile& metafile) : FMetafile(metafile) {
  // Each canvas starts a new recording, so the preview is cleared to match it.
  metafile.FPreview.Assign(nullptr);
  metafile.FPreview.SetSize(metafile.FWidth, metafile.FHeight);
  FRecorder =
      std::make_unique<TEmfRecorder>(metafile.FWidth, metafile.FHeight, metafile.FPreview.ImageTarget());
  SetTarget(FRecorder.get());
}

TMetafileCanvas::~TMetafileCanvas() {
  // The canvas is detached before the bytes are taken, so no drawing reaches the recorder after
  // Finish. The preview is then marked as changed.
  SetTarget(nullptr);
  FMetafile.FBytes = FRecorder->Finish();
  FMetafile.FPreview.Changed();
}

// ---------------------------------------------------------------------------------------------
// The reader

namespace platform {

namespace {

std::uint32_t ReadU32(std::string_view bytes, std::size_t offset) {
  std::uint32_t v = 0;
  // Reads four bytes little-endian, from the highest byte down. It does not check bounds, so
  // callers make sure four bytes are present.
  for (int i = 3; i >= 0; --i)
    v = (v << 8) | static_cast<unsigned char>(bytes[offset + static_cast<std::size_t>(i)]);
  return v;
}

}  // namespace

std::uint32_t TEmfRecord::U32(std::size_t offset) const {
  // Tests offset > size first, so size - offset cannot wrap. An out-of-range field throws
  // ERangeError.
  if (offset > Bytes.size() || Bytes.size() - offset < 4) throw ERangeError("Record field out of range");
  return ReadU32(Bytes, offset);
}

std::int32_t TEmfRecord::I32(std::size_t offset) const {
  return static_cast<std::int32_t>(U32(offset));
}

std::uint16_t TEmfRecord::U16(std::size_t offset) const {
  if (offset > Bytes.size() || Bytes.size() - offset < 2) throw ERangeError("Record field out of range");
  return static_cast<std::uint16_t>(static_cast<unsigned char>(Bytes[offset]) |
                                    (static_cast<unsigned char>(Bytes[offset + 1]) << 8));
}

std::int16_t TEmfRecord::I16(std::size_t offset) const {
  return static_cast<std::int16_t>(U16(offset));
}

// records is assigned only on success. On any failure it is left as it was.
bool ReadEmfRecords(std::string_view bytes, std::vector<TEmfRecord>& records, std::size_t maxRecords) {
  std::vector<TEmfRecord> result;
  std::size_t offset = 0;
  while (offset < bytes.size()) {
    // Fails on a trailing piece shorter than a record's type and size, or once maxRecords records
    // have been read before the end.
    if (bytes.size() - offset < 8 || result.size() >= maxRecords) return false;
    const std::uint32_t type = ReadU32(bytes, offset);
    const std::uint32_t size = ReadU32(bytes, offset + 4);
    // The size must cover at least its own 8 bytes, be a multiple of four and fit in the bytes
    // that remain. This stops both endless loops and reads past the end.
    if (size < 8 || size % 4 != 0 || size > bytes.size() - offset) return false;
    result.push_back(TEmfRecord{type, std::string(bytes.substr(offset, size))});
    offset += size;
    // Reading stops at the first EOF. The check below then rejects any bytes that follow it.
    if (type == EMR_EOF) break;
  }
  // A valid file has at least a header and an EOF, which makes two records.
  if (offset != bytes.size() || result.size() < 2) return false;
  const TEmfRecord& header = result.front();
  if (header.Type != EMR_HEADER || header.Bytes.size() < 88 || header.U32(40) != EmfSignature) return false;
  // The header's byte total at 48 and its record count at 52 must match what was actually read,
  // header and EOF included.
  if (header.U32(48) != bytes.size() || header.U32(52) != result.size()) return false;
  if (result.back().Type != EMR_EOF) return false;
  records = std::move(result);
  return true;
}

std::string EmfTextOf(const TEmfRecord& record) {
  if (record.Type != EMR_EXTTEXTOUTW) return {};
  // These reads throw ERangeError for a record shorter than 52 bytes.
  const std::uint32_t count = record.U32(44);
  const std::uint32_t offset = record.U32(48);
  // A count larger than the code units that fit after the offset gives empty text rather than a
  // partial read.
  if (offset > record.Bytes.size() || (record.Bytes.size() - offset) / 2 < count) return {};
  std::u16string units;
  for (std::uint32_t i = 0; i < count; ++i)
    units += static_cast<char16_t>(record.U16(offset + 2 * std::size_t{i}));
  return Utf8(units);
}

}  // namespace platform
