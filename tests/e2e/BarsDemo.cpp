// A small form with a menu bar, two toolbars and a status bar made of the bar framework's items, so
// that the framework can be seen and driven on a real X server.
//
//   curvella_e2e_bars_demo --output <file> [--style standard|enhanced|flat]
//
// Each command writes "run <name>" to the output file; the colour combo writes "color <RRGGBB>" and
// the spin edit "spin <text>" after each step of its buttons and "spinvalue <text>" when it changes. F12, and
// every menu that opens, writes where the bars, the open menus and their items are on the screen:
//   bar <caption> <docking style 0..4> <left> <top> <width> <height>
//   item <name> <left> <top> <width> <height>
//   menu <left> <top> <width> <height>      (an open menu, followed by its rows)
//   mitem <name> <left> <top> <width> <height>
//   hint <left> <top> <width> <height> <text>
//   list <left> <top> <width> <height> <row height>   (the colour combo's open list)
//   spinbuttons <left> <top> <width> <height>         (the spin edit's buttons)
// followed by "end"; a popup menu writes "popup" first. Esc closes the form.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>

#include "bars/Bar.h"
#include "bars/BarColorCombo.h"
#include "bars/BarContainerItems.h"
#include "bars/BarControl.h"
#include "bars/BarControlContainerItem.h"
#include "bars/BarDateCombo.h"
#include "bars/BarExtItems.h"
#include "bars/BarFontNameCombo.h"
#include "bars/BarHintWindow.h"
#include "bars/BarImageCombo.h"
#include "bars/BarInPlaceSubItem.h"
#include "bars/BarItem.h"
#include "bars/BarItemControl.h"
#include "bars/BarItemLinks.h"
#include "bars/BarLargeButton.h"
#include "bars/BarManager.h"
#include "bars/BarPopupMenu.h"
#include "bars/BarProgressItem.h"
#include "bars/BarSpinEdit.h"
#include "bars/BarStatic.h"
#include "bars/BarSubMenuControl.h"
#include "bars/BarTreeViewCombo.h"
#include "platform/ActnList.h"
#include "platform/ExtCtrls.h"
#include "platform/Forms.h"
#include "platform/GuiApplication.h"
#include "platform/ImgList.h"
#include "platform/StdCtrls.h"
#include "platform/WinApi.h"

