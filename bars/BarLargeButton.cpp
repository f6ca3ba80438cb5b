// Large buttons and their control.
#include "bars/BarLargeButton.h"

#include <algorithm>

#include "bars/Bar.h"
#include "bars/BarControl.h"
#include "bars/BarItemLinks.h"
#include "bars/BarManager.h"
#include "bars/CustomBarControl.h"
#include "platform/ImgList.h"

namespace {

// True only for an existing list whose range covers the index: a list of 5 images holds 0 to 4, so
// both -1, meaning no image, and 5 fail.
bool ListHolds(const TCustomImageList* list, int index) {
  return list && index >= 0 && index < list->Count();
}

// Turns a width and height into right and bottom edges: Bounds(5, 2, 20, 20) gives {5, 2, 25, 22}.
TRect Bounds(int left, int top, int width, int height) {
  return TRect{left, top, left + width, top + height};
}

// The area a button without any image keeps for it.
constexpr int kEmptyImageSize = 20;
// The gap between the image and the caption beside it.
constexpr int kCaptionGap = 3;

}  // namespace

// ---------------------------------------------------------------------------------------------
// TBarLargeButton

TBarLargeButton::TBarLargeButton(TComponent* owner)
    : TBarButton(owner), FHotGlyph(std::make_unique<TBitmap>()), FLargeGlyph(std::make_unique<TBitmap>()) {
  // Editing a bitmap in place reaches the controls through the same notification that a new image
  // index sends.
  FHotGlyph->OnChange = [this](TObject*) { HotGlyphChanged(); };
  FLargeGlyph->OnChange = [this](TObject*) { LargeGlyphChanged(); };
}

// The handlers capture this button, so they are cleared before the bitmaps are freed, which
// happens after this body.
TBarLargeButton::~TBarLargeButton() {
  FHotGlyph->OnChange = nullptr;
  FLargeGlyph->OnChange = nullptr;
}

// Only links whose control is a large button control are visited; links without a control, or with
// another class of control, fail the cast and are passed over. Nothing is notified while the item
// loads or is destroyed.
template <class F>
void TBarLargeButton::ForEachControl(F f) {
  if (IsLoading() || IsDestroying()) return;
  for (int i = 0; i < LinkCount(); ++i)
    if (auto* control = dynamic_cast<TBarLargeButtonControl*>(GetLink(i)->Control())) f(*control);
}

// Only the look changes: the gray flag is read by Draw alone and by none of the size methods, so a
// repaint is enough and no rebuild is needed.
void TBarLargeButton::SetAutoGrayScale(bool value) {
  if (FAutoGrayScale == value) return;
  FAutoGrayScale = value;
  if (!IsLoading()) RepaintControls();
}

void TBarLargeButton::SetGlyphLayout(TBarGlyphLayout value) {
  if (FGlyphLayout == value) return;
  FGlyphLayout = value;
  ForEachControl([](TBarLargeButtonControl& c) { c.GlyphLayoutChanged(); });
}

// Negative and unchanged values send nothing; any other value makes each control rebuild its
// toolbar, because the fixed height feeds GetHeight.
void TBarLargeButton::SetHeight(int value) {
  if (value < 0 || FHeight == value) return;
  FHeight = value;
  ForEachControl([](TBarLargeButtonControl& c) { c.HeightChanged(); });
}

void TBarLargeButton::SetWidth(int value) {
  if (value < 0 || FWidth == value) return;
  FWidth = value;
  ForEachControl([](TBarLargeButtonControl& c) { c.WidthChanged(); });
}

// A new index is treated like a new hot bitmap, so the controls either repaint or rebuild in the
// same way.
void TBarLargeButton::SetHotImageIndex(int value) {
  if (FHotImageIndex == value) return;
  FHotImageIndex = value;
  HotGlyphChanged();
}

void TBarLargeButton::SetLargeImageIndex(int value) {
  if (FLargeImageIndex == value) return;
  FLargeImageIndex = value;
  LargeGlyphChanged();
}

