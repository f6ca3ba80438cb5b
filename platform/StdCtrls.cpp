// Standard controls on the nearest controls of the toolkit.
#include "platform/StdCtrls.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStylePainter>
#include <QStyledItemDelegate>
#include <QTextBlock>
#include <QValidator>
#include <algorithm>

#include "platform/Forms.h"
#include "platform/QtText.h"
#include "platform/Restore.h"
#include "platform/TextDraw.h"
#include "platform/WindowImpl.h"

namespace {

// Gives the toolkit widget behind a control's window, or null when the control has no window yet
// or no record holds a widget for it. The handle is checked first, so Handle() is reached only for
// a control that already has its window.
QWidget* NativeOf(const TWinControl* control) {
  if (!control->HandleAllocated()) return nullptr;
  winlayer::TWindowRecord* r = winlayer::Record(const_cast<TWinControl*>(control)->Handle());
  return r ? r->Native.data() : nullptr;
}

// System colour constants are turned into plain RGB by ColorToRGB before conversion, so a value
// such as clWindow reaches the toolkit as the actual colour.
QColor ToQt(TColor color) {
  return ToQColor(ColorToRGB(color));
}

// Runs a handler called from a signal of the toolkit: exceptions go to the application's handler,
// never into the toolkit.
template <class F>
void Safe(TObject* sender, F&& f) {
  // Wraps any callable in a std::function and hands it, with the sender, to RunFromToolkit, which
  // runs it from the toolkit's side.
  winlayer::RunFromToolkit(sender, std::function<void()>(std::forward<F>(f)));
}

// The text of a control with the toolkit's own colours: the window colour behind, the font's colour.
void ApplyColors(QWidget* native, TColor background, TColor text) {
  // Starts from the widget's current palette, so roles not set here are kept. Base and Text colour
  // the editable area, Window and WindowText the rest of the widget, and ButtonText the caption of
  // check and radio buttons.
  QPalette palette = native->palette();
  palette.setColor(QPalette::Base, ToQt(background));
  palette.setColor(QPalette::Text, ToQt(text));
  palette.setColor(QPalette::Window, ToQt(background));
  palette.setColor(QPalette::WindowText, ToQt(text));
  palette.setColor(QPalette::ButtonText, ToQt(text));
  native->setPalette(palette);
}

// A picture shifted: drawing at control coordinates lands in an item's own picture.
class TShiftedTarget : public TCanvasTarget {
 public:
  // Set only while one item is being painted and null otherwise; every drawing method checks it,
  // so drawing without a picture does nothing and GetPixel answers clInvalidPixel.
  TImageTarget* Image = nullptr;
  // Top-left corner of the item in control coordinates, subtracted from every coordinate: with
  // Origin (0,40), a point drawn at (5,45) lands at (5,5) in the item's picture.
  TPoint Origin;

  // Reports the picture grown by Origin, so the canvas sees a surface reaching the item's far
  // corner in control coordinates: a 100x20 item at (0,40) reports 100x60.
  TSize SurfaceSize() const override {
    if (!Image) return TSize{};
    const TSize size = Image->SurfaceSize();
    return TSize{size.cx + Origin.X, size.cy + Origin.Y};
  }
  bool HasPixels() const override { return Image != nullptr; }
  TColor GetPixel(const TDrawState& state, int x, int y) const override {
    return Image ? Image->GetPixel(Shift(state), x - Origin.X, y - Origin.Y) : clInvalidPixel;
  }
  void SetPixel(const TDrawState& state, int x, int y, TColor color) override {
    if (Image) Image->SetPixel(Shift(state), x - Origin.X, y - Origin.Y, color);
  }
  void Polyline(const TDrawState& state, std::span<const TPoint> points) override {
    if (Image) Image->Polyline(Shift(state), Points(points));
  }
  void Polygon(const TDrawState& state, std::span<const TPoint> points) override {
    if (Image) Image->Polygon(Shift(state), Points(points));
  }
  void Rectangle(const TDrawState& state, const TRect& rect) override {
    if (Image) Image->Rectangle(Shift(state), Move(rect));
  }
  void Ellipse(const TDrawState& state, const TRect& rect) override {
    if (Image) Image->Ellipse(Shift(state), Move(rect));
  }
  void FillRect(const TDrawState& state, const TRect& rect) override {
    if (Image) Image->FillRect(Shift(state), Move(rect));
  }
  void TextOut(const TDrawState& state, int x, int y, std::string_view text) override {
    if (Image) Image->TextOut(Shift(state), x - Origin.X, y - Origin.Y, text);
  }
  // Text is measured even with no picture attached, through one static 1x1 picture, because only
  // the font decides the extent.
  TSize TextExtent(const TFontData& font, std::string_view text) const override {
    static TImageTarget metrics(1, 1);
    return (Image ? *Image : metrics).TextExtent(font, text);
  }

 private:
  TRect Move(const TRect& r) const {
    return TRect{r.Left - Origin.X, r.Top - Origin.Y, r.Right - Origin.X, r.Bottom - Origin.Y};
  }
  std::vector<TPoint> Points(std::span<const TPoint> points) const {
    std::vector<TPoint> moved(points.begin(), points.end());
    for (TPoint& p : moved) p = TPoint{p.X - Origin.X, p.Y - Origin.Y};
    return moved;
  }
  // The clip rectangle and brush origin move with the drawing, so clipping and brush patterns stay
  // aligned with the shifted shapes.
  TDrawState Shift(const TDrawState& state) const {
    TDrawState s = state;
    if (s.Clip) s.Clip = Move(*s.Clip);
    s.BrushOrigin = TPoint{s.BrushOrigin.X - Origin.X, s.BrushOrigin.Y - Origin.Y};
    return s;
  }
};

// Draws an item through the control's owner-draw handler into a picture and shows it.
template <class Control>
void PaintOwnerDrawn(Control* control, TCanvas& canvas, TShiftedTarget& target, QPainter* painter,
                     const QRect& rect, int index, TOwnerDrawState state) {
  // The picture is at least 1x1, even for an item rectangle of zero width or height.
  TImageTarget image(std::max(rect.width(), 1), std::max(rect.height(), 1));
  target.Image = &image;
  target.Origin = TPoint{rect.left(), rect.top()};
  // The canvas is reset for each item: shifted target, no clip, the control's font, and a selected
  // or normal brush and font colour. Each owner-draw handler therefore starts from the same state.
  canvas.SetTarget(&target);
  canvas.SetClipRegion(std::nullopt);
  canvas.Font().Assign(&control->Font());
  canvas.Brush().SetColor(state & odSelected ? clHighlight : control->Color());
  canvas.Brush().SetStyle(bsSolid);
  canvas.Font().SetColor(state & odSelected ? clHighlightText : control->Font().Color());
  // An exception from the handler goes to the application's handler instead of the toolkit, so the
  // picture is still shown and the target is still detached afterwards.
  try {
    control->DrawItemFor(
        index, TRect{rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()}, state);
  } catch (const std::exception& error) {
    if (Application) Application->HandleException(control, error);
  }
  // The local picture dies on return, so the target lets go of it before the picture is copied
  // onto the painter at the item's corner.
  target.Image = nullptr;
  painter->drawImage(rect.topLeft(), image.Image());
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Helpers

bool IsAccel(char32_t key, const std::string& caption) {
  return IsAcceleratorChar(key, caption);
}

// Removes the '&' markers of an accelerator and turns "&&" into one literal '&': "&Save && Exit"
// gives "Save & Exit". A lone '&' at the end is dropped.
std::string StripHotkey(const std::string& caption) {
  std::string result;
  for (std::size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&') {
      if (i + 1 < caption.size() && caption[i + 1] == '&') {
        result += '&';
        ++i;
      }
      continue;
    }
    result += caption[i];
  }
  return result;
}

// ---------------------------------------------------------------------------------------------
// TCustomLabel

TCustomLabel::TCustomLabel(TComponent* owner) : TGraphicControl(owner) {
  // A label takes no mouse capture, starts at 65x17 and sizes itself to its caption.
  SetControlStyle(ControlStyle() & ~csCaptureMouse);
  SetBounds(0, 0, 65, 17);
  TControl::SetAutoSize(true);
}

// DT_NOCLIP is always set. Word wrap adds DT_WORDBREAK, DT_NOPREFIX makes '&' show literally when
// accelerators are off, and left alignment adds no flag.
unsigned TCustomLabel::DrawFormat() const {
  unsigned format = DT_NOCLIP;
  if (FWordWrap) format |= DT_WORDBREAK;
  if (!FShowAccelChar) format |= DT_NOPREFIX;
  if (FAlignment == taRightJustify) format |= DT_RIGHT;
  if (FAlignment == taCenter) format |= DT_CENTER;
  return format;
}

void TCustomLabel::SetAlignment(TAlignment value) {
  if (value == FAlignment) return;
  FAlignment = value;
  Invalidate();
}

void TCustomLabel::SetLayout(TTextLayout value) {
  if (value == FLayout) return;
  FLayout = value;
  Invalidate();
}

// Wrapping changes the measured size, so the label is resized before it repaints.
void TCustomLabel::SetWordWrap(bool value) {
  if (value == FWordWrap) return;
  FWordWrap = value;
  AdjustSize();
  Invalidate();
}

void TCustomLabel::SetTransparent(bool value) {
  if (value == FTransparent) return;
  FTransparent = value;
  Invalidate();
}

// Whether '&' is drawn or hidden changes the text's width, so the label is resized.
void TCustomLabel::SetShowAccelChar(bool value) {
  if (value == FShowAccelChar) return;
  FShowAccelChar = value;
  AdjustSize();
  Invalidate();
}

// Measures the caption with DT_CALCRECT. With word wrap the current width is kept as the limit and
// only the height changes; without it a zero-width rectangle lets the text set the width. An empty
// caption is measured as one space, so the label keeps the height of one line. Always agrees to
// resize.
bool TCustomLabel::CanAutoSize(int& newWidth, int& newHeight) {
  TCanvas& canvas = Canvas();
  canvas.Font().Assign(&Font());
  TRect rect{0, 0, FWordWrap ? Width() : 0, 0};
  std::string text = Caption();
  if (text.empty()) text = " ";
  DrawText(canvas, text, rect, DrawFormat() | DT_CALCRECT);
  if (!FWordWrap) newWidth = rect.Width();
  newHeight = rect.Height();
  return true;
}

// The size is recomputed with the new font before the base class reacts to the font change.
void TCustomLabel::FontChanged() {
  AdjustSize();
  TGraphicControl::FontChanged();
}

// Fills the background unless the label is transparent, then draws the text with a clear brush so
// the glyphs leave the background alone; a disabled label uses clGrayText.
void TCustomLabel::Paint() {
  TCanvas& canvas = Canvas();
  const TRect client = ClientRect();
  if (!FTransparent) {
    canvas.Brush().SetColor(Color());
    canvas.Brush().SetStyle(bsSolid);
    canvas.FillRect(client);
  }
  canvas.Brush().SetStyle(bsClear);
  canvas.Font().Assign(&Font());
  if (!Enabled()) canvas.Font().SetColor(clGrayText);
  TRect rect = client;
  // Top layout draws at the client top. Otherwise the text is measured at client width and the
  // free height is split: client 30 high with text 14 high leaves 16, so centre starts 8 lower and
  // bottom starts 16 lower. Text taller than the client gives negative free space and moves up.
  if (FLayout != tlTop) {
    TRect measure{0, 0, client.Width(), 0};
    DrawText(canvas, Caption(), measure, DrawFormat() | DT_CALCRECT);
    const int free = client.Height() - measure.Height();
    rect.Top += FLayout == tlCenter ? free / 2 : free;
  }
  DrawText(canvas, Caption(), rect, DrawFormat());
}

void TCustomLabel::Dispatch(TMessage& message) {
  switch (message.Msg) {
    // A new caption resizes and repaints the label and goes no further.
    case CM_TEXTCHANGED:
      AdjustSize();
      Invalidate();
      return;
    // The accelerator moves the focus to FFocusControl only if that control still exists and can
    // take the focus; Result 1 marks it as handled. The message never reaches the base class.
    case CM_DIALOGCHAR:
      if (FFocusControl && Enabled() && FShowAccelChar &&
          IsAccel(static_cast<char32_t>(message.WParam), Caption())) {
        if (TWinControl* target = FFocusControl.Get(); target && target->CanFocus()) {
          target->SetFocus();
          message.Result = 1;
        }
      }
      return;
    default:
      TGraphicControl::Dispatch(message);
  }
}

// ---------------------------------------------------------------------------------------------
// TCustomEdit

namespace {

// A check box or radio button of the toolkit that a click anywhere on it toggles, as the whole
// control is the button.
template <class TBase>
class TWholeButton : public TBase {
 public:
  using TBase::TBase;

