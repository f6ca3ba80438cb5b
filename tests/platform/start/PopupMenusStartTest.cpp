// A program of the window layer alone: the window menu of a document (Alt+-) shows its entries once the
// program has set the popup menus up at its start, and nothing sets them up behind its back, so that it
// is the same whichever of the layer's units the linker takes in.
#include <gtest/gtest.h>

#include "platform/Forms.h"
#include "platform/Menus.h"
#include "platform/TestDriver.h"
#include "platform/WinApi.h"

namespace {

TEST(PopupMenusStart, TheWindowMenuShowsItsEntriesOnceTheStartSetsThemUp) {
  TTestDriver driver;
  auto* frame = CreateForm<TForm>(nullptr);
  frame->SetBoundsRect(TRect{0, 0, 800, 600});
  frame->SetFormStyle(fsMDIForm);
  Application->SetMainForm(frame);
  frame->Show();
  auto* child = CreateForm<TForm>(nullptr);
  child->SetFormStyle(fsMDIChild);
  child->SetBounds(0, 0, 429, 215);
  child->Show();
  driver.ProcessMessages();
  // Alt+-, then X (Maximize) for the menu, which runs its own loop: the keys wait in the queue for it.
  auto maximiseByTheWindowMenu = [&] {
    driver.PostKey(VK_MENU, true, {ssAlt});
    driver.PostKey(VK_OEM_MINUS, true, {ssAlt});
    driver.PostKey(VK_OEM_MINUS, false, {ssAlt});
    driver.PostKey(VK_MENU, false);
    driver.PostKey('X');
    driver.PostKey('X', false);
    driver.ProcessMessages();
  };
  maximiseByTheWindowMenu();
  EXPECT_FALSE(IsZoomed(child->Handle())) << "a window menu showed before the start set the menus up";
  InitPopupMenus();
  maximiseByTheWindowMenu();
  EXPECT_TRUE(IsZoomed(child->Handle()));
  child->Free();
  frame->Free();
}

}  // namespace
