// Image lists: pictures of one size kept together, each with a mask of its transparent pixels, drawn
// by index; controls that show them follow their changes through change links.
#pragma once

#include <functional>
#include <vector>

#include "platform/Classes.h"
#include "platform/Graphics.h"
#include "platform/Types.h"

class TCustomImageList;

// Tells a control that the image list it shows changed. The link unregisters itself when it goes.
class TChangeLink : public TObject {
 public:
  ~TChangeLink() override;

  TCustomImageList* Sender() const { return FSender; }
  std::function<void(TObject* sender)> OnChange;

 private:
  friend class TCustomImageList;
  TCustomImageList* FSender = nullptr;
};

// Points a client's image-list field at another list: the change link and the client's free
// notification move from the list it held to the new one. False when the field already holds it.
bool SetImageListField(TCustomImageList*& field, TCustomImageList* value, TChangeLink* link,
                       TComponent* client);

// Images of Width x Height pixels. A pixel whose mask is set is transparent: drawing leaves what is
// below it.
class TCustomImageList : public TComponent {
 public:
  explicit TCustomImageList(TComponent* owner);
  ~TCustomImageList() override;

  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  // A change of size removes every image.
  void SetWidth(int value) { SetSize(value, FHeight); }
  void SetHeight(int value) { SetSize(FWidth, value); }
  void SetSize(int width, int height);
  int Count() const { return static_cast<int>(FImages.size()); }

  // Adds the images a bitmap holds side by side (its width div Width of them, read from its top
  // Height rows); the mask's white pixels mark transparent ones (no mask: none). Returns the index
  // of the first image added, or -1 when the bitmap is smaller than the list's size.
  virtual int Add(TBitmap& image, TBitmap* mask);
  // The same, the pixels of maskColor being transparent.
  virtual int AddMasked(TBitmap& image, TColor maskColor);
  // Replaces one image (the bitmap's top-left Width x Height part); false for an index outside the
  // list or a bitmap smaller than the list's size.
  virtual bool Replace(int index, TBitmap& image, TBitmap* mask);
  // Removes the image; the later ones move down by one.
  virtual void Delete(int index);
  void Clear();

  // Draws the image's opaque pixels with its top-left corner at (x, y); nothing for an index outside
  // the list.
  void Draw(TCanvas& canvas, int x, int y, int index) const;
  // The image and its mask (white where transparent) as bitmaps of the list's size.
  bool GetImages(int index, TBitmap& image, TBitmap& mask) const;

  // Change links are told after every change of the images.
  void RegisterChanges(TChangeLink* link);
  void UnRegisterChanges(TChangeLink* link);
  std::function<void(TObject* sender)> OnChange;

 protected:
  void Change();
  // One image: its pixels and its transparency, Width x Height of each, row by row.
  struct TImage {
    std::vector<TColor> Pixels;
    std::vector<bool> Transparent;
  };
  TImage ReadImage(TBitmap& image, int left, const std::function<bool(int x, int y)>& transparent) const;
  std::vector<TImage>& Images() { return FImages; }

 private:
  int FWidth = 16;
  int FHeight = 16;
  std::vector<TImage> FImages;
  std::vector<TChangeLink*> FLinks;
};

class TImageList : public TCustomImageList {
 public:
  using TCustomImageList::TCustomImageList;
};
