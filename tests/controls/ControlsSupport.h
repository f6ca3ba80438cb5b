// Helpers of the control tests: pictures of windows as the screen would show them, and a popup
// menu that records how it was dropped down.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include "controls/MouseManager.h"
#include "platform/Forms.h"
#include "platform/Menus.h"
#include "platform/Resources.h"
#include "platform/TestDriver.h"

#include <cstdlib>

#include "tests/common/TestSupport.h"
#include "tests/document/PngSupport.h"

namespace curvella::test {

// The client area of a window with the windows inside it, as the screen shows them.
inline void PastePicture(TTestDriver& driver, TWinControl* control, TPicture& picture, int left, int top) {
  for (int y = 0; y < control->ClientHeight(); ++y) {
    for (int x = 0; x < control->ClientWidth(); ++x) {
      const int px = left + x;
      const int py = top + y;
      if (px < 0 || py < 0 || px >= picture.Width || py >= picture.Height) continue;
      picture.Pixels[static_cast<std::size_t>(py) * static_cast<std::size_t>(picture.Width) +
                     static_cast<std::size_t>(px)] = driver.Pixel(control, x, y);
    }
  }
  for (int i = 0; i < control->ControlCount(); ++i) {
    auto* child = dynamic_cast<TWinControl*>(control->Controls(i));
    if (child && child->Visible())
      PastePicture(driver, child, picture, left + child->Left(), top + child->Top());
  }
}

inline TPicture WindowPicture(TTestDriver& driver, TWinControl* control, const TRect& area) {
  TPicture picture{
      area.Width(), area.Height(),
      std::vector<TColor>(static_cast<std::size_t>(area.Width()) * static_cast<std::size_t>(area.Height()),
                          clBlack)};
  PastePicture(driver, control, picture, -area.Left, -area.Top);
  return picture;
}

// The share of pixels that differ between two pictures; 1 when the sizes differ.
inline double DifferingShare(const TPicture& a, const TPicture& b) {
  if (a.Width != b.Width || a.Height != b.Height) return 1;
  std::size_t differing = 0;
  for (std::size_t i = 0; i < a.Pixels.size(); ++i) differing += a.Pixels[i] != b.Pixels[i];
  return static_cast<double>(differing) / static_cast<double>(a.Pixels.size());
}

// Compares a picture with the stored one (CURVELLA_UPDATE_REFERENCES=1 stores it anew); text drawn by
// the installed fonts may differ a little, so a small share of pixels may differ.
inline void ExpectReferencePicture(const TPicture& picture, const std::string& file, double tolerance) {
  const std::string path = DataDir() + "/" + file;
  if (const char* update = std::getenv("CURVELLA_UPDATE_REFERENCES"); update && std::string(update) == "1") {
    ASSERT_TRUE(WritePng(path, picture));
  }
  const auto stored = ReadPng(path);
  ASSERT_TRUE(stored.has_value()) << path;
  EXPECT_LT(DifferingShare(*stored, picture), tolerance) << path;
}

// Frees the mouse manager when a test ends, after the test driver: the driver's end frees the forms,
// whose header buttons ask for the manager once more on their way out.
struct TMouseManagerReset {
  ~TMouseManagerReset() { TMouseManager::FreeInstance(); }
};

// Whether the built-in Russian text translates the English text.
inline bool HasRussianText(const std::string& english) {
  std::string text;
  if (!platform::ReadBuiltInResource("RusCVL", text)) return false;
  return text.find("\n\"" + english + "\" = \"") != std::string::npos;
}

// A popup menu that records each drop-down and runs WhileOpen as if the user acted while it was open.
class TRecordingMenu : public TPopupMenu {
 public:
  using TPopupMenu::TPopupMenu;

  struct TShown {
    TPoint At;
    TPopupAlignment Alignment;
    TComponent* Component;
  };
  std::vector<TShown> Shown;
  std::function<void()> WhileOpen;

  void Popup(int x, int y) override {
    Shown.push_back(TShown{TPoint{x, y}, Alignment(), PopupComponent()});
    if (OnPopup) OnPopup(this);
    if (WhileOpen) WhileOpen();
  }
};

}  // namespace curvella::test
