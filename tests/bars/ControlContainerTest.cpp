// Control containers: the hosted control in a bar, its size, the placeholder without one, and one
// control in one container only.
#include <gtest/gtest.h>

#include "bars/BarControlContainerItem.h"
#include "platform/ExtCtrls.h"
#include "platform/Forms.h"
#include "tests/bars/ExtItemsTestSupport.h"

using curvella::test::ExtItemsFixture;

namespace {

class ContainerFixture : public ExtItemsFixture {
 protected:
  TPanel* NewPanel(const std::string& name, int width, int height) {
    auto* panel = new TPanel(Form);
    panel->SetName(name);
    panel->SetBounds(0, 0, width, height);
    panel->SetColor(clRed);
    panel->SetParentColor(false);
    return panel;
  }
};

}  // namespace

TEST_F(ContainerFixture, TheControlStandsOnItsHostInTheBarAndItsSizeFollows) {
  TPanel* panel = NewPanel("Gauge", 80, 24);
  auto* container = Item<TBarControlContainerItem>("GaugeItem");
  container->SetControl(panel);
  TBar* bar = Toolbar("Host", {container});
  TBarItemControl* control = Link(bar, 0)->Control();
  ASSERT_NE(dynamic_cast<TBarControlContainerControl*>(control), nullptr);
  EXPECT_EQ(control->Width(), 80);
  EXPECT_EQ(control->Height(), 24);
  const TRect r = ItemRect(bar, 0);
  EXPECT_EQ(r.Width(), 80);
  TForm* host = container->HostForm();
  EXPECT_EQ(host->Parent(), bar->Control());
  EXPECT_EQ(host->BoundsRect(), r);
  EXPECT_TRUE(host->Visible());
  EXPECT_EQ(panel->Parent(), host);
  EXPECT_EQ(Driver.Pixel(panel, 40, 12), ColorToRGB(clRed));

  // The control grows: the bar lays itself out again.
  panel->SetWidth(120);
  Driver.ProcessMessages();
  EXPECT_EQ(ItemRect(bar, 0).Width(), 120);
  EXPECT_EQ(container->ControlWidth(), 120);

  // The bar window goes: the host leaves it.
  bar->SetVisible(false);
  Driver.ProcessMessages();
  EXPECT_EQ(host->Parent(), nullptr);
  EXPECT_FALSE(host->Visible());
  // Shown again, the control comes back.
  bar->SetVisible(true);
  Driver.ProcessMessages();
  EXPECT_EQ(container->HostForm()->Parent(), bar->Control());

  // A freed control leaves the container empty.
  panel->Free();
  EXPECT_EQ(container->Control(), nullptr);
  Driver.ProcessMessages();
  EXPECT_EQ(container->HostForm()->Parent(), nullptr);
}

TEST_F(ContainerFixture, OneControlGoesIntoOneContainerOnly) {
  TPanel* panel = NewPanel("Shared", 50, 20);
  auto* first = Item<TBarControlContainerItem>("First");
  auto* second = Item<TBarControlContainerItem>("Second");
  first->SetControl(panel);
  try {
    second->SetControl(panel);
    FAIL() << "a second container took the control";
  } catch (const EBarError& e) {
    EXPECT_EQ(e.Message(), "You cannot assign the same control to more than one TBarControlContainerItem.");
  }
  EXPECT_EQ(first->Control(), panel);
  EXPECT_EQ(second->Control(), nullptr);
  // Once the first lets it go, the second may have it; and the text is a translated bar string.
  first->SetControl(nullptr);
  second->SetControl(panel);
  EXPECT_EQ(second->Control(), panel);
  SetBarStringHook([](const std::string& text, std::string& translated) { translated = "[" + text + "]"; });
  try {
    first->SetControl(panel);
    ADD_FAILURE() << "the first container took the control of the second";
  } catch (const EBarError& e) {
    EXPECT_EQ(e.Message(), "[You cannot assign the same control to more than one TBarControlContainerItem.]");
  }
  SetBarStringHook(nullptr);
  EXPECT_EQ(second->Control(), panel);
}

TEST_F(ContainerFixture, WithoutAControlAHatchedPlaceholderShowsTheName) {
  auto* container = Item<TBarControlContainerItem>("Slot");
  TBar* bar = Toolbar("Empty", {container});
  TBarItemControl* control = Link(bar, 0)->Control();
  const int nameWidth = curvella::test::BarTextSize(Manager, "Slot").cx;
  EXPECT_EQ(control->Width(), nameWidth + Manager->MenuFont().Size());
  EXPECT_EQ(control->Height(), std::max(bar->Control()->ItemTextHeight(), Manager->ButtonHeight()));
  auto* text = dynamic_cast<TBarControlContainerControl*>(control);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->PlaceholderText(), "The place for the Slot");
  const TRect r = ItemRect(bar, 0);
  // The frame and the hatch are in the shadow colour, the gaps of the hatch in the bar's colour.
  EXPECT_EQ(Pixel(bar, r.Left, r.Top + r.Height() / 2), ColorToRGB(clBtnShadow));
  EXPECT_TRUE(Shows(bar, TRect{r.Left + 1, r.Top + 1, r.Left + 9, r.Top + 9}, clBtnShadow));
  EXPECT_TRUE(Shows(bar, TRect{r.Left + 1, r.Top + 1, r.Left + 9, r.Top + 9}, bar->Control()->GetBkColor()));
  // A new name is measured again.
  container->SetName("ALongerName");
  Driver.ProcessMessages();
  EXPECT_EQ(ItemRect(bar, 0).Width(),
            curvella::test::BarTextSize(Manager, "ALongerName").cx + Manager->MenuFont().Size());
}
