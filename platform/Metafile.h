// Enhanced metafiles: pictures kept as the drawing calls that made them, in the system's documented
// metafile record format, written by the program itself; and a bounded reader of their records.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Graphics.h"

class TEmfRecorder;

// A picture of a size in pixels (at 96 pixels per inch) recorded by a TMetafileCanvas. Besides the
// metafile it keeps a raster picture of the same drawing, which the clipboard offers to programs that
// take no metafiles.
class TMetafile : public TPersistent {
 public:
  TMetafile();
  ~TMetafile() override;

  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  // Sizes below 1 count as 1. Changing the size drops the recorded picture.
  void SetWidth(int value);
  void SetHeight(int value);
  void SetSize(int width, int height);

  // True until a canvas has recorded a picture.
  bool Empty() const { return FBytes.empty(); }
  // The metafile's file image; empty while Empty().
  const std::string& Bytes() const { return FBytes; }
  // The raster picture of the recorded drawing (white while Empty()).
  TBitmap& Preview() { return FPreview; }
  const TBitmap& Preview() const { return FPreview; }

  // Writes the file image (an empty picture when nothing was recorded) atomically; EFCreateError
  // when the file cannot be written, the file is then as it was.
  void SaveToFile(const std::string& fileName) const;

 private:
  friend class TMetafileCanvas;

  int FWidth = 1;
  int FHeight = 1;
  std::string FBytes;
  TBitmap FPreview;
};

// A canvas whose drawing is recorded; freeing it completes the recording and hands it to the
// metafile, replacing what it held.
class TMetafileCanvas : public TCanvas {
 public:
  explicit TMetafileCanvas(TMetafile& metafile);
  ~TMetafileCanvas() override;
  TMetafileCanvas(const TMetafileCanvas&) = delete;
  TMetafileCanvas& operator=(const TMetafileCanvas&) = delete;

 private:
  TMetafile& FMetafile;
  std::unique_ptr<TEmfRecorder> FRecorder;
};

namespace platform {

// Record types of enhanced metafiles that the writer uses.
enum TEmfRecordType : std::uint32_t {
  EMR_HEADER = 1,
  EMR_POLYGON = 3,
  EMR_POLYLINE = 4,
  EMR_SETBRUSHORGEX = 13,
  EMR_EOF = 14,
  EMR_SETPIXELV = 15,
  EMR_SETBKMODE = 18,
  EMR_SETPOLYFILLMODE = 19,
  EMR_SETROP2 = 20,
  EMR_SETTEXTALIGN = 22,
  EMR_SETTEXTCOLOR = 24,
  EMR_SETBKCOLOR = 25,
  EMR_INTERSECTCLIPRECT = 30,
  EMR_SELECTOBJECT = 37,
  EMR_CREATEPEN = 38,
  EMR_CREATEBRUSHINDIRECT = 39,
  EMR_DELETEOBJECT = 40,
  EMR_ELLIPSE = 42,
  EMR_RECTANGLE = 43,
  EMR_EXTSELECTCLIPRGN = 75,
  EMR_EXTCREATEFONTINDIRECTW = 82,
  EMR_EXTTEXTOUTW = 84,
  EMR_POLYGON16 = 86,
  EMR_POLYLINE16 = 87,
  EMR_EXTCREATEPEN = 95,
};

// The header's signature at byte 40: " EMF".
constexpr std::uint32_t EmfSignature = 0x464D4520;
// A stock object named in a select record: the flag with NULL_BRUSH (5) or NULL_PEN (8).
constexpr std::uint32_t EmfStockObject = 0x80000000u;

// One record: its type and all its bytes (type and size included).
struct TEmfRecord {
  std::uint32_t Type = 0;
  std::string Bytes;

  std::uint32_t U32(std::size_t offset) const;
  std::int32_t I32(std::size_t offset) const;
  std::int16_t I16(std::size_t offset) const;
  std::uint16_t U16(std::size_t offset) const;
};

// Reads the records of a metafile image: false, and records left as they were, unless it begins
// with a header record carrying the signature, every record is a whole number of 4-byte units of at
// least 8 bytes within the image, the header's byte and record counts match, and the last record
// is the end record. At most maxRecords records are read.
bool ReadEmfRecords(std::string_view bytes, std::vector<TEmfRecord>& records,
                    std::size_t maxRecords = 1u << 20);

// The UTF-8 text of a text-out record.
std::string EmfTextOf(const TEmfRecord& record);

}  // namespace platform