void TBarLargeButton::SetShowCaption(bool value) {
  if (FShowCaption == value) return;
  FShowCaption = value;
  ForEachControl([](TBarLargeButtonControl& c) { c.ShowCaptionChanged(); });
}

// The default index of -1 is never valid; without a manager no index is valid either.
bool TBarLargeButton::HotImageValid() const {
  return BarManager() && ListHolds(BarManager()->HotImages(), FHotImageIndex);
}

bool TBarLargeButton::LargeImageValid() const {
  return BarManager() && ListHolds(BarManager()->LargeImages(), FLargeImageIndex);
}

void TBarLargeButton::HotGlyphChanged() {
  ForEachControl([](TBarLargeButtonControl& c) { c.HotImageChanged(); });
}

void TBarLargeButton::LargeGlyphChanged() {
  ForEachControl([](TBarLargeButtonControl& c) { c.LargeImageChanged(); });
}

// A disabled button never has a usable caption. A link counts as on a bar only when its
// collection's owner is a TBar; in sub-menus and popup menus, and for links without a collection,
// the caption is usable whenever the button is enabled.
bool TBarLargeButton::CaptionUsable(const TBarItemLink* link) const {
  if (!Enabled()) return false;
  const bool onBar = link && link->Collection() && dynamic_cast<TBar*>(link->Collection()->Owner());
  return !onBar || FShowCaption;
}

// ---------------------------------------------------------------------------------------------
// TBarLargeButtonControl

TBarLargeButtonControl::TBarLargeButtonControl(TBarItemLink* link) : TBarButtonControl(link) {}

// Null when the link's item is missing or is not a large button; the size methods that dereference
// it are reached only for large buttons in toolbars.
TBarLargeButton* TBarLargeButtonControl::LargeButton() const {
  return dynamic_cast<TBarLargeButton*>(Item());
}

bool TBarLargeButtonControl::ShowsCaption() const {
  const TBarLargeButton* button = LargeButton();
  return button && button->ShowCaption();
}

// A button without a caption keeps its axes in a rotated toolbar, so width and height swap only
// for captioned buttons.
bool TBarLargeButtonControl::Turned() const {
  return InRotatedToolbar() && ShowsCaption();
}

// Outside toolbars the sizes come from the plain button control, which none of these properties
// change.
void TBarLargeButtonControl::RebuildInToolbar() {
  if (InToolbar()) ParentRebuild();
}

// A button with both a fixed width and a fixed height cannot change size, so a repaint is enough;
// if either is 0 (Width 40, Height 0, say) the new image may change the measured size, so the
// parent rebuilds.
void TBarLargeButtonControl::ImageChanged() {
  if (!InToolbar()) return;
  const TBarLargeButton* button = LargeButton();
  if (button && button->Width() > 0 && button->Height() > 0)
    Repaint();
  else
    ParentRebuild();
}

void TBarLargeButtonControl::GlyphLayoutChanged() {
  RebuildInToolbar();
}

void TBarLargeButtonControl::HeightChanged() {
  RebuildInToolbar();
}

void TBarLargeButtonControl::HotImageChanged() {
  ImageChanged();
}

void TBarLargeButtonControl::LargeImageChanged() {
  ImageChanged();
}

void TBarLargeButtonControl::ShowCaptionChanged() {
  RebuildInToolbar();
}

void TBarLargeButtonControl::WidthChanged() {
  RebuildInToolbar();
}

