/*
 * Builds and runs the bar manager's customizing dialog: a check list of toolbars, an owner-drawn
 * list of commands grouped by category, and option pages for the standard and enhanced styles.
 * ShowCustomizingForm keeps at most one form in gForm. While that form is open it disables the
 * enabled owner forms of every manager, and it re-enables them on close, on destruction or when
 * construction fails. The destructor turns off the manager's customizing mode with gClosing set,
 * so a hide request made during that teardown does nothing. The CustForm* routines push manager
 * changes (style, bars, items, options) into the open form, and each returns at once when there is
 * none. InstallCustomizingForm registers ShowCustomizingForm as the manager's hook.
 */
#include "bars/BarCustForm.h"

#include <algorithm>
#include <cstdlib>

#include "bars/Bar.h"
#include "bars/BarControl.h"
#include "bars/BarItem.h"
#include "bars/BarManager.h"
#include "bars/BarNameEd.h"
#include "platform/ComCtrls.h"
#include "platform/ExtCtrls.h"
#include "platform/ImgList.h"
#include "platform/SysUtils.h"
#include "platform/TextFit.h"
#include "platform/Theme.h"
#include "platform/WinApi.h"

namespace {

// The one open form, the flag set while it is being destroyed, and the forms its opening disabled.
TGuardedPtr<TBarCustomizingForm> gForm;
// While true, ShowCustomizingForm(…, false) does nothing; the destructor saves and restores it, so
// a nested destruction leaves the outer value as it was.
bool gClosing = false;
// Guarded pointers, so a form destroyed while the dialog is open reads as empty and is skipped
// when inputs are given back.
std::vector<TGuardedPtr<TCustomForm>> gDisabledForms;

// Dropping the old list without re-enabling is acceptable because every caller has emptied it
// first. Only forms that have a window and are enabled right now are disabled and recorded, so a
// form that was already disabled is never enabled later. A form owned by two managers is recorded
// once, because after the first EnableWindow(false) it no longer counts as enabled.
void DisableOtherWindows() {
  gDisabledForms.clear();
  for (int i = 0; i < BarManagerCount(); ++i) {
    TCustomForm* form = GetBarManager(i)->OwnerForm();
    if (!form || !form->HandleAllocated() || !IsWindowEnabled(form->Handle())) continue;
    EnableWindow(form->Handle(), false);
    gDisabledForms.emplace_back(form);
  }
}

// Every form that is still there takes its input back; safe to call more than once.
void EnableOtherWindows() {
  // The list is emptied before any EnableWindow call, so the second call (DoClose, then the
  // destructor) finds nothing left to do.
  std::vector<TGuardedPtr<TCustomForm>> forms;
  forms.swap(gDisabledForms);
  for (TGuardedPtr<TCustomForm>& form : forms)
    if (form && form->HandleAllocated()) EnableWindow(form->Handle(), true);
}

// The panel is owned by the form; size is the width for left- and right-aligned panels and the
// height for the others.
TPanel* NewPanel(TBarCustomizingForm* form, TWinControl* parent, TAlign align, int size) {
  auto* panel = new TPanel(form);
  panel->SetParent(parent);
  panel->SetBevelOuter(bvNone);
  panel->SetCaption("");
  panel->SetAlign(align);
  if (align == alLeft || align == alRight)
    panel->SetWidth(size);
  else
    panel->SetHeight(size);
  return panel;
}

// The caption comes from the bar string table by id, so every label shows the translated text.
TLabel* NewLabel(TComponent* owner, TWinControl* parent, const std::string& name, int left, int top, int id) {
  auto* label = new TLabel(owner);
  label->SetName(name);
  label->SetParent(parent);
  label->SetLeft(left);
  label->SetTop(top);
  label->SetCaption(LoadBarString(id));
  return label;
}

// The caption is loaded by id like the labels' captions; a caller that passes 0 sets its own
// caption afterwards, as the help button does.
TButton* NewButton(TComponent* owner, TWinControl* parent, const std::string& name, int left, int top,
                   int width, int height, int id) {
  auto* button = new TButton(owner);
  button->SetName(name);
  button->SetParent(parent);
  button->SetBounds(left, top, width, height);
  button->SetCaption(LoadBarString(id));
  return button;
}

// A label followed by a line to the right edge of its panel.
TBevel* LineAfter(TComponent* owner, TWinControl* parent, TLabel* label, int right) {
  auto* bevel = new TBevel(owner);
  bevel->SetParent(parent);
  bevel->SetShape(bsTopLine);
  // The line starts 2 pixels past the label and sits at its vertical middle. Example: label left
  // 12, width 60 gives left 74, and with right 334 the width is 260. A label reaching past right
  // gives a zero-width line instead of a negative one.
  const int left = label->Left() + label->Width() + 2;
  bevel->SetBounds(left, label->Top() + label->Height() / 2, std::max(right - left, 0), 2);
  return bevel;
}

// The four animation strings are added in id order, so a row index equals the animation value; the
// combos' OnChange casts the index straight to TBarMenuAnimations.
void FillAnimations(TComboBox* combo, TLabel* label, const TFont& font) {
  combo->Items().Clear();
  int widest = 0;
  for (int id = sBarAnimationNone; id < sBarAnimationNone + 4; ++id) {
    const std::string text = LoadBarString(id);
    combo->Items().Add(text);
    widest = std::max(widest, CustFormCaptionWidth(font, text));
  }
  // The width is the widest caption plus 54 for the drop button and margins; a widest text of 40
  // gives 94.
  combo->SetWidth(widest + 54);
  // The combo is moved right so it starts at least 10 pixels after its label, which keeps long
  // translated labels from overlapping it.
  if (label->Left() + label->Width() + 10 > combo->Left())
    combo->SetLeft(label->Left() + label->Width() + 10);
}

}  // namespace

// Declared ahead because the form's constructor calls it before its definition further down.
void CustFormRefreshHelpButtonFor(TBarCustomizingForm* form);

// Measures on a 1×1 bitmap canvas carrying the given font, with accelerator marks stripped so the
// ampersand adds no width.
int CustFormCaptionWidth(const TFont& font, const std::string& caption) {
  TBitmap scratch(1, 1);
  scratch.Canvas().Font().Assign(&font);
  return scratch.Canvas().TextWidth(StripAccelMarks(caption));
}

// ---------------------------------------------------------------------------------------------
// The list of toolbars