 protected:
  // The whole widget rectangle counts as the button, not just the box and its text.
  bool hitButton(const QPoint& pos) const override { return this->rect().contains(pos); }
};

// Refuses what the user types beyond the length limit; what the program sets is not checked by the
// toolkit, so it stays whole. A text already too long may still get shorter.
class TLengthValidator : public QValidator {
 public:
  // Parented to the line edit, so it is deleted with it.
  explicit TLengthValidator(QObject* parent) : QValidator(parent) {}
  // Limit in characters; zero or less means no limit.
  int Max = 0;
  // Length in characters of the field's current text, kept up to date from textChanged and before
  // each text the program sets.
  int Current = 0;
  // Lengths are counted in code points, not UTF-16 units. With Max 5 and Current 8, an edit that
  // would make the text 9 characters long is refused, while one that shortens it to 7 is accepted.
  State validate(QString& input, int& /*pos*/) const override {
    if (Max <= 0) return Acceptable;
    const int length = static_cast<int>(input.toUcs4().size());
    return length <= Max || length <= Current ? Acceptable : Invalid;
  }
};

// Null for a widget that is not a line edit or whose validator is of another kind; the cast
// removes the const that validator() returns.
TLengthValidator* ValidatorOf(QWidget* native) {
  if (auto* line = qobject_cast<QLineEdit*>(native))
    return const_cast<TLengthValidator*>(dynamic_cast<const TLengthValidator*>(line->validator()));
  return nullptr;
}

// The toolkit works out how far its field is scrolled only when it paints, from how far it was scrolled
// before: after a text scrolled further than the whole width of a shorter one that is still wider than
// the field, its first painting of that shorter text shows the end, and only a second one the caret's
// place. A field the program gave a text paints twice the next time it paints, the first unseen.
class TStartPainting : public QObject {
 public:
  // Parented to the line edit, so it lives and dies with it, and filters that edit's events from
  // the start.
  explicit TStartPainting(QLineEdit* line) : QObject(line) { line->installEventFilter(this); }
  bool Pending = false;

 protected:
  // When a second painting is due, the flag is cleared first, so the nested call does not repeat
  // it. The widget then paints once from here, and returning false lets it paint again with the
  // same event.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && Pending) {
      Pending = false;
      watched->event(event);
    }
    return false;
  }
};

// The caret goes before the first character of a text the program set, so that a text longer than
// the field shows its start (the toolkit puts the caret at the end and shows that), whatever part of
// the field's text was shown before.
void ShowFromStart(QLineEdit* line) {
  // A combo box that cannot be typed in has no line edit, so a null line is accepted and ignored.
  if (!line) return;
  line->setCursorPosition(0);
  TStartPainting* painting = nullptr;
  // One filter is reused per field, found among the line edit's children, so repeated texts do not
  // stack filters.
  for (QObject* child : line->children())
    if ((painting = dynamic_cast<TStartPainting*>(child)) != nullptr) break;
  if (!painting) painting = new TStartPainting(line);
  painting->Pending = true;
}

// The focus messages of a single-line field (an edit's, or a combo box's that can be typed in): the
// focus chosen by keys or by the program (Tab, an accelerator, a form shown, a field put right after an
// error, also one the focus had just come back to) selects the whole text, so that typing replaces it;
// a click places the caret, and the focus that comes back with the activation (a dialog closed) leaves
// the caret and selection as they were. Selected at once, and again when the form enters the field
// (CM_ENTER, before its enter events): that comes only after the exit events of the control the focus
// left, which may set the field's text (a result computed again when a value is left). While the focus
// message is handled, selectOnEnter tells the enter step whether to select again. True when the
// message is handled.
bool SelectOnFocus(TWinControl* field, QLineEdit* line, bool autoSelect, bool& selectOnEnter,
                   TMessage& message) {
  // CM_ENTER selects again only if the focus message asked for it, then clears the request; it
  // returns false so the caller still passes CM_ENTER on.
  if (message.Msg == CM_ENTER) {
    if (selectOnEnter && line) line->selectAll();
    selectOnEnter = false;
    return false;
  }
  // Selection needs a line edit, autoSelect and a focus the program reports as chosen rather than
  // clicked or returned by activation.
  const bool select = line && autoSelect && winlayer::FocusArrival() == winlayer::TFocusArrival::Chosen;
  if (select) line->selectAll();
  // WM_FOCUSCHOSEN is fully handled here; only WM_SETFOCUS goes on to the base class.
  if (message.Msg == winlayer::WM_FOCUSCHOSEN) return true;
  // The request flag holds only while the base class handles the focus message, during which
  // CM_ENTER arrives. The guarded pointer skips putting the old value back if the field was
  // destroyed meanwhile, since selectOnEnter belongs to it.
  TGuardedPtr<TWinControl> self(field);
  const bool saved = selectOnEnter;
  selectOnEnter = select;
  const TScopeExit putBack([&self, &selectOnEnter, saved]() noexcept {
    if (self) selectOnEnter = saved;
  });
  field->TWinControl::Dispatch(message);
  return true;
}

// Counts code points: a character outside the basic plane is two UTF-16 units but one here.
int Chars(const QString& text) {
  return static_cast<int>(text.toUcs4().size());
}

// Character (code point) offsets to the toolkit's UTF-16 offsets and back.
int ToUnits(const QString& text, int chars) {
  // Walks the text one character at a time, counting two units for a high surrogate. A count past
  // the end stops at the text's size: in "a😀b", 2 characters are 3 units and 10 characters are 4.
  int units = 0;
  for (int i = 0; i < chars && units < text.size(); ++i) units += text.at(units).isHighSurrogate() ? 2 : 1;
  return units;
}

// Counts the characters in the first units of the text; the inverse of ToUnits.
int ToChars(const QString& text, int units) {
  return Chars(text.left(units));
}

}  // namespace

// An edit starts at 121x21 with the window colour and takes part in tabbing.
TCustomEdit::TCustomEdit(TComponent* owner) : TWinControl(owner) {
  SetBounds(0, 0, 121, 21);
  TControl::SetColor(clWindow);
  SetTabStop(true);
}

TCustomEdit::~TCustomEdit() = default;

QWidget* TCustomEdit::Native() const {
  return NativeOf(this);
}

void TCustomEdit::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  if (FBorderStyle == bsSingle) params.ExStyle |= WS_EX_CLIENTEDGE;
}

// The frame is left off because the border comes from WS_EX_CLIENTEDGE in CreateParams.
// textChanged keeps the validator's length current on every change but calls Change only for
// changes not made by the program (FSettingText). textEdited fires only for the user's edits, so
// only they set Modified.
QWidget* TCustomEdit::MakeNative() {
  auto* line = new QLineEdit;
  line->setFrame(false);
  auto* validator = new TLengthValidator(line);
  line->setValidator(validator);
  QObject::connect(line, &QLineEdit::textChanged, line, [this, line, validator](const QString& text) {
    validator->Current = Chars(text);
    (void)line;
    if (FSettingText) return;
    Safe(this, [this] { Change(); });
  });
  QObject::connect(line, &QLineEdit::textEdited, line, [this](const QString&) { FModified = true; });
  return line;
}

// Pushes the stored properties onto the line edit: any non-zero password character switches to
// password echo, alignment is always vertically centred, and the validator gets the limit and the
// current text's length.
void TCustomEdit::ApplyNative() {
  auto* line = qobject_cast<QLineEdit*>(Native());
  if (!line) return;
  line->setReadOnly(FReadOnly);
  line->setEchoMode(FPasswordChar ? QLineEdit::Password : QLineEdit::Normal);
  line->setAlignment((FAlignment == taRightJustify ? Qt::AlignRight
                      : FAlignment == taCenter     ? Qt::AlignHCenter
                                                   : Qt::AlignLeft) |
                     Qt::AlignVCenter);
  if (TLengthValidator* validator = ValidatorOf(line)) {
    validator->Max = FMaxLength;
    validator->Current = Chars(line->text());
  }
}

// Without a line edit, the text saved when the window was destroyed is returned.
std::string TCustomEdit::NativeText() const {
  if (auto* line = qobject_cast<QLineEdit*>(Native())) return FromQString(line->text());
  return FTextCache;
}

// Does nothing without a line edit; otherwise the caret is also moved to the start so the field
// shows the text's beginning.
void TCustomEdit::SetNativeText(const std::string& text) {
  if (auto* line = qobject_cast<QLineEdit*>(Native())) {
    // The program's text is valid whatever its length.
    if (TLengthValidator* validator = ValidatorOf(line)) validator->Current = Chars(ToQString(text));
    line->setText(ToQString(text));
    ShowFromStart(line);
  }
}

// The text is set with FSettingText on, so the initial text raises no Change. ApplyNative runs
// after it, so the length limit is set on a text accepted whatever its length. The selection saved
// earlier is restored last.
void TCustomEdit::WindowCreated() {
  QWidget* native = MakeNative();
  native->setFocusPolicy(Qt::StrongFocus);
  winlayer::AttachNative(Handle(), native);
  ApplyColors(native, Color(), Font().Color());
  FSettingText = true;
  SetNativeText(TControl::GetTextValue());
  FSettingText = false;
  ApplyNative();
  if (auto* line = qobject_cast<QLineEdit*>(native)) line->setSelection(FSelStart, FSelLength);
}

// The text is stored as the control's own text before the base class destroys the window, so it is
// there for the next window.
void TCustomEdit::DestroyWnd() {
  // The text outlives the window.
  FTextCache = NativeText();
  SetTextValueQuiet(FTextCache);
  TWinControl::DestroyWnd();
}

// The returned reference points at a cache refreshed on each call while the window exists, so it
// stays valid only until the next call.
const std::string& TCustomEdit::GetTextValue() const {
  if (Native()) {
    FTextCache = NativeText();
    return FTextCache;
  }
  return TControl::GetTextValue();
}

void TCustomEdit::Change() {
  if (OnChange) OnChange(this);
}

// Negative limits become 0, meaning no limit.
void TCustomEdit::SetMaxLength(int value) {
  FMaxLength = std::max(value, 0);
  ApplyNative();
}

void TCustomEdit::SetReadOnly(bool value) {
  FReadOnly = value;
  ApplyNative();
}

void TCustomEdit::SetPasswordChar(char32_t value) {
  FPasswordChar = value;
  ApplyNative();
}

