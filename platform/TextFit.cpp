// Makes room for the texts of a dialog's controls, so that a text fits its control in every language.
#include "platform/TextFit.h"

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/ComCtrls.h"
#include "platform/ExtCtrls.h"
#include "platform/Forms.h"
#include "platform/StdCtrls.h"
#include "platform/TextDraw.h"

namespace {

// The face of a button beyond its text, on each side.
constexpr int kButtonTextMargin = 6;
// A check box's or radio button's box and the gap before its text.
constexpr int kBoxAndGap = 20;
// A group box's caption stands this far in from the frame's left edge; as much frame stays after it.
constexpr int kCaptionIndent = 8;
// The least room between the end of a text and the control after it.
constexpr int kTextGap = 2;
// A gap of the design between two controls that a text moves apart stays, up to this much.
constexpr int kKeptGap = 12;
// A control this close to the right or bottom edge of its container keeps to that edge.
constexpr int kEdgeHug = 16;
// A container that grows keeps the margin it had beyond what it holds, up to this much.
constexpr int kMaxMargin = 16;
// Buttons this close beside one another in a row move as one.
constexpr int kButtonRowGap = 12;
// The shortest a line after a heading becomes before the controls after it move instead.
constexpr int kShortestLine = 16;

// A change of a control's bounds: the left, top, width and height added.
struct TDelta {
  int Left = 0, Top = 0, Width = 0, Height = 0;
};

// What a fit changed in a control's bounds.
struct TChange {
  TGuardedPtr<TControl> Control;
  TDelta Added;
};

// The size of a control's text in the form's design, as its controls showed it before their texts
// first changed.
struct TDesignText {
  TGuardedPtr<TControl> Control;
  TSize Size;
};
using TDesignTexts = std::unordered_map<const TControl*, TDesignText>;

struct TFormFit {
  TGuardedPtr<TWinControl> Form;
  std::vector<TChange> Changes;
  TDesignTexts Texts;
};

std::vector<TFormFit>& Fits() {
  static std::vector<TFormFit> fits;
  return fits;
}

// The record of a form's fits, made when there is none.
TFormFit& FitOf(TWinControl* form) {
  std::erase_if(Fits(), [](const TFormFit& fit) { return !fit.Form; });
  for (TFormFit& fit : Fits())
    if (fit.Form.Get() == form) return fit;
  return Fits().emplace_back(TFormFit{form, {}, {}});
}

int TextWidthIn(const TControl& control, const std::string& text) {
  TBitmap scratch(1, 1);
  scratch.Canvas().Font().Assign(&control.Font());
  return scratch.Canvas().TextWidth(text);
}

bool IsLabel(const TControl& control) {
  return dynamic_cast<const TCustomLabel*>(&control) != nullptr;
}

bool IsHorizontalLine(const TControl& control) {
  const auto* bevel = dynamic_cast<const TBevel*>(&control);
  return bevel && (bevel->Shape() == bsTopLine || bevel->Shape() == bsBottomLine);
}

bool IsContainer(const TControl& control) {
  return (control.ControlStyle() & csAcceptsControls) != 0;
}

// Controls that grow along with the place when a row or column of room is put through them.
bool StretchesAcross(const TControl& control) {
  return IsContainer(control) || dynamic_cast<const TBevel*>(&control) ||
         dynamic_cast<const TCustomEdit*>(&control) || dynamic_cast<const TCustomComboBox*>(&control) ||
         dynamic_cast<const TCustomListBox*>(&control);
}

bool StretchesDown(const TControl& control) {
  return IsContainer(control) || (dynamic_cast<const TBevel*>(&control) && !IsHorizontalLine(control)) ||
         dynamic_cast<const TCustomMemo*>(&control) || dynamic_cast<const TCustomListBox*>(&control);
}

// A control whose text starts at its left and may end before its right edge.
bool EndsWithItsText(const TControl& control) {
  if (dynamic_cast<const TCustomCheckBox*>(&control) || dynamic_cast<const TRadioButton*>(&control))
    return true;
  const auto* label = dynamic_cast<const TCustomLabel*>(&control);
  return label && !label->WordWrap() && label->Alignment() == taLeftJustify;
}

// One axis of the form as the fit reads it, across (left to right) or down (top to bottom): the steps
// that are the same along both read the bounds through it, and what differs per axis is in its rows.
struct TAxis {
  bool Across;
  // Whether a control's text rather than its bounds marks where it ends along the axis (the text
  // starts at its start), and the least room kept after that text.
  bool (*EndsWithText)(const TControl&);
  int TextGap;
  // Whether a control grows along with the place when room is put through it along the axis.
  bool (*Stretches)(const TControl&);

