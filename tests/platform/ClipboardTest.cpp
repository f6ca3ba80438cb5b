// The clipboard: text with its line breaks, pictures as PNG and BMP, raw formats, batches and clearing.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <string>
#include <vector>

#include "platform/Clipboard.h"
#include "platform/Graphics.h"
#include "platform/GuiApplication.h"
#include "platform/Metafile.h"

namespace {

class ClipboardTest : public testing::Test {
 protected:
  void SetUp() override {
    EnsureGuiApplication();
    // The GUI application has to exist before the system clipboard can be reached, and clearing it
    // keeps formats left by an earlier test out of the HasFormat checks.
    QGuiApplication::clipboard()->clear();
  }
  // System() is the toolkit's own clipboard, which shows what other programs would see;
  // Clipboard() is the program's layer on top of it.
  static QClipboard* System() { return QGuiApplication::clipboard(); }
};

TEST_F(ClipboardTest, TextLineBreaks) {
  struct Case {
    const char* ours;    // what the program puts
    const char* system;  // what other programs get
    const char* readBack;
  };
  // Outside the program a break is a plain LF, and reading back gives CR LF. For example, "x\ry"
  // has a lone CR, so it goes out as "x\ny" and reads back as "x\r\ny". Text without breaks, and
  // the empty string, pass through unchanged.
  const Case cases[] = {
      {"a\r\nb\r\n", "a\nb\n", "a\r\nb\r\n"},
      {"one line", "one line", "one line"},
      {"x\ry", "x\ny", "x\r\ny"},
      {"\r\n\r\n", "\n\n", "\r\n\r\n"},
      {"Граница\tX\r\n", "Граница\tX\n", "Граница\tX\r\n"},
      {"", "", ""},
  };
  // Each case is put through the layer, then checked as the system clipboard holds it, then read
  // back through the layer.
  for (const Case& c : cases) {
    Clipboard()->SetAsText(c.ours);
    EXPECT_EQ(System()->text().toStdString(), c.system) << c.ours;
    EXPECT_EQ(Clipboard()->AsText(), c.readBack) << c.ours;
  }
  // Text from other programs: every kind of line break reads as CR LF.
  const std::pair<const char*, const char*> foreign[] = {
      {"1\t2\n3\t4", "1\t2\r\n3\t4"}, {"1\r\n2", "1\r\n2"}, {"1\r2\n\n", "1\r\n2\r\n\r\n"}};
  // The text is set straight on the system clipboard. In "1\r2\n\n" the lone CR and each LF become
  // CR LF, giving "1\r\n2\r\n\r\n", while an existing CR LF stays a single break.
  for (const auto& [text, read] : foreign) {
    System()->setText(QString::fromUtf8(text));
    EXPECT_EQ(Clipboard()->AsText(), read) << text;
    // Text put there by another program also counts as CF_TEXT.
    EXPECT_TRUE(Clipboard()->HasFormat(CF_TEXT));
  }
}

TEST_F(ClipboardTest, TextBuffers) {
  // The size passed to GetTextBuf counts the terminating zero, and a two-byte character is never
  // split. Size 3 leaves room for "a" and one byte of П, so only "a" is written. Size 4 fits "aП"
  // and the zero. The count returned is the text bytes only.
  Clipboard()->SetTextBuf("aПb");  // П takes two bytes
  struct Case {
    int size;
    const char* text;
  };
  const Case cases[] = {{1, ""}, {2, "a"}, {3, "a"}, {4, "aП"}, {5, "aПb"}, {100, "aПb"}};
  for (const Case& c : cases) {
    char buffer[100];
    // The buffer is filled with 'z' first, so a missing terminator would show up as extra
    // characters in the string comparison.
    std::fill(std::begin(buffer), std::end(buffer), 'z');
    const int count = Clipboard()->GetTextBuf(buffer, c.size);
    EXPECT_EQ(std::string(buffer), c.text) << c.size;
    EXPECT_EQ(count, static_cast<int>(std::string(c.text).size())) << c.size;
  }
  char untouched = 'z';
  // A size of zero writes nothing at all, not even a terminator, and returns 0.
  EXPECT_EQ(Clipboard()->GetTextBuf(&untouched, 0), 0);
  EXPECT_EQ(untouched, 'z');
}

TEST_F(ClipboardTest, PicturesGoOutAsPngAndBmp) {
  TBitmap bitmap(3, 2);
  bitmap.Canvas().SetPixels(0, 0, clRed);
  bitmap.Canvas().SetPixels(2, 1, RGBColor(10, 200, 30));
  // Text is put first, so the checks below show that Assign replaces it instead of adding to it.
  Clipboard()->SetAsText("replaced by the picture");
  Clipboard()->Assign(&bitmap);

  const QMimeData* data = System()->mimeData();
  ASSERT_NE(data, nullptr);
  EXPECT_FALSE(data->hasText());
  // Both formats must decode to the same 3×2 image. The alpha byte is masked off. RGBColor(10,
  // 200, 30) reads as 0x0AC81E in the toolkit's RGB order, and an unpainted pixel reads white.
  for (const char* format : {"image/png", "image/bmp"}) {
    SCOPED_TRACE(format);
    ASSERT_TRUE(data->hasFormat(QString::fromLatin1(format)));
    const QImage image = QImage::fromData(data->data(QString::fromLatin1(format)));
    ASSERT_EQ(image.size(), QSize(3, 2));
    EXPECT_EQ(image.pixel(0, 0) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(image.pixel(2, 1) & 0xFFFFFF, 0x0AC81Eu);
    EXPECT_EQ(image.pixel(1, 0) & 0xFFFFFF, 0xFFFFFFu);
  }
  // After a bitmap the layer reports only CF_BITMAP, and AsText returns an empty string when no
  // text is held.
  EXPECT_TRUE(Clipboard()->HasFormat(CF_BITMAP));
  EXPECT_FALSE(Clipboard()->HasFormat(CF_TEXT));
  EXPECT_FALSE(Clipboard()->HasFormat(CF_ENHMETAFILE));
  EXPECT_EQ(Clipboard()->AsText(), "");

  TFont font;
  // Assigning an object that is not a picture throws EConvertError.
  EXPECT_THROW(Clipboard()->Assign(&font), EConvertError);
}

TEST_F(ClipboardTest, SixteenColourPicturesAndMetafiles) {
  // A 16-colour bitmap goes out in its palette's colours.
  TBitmap bitmap(2, 1);
  bitmap.Canvas().SetPixels(0, 0, RGBColor(10, 200, 30));
  bitmap.SetPixelFormat(pf4bit);
  Clipboard()->Assign(&bitmap);
  const QImage reduced = QImage::fromData(System()->mimeData()->data(QStringLiteral("image/png")));
  // After pf4bit, (10, 200, 30) comes out as 0x00FF00, the palette's colour. A bitmap still puts
  // no metafile format.
  EXPECT_EQ(reduced.pixel(0, 0) & 0xFFFFFF, 0x00FF00u);
  EXPECT_FALSE(Clipboard()->HasFormat(CF_ENHMETAFILE));

  // A metafile goes out as its bytes and as its raster picture.
  TMetafile metafile;
  metafile.SetSize(30, 20);
  {
    // The canvas lives in its own block, so it is gone before Assign; the checks below expect the
    // blue fill in the assigned metafile.
    TMetafileCanvas canvas(metafile);
    canvas.Brush().SetColor(clBlue);
    canvas.FillRect(Rect(0, 0, 10, 10));
  }
  Clipboard()->Assign(&metafile);
  const std::vector<std::uint8_t> emf = Clipboard()->GetAsBytes(CF_ENHMETAFILE);
  // The raw CF_ENHMETAFILE bytes equal the metafile's own Bytes() exactly.
  EXPECT_EQ(std::string(emf.begin(), emf.end()), metafile.Bytes());
  const QMimeData* data = System()->mimeData();
  for (const char* format : {"image/png", "image/bmp"}) {
    SCOPED_TRACE(format);
    const QImage image = QImage::fromData(data->data(QString::fromLatin1(format)));
    ASSERT_EQ(image.size(), QSize(30, 20));
    // The raster picture has the metafile's 30×20 size. The filled rectangle covers (5, 5); (15,
    // 5) lies outside it and reads white.
    EXPECT_EQ(image.pixel(5, 5) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(image.pixel(15, 5) & 0xFFFFFF, 0xFFFFFFu);
  }
}

// Between Open and Close the formats add up and are published together; outside, each call replaces.
TEST_F(ClipboardTest, BatchesAndRawFormats) {
  // Nine opaque bytes, used only as a payload; the checks on the MIME data below expect a size of
  // 9.
  const std::vector<std::uint8_t> emf = {1, 0, 0, 0, 0x20, 0x45, 0x4D, 0x46, 0xFF};
  // Registered formats are numbered from 0xC000. The same name gives the same number and another
  // name a different one, while "image/x-emf" maps to the predefined CF_ENHMETAFILE.
  const TClipboardFormat custom = RegisterClipboardFormat("application/x-test-data");
  EXPECT_GE(custom, 0xC000u);
  EXPECT_EQ(RegisterClipboardFormat("application/x-test-data"), custom);
  EXPECT_NE(RegisterClipboardFormat("application/x-other-data"), custom);
  EXPECT_EQ(RegisterClipboardFormat("image/x-emf"), CF_ENHMETAFILE);

  TBitmap bitmap(4, 4);
  Clipboard()->Open();
  Clipboard()->Assign(&bitmap);
  // Open nests. Only the second Close, matching the first Open, publishes the bitmap, the bytes
  // and the text together. Custom was never put, so it stays absent.
  Clipboard()->Open();
  Clipboard()->SetAsBytes(CF_ENHMETAFILE, emf);
  Clipboard()->Close();
  EXPECT_FALSE(Clipboard()->HasFormat(CF_BITMAP));  // nothing published before the outermost Close
  Clipboard()->SetAsText("text too");
  Clipboard()->Close();
  EXPECT_TRUE(Clipboard()->HasFormat(CF_BITMAP));
  EXPECT_TRUE(Clipboard()->HasFormat(CF_ENHMETAFILE));
  EXPECT_TRUE(Clipboard()->HasFormat(CF_TEXT));
  EXPECT_FALSE(Clipboard()->HasFormat(custom));
  EXPECT_EQ(Clipboard()->GetAsBytes(CF_ENHMETAFILE), emf);
  // The metafile bytes are published under both image/emf and image/x-emf.
  EXPECT_EQ(System()->mimeData()->data(QStringLiteral("image/emf")).size(), 9);
  EXPECT_EQ(System()->mimeData()->data(QStringLiteral("image/x-emf")).size(), 9);

  // An Open without anything put leaves the clipboard as it was.
  Clipboard()->Open();
  Clipboard()->Close();
  EXPECT_TRUE(Clipboard()->HasFormat(CF_ENHMETAFILE));

  // Outside a batch SetAsBytes replaces everything. The metafile format disappears, and GetAsBytes
  // of an absent format returns an empty vector instead of throwing.
  Clipboard()->SetAsBytes(custom, {7, 8});
  EXPECT_TRUE(Clipboard()->HasFormat(custom));
  EXPECT_EQ(Clipboard()->GetAsBytes(custom), (std::vector<std::uint8_t>{7, 8}));
  EXPECT_FALSE(Clipboard()->HasFormat(CF_ENHMETAFILE));
  EXPECT_TRUE(Clipboard()->GetAsBytes(CF_ENHMETAFILE).empty());

  // Raw bytes are refused for CF_TEXT and CF_BITMAP, and for a number in the registered range that
  // was never registered.
  EXPECT_THROW(Clipboard()->SetAsBytes(CF_TEXT, emf), EConvertError);
  EXPECT_THROW(Clipboard()->GetAsBytes(CF_BITMAP), EConvertError);
  EXPECT_THROW(Clipboard()->SetAsBytes(0xC000 + 5000, emf), EConvertError);
}

TEST_F(ClipboardTest, Clear) {
  Clipboard()->SetAsText("something");
  ASSERT_TRUE(Clipboard()->HasFormat(CF_TEXT));
  Clipboard()->Clear();
  EXPECT_FALSE(Clipboard()->HasFormat(CF_TEXT));
  EXPECT_EQ(Clipboard()->AsText(), "");

  // Inside a batch, Clear drops what was put before it.
  Clipboard()->Open();
  Clipboard()->SetAsText("dropped");
  // Clear empties the pending batch. Only the bytes put after it are published at Close.
  Clipboard()->Clear();
  Clipboard()->SetAsBytes(CF_ENHMETAFILE, {1});
  Clipboard()->Close();
  EXPECT_FALSE(Clipboard()->HasFormat(CF_TEXT));
  EXPECT_TRUE(Clipboard()->HasFormat(CF_ENHMETAFILE));
}

}  // namespace