namespace barcust {

TCheckListBox::TCheckListBox(TComponent* owner) : TListBox(owner) {
  // Owner-drawn with a fixed height, so DrawItem paints each row's check box and caption.
  SetStyle(lbOwnerDrawFixed);
}

void TCheckListBox::CreateParams(TCreateParams& params) {
  TListBox::CreateParams(params);
  // Without CS_DBLCLKS the window would never receive the WM_LBUTTONDBLCLK that Dispatch handles.
  params.WindowClassStyle |= CS_DBLCLKS;
}

// Each row carries its bar as the item object. An index out of range, including -1 for no
// selection, gives null, and callers rely on that instead of checking the index themselves.
TBar* TCheckListBox::Bars(int index) const {
  auto& items = const_cast<TCheckListBox*>(this)->Items();
  if (index < 0 || index >= items.Count()) return nullptr;
  return static_cast<TBar*>(items.Objects(index));
}

int TCheckListBox::IndexOfBar(const TBar* bar) const {
  auto& items = const_cast<TCheckListBox*>(this)->Items();
  for (int i = 0; i < items.Count(); ++i)
    if (items.Objects(i) == bar) return i;
  return -1;
}

void TCheckListBox::DrawItem(int index, const TRect& rect, TOwnerDrawState state) {
  // The check area is square with the row's height; PressOnCheck and Toggle hit-test and repaint
  // with the width recorded by the last painted row.
  FCheckWidth = rect.Height();
  TRect textRect = rect;
  textRect.Left += FCheckWidth;
  TCanvas& canvas = Canvas();
  const bool selected = (state & odSelected) != 0;
  canvas.Brush().SetStyle(bsSolid);
  canvas.Brush().SetColor(selected ? clHighlight : clWindow);
  canvas.Font().SetColor(selected ? clHighlightText : clWindowText);
  canvas.FillRect(textRect);
  canvas.Brush().SetStyle(bsClear);
  // Rows are painted even when the index is out of range, and then show only the background.
  if (index >= 0 && index < Items().Count())
    canvas.TextOut(textRect.Left + 2, textRect.Top + 1, Items().Strings(index));
  canvas.Brush().SetStyle(bsSolid);
  TRect checkArea{rect.Left, rect.Top, rect.Left + FCheckWidth, rect.Bottom};
  canvas.Brush().SetColor(clWindow);
  canvas.FillRect(checkArea);
  TBar* bar = Bars(index);
  // A row without a bar keeps a blank check area.
  if (!bar) return;
  // A check box square of side (check width - 2), one pixel in from the row's left edge.
  const int side = FCheckWidth - 2;
  TRect box{rect.Left + 1, rect.Top + (rect.Height() - side) / 2, rect.Left + 1 + side,
            rect.Top + (rect.Height() - side) / 2 + side};
  // A bar that cannot close is drawn with a grey box and a shadow-coloured tick, matching Toggle's
  // refusal to change it.
  const bool active = bar->CanClose();
  TRect inner = box;
  DrawEdge(canvas, inner, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  canvas.Brush().SetColor(active ? clWindow : clBtnFace);
  canvas.FillRect(inner);
  if (bar->Visible()) {
    // The check mark: three strokes of a tick, three pixels thick.
    canvas.Pen().SetColor(active ? clWindowText : clBtnShadow);
    // The tick fits a 7×7 cell centred in the box and lowered by 2. Each pass draws 3 pixels
    // down-right and then 5 pixels up-right, one pixel lower than the pass before.
    const int x = inner.Left + (inner.Width() - 7) / 2;
    const int y = inner.Top + (inner.Height() - 7) / 2 + 2;
    for (int i = 0; i < 3; ++i) {
      canvas.MoveTo(x, y + i);
      canvas.LineTo(x + 3, y + 3 + i);
      canvas.LineTo(x + 8, y - 2 + i);
    }
  }
}

void TCheckListBox::Toggle(int index) {
  TBar* bar = Bars(index);
  if (!bar) return;
  // A bar that cannot close only beeps; its visibility stays as it is.
  if (!bar->CanClose()) {
    MessageBeep(0);
    return;
  }
  bar->SetVisible(!bar->Visible());
  // Only the check column is repainted at once through UpdateWindow; the Invalidate after it
  // schedules the rest of the list.
  TRect area = ItemRect(index);
  area.Right = area.Left + FCheckWidth;
  if (HandleAllocated()) {
    ::InvalidateRect(Handle(), &area, false);
    UpdateWindow(Handle());
  }
  Invalidate();
}

bool TCheckListBox::PressOnCheck(TMessage& message) {
  const TPoint point = LParamToPoint(message.LParam);
  const int index = ItemAtPos(point, true);
  // A press counts only on an existing row and left of the check width; the message still goes on
  // to the list, so the press also selects the row.
  if (index < 0 || point.X >= FCheckWidth) return false;
  Toggle(index);
  return true;
}

void TCheckListBox::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      PressOnCheck(message);
      break;
    case WM_LBUTTONDBLCLK: {
      // Inside the check width a double click is one more press; elsewhere it toggles the row.
      if (PressOnCheck(message)) {
        // Passed on as a button-down, the double click reaches the list as an ordinary press,
        // after the check was toggled once more.
        message.Msg = WM_LBUTTONDOWN;
        break;
      }
      const int index = ItemAtPos(LParamToPoint(message.LParam), true);
      if (index >= 0) Toggle(index);
      break;
    }
    case WM_KEYDOWN:
      if (message.WParam == VK_SPACE) {
        // Space toggles the selected row and is kept from the list; with no selection Bars returns
        // null and nothing happens.
        Toggle(ItemIndex());
        return;
      }
      break;
    default:
      break;
  }
  TListBox::Dispatch(message);
}

}  // namespace barcust

// ---------------------------------------------------------------------------------------------
// The list of commands

TCommandsListBox::TCommandsListBox(TComponent* owner, TBarManager* manager)
    : TListBox(owner), FBarManager(manager) {
  // Variable owner draw, so DrawItem lays out each command; 22 is the row height.
  SetStyle(lbOwnerDrawVariable);
  SetItemHeight(22);
}

TBarItem* TCommandsListBox::Item(int index) const {
  auto& items = const_cast<TCommandsListBox*>(this)->Items();
  if (index < 0 || index >= items.Count()) return nullptr;
  return static_cast<TBarItem*>(items.Objects(index));
}