  int Of(const TSize& size) const { return Across ? size.cx : size.cy; }
  int Start(const TRect& r) const { return Across ? r.Left : r.Top; }
  int End(const TRect& r) const { return Across ? r.Right : r.Bottom; }
  int Start(const TControl& c) const { return Across ? c.Left() : c.Top(); }
  int End(const TControl& c) const { return Start(c) + (Across ? c.Width() : c.Height()); }
  // Whether two rectangles share rows (across) or columns (down), so that one lies in the other's way.
  bool InTheWay(const TRect& a, const TRect& b) const {
    return Across ? (a.Top < b.Bottom && b.Top < a.Bottom) : (a.Left < b.Right && b.Left < a.Right);
  }
  // The change that moves a control by `move` and makes it `grow` longer along the axis.
  TDelta Along(int move, int grow) const {
    return Across ? TDelta{move, 0, grow, 0} : TDelta{0, move, 0, grow};
  }
};

constexpr TAxis kAcross{true, EndsWithItsText, kTextGap, StretchesAcross};
constexpr TAxis kDown{false, IsLabel, 0, StretchesDown};

// Remembers the size of the text of each label, check box and radio button of the form (those whose
// texts may run into other controls), a first time only.
void RecordDesignTexts(TWinControl* parent, TDesignTexts& texts) {
  for (int i = 0; i < parent->ControlCount(); ++i) {
    TControl* control = parent->Controls(i);
    TSize size;
    if ((dynamic_cast<TCustomLabel*>(control) || EndsWithItsText(*control)) && TextFitSize(*control, size))
      texts.try_emplace(control, TDesignText{control, size});
    if (auto* window = dynamic_cast<TWinControl*>(control)) RecordDesignTexts(window, texts);
  }
}

bool Overlap(const TRect& a, const TRect& b) {
  return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

bool Inside(const TRect& inner, const TRect& outer) {
  return inner.Left >= outer.Left && inner.Top >= outer.Top && inner.Right <= outer.Right &&
         inner.Bottom <= outer.Bottom;
}

class TFitter {
 public:
  TFitter(TWinControl* form, TDesignTexts texts) : FForm(form), FTexts(std::move(texts)) {}

  void Run() {
    SyncPages(FForm);
    Snap(FForm);
    FitContainer(FForm);
    FitCaption();
    KeepToEdges(FForm);
  }

  std::vector<TChange> Changes() const { return FChanges; }

 private:
  struct TSnap {
    TRect Bounds;
    TSize Client;
  };

  // The pages of a page control that are not shown take the shown page's place, so that what they
  // hold is laid out for the room it will have.
  void SyncPages(TWinControl* parent) {
    if (auto* pages = dynamic_cast<TPageControl*>(parent); pages && pages->ActivePage()) {
      const TRect place = pages->ActivePage()->BoundsRect();
      for (int i = 0; i < pages->PageCount(); ++i)
        if (pages->Pages(i) != pages->ActivePage() && pages->Pages(i)->BoundsRect() != place)
          pages->Pages(i)->SetBoundsRect(place);
    }
    for (int i = 0; i < parent->ControlCount(); ++i)
      if (auto* window = dynamic_cast<TWinControl*>(parent->Controls(i))) SyncPages(window);
  }

  void Snap(TControl* control) {
    TSnap& snap = FSnaps[control];
    snap.Bounds = control->BoundsRect();
    snap.Client = ClientSize(*control);
    if (auto* window = dynamic_cast<TWinControl*>(control))
      for (int i = 0; i < window->ControlCount(); ++i) Snap(window->Controls(i));
  }

  TSize ClientSize(const TControl& control) const {
    if (const auto* page = dynamic_cast<const TTabSheet*>(&control); page && page->PageControl())
      if (const TTabSheet* shown = page->PageControl()->ActivePage())
        return TSize{shown->ClientWidth(), shown->ClientHeight()};
    return TSize{control.ClientWidth(), control.ClientHeight()};
  }

  void Change(TControl* control, const TDelta& d) {
    if (!d.Left && !d.Top && !d.Width && !d.Height) return;
    control->SetBounds(control->Left() + d.Left, control->Top() + d.Top, control->Width() + d.Width,
                       control->Height() + d.Height);
    auto found = std::find_if(FChanges.begin(), FChanges.end(),
                              [control](const TChange& change) { return change.Control.Get() == control; });
    if (found == FChanges.end()) found = FChanges.insert(FChanges.end(), TChange{control, {}});
    found->Added.Left += d.Left;
    found->Added.Top += d.Top;
    found->Added.Width += d.Width;
    found->Added.Height += d.Height;
  }

  static bool Placed(const TControl& control) {
    return control.Align() == alNone && !dynamic_cast<const TTabSheet*>(&control);
  }

  // The placed controls that take room: shown, with a size.
  static std::vector<TControl*> Counted(TWinControl* parent) {
    std::vector<TControl*> counted;
    for (int i = 0; i < parent->ControlCount(); ++i) {
      TControl* control = parent->Controls(i);
      if (Placed(*control) && control->Visible() && control->Width() > 0 && control->Height() > 0)
        counted.push_back(control);
    }
    return counted;
  }

  // Where the text of a control whose text starts at its start ends along the axis.
  static int TextEnd(TAxis axis, TControl& control) {
    TSize need;
    return TextFitSize(control, need) ? axis.Start(control) + axis.Of(need) : axis.End(control);
  }

  // The bounds a control had when the fit began.
  TRect Design(const TControl& control) const {
    const auto snap = FSnaps.find(&control);
    return snap == FSnaps.end() ? control.BoundsRect() : snap->second.Bounds;
  }

  // The room to keep between two controls that lay the design's overlap apart (negative: a gap): the
  // gap, up to kKeptGap; what alternatives shown in turn at one place overlap stays allowed.
  static int GapToKeep(int designOverlap) {
    return designOverlap >= 0 ? -designOverlap : std::min(-designOverlap, kKeptGap);
  }

  // How far one control ran into another further along the axis in the design, negative for the gap
  // between them: a text by the size it had there; none when its text's size there is not known.
  int DesignOverlap(TAxis axis, const TControl& a, const TControl& b) const {
    if (!axis.EndsWithText(a)) return axis.End(Design(a)) - axis.Start(Design(b));
    const auto text = FTexts.find(&a);
    if (text == FTexts.end() || text->second.Control.Get() != &a) return 0;
    return axis.Start(Design(a)) + axis.Of(text->second.Size) + axis.TextGap - axis.Start(Design(b));
  }

  // One control laid on another in the design (a frame and what it frames) is no collision.
  bool Framed(const TControl& a, const TControl& b) const {
    const auto frame = [](const TControl& c) {
      return dynamic_cast<const TBevel*>(&c) || dynamic_cast<const TCustomGroupBox*>(&c) ||
             dynamic_cast<const TCustomPanel*>(&c);
    };
    const auto sa = FSnaps.find(&a), sb = FSnaps.find(&b);
    if (sa == FSnaps.end() || sb == FSnaps.end()) return false;
    return (frame(a) && Inside(sb->second.Bounds, sa->second.Bounds)) ||
           (frame(b) && Inside(sa->second.Bounds, sb->second.Bounds));
  }

  void FitContainer(TWinControl* parent) {
    // A hidden container placed by alignment has no size of its own yet; one placed at its bounds or
    // a page of a page control has (the controls of pages not shown are laid out there too).
    if (parent != FForm && !parent->Visible() && !Placed(*parent) && !dynamic_cast<TTabSheet*>(parent))
      return;
    for (int i = 0; i < parent->ControlCount(); ++i)
      if (auto* window = dynamic_cast<TWinControl*>(parent->Controls(i)); window && IsContainer(*window))
        FitContainer(window);
    // The tabs of a page control.
    TSize tabs;
    if (dynamic_cast<TPageControl*>(parent) && TextFitSize(*parent, tabs) && tabs.cx > parent->Width())
      Grow(parent, tabs.cx - parent->Width(), 0);
    GrowTexts(parent);
    MakeRoom(parent, kAcross);
    MakeRoom(parent, kDown);
    GrowToHold(parent);
  }

  // A form with a title bar is at least as wide as its title needs.
  void FitCaption() {
    auto* form = dynamic_cast<TCustomForm*>(FForm);
    if (!form || form->BorderStyle() == bsNone || form->Caption().empty()) return;
    const int more = CaptionNeededClientWidth(*form) - form->ClientWidth();
    if (more > 0) Grow(FForm, more, 0);
  }

  void GrowTexts(TWinControl* parent) {
    for (TControl* control : Counted(parent)) {
      TSize need;
      if (dynamic_cast<TPageControl*>(control) || !TextFitSize(*control, need)) continue;
      Change(control,
             {0, 0, std::max(0, need.cx - control->Width()), std::max(0, need.cy - control->Height())});
    }
  }

  // Moves what a text runs into further along the axis (to the right, or down), each time the nearest
  // such neighbour.
  void MakeRoom(TWinControl* parent, TAxis axis) {
    for (int round = 0; round < 4 * parent->ControlCount() + 4; ++round) {
      TControl* grown = nullptr;
      TControl* neighbour = nullptr;
      int amount = 0;
      const std::vector<TControl*> counted = Counted(parent);
      const std::vector<TRect> shown = ShownRects(counted);
      for (std::size_t i = 0; i < counted.size(); ++i) {
        TControl* a = counted[i];
        const int end = axis.EndsWithText(*a) ? TextEnd(axis, *a) + axis.TextGap : axis.End(*a);
        for (std::size_t j = 0; j < counted.size(); ++j) {
          TControl* b = counted[j];
          if (b == a || axis.Start(*b) <= axis.Start(*a) || !axis.InTheWay(shown[i], shown[j]) ||
              Framed(*a, *b))
            continue;
          const int overlap = end - axis.Start(*b) + GapToKeep(DesignOverlap(axis, *a, *b));
          if (overlap > 0 && (!neighbour || axis.Start(*b) < axis.Start(*neighbour))) {
            grown = a;
            neighbour = b;
            amount = overlap;
          }
        }
      }
      if (!neighbour) return;
      if (axis.Across && IsHorizontalLine(*neighbour)) {
        // A line after a heading starts later.
        const int shorter = std::clamp(neighbour->Width() - kShortestLine, 0, amount);
        Change(neighbour, {shorter, 0, -shorter, 0});
        amount -= shorter;
        if (amount == 0) continue;
      }
      // A column (or row) of room at the neighbour's near edge: what lies beyond it moves, frames and
      // fields that reach across it grow, and buttons in a row with one that moves move along.
      const int at = axis.Start(*neighbour);
      std::vector<TControl*> moving;
      for (int i = 0; i < parent->ControlCount(); ++i) {
        TControl* c = parent->Controls(i);
        if (c == grown || !Placed(*c)) continue;
        if (axis.Start(*c) >= at)
          moving.push_back(c);
        else if (axis.End(*c) > at && axis.Stretches(*c))
          Change(c, axis.Along(0, amount));
      }
      for (std::size_t i = 0; i < moving.size(); ++i)
        if (dynamic_cast<TButton*>(moving[i]))
          for (TControl* c : ButtonRow(parent, moving[i]))
            if (c != grown && std::find(moving.begin(), moving.end(), c) == moving.end()) moving.push_back(c);
      for (TControl* c : moving) Change(c, axis.Along(amount, 0));
    }
  }

  // Where a control shows itself: a label that takes its text's size, that text; a check box or radio
  // button, its box and text; another control, all of it.
  static TRect Shows(TControl& control) {
    TRect r = control.BoundsRect();
    TSize need;
    if (auto* label = dynamic_cast<TCustomLabel*>(&control);
        label && label->AutoSize() && TextFitSize(control, need)) {
      if (!label->WordWrap()) r.Right = r.Left + need.cx;
      r.Bottom = r.Top + need.cy;
    } else if (EndsWithItsText(control) && !label && TextFitSize(control, need)) {
      r.Right = std::min(r.Right, r.Left + need.cx);
    }
    return r;
  }

  static std::vector<TRect> ShownRects(const std::vector<TControl*>& controls) {
    std::vector<TRect> rects;
    rects.reserve(controls.size());
    for (TControl* control : controls) rects.push_back(Shows(*control));
    return rects;
  }

  // A container grows to hold what it holds, with the margin it had beyond it; what it holds hidden
  // too, as it shows there in its turn. What lay beyond its edge before the fit (and a text did not put
  // there) may stay there.
  void GrowToHold(TWinControl* parent) {
    const int width = Overrun(parent, kAcross), height = Overrun(parent, kDown);
    if (width > 0 || height > 0) Grow(parent, width, height);
  }

  // How far what a container holds runs past the end it may reach along the axis. Across, a text that
  // ends before its control's edge counts where it ends, and its control's edge only up to the
  // container's edge in the design.
  int Overrun(TWinControl* parent, TAxis axis) const {
    const int design = axis.Of(FSnaps.at(parent).Client);
    int end = 0, designEnd = 0, framedEnd = 0;
    for (int i = 0; i < parent->ControlCount(); ++i) {
      TControl* control = parent->Controls(i);
      if (!Placed(*control) || control->Width() <= 0 || control->Height() <= 0 ||
          FSnaps.find(control) == FSnaps.end())
        continue;
      const bool text = axis.Across && EndsWithItsText(*control);
      const int was = axis.End(Design(*control));
      end = std::max(end, text ? TextEnd(axis, *control) : axis.End(*control));
      if (!text) designEnd = std::max(designEnd, was);
      framedEnd = std::max(framedEnd, text ? std::min(was, design) : was);
    }
    const int allowed =
        std::max(designEnd, axis.Of(ClientSize(*parent)) - std::clamp(design - framedEnd, 0, kMaxMargin));
    return std::max(end - allowed, 0);
  }

  void Grow(TWinControl* control, int width, int height) {
    if (control == FForm) {
      Change(control, {0, 0, width, height});
    } else if (auto* page = dynamic_cast<TTabSheet*>(control); page && page->PageControl()) {
      Grow(page->PageControl(), width, height);
    } else {
      switch (control->Align()) {
        case alNone:
          Change(control, {0, 0, width, height});
          break;
        case alTop:
        case alBottom:
          Change(control, {0, 0, 0, height});
          Grow(control->Parent(), width, height);
          break;
        case alLeft:
        case alRight:
          Change(control, {0, 0, width, 0});
          Grow(control->Parent(), width, height);
          break;
        default:
          Grow(control->Parent(), width, height);
          break;
      }
    }
    SyncPages(FForm);
  }

  // What kept to the right or bottom edge of a container that grew keeps to it: frames, fields and
  // lines grow to it, buttons (with the buttons beside them) move with it; a list aligned to the right
  // widens rather than move away from what is above it.
  void KeepToEdges(TWinControl* parent) {
    const auto snap = FSnaps.find(parent);
    if (snap == FSnaps.end()) return;
    const TSize design = snap->second.Client;
    const TSize client = ClientSize(*parent);
    for (int i = 0; i < parent->ControlCount(); ++i) {
      TControl* c = parent->Controls(i);
      const auto own = FSnaps.find(c);
      if (own == FSnaps.end()) continue;
      const TRect was = own->second.Bounds;
      // A list or field aligned to the right keeps its left edge: it widens.
      if (c->Align() == alRight && c->Left() > was.Left && StretchesAcross(*c) && !IsContainer(*c)) {
        Change(c, {0, 0, c->Left() - was.Left, 0});
        continue;
      }
      if (!Placed(*c)) continue;
      for (const TAxis& axis : {kAcross, kDown}) {
        // The room the design left between the control and the container's far edge.
        const int room = axis.Of(design) - axis.End(was);
        if (axis.Of(client) <= axis.Of(design) || room < 0 || room > kEdgeHug) continue;
        const int excess = axis.Of(client) - axis.End(*c) - room;
        if (excess > 0 && axis.Stretches(*c))
          TryChange(parent, {c}, axis.Along(0, excess));
        else if (excess > 0 && dynamic_cast<TButton*>(c))  // a row of buttons moves right as one
          TryChange(parent, axis.Across ? ButtonRow(parent, c) : std::vector<TControl*>{c},
                    axis.Along(excess, 0));
      }
    }
    for (int i = 0; i < parent->ControlCount(); ++i)
      if (auto* window = dynamic_cast<TWinControl*>(parent->Controls(i)); window && IsContainer(*window))
        KeepToEdges(window);
  }

  // A button and the buttons in a row with it on its left.
  static std::vector<TControl*> ButtonRow(TWinControl* parent, TControl* button) {
    std::vector<TControl*> row{button};
    for (bool found = true; found;) {
      found = false;
      for (int i = 0; i < parent->ControlCount(); ++i) {
        TControl* c = parent->Controls(i);
        const TControl* first = row.back();
        const int gap = first->Left() - (c->Left() + c->Width());
        if (dynamic_cast<TButton*>(c) && Placed(*c) && std::find(row.begin(), row.end(), c) == row.end() &&
            c->Top() == first->Top() && gap >= 0 && gap <= kButtonRowGap) {
          row.push_back(c);
          found = true;
        }
      }
    }
    return row;
  }

  // Moves or sizes the controls alike unless one of them would then lie on a control that stays.
  void TryChange(TWinControl* parent, const std::vector<TControl*>& controls, const TDelta& d) {
    for (TControl* c : controls) {
      const TRect to{c->Left() + d.Left, c->Top() + d.Top, c->Left() + c->Width() + d.Left + d.Width,
                     c->Top() + c->Height() + d.Top + d.Height};
      for (TControl* other : Counted(parent))
        if (std::find(controls.begin(), controls.end(), other) == controls.end() &&
            Overlap(to, other->BoundsRect()) && !Framed(*c, *other))
          return;
    }
    for (TControl* c : controls) Change(c, d);
  }

  TWinControl* FForm;
  const TDesignTexts FTexts;
  std::unordered_map<const TControl*, TSnap> FSnaps;
  std::vector<TChange> FChanges;
};

// Takes back the changes of a fit, the last change first.
void UndoChanges(TFormFit& fit) {
  const std::vector<TChange> changes = std::move(fit.Changes);
  fit.Changes.clear();
  // From here on the record is not used: moving the controls may add records.
  for (auto it = changes.rbegin(); it != changes.rend(); ++it) {
    TControl* control = it->Control.Get();
    if (!control) continue;
    const TDelta& d = it->Added;
    control->SetBounds(control->Left() - d.Left, control->Top() - d.Top, control->Width() - d.Width,
                       control->Height() - d.Height);
  }
}

}  // namespace

bool TextFitSize(TControl& control, TSize& size) {
  const std::string& caption = control.Caption();
  if (dynamic_cast<TButton*>(&control)) {
    size = TSize{TextWidthIn(control, StripHotkey(caption)) + 2 * kButtonTextMargin, control.Height()};
    return true;
  }
  if (dynamic_cast<TCustomCheckBox*>(&control) || dynamic_cast<TRadioButton*>(&control)) {
    size = TSize{TextWidthIn(control, StripHotkey(caption)) + kBoxAndGap, control.Height()};
    return true;
  }
  if (auto* label = dynamic_cast<TCustomLabel*>(&control)) {
    TBitmap scratch(1, 1);
    scratch.Canvas().Font().Assign(&label->Font());
    TRect need{0, 0, label->WordWrap() ? label->Width() : 0, 0};
    DrawText(scratch.Canvas(), caption, need,
             DT_CALCRECT | (label->WordWrap() ? unsigned{DT_WORDBREAK} : 0u) |
                 (label->ShowAccelChar() ? 0u : unsigned{DT_NOPREFIX}));
    size = TSize{label->WordWrap() ? label->Width() : need.Width(), need.Height()};
    return true;
  }
  if (dynamic_cast<TCustomGroupBox*>(&control) && !caption.empty()) {
    size =
        TSize{kCaptionIndent + TextWidthIn(control, StripHotkey(caption)) + kCaptionIndent, control.Height()};
    return true;
  }
  if (auto* pages = dynamic_cast<TPageControl*>(&control); pages && pages->HandleAllocated()) {
    int tabs = -1;
    for (int i = 0; i < pages->PageCount(); ++i)
      if (pages->Pages(i)->TabVisible()) ++tabs;
    if (tabs < 0) return false;
    size = TSize{pages->TabRect(tabs).Right + pages->Width() - pages->ClientWidth(), pages->Height()};
    return true;
  }
  return false;
}

void FitControlsToTexts(TWinControl* form) {
  if (!form) return;
  UndoChanges(FitOf(form));
  // The record is looked up again after the controls moved: what their moving does may add records.
  TFitter fitter(form, FitOf(form).Texts);
  fitter.Run();
  FitOf(form).Changes = fitter.Changes();
}

void UnfitControls(TWinControl* form) {
  if (!form) return;
  UndoChanges(FitOf(form));
  // The texts the form shows before they first change are its design's.
  TFormFit& fit = FitOf(form);
  if (fit.Texts.empty()) RecordDesignTexts(form, fit.Texts);
}