void TCustomEdit::SetBorderStyle(TBorderStyle value) {
  if (value == FBorderStyle) return;
  FBorderStyle = value;
  RecreateWnd();
}

void TCustomEdit::SetAlignment(TAlignment value) {
  FAlignment = value;
  ApplyNative();
}

// Converts the current text once; characters typed later are converted in WM_CHAR.
void TCustomEdit::SetCharCase(TEditCharCase value) {
  FCharCase = value;
  if (value == ecUpperCase) SetText(AnsiUpperCase(Text()));
  if (value == ecLowerCase) SetText(AnsiLowerCase(Text()));
}

bool TCustomEdit::Modified() const {
  return FModified;
}

void TCustomEdit::SetModified(bool value) {
  FModified = value;
}

// The start of the selection if there is one, else the caret, in code points; a memo's start comes
// from its text cursor. Without a window, the stored value is returned.
int TCustomEdit::SelStart() const {
  if (auto* line = qobject_cast<QLineEdit*>(Native())) {
    const int units = line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
    return ToChars(line->text(), units);
  }
  if (auto* area = qobject_cast<QPlainTextEdit*>(Native())) {
    const QTextCursor cursor = area->textCursor();
    return ToChars(area->toPlainText(), cursor.selectionStart());
  }
  return FSelStart;
}

// The caret collapses any selection. Negative starts become 0, and a start past the end stops at
// the end of the text in ToUnits.
void TCustomEdit::SetSelStart(int value) {
  FSelStart = std::max(value, 0);
  FSelLength = 0;
  if (auto* line = qobject_cast<QLineEdit*>(Native())) {
    line->deselect();
    line->setCursorPosition(ToUnits(line->text(), FSelStart));
  } else if (auto* area = qobject_cast<QPlainTextEdit*>(Native())) {
    QTextCursor cursor = area->textCursor();
    cursor.setPosition(ToUnits(area->toPlainText(), FSelStart));
    area->setTextCursor(cursor);
  }
}

// Measured in code points; a memo's length is the difference of its selection ends converted to
// characters.
int TCustomEdit::SelLength() const {
  if (auto* line = qobject_cast<QLineEdit*>(Native())) return Chars(line->selectedText());
  if (auto* area = qobject_cast<QPlainTextEdit*>(Native())) {
    const QTextCursor cursor = area->textCursor();
    const QString text = area->toPlainText();
    return ToChars(text, cursor.selectionEnd()) - ToChars(text, cursor.selectionStart());
  }
  return FSelLength;
}

// The length runs from the current start. Over "ab😀cd" with start 2 and length 3, characters 2 to
// 5 become units 2 to 6, so the line edit gets setSelection(2, 4).
void TCustomEdit::SetSelLength(int value) {
  const int start = SelStart();
  FSelStart = start;
  FSelLength = std::max(value, 0);
  if (auto* line = qobject_cast<QLineEdit*>(Native())) {
    const QString text = line->text();
    const int from = ToUnits(text, start);
    line->setSelection(from, ToUnits(text, start + FSelLength) - from);
  } else if (auto* area = qobject_cast<QPlainTextEdit*>(Native())) {
    const QString text = area->toPlainText();
    QTextCursor cursor = area->textCursor();
    cursor.setPosition(ToUnits(text, start));
    cursor.setPosition(ToUnits(text, start + FSelLength), QTextCursor::KeepAnchor);
    area->setTextCursor(cursor);
  }
}

// A memo's selection marks its line breaks with U+2029, turned into CRLF to match the memo's Text.
std::string TCustomEdit::SelText() const {
  if (auto* line = qobject_cast<QLineEdit*>(Native())) return FromQString(line->selectedText());
  if (auto* area = qobject_cast<QPlainTextEdit*>(Native())) {
    QString text = area->textCursor().selectedText();
    text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    return FromQString(text);
  }
  return std::string();
}

// The toolkit's insert replaces the selection. Without a window, the stored selection is replaced
// in the control's text, with a start past the end clamped to the end.
void TCustomEdit::SetSelText(const std::string& value) {
  if (auto* line = qobject_cast<QLineEdit*>(Native())) {
    line->insert(ToQString(value));
  } else if (auto* area = qobject_cast<QPlainTextEdit*>(Native())) {
    QString text = ToQString(value);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    area->insertPlainText(text);
  } else {
    std::string text = Text();
    const std::size_t start = std::min<std::size_t>(static_cast<std::size_t>(FSelStart), text.size());
    text.replace(start, static_cast<std::size_t>(FSelLength), value);
    SetText(text);
  }
}

// Like the clipboard and undo methods below, acts on whichever widget the control has and does
// nothing without a window.
void TCustomEdit::SelectAll() {
  if (auto* line = qobject_cast<QLineEdit*>(Native())) line->selectAll();
  if (auto* area = qobject_cast<QPlainTextEdit*>(Native())) area->selectAll();
}

void TCustomEdit::CutToClipboard() {
  if (auto* line = qobject_cast<QLineEdit*>(Native())) line->cut();
  if (auto* area = qobject_cast<QPlainTextEdit*>(Native())) area->cut();
}

void TCustomEdit::CopyToClipboard() {
  if (auto* line = qobject_cast<QLineEdit*>(Native())) line->copy();
  if (auto* area = qobject_cast<QPlainTextEdit*>(Native())) area->copy();
}

void TCustomEdit::PasteFromClipboard() {
  if (auto* line = qobject_cast<QLineEdit*>(Native())) line->paste();
  if (auto* area = qobject_cast<QPlainTextEdit*>(Native())) area->paste();
}

void TCustomEdit::Undo() {
  if (auto* line = qobject_cast<QLineEdit*>(Native())) line->undo();
  if (auto* area = qobject_cast<QPlainTextEdit*>(Native())) area->undo();
}

void TCustomEdit::Dispatch(TMessage& message) {
  QWidget* native = Native();
  switch (message.Msg) {
    // The edit wants character and arrow keys and accepts EM_SETSEL, so the dialog logic does not
    // take them.
    case WM_GETDLGCODE:
      message.Result = DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_HASSETSEL;
      return;
    // The native text is set with FSettingText on, so textChanged adds no Change. Modified is
    // cleared, the base class stores the text, and exactly one Change follows.
    case WM_SETTEXT: {
      const char* text = reinterpret_cast<const char*>(message.LParam);
      FSettingText = true;
      SetNativeText(text ? text : "");
      FSettingText = false;
      FModified = false;
      TWinControl::Dispatch(message);
      Change();
      return;
    }
    // WParam is the buffer size including the terminator. At most size-1 bytes are copied, then
    // the cut is moved back off any UTF-8 continuation byte: "aé" (3 bytes) into a 3-byte buffer
    // cuts at 2, finds a continuation byte, and returns "a" with Result 1.
    case WM_GETTEXT: {
      const std::string text = GetTextValue();
      char* buffer = reinterpret_cast<char*>(message.LParam);
      const std::size_t size = static_cast<std::size_t>(message.WParam);
      if (!buffer || size == 0) {
        message.Result = 0;
        return;
      }
      std::size_t length = std::min(text.size(), size - 1);
      while (length > 0 && length < text.size() && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
        --length;
      std::copy_n(text.data(), length, buffer);
      buffer[length] = '\0';
      message.Result = static_cast<LRESULT>(length);
      return;
    }
    // The length is in bytes of the UTF-8 text.
    case WM_GETTEXTLENGTH:
      message.Result = static_cast<LRESULT>(GetTextValue().size());
      return;
    // Only ASCII letters are converted; the rewritten character then goes on to the base class.
    case WM_CHAR:
      if (FCharCase != ecNormal) {
        auto c = static_cast<char32_t>(message.WParam);
        if (FCharCase == ecUpperCase && c >= 'a' && c <= 'z') c = c - 'a' + 'A';
        if (FCharCase == ecLowerCase && c >= 'A' && c <= 'Z') c = c - 'A' + 'a';
        message.WParam = c;
      }
      break;
    // All three focus messages go through the shared select-on-focus rule; CM_ENTER still reaches
    // the base class.
    case WM_SETFOCUS:
    case winlayer::WM_FOCUSCHOSEN:
    case CM_ENTER:
      if (SelectOnFocus(this, qobject_cast<QLineEdit*>(native), FAutoSelect, FSelectOnEnter, message)) return;
      break;
    // A negative start collapses the selection at its current start. A negative end selects from
    // start to the end of the text. Otherwise the order is normalised: (5, 2) selects 3 characters
    // from 2.
    case EM_SETSEL: {
      const auto start = static_cast<int>(static_cast<std::intptr_t>(message.WParam));
      const auto end = static_cast<int>(message.LParam);
      if (start < 0) {
        SetSelLength(0);
      } else if (end < 0) {
        SetSelStart(start);
        SetSelLength(static_cast<int>(Text().size()));
      } else {
        SetSelStart(std::min(start, end));
        SetSelLength(std::abs(end - start));
      }
      return;
    }
    // Start and end are packed as code point offsets into one value.
    case EM_GETSEL:
      message.Result = MakeLParam(SelStart(), SelStart() + SelLength());
      return;
    case EM_LIMITTEXT:
      SetMaxLength(static_cast<int>(message.WParam));
      return;
    case EM_SETREADONLY:
      SetReadOnly(message.WParam != 0);
      message.Result = 1;
      return;
    case EM_REPLACESEL:
      if (const char* text = reinterpret_cast<const char*>(message.LParam)) SetSelText(text);
      return;
    case EM_GETMODIFY:
      message.Result = FModified ? 1 : 0;
      return;
    case EM_SETMODIFY:
      FModified = message.WParam != 0;
      return;
    // Only the sides named in WParam change: the low word of LParam sets the left margin, the high
    // word the right.
    case EM_SETMARGINS:
      if (auto* line = qobject_cast<QLineEdit*>(native)) {
        QMargins margins = line->textMargins();
        if (message.WParam & EC_LEFTMARGIN)
          margins.setLeft(LoWord(static_cast<std::uintptr_t>(message.LParam)));
        if (message.WParam & EC_RIGHTMARGIN)
          margins.setRight(HiWord(static_cast<std::uintptr_t>(message.LParam)));
        line->setTextMargins(margins);
      }
      return;
    // The text rectangle becomes margins measured from the client edges: in a client 121 wide, a
    // rectangle from 4 to 117 gives margins of 4 on both sides.
    case EM_SETRECTNP:
      if (auto* line = qobject_cast<QLineEdit*>(native)) {
        if (const TRect* rect = RectOf(message.LParam)) {
          const TRect client = ClientRect();
          line->setTextMargins(rect->Left, rect->Top, client.Right - rect->Right,
                               client.Bottom - rect->Bottom);
        }
      }
      return;
    case WM_CUT:
      CutToClipboard();
      return;
    case WM_COPY:
      CopyToClipboard();
      return;
    case WM_PASTE:
      PasteFromClipboard();
      return;
    case WM_UNDO:
      Undo();
      return;
    case WM_CLEAR:
      ClearSelection();
      return;
    // The base class updates the properties first, then the widget palette is rebuilt from the new
    // colour and font colour.
    case CM_COLORCHANGED:
    case CM_FONTCHANGED:
      TWinControl::Dispatch(message);
      if (QWidget* n = Native()) ApplyColors(n, Color(), Font().Color());
      return;
    default:
      break;
  }
  TWinControl::Dispatch(message);
}

// ---------------------------------------------------------------------------------------------
// TCustomMemo

// The lines of a memo: the text between its line breaks.
class TMemoStrings : public TStrings {
 public:
  explicit TMemoStrings(TCustomMemo* memo) : FMemo(memo) {}
  // Every access splits the memo's whole text again; nothing is cached, so each call costs the
  // length of the text.
  int Count() const override { return static_cast<int>(Split().size()); }
  std::string Strings(int index) const override {
    const auto lines = Split();
    // Out-of-range indexes go to IndexError. Insert also accepts an index equal to the count,
    // which appends.
    if (index < 0 || index >= static_cast<int>(lines.size())) IndexError(index);
    return lines[static_cast<std::size_t>(index)];
  }
  void SetStrings(int index, const std::string& text) override {
    auto lines = Split();
    if (index < 0 || index >= static_cast<int>(lines.size())) IndexError(index);
    lines[static_cast<std::size_t>(index)] = text;
    Join(lines);
  }
  void Insert(int index, const std::string& text) override {
    auto lines = Split();
    if (index < 0 || index > static_cast<int>(lines.size())) IndexError(index);
    lines.insert(lines.begin() + index, text);
    Join(lines);
  }
  void Delete(int index) override {
    auto lines = Split();
    if (index < 0 || index >= static_cast<int>(lines.size())) IndexError(index);
    lines.erase(lines.begin() + index);
    Join(lines);
  }
  // Clearing empties the memo's text.
  void Clear() override { FMemo->SetText(""); }

 private:
  // An empty text has no lines; a text ending with a line break has no empty last line.
  std::vector<std::string> Split() const {
    // CR, LF and CRLF each end a line: "a\r\nb\n" gives ["a", "b"] and "a\n\nb" gives ["a", "",
    // "b"]. Only an empty line at the very end is dropped.
    std::vector<std::string> lines;
    const std::string text = FMemo->Text();
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
      const char c = text[i];
      if (c == '\r' || c == '\n') {
        lines.push_back(line);
        line.clear();
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      } else {
        line += c;
      }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
  }
  // Lines are joined with CRLF and no break after the last one, so ["a", ""] becomes "a\r\n",
  // which splits back into ["a"].
  void Join(const std::vector<std::string>& lines) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (i > 0) text += "\r\n";
      text += lines[i];
    }
    FMemo->SetText(text);
  }

  // The memo the lines read and write; the memo owns this object through FLines.
  TCustomMemo* FMemo;
};

