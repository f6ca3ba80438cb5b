// Image lists: pictures of one size, each with a mask of its transparent pixels.
#include "platform/ImgList.h"

#include <algorithm>

// The link leaves the list it is registered with, so the list's Change and destructor never reach
// it again; after that list's destructor has run, FSender is null and nothing is called.
TChangeLink::~TChangeLink() {
  if (FSender) FSender->UnRegisterChanges(this);
}

// Both moves are skipped when the field already holds the value, both null included. Otherwise the
// old list stops telling the link and the client before the new one starts, so the link is
// registered with at most the new list.
bool SetImageListField(TCustomImageList*& field, TCustomImageList* value, TChangeLink* link,
                       TComponent* client) {
  if (field == value) return false;
  if (field) {
    field->UnRegisterChanges(link);
    field->RemoveFreeNotification(client);
  }
  field = value;
  if (field) {
    field->RegisterChanges(link);
    field->FreeNotification(client);
  }
  return true;
}

TCustomImageList::TCustomImageList(TComponent* owner) : TComponent(owner) {}

// Clearing each link's FSender keeps a link that outlives the list from calling UnRegisterChanges
// on it in the link's own destructor.
TCustomImageList::~TCustomImageList() {
  for (TChangeLink* link : FLinks) link->FSender = nullptr;
}

// Sizes below 1 become 1, so SetSize(0, 20) gives 1 x 20. Stored images are laid out for the old
// Width x Height, which Draw and GetImages index by the new size, so a real change drops them. The
// same size changes nothing and fires no Change.
void TCustomImageList::SetSize(int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (width == FWidth && height == FHeight) return;
  FWidth = width;
  FHeight = height;
  FImages.clear();
  Change();
}

// Reads rows 0..Height-1 and columns left..left+Width-1 row by row, the order Draw and GetImages
// walk with one running index. The transparency test gets bitmap coordinates, not coordinates
// inside the image.
TCustomImageList::TImage TCustomImageList::ReadImage(
    TBitmap& image, int left, const std::function<bool(int x, int y)>& transparent) const {
  TImage result;
  result.Pixels.reserve(static_cast<std::size_t>(FWidth) * static_cast<std::size_t>(FHeight));
  result.Transparent.reserve(result.Pixels.capacity());
  for (int y = 0; y < FHeight; ++y) {
    for (int x = left; x < left + FWidth; ++x) {
      result.Pixels.push_back(image.Canvas().Pixels(x, y));
      result.Transparent.push_back(transparent(x, y));
    }
  }
  return result;
}

// One image is cut per full Width columns and any rest is ignored: with Width 16, a bitmap 50 wide
// gives 3 images from columns 0, 16 and 32. The result is Count before the adding, and Change
// fires once for all of them.
int TCustomImageList::Add(TBitmap& image, TBitmap* mask) {
  if (image.Width() < FWidth || image.Height() < FHeight) return -1;
  const int first = Count();
  for (int left = 0; left + FWidth <= image.Width(); left += FWidth) {
    FImages.push_back(ReadImage(image, left, [mask](int x, int y) {
      return mask && ColorToRGB(mask->Canvas().Pixels(x, y)) == clWhite;
    }));
  }
  Change();
  return first;
}

int TCustomImageList::AddMasked(TBitmap& image, TColor maskColor) {
  if (image.Width() < FWidth || image.Height() < FHeight) return -1;
  // The key colour goes through ColorToRGB once; each pixel read is then compared with it as it
  // comes.
  const TColor key = ColorToRGB(maskColor);
  const int first = Count();
  for (int left = 0; left + FWidth <= image.Width(); left += FWidth) {
    FImages.push_back(
        ReadImage(image, left, [&image, key](int x, int y) { return image.Canvas().Pixels(x, y) == key; }));
  }
  Change();
  return first;
}

bool TCustomImageList::Replace(int index, TBitmap& image, TBitmap* mask) {
  if (index < 0 || index >= Count() || image.Width() < FWidth || image.Height() < FHeight) return false;
  // Always reads from column 0; any further images the bitmap holds are not used.
  FImages[static_cast<std::size_t>(index)] = ReadImage(
      image, 0, [mask](int x, int y) { return mask && ColorToRGB(mask->Canvas().Pixels(x, y)) == clWhite; });
  Change();
  return true;
}

void TCustomImageList::Delete(int index) {
  // An index outside the list changes nothing and fires no Change; Clear likewise fires none when
  // the list is already empty.
  if (index < 0 || index >= Count()) return;
  FImages.erase(FImages.begin() + index);
  Change();
}

void TCustomImageList::Clear() {
  if (FImages.empty()) return;
  FImages.clear();
  Change();
}

void TCustomImageList::Draw(TCanvas& canvas, int x, int y, int index) const {
  if (index < 0 || index >= Count()) return;
  const TImage& image = FImages[static_cast<std::size_t>(index)];
  std::size_t i = 0;
  for (int row = 0; row < FHeight; ++row) {
    for (int column = 0; column < FWidth; ++column, ++i) {
      // A transparent pixel is not written, so the canvas keeps what it had there.
      if (!image.Transparent[i]) canvas.SetPixels(x + column, y + row, image.Pixels[i]);
    }
  }
}

bool TCustomImageList::GetImages(int index, TBitmap& image, TBitmap& mask) const {
  if (index < 0 || index >= Count()) return false;
  const TImage& source = FImages[static_cast<std::size_t>(index)];
  image.SetSize(FWidth, FHeight);
  mask.SetSize(FWidth, FHeight);
  std::size_t i = 0;
  for (int row = 0; row < FHeight; ++row) {
    for (int column = 0; column < FWidth; ++column, ++i) {
      image.Canvas().SetPixels(column, row, source.Pixels[i]);
      // White marks transparent, the same reading Add applies to a mask, so these two bitmaps
      // given back to Add give an equal image.
      mask.Canvas().SetPixels(column, row, source.Transparent[i] ? clWhite : clBlack);
    }
  }
  return true;
}

void TCustomImageList::RegisterChanges(TChangeLink* link) {
  // A null link or one already in this list changes nothing. A link held by another list leaves it
  // first, so a link follows one list at a time.
  if (!link || std::find(FLinks.begin(), FLinks.end(), link) != FLinks.end()) return;
  if (link->FSender && link->FSender != this) link->FSender->UnRegisterChanges(link);
  link->FSender = this;
  FLinks.push_back(link);
}

void TCustomImageList::UnRegisterChanges(TChangeLink* link) {
  const auto found = std::find(FLinks.begin(), FLinks.end(), link);
  // A link that is not in the list keeps its FSender as it is.
  if (found == FLinks.end()) return;
  FLinks.erase(found);
  link->FSender = nullptr;
}

void TCustomImageList::Change() {
  // A handler may unregister links (or register new ones): tell the links of this moment that are
  // still registered.
  const std::vector<TChangeLink*> links = FLinks;
  for (TChangeLink* link : links) {
    if (std::find(FLinks.begin(), FLinks.end(), link) != FLinks.end() && link->OnChange) link->OnChange(this);
  }
  // The list's own handler runs after every link has been told.
  if (OnChange) OnChange(this);
}
