// The provider contract: the registry and its six classes, the default cell style, the file
// name rule, the display format helpers, decimal values and the progress counter.
#include "export/provider/cxExport.h"

#include <gtest/gtest.h>

#include "export/provider/cxExportProviders.h"
#include "export/provider/dxSpreadSheetTextService.h"
#include "platform/rtl/FormatSettings.h"

namespace halvenk {
namespace {

// A provider class of the test: the export type is chosen per template argument.
template <int kType>
class TTestProvider : public TcxCustomExportProvider {
 public:
  using TcxCustomExportProvider::TcxCustomExportProvider;
  // The template argument alone sets the export type, so each instantiation is a distinct class
  // for a chosen type.
  static int ExportType() { return kType; }
  static UString ExportName() { return u"test"; }
};

// The expected types in registration order are CSV 9, HTML 2, TXT 4, XLS 1, XLSX 8 and XML 3.
TEST(ExportRegistryTest, StandardProvidersInRegistrationOrder) {
  struct Row {
    int type;
    const char16_t* name;
  };
  const Row expected[] = {
      {9, u"Export to comma delimited text format (*.csv)"},
      {2, u"Export to Web page (*.html)"},
      {4, u"Export to text format (*.txt)"},
      {1, u"Export to MS Excel (*.xls)"},
      {8, u"Export to MS Excel 2007 (*.xlsx)"},
      {3, u"Export to XML document (*.xml)"},
  };
  std::vector<std::pair<int, UString>> seen;
  // SupportExportTypes reports each type with its name, and SupportTypes reports types alone. Both
  // must list the same count in the same order.
  TcxExport::SupportExportTypes(
      [&](int type, const UString& name) { seen.emplace_back(type, name); });
  std::vector<int> types;
  TcxExport::SupportTypes([&](int type) { types.push_back(type); });
  // The registry can also hold classes that other tests registered, so only the first six entries
  // are compared.
  ASSERT_GE(seen.size(), 6u);
  ASSERT_EQ(types.size(), seen.size());
  for (size_t i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(seen[i].first, expected[i].type);
    EXPECT_EQ(seen[i].second, expected[i].name);
    EXPECT_EQ(types[i], expected[i].type);
  }
  // The comparison is by address, so the registry must return the very object that
  // ExportProviderClassOf yields.
  EXPECT_EQ(&TcxExport::GetExportClassByType(cxExportToXlsx),
            &ExportProviderClassOf<TcxExportToXLSXProvider>());
}

TEST(ExportRegistryTest, RefusalsLeaveTheRegistryUnchanged) {
  const auto before = TcxExport::RegisteredClasses();
  struct Case {
    const char* name;
    const TcxExportProviderClass* cls;
  };
  // The registry refuses a null class, a class already registered, and any new class whose type a
  // registered class already serves.
  const Case cases[] = {
      {"none", nullptr},
      {"the same class again", &ExportProviderClassOf<TcxExportToXLSXProvider>()},
      {"another class of a served type", &ExportProviderClassOf<TTestProvider<cxExportToXlsx>>()},
      {"another class of the CSV type", &ExportProviderClassOf<TTestProvider<cxExportToCSV>>()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(TcxExport::RegisterProviderClass(c.cls));
    // Each refusal returns false and leaves the list of classes exactly as it was.
    EXPECT_EQ(TcxExport::RegisteredClasses(), before);
  }
  EXPECT_EQ(&TcxExport::GetExportClassByType(cxExportToXlsx),
            &ExportProviderClassOf<TcxExportToXLSXProvider>());
}

// Type 77 has no standard class, so the class is appended at the end. Registering it a second time
// is refused, and Provider builds an instance of it.
TEST(ExportRegistryTest, NewTypeIsAppendedAndServed) {
  const auto before = TcxExport::RegisteredClasses();
  const TcxExportProviderClass& cls = ExportProviderClassOf<TTestProvider<77>>();
  ASSERT_TRUE(TcxExport::RegisterProviderClass(&cls));
  auto after = TcxExport::RegisteredClasses();
  ASSERT_EQ(after.size(), before.size() + 1);
  EXPECT_EQ(after.back(), &cls);
  EXPECT_FALSE(TcxExport::RegisterProviderClass(&cls));
  auto provider = TcxExport::Provider(77, u"x.bin");
  EXPECT_NE(dynamic_cast<TTestProvider<77>*>(provider.get()), nullptr);
}

TEST(ExportRegistryTest, UnservedTypesRaise) {
  // These types have no registered class, and the error message ends with the type's number, for
  // example "Unsupported export type: 5".
  for (int type : {cxExportToBinary, 0, 5, 1000}) {
    SCOPED_TRACE(type);
    try {
      TcxExport::GetExportClassByType(type);
      ADD_FAILURE() << "no error";
    } catch (const EcxExportData& e) {
      EXPECT_EQ(e.Message, u"Unsupported export type: " + IntToStr(type));
    }
    // Provider raises the same error type that GetExportClassByType raises.
    EXPECT_THROW(TcxExport::Provider(type, u"a.xlsx"), EcxExportData);
  }
}

TEST(ExportRegistryTest, ProviderForXlsxKeepsTheFileNameOnThisPlatform) {
  // Linux: "/" separates folders and a backslash is an ordinary character of a name.
  const char16_t* names[] = {u"/tmp/rapor.xlsx", u"a/b\\c.xlsx", u"rapor", u""};
  for (const char16_t* name : names) {
    SCOPED_TRACE(ToUtf8(name));
    auto provider = TcxExport::Provider(cxExportToXlsx, name);
    ASSERT_NE(dynamic_cast<TcxExportToXLSXProvider*>(provider.get()), nullptr);
    EXPECT_EQ(provider->FileName(), UString(name));
    EXPECT_NE(std::dynamic_pointer_cast<IcxExportProvider>(provider), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<IcxExportProvider2>(provider), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<IcxNameExportProvider>(provider), nullptr);
  }
}

// With the Windows rule, each "/" becomes a backslash, including both slashes of a UNC prefix.
// Without it, the name is unchanged. cxValidateFileName applies the rule of the platform it is
// built for.
TEST(ExportHelpersTest, ValidateFileNameRuleOfEachPlatform) {
  struct Case {
    const char16_t* name;
    bool windows;
    const char16_t* expected;
  };
  const Case cases[] = {
      {u"C:/a/b.xlsx", true, u"C:\\a\\b.xlsx"},
      {u"//server/share/x", true, u"\\\\server\\share\\x"},
      {u"C:\\a\\b.xlsx", true, u"C:\\a\\b.xlsx"},
      {u"/tmp/a/b.xlsx", false, u"/tmp/a/b.xlsx"},
      {u"a\\b", false, u"a\\b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.name));
    EXPECT_EQ(cxValidateFileNameFor(c.name, c.windows), UString(c.expected));
  }
#ifdef _WIN32
  EXPECT_EQ(cxValidateFileName(u"a/b"), u"a\\b");
#else
  EXPECT_EQ(cxValidateFileName(u"a/b"), u"a/b");
#endif
}

TEST(ExportHelpersTest, DefaultCellStyleWithResolvedSystemColours) {
  const TcxCacheCellStyle& s = DefaultCellStyle();
  // The palette's window, button text and button shadow colours.
  EXPECT_EQ(cxWindowColor(), ColorToRGB(clWindow));
  EXPECT_EQ(cxWindowColor(), RGB(0xFF, 0xFF, 0xFF));
  EXPECT_EQ(cxBtnTextColor(), RGB(0, 0, 0));
  EXPECT_EQ(cxBtnShadowColor(), RGB(0xA0, 0xA0, 0xA0));
  EXPECT_EQ(s.AlignText, catCenter);
  EXPECT_EQ(s.AlignTextVert, atvDefault);
  // The loop assumes the sides form a contiguous range from bLeft to bBottom.
  for (int side = bLeft; side <= bBottom; ++side) {
    SCOPED_TRACE(side);
    EXPECT_FALSE(s.Borders[side].IsDefault);
    EXPECT_EQ(s.Borders[side].Width, 1);
    EXPECT_EQ(s.Borders[side].Color, cxBtnShadowColor());
  }
  EXPECT_EQ(s.BrushStyle, cbsSolid);
  EXPECT_EQ(s.BrushBkColor, cxWindowColor());
  EXPECT_EQ(s.BrushFgColor, cxBlackColor);
  EXPECT_EQ(s.FontName, u"Tahoma");
  EXPECT_EQ(s.FontSize, 8);
  EXPECT_EQ(s.FontStyle, 0);
  EXPECT_EQ(s.FontColor, cxBtnTextColor());
  EXPECT_EQ(s.FontCharset, 0);
  EXPECT_FALSE(s.SingleLine);
  EXPECT_EQ(s.Reference, nullptr);
  // clWindow is a system colour code rather than an RGB value, so a resolved style must differ
  // from it.
  EXPECT_NE(s.BrushBkColor, clWindow) << "system colours are resolved before they reach a style";
}

// A text service without rich text, to show that the RTF type depends on it.
class TPlainTextService : public TdxSpreadSheetTextService {};

// A DateTime or SQLTimeStamp field gives a date-time type under any editor. A date or time editor
// gives a date-time type whatever the field. A rich edit or formatted label gives RTF, and
// anything else gives auto.
TEST(ExportHelpersTest, GetDisplayFormatType) {
  using K = TcxEditPropertiesKind;
  struct Case {
    const char* name;
    K kind;  // Other with has_props false means no properties at all
    bool has_props;
    TcxExportFieldKind field;
    bool has_field;
    TcxValueDisplayFormatType expected;
  };
  const Case cases[] = {
      {"date-time field without properties", K::epkOther, false, TcxExportFieldKind::DateTime, true,
       vdftDateTime},
      {"date-time field under a mask editor", K::epkMaskEdit, true, TcxExportFieldKind::DateTime,
       true, vdftDateTime},
      {"time-stamp field", K::epkTextEdit, true, TcxExportFieldKind::SQLTimeStamp, true,
       vdftDateTime},
      {"date editor without a field", K::epkDateEdit, true, TcxExportFieldKind::Other, false,
       vdftDateTime},
      {"time editor on a string field", K::epkTimeEdit, true, TcxExportFieldKind::Other, true,
       vdftDateTime},
      {"rich edit", K::epkRichEdit, true, TcxExportFieldKind::Other, false, vdftRTF},
      {"formatted label", K::epkFormattedLabel, true, TcxExportFieldKind::Other, false, vdftRTF},
      {"numeric field under a mask editor", K::epkMaskEdit, true, TcxExportFieldKind::Numeric, true,
       vdftAuto},
      {"nothing", K::epkOther, false, TcxExportFieldKind::Other, false, vdftAuto},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TcxExportEditProperties props;
    props.Kind = c.kind;
    TcxExportField field;
    field.Kind = c.field;
    EXPECT_EQ(
        cxGetDisplayFormatType(c.has_props ? &props : nullptr, c.has_field ? &field : nullptr),
        c.expected);
  }
  TPlainTextService plain;
  // With a text service lacking rich text installed, a rich edit falls back to auto. Clearing the
  // global service afterward restores RTF support for later tests.
  SetSpreadSheetTextService(&plain);
  TcxExportEditProperties rich;
  rich.Kind = K::epkRichEdit;
  EXPECT_FALSE(IsRTFSupported(&rich));
  EXPECT_EQ(cxGetDisplayFormatType(&rich, nullptr), vdftAuto);
  SetSpreadSheetTextService(nullptr);
  EXPECT_TRUE(IsRTFSupported(&rich));
}

TEST(ExportHelpersTest, GetDisplayFormat) {
  TScopedFormatSettings turkish(TFormatSettings::Turkish());
  using K = TcxEditPropertiesKind;
  using T = TcxTimeEditFormat;
  struct Case {
    const char* name;
    TcxExportEditProperties props;
    bool has_props;
    TcxExportField field;
    bool has_field;
    const char16_t* expected;
  };
  // A time editor builds its format from TimeFormat and Use24HourFormat alone, so the "ignored"
  // DisplayFormat must never appear in a result.
  auto time = [](T format, bool h24) {
    TcxExportEditProperties p;
    p.Kind = K::epkTimeEdit;
    p.TimeFormat = format;
    p.Use24HourFormat = h24;
    p.DisplayFormat = u"ignored";
    return p;
  };
  auto props = [](K kind, const char16_t* own, const char16_t* binding,
                  const char16_t* kind_default) {
    TcxExportEditProperties p;
    p.Kind = kind;
    p.DisplayFormat = own;
    p.BindingDisplayFormat = binding;
    p.KindDefaultDisplayFormat = kind_default;
    return p;
  };
  auto date = [](bool show_time) {
    TcxExportEditProperties p;
    p.Kind = K::epkDateEdit;
    p.ShowTime = show_time;
    return p;
  };
  auto field = [](TcxExportFieldKind kind, const char16_t* format) {
    return TcxExportField{kind, format};
  };
  const TcxExportField none{};
  // For text editors the order is their own format, then the binding's, then the kind's default,
  // then a numeric field's format. Date editors give "C" when showing the time, otherwise the
  // field's format, or the short date if that is empty.
  const Case cases[] = {
      {"time h:m:s 24", time(T::HourMinSec, true), true, none, false, u"hh:nn:ss"},
      {"time h:m:s 12", time(T::HourMinSec, false), true, none, false, u"hh:nn:ss ampm"},
      {"time h:m 24", time(T::HourMin, true), true, none, false, u"hh:nn"},
      {"time h:m 12", time(T::HourMin, false), true, none, false, u"hh:nn ampm"},
      {"time h 24", time(T::Hour, true), true, none, false, u"hh"},
      {"time h 12", time(T::Hour, false), true, none, false, u"hh ampm"},
      {"own format first", props(K::epkMaskEdit, u"0.00", u"#,##0", u"0"), true,
       field(TcxExportFieldKind::Numeric, u"0.0"), true, u"0.00"},
      {"binding format next", props(K::epkCurrencyEdit, u"", u"#,##0", u"0"), true, none, false,
       u"#,##0"},
      {"kind default last", props(K::epkSpinEdit, u"", u"", u"0"), true, none, false, u"0"},
      {"numeric field", props(K::epkMaskEdit, u"", u"", u""), true,
       field(TcxExportFieldKind::Numeric, u"#,##0.00"), true, u"#,##0.00"},
      {"string field has none", props(K::epkMaskEdit, u"", u"", u""), true,
       field(TcxExportFieldKind::Other, u"0"), true, u""},
      {"not a text editor", props(K::epkCheckBox, u"0", u"0", u"0"), true, none, false, u""},
      {"date field without properties",
       {},
       false,
       field(TcxExportFieldKind::DateTime, u"dd.mm.yyyy hh:nn"),
       true,
       u"dd.mm.yyyy hh:nn"},
      {"date editor showing the time", date(true), true, none, false, u"C"},
      {"date editor: short date", date(false), true, field(TcxExportFieldKind::DateTime, u""), true,
       u"dd.mm.yyyy"},
      {"date editor: the field's format wins", date(false), true,
       field(TcxExportFieldKind::DateTime, u"mm/yyyy"), true, u"mm/yyyy"},
      {"nothing", {}, false, none, false, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(
        cxGetDisplayFormat(c.has_props ? &c.props : nullptr, c.has_field ? &c.field : nullptr),
        UString(c.expected));
  }
}

TEST(ExportHelpersTest, PrepareBcdForExport) {
  TScopedFormatSettings turkish(TFormatSettings::Turkish());
  struct Case {
    const char* name;
    const char* decimal;
    bool currency;
    Variant expected;
  };
  // Whole numbers that fit in Int64 become Int64, and fractions or larger values become double.
  // Currency is scaled by 10,000, so 12.5 gives 125000 and 0.00005 rounds to 1. A value past the
  // currency range becomes Int64.
  const Case cases[] = {
      {"12 digits, whole: Int64", "123456789012", false, Variant(int64_t(123456789012))},
      {"12 digits with a fraction: double", "1234567890.12", false, Variant(1234567890.12)},
      {"negative whole", "-42", false, Variant(int64_t(-42))},
      {"beyond Int64: double", "123456789012345678901", false, Variant(123456789012345678901.0)},
      {"currency", "12.5", true, Variant::FromCurrency(125000)},
      {"currency rounds to four decimals", "0.00005", true, Variant::FromCurrency(1)},
      {"beyond currency: Int64", "9999999999999999", true, Variant(int64_t(9999999999999999))},
      {"zero", "0", false, Variant(int64_t(0))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Variant v = dxPrepareBcdForExport(Variant::FromBcd(TBcd::FromString(c.decimal)), c.currency);
    // The types are compared first, since a Variant equality alone might hold across different
    // types.
    EXPECT_EQ(v.VarType(), c.expected.VarType());
    EXPECT_TRUE(v == c.expected) << ToUtf8(VarToStr(v));
  }
  // A value that is not BCD passes through unchanged, and null stays null.
  EXPECT_TRUE(dxPrepareBcdForExport(Variant(1.5), true) == Variant(1.5));
  EXPECT_TRUE(dxPrepareBcdForExport(Variant::Null(), false).IsNull());
}

// Three stages take a third each, and results are truncated. Stage one gives 5/10 of 33.3 = 16,
// then 6/10 = 20, then 33 at its end. The clamped 250 gives 66, and the empty stage ends at 100.
// Each of 33 and 66 appears once.
TEST(ExportHelpersTest, ProgressOverStages) {
  std::vector<int> seen;
  TcxProgressCalculationHelper progress(3, [&](int p) { seen.push_back(p); });
  progress.BeginStage(10);
  progress.SetTaskNumber(5);
  progress.NextTask();
  progress.EndStage();
  progress.BeginStage(100);
  progress.SetTaskNumber(250);  // clamped to the stage's tasks
  progress.EndStage();
  progress.BeginStage(0);
  progress.EndStage();
  EXPECT_EQ(seen, (std::vector<int>{0, 16, 20, 33, 66, 100}));
}

// Weights 1, 3 and 0 out of 4 give 250 and 750 of the 1,000. Two of four tasks give 125 and the
// end gives 250. One of three tasks adds 250 for 500, and all three reach 1000. The weightless
// stage keeps 1000 without repeating it.
TEST(ExportHelpersTest, WeightedProgressMovesByEachStagesShareInItsScale) {
  std::vector<int> seen;
  // A cheap stage, a costly one and one without weight, in thousandths
  TcxProgressCalculationHelper progress(std::vector<int>{1, 3, 0}, 1000,
                                        [&](int p) { seen.push_back(p); });
  progress.BeginStage(4);
  progress.SetTaskNumber(2);
  progress.EndStage();
  EXPECT_EQ(progress.Stage(), 1);
  progress.BeginStage(3);
  progress.NextTask();
  progress.SetTaskNumber(3);
  progress.EndStage();
  progress.BeginStage(5);  // weighs nothing: the position stays at the whole
  progress.SetTaskNumber(4);
  progress.EndStage();
  EXPECT_EQ(seen, (std::vector<int>{0, 125, 250, 500, 1000}));
}

}  // namespace
}  // namespace halvenk
