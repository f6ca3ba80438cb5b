// Edits whose text follows a mask of required and optional characters.
#include "platform/Mask.h"

#include <QLineEdit>

#include "platform/WindowImpl.h"

namespace {

// The mask with its trailing fields taken off. When a field is absent, its default here stands:
// literals kept in Text, and "_" for empty places.
struct TMaskParts {
  std::string Mask;
  bool SaveLiterals = true;
  char Blank = '_';
};

// Looks for the last unescaped ";" and an unescaped ";" before it. With both present, the text
// after the last one gives the blank, and the text between them gives the literal flag. With one
// present, the text after it gives the literal flag. For "00/00;0;_", last is 7 and before is 5,
// giving Blank '_', SaveLiterals false and mask "00/00". For "000;1", SaveLiterals is true and the
// mask is "000". A ";" at index 0 is not taken as a separator.
TMaskParts SplitMask(const std::string& editMask) {
  TMaskParts parts;
  // The fields after the mask: ";0" or ";1", then ";" and the blank character.
  std::string mask = editMask;
  const std::size_t last = mask.rfind(';');
  if (last != std::string::npos && last > 0 && mask[last - 1] != '\\') {
    const std::size_t before = mask.rfind(';', last - 1);
    if (before != std::string::npos && (before == 0 || mask[before - 1] != '\\')) {
      if (last + 1 < mask.size()) parts.Blank = mask[last + 1];
      parts.SaveLiterals = mask.substr(before + 1, last - before - 1) != "0";
      mask = mask.substr(0, before);
    } else {
      parts.SaveLiterals = mask.substr(last + 1) != "0";
      mask = mask.substr(0, last);
    }
  }
  parts.Mask = mask;
  return parts;
}

// Returns true for a literal and puts it in literal. For "\x" it also moves i onto the escaped
// character, so the caller's loop skips it. A backslash at the very end has nothing to escape and
// counts as a literal backslash.
bool IsLiteral(const std::string& mask, std::size_t& i, char& literal) {
  const char c = mask[i];
  if (c == '\\' && i + 1 < mask.size()) {
    literal = mask[++i];
    return true;
  }
  switch (c) {
    case 'L':
    case 'l':
    case 'A':
    case 'a':
    case 'C':
    case 'c':
    case '0':
    case '9':
    case '#':
    case '>':
    case '<':
    case '!':
      return false;
    default:
      literal = c;
      return true;
  }
}

}  // namespace

// Maps each mask character to the toolkit's letter for the same kind of place. Any other character
// is escaped when the toolkit would read it as a place. For example, "00/00;0;_" becomes
// "99/99;_". The literal flag does not appear in the result, and an empty mask gives an empty
// string, which means no mask.
std::string MaskToToolkit(const std::string& editMask) {
  if (editMask.empty()) return std::string();
  const TMaskParts parts = SplitMask(editMask);
  const std::string& mask = parts.Mask;
  std::string result;
  for (std::size_t i = 0; i < mask.size(); ++i) {
    const char c = mask[i];
    switch (c) {
      case 'L':
        result += 'A';
        continue;
      case 'l':
        result += 'a';
        continue;
      case 'A':
        result += 'N';
        continue;
      case 'a':
        result += 'n';
        continue;
      case 'C':
        result += 'X';
        continue;
      case 'c':
        result += 'x';
        continue;
      case '0':
        result += '9';
        continue;
      case '9':
        result += '0';
        continue;
      case '#':
        result += '#';
        continue;
      // "><" or "<>" turns case conversion off, as the toolkit's "!", and uses both characters.
      case '>':
        if (i + 1 < mask.size() && mask[i + 1] == '<') {
          result += '!';
          ++i;
        } else {
          result += '>';
        }
        continue;
      case '<':
        if (i + 1 < mask.size() && mask[i + 1] == '>') {
          result += '!';
          ++i;
        } else {
          result += '<';
        }
        continue;
      // "!" adds nothing to the toolkit mask.
      case '!':
        continue;
      default:
        break;
    }
    // Only literals and backslashes get here. IsLiteral unescapes "\x" and advances i past x.
    char literal = c;
    IsLiteral(mask, i, literal);
    // Characters that mean something to the toolkit are escaped.
    if (std::string("AaNnXx90Dd#HhBb><!\\{}[]").find(literal) != std::string::npos) result += '\\';
    result += literal;
  }
  // The blank character becomes the toolkit's field after ";".
  result += ';';
  result += parts.Blank;
  return result;
}

void TCustomMaskEdit::SetEditMask(const std::string& value) {
  // An unchanged mask is not applied to the native edit again.
  if (value == FEditMask) return;
  FEditMask = value;
  ApplyNative();
}

void TCustomMaskEdit::ApplyNative() {
  TCustomEdit::ApplyNative();
  // With no native line edit, nothing is set.
  if (auto* line = qobject_cast<QLineEdit*>(Native()))
    line->setInputMask(FEditMask.empty() ? QString() : QString::fromStdString(MaskToToolkit(FEditMask)));
}

std::string TCustomMaskEdit::EditText() const {
  // The shown text includes literals and blank characters. Without a native line edit, the plain
  // text value is used.
  if (auto* line = qobject_cast<QLineEdit*>(Native())) return line->displayText().toStdString();
  return TControl::GetTextValue();
}

const std::string& TCustomMaskEdit::GetTextValue() const {
  auto* line = qobject_cast<QLineEdit*>(Native());
  if (!line || FEditMask.empty()) return TCustomEdit::GetTextValue();
  // The characters typed, with the literals unless the mask says otherwise; empty places are left
  // out.
  const TMaskParts parts = SplitMask(FEditMask);
  const QString shown = line->displayText();
  const QString blank(QChar::fromLatin1(parts.Blank));
  std::string result;
  std::size_t position = 0;
  const std::string& mask = parts.Mask;
  // The mask and the shown text are walked in step, one shown character for each place. Case
  // markers take no place, and the walk stops at whichever runs out first. For mask "00/00;0;_"
  // and shown "12/3_": 1 and 2 are kept, "/" is dropped because literals are not saved, 3 is kept,
  // and "_" is a blank, so the result is "123".
  for (std::size_t i = 0; i < mask.size() && position < static_cast<std::size_t>(shown.size()); ++i) {
    const char c = mask[i];
    if (c == '>' || c == '<' || c == '!') continue;
    char literal = c;
    const bool isLiteral = IsLiteral(mask, i, literal);
    const QString here = shown.mid(static_cast<qsizetype>(position), 1);
    ++position;
    if (isLiteral) {
      if (parts.SaveLiterals) result += here.toStdString();
    } else if (here != blank) {
      result += here.toStdString();
    }
  }
  // The result is held in a member so the returned reference stays valid after the call, until the
  // next call overwrites it.
  FMaskedCache = result;
  return FMaskedCache;
}