// A memo starts at 185x89 and keeps its caret and selection when it gets the focus.
TCustomMemo::TCustomMemo(TComponent* owner)
    : TCustomEdit(owner), FLines(std::make_unique<TMemoStrings>(this)) {
  SetBounds(0, 0, 185, 89);
  SetAutoSelect(false);
}

TCustomMemo::~TCustomMemo() = default;

TStrings& TCustomMemo::Lines() {
  return *FLines;
}

namespace {

// The text area of a memo. Its limit holds for every way text comes in: a key whose character or line
// break does not fit is refused, and what is pasted or dropped is cut to the room left. A line break
// counts as one character.
class TMemoArea : public QPlainTextEdit {
 public:
  int MaxLength = 0;  // 0: no limit

 protected:
  // Only a limited, editable area is checked. A key that breaks a line or types a printable
  // character, or a tab kept as text, needs room for its characters, at least one. Refused keys
  // are accepted so they go nowhere. Deletions and movements always pass.
  void keyPressEvent(QKeyEvent* event) override {
    if (MaxLength > 0 && !isReadOnly()) {
      const std::u32string typed = event->text().toStdU32String();
      const bool breaks = event->matches(QKeySequence::InsertParagraphSeparator) ||
                          event->matches(QKeySequence::InsertLineSeparator);
      const bool prints =
          !typed.empty() && (QChar::isPrint(typed[0]) || (typed[0] == U'\t' && !tabChangesFocus()));
      if ((breaks || prints) && Room() < std::max<int>(static_cast<int>(typed.size()), 1)) {
        event->accept();
        return;
      }
    }
    QPlainTextEdit::keyPressEvent(event);
  }

  // Breaks are turned into single LFs first, so each counts as one character as Room counts them,
  // then the text is cut to the room left. No limit, no source or no text goes to the toolkit
  // unchanged.
  void insertFromMimeData(const QMimeData* source) override {
    if (MaxLength <= 0 || !source || !source->hasText()) {
      QPlainTextEdit::insertFromMimeData(source);
      return;
    }
    QString text = source->text();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QMimeData fitting;
    fitting.setText(text.left(ToUnits(text, Room())));
    QPlainTextEdit::insertFromMimeData(&fitting);
  }

 private:
  // The characters that may still come in place of the selection.
  int Room() const {
    // With a limit of 10, 8 characters in the area and 3 of them selected, 10 - (8 - 3) = 5
    // characters may still come in.
    const QString whole = toPlainText();
    const QTextCursor cursor = textCursor();
    const int replaced = ToChars(whole, cursor.selectionEnd()) - ToChars(whole, cursor.selectionStart());
    return std::max(MaxLength - (Chars(whole) - replaced), 0);
  }
};

}  // namespace

// Tab moves the focus instead of typing a tab. Each text change not made by SetNativeText marks
// the memo modified and calls Change.
QWidget* TCustomMemo::MakeNative() {
  auto* area = new TMemoArea;
  area->setFrameShape(QFrame::NoFrame);
  area->setTabChangesFocus(true);
  QObject::connect(area, &QPlainTextEdit::textChanged, area, [this] {
    if (FSettingTextMemo) return;
    SetModified(true);
    Safe(this, [this] { Change(); });
  });
  return area;
}

// Lines wrap at the widget's width only with word wrap on and no horizontal bar. Each scroll bar
// is either always shown or never.
void TCustomMemo::ApplyNative() {
  auto* area = dynamic_cast<TMemoArea*>(Native());
  if (!area) return;
  area->MaxLength = MaxLength();
  area->setReadOnly(ReadOnly());
  area->setLineWrapMode(FWordWrap && FScrollBars != ssHorizontal && FScrollBars != ssBoth
                            ? QPlainTextEdit::WidgetWidth
                            : QPlainTextEdit::NoWrap);
  area->setVerticalScrollBarPolicy(
      FScrollBars == ssVertical || FScrollBars == ssBoth ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  area->setHorizontalScrollBarPolicy(
      FScrollBars == ssHorizontal || FScrollBars == ssBoth ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

// The area's LF breaks are reported as CRLF, the form the memo's lines and text use.
std::string TCustomMemo::NativeText() const {
  if (auto* area = qobject_cast<QPlainTextEdit*>(Native())) {
    QString text = area->toPlainText();
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return FromQString(text);
  }
  return TCustomEdit::NativeText();
}

// CRLF and lone CR become LF for the toolkit; FSettingTextMemo keeps the change from marking the
// memo modified or calling Change.
void TCustomMemo::SetNativeText(const std::string& text) {
  if (auto* area = qobject_cast<QPlainTextEdit*>(Native())) {
    QString plain = ToQString(text);
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    plain.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    FSettingTextMemo = true;
    area->setPlainText(plain);
    FSettingTextMemo = false;
  }
}

// Keeps the first MaxLength characters, a CRLF counting as one and each UTF-8 continuation byte
// staying with its lead byte: with MaxLength 3, "a\r\nbc" gives "a\r\nb". The result is a view
// into the text passed in.
std::string_view TCustomMemo::FittingText(std::string_view text) const {
  if (MaxLength() <= 0) return text;
  std::size_t end = 0;
  for (int count = 0; count < MaxLength() && end < text.size(); ++count) {
    if (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') {
      end += 2;
      continue;
    }
    ++end;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
  }
  return text.substr(0, end);
}

// Both setters store the value and push it onto the area at once.
void TCustomMemo::SetScrollBars(TScrollStyle value) {
  FScrollBars = value;
  ApplyNative();
}

void TCustomMemo::SetWordWrap(bool value) {
  FWordWrap = value;
  ApplyNative();
}

void TCustomMemo::Dispatch(TMessage& message) {
  switch (message.Msg) {
    // With WantReturns the memo asks for all keys, so Enter types a break rather than reaching a
    // default button; WantTabs asks for Tab.
    case WM_GETDLGCODE: {
      LRESULT code = DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_HASSETSEL;
      if (FWantReturns) code |= DLGC_WANTALLKEYS;
      if (FWantTabs) code |= DLGC_WANTTAB;
      message.Result = code;
      return;
    }
    case WM_CHAR:
      // A memo that does not want them keeps no tab and no line break of the keyboard.
      if ((message.WParam == '\t' && !FWantTabs) || (message.WParam == '\r' && !FWantReturns)) return;
      break;
    case WM_KEYDOWN:
      if (message.WParam == VK_TAB && !FWantTabs) {
        TCustomEdit::Dispatch(message);
        return;
      }
      break;
    default:
      break;
  }
  TCustomEdit::Dispatch(message);
}

// ---------------------------------------------------------------------------------------------
// TButton

TButton::TButton(TComponent* owner) : TWinControl(owner) {
  // Clicks come from the toolkit's clicked signal, not from mouse messages; a button starts at
  // 75x25 and takes part in tabbing.
  SetControlStyle((ControlStyle() & ~csClickEvents) | csSetCaption);
  SetBounds(0, 0, 75, 25);
  SetTabStop(true);
}

void TButton::WindowCreated() {
  auto* button = new QPushButton(ToQString(Caption()));
  // The toolkit's own default behaviour is off, so only FDefault makes a button the default one.
  button->setAutoDefault(false);
  button->setDefault(FDefault);
  button->setFocusPolicy(Qt::StrongFocus);
  QObject::connect(button, &QPushButton::clicked, button, [this] { Safe(this, [this] { Click(); }); });
  winlayer::AttachNative(Handle(), button);
}

void TButton::SetDefault(bool value) {
  FDefault = value;
  if (auto* button = qobject_cast<QPushButton*>(NativeOf(this))) button->setDefault(value);
}

// A non-zero ModalResult is passed to the parent form before the click event runs.
void TButton::Click() {
  if (TCustomForm* form = GetParentForm(this); form && FModalResult != 0) form->SetModalResult(FModalResult);
  TWinControl::Click();
}

void TButton::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case WM_GETDLGCODE:
      // Tells the dialog logic whether this is the default button.
      message.Result = DLGC_BUTTON | (FDefault ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
      return;
    // Return clicks the focused button, or the default button while the focus is on no button;
    // Escape clicks the cancel button. Focus in an edit plus Return clicks the default button,
    // while focus on another button leaves it to that one. A hidden or disabled button passes the
    // key on.
    case CM_DIALOGKEY: {
      const auto key = static_cast<std::uint16_t>(message.WParam);
      if (!Showing() || !Enabled()) break;
      const bool focusedButton = dynamic_cast<TButton*>(FindControl(GetFocus())) != nullptr;
      const bool mine =
          (key == VK_RETURN && (Focused() || (FDefault && !focusedButton))) || (key == VK_ESCAPE && FCancel);
      if (mine) {
        Click();
        message.Result = 1;
        return;
      }
      break;
    }
    // The accelerator clicks without moving the focus.
    case CM_DIALOGCHAR:
      if (IsAccel(static_cast<char32_t>(message.WParam), Caption()) && Showing() && Enabled()) {
        Click();
        message.Result = 1;
        return;
      }
      break;
    // A new caption updates the toolkit button's text.
    case CM_TEXTCHANGED:
      if (auto* button = qobject_cast<QPushButton*>(NativeOf(this))) button->setText(ToQString(Caption()));
      return;
    default:
      break;
  }
  TWinControl::Dispatch(message);
}

// ---------------------------------------------------------------------------------------------
// TCustomCheckBox

TCustomCheckBox::TCustomCheckBox(TComponent* owner) : TWinControl(owner) {
  // A check box starts at 97x17, takes part in tabbing and gets its clicks from the toolkit.
  SetControlStyle((ControlStyle() & ~csClickEvents) | csSetCaption);
  SetBounds(0, 0, 97, 17);
  SetTabStop(true);
}

void TCustomCheckBox::WindowCreated() {
  auto* box = new TWholeButton<QCheckBox>(ToQString(Caption()));
  // The third, grey state is offered only when AllowGrayed is on.
  box->setTristate(FAllowGrayed);
  box->setCheckState(FState == cbChecked  ? Qt::Checked
                     : FState == cbGrayed ? Qt::PartiallyChecked
                                          : Qt::Unchecked);
  // Left justification mirrors the widget, putting the box on the right of its text.
  box->setLayoutDirection(FAlignment == taLeftJustify ? Qt::RightToLeft : Qt::LeftToRight);
  box->setFocusPolicy(Qt::StrongFocus);
  // Changes made by SetState are ignored here through FSetting.
  QObject::connect(box, &QCheckBox::clicked, box, [this, box](bool) {
    if (FSetting) return;
    // The toolkit moved the state on; the control takes it and tells.
    const Qt::CheckState state = box->checkState();
    FState = state == Qt::Checked ? cbChecked : state == Qt::PartiallyChecked ? cbGrayed : cbUnchecked;
    Safe(this, [this] { Click(); });
  });
  winlayer::AttachNative(Handle(), box);
}

// An unchanged state does nothing. A grey state turns the widget's third state on so it can be
// shown. Every real change, by program or user, calls Click unless the form is loading.
void TCustomCheckBox::SetState(TCheckBoxState value) {
  if (value == FState) return;
  FState = value;
  if (auto* box = qobject_cast<QCheckBox*>(NativeOf(this))) {
    FSetting = true;
    if (value == cbGrayed) box->setTristate(true);
    box->setCheckState(value == cbChecked  ? Qt::Checked
                       : value == cbGrayed ? Qt::PartiallyChecked
                                           : Qt::Unchecked);
    FSetting = false;
  }
  if (!(ComponentState() & csLoading)) Click();
}

// The widget keeps its third state while the box is grey, even with AllowGrayed off.
void TCustomCheckBox::SetAllowGrayed(bool value) {
  FAllowGrayed = value;
  if (auto* box = qobject_cast<QCheckBox*>(NativeOf(this))) box->setTristate(value || FState == cbGrayed);
}

// With AllowGrayed the cycle is unchecked, grey, checked, unchecked; without it, unchecked and
// checked alternate.
void TCustomCheckBox::Toggle() {
  switch (FState) {
    case cbUnchecked:
      SetState(FAllowGrayed ? cbGrayed : cbChecked);
      break;
    case cbChecked:
      SetState(cbUnchecked);
      break;
    case cbGrayed:
      SetState(cbChecked);
      break;
  }
}

void TCustomCheckBox::SetAlignment(TAlignment value) {
  FAlignment = value;
  if (QWidget* box = NativeOf(this))
    box->setLayoutDirection(value == taLeftJustify ? Qt::RightToLeft : Qt::LeftToRight);
}

// The accelerator focuses the box and toggles it.
void TCustomCheckBox::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case WM_GETDLGCODE:
      message.Result = DLGC_BUTTON;
      return;
    case CM_DIALOGCHAR:
      if (IsAccel(static_cast<char32_t>(message.WParam), Caption()) && Showing() && Enabled()) {
        SetFocus();
        Toggle();
        message.Result = 1;
        return;
      }
      break;
    case CM_TEXTCHANGED:
      if (auto* box = qobject_cast<QCheckBox*>(NativeOf(this))) box->setText(ToQString(Caption()));
      return;
    default:
      break;
  }
  TWinControl::Dispatch(message);
}

