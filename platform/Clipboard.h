// The system clipboard: text, pictures and data of further formats.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Classes.h"

// Clipboard formats: the classic numbers for text and pictures; formats registered by MIME type get
// numbers from 0xC000 on.
using TClipboardFormat = unsigned;
constexpr TClipboardFormat CF_TEXT = 1;
constexpr TClipboardFormat CF_BITMAP = 2;        // a picture: PNG, BMP or any image the system offers
constexpr TClipboardFormat CF_ENHMETAFILE = 14;  // enhanced-metafile bytes

// The format carried under a MIME type ("image/emf" gives CF_ENHMETAFILE); the same type always gives
// the same number within the process.
TClipboardFormat RegisterClipboardFormat(const std::string& mimeType);

// Text and pictures as the program exchanges them with other programs. Text keeps its line breaks as
// CR LF inside the program and goes out with LF alone, the convention of this system; text read in
// has every line break as CR LF again, so copying and pasting give back the program's text exactly.
//
// Each call that puts something on the clipboard replaces what was there, unless it runs between
// Open and Close: then the calls add their formats together, and Close publishes them as one.
class TClipboard : public TPersistent {
 public:
  TClipboard();
  ~TClipboard() override;

  // Calls nest; the outermost Close publishes what was put since the outermost Open (nothing changes
  // when nothing was put).
  void Open();
  void Close();
  // Empties the clipboard (at the outermost Close when open).
  void Clear();

  // Whether the clipboard offers the format. CF_BITMAP: any picture; CF_TEXT: any text.
  bool HasFormat(TClipboardFormat format) const;

  std::string AsText() const;
  void SetAsText(const std::string& text);
  // The text to the terminating zero.
  void SetTextBuf(const char* buffer);
  // Copies at most bufSize - 1 bytes of the text and a terminating zero, cut on a character boundary;
  // returns the number of bytes copied before the zero.
  int GetTextBuf(char* buffer, int bufSize) const;

  // Puts a picture on the clipboard: a TBitmap goes out as PNG and as BMP (in the colours of its pixel
  // format); a TMetafile as its metafile bytes and its raster picture as PNG and BMP. Any other source
  // raises EConvertError.
  void Assign(const TPersistent* source) override;

  // The raw bytes of a format (a registered MIME type, or CF_ENHMETAFILE); empty when the clipboard
  // does not offer it. Setting CF_TEXT or CF_BITMAP this way is refused with EConvertError.
  std::vector<std::uint8_t> GetAsBytes(TClipboardFormat format) const;
  void SetAsBytes(TClipboardFormat format, const std::vector<std::uint8_t>& bytes);

 private:
  struct TPending;
  // The data being put together: opened for one call when the clipboard is not open.
  TPending& Pending();

  int FOpenCount = 0;
  std::unique_ptr<TPending> FPending;
};

// The process's one clipboard object.
TClipboard* Clipboard();
