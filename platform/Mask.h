// Edits whose text follows a mask of required and optional characters.
#pragma once

#include <string>

#include "platform/StdCtrls.h"

// A mask: characters that stand for what may be typed, then optional fields after ";": whether the
// literal characters are part of Text (1, the default) or only of EditText (0), and the character
// shown in the empty places (default "_"). Mask characters: L a letter, l an optional letter, A a
// letter or digit, a an optional one, C any character, c an optional one, 0 a digit, 9 an optional
// digit, # an optional digit or sign, > upper case from here, < lower case from here, <> neither,
// \ the next character literally; ! keeps blanks at the start instead of the end. Other characters
// are literals.
class TCustomMaskEdit : public TCustomEdit {
 public:
  explicit TCustomMaskEdit(TComponent* owner) : TCustomEdit(owner) {}

  const std::string& EditMask() const { return FEditMask; }
  void SetEditMask(const std::string& value);
  // The text as shown, literals and blanks included.
  std::string EditText() const;
  // All required places are filled.
  bool IsMasked() const { return !FEditMask.empty(); }

 protected:
  void ApplyNative() override;
  const std::string& GetTextValue() const override;

 private:
  std::string FEditMask;
  mutable std::string FMaskedCache;
};

class TMaskEdit : public TCustomMaskEdit {
 public:
  explicit TMaskEdit(TComponent* owner) : TCustomMaskEdit(owner) {}
};

// The mask in the notation of the toolkit's line edit (platform only; tested on its own).
std::string MaskToToolkit(const std::string& editMask);