// ---------------------------------------------------------------------------------------------
// TRadioButton

TRadioButton::TRadioButton(TComponent* owner) : TWinControl(owner) {
  // A radio button starts at 113x17 without a tab stop; SetChecked gives the tab stop to the
  // checked one.
  SetControlStyle((ControlStyle() & ~csClickEvents) | csSetCaption);
  SetBounds(0, 0, 113, 17);
}

void TRadioButton::WindowCreated() {
  auto* button = new TWholeButton<QRadioButton>(ToQString(Caption()));
  // The toolkit's own exclusivity is off; SetChecked unchecks the siblings instead.
  button->setAutoExclusive(false);
  button->setChecked(FChecked);
  button->setLayoutDirection(FAlignment == taLeftJustify ? Qt::RightToLeft : Qt::LeftToRight);
  button->setFocusPolicy(Qt::StrongFocus);
  QObject::connect(button, &QRadioButton::clicked, button, [this, button](bool) {
    // A click checks a radio button; it never unchecks it.
    button->setChecked(true);
    // SetChecked calls Click when the button becomes checked; a click on an already checked button
    // calls Click itself, so each click reports once.
    Safe(this, [this] {
      const bool was = FChecked;
      SetChecked(true);
      if (was) Click();
    });
  });
  winlayer::AttachNative(Handle(), button);
}

// Checking unchecks every other radio button with the same parent; those return before their own
// Click because they become unchecked. Only the button that becomes checked calls Click, and not
// while loading.
void TRadioButton::SetChecked(bool value) {
  if (value == FChecked) return;
  FChecked = value;
  SetTabStop(value);
  if (auto* button = qobject_cast<QRadioButton*>(NativeOf(this))) button->setChecked(value);
  if (!value) return;
  if (TWinControl* parent = Parent()) {
    for (int i = 0; i < parent->ControlCount(); ++i) {
      auto* other = dynamic_cast<TRadioButton*>(parent->Controls(i));
      if (other && other != this) other->SetChecked(false);
    }
  }
  if (!(ComponentState() & csLoading)) Click();
}

void TRadioButton::SetAlignment(TAlignment value) {
  FAlignment = value;
  if (QWidget* button = NativeOf(this))
    button->setLayoutDirection(value == taLeftJustify ? Qt::RightToLeft : Qt::LeftToRight);
}

void TRadioButton::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case WM_GETDLGCODE:
      message.Result = DLGC_BUTTON | DLGC_RADIOBUTTON;
      return;
    // A disabled button ignores BM_CLICK; otherwise it acts as a user's click.
    case BM_CLICK:
      if (Enabled()) {
        const bool was = FChecked;
        SetChecked(true);
        if (was) Click();
      }
      return;
    // The accelerator focuses and checks the button; an already checked one calls no Click.
    case CM_DIALOGCHAR:
      if (IsAccel(static_cast<char32_t>(message.WParam), Caption()) && Showing() && Enabled()) {
        SetFocus();
        SetChecked(true);
        message.Result = 1;
        return;
      }
      break;
    case CM_TEXTCHANGED:
      if (auto* button = qobject_cast<QRadioButton*>(NativeOf(this))) button->setText(ToQString(Caption()));
      return;
    default:
      break;
  }
  TWinControl::Dispatch(message);
}

// ---------------------------------------------------------------------------------------------
// TCustomGroupBox

TCustomGroupBox::TCustomGroupBox(TComponent* owner) : TCustomControl(owner) {
  // A group box holds other controls and starts at 185x105.
  SetControlStyle(ControlStyle() | csAcceptsControls | csSetCaption);
  SetBounds(0, 0, 185, 105);
}

// Child controls sit below the caption's height and 2 pixels in from each edge, and the rectangle
// never turns inside out: 185x105 with a 13-pixel font gives 2, 15, 183, 103.
void TCustomGroupBox::AdjustClientRect(TRect& rect) {
  TCustomControl::AdjustClientRect(rect);
  Canvas().Font().Assign(&Font());
  rect.Top += Canvas().TextHeight("0");
  rect = TRect{rect.Left + 2, rect.Top + 2, std::max(rect.Left + 2, rect.Right - 2),
               std::max(rect.Top + 2, rect.Bottom - 2)};
}

// The etched frame starts half a text line down so the caption sits across its top edge; the
// caption's rectangle from x 8 is filled with the background first so the frame line does not show
// through the text.
void TCustomGroupBox::Paint() {
  TCanvas& canvas = Canvas();
  canvas.Font().Assign(&Font());
  const int h = canvas.TextHeight("0");
  const TRect client = ClientRect();
  canvas.Brush().SetColor(Color());
  canvas.Brush().SetStyle(bsSolid);
  canvas.FillRect(client);
  TRect frame{0, h / 2, client.Width(), client.Height()};
  DrawEdge(canvas, frame, EDGE_ETCHED, BF_RECT);
  if (Caption().empty()) return;
  std::string shown;
  TRect measure{0, 0, 0, 0};
  DrawText(canvas, Caption(), measure, DT_CALCRECT | DT_SINGLELINE, &shown);
  TRect text{8, 0, 8 + measure.Width(), h};
  canvas.FillRect(text);
  if (!Enabled()) canvas.Font().SetColor(clGrayText);
  DrawText(canvas, Caption(), text, DT_SINGLELINE | DT_LEFT);
}

// The client rectangle depends on the font's height, so children are laid out again.
void TCustomGroupBox::FontChanged() {
  TCustomControl::FontChanged();
  Realign();
}

void TCustomGroupBox::Dispatch(TMessage& message) {
  if (message.Msg == CM_TEXTCHANGED) {
    Invalidate();
    return;
  }
  // The accelerator selects the first control inside the group.
  if (message.Msg == CM_DIALOGCHAR && IsAccel(static_cast<char32_t>(message.WParam), Caption()) &&
      CanFocus()) {
    SelectFirst();
    message.Result = 1;
    return;
  }
  TCustomControl::Dispatch(message);
}

// ---------------------------------------------------------------------------------------------
// Items of list controls

// The items of a combo or list box with what each carries; the control shows them.
class TItemStrings : public TStrings {
 public:
  // One entry of the list: combo boxes use only its text, while list boxes also use its selection,
  // check state and enabled flag.
  struct TItem {
    std::string Text;
    TObject* Object = nullptr;
    bool Selected = false;
    TCheckBoxState Check = cbUnchecked;
    bool Enabled = true;
  };

  // changed runs after each change outside an update; sorted is asked at each Add.
  TItemStrings(std::function<void()> changed, std::function<bool()> sorted)
      : FChanged(std::move(changed)), FSorted(std::move(sorted)) {}

  std::vector<TItem> List;

  int Count() const override { return static_cast<int>(List.size()); }
  std::string Strings(int index) const override { return At(index).Text; }
  void SetStrings(int index, const std::string& text) override {
    At(index).Text = text;
    Changed();
  }
  TObject* Objects(int index) const override { return At(index).Object; }
  void SetObjects(int index, TObject* object) override { At(index).Object = object; }
  // In sorted order the new item goes after every item comparing equal or lower, so equal texts
  // keep the order they were added: adding "b" to ["a", "c"] gives index 1. Insert ignores
  // sorting.
  int Add(const std::string& text) override {
    int index = Count();
    if (FSorted && FSorted()) {
      index = 0;
      while (index < Count() && AnsiCompareText(List[static_cast<std::size_t>(index)].Text, text) <= 0)
        ++index;
    }
    List.insert(List.begin() + index, TItem{text});
    Changed();
    return index;
  }
  void Insert(int index, const std::string& text) override {
    if (index < 0 || index > Count()) IndexError(index);
    List.insert(List.begin() + index, TItem{text});
    Changed();
  }
  void Delete(int index) override {
    // At is called only for its range check.
    At(index);
    List.erase(List.begin() + index);
    Changed();
  }
  void Clear() override {
    if (List.empty()) return;
    List.clear();
    Changed();
  }
  // Whole items are swapped, with their objects, selection and check state.
  void Exchange(int index1, int index2) override {
    std::swap(At(index1), At(index2));
    Changed();
  }
  // A stable sort keeps items with equal text in their current order.
  void Sort() {
    std::stable_sort(List.begin(), List.end(),
                     [](const TItem& a, const TItem& b) { return AnsiCompareText(a.Text, b.Text) < 0; });
    Changed();
  }
  TItem& At(int index) {
    if (index < 0 || index >= Count()) IndexError(index);
    return List[static_cast<std::size_t>(index)];
  }
  const TItem& At(int index) const {
    if (index < 0 || index >= Count()) IndexError(index);
    return List[static_cast<std::size_t>(index)];
  }