// Each lambda fills image and returns true on success, so each || chain stops at the first source
// found. When hot, the order is hot glyph, hot list index, large glyph, large list index;
// otherwise the large pair comes first. Only when all four fail does the button's ordinary glyph
// or image index apply.
TBarLargeButtonControl::TImage TBarLargeButtonControl::ChooseImage(bool hot) const {
  TImage image;
  const TBarLargeButton* button = LargeButton();
  TBarManager* manager = BarManager();
  if (!button || !manager) return image;
  // An empty bitmap is no image; a non-empty one is measured by its own size.
  auto fromGlyph = [&](const TBitmap& glyph) {
    if (glyph.Empty()) return false;
    image.Glyph = &glyph;
    image.Size = TSize{glyph.Width(), glyph.Height()};
    return true;
  };
  auto fromList = [&](TCustomImageList* list, int index) {
    if (!ListHolds(list, index)) return false;
    image.List = list;
    image.Index = index;
    image.Size = TSize{list->Width(), list->Height()};
    return true;
  };
  auto hotImage = [&] {
    return fromGlyph(button->HotGlyph()) || fromList(manager->HotImages(), button->HotImageIndex());
  };
  auto largeImage = [&] {
    return fromGlyph(button->LargeGlyph()) || fromList(manager->LargeImages(), button->LargeImageIndex());
  };
  // Sizes taken from the dedicated hot or large images are used as they are and are never doubled.
  if (hot ? hotImage() || largeImage() : largeImage() || hotImage()) return image;
  // The button's own glyph or image, as any button shows it.
  if (const TBitmap* glyph = GetGlyph(); glyph && !glyph->Empty()) {
    // The ordinary glyph is measured at its own size and doubled below when the manager uses large
    // icons.
    fromGlyph(*glyph);
  } else {
    const int index = GetImageIndex();
    // With large icons, the large list at the ordinary index wins and keeps its own size, with no
    // doubling.
    if (manager->LargeIcons() && fromList(manager->LargeImages(), index)) return image;
    // When not large icons, or when the large list lacks the index, the hot state tries the hot
    // list before the plain list. If no list holds the index, the image stays empty with size 0 x
    // 0, which doubling leaves at 0.
    if (!(hot && fromList(manager->HotImages(), index))) fromList(manager->Images(), index);
  }
  // A 16 x 16 image from the ordinary list becomes 32 x 32 when the manager uses large icons.
  if (manager->LargeIcons()) image.Size = TSize{image.Size.cx * 2, image.Size.cy * 2};
  return image;
}

// In toolbars the manager's large arrow width applies, or 14 pixels without a manager.
int TBarLargeButtonControl::GetArrowWidth() const {
  if (!InToolbar()) return TBarButtonControl::GetArrowWidth();
  return BarManager() ? BarManager()->GetLargeArrowWidth() : 14;
}

// Measured in the caption's frame; Height and Width swap the result when turned. A 32 x 32 image
// with glTop and a text height of 13 gives 6 + 32 = 38, then 38 + 14 = 52, plus 2 when lowered.
int TBarLargeButtonControl::GetHeight() const {
  if (!InToolbar()) return TBarButtonControl::GetHeight();
  const TBarLargeButton* button = LargeButton();
  if (button->Height() > 0) return button->Height();
  const TImage image = ChooseImage(false);
  int result = 26;
  // Without any image the height is 26; in a turned button the image's width runs across the
  // frame.
  if (image.Size.cx > 0) result = 6 + (Turned() ? image.Size.cx : image.Size.cy);
  // A caption beside the image needs at least its text height plus 6; a caption above or below
  // adds its text height plus a 1-pixel gap.
  if (ShowsCaption()) {
    const int textHeight = TextSizeIn(FParent, "Qq").cy;
    if (button->GlyphLayout() == glLeft || button->GlyphLayout() == glRight)
      result = std::max(result, textHeight + 6);
    else
      result += textHeight + 1;
  }
  return result + (Lowered() ? 2 : 0);
}

// A 32-pixel image gives 42. A 50-pixel caption counts as 56: with glTop the width is max(42, 66)
// = 66, and with glLeft it is 42 + 56 = 98.
int TBarLargeButtonControl::GetWidth() const {
  if (!InToolbar()) return TBarButtonControl::GetWidth();
  const TBarLargeButton* button = LargeButton();
  if (button->Width() > 0) return button->Width();
  const TImage image = ChooseImage(false);
  int result = 30;
  if (image.Size.cx > 0) result = 10 + (Turned() ? image.Size.cy : image.Size.cx);
  if (ShowsCaption()) {
    // Accelerator marks are stripped because they are not drawn, so they take no width.
    const int text = TextSizeIn(FParent, StripAccelMarks(GetCaption())).cx + 6;
    if (button->GlyphLayout() == glTop || button->GlyphLayout() == glBottom)
      result = std::max(result, text + 10);
    else
      result += text;
  }
  return result + (Lowered() ? 2 : 0);
}