namespace {

// Follows the mouse from a press until it leaves the drag rectangle (true) or the button is
// released, the capture lost or Esc pressed (false).
bool DragDetect(HWND window, TPoint screenPoint) {
  // The rectangle reaches dx and dy on each side of the press. Example: press at (100,100) with dx
  // = dy = 4 spans 96 to 105.
  const int dx = BarMetric(bmDragWidth), dy = BarMetric(bmDragHeight);
  const TRect area{screenPoint.X - dx, screenPoint.Y - dy, screenPoint.X + dx + 1, screenPoint.Y + dy + 1};
  SetCapture(window);
  bool result = false;
  TMsg msg;
  while (GetCapture() == window) {
    // GetMessage returns false on WM_QUIT, which this loop has taken; posting it again lets the
    // outer message loop end too.
    if (!GetMessage(msg, 0, 0, 0)) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (msg.message == WM_MOUSEMOVE) {
      if (!area.Contains(msg.pt.X, msg.pt.Y)) {
        result = true;
        break;
      }
      // Moves that stay inside the rectangle are consumed without being dispatched.
      continue;
    }
    if (msg.message == WM_LBUTTONUP || msg.message == WM_RBUTTONDOWN) break;
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) break;
    // Every other key message is swallowed while the mouse is tracked, so no key reaches the
    // form's controls during a possible drag.
    if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) continue;
    TranslateMessage(msg);
    DispatchMessage(msg);
  }
  // Capture is released only if it is still held, since a dispatched message may already have
  // taken it.
  if (GetCapture() == window) ReleaseCapture();
  return result;
}

}  // namespace

void TCommandsListBox::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case WM_LBUTTONDOWN: {
      // The base list handles the press first (focus, selection) before the drag logic runs.
      TListBox::Dispatch(message);
      // Click runs the form's handlers, which may destroy this list; the guard turns empty in that
      // case and stops the code below.
      TGuardedPtr<TCommandsListBox> self(this);
      const int index = ItemAtPos(LParamToPoint(message.LParam), true);
      if (index >= 0 && index != ItemIndex()) SetItemIndex(index);
      if (ItemIndex() < 0) return;
      Click();
      if (!self || !HandleAllocated()) return;
      TPoint screen = ClientToScreen(LParamToPoint(message.LParam));
      // A drag starts only when the mouse leaves the drag rectangle and the list and its selection
      // still exist; the manager then drags the selected item with no link.
      if (DragDetect(Handle(), screen) && self && ItemIndex() >= 0)
        if (TBarItem* item = Item(ItemIndex())) FBarManager->DragItemLink(item, nullptr);
      return;
    }
    case WM_RBUTTONDOWN: {
      // A right press focuses and selects the row and reports a click, but never starts a drag.
      SetFocus();
      const int index = ItemAtPos(LParamToPoint(message.LParam), true);
      if (index >= 0) SetItemIndex(index);
      Click();
      return;
    }
    case WM_LBUTTONDBLCLK:
      // Double clicks are swallowed so the base list neither acts on them nor sees them.
      return;
    default:
      break;
  }
  TListBox::Dispatch(message);
}