 protected:
  // The end of an update calls changed once, whether or not anything changed during it.
  void SetUpdateState(bool updating) override {
    if (!updating) FChanged();
  }

 private:
  // Inside an update nothing is reported until SetUpdateState ends it.
  void Changed() {
    if (UpdateCount() == 0) FChanged();
  }

  std::function<void()> FChanged;
  std::function<bool()> FSorted;
};

namespace {

// Owner-drawn items of combo and list boxes go through the control's drawing; the height of an item
// is the control's item height or what its measuring gives.
class TItemDelegate : public QStyledItemDelegate {
 public:
  // The callbacks are asked at each painting, so the owner-draw choice follows the control's
  // current style.
  TItemDelegate(QObject* parent, std::function<bool()> ownerDraw,
                std::function<void(QPainter*, const QRect&, int, TOwnerDrawState)> draw,
                std::function<int(int)> height)
      : QStyledItemDelegate(parent),
        FOwnerDraw(std::move(ownerDraw)),
        FDraw(std::move(draw)),
        FHeight(std::move(height)) {}

  // Owner-drawn items get selection, focus and disabled states from the toolkit's item state and
  // are drawn by the control.
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    if (!FOwnerDraw()) {
      QStyledItemDelegate::paint(painter, option, index);
      return;
    }
    TOwnerDrawState state = 0;
    if (option.state & QStyle::State_Selected) state |= odSelected;
    if (option.state & QStyle::State_HasFocus) state |= odFocused;
    if (!(option.state & QStyle::State_Enabled)) state |= odDisabled;
    FDraw(painter, option.rect, index.row(), state);
  }
  // A positive height from the control replaces the toolkit's height; 0 keeps it.
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    const int height = FHeight(index.row());
    if (height > 0) size.setHeight(height);
    return size;
  }

 private:
  std::function<bool()> FOwnerDraw;
  std::function<void(QPainter*, const QRect&, int, TOwnerDrawState)> FDraw;
  std::function<int(int)> FHeight;
};

// The combo box of the toolkit with the drop-down events and the owner-drawn field.
class TComboWidget : public QComboBox {
 public:
  explicit TComboWidget(TCustomComboBox* owner) : FOwner(owner) {}
  std::function<void(QPainter*, const QRect&)> DrawField;

  // OnDropDown runs before the list opens. If its handler destroyed the control, the guarded
  // pointer stops the popup.
  void showPopup() override {
    TGuardedPtr<TCustomComboBox> owner(FOwner);
    Safe(FOwner, [this] {
      if (FOwner->OnDropDown) FOwner->OnDropDown(FOwner);
    });
    if (!owner) return;
    FDropped = true;
    QComboBox::showPopup();
  }
  void hidePopup() override {
    QComboBox::hidePopup();
    // The toolkit hides the list more than once; the control closes up once.
    if (!FDropped) return;
    FDropped = false;
    Safe(FOwner, [this] {
      if (FOwner->OnCloseUp) FOwner->OnCloseUp(FOwner);
    });
  }

 protected:
  // The toolkit still draws the frame and button, with text and icon removed, and the control
  // draws inside the edit field's rectangle.
  void paintEvent(QPaintEvent* event) override {
    // The field is the program's drawing: while a computation polls, the toolkit's plain field.
    if (!DrawField || isEditable() || winlayer::Polling()) {
      QComboBox::paintEvent(event);
      return;
    }
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    DrawField(&painter, field);
  }

 private:
  TCustomComboBox* FOwner;
  bool FDropped = false;
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// TCustomComboBox

TCustomComboBox::TCustomComboBox(TComponent* owner)
    : TWinControl(owner),
      FItems(std::make_unique<TItemStrings>([this] { ItemsChanged(); }, [this] { return FSorted; })) {
  // A combo box starts at 145x21 with the window colour and takes part in tabbing.
  SetBounds(0, 0, 145, 21);
  TControl::SetColor(clWindow);
  SetTabStop(true);
}

TCustomComboBox::~TCustomComboBox() = default;

TStrings& TCustomComboBox::Items() {
  return *FItems;
}

// The item canvas and its shifted surface are made on first use; the owner-draw callbacks call
// Canvas() before using FItemSurface so that it exists.
TCanvas& TCustomComboBox::Canvas() {
  if (!FCanvas) {
    FItemSurface = std::make_unique<TShiftedTarget>();
    FCanvas = std::make_unique<TCanvas>(FItemSurface.get());
  }
  return *FCanvas;
}

void TCustomComboBox::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
}

// The field can be typed in for csDropDown and csSimple. NoInsert keeps typed text from becoming
// an item. The field drawer is set only for owner-draw styles at creation; SetStyle recreates the
// window.
void TCustomComboBox::WindowCreated() {
  auto* combo = new TComboWidget(this);
  combo->setFocusPolicy(Qt::StrongFocus);
  combo->setEditable(FStyle == csDropDown || FStyle == csSimple);
  combo->setInsertPolicy(QComboBox::NoInsert);
  combo->setMaxVisibleItems(FDropDownCount);
  const bool ownerDraw = FStyle == csOwnerDrawFixed || FStyle == csOwnerDrawVariable;
  combo->setItemDelegate(new TItemDelegate(
      combo, [this] { return FStyle == csOwnerDrawFixed || FStyle == csOwnerDrawVariable; },
      [this](QPainter* painter, const QRect& rect, int index, TOwnerDrawState state) {
        PaintOwnerDrawn(this, Canvas(), *static_cast<TShiftedTarget*>(FItemSurface.get()), painter, rect,
                        index, state);
      },
      [this](int index) { return MeasureItemFor(index); }));
  if (ownerDraw) {
    combo->DrawField = [this, combo](QPainter* painter, const QRect& rect) {
      TOwnerDrawState state = odComboBoxEdit;
      if (combo->hasFocus()) state |= odFocused | odSelected;
      // Makes sure the item surface exists before it is used below.
      Canvas();
      PaintOwnerDrawn(this, Canvas(), *static_cast<TShiftedTarget*>(FItemSurface.get()), painter, rect,
                      combo->currentIndex(), state);
    };
  }
  if (QLineEdit* line = combo->lineEdit()) {
    auto* validator = new TLengthValidator(line);
    validator->Max = FMaxLength;
    line->setValidator(validator);
    // Signals are blocked while the chosen item is dropped, so no change signal follows, and the
    // caret is put back where it was.
    QObject::connect(line, &QLineEdit::textEdited, line, [this, combo, line](const QString& text) {
      // Typing leaves the chosen item.
      if (combo->currentIndex() >= 0) {
        QSignalBlocker block(combo);
        const int cursor = line->cursorPosition();
        combo->setCurrentIndex(-1);
        combo->setEditText(text);
        line->setCursorPosition(cursor);
      }
      FItemIndex = -1;
      Safe(this, [this] { Change(); });
    });
  }
  // A user's choice updates the index, calls Click, then Select, but Select only if Click left the
  // control alive.
  QObject::connect(combo, &QComboBox::activated, combo, [this](int index) {
    FItemIndex = index;
    Safe(this, [this] {
      TGuardedPtr<TCustomComboBox> self(this);
      Click();
      if (self) Select();
    });
  });
  winlayer::AttachNative(Handle(), combo);
  ApplyColors(combo, Color(), Font().Color());
  // The control's stored text is taken before the items are loaded.
  const std::string text = TControl::GetTextValue();
  ApplyItems();
  // A field that can be typed in and has no chosen item gets back the stored text, shown from its
  // start, with no Change.
  if (combo->isEditable() && FItemIndex < 0) {
    FSettingText = true;
    if (QLineEdit* line = combo->lineEdit())
      if (auto* validator = ValidatorOf(line)) validator->Current = Chars(ToQString(text));
    combo->setEditText(ToQString(text));
    ShowFromStart(combo->lineEdit());
    FSettingText = false;
  }
}

// Keeps the shown text as the control's text before the window goes.
void TCustomComboBox::DestroyWnd() {
  SetTextValueQuiet(GetTextValue());
  TWinControl::DestroyWnd();
}

// Rebuilds the widget's list from the items with signals blocked, keeping the index, the typed
// text and the caret of a field with no chosen item.
void TCustomComboBox::ApplyItems() {
  auto* combo = qobject_cast<QComboBox*>(NativeOf(this));
  if (!combo) return;
  const QString text = combo->currentText();
  const bool editable = combo->isEditable();
  QLineEdit* line = combo->lineEdit();
  const int cursor = line ? line->cursorPosition() : 0;
  FSettingText = true;
  {
    QSignalBlocker block(combo);
    combo->clear();
    for (const TItemStrings::TItem& item : FItems->List) combo->addItem(ToQString(item.Text));
    combo->setCurrentIndex(FItemIndex);
    // Clearing or refilling the list keeps the text typed in the field, and the part of it the field
    // showed (the toolkit would show its end).
    if (editable && FItemIndex < 0) {
      combo->setEditText(text);
      if (line) line->setCursorPosition(cursor);
    }
  }
  FSettingText = false;
  combo->update();
}

// An index past the new end becomes -1 before the widget is rebuilt.
void TCustomComboBox::ItemsChanged() {
  if (FItemIndex >= FItems->Count()) FItemIndex = -1;
  ApplyItems();
}

// While the window exists the widget's current index is the truth.
int TCustomComboBox::ItemIndex() const {
  if (auto* combo = qobject_cast<QComboBox*>(NativeOf(this))) return combo->currentIndex();
  return FItemIndex;
}

// Out-of-range values become -1. Signals are blocked, so no change event follows; -1 empties a
// field that can be typed in. Without a window, the item's text becomes the stored text.
void TCustomComboBox::SetItemIndex(int value) {
  if (value < -1 || value >= FItems->Count()) value = -1;
  FItemIndex = value;
  if (auto* combo = qobject_cast<QComboBox*>(NativeOf(this))) {
    QSignalBlocker block(combo);
    combo->setCurrentIndex(value);
    if (value < 0 && combo->isEditable()) combo->setEditText(QString());
    combo->update();
  } else {
    SetTextValueQuiet(value >= 0 ? FItems->Strings(value) : std::string());
  }
}

void TCustomComboBox::SetStyle(TComboBoxStyle value) {
  if (value == FStyle) return;
  FStyle = value;
  RecreateWnd();
}

// 0 means no limit; the field's validator gets the new limit at once.
void TCustomComboBox::SetMaxLength(int value) {
  FMaxLength = std::max(value, 0);
  if (auto* combo = qobject_cast<QComboBox*>(NativeOf(this))) {
    if (QLineEdit* line = combo->lineEdit())
      if (auto* validator = ValidatorOf(line)) validator->Max = FMaxLength;
  }
}