// When turned, the device height is the frame's width.
int TBarLargeButtonControl::Height() const {
  if (!InToolbar()) return TBarButtonControl::Height();
  return Turned() ? GetWidth() : GetHeight();
}

// The drop-down arrow is added to the device width after any swap, because Draw always cuts it
// from the right side.
int TBarLargeButtonControl::Width() const {
  if (!InToolbar()) return TBarButtonControl::Width();
  const int result = Turned() ? GetHeight() : GetWidth();
  return result + (ButtonStyle() == bsDropDown ? GetArrowWidth() : 0);
}

// Menus, and controls outside toolbars, are drawn as ordinary buttons.
void TBarLargeButtonControl::Draw(TCanvas& canvas, const TRect& rectIn, TBarDrawKind kind) {
  if (kind == dkMenu || !InToolbar()) {
    TBarButtonControl::Draw(canvas, rectIn, kind);
    return;
  }
  TRect rect = rectIn;
  // An empty rectangle draws nothing, not even the lowered frame.
  if (rect.IsEmpty()) return;
  const TBarLargeButton* button = LargeButton();
  if (Lowered()) DrawLoweredFrame(canvas, rect);
  const bool selected = IsSelected();
  const bool flat = IsFlat();
  const bool enabled = GetEnabled();
  // The arrow part is cut from the right edge first, so the image and caption are laid out in what
  // remains.
  TRect arrowPart;
  if (ButtonStyle() == bsDropDown) {
    arrowPart = TRect{rect.Right - GetArrowWidth(), rect.Top, rect.Right, rect.Bottom};
    rect.Right = arrowPart.Left;
  }
  const bool pressedLook = PressedLook(selected);
  DrawGlyphByState(canvas, rect, pressedLook, Down(), selected, true);

  // The layout runs in the caption's own frame: in a rotated toolbar the caption reads downwards,
  // so the frame's x runs down the bar and its y runs leftwards across it.
  const bool turned = kind == dkRotated && ShowsCaption();
  const TRect face = rect;
  // When turned, the frame's width runs along the device height, and its height along the device
  // width.
  const int frameWidth = turned ? face.Height() : face.Width();
  const int frameHeight = turned ? face.Width() : face.Height();
  // Turned example: face {100, 0, 130, 200} and frame rectangle {0, 5, 50, 25} map to {105, 0,
  // 125, 50}; frame x runs down from the top, and frame y runs left from the right edge.
  auto toDevice = [&](const TRect& r) {
    if (!turned) return TRect{face.Left + r.Left, face.Top + r.Top, face.Left + r.Right, face.Top + r.Bottom};
    return TRect{face.Right - r.Bottom, face.Top + r.Left, face.Right - r.Top, face.Top + r.Right};
  };
  const TImage image = ChooseImage(selected);
  // Without an image, a 20 x 20 slot keeps the caption where it would sit beside such an image.
  const int imageWidth = image.Size.cx > 0 ? (turned ? image.Size.cy : image.Size.cx) : kEmptyImageSize;
  const int imageHeight = image.Size.cx > 0 ? (turned ? image.Size.cx : image.Size.cy) : kEmptyImageSize;
  const std::string caption = GetCaption();
  const TSize text = TextSizeIn(FParent, StripAccelMarks(caption));
  TRect imageRect, textRect;
  unsigned alignment = taCenter;
  auto centredX = [&](int w) { return (frameWidth - w) / 2; };
  auto centredY = [&](int h) { return (frameHeight - h) / 2; };
  if (!ShowsCaption()) {
    // Without a caption, the image is centred both ways in the frame.
    imageRect = Bounds(centredX(imageWidth), centredY(imageHeight), imageWidth, imageHeight);
  } else {
    switch (button->GlyphLayout()) {
      // The image, gap and caption are centred as one group, but the image starts at least 5
      // pixels in. With a frame of 100, an image of 32 and text of 40: x = (100 - 75) / 2 = 12;
      // the text then starts at 47, left-aligned.
      case glLeft: {
        const int x = (frameWidth - (imageWidth + kCaptionGap + text.cx)) / 2;
        imageRect = Bounds(std::max(x, 5), centredY(imageHeight), imageWidth, imageHeight);
        textRect = TRect{imageRect.Right + kCaptionGap, 0, frameWidth, frameHeight};
        alignment = taLeft;
        break;
      }
      case glRight: {
        // This puts the image's right edge at the right end of the centred group. With a frame of
        // 100, an image of 32 and text of 40: 87 - 32 = 55, under the cap of 100 - 5 - 32 = 63;
        // the text fills 0 to 52, right-aligned.
        const int x = (frameWidth + imageWidth + kCaptionGap + text.cx) / 2 - imageWidth;
        imageRect =
            Bounds(std::min(x, frameWidth - 5 - imageWidth), centredY(imageHeight), imageWidth, imageHeight);
        textRect = TRect{0, 0, imageRect.Left - kCaptionGap, frameHeight};
        alignment = taRight;
        break;
      }
      // The image, a 1-pixel gap and the text line are centred vertically as one block.
      case glTop: {
        const int y = centredY(imageHeight + 1 + text.cy);
        imageRect = Bounds(centredX(imageWidth), y, imageWidth, imageHeight);
        textRect = TRect{0, imageRect.Bottom + 1, frameWidth, imageRect.Bottom + 1 + text.cy};
        break;
      }
      // Any layout value other than the three above puts the caption above the image.
      case glBottom:
      default: {
        const int y = centredY(imageHeight + 1 + text.cy);
        textRect = TRect{0, y, frameWidth, y + text.cy};
        imageRect = Bounds(centredX(imageWidth), textRect.Bottom + 1, imageWidth, imageHeight);
        break;
      }
    }
  }
  // Pressed and down faces of the 3-D styles move their content by one pixel.
  const int shift = !flat && (pressedLook || Down()) ? 1 : 0;
  // The shift is applied after the mapping to device coordinates, so the content always moves
  // right and down.
  auto moved = [shift](TRect r) {
    return TRect{r.Left + shift, r.Top + shift, r.Right + shift, r.Bottom + shift};
  };
  if (image.Size.cx > 0) {
    // The picture is centred on its slot's centre, so it stays where the layout placed it even
    // when the slot has the turned sizes.
    const TRect place = moved(toDevice(imageRect));
    // The picture itself stands upright: its size on the device is its own.
    const TRect dest = Bounds((place.Left + place.Right - image.Size.cx) / 2,
                              (place.Top + place.Bottom - image.Size.cy) / 2, image.Size.cx, image.Size.cy);
    // The picture is hot only when selected and not pressed; grey when not selected and the button
    // asks for gray tones; down-looking when down or pressed.
    const bool hot = selected && !pressedLook;
    const bool grey = !selected && button->AutoGrayScale();
    const bool down = Down() || pressedLook;
    if (image.Glyph) {
      DrawBarGlyph(canvas, dest, const_cast<TBitmap&>(*image.Glyph), down, hot, flat, grey, enabled);
    } else {
      // A list image is fetched into a picture and a mask; nothing is drawn when the list cannot
      // supply it.
      TBitmap picture, mask;
      if (image.List->GetImages(image.Index, picture, mask))
        DrawBarGlyphMasked(canvas, dest, picture, mask, down, hot, flat, grey, enabled);
    }
  }
  // The text is skipped when the layout leaves it no room, as when glRight pushes the image
  // against the left edge.
  if (ShowsCaption() && !textRect.IsEmpty())
    DrawItemText(canvas, caption, false, turned, selected, enabled, alignment, moved(toDevice(textRect)));
  // The arrow is drawn last, in its own part, without the pressed shift.
  if (ButtonStyle() == bsDropDown) DrawArrowPart(canvas, arrowPart, selected);
}