void TCommandsListBox::DrawItem(int index, const TRect& rect, TOwnerDrawState state) {
  TCanvas& canvas = Canvas();
  TBarItem* item = Item(index);
  const bool flat = FBarManager->Style() == bmsFlat;
  const bool selected = (state & odSelected) != 0;
  const TColor unselectedBack = flat ? clWindow : clBtnFace;
  const TColor back = selected ? (flat ? FBarManager->FlatSelColor() : clHighlight) : unselectedBack;
  const TColor text = selected && !flat ? clHighlightText : clBtnText;
  canvas.Brush().SetStyle(bsSolid);
  canvas.Brush().SetColor(unselectedBack);
  // The whole row is first filled in the unselected colour, so a row without an item stays blank.
  canvas.FillRect(rect);
  if (!item) return;
  const std::string caption = StripAccelMarks(item->Caption());
  canvas.Font().SetColor(text);
  const int textY = rect.Top + (rect.Height() - canvas.TextHeight("0")) / 2;

  // Edit items are drawn as their caption followed by an edit box; combo items also get a drop
  // button.
  if (dynamic_cast<TBarEdit*>(item)) {
    // The caption, then an edit box to the right edge.
    canvas.Brush().SetColor(back);
    canvas.FillRect(rect);
    canvas.Brush().SetStyle(bsClear);
    canvas.TextOut(rect.Left + 4, textY, caption);
    canvas.Brush().SetStyle(bsSolid);
    const int left = rect.Left + 8 + canvas.TextWidth(caption);
    // The box starts 4 pixels after the caption but no further right than 30 pixels from the edge.
    // Example: right 194, caption width 170, rect left 0 gives min(178, 164) = 164.
    TRect box{std::min(left, rect.Right - 30), rect.Top + 2, rect.Right - 2, rect.Bottom - 2};
    if (flat)
      FrameRect(canvas, box, selected ? clHighlight : clBtnShadow);
    else if (selected)
      DrawEdge(canvas, box, EDGE_SUNKEN, BF_RECT);
    else
      FrameRect(canvas, box, clBtnShadow);
    // Inside the box there is a 2-pixel inset for the sunken edge (standard style, selected) and 1
    // pixel for a frame otherwise.
    TRect inside{box.Left + (flat || !selected ? 1 : 2), box.Top + (flat || !selected ? 1 : 2),
                 box.Right - (flat || !selected ? 1 : 2), box.Bottom - (flat || !selected ? 1 : 2)};
    canvas.Brush().SetColor(clWindow);
    canvas.FillRect(inside);
    if (dynamic_cast<TCustomBarCombo*>(item)) {
      // The combo button is the rightmost 12 pixels of the box's inside.
      TRect button{inside.Right - 12, inside.Top, inside.Right, inside.Bottom};
      canvas.Brush().SetColor(flat ? (selected ? FBarManager->FlatSelColor() : clBtnFace) : clBtnFace);
      canvas.FillRect(button);
      if (!flat && selected) {
        TRect edge = button;
        DrawEdge(canvas, edge, EDGE_RAISED, BF_RECT);
      } else if (!flat) {
        FrameRect(canvas, button, clBtnHighlight);
      }
      DrawArrowInRect(canvas, button, true, true, false, true);
    }
    return;
  }

  // The glyph column and the caption.
  const int column = flat ? rect.Height() : 23;
  TRect glyphRect{rect.Left, rect.Top, rect.Left + column, rect.Bottom};
  TRect captionRect{flat ? rect.Left + column : rect.Left + 24, rect.Top, rect.Right, rect.Bottom};
  TBitmap image, mask;
  // An item's own glyph wins; otherwise the image list fills image and mask, and a missing list or
  // negative index means no image.
  const bool hasImage =
      item->HasGlyph() || (FBarManager->Images() && item->ImageIndex() >= 0 &&
                           FBarManager->Images()->GetImages(item->ImageIndex(), image, mask));
  // In the standard style a selected row with an image keeps the glyph column unselected and
  // raises an edge around the glyph instead.
  canvas.Brush().SetColor(flat ? (selected ? back : clBtnFace)
                               : (selected && !hasImage ? back : unselectedBack));
  canvas.FillRect(glyphRect);
  if (!flat) {
    canvas.Pen().SetColor(canvas.Brush().Color());
    canvas.MoveTo(glyphRect.Right, glyphRect.Top);
    canvas.LineTo(glyphRect.Right, glyphRect.Bottom);
  }
  if (hasImage) {
    const int w = item->HasGlyph() ? item->Glyph().Width() : image.Width();
    const int h = item->HasGlyph() ? item->Glyph().Height() : image.Height();
    // The glyph is centred in the column; a 16-pixel glyph in a 23-pixel column starts 3 pixels
    // in.
    const TRect dest{glyphRect.Left + (column - w) / 2, glyphRect.Top + (glyphRect.Height() - h) / 2,
                     glyphRect.Left + (column - w) / 2 + w, glyphRect.Top + (glyphRect.Height() - h) / 2 + h};
    if (selected && !flat) {
      TRect edge{dest.Left - 2, dest.Top - 2, dest.Right + 2, dest.Bottom + 2};
      DrawEdge(canvas, edge, BDR_RAISEDINNER, BF_RECT);
    }
    if (item->HasGlyph())
      DrawBarGlyph(canvas, dest, item->Glyph(), false, false, flat, false, true);
    else
      DrawBarGlyphMasked(canvas, dest, image, mask, false, false, flat, false, true);
  }
  canvas.Brush().SetColor(back);
  canvas.FillRect(captionRect);
  auto* subItem = dynamic_cast<TCustomBarSubItem*>(item);
  auto* container = dynamic_cast<TCustomBarContainerItem*>(item);
  auto* button = dynamic_cast<TBarButton*>(item);
  const bool dropDown = button && button->ButtonStyle() == bsDropDown;
  std::string shown = caption;
  // Containers are shown in parentheses and get no submenu arrow.
  if (container) shown = "(" + shown + ")";
  canvas.Brush().SetStyle(bsClear);
  // In flat style the text starts 10 pixels past the square glyph column.
  canvas.TextOut(flat ? rect.Left + rect.Height() + 10 : captionRect.Left + 2, textY, shown);
  canvas.Brush().SetStyle(bsSolid);
  // A drop-down button's arrow part is the last 13 pixels: framed when selected, and set off by an
  // etched line in the standard style.
  if (dropDown) {
    const int x = rect.Right - 13;
    if (selected) {
      FrameRect(canvas, TRect{x, rect.Top, rect.Right, rect.Bottom}, flat ? clHighlight : clBtnShadow);
    } else if (!flat) {
      TRect etch{x, rect.Top + 2, x + 2, rect.Bottom - 2};
      DrawEdge(canvas, etch, EDGE_ETCHED, BF_LEFT);
    }
  }
  // Four vertical strokes of lengths 7, 5, 3 and 1, each one pixel to the right, make the arrow
  // for submenus and drop-down buttons.
  if ((subItem && !container) || dropDown) {
    // A small right-pointing triangle in the text colour.
    const int x = rect.Right - 9, y = rect.Top + 7;
    canvas.Pen().SetColor(text);
    for (int i = 0; i <= 3; ++i) {
      canvas.MoveTo(x + i, y + i);
      canvas.LineTo(x + i, y + 7 - i);
    }
  }
  if (selected && flat) FrameRect(canvas, rect, clHighlight);
  // The focus rectangle is drawn in the standard style only; flat style frames the selected row
  // instead.
  if ((state & odFocused) && !flat) {
    const TRect focus{rect.Left + 2, rect.Top + 2, rect.Right - 2, rect.Bottom - 2};
    DrawFocusRect(canvas, focus);
  }
}

// ---------------------------------------------------------------------------------------------
// The form

TBarCustomizingForm::TBarCustomizingForm(TComponent* owner, TBarManager* manager)
    : TForm(owner), FBarManager(manager) {
  SetName("BarCustomizingForm");
  SetBorderStyle(bsDialog);
  SetBorderIcons(biSystemMenu);
  SetPosition(poScreenCenter);
  SetClientSize(366, 310);
  // Only the font name is taken from the manager; the form keeps its own size and other font data.
  TFontData font = Font().Data();
  font.Name = manager->Font().Data().Name;
  Font().SetData(font);
  SetCaption(LoadBarString(sBarCustomizeCaption));

  // The bottom panel holds the buttons, the side and top panels are margins, and the page control
  // fills the rest.
  Panel1 = (NewPanel(this, this, alBottom, 36));
  Panel1->SetName("Panel1");
  BHelp = NewButton(this, Panel1, "BHelp", 6, 8, 24, 23, 0);
  BHelp->SetCaption("?");
  BClose = NewButton(this, Panel1, "BClose", 285, 8, 75, 23, sBarCloseButton);
  BClose->SetDefault(true);
  BClose->SetCancel(true);
  Panel2 = (NewPanel(this, this, alLeft, 6));
  Panel3 = (NewPanel(this, this, alRight, 6));
  Panel4 = (NewPanel(this, this, alTop, 8));
  PageControl = new TPageControl(this);
  PageControl->SetName("PageControl");
  PageControl->SetParent(this);
  PageControl->SetAlign(alClient);
  TabSheet1 = new TTabSheet(this);
  TabSheet1->SetPageControl(PageControl);
  TabSheet1->SetCaption(LoadBarString(sBarToolbarsPage));
  TabSheet2 = new TTabSheet(this);
  TabSheet2->SetPageControl(PageControl);
  TabSheet2->SetCaption(LoadBarString(sBarCommandsPage));
  TabSheet3 = new TTabSheet(this);
  TabSheet3->SetPageControl(PageControl);
  TabSheet3->SetCaption(LoadBarString(sBarOptionsPage));
  PageControl->SetActivePage(TabSheet1);

  // Close is as wide as its caption plus 49, at the right edge as far in as the margin panel is wide.
  BClose->SetWidth(CustFormCaptionWidth(Font(), BClose->Caption()) + 49);
  // Example: client width 366, margin 6 and a caption 26 wide give width 75 and left 285.
  BClose->SetLeft(ClientWidth() - Panel3->Width() - BClose->Width());
  CustFormRefreshHelpButtonFor(this);

  // The pages must exist before the fills below, which read and enable their controls.
  BuildToolbarsPage();
  BuildCommandsPage();
  BuildOptionsPages();

  FillBars();
  FillCategories();
  // FillCategories selected the first category; this fills the commands for it.
  LCategoriesClick(LCategories);
  Restyle();
  LoadOptions();
  // The texts are the translated ones: the form makes the room they need.
  FitControlsToTexts(this);

  // These handlers are attached after the fills, so setting up the pages triggers none of them.
  BClose->OnClick = [this](TObject*) { Close(); };
  BHelp->OnClick = [this](TObject*) {
    if (FBarManager->OnHelpButtonClick) FBarManager->OnHelpButtonClick(FBarManager);
    // The help context is opened only when the manager has a non-zero one.
    if (FBarManager->HelpContext() != 0) Application->HelpContext(FBarManager->HelpContext());
  };
  PageControl->OnChange = [this](TObject* sender) { PageControlChange(sender); };
  OnActivate = [this](TObject* sender) {
    // The owner keeps its caption drawn active while the form works for it.
    if (TCustomForm* owner = FBarManager->OwnerForm(); owner && owner->HandleAllocated())
      SendMessage(owner->Handle(), WM_NCACTIVATE, 1);
    // Each activation recomputes the toolbar buttons' enabled states while the Toolbars page
    // shows.
    PageControlChange(sender);
  };
}