// At least one item is shown in the list.
void TCustomComboBox::SetDropDownCount(int value) {
  FDropDownCount = std::max(value, 1);
  if (auto* combo = qobject_cast<QComboBox*>(NativeOf(this))) combo->setMaxVisibleItems(FDropDownCount);
}

// At least 1; items read the height through MeasureItemFor when they are next laid out.
void TCustomComboBox::SetItemHeight(int value) {
  FItemHeight = std::max(value, 1);
  if (QWidget* combo = NativeOf(this)) combo->update();
}

// Turning sorting on sorts the items; turning it off keeps their order.
void TCustomComboBox::SetSorted(bool value) {
  if (value == FSorted) return;
  FSorted = value;
  if (value) FItems->Sort();
}

// Dropped down while the popup's view is visible.
bool TCustomComboBox::DroppedDown() const {
  auto* combo = qobject_cast<QComboBox*>(NativeOf(this));
  return combo && combo->view() && combo->view()->isVisible();
}

void TCustomComboBox::SetDroppedDown(bool value) {
  auto* combo = qobject_cast<QComboBox*>(NativeOf(this));
  if (!combo) return;
  if (value) {
    combo->showPopup();
  } else {
    combo->hidePopup();
  }
}

// The cache holds the widget's current text; the reference stays valid until the next call.
const std::string& TCustomComboBox::GetTextValue() const {
  if (auto* combo = qobject_cast<QComboBox*>(NativeOf(this))) {
    FTextCache = FromQString(combo->currentText());
    return FTextCache;
  }
  return TControl::GetTextValue();
}

void TCustomComboBox::Change() {
  if (OnChange) OnChange(this);
}

// With no OnSelect handler, a choice reports as a change.
void TCustomComboBox::Select() {
  if (OnSelect) {
    OnSelect(this);
  } else {
    Change();
  }
}

// Without a handler, the item rectangle is filled with the canvas brush and the text drawn 2
// pixels in.
void TCustomComboBox::DrawItem(int index, const TRect& rect, TOwnerDrawState state) {
  if (OnDrawItem) {
    OnDrawItem(this, index, rect, state);
    return;
  }
  TCanvas& canvas = Canvas();
  canvas.FillRect(rect);
  if (index >= 0 && index < FItems->Count()) canvas.TextOut(rect.Left + 2, rect.Top, FItems->Strings(index));
}

void TCustomComboBox::DrawItemFor(int index, const TRect& rect, TOwnerDrawState state) {
  DrawItem(index, rect, state);
}

// A fixed owner-draw style uses ItemHeight and a variable one lets OnMeasureItem change it; other
// styles answer 0, keeping the toolkit's height.
int TCustomComboBox::MeasureItemFor(int index) {
  if (FStyle == csOwnerDrawFixed) return FItemHeight;
  if (FStyle != csOwnerDrawVariable) return 0;
  int height = FItemHeight;
  if (OnMeasureItem) OnMeasureItem(this, index, height);
  return height;
}

void TCustomComboBox::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case WM_GETDLGCODE:
      // While the list is open the combo box asks for all keys, so Return and Escape reach the
      // list.
      message.Result =
          DLGC_WANTCHARS | DLGC_WANTARROWS | (DroppedDown() ? static_cast<LRESULT>(DLGC_WANTALLKEYS) : 0);
      return;
    // Signals are blocked, so no change event follows. A field that can be typed in chooses the
    // first item with exactly the same text, else none, and shows the text from its start. A
    // list-only combo chooses IndexOf's match. FItemIndex follows the widget.
    case WM_SETTEXT: {
      const char* text = reinterpret_cast<const char*>(message.LParam);
      const std::string value = text ? text : "";
      if (auto* combo = qobject_cast<QComboBox*>(NativeOf(this))) {
        QSignalBlocker block(combo);
        // The item with exactly that text becomes the chosen one, if there is one.
        int index = -1;
        for (int i = 0; i < FItems->Count() && index < 0; ++i)
          if (FItems->Strings(i) == value) index = i;
        if (combo->isEditable()) {
          combo->setCurrentIndex(index);
          if (QLineEdit* line = combo->lineEdit())
            if (auto* validator = ValidatorOf(line)) validator->Current = Chars(ToQString(value));
          combo->setEditText(ToQString(value));
          ShowFromStart(combo->lineEdit());
        } else {
          combo->setCurrentIndex(FItems->IndexOf(value));
        }
        FItemIndex = combo->currentIndex();
      }
      TWinControl::Dispatch(message);
      return;
    }
    // Copies at most size-1 bytes and always terminates the buffer.
    case WM_GETTEXT: {
      const std::string text = GetTextValue();
      char* buffer = reinterpret_cast<char*>(message.LParam);
      const std::size_t size = static_cast<std::size_t>(message.WParam);
      if (!buffer || size == 0) return;
      const std::size_t length = std::min(text.size(), size - 1);
      std::copy_n(text.data(), length, buffer);
      buffer[length] = '\0';
      message.Result = static_cast<LRESULT>(length);
      return;
    }
    case WM_GETTEXTLENGTH:
      message.Result = static_cast<LRESULT>(GetTextValue().size());
      return;
    case WM_SETFOCUS:
    case winlayer::WM_FOCUSCHOSEN:
    case CM_ENTER: {
      // The field of a combo box that can be typed in follows the rule of the single-line edit.
      auto* combo = qobject_cast<QComboBox*>(NativeOf(this));
      // A combo box always selects its field's text on a chosen focus.
      if (SelectOnFocus(this, combo ? combo->lineEdit() : nullptr, true, FSelectOnEnter, message)) return;
      break;
    }
    case CM_COLORCHANGED:
    case CM_FONTCHANGED:
      TWinControl::Dispatch(message);
      if (QWidget* native = NativeOf(this)) ApplyColors(native, Color(), Font().Color());
      return;
    default:
      break;
  }
  TWinControl::Dispatch(message);
}

// ---------------------------------------------------------------------------------------------
// TCustomListBox

TCustomListBox::TCustomListBox(TComponent* owner)
    : TWinControl(owner),
      FItems(std::make_unique<TItemStrings>([this] { ItemsChanged(); }, [this] { return FSorted; })) {
  // A list box starts at 121x97 with the window colour and takes part in tabbing.
  SetControlStyle(ControlStyle() & ~csClickEvents);
  SetBounds(0, 0, 121, 97);
  TControl::SetColor(clWindow);
  SetTabStop(true);
}

TCustomListBox::~TCustomListBox() = default;

TStrings& TCustomListBox::Items() {
  return *FItems;
}

TCanvas& TCustomListBox::Canvas() {
  if (!FCanvas) {
    FItemSurface = std::make_unique<TShiftedTarget>();
    FCanvas = std::make_unique<TCanvas>(FItemSurface.get());
  }
  return *FCanvas;
}

QWidget* TCustomListBox::List() const {
  return NativeOf(this);
}

// Check and enabled state are read and written through At, so bad indexes go to IndexError; each
// change rebuilds the widget.
TCheckBoxState TCustomListBox::ItemCheck(int index) const {
  return FItems->At(index).Check;
}

void TCustomListBox::SetItemCheck(int index, TCheckBoxState value) {
  auto& item = FItems->At(index);
  if (item.Check == value) return;
  item.Check = value;
  ApplyItems();
}

bool TCustomListBox::ItemEnabledAt(int index) const {
  return FItems->At(index).Enabled;
}

void TCustomListBox::SetItemEnabledAt(int index, bool value) {
  auto& item = FItems->At(index);
  if (item.Enabled == value) return;
  item.Enabled = value;
  ApplyItems();
}

void TCustomListBox::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  if (FBorderStyle == bsSingle) params.ExStyle |= WS_EX_CLIENTEDGE;
}

// Items share one height unless the style is variable. Multi-select uses extended selection.
// Owner-drawn items get odChecked for checked items.
void TCustomListBox::WindowCreated() {
  auto* list = new QListWidget;
  list->setFrameShape(QFrame::NoFrame);
  list->setFocusPolicy(Qt::StrongFocus);
  list->setUniformItemSizes(FStyle != lbOwnerDrawVariable);
  list->setSelectionMode(FMultiSelect ? QAbstractItemView::ExtendedSelection
                                      : QAbstractItemView::SingleSelection);
  list->setItemDelegate(new TItemDelegate(
      list, [this] { return FStyle != lbStandard; },
      [this](QPainter* painter, const QRect& rect, int index, TOwnerDrawState state) {
        Canvas();
        if (index >= 0 && index < FItems->Count() && FItems->At(index).Check == cbChecked) state |= odChecked;
        PaintOwnerDrawn(this, Canvas(), *static_cast<TShiftedTarget*>(FItemSurface.get()), painter, rect,
                        index, state);
      },
      [this](int index) { return MeasureItemFor(index); }));
  // Row changes made while the items are applied are ignored; a user's row change sets the index
  // and calls Click.
  QObject::connect(list, &QListWidget::currentRowChanged, list, [this](int row) {
    if (FApplying) return;
    FItemIndex = row;
    Safe(this, [this] { Click(); });
  });
  // Keeps each item's Selected flag in step with the widget.
  QObject::connect(list, &QListWidget::itemSelectionChanged, list, [this, list] {
    if (FApplying) return;
    for (int i = 0; i < list->count() && i < FItems->Count(); ++i)
      FItems->At(i).Selected = list->item(i)->isSelected();
  });
  // A user's check change updates the item and calls CheckChanged; an unchanged state does
  // nothing.
  QObject::connect(list, &QListWidget::itemChanged, list, [this, list](QListWidgetItem* item) {
    if (FApplying || !HasChecks()) return;
    const int row = list->row(item);
    if (row < 0 || row >= FItems->Count()) return;
    const Qt::CheckState qt = item->checkState();
    const TCheckBoxState state = qt == Qt::Checked            ? cbChecked
                                 : qt == Qt::PartiallyChecked ? cbGrayed
                                                              : cbUnchecked;
    if (FItems->At(row).Check == state) return;
    FItems->At(row).Check = state;
    Safe(this, [this, row] { CheckChanged(row); });
  });
  winlayer::AttachNative(Handle(), list);
  ApplyColors(list, Color(), Font().Color());
  ApplyItems();
}

// Rebuilds every item. Standard items show their text; owner-drawn items are empty because the
// delegate draws them. Disabled items lose only the enabled flag. With multi-select the current
// row does not change the selection, so each item's own flag stands. The saved top item is
// scrolled back into place.
void TCustomListBox::ApplyItems() {
  auto* list = qobject_cast<QListWidget*>(List());
  if (!list) return;
  FApplying = true;
  {
    QSignalBlocker block(list);
    list->clear();
    for (const TItemStrings::TItem& entry : FItems->List) {
      auto* item = new QListWidgetItem(FStyle == lbStandard ? ToQString(entry.Text) : QString(), list);
      Qt::ItemFlags flags = Qt::ItemIsSelectable;
      if (entry.Enabled) flags |= Qt::ItemIsEnabled;
      if (HasChecks()) {
        flags |= Qt::ItemIsUserCheckable;
        item->setCheckState(entry.Check == cbChecked  ? Qt::Checked
                            : entry.Check == cbGrayed ? Qt::PartiallyChecked
                                                      : Qt::Unchecked);
      }
      item->setFlags(flags);
      item->setSelected(entry.Selected);
    }
    list->setCurrentRow(FItemIndex,
                        FMultiSelect ? QItemSelectionModel::NoUpdate : QItemSelectionModel::ClearAndSelect);
    if (FTopIndex > 0 && FTopIndex < list->count())
      list->scrollToItem(list->item(FTopIndex), QAbstractItemView::PositionAtTop);
  }
  list->viewport()->update();
  FApplying = false;
}

