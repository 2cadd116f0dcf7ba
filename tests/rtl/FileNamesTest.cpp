// File names are bytes: a name that is not UTF-8 reaches the system as it was given, and what
// is shown of it is valid text. Messages about files speak the clerk's language and name the
// file. A name's folder, title and extension split where the platform puts its separators.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FileErrors.h"
#include "platform/rtl/FilePaths.h"
#include "platform/rtl/Streams.h"

namespace halvenk {
namespace {

// Each row runs native bytes to program text, back to the same bytes, and to the shown form. Valid
// UTF-8, four-byte sequences included, becomes ordinary UTF-16. A byte that is not part of a valid
// sequence becomes the code unit 0xDC00 plus the byte: 0xE9 becomes 0xDCE9. FileNameToNative turns
// that unit back into the byte, and DisplayFileName shows it as U+FFFD. Overlong forms, encoded
// surrogates and values above U+10FFFF are taken byte by byte, and decoding resumes right after a
// bad byte.
TEST(FileNamesTest, shouldKeepEveryByteOfANameFromTheSystemToTheSystem) {
  struct Case {
    const char* name;
    std::string native;
    std::u16string text;  // as the program holds it
    std::u16string shown;
  };
  const Case cases[] = {
      {"ASCII", "rapor.xlsx", u"rapor.xlsx", u"rapor.xlsx"},
      {"UTF-8", "Işık ğüşöç.xlsx", u"Işık ğüşöç.xlsx", u"Işık ğüşöç.xlsx"},
      {"outside the basic plane", "liste \xF0\x9F\x93\x8B.xlsx", u"liste \U0001F4CB.xlsx",
       u"liste \U0001F4CB.xlsx"},
      {"Latin-1 byte", "caf\xE9.xlsx", u"caf\xDCE9.xlsx", u"caf\uFFFD.xlsx"},
      {"stray continuation byte", "a\x80z", u"a\xDC80z", u"a\uFFFDz"},
      {"truncated sequence at the end", "a\xC3", u"a\xDCC3", u"a\uFFFD"},
      {"overlong slash", "a\xC0\xAF", u"a\xDCC0\xDCAF", u"a\uFFFD\uFFFD"},
      {"encoded surrogate", "\xED\xA0\x80", u"\xDCED\xDCA0\xDC80", u"\uFFFD\uFFFD\uFFFD"},
      {"above U+10FFFF", "\xF4\x90\x80\x80", u"\xDCF4\xDC90\xDC80\xDC80",
       u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"valid after invalid", "\xFFğ", u"\xDCFFğ", u"\uFFFDğ"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const UString text = FileNameFromNative(c.native);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(FileNameToNative(text), c.native);
    EXPECT_EQ(DisplayFileName(text), c.shown);
  }
}

// The message quotes the file name, then adds "kaydedilemedi: " and the reason; EACCES and EPERM
// share a reason. The name appears in its shown form, so an undecodable byte reads as U+FFFD, as
// the EIO case below shows.
TEST(FileNamesTest, shouldNameTheFileAndTheReasonInTurkishForTheCommonErrors) {
  struct Case {
    int error;
    const char* reason;
  };
  const Case cases[] = {
      {ENOSPC, "diskte yer kalmadı"},
      {EDQUOT, "disk kotanız doldu"},
      {EACCES, "bu konuma yazma izniniz yok"},
      {EPERM, "bu konuma yazma izniniz yok"},
      {EROFS, "disk salt okunur, üzerine yazılamıyor"},
      {ENOENT, "klasör bulunamadı"},
      {ENOTDIR, "yoldaki bir ad klasör değil"},
      {ENAMETOOLONG, "dosya adı çok uzun"},
      {EISDIR, "bu adda bir klasör var"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    EXPECT_EQ(FileErrorReason(c.error), FromUtf8(c.reason));
    EXPECT_EQ(FileSaveErrorMessage(u"/home/ayse/Liste.xlsx", c.error),
              u"\"/home/ayse/Liste.xlsx\" kaydedilemedi: " + FromUtf8(c.reason));
  }
  // Errors without words of the program's own keep the system's text.
  EXPECT_EQ(FileErrorReason(EIO), SysErrorMessage(EIO));
  EXPECT_EQ(FileSaveErrorMessage(FileNameFromNative("caf\xE9.xlsx"), EIO),
            u"\"caf\uFFFD.xlsx\" kaydedilemedi: " + SysErrorMessage(EIO));
}

// Everything after the last dot of the last component is replaced, or the extension is appended
// when there is none; a dot in a folder name does not count. A dotted title with no extension
// loses what follows its last dot, so "...vs10.02.2023)" keeps only "...vs10.02". With windows
// set, '\' and a drive colon also end the folder, while otherwise a backslash is an ordinary
// character.
TEST(FileNamesTest, shouldReplaceTheExtensionOfTheLastComponentOnly) {
  struct Case {
    const char16_t* name;
    bool windows;
    const char16_t* expected;
    const char16_t* title;  // the sheet name
  };
  const Case cases[] = {
      {u"rapor", false, u"rapor.xlsx", u"rapor"},
      {u"rapor.xls", false, u"rapor.xlsx", u"rapor"},
      {u"/home/kayit/a.b/rapor", false, u"/home/kayit/a.b/rapor.xlsx", u"rapor"},
      {u"/home/kayit/a.b/rapor.eski.xls", false, u"/home/kayit/a.b/rapor.eski.xlsx", u"rapor.eski"},
      {u"GSS Alınmayan Listesi (01.02.2023 vs10.02.2023).xlsx", false,
       u"GSS Alınmayan Listesi (01.02.2023 vs10.02.2023).xlsx",
       u"GSS Alınmayan Listesi (01.02.2023 vs10.02.2023)"},
      {u"GSS Alınmayan Listesi (01.02.2023 vs10.02.2023)", false,
       u"GSS Alınmayan Listesi (01.02.2023 vs10.02.xlsx",
       u"GSS Alınmayan Listesi (01.02.2023 vs10.02"},
      {u"C:\\a.b\\rapor", true, u"C:\\a.b\\rapor.xlsx", u"rapor"},
      {u"C:rapor", true, u"C:rapor.xlsx", u"rapor"},
      {u"/a\\b.c/rapor", false, u"/a\\b.c/rapor.xlsx", u"rapor"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.name));
    const UString changed = cxChangeFileExt(c.name, u"xlsx", c.windows);
    EXPECT_EQ(ToUtf8(changed), ToUtf8(c.expected));
    EXPECT_EQ(ToUtf8(cxExtractFileTitle(changed, c.windows)), ToUtf8(c.title));
  }
  // cxExtractFilePath keeps the trailing separator and gives an empty text when the name has no
  // folder.
  EXPECT_EQ(cxExtractFilePath(u"/home/kayit/rapor.xlsx", false), u"/home/kayit/");
  EXPECT_EQ(cxExtractFilePath(u"rapor.xlsx", false), u"");
}

}  // namespace
}  // namespace halvenk