TBarCustomizingForm::~TBarCustomizingForm() {
  const bool wasClosing = gClosing;
  // With gClosing set, a ShowCustomizingForm(…, false) reached through Customizing(false) does
  // nothing instead of freeing this form again.
  gClosing = true;
  EnableOtherWindows();
  try {
    if (FBarManager->RunTimeCustomizing()) FBarManager->Customizing(false);
  } catch (...) {
    // The form goes whatever the manager's handlers do.
  }
  // gForm is cleared only when it names this form; another registered form is left in place.
  if (gForm.Get() == this || !gForm) gForm = nullptr;
  gClosing = wasClosing;
}

void TBarCustomizingForm::CreateParams(TCreateParams& params) {
  TForm::CreateParams(params);
  // A pop-up owned by the window of the manager's form.
  if (TCustomForm* owner = FBarManager->OwnerForm(); owner && owner->HandleAllocated())
    params.WndParent = owner->Handle();
}

void TBarCustomizingForm::DoClose(TCloseAction& action) {
  TForm::DoClose(action);
  // Inputs are given back as soon as the form closes, and caFree frees it; the destructor's second
  // call then finds the list empty.
  EnableOtherWindows();
  action = caFree;
}

void TBarCustomizingForm::BuildToolbarsPage() {
  LabelToobars = NewLabel(this, TabSheet1, "LabelToobars", 4, 4, sBarToolbarsLabel);
  BarsListBox = new barcust::TCheckListBox(this);
  BarsListBox->SetName("BarsListBox");
  BarsListBox->SetParent(TabSheet1);
  BarsListBox->SetBounds(4, 20, 227, 213);
  BarsListBox->SetBarManager(FBarManager);
  BarsListBox->SetTabOrder(0);
  {
    // The row height is the form font's text height plus 2, and DrawItem makes the check square
    // that size.
    TBitmap scratch(1, 1);
    scratch.Canvas().Font().Assign(&Font());
    BarsListBox->SetItemHeight(scratch.Canvas().TextHeight("0") + 2);
  }
  BarsListBox->OnClick = [this](TObject* sender) { BarsListBoxClick(sender); };
  LabelToobars->SetFocusControl(BarsListBox);
  BBarNew = NewButton(this, TabSheet1, "BBarNew", 239, 21, 104, 22, sBarNewButton);
  BBarRename = NewButton(this, TabSheet1, "BBarRename", 239, 50, 104, 22, sBarRenameButton);
  BBarDelete = NewButton(this, TabSheet1, "BBarDelete", 239, 79, 104, 22, sBarDeleteButton);
  BBarReset = NewButton(this, TabSheet1, "BBarReset", 239, 108, 104, 22, sBarResetButton);
  // Reset is offered for a manager built with its form (it has a design to go back to).
  BBarReset->SetVisible(!FBarManager->IsDesigning() && FBarManager->IsResetPossible());
  BBarNew->OnClick = [this](TObject* sender) { BBarNewClick(sender); };
  BBarRename->OnClick = [this](TObject* sender) { BBarRenameClick(sender); };
  BBarDelete->OnClick = [this](TObject* sender) { BBarDeleteClick(sender); };
  BBarReset->OnClick = [this](TObject* sender) { BBarResetClick(sender); };
}

void TBarCustomizingForm::BuildCommandsPage() {
  Panel6 = (NewPanel(this, TabSheet2, alTop, 25));
  LabelCategories = NewLabel(this, Panel6, "LabelCategories", 6, 8, sBarCategoriesLabel);
  LabelCommands = NewLabel(this, Panel6, "LabelCommands", 148, 8, sBarCommandsLabel);
  Panel9 = (NewPanel(this, TabSheet2, alBottom, 66));
  Panel7 = (NewPanel(this, TabSheet2, alClient, 0));
  LabelDescription = NewLabel(this, Panel9, "LabelDescription", 6, 4, sBarDescriptionLabel);
  // The line runs to x = 340.
  BevelDescription = LineAfter(this, Panel9, LabelDescription, 340);
  DescriptionLabel = new TLabel(this);
  DescriptionLabel->SetName("DescriptionLabel");
  DescriptionLabel->SetParent(Panel9);
  DescriptionLabel->SetAutoSize(false);
  DescriptionLabel->SetWordWrap(true);
  DescriptionLabel->SetBounds(6, 20, 335, 40);
  DescriptionLabel->SetCaption("");
  LCategories = new TListBox(this);
  LCategories->SetName("LCategories");
  LCategories->SetParent(Panel7);
  LCategories->SetBounds(6, 0, 135, 147);
  LCategories->SetAlign(alLeft);
  LCategories->SetTabOrder(0);
  LCategories->OnClick = [this](TObject* sender) { LCategoriesClick(sender); };
  // A right press selects the category under the mouse and refills the commands, like a left
  // click.
  LCategories->OnMouseDown = [this](TObject*, TMouseButton button, TShiftState, int x, int y) {
    if (button != mbRight) return;
    LCategories->SetFocus();
    const int index = LCategories->ItemAtPos(Point(x, y), true);
    if (index >= 0) LCategories->SetItemIndex(index);
    LCategoriesClick(LCategories);
  };
  LabelCategories->SetFocusControl(LCategories);
  LCommands = new TCommandsListBox(this, FBarManager);
  LCommands->SetName("LCommands");
  LCommands->SetParent(Panel7);
  LCommands->SetBounds(142, 0, 194, 147);
  LCommands->SetAlign(alRight);
  LCommands->SetTabOrder(1);
  LCommands->OnClick = [this](TObject* sender) { LCommandsClick(sender); };
  LabelCommands->SetFocusControl(LCommands);
}

