// The label properties dialog: the text of a label on the plot, its font, its background colour and
// whether it is transparent.
#pragma once

#include <string>

#include "document/Records.h"
#include "document/ScaledComboBox.h"
#include "platform/CommonDialogs.h"
#include "platform/StdCtrls.h"
#include "shell/PropsDialog.h"

class TAnnotationPropsForm : public TPropsDialog {
 public:
  explicit TAnnotationPropsForm(TComponent* owner);

  // The working record: SetAnnotation loads it, the font button and OK change it. Its position is
  // never changed.
  TAnnotationRecord AnnotationRecord;

  // Shows the record. A text longer than the text box holds is shown cut to what it holds, and a note
  // under the properties says that the whole text is kept unless the shown part is changed.
  void SetAnnotation(const TAnnotationRecord& record);
  void SetAnnotation(TAnnotationRecord&& record);
  void TransparencyCheckBoxClick(TObject* sender);
  // Runs the font dialog on the record's font; what it shows when it closes is the record's font.
  void FontButtonClick(TObject* sender);
  // Refuses a text of nothing but blanks and line breaks; otherwise stores the text trimmed at both
  // ends, the transparency and the colour, and closes with OK. A text shown cut and left as shown
  // is kept whole, as it was.
  void OKButtonClick(TObject* sender);

  // ---- Components ----
  TGroupBox* PropsGroupBox;
  TMemo* TextEdit;
  TButton* FontButton;
  TCheckBox* TransparencyCheckBox;
  TLabel* ColorLabel;
  TColorComboBox* ColorComboBox;
  TFontDialog* FontDialog;
  TButton* OKButton;
  TButton* CancelButton;
  // The note on a text longer than the text box holds; shown only for such a text.
  TLabel* LongTextLabel;

 private:
  // Shows or hides the note, the dialog growing by its height.
  void ShowLongTextNote(bool shown);

  // The part of a text longer than the text box holds, as the box shows it; empty when the whole
  // text is shown.
  std::string FShownPart;
};

// The label dialog as the document window uses it: made, captioned (its own caption when caption is
// empty), loaded with the record and shown, then freed. True on OK, the record then holding the
// edited label; on Cancel the record is left as it was.
bool ExecuteAnnotationProps(const std::string& caption, TAnnotationRecord& record);