namespace {

// 16 x 16 pictures of our own; the bottom-left pixel (fuchsia) is transparent.
void DrawGlyph(TBitmap& glyph, const std::string& name) {
  // Only these names get a picture. Other names, such as Properties, Ready or Zoom, return early
  // and leave the bitmap as it was.
  static const char* const kNames[] = {"New", "Open", "Save", "Cut", "Copy", "Paste", "AddGraph", "Grid"};
  if (std::find(std::begin(kNames), std::end(kNames), name) == std::end(kNames)) return;
  glyph.SetSize(16, 16);
  TCanvas& c = glyph.Canvas();
  // The whole square is filled with fuchsia first, so every pixel that no shape covers reads as
  // transparent.
  c.Brush().SetColor(clFuchsia);
  c.FillRect(Rect(0, 0, 16, 16));
  c.Pen().SetColor(clBlack);
  // Rectangle outlines with the black pen and fills with the brush, so each box has a black border
  // around its fill colour.
  auto box = [&](int l, int t, int r, int b, TColor fill) {
    c.Brush().SetColor(fill);
    c.Rectangle(l, t, r, b);
  };
  if (name == "New") {
    box(3, 1, 13, 15, clWhite);
  } else if (name == "Open") {
    box(1, 4, 15, 14, RGBColor(240, 200, 60));
    box(1, 2, 7, 5, RGBColor(240, 200, 60));
  } else if (name == "Save") {
    box(1, 1, 15, 15, RGBColor(40, 80, 200));
    box(4, 2, 12, 7, clWhite);
  } else if (name == "Cut") {
    c.MoveTo(3, 2);
    c.LineTo(12, 13);
    c.MoveTo(12, 2);
    c.LineTo(3, 13);
    box(1, 11, 6, 15, RGBColor(200, 30, 30));
    box(10, 11, 15, 15, RGBColor(200, 30, 30));
  } else if (name == "Copy") {
    box(1, 1, 10, 11, clWhite);
    box(6, 5, 15, 15, clWhite);
  } else if (name == "Paste") {
    box(2, 2, 14, 15, RGBColor(160, 110, 60));
    box(5, 5, 15, 15, clWhite);
  } else if (name == "AddGraph") {
    c.Pen().SetColor(RGBColor(0, 140, 0));
    c.Pen().SetWidth(2);
    c.MoveTo(1, 14);
    c.LineTo(6, 4);
    c.LineTo(10, 10);
    c.LineTo(15, 2);
  } else if (name == "Grid") {
    c.Pen().SetColor(RGBColor(90, 90, 90));
    // k takes the values 1, 5, 9 and 13, so four vertical and four horizontal lines form the grid.
    for (int k = 1; k < 16; k += 4) {
      c.MoveTo(k, 1);
      c.LineTo(k, 15);
      c.MoveTo(1, k);
      c.LineTo(15, k);
    }
  }
}

// A 32 x 32 picture of our own for the large button: a red square on a green one.
void DrawLargeGlyph(TBitmap& glyph) {
  glyph.SetSize(32, 32);
  TCanvas& c = glyph.Canvas();
  c.Brush().SetColor(clFuchsia);
  // The 2-pixel fuchsia frame around the green square stays transparent.
  c.FillRect(Rect(0, 0, 32, 32));
  c.Brush().SetColor(RGBColor(0, 150, 0));
  c.FillRect(Rect(2, 2, 30, 30));
  c.Brush().SetColor(RGBColor(220, 0, 0));
  c.FillRect(Rect(10, 10, 22, 22));
}

class TBarsDemoForm : public TForm {
 public:
  TBarsDemoForm(TComponent* owner, TBarManagerStyle style, std::string output)
      : TForm(owner), FOutput(std::move(output)) {
    SetName("BarsDemoForm");
    SetCaption("Curvella Bars Demo");
    SetBounds(100, 100, 900, 480);
    // The form sees keys before the focused control, so OnKeyDown below can handle F12 and Esc
    // anywhere.
    SetKeyPreview(true);
    InitBars();
    InitBarExtItems();
    Manager = new TBarManager(this);
    Manager->SetName("BarManager");
    Manager->SetStyle(style);
    auto* actions = new TActionList(this);
    // Each command is an action whose OnExecute writes "run <name>", bound to a button of the same
    // name. Report prints that name on its "item" lines. The glyph is drawn into the item's
    // bitmap, and GlyphModified is called after the drawing.
    auto button = [&](const std::string& name, const std::string& caption, TShortCut shortCut) {
      auto* action = new TAction(this);
      action->SetName(name + "Action");
      action->SetActionList(actions);
      action->SetCaption(caption);
      action->SetShortCut(shortCut);
      // The name is captured by value because the handler runs long after this constructor's
      // locals are gone.
      action->OnExecute = [this, name](TObject*) { Write("run " + name); };
      auto* item = new TBarButton(this);
      item->SetName(name);
      item->SetAction(action);
      item->SetCategory(0);
      DrawGlyph(item->Glyph(), name);
      item->GlyphModified();
      return item;
    };
    TBarButton* newButton = button("New", "&New", scCtrl | 'N');
    TBarButton* open = button("Open", "&Open...", scCtrl | 'O');
    TBarButton* save = button("Save", "&Save", scCtrl | 'S');
    TBarButton* cut = button("Cut", "Cu&t", scCtrl | 'X');
    TBarButton* copy = button("Copy", "&Copy", scCtrl | 'C');
    TBarButton* paste = button("Paste", "&Paste", scCtrl | 'V');
    TBarButton* addGraph = button("AddGraph", "&Add Graph", 0);
    // Add Graph is set to paint both caption and glyph.
    addGraph->SetPaintStyle(psCaptionGlyph);
    TBarButton* grid = button("Grid", "&Grid", 0);
    grid->SetButtonStyle(bsChecked);
    TBarButton* properties = button("Properties", "P&roperties...", 0);
    TBarButton* ready = button("Ready", "Ready", 0);
    // Ready is aligned as iaClient; it is the last item added to the status bar.
    ready->SetAlign(iaClient);
    TBarButton* zoom = button("Zoom", "Zoom 100%", 0);

    auto menu = [&](const std::string& name, const std::string& caption,
                    std::initializer_list<TBarItem*> items) {
      auto* sub = new TBarSubItem(this);
      sub->SetName(name);
      sub->SetCaption(caption);
      bool first = true;
      for (TBarItem* item : items) {
        // The second argument is true only for Save when it is not first. In the File menu (New,
        // Open, Save), Save is third, so it gets true.
        sub->ItemLinks().AddItem(item, item == save && !first);
        first = false;
      }
      return sub;
    };
    TBarButton* lines = button("Lines", "&Lines", 0);
    TBarButton* points = button("Points", "&Points", 0);
    TBarButton* both = button("Both", "&Both", 0);
    // The three checked buttons share group index 1, and Lines starts pressed.
    for (TBarButton* style : {lines, points, both}) {
      style->SetButtonStyle(bsChecked);
      style->SetGroupIndex(1);
    }
    lines->SetDown(true);
    TBarSubItem* styleMenu = menu("StyleMenu", "&Style", {lines, points, both});
    TBarSubItem* file = menu("FileMenu", "&File", {newButton, open, save});
    TBarSubItem* edit = menu("EditMenu", "&Edit", {cut, copy, paste});
    TBarSubItem* graph = menu("GraphMenu", "&Graph", {addGraph, styleMenu, grid, properties});
    // Index 2 of the Graph menu is Grid (Add Graph, Style, Grid, Properties), so a group begins at
    // Grid.
    graph->ItemLinks().Items(2)->SetBeginGroup(true);
    // Help starts empty and gets its items once the in-place sub-menu and the toolbars list exist,
    // further down.
    TBarSubItem* help = menu("HelpMenu", "&Help", {});
    // Each hint is derived from the button's caption through StripCaptionForHint.
    for (TBarButton* item : {newButton, open, save, cut, copy, paste, addGraph, grid})
      item->SetHint(StripCaptionForHint(item->Caption()));

    TBar* mainMenu = Manager->Bars().Add();
    mainMenu->SetCaption("Main Menu");
    mainMenu->SetIsMainMenu(true);
    mainMenu->SetDockingStyle(dsTop);
    for (TBarItem* item : {static_cast<TBarItem*>(file), static_cast<TBarItem*>(edit),
                           static_cast<TBarItem*>(graph), static_cast<TBarItem*>(help)})
      mainMenu->ItemLinks().AddItem(item);
    mainMenu->SetVisible(true);

    TBar* standard = Manager->Bars().Add();
    standard->SetCaption("Standard");
    standard->SetDockingStyle(dsTop);
    // Standard and Graph share row 1. Graph's docked left of 200 sets its horizontal place in that
    // row.
    standard->SetRow(1);
    standard->ItemLinks().AddItem(newButton);
    standard->ItemLinks().AddItem(open);
    standard->ItemLinks().AddItem(save);
    standard->ItemLinks().AddItem(cut, true);
    standard->ItemLinks().AddItem(copy);
    standard->ItemLinks().AddItem(paste);
    standard->SetVisible(true);

    TBar* graphBar = Manager->Bars().Add();
    graphBar->SetCaption("Graph");
    graphBar->SetDockingStyle(dsTop);
    graphBar->SetRow(1);
    graphBar->SetDockedLeft(200);
    graphBar->ItemLinks().AddItem(addGraph);
    graphBar->ItemLinks().AddItem(grid, true);
    graphBar->ItemLinks().AddItem(properties);
    graphBar->SetVisible(true);

    // Every further kind of item: a toolbar of large buttons, colour and spin edits and a hosted
    // control, a toolbar of pickers, a progress panel and an in-place sub-menu.
    auto* large = new TBarLargeButton(this);
    large->SetName("Large");
    large->SetCaption("Large");
    // This button has no action and writes its "run" line from its own click handler.
    large->SetOnClick([this](TObject*) { Write("run Large"); });
    DrawLargeGlyph(large->LargeGlyph());
    // Changed is called after drawing into the large glyph.
    large->LargeGlyph().Changed();
    Colour = new TBarColorCombo(this);
    Colour->SetName("Colour");
    Colour->SetWidth(150);
    Colour->SetShowCustomColorButton(true);
    Colour->OnChange = [this](TObject*) {
      char text[16];
      const TColor rgb = ColorToRGB(Colour->Color());
      // ColorToRGB gives the colour with red in the low byte, so the bytes print in R, G, B order.
      // For example, RGB 240, 200, 60 writes "color F0C83C".
      std::snprintf(text, sizeof text, "%02X%02X%02X", rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
      Write(std::string("color ") + text);
    };
    // Posting the report message defers the report until the open list has been shown. Dispatch
    // handles the message.
    Colour->OnDropDown = [this](TObject*) { PostMessage(Handle(), kReportMessage); };
    Spin = new TBarSpinEdit(this);
    Spin->SetName("Spin");
    Spin->SetWidth(70);
    Spin->SetMaxValue(10);
    // Each button step writes the current edit text, and OnChange writes the committed text.
    Spin->OnButtonClick = [this](TObject*, int) { Write("spin " + Spin->CurText()); };
    Spin->OnChange = [this](TObject*) { Write("spinvalue " + Spin->Text()); };
    auto* check = new TCheckBox(this);
    check->SetName("Hosted");
    check->SetCaption("Hosted");
    check->SetBounds(0, 0, 80, 20);
    auto* container = new TBarControlContainerItem(this);
    container->SetName("Container");
    container->SetControl(check);
    auto* font = new TBarFontNameCombo(this);
    font->SetName("Font");
    // The first font is picked only when the list holds any fonts.
    if (font->Items().Count() > 0) font->SetText(font->Items().Strings(0));
    auto* when = new TBarDateCombo(this);
    when->SetName("When");
    when->SetWidth(130);
    auto* tree = new TBarTreeViewCombo(this);
    tree->SetName("Tree");
    tree->SetWidth(130);
    // Graphs gets the two children Sine and Cosine, and Tables stays a leaf. The combo starts
    // showing "Sine".
    TTreeNode* graphs = tree->Items().Add(nullptr, "Graphs");
    tree->Items().AddChild(graphs, "Sine");
    tree->Items().AddChild(graphs, "Cosine");
    tree->Items().Add(nullptr, "Tables");
    tree->SetText("Sine");
    auto* progress = new TBarProgressItem(this);
    progress->SetName("Progress");
    progress->SetCaption("Work");
    progress->SetPosition(40);
    // Lines and Points are the same button objects used by the Style menu, now also linked in the
    // Help menu's in-place sub-menu.
    auto* views = new TBarInPlaceSubItem(this);
    views->SetName("Views");
    views->SetCaption("&Views");
    views->ItemLinks().AddItem(lines);
    views->ItemLinks().AddItem(points);
    help->ItemLinks().AddItem(views);
    help->ItemLinks().AddItem(properties, true);
    auto* toolbars = new TBarToolbarsListItem(this);
    toolbars->SetName("Toolbars");
    toolbars->SetCaption("&Toolbars");
    help->ItemLinks().AddItem(toolbars, true);
    auto* recent = new TBarMRUListItem(this);
    recent->SetName("Recent");
    recent->AddItem("/home/user/sine.cvg");
    recent->AddItem("/home/user/parabola.cvg");
    // The recent-files list goes at the end of the File menu with the flag set.
    file->ItemLinks().AddItem(recent, true);
    // Three coloured squares for the image combo.
    auto* images = new TImageList(this);
    images->SetSize(12, 12);
    for (TColor colour : {clRed, clGreen, clBlue}) {
      // Each 12 x 12 square gets a 1-pixel fuchsia border around its colour. AddMasked is passed
      // fuchsia as the mask colour.
      TBitmap square(12, 12);
      square.Canvas().Brush().SetColor(clFuchsia);
      square.Canvas().FillRect(Rect(0, 0, 12, 12));
      square.Canvas().Brush().SetColor(colour);
      square.Canvas().FillRect(Rect(1, 1, 11, 11));
      images->AddMasked(square, clFuchsia);
    }
    auto* styles = new TBarImageCombo(this);
    styles->SetName("Styles");
    styles->SetWidth(100);
    styles->SetImages(images);
    for (const char* name : {"Red", "Green", "Blue"}) styles->Items().Add(name);
    // Item k shows image k (Red, Green, Blue), and Green is selected at start.
    for (int k = 0; k < 3; ++k) styles->SetImageIndexes(k, k);
    styles->SetItemIndex(1);
    auto* label = new TBarStatic(this);
    label->SetName("Label");
    label->SetCaption("Static");
    label->SetBorderStyle(sbsLowered);

    TBar* extras = Manager->Bars().Add();
    extras->SetCaption("Extras");
    extras->SetDockingStyle(dsTop);
    // Extras takes row 2 and Pickers row 3, below the two toolbars on row 1.
    extras->SetRow(2);
    for (TBarItem* item : {static_cast<TBarItem*>(large), static_cast<TBarItem*>(Colour),
                           static_cast<TBarItem*>(Spin), static_cast<TBarItem*>(container)})
      extras->ItemLinks().AddItem(item);
    extras->SetVisible(true);

    TBar* pickers = Manager->Bars().Add();
    pickers->SetCaption("Pickers");
    pickers->SetDockingStyle(dsTop);
    pickers->SetRow(3);
    for (TBarItem* item : {static_cast<TBarItem*>(font), static_cast<TBarItem*>(when),
                           static_cast<TBarItem*>(tree), static_cast<TBarItem*>(styles)})
      pickers->ItemLinks().AddItem(item);
    pickers->SetVisible(true);

    TBar* status = Manager->Bars().Add();
    status->SetCaption("Status bar");
    status->SetDockingStyle(dsBottom);
    status->SetBorderStyle(bbsNone);
    // The status bar spans the whole bottom row, cannot be closed and shows no mark. The true
    // flags place Progress, Label and Ready each after a separator.
    status->SetWholeRow(true);
    status->SetAllowClose(false);
    status->SetShowMark(false);
    status->ItemLinks().AddItem(zoom);
    status->ItemLinks().AddItem(progress, true);
    status->ItemLinks().AddItem(label, true);
    status->ItemLinks().AddItem(ready, true);
    status->SetVisible(true);

    // A context menu for the form's empty client area.
    Client = new TPanel(this);
    // The panel fills the client area and is the control that the popup link attaches the context
    // menu to.
    Client->SetParent(this);
    Client->SetAlign(alClient);
    Client->SetBevelOuter(bvNone);
    Client->SetCaption("");
    auto* popup = new TBarPopupMenu(this);
    popup->SetName("ClientPopup");
    popup->ItemLinks().AddItem(cut);
    popup->ItemLinks().AddItem(copy);
    popup->ItemLinks().AddItem(paste);
    popup->ItemLinks().AddItem(properties, true);
    TBarPopupMenuLink* link = Manager->PopupMenuLinks().Add();
    link->SetControl(Client);
    link->SetPopupMenu(popup);
    // Each menu that opens writes the report once it stands on the screen.
    popup->OnPopup = [this](TObject*) {
      Write("popup");
      PostMessage(Handle(), kReportMessage);
    };
    for (TBarSubItem* sub : {file, edit, graph, help, styleMenu})
      sub->OnPopup = [this](TObject*) { PostMessage(Handle(), kReportMessage); };

    // Setting key to 0 marks the key as handled after the report or close.
    OnKeyDown = [this](TObject*, std::uint16_t& key, TShiftState) {
      if (key == VK_F12) {
        Report();
        key = 0;
      } else if (key == VK_ESCAPE) {
        key = 0;
        Close();
      }
    };
  }

  TBarManager* Manager = nullptr;
  TPanel* Client = nullptr;
  TBarColorCombo* Colour = nullptr;
  TBarSpinEdit* Spin = nullptr;
  // A private message number that Dispatch recognises and answers with a report.
  static constexpr UINT kReportMessage = WM_USER + 100;

 protected:
  // The report message is handled here and not passed on. All other messages go to the form's
  // normal dispatch.
  void Dispatch(TMessage& message) override {
    if (message.Msg == kReportMessage) {
      Report();
      return;
    }
    TForm::Dispatch(message);
  }

 private:
  // The file is opened in append mode for each line, so lines add up over the run. main deletes
  // the file before the form exists.
  void Write(const std::string& line) {
    std::ofstream out(FOutput, std::ios::app);
    out << line << "\n";
  }

  void Report() {
    std::string text;
    for (int i = 0; i < Manager->Bars().Count(); ++i) {
      TBar* bar = Manager->Bars().Items(i);
      TBarControl* control = bar->Control();
      // A bar with no control or no window handle yet is left out of the report.
      if (!control || !control->HandleAllocated()) continue;
      TRect r;
      GetWindowRect(control->Handle(), r);
      // GetWindowRect gives screen coordinates, and the docking style is printed as its numeric
      // value.
      text += "bar " + bar->Caption() + " " + std::to_string(bar->DockingStyle()) + " " +
              std::to_string(r.Left) + " " + std::to_string(r.Top) + " " + std::to_string(r.Width()) + " " +
              std::to_string(r.Height()) + "\n";
      TBarItemLinks& links = bar->ItemLinks();
      // Item rectangles are in the bar control's client coordinates. Empty ones are skipped, and
      // the others are converted to screen coordinates through the control.
      for (int k = 0; k < links.CanVisibleItemCount(); ++k) {
        TBarItemLink* link = links.CanVisibleItems(k);
        const TRect item = link->ItemRect();
        if (item.IsEmpty()) continue;
        const TPoint origin = control->ClientToScreen(Point(item.Left, item.Top));
        text += "item " + link->Item()->Name() + " " + std::to_string(origin.X) + " " +
                std::to_string(origin.Y) + " " + std::to_string(item.Width()) + " " +
                std::to_string(item.Height()) + "\n";
      }
    }
    // The open menu windows.
    for (int i = 0; i < Manager->ComponentCount(); ++i) {
      // Open menus are found among the manager's components. Only live, handled and visible
      // sub-menu controls are reported.
      auto* menu = dynamic_cast<TBarSubMenuControl*>(Manager->Components(i));
      if (!menu || !IsLiveBarControl(menu) || !menu->HandleAllocated() || !IsWindowVisible(menu->Handle()))
        continue;
      TRect r;
      GetWindowRect(menu->Handle(), r);
      text += "menu " + std::to_string(r.Left) + " " + std::to_string(r.Top) + " " +
              std::to_string(r.Width()) + " " + std::to_string(r.Height()) + "\n";
      TBarItemLinks* links = menu->ItemLinks();
      // A menu may have no item links, in which case only its "menu" line is written.
      for (int k = 0; links && k < links->CanVisibleItemCount(); ++k) {
        TBarItemLink* link = links->CanVisibleItems(k);
        const TRect item = link->ItemRect();
        if (item.IsEmpty() || !link->Item()) continue;
        const TPoint origin = menu->ClientToScreen(Point(item.Left, item.Top));
        text += "mitem " + link->Item()->Name() + " " + std::to_string(origin.X) + " " +
                std::to_string(origin.Y) + " " + std::to_string(item.Width()) + " " +
                std::to_string(item.Height()) + "\n";
      }
    }
    // The hint window while it shows.
    if (TBarHintWindow* hint = BarHintWindow(); hint && hint->HintShowing()) {
      TRect r;
      GetWindowRect(hint->Handle(), r);
      text += "hint " + std::to_string(r.Left) + " " + std::to_string(r.Top) + " " +
              std::to_string(r.Width()) + " " + std::to_string(r.Height()) + " " + hint->Caption() + "\n";
    }
    // The colour combo's open list and the spin edit's buttons.
    if (TBarDropDownListBox* list = Colour->ListBox();
        list->HandleAllocated() && IsWindowVisible(list->Handle())) {
      TRect r;
      GetWindowRect(list->Handle(), r);
      text += "list " + std::to_string(r.Left) + " " + std::to_string(r.Top) + " " +
              std::to_string(r.Width()) + " " + std::to_string(r.Height()) + " " +
              std::to_string(list->ItemHeight()) + "\n";
    }
    // The spin edit can have several links. Each linked control with a non-empty buttons rectangle
    // adds a line, converted through its parent's ClientToScreen.
    for (int i = 0; i < Spin->LinkCount(); ++i)
      if (auto* control = dynamic_cast<TBarSpinEditControl*>(Spin->GetLink(i)->Control());
          control && !control->ButtonsRect().IsEmpty()) {
        const TRect r = control->ButtonsRect();
        const TPoint origin = control->Parent()->ClientToScreen(Point(r.Left, r.Top));
        text += "spinbuttons " + std::to_string(origin.X) + " " + std::to_string(origin.Y) + " " +
                std::to_string(r.Width()) + " " + std::to_string(r.Height()) + "\n";
      }
    // The whole report goes out in one write ending with "end".
    Write(text + "end");
  }

  std::string FOutput;
};

}  // namespace

int main(int argc, char** argv) {
  std::string output = "bars-demo.txt";
  TBarManagerStyle style = bmsEnhanced;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // A flag given without a following value is ignored and its default stays.
    if (arg == "--output" && i + 1 < argc) output = argv[++i];
    if (arg == "--style" && i + 1 < argc) {
      const std::string value = argv[++i];
      // Any style other than "standard" or "flat" falls back to enhanced.
      style = value == "standard" ? bmsStandard : value == "flat" ? bmsFlat : bmsEnhanced;
    }
  }
  SetCommandLineArgs(argc, argv);
  EnsureGuiApplication();
  // Write only appends, so an old file is removed first. The output then holds only this run's
  // lines.
  std::remove(output.c_str());
  auto* form = new TBarsDemoForm(Application, style, output);
  // AfterConstruction is called explicitly after the form is built with new, before it becomes the
  // main form.
  form->AfterConstruction();
  Application->SetMainForm(form);
  Application->Run();
  DoneApplication();
  return 0;
}
