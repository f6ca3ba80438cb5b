// A form with a bar manager for the bar framework's tests, and small helpers.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "bars/Bar.h"
#include "bars/BarItem.h"
#include "bars/BarItemLinks.h"
#include "bars/BarManager.h"
#include "platform/Forms.h"

namespace curvella::test {

// A form (not shown) with a manager; the form is freed with the fixture.
class BarsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    InitBars();
    Form = new TForm(Application);
    Form->SetName("TestForm");
    Manager = new TBarManager(Form);
    Manager->SetName("BarManager1");
    Form->AfterConstruction();
    FormGuard = Form;
  }
  // A test driver frees the forms it saw when it goes: the form may be gone already.
  void TearDown() override {
    if (TForm* form = FormGuard) form->Free();
  }

  TBarButton* Button(const std::string& name, const std::string& caption = std::string()) {
    auto* button = new TBarButton(Form);
    button->SetName(name);
    button->SetCaption(caption.empty() ? name : caption);
    return button;
  }

  TBar* AddBar(const std::string& caption) {
    TBar* bar = Manager->Bars().Add();
    bar->SetCaption(caption);
    return bar;
  }

  TForm* Form = nullptr;
  TGuardedPtr<TForm> FormGuard;
  TBarManager* Manager = nullptr;
};

}  // namespace curvella::test
