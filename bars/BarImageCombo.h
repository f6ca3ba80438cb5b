// Combos whose entries carry an image of an image list (the graph selector and the style pickers).
#pragma once

#include <memory>
#include <vector>

#include "bars/BarItem.h"
#include "bars/BarWinControl.h"

class TCustomImageList;
class TChangeLink;

// A combo whose entries carry an image of an image list.
class TBarImageCombo : public TBarCombo {
 public:
  explicit TBarImageCombo(TComponent* owner);
  ~TBarImageCombo() override;

  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* value);
  // The image of an entry (-1: none).
  int ImageIndexes(int index) const;
  void SetImageIndexes(int index, int value);
  bool ShowText() const { return FShowText; }
  void SetShowText(bool value);

  void DrawItem(int index, const TRect& rect, TOwnerDrawState state) override;
  void MeasureItem(int index, int& height) override;
  void MeasureItemWidth(int index, int& width) override;

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  TCustomImageList* FImages = nullptr;
  std::unique_ptr<TChangeLink> FImagesLink;
  std::vector<int> FImageIndexes;
  bool FShowText = true;
};

class TBarImageComboControl : public TBarComboControl {
 public:
  explicit TBarImageComboControl(TBarItemLink* link) : TBarComboControl(link) {}
  int GetDefaultHeight() const override;
};