TCheckBox* TBarCustomizingForm::NewCheckBox(TWinControl* parent, const std::string& name, int left, int top,
                                            int id) {
  auto* box = new TCheckBox(this);
  box->SetName(name);
  box->SetParent(parent);
  box->SetBounds(left, top, 300, 17);
  box->SetCaption(LoadBarString(id));
  // Every option box reports to OptionClick, which tells them apart by pointer.
  box->OnClick = [this](TObject* sender) { OptionClick(sender); };
  return box;
}

void TBarCustomizingForm::BuildOptionsPages() {
  // Both option panels fill the Options tab; LoadOptions shows exactly one of them, chosen by the
  // manager's style.
  StandardOptionsPanel = (NewPanel(this, TabSheet3, alClient, 0));
  StandardOptionsPanel->SetName("StandardOptionsPanel");
  CBLargeIcons = NewCheckBox(StandardOptionsPanel, "CBLargeIcons", 24, 38, sBarLargeIconsBox);
  CBHint1 = NewCheckBox(StandardOptionsPanel, "CBHint1", 24, 63, sBarShowToolTips);
  CBHint2 = NewCheckBox(StandardOptionsPanel, "CBHint2", 24, 85, sBarShortCutsInToolTips);
  LabelMenuAnimations =
      NewLabel(this, StandardOptionsPanel, "LabelMenuAnimations", 24, 152, sBarMenuAnimationsLabel);
  ComboBoxMenuAnimations = new TComboBox(this);
  ComboBoxMenuAnimations->SetName("ComboBoxMenuAnimations");
  ComboBoxMenuAnimations->SetParent(StandardOptionsPanel);
  ComboBoxMenuAnimations->SetStyle(csDropDownList);
  ComboBoxMenuAnimations->SetBounds(134, 148, 93, 21);
  FillAnimations(ComboBoxMenuAnimations, LabelMenuAnimations, Font());
  LabelMenuAnimations->SetFocusControl(ComboBoxMenuAnimations);

  EnhancedOptionsPanel = (NewPanel(this, TabSheet3, alClient, 0));
  EnhancedOptionsPanel->SetName("EnhancedOptionsPanel");
  Label3 = NewLabel(this, EnhancedOptionsPanel, "Label3", 12, 12, sBarPersonalizedLabel);
  Bevel3 = LineAfter(this, EnhancedOptionsPanel, Label3, 334);
  CBMenusShowRecentItemsFirst =
      NewCheckBox(EnhancedOptionsPanel, "CBMenusShowRecentItemsFirst", 20, 32, sBarRecentFirst);
  CBShowFullMenusAfterDelay =
      NewCheckBox(EnhancedOptionsPanel, "CBShowFullMenusAfterDelay", 36, 52, sBarFullMenusAfterDelay);
  BResetUsageData =
      NewButton(this, EnhancedOptionsPanel, "BResetUsageData", 20, 76, 119, 22, sBarResetUsageButton);
  // The button is as wide as its caption plus 17.
  BResetUsageData->SetWidth(CustFormCaptionWidth(Font(), BResetUsageData->Caption()) + 17);
  BResetUsageData->OnClick = [this](TObject*) { FBarManager->ResetUsageData(); };
  Label2 = NewLabel(this, EnhancedOptionsPanel, "Label2", 12, 116, sBarOtherLabel);
  Bevel2 = LineAfter(this, EnhancedOptionsPanel, Label2, 334);
  CBLargeIconsEx = NewCheckBox(EnhancedOptionsPanel, "CBLargeIconsEx", 20, 132, sBarLargeIconsBox);
  CBHint1Ex = NewCheckBox(EnhancedOptionsPanel, "CBHint1Ex", 20, 152, sBarShowToolTips);
  CBHint2Ex = NewCheckBox(EnhancedOptionsPanel, "CBHint2Ex", 36, 172, sBarShortCutsInToolTips);
  Label1 = NewLabel(this, EnhancedOptionsPanel, "Label1", 20, 200, sBarMenuAnimationsLabel);
  ComboBoxMenuAnimationsEx = new TComboBox(this);
  ComboBoxMenuAnimationsEx->SetName("ComboBoxMenuAnimationsEx");
  ComboBoxMenuAnimationsEx->SetParent(EnhancedOptionsPanel);
  ComboBoxMenuAnimationsEx->SetStyle(csDropDownList);
  ComboBoxMenuAnimationsEx->SetBounds(132, 196, 93, 21);
  FillAnimations(ComboBoxMenuAnimationsEx, Label1, Font());
  Label1->SetFocusControl(ComboBoxMenuAnimationsEx);
  for (TComboBox* combo : {ComboBoxMenuAnimations, ComboBoxMenuAnimationsEx})
    combo->OnChange = [this](TObject* sender) {
      // Changes made while LoadOptions sets the index are not written back to the manager; a
      // negative index (no row) is ignored.
      if (FLoadingOptions) return;
      const int index = static_cast<TComboBox*>(sender)->ItemIndex();
      if (index >= 0) FBarManager->SetMenuAnimations(static_cast<TBarMenuAnimations>(index));
    };
}

void TBarCustomizingForm::FillBars() {
  TStrings& items = BarsListBox->Items();
  items.Clear();
  int selected = -1;
  for (int i = 0; i < FBarManager->Bars().Count(); ++i) {
    TBar* bar = FBarManager->Bars().Items(i);
    // Hidden bars are listed only while designing; the first visible bar listed is selected, or
    // none (-1) when no listed bar is visible.
    if (bar->Hidden() && !FBarManager->IsDesigning()) continue;
    const int row = items.AddObject(bar->Caption(), bar);
    if (selected < 0 && bar->Visible()) selected = row;
  }
  BarsListBox->SetItemIndex(selected);
  // Brings the Rename, Delete and Reset buttons in line with the new selection.
  BarsListBoxClick(BarsListBox);
}

void TBarCustomizingForm::FillCategories() {
  FUpdating = true;
  TStrings& items = LCategories->Items();
  items.Clear();
  for (int i = 0; i < FBarManager->Categories().Count(); ++i)
    if (FBarManager->IsDesigning() || FBarManager->Categories().CategoryVisible(i))
      items.Add(FBarManager->Categories().Strings(i));
  if (items.Count() > 0) LCategories->SetItemIndex(0);
  FUpdating = false;
}