void TCustomListBox::ItemsChanged() {
  if (FItemIndex >= FItems->Count()) FItemIndex = -1;
  ApplyItems();
}

int TCustomListBox::ItemIndex() const {
  if (auto* list = qobject_cast<QListWidget*>(List())) return list->currentRow();
  return FItemIndex;
}

// Out-of-range values become -1. In single selection the Selected flags follow the new index; -1
// also clears the widget's selection.
void TCustomListBox::SetItemIndex(int value) {
  if (value < -1 || value >= FItems->Count()) value = -1;
  FItemIndex = value;
  if (!FMultiSelect) {
    for (int i = 0; i < FItems->Count(); ++i) FItems->At(i).Selected = i == value;
  }
  if (auto* list = qobject_cast<QListWidget*>(List())) {
    FApplying = true;
    list->setCurrentRow(value,
                        FMultiSelect ? QItemSelectionModel::NoUpdate : QItemSelectionModel::ClearAndSelect);
    if (value < 0) list->clearSelection();
    FApplying = false;
  }
}

void TCustomListBox::SetStyle(TListBoxStyle value) {
  if (value == FStyle) return;
  FStyle = value;
  RecreateWnd();
}

void TCustomListBox::SetMultiSelect(bool value) {
  if (value == FMultiSelect) return;
  FMultiSelect = value;
  RecreateWnd();
}

// While the window exists the widget's selection is the truth; a bad index throws EListError
// naming it.
bool TCustomListBox::Selected(int index) const {
  if (auto* list = qobject_cast<QListWidget*>(List())) {
    if (index < 0 || index >= list->count())
      throw EListError("List index out of bounds (" + IntToStr(index) + ")");
    return list->item(index)->isSelected();
  }
  return FItems->At(index).Selected;
}

// In single selection, selecting an item also makes it current.
void TCustomListBox::SetSelected(int index, bool value) {
  FItems->At(index).Selected = value;
  if (!FMultiSelect && value) FItemIndex = index;
  if (auto* list = qobject_cast<QListWidget*>(List())) {
    FApplying = true;
    if (!FMultiSelect && value) list->setCurrentRow(index);
    list->item(index)->setSelected(value);
    FApplying = false;
  }
}

// Asks Selected for every item.
int TCustomListBox::SelCount() const {
  int count = 0;
  for (int i = 0; i < FItems->Count(); ++i)
    if (Selected(i)) ++count;
  return count;
}

void TCustomListBox::SetItemHeight(int value) {
  FItemHeight = std::max(value, 1);
  ApplyItems();
}

void TCustomListBox::SetSorted(bool value) {
  if (value == FSorted) return;
  FSorted = value;
  if (value) FItems->Sort();
}

// The visible top item is the one at pixel (1,1) of the viewport; an empty list answers 0.
int TCustomListBox::TopIndex() const {
  if (auto* list = qobject_cast<QListWidget*>(List())) {
    const QModelIndex index = list->indexAt(QPoint(1, 1));
    return index.isValid() ? index.row() : 0;
  }
  return FTopIndex;
}

void TCustomListBox::SetTopIndex(int value) {
  FTopIndex = std::max(value, 0);
  if (auto* list = qobject_cast<QListWidget*>(List())) {
    if (FTopIndex < list->count())
      list->scrollToItem(list->item(FTopIndex), QAbstractItemView::PositionAtTop);
  }
}

void TCustomListBox::SetBorderStyle(TBorderStyle value) {
  if (value == FBorderStyle) return;
  FBorderStyle = value;
  RecreateWnd();
}

// With existing false, a point below the last item gives the count, the place after the last item;
// with true it gives -1.
int TCustomListBox::ItemAtPos(TPoint pos, bool existing) const {
  auto* list = qobject_cast<QListWidget*>(List());
  if (!list) return -1;
  const QModelIndex index = list->indexAt(QPoint(pos.X, pos.Y));
  if (index.isValid()) return index.row();
  return existing ? -1 : list->count();
}

// An empty rectangle for a bad index or no window.
TRect TCustomListBox::ItemRect(int index) const {
  auto* list = qobject_cast<QListWidget*>(List());
  if (!list || index < 0 || index >= list->count()) return TRect{};
  const QRect r = list->visualItemRect(list->item(index));
  return TRect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

void TCustomListBox::DrawItem(int index, const TRect& rect, TOwnerDrawState state) {
  if (OnDrawItem) {
    OnDrawItem(this, index, rect, state);
    return;
  }
  TCanvas& canvas = Canvas();
  canvas.FillRect(rect);
  if (index >= 0 && index < FItems->Count()) canvas.TextOut(rect.Left + 2, rect.Top, FItems->Strings(index));
}

void TCustomListBox::DrawItemFor(int index, const TRect& rect, TOwnerDrawState state) {
  DrawItem(index, rect, state);
}

// Standard lists answer 0, keeping the toolkit's height; owner-drawn ones use ItemHeight, and the
// variable style lets OnMeasureItem change it.
int TCustomListBox::MeasureItemFor(int index) {
  if (FStyle == lbStandard) return 0;
  int height = FItemHeight;
  if (FStyle == lbOwnerDrawVariable && OnMeasureItem) OnMeasureItem(this, index, height);
  return height;
}

void TCustomListBox::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case WM_GETDLGCODE:
      // A list box wants arrow and character keys for moving through its items.
      message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS;
      return;
    case CM_COLORCHANGED:
    case CM_FONTCHANGED:
      TWinControl::Dispatch(message);
      if (QWidget* native = List()) ApplyColors(native, Color(), Font().Color());
      return;
    default:
      break;
  }
  TWinControl::Dispatch(message);
}

// ---------------------------------------------------------------------------------------------
// TScrollBar

TScrollBar::TScrollBar(TComponent* owner) : TWinControl(owner) {
  // A scroll bar takes the system's horizontal scroll bar height and takes part in tabbing.
  SetControlStyle(ControlStyle() & ~csClickEvents);
  SetBounds(0, 0, 121, GetSystemMetrics(SM_CYHSCROLL));
  SetTabStop(true);
}

namespace {

// The toolkit's scroll bar reads the horizontal arrows the other way round (its inverted controls
// serve Up and Page Up): Left moves towards the minimum and Right towards the maximum, as the
// system's scroll bar does.
class TNativeScrollBar : public QScrollBar {
 public:
  using QScrollBar::QScrollBar;

 protected:
  // In left-to-right layout Left subtracts a step and Right adds one; right-to-left swaps them.
  void keyPressEvent(QKeyEvent* event) override {
    const bool left = event->key() == Qt::Key_Left;
    if (orientation() == Qt::Horizontal && (left || event->key() == Qt::Key_Right)) {
      triggerAction(left != isRightToLeft() ? SliderSingleStepSub : SliderSingleStepAdd);
      event->accept();
      return;
    }
    QScrollBar::keyPressEvent(event);
  }
};

}  // namespace

// Each toolkit action becomes a scroll code and the position it leads to is reported through
// Scrolled; other actions are ignored. Changes made by Apply are ignored through FApplying.
void TScrollBar::WindowCreated() {
  auto* bar = new TNativeScrollBar(FKind == sbHorizontal ? Qt::Horizontal : Qt::Vertical);
  bar->setFocusPolicy(Qt::StrongFocus);
  QObject::connect(bar, &QScrollBar::actionTriggered, bar, [this, bar](int action) {
    if (FApplying) return;
    TScrollCode code = scPosition;
    switch (action) {
      case QAbstractSlider::SliderSingleStepAdd:
        code = scLineDown;
        break;
      case QAbstractSlider::SliderSingleStepSub:
        code = scLineUp;
        break;
      case QAbstractSlider::SliderPageStepAdd:
        code = scPageDown;
        break;
      case QAbstractSlider::SliderPageStepSub:
        code = scPageUp;
        break;
      case QAbstractSlider::SliderToMinimum:
        code = scTop;
        break;
      case QAbstractSlider::SliderToMaximum:
        code = scBottom;
        break;
      case QAbstractSlider::SliderMove:
        code = scTrack;
        break;
      default:
        return;
    }
    // The position the action leads to (the toolkit moves the slider after this signal).
    const int position = bar->sliderPosition();
    Safe(this, [this, code, position] { Scrolled(code, position); });
  });
  // Releasing the slider reports the final position, then the end of the scroll at the position
  // Scrolled settled on.
  QObject::connect(bar, &QScrollBar::sliderReleased, bar, [this, bar] {
    const int position = bar->sliderPosition();
    Safe(this, [this, position] {
      Scrolled(scPosition, position);
      Scrolled(scEndScroll, FPosition);
    });
  });
  winlayer::AttachNative(Handle(), bar);
  Apply();
}

void TScrollBar::Dispatch(TMessage& message) {
  // A focused bar moves a line by each arrow key, as the system's scroll bar does: the form must not
  // take the arrows for moving the focus.
  if (message.Msg == WM_GETDLGCODE) {
    // Arrows stay with the bar.
    message.Result = DLGC_WANTARROWS;
    return;
  }
  TWinControl::Dispatch(message);
}

// The toolkit's maximum is the highest first visible position: min 0, max 100 and page 10 give 0
// to 91. The page step is the page size, or LargeChange without one, at least 1.
void TScrollBar::Apply() {
  auto* bar = qobject_cast<QScrollBar*>(NativeOf(this));
  if (!bar) return;
  FApplying = true;
  bar->setOrientation(FKind == sbHorizontal ? Qt::Horizontal : Qt::Vertical);
  bar->setRange(FMin, std::max(FMin, FMax - std::max(FPageSize - 1, 0)));
  bar->setSingleStep(FSmallChange);
  bar->setPageStep(std::max(FPageSize > 0 ? FPageSize : FLargeChange, 1));
  bar->setValue(FPosition);
  FApplying = false;
}

// The handler may change the position; every code but scEndScroll then sets it through SetParams,
// which clamps it.
void TScrollBar::Scrolled(TScrollCode code, int position) {
  int pos = position;
  if (OnScroll) OnScroll(this, code, pos);
  if (code != scEndScroll) SetParams(pos, FMin, FMax);
}

// Swapping width and height keeps the bar's thickness across the change of direction.
void TScrollBar::SetKind(TScrollBarKind value) {
  if (value == FKind) return;
  FKind = value;
  SetBounds(Left(), Top(), Height(), Width());
  Apply();
}

// Throws when max is below min. The position is clamped so a full page fits: min 0, max 100 and
// page 10 turn 95 into 91. OnChange fires only when the position moved, after the widget shows it.
void TScrollBar::SetParams(int position, int min, int max) {
  if (max < min) throw EInvalidOperation("Scroll bar property out of range");
  const int highest = std::max(min, max - std::max(FPageSize - 1, 0));
  position = std::clamp(position, min, highest);
  const bool changed = position != FPosition;
  FMin = min;
  FMax = max;
  FPosition = position;
  Apply();
  if (changed && OnChange) OnChange(this);
}

// Steps are at least 1.
void TScrollBar::SetSmallChange(int value) {
  FSmallChange = std::max(value, 1);
  Apply();
}

void TScrollBar::SetLargeChange(int value) {
  FLargeChange = std::max(value, 1);
  Apply();
}

// A new page size can lower the highest position, so the position is clamped again.
void TScrollBar::SetPageSize(int value) {
  FPageSize = std::max(value, 0);
  SetParams(FPosition, FMin, FMax);
}
