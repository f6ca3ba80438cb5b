// The class library's standard message box: dialog types, button sets and modal results.
#include "platform/Dialogs.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <array>
#include <utility>

#include "platform/GuiApplication.h"

namespace {

struct ButtonKind {
  const char* name;
  const char* caption;
  int result;
};

constexpr std::array<ButtonKind, 11> kButtons = {{
    {"Yes", "&Yes", mrYes},
    {"No", "&No", mrNo},
    {"OK", "OK", mrOk},
    {"Cancel", "Cancel", mrCancel},
    {"Abort", "&Abort", mrAbort},
    {"Retry", "&Retry", mrRetry},
    {"Ignore", "&Ignore", mrIgnore},
    {"All", "&All", mrAll},
    {"NoToAll", "N&o to All", mrNoToAll},
    {"YesToAll", "Yes to &All", mrYesToAll},
    {"Help", "&Help", mrNone},
}};

// The box keeps its buttons in the order they were added (all share one role, which the box would
// otherwise sort by, and which leaves Esc to the cancel button alone); closing the window ends the box
// with no button pressed.
class TMessageBox : public QMessageBox {
 protected:
  void closeEvent(QCloseEvent* event) override {
    event->accept();
    reject();
  }
};

const ButtonKind& Kind(TMsgDlgBtn button) {
  return kButtons[static_cast<std::size_t>(button)];
}

TMessageDlgHook& Hook() {
  static TMessageDlgHook hook;
  return hook;
}

bool FirstOf(TMsgDlgButtons buttons, std::initializer_list<TMsgDlgBtn> candidates, TMsgDlgBtn& button) {
  for (TMsgDlgBtn candidate : candidates) {
    if (buttons.Contains(candidate)) {
      button = candidate;
      return true;
    }
  }
  return false;
}

// Messages break lines with CR; the box breaks them at LF.
QString MessageText(const std::string& msg) {
  QString text = QString::fromUtf8(msg.data(), static_cast<qsizetype>(msg.size()));
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text;
}

}  // namespace

const char* MsgDlgButtonName(TMsgDlgBtn button) {
  return Kind(button).name;
}

const char* MsgDlgButtonCaption(TMsgDlgBtn button) {
  return Kind(button).caption;
}

int MsgDlgButtonResult(TMsgDlgBtn button) {
  return Kind(button).result;
}

bool MsgDlgDefaultButton(TMsgDlgButtons buttons, TMsgDlgBtn& button) {
  return FirstOf(buttons, {mbOK, mbYes, mbRetry}, button);
}

bool MsgDlgCancelButton(TMsgDlgButtons buttons, TMsgDlgBtn& button) {
  return FirstOf(buttons, {mbCancel, mbNo, mbOK}, button);
}

std::string MsgDlgCaption(TMsgDlgType type) {
  switch (type) {
    case mtWarning:
      return "Warning";
    case mtError:
      return "Error";
    case mtInformation:
      return "Information";
    case mtConfirmation:
      return "Confirm";
    case mtCustom:
      break;
  }
  return std::string();
}

int MessageDlg(const std::string& msg, TMsgDlgType type, TMsgDlgButtons buttons, int helpCtx) {
  const std::string caption = MsgDlgCaption(type);
  return MessageDlgCaptioned(msg, type == mtCustom ? std::string() : caption, type, buttons, helpCtx);
}

int MessageDlgCaptioned(const std::string& msg, const std::string& caption, TMsgDlgType type,
                        TMsgDlgButtons buttons, int helpCtx) {
  if (const TMessageDlgHook& hook = Hook()) return hook(msg, type, buttons, helpCtx);

  EnsureGuiApplication();
  TMessageBox box;
  box.setTextFormat(Qt::PlainText);
  box.setText(MessageText(msg));
  switch (type) {
    case mtWarning:
      box.setIcon(QMessageBox::Warning);
      break;
    case mtError:
      box.setIcon(QMessageBox::Critical);
      break;
    case mtInformation:
      box.setIcon(QMessageBox::Information);
      break;
    case mtConfirmation:
      box.setIcon(QMessageBox::Question);
      break;
    case mtCustom:
      box.setIcon(QMessageBox::NoIcon);
      break;
  }
  box.setWindowTitle(caption.empty() ? QGuiApplication::applicationDisplayName()
                                     : QString::fromUtf8(caption.c_str()));

  std::array<QPushButton*, kButtons.size()> created{};
  for (std::size_t i = 0; i < kButtons.size(); ++i) {
    const auto button = static_cast<TMsgDlgBtn>(i);
    if (!buttons.Contains(button)) continue;
    created[i] = box.addButton(QString::fromUtf8(kButtons[i].caption), QMessageBox::ActionRole);
  }
  TMsgDlgBtn special;
  if (MsgDlgDefaultButton(buttons, special)) box.setDefaultButton(created[special]);
  if (MsgDlgCancelButton(buttons, special)) box.setEscapeButton(created[special]);

  QAbstractButton* clicked = nullptr;
  QObject::connect(&box, &QMessageBox::buttonClicked,
                   [&clicked](QAbstractButton* button) { clicked = button; });
  // The Help button leaves the box open; no help topic is attached to these boxes.
  for (;;) {
    clicked = nullptr;
    box.exec();
    if (clicked && clicked == created[mbHelp]) continue;
    for (std::size_t i = 0; i < kButtons.size(); ++i) {
      if (created[i] && created[i] == clicked) return kButtons[i].result;
    }
    return mrCancel;
  }
}

void SetMessageDlgHook(TMessageDlgHook hook) {
  Hook() = std::move(hook);
}

const TMessageDlgHook& MessageDlgHook() {
  return Hook();
}