int TBarCustomizingForm::SelectedCategory() const {
  const int row = LCategories->ItemIndex();
  if (row < 0) return -1;
  // At run time the row is passed to VisibleCategoryIndex because rows skip hidden categories;
  // while designing, row and index are the same.
  return FBarManager->IsDesigning() ? row : FBarManager->VisibleCategoryIndex(row);
}

void TBarCustomizingForm::BarsListBoxClick(TObject* /*sender*/) {
  TBar* bar = BarsListBox->Bars(BarsListBox->ItemIndex());
  bool rename = false, remove = false, reset = false;
  if (bar) {
    // Rename needs designing or a bar not loaded from the design; Delete also needs designing or a
    // bar that can close. With no bar, all three buttons are disabled.
    rename = FBarManager->IsDesigning() || !bar->LoadedFromDesign();
    remove = rename && (FBarManager->IsDesigning() || bar->CanClose());
    reset = bar->CanReset();
  }
  BBarRename->SetEnabled(rename);
  BBarDelete->SetEnabled(remove);
  BBarReset->SetEnabled(reset);
}

void TBarCustomizingForm::BBarNewClick(TObject* /*sender*/) {
  // The translation may drop the blank at the end of "Custom "; the name has it in any case.
  const std::string base = TrimRight(LoadBarString(sBarCustomToolbarName)) + " ";
  int n = 1;
  while (FBarManager->BarByName(base + IntToStr(n))) ++n;
  std::string name = base + IntToStr(n);
  if (!BarEditName(name, false, bnkNew, nullptr, FBarManager)) return;
  TBar* bar = FBarManager->Bars().Add();
  bar->SetCaption(name);
  // Floating beside the form: left of it when there is room in the work area, else right of it.
  const TRect work = MonitorWorkArea(Point(Left(), Top()));
  int left = Left() - 50;
  // Example: form left 30 in a work area starting at 0 gives -20 < 0, so the bar goes 10 pixels
  // right of the form.
  if (left < work.Left) left = Left() + Width() + 10;
  int top = Top();
  if (top < work.Top) top = work.Top + 10;
  bar->SetFloatLeft(left);
  bar->SetFloatTop(top);
  bar->SetVisible(true);
  // The new bar is appended to the list and selected.
  const int row = BarsListBox->Items().AddObject(bar->Caption(), bar);
  BarsListBox->SetItemIndex(row);
  BarsListBoxClick(BarsListBox);
}

void TBarCustomizingForm::BBarRenameClick(TObject* /*sender*/) {
  const int row = BarsListBox->ItemIndex();
  TBar* bar = BarsListBox->Bars(row);
  if (!bar) return;
  std::string name = bar->Caption();
  if (!BarEditName(name, false, bnkRename, bar, FBarManager)) return;
  bar->SetCaption(name);
  BarsListBox->Items().SetStrings(row, bar->Caption());
  // The object is set again along with the string, so the row keeps pointing at its bar.
  BarsListBox->Items().SetObjects(row, bar);
  BarsListBox->SetItemIndex(row);
  BarsListBoxClick(BarsListBox);
}

