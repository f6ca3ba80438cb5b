// Number fields with up and down buttons.
#include "platform/Spin.h"

#include <QLineEdit>
#include <QSpinBox>
#include <algorithm>
#include <climits>

#include "platform/WindowImpl.h"

namespace {

// Null before the handle exists or when the attached widget is no QSpinBox; callers then fall back
// to FValue.
QSpinBox* SpinOf(const TSpinEdit* control) {
  if (!control->HandleAllocated()) return nullptr;
  winlayer::TWindowRecord* r = winlayer::Record(const_cast<TSpinEdit*>(control)->Handle());
  return r ? qobject_cast<QSpinBox*>(r->Native.data()) : nullptr;
}

}  // namespace

TSpinEdit::TSpinEdit(TComponent* owner) : TWinControl(owner) {
  SetBounds(0, 0, 121, 22);
  TControl::SetColor(clWindow);
  SetTabStop(true);
}

// Both bounds zero means unbounded. A maximum below the minimum collapses the range to the
// minimum: with 10 and 5, the value 3 becomes 10.
int TSpinEdit::Clamp(int value) const {
  if (FMinValue == 0 && FMaxValue == 0) return value;
  return std::clamp(value, FMinValue, std::max(FMinValue, FMaxValue));
}

void TSpinEdit::WindowCreated() {
  auto* spin = new QSpinBox;
  spin->setFocusPolicy(Qt::StrongFocus);
  // FApplying silences the signals raised by Apply's own setRange and setValue, so only changes
  // made in the widget reach OnChange here.
  QObject::connect(spin, &QSpinBox::valueChanged, spin, [this](int value) {
    if (FApplying) return;
    FValue = value;
    winlayer::RunFromToolkit(this, [this] {
      if (OnChange) OnChange(this);
    });
  });
  winlayer::AttachNative(Handle(), spin);
  // Pushes the range, step, read-only state and value set before the widget existed.
  Apply();
}

void TSpinEdit::Apply() {
  QSpinBox* spin = SpinOf(this);
  if (!spin) return;
  FApplying = true;
  if (FMinValue == 0 && FMaxValue == 0) {
    spin->setRange(INT_MIN, INT_MAX);
  } else {
    spin->setRange(FMinValue, std::max(FMinValue, FMaxValue));
  }
  spin->setSingleStep(FIncrement);
  spin->setReadOnly(!FEditorEnabled);
  spin->setValue(FValue);
  FApplying = false;
}

// The typed text is read first, since it can differ from value() while still being edited;
// parsable text is clamped, anything else falls back to value().
int TSpinEdit::Value() const {
  if (QSpinBox* spin = SpinOf(this)) {
    bool ok = false;
    const int typed = spin->text().toInt(&ok);
    return ok ? Clamp(typed) : spin->value();
  }
  return FValue;
}

void TSpinEdit::SetValue(int value) {
  value = Clamp(value);
  // Compared with the shown value, so setting the number already shown raises no OnChange.
  // OnChange is called directly because Apply's signal is silenced.
  const bool changed = value != Value();
  FValue = value;
  Apply();
  if (changed && OnChange) OnChange(this);
}

void TSpinEdit::SetMinValue(int value) {
  FMinValue = value;
  FValue = Clamp(FValue);
  Apply();
}

void TSpinEdit::SetMaxValue(int value) {
  FMaxValue = value;
  FValue = Clamp(FValue);
  Apply();
}

void TSpinEdit::SetIncrement(int value) {
  // Zero or a negative step becomes 1.
  FIncrement = std::max(value, 1);
  Apply();
}

void TSpinEdit::SetEditorEnabled(bool value) {
  FEditorEnabled = value;
  Apply();
}

// The reference stays valid only until the next call overwrites the cache.
const std::string& TSpinEdit::GetTextValue() const {
  if (QSpinBox* spin = SpinOf(this)) {
    FTextCache = spin->text().toStdString();
  } else {
    FTextCache = IntToStr(FValue);
  }
  return FTextCache;
}

void TSpinEdit::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case WM_GETDLGCODE:
      message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS;
      return;
    case WM_SETTEXT: {
      const char* text = reinterpret_cast<const char*>(message.LParam);
      int value = 0;
      // Text that is not an integer leaves the value unchanged; the message goes on to the base
      // class either way.
      if (text && TryStrToInt(text, value)) SetValue(value);
      TWinControl::Dispatch(message);
      return;
    }
    default:
      TWinControl::Dispatch(message);
  }
}