void TBarCustomizingForm::BBarDeleteClick(TObject* /*sender*/) {
  const int row = BarsListBox->ItemIndex();
  TBar* bar = BarsListBox->Bars(row);
  if (!bar) return;
  const std::string text =
      Format(LoadBarString(sBarDeleteToolbarQuestion), {BarsListBox->Items().Strings(row)});
  if (Application->MessageBox(text, Application->Title(), MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK) return;
  BarsListBox->Items().Delete(row);
  const int count = BarsListBox->Items().Count();
  // The selection stays on the same row or moves to the new last row; an emptied list gives -1.
  BarsListBox->SetItemIndex(row < count ? row : count - 1);
  TBars& bars = FBarManager->Bars();
  // The bar is moved to the end of the collection and deleted there, after its row has already
  // left the list.
  bars.Move(bars.IndexOf(bar), bars.Count() - 1);
  bars.Delete(bars.Count() - 1);
  BarsListBoxClick(BarsListBox);
}

void TBarCustomizingForm::BBarResetClick(TObject* /*sender*/) {
  if (TBar* bar = BarsListBox->Bars(BarsListBox->ItemIndex())) bar->Reset();
}

void TBarCustomizingForm::LCategoriesClick(TObject* /*sender*/) {
  TStrings& items = LCommands->Items();
  items.Clear();
  const int category = SelectedCategory();
  if (category >= 0) {
    std::vector<TBarItem*> list;
    FBarManager->GetVisibleItemsByCategory(category, list);
    for (TBarItem* item : list) {
      // Submenus that do not allow customizing are not offered.
      if (auto* subItem = dynamic_cast<TBarSubItem*>(item); subItem && !subItem->AllowCustomizing()) continue;
      items.AddObject(item->Caption(), item);
    }
  }
  // No command is selected after a refill, so the description is cleared.
  DescriptionLabel->SetCaption("");
}

void TBarCustomizingForm::LCommandsClick(TObject* /*sender*/) {
  // The manager's selected item is cleared whenever a command is picked in the list.
  FBarManager->SetSelectedItem(nullptr);
  TBarItem* item = LCommands->Item(LCommands->ItemIndex());
  DescriptionLabel->SetCaption(item ? item->Description() : std::string());
  DescriptionLabel->Repaint();
}

void TBarCustomizingForm::PageControlChange(TObject* /*sender*/) {
  // Only the Toolbars page needs its buttons refreshed on a page change.
  if (PageControl->ActivePage() == TabSheet1) BarsListBoxClick(BarsListBox);
}

void TBarCustomizingForm::Restyle() {
  // The list colour matches the unselected background that DrawItem paints.
  LCommands->SetColor(FBarManager->Style() == bmsFlat ? clWindow : clBtnFace);
  LCommands->Invalidate();
}

void TBarCustomizingForm::LoadOptions() {
  // The flag keeps OptionClick and the combos' OnChange from acting on the values set here.
  FLoadingOptions = true;
  const bool standard = FBarManager->Style() == bmsStandard;
  StandardOptionsPanel->SetVisible(standard);
  EnhancedOptionsPanel->SetVisible(!standard);
  CBMenusShowRecentItemsFirst->SetChecked(FBarManager->MenusShowRecentItemsFirst());
  CBShowFullMenusAfterDelay->SetChecked(FBarManager->ShowFullMenusAfterDelay());
  // Dependent boxes are enabled only when the box they depend on is checked.
  CBShowFullMenusAfterDelay->SetEnabled(CBMenusShowRecentItemsFirst->Checked());
  CBLargeIcons->SetChecked(FBarManager->LargeIcons());
  CBLargeIconsEx->SetChecked(FBarManager->LargeIcons());
  CBHint1->SetChecked(FBarManager->ShowHint());
  CBHint1Ex->SetChecked(FBarManager->ShowHint());
  CBHint2->SetChecked(FBarManager->ShowShortCutInHint());
  CBHint2Ex->SetChecked(FBarManager->ShowShortCutInHint());
  CBHint2Ex->SetEnabled(CBHint1Ex->Checked());
  ComboBoxMenuAnimations->SetItemIndex(FBarManager->MenuAnimations());
  ComboBoxMenuAnimationsEx->SetItemIndex(FBarManager->MenuAnimations());
  FLoadingOptions = false;
}

void TBarCustomizingForm::OptionClick(TObject* sender) {
  if (FLoadingOptions) return;
  auto* box = static_cast<TCheckBox*>(sender);
  const bool checked = box->Checked();
  if (box == CBMenusShowRecentItemsFirst) {
    CBShowFullMenusAfterDelay->SetEnabled(checked);
    FBarManager->SetMenusShowRecentItemsFirst(checked);
  } else if (box == CBShowFullMenusAfterDelay) {
    FBarManager->SetShowFullMenusAfterDelay(checked);
  } else if (box == CBLargeIcons || box == CBLargeIconsEx) {
    FBarManager->SetLargeIcons(checked);
  } else if (box == CBHint1 || box == CBHint1Ex) {
    if (box == CBHint1Ex) CBHint2Ex->SetEnabled(checked);
    FBarManager->SetShowHint(checked);
  } else if (box == CBHint2 || box == CBHint2Ex) {
    FBarManager->SetShowShortCutInHint(checked);
  }
  // Reloading makes the twin box on the other panel show the same value as the one just clicked.
  LoadOptions();
}

// ---------------------------------------------------------------------------------------------
// Unit routines

TBarCustomizingForm* GetCustomizingForm() {
  return gForm.Get();
}

void ShowCustomizingForm(TBarManager* manager, bool show) {
  if (show) {
    // A show request while a form is open does nothing.
    if (gForm) return;
    DisableOtherWindows();
    TBarCustomizingForm* form = nullptr;
    try {
      form = new TBarCustomizingForm(Application, manager);
      gForm = form;
      // The form is registered in gForm before AfterConstruction and Show run.
      form->AfterConstruction();
      form->Show();
    } catch (...) {
      // On failure inputs are given back and gForm is cleared. The partly built form is freed with
      // gClosing set, so its destructor's hide request does nothing, and then the exception goes
      // on.
      EnableOtherWindows();
      gForm = nullptr;
      if (form) {
        gClosing = true;
        form->Free();
        gClosing = false;
      }
      throw;
    }
    return;
  }
  // Hide requests made while a form is being destroyed are ignored.
  if (!gClosing) {
    EnableOtherWindows();
    if (TBarCustomizingForm* form = gForm.Get()) {
      // gForm is cleared before Free, so the destructor and the refresh routines see no open form.
      gForm = nullptr;
      gClosing = true;
      form->Free();
      gClosing = false;
    }
  }
}

void CustFormRefreshStyle() {
  // A style change redraws the commands and reloads options, which also switches the visible
  // options panel.
  if (!gForm) return;
  gForm->LCommands->Invalidate();
  gForm->LoadOptions();
  gForm->Restyle();
}

void CustFormRefreshHelpButtonFor(TBarCustomizingForm* form) {
  // The help button shows whenever the manager's ShowHelpButton is set.
  form->BHelp->SetVisible(form->BarManager()->ShowHelpButton());
}

void CustFormRefreshHelpButton() {
  if (gForm) CustFormRefreshHelpButtonFor(gForm.Get());
}

void CustFormRefreshBar(TBar* bar) {
  if (!gForm) return;
  barcust::TCheckListBox* list = gForm->BarsListBox;
  const int row = list->IndexOfBar(bar);
  if (row < 0) return;
  // The caption is rewritten only when it differs; button states and the check column are
  // refreshed in any case.
  if (list->Items().Strings(row) != bar->Caption()) {
    list->Items().SetStrings(row, bar->Caption());
    list->Items().SetObjects(row, bar);
  }
  gForm->BarsListBoxClick(list);
  list->Invalidate();
}

void CustFormRefreshItems() {
  if (!gForm) return;
  gForm->LCommands->Invalidate();
  // Re-reads the selected command, so its description follows item changes.
  gForm->LCommandsClick(gForm->LCommands);
}

void CustFormSelectItem(TBarItem* item, bool force) {
  if (!gForm || !item) return;
  TBarCustomizingForm* form = gForm.Get();
  // The category is reselected when forced or when the item lies elsewhere.
  if (force || form->SelectedCategory() != item->Category()) {
    const TBarManager* manager = form->BarManager();
    int row = -1;
    // The row counts only the listed categories before the item's. Example: categories 0 and 2
    // visible and 1 hidden give row 1 for category 2. A hidden category at run time leaves row -1
    // and an empty command list.
    for (int i = 0, n = 0; i < manager->Categories().Count(); ++i) {
      if (!manager->IsDesigning() && !manager->Categories().CategoryVisible(i)) continue;
      if (i == item->Category()) row = n;
      ++n;
    }
    form->LCategories->SetItemIndex(row);
    form->LCategoriesClick(form->LCategories);
  }
  TStrings& items = form->LCommands->Items();
  for (int i = 0; i < items.Count(); ++i)
    if (items.Objects(i) == item) form->LCommands->SetItemIndex(i);
  form->LCommandsClick(form->LCommands);
}

void CustFormRefreshCommands() {
  if (!gForm) return;
  TBarCustomizingForm* form = gForm.Get();
  const int index = form->LCommands->ItemIndex();
  // Refilling clears the selection; the old index is then restored, clamped to the new last row,
  // or -1 when the list is empty.
  form->LCategoriesClick(form->LCategories);
  const int count = form->LCommands->Items().Count();
  form->LCommands->SetItemIndex(std::min(index, count - 1));
}

void CustFormRefreshOptions() {
  if (gForm) gForm->LoadOptions();
}

void InstallCustomizingForm() {
  // After this call the manager's customizing hook opens and closes this form.
  TBarManager::SetCustomizingFormHook(
      [](TBarManager* manager, bool show) { ShowCustomizingForm(manager, show); });
}
