/*
 * Writes the styles part. PrepareResources first fills the writer's borders, fills and fonts
 * lists, and this builder's custom format list, from every registered cell style. ExecuteCore then
 * writes numFmts, fonts, fills, borders, one base cellStyleXfs entry, cellXfs and dxfs in that
 * order; positions in the font, fill, border and cell style lists are the ids cell formats refer
 * to. WriteFont also serves the rich runs of shared strings, and the fill and border writers also
 * serve differential formats.
 */
#include "export/xlsx/dxSpreadSheetXLSXStylesBuilder.h"

#include "export/xlsx/dxSpreadSheetFormatXLSXWriter.h"
#include "export/xlsx/dxSpreadSheetXLSXConsts.h"
#include "export/xlsx/dxSpreadSheetXLSXUtils.h"

namespace halvenk {

namespace {

// Ids below this belong to built-in number formats; a custom format's id is this plus its position
// in the writer's custom formats list.
constexpr int kFirstCustomFormatID = 164;

// Indexed by the brush style, so the order must follow that enumeration; the assert below ties its
// length to the last member.
constexpr const char16_t* kPatternNames[] = {
    u"solid",    u"darkGray",       u"mediumGray",      u"lightGray",     u"gray125",
    u"gray0625", u"darkHorizontal", u"darkVertical",    u"darkDown",      u"darkUp",
    u"darkGrid", u"darkTrellis",    u"lightHorizontal", u"lightVertical", u"lightDown",
    u"lightUp",  u"lightTrellis",   u"lightGrid"};
static_assert(std::size(kPatternNames) == sscfsThinThickCrossHatch + 1);

// Empty for sscbsDefault: no style attribute is written.
constexpr const char16_t* kBorderStyleNames[] = {u"",
                                                 u"hair",
                                                 u"dotted",
                                                 u"dashDotDot",
                                                 u"dashDot",
                                                 u"dashed",
                                                 u"thin",
                                                 u"mediumDashDotDot",
                                                 u"slantDashDot",
                                                 u"mediumDashDot",
                                                 u"mediumDashed",
                                                 u"medium",
                                                 u"thick",
                                                 u"double",
                                                 u"none"};
// Same rule here: the table is indexed by border style, from sscbsDefault to sscbsNone.
static_assert(std::size(kBorderStyleNames) == sscbsNone + 1);

// Indexed directly by AlignHorz(), so position n is the name written for value n; the vertical
// table below works the same way with AlignVert().
constexpr const char16_t* kAlignHorzNames[] = {u"general", u"left",    u"center",     u"right",
                                               u"fill",    u"justify", u"distributed"};
constexpr const char16_t* kAlignVertNames[] = {u"top", u"center", u"bottom", u"justify",
                                               u"distributed"};

// An unchecked downcast: the caller must know which kind of handle the list holds.
template <class T>
const T& As(const TdxHashTableItem& AItem) {
  return static_cast<const T&>(AItem);
}

}  // namespace

UString TdxSpreadSheetXLSXWriterStylesBuilder::GetContentRelationship() const {
  return sdxXLSXStylesRelationship;
}

UString TdxSpreadSheetXLSXWriterStylesBuilder::GetContentType() const {
  return sdxXLSXStylesContentType;
}

// Custom formats are numbered on first use. Example: the first custom format asked for gets 164
// and the third distinct one gets 166. Asking again returns the same id, as the list finds it by
// identity. Built-in formats keep their own code id.
int TdxSpreadSheetXLSXWriterStylesBuilder::GetFormatID(const TdxSpreadSheetFormatHandle& AFormat) {
  if (SpreadSheet().CellStyles().Formats().IsCustom(&AFormat))
    return kFirstCustomFormatID + Owner().CustomFormats().Add(&AFormat);
  return AFormat.FormatCodeID();
}

void TdxSpreadSheetXLSXWriterStylesBuilder::PrepareResources() {
  TdxSpreadSheetXLSXWriter& w = Owner();
  // The list may not grow while it is walked here (nothing adds cell styles), index anyway.
  for (int i = 0; i < w.CellStyles().Count(); ++i) {
    // Each Add registers the style's parts once, in the order styles first use them, so fonts,
    // fills and borders get ids in that order.
    const auto& style = As<TdxSpreadSheetCellStyleHandle>(*w.CellStyles().Items(i));
    w.Borders().Add(style.Borders());
    w.Fills().Add(style.Brush());
    w.Fonts().Add(style.Font());
    // GetFormatID registers a custom format with the writer; this builder keeps its own list of
    // them for the numFmts group.
    if (GetFormatID(*style.DataFormat()) >= kFirstCustomFormatID) FFormats.Add(style.DataFormat());
  }
}

void TdxSpreadSheetXLSXWriterStylesBuilder::ExecuteCore(TdxXmlWriter& AWriter) {
  // Must come first: the groups below write from the lists filled here, and cellXfs resolves ids
  // with IndexOf, which raises for anything not added.
  PrepareResources();
  TdxSpreadSheetXLSXWriter& w = Owner();
  TdxSpreadSheetProgressHelper& progress = w.ProgressHelper();
  progress.BeginStage(w.CellStyles().Count() + w.Borders().Count() + FFormats.Count() +
                      w.Fonts().Count() + w.ConditionalFormattingStyles().Count());
  AWriter.WriteStartElement(u"styleSheet", sdxXLSXNamespaceMain);
  ProcessStylesGroup(AWriter, u"numFmts",
                     &TdxSpreadSheetXLSXWriterStylesBuilder::ProcessStylesGroupNumberFormat,
                     FFormats);
  ProcessStylesGroup(AWriter, u"fonts",
                     &TdxSpreadSheetXLSXWriterStylesBuilder::ProcessStylesGroupFont, w.Fonts());
  ProcessStylesGroup(AWriter, u"fills",
                     &TdxSpreadSheetXLSXWriterStylesBuilder::ProcessStylesGroupFill, w.Fills());
  ProcessStylesGroup(AWriter, u"borders",
                     &TdxSpreadSheetXLSXWriterStylesBuilder::ProcessStylesGroupBorders,
                     w.Borders());
  WriteCellStyleXfs(AWriter);
  ProcessStylesGroup(AWriter, u"cellXfs",
                     &TdxSpreadSheetXLSXWriterStylesBuilder::ProcessStylesGroupCellStyle,
                     w.CellStyles());
  ProcessStylesGroup(
      AWriter, u"dxfs",
      &TdxSpreadSheetXLSXWriterStylesBuilder::ProcessStylesGroupConditionalFormatting,
      w.ConditionalFormattingStyles());
  AWriter.WriteEndElement();
  progress.EndStage();
}

// Writes the group element with a count of the list's items, then calls the given member writer
// for each item in list order, so an item's position is its id.
void TdxSpreadSheetXLSXWriterStylesBuilder::ProcessStylesGroup(
    TdxXmlWriter& AWriter, UStringView AName, ItemWriter AItemWriter,
    const TdxSpreadSheetXLSXWriterResourceList& AList) {
  AWriter.WriteStartElement(AName);
  AWriter.WriteAttributeInteger(u"count", AList.Count());
  for (const TdxHashTableItem* item : AList.List()) {
    (this->*AItemWriter)(AWriter, *item);
    Owner().ProgressHelper().NextTask();
  }
  AWriter.WriteEndElement();
}

void TdxSpreadSheetXLSXWriterStylesBuilder::ProcessStylesGroupNumberFormat(
    TdxXmlWriter& AWriter, const TdxHashTableItem& AItem) {
  const auto& format = As<TdxSpreadSheetFormatHandle>(AItem);
  const int id = GetFormatID(format);
  // A built-in format needs no numFmt entry; only custom ids are written.
  if (id < kFirstCustomFormatID) return;
  AWriter.WriteStartElement(u"numFmt");
  AWriter.WriteAttributeString(u"formatCode", format.FormatCode());
  AWriter.WriteAttributeInteger(u"numFmtId", id);
  AWriter.WriteEndElement();
}

void TdxSpreadSheetXLSXWriterStylesBuilder::WriteColor(TdxXmlWriter& AWriter,
                                                       UStringView AElementName, TColor AColor) {
  // When the color is not valid, nothing is written, not even the element.
  if (!IsValidColor(AColor)) return;
  AWriter.WriteStartElement(AElementName);
  AWriter.WriteAttributeString(u"rgb",
                               std::string_view(TdxSpreadSheetXLSXUtils::EncodeColor(AColor)));
  AWriter.WriteEndElement();
}

void TdxSpreadSheetXLSXWriterStylesBuilder::WriteFont(TdxXmlWriter& AWriter,
                                                      UStringView AElementName,
                                                      const TdxSpreadSheetFontHandle& AFont,
                                                      UStringView AFontNameElement) {
  // The element name depends on the caller: font in the fonts group and in dxfs, rPr in rich
  // string runs; AFontNameElement is likewise name or rFont.
  AWriter.WriteStartElement(AElementName);
  WriteColor(AWriter, u"color", AFont.Color);
  if (AFont.Script != fsNone) {
    AWriter.WriteStartElement(u"vertAlign");
    AWriter.WriteAttributeString(u"val",
                                 AFont.Script == fsSuperscript ? u"superscript" : u"subscript");
    AWriter.WriteEndElement();
  }
  AWriter.WriteStartElement(u"sz");
  AWriter.WriteAttributeInteger(u"val", AFont.Size);
  AWriter.WriteEndElement();
  AWriter.WriteStartElement(AFontNameElement);
  AWriter.WriteAttributeString(u"val", AFont.Name);
  AWriter.WriteEndElement();
  AWriter.WriteStartElement(u"charset");
  AWriter.WriteAttributeInteger(u"val", AFont.Charset);
  AWriter.WriteEndElement();
  // Each style bit that is present becomes an empty flag element; absent bits write nothing.
  static constexpr struct {
    TFontStyle bit;
    const char16_t* name;
  } kStyles[] = {{fsBold, u"b"}, {fsItalic, u"i"}, {fsUnderline, u"u"}, {fsStrikeOut, u"strike"}};
  for (const auto& s : kStyles) {
    if (!(AFont.Style & s.bit)) continue;
    AWriter.WriteStartElement(s.name);
    AWriter.WriteEndElement();
  }
  AWriter.WriteEndElement();
}

void TdxSpreadSheetXLSXWriterStylesBuilder::ProcessStylesGroupFont(TdxXmlWriter& AWriter,
                                                                   const TdxHashTableItem& AItem) {
  WriteFont(AWriter, u"font", As<TdxSpreadSheetFontHandle>(AItem), u"name");
}

void TdxSpreadSheetXLSXWriterStylesBuilder::ProcessStylesGroupFill(TdxXmlWriter& AWriter,
                                                                   const TdxHashTableItem& AItem) {
  const auto& brush = As<TdxSpreadSheetBrushHandle>(AItem);
  // A solid fill writes its background color as fgColor, the color a solid pattern paints with. A
  // solid brush with no valid background color becomes patternType none.
  const bool solid = brush.Style == sscfsSolid;
  AWriter.WriteStartElement(u"fill");
  AWriter.WriteStartElement(u"patternFill");
  AWriter.WriteAttributeString(u"patternType", solid && !IsValidColor(brush.BackgroundColor)
                                                   ? u"none"
                                                   : kPatternNames[brush.Style]);
  WriteColor(AWriter, u"fgColor", solid ? brush.BackgroundColor : brush.ForegroundColor);
  WriteColor(AWriter, u"bgColor", brush.BackgroundColor);
  AWriter.WriteEndElement();
  AWriter.WriteEndElement();
}

void TdxSpreadSheetXLSXWriterStylesBuilder::ProcessStylesGroupBorders(
    TdxXmlWriter& AWriter, const TdxHashTableItem& AItem) {
  const auto& borders = As<TdxSpreadSheetBordersHandle>(AItem);
  static constexpr struct {
    TcxBorder side;
    const char16_t* name;
  } kSides[] = {{bLeft, u"left"}, {bRight, u"right"}, {bTop, u"top"}, {bBottom, u"bottom"}};
  AWriter.WriteStartElement(u"border");
  for (const auto& s : kSides) {
    AWriter.WriteStartElement(s.name);
    // An automatic side is written as an empty element, with no style or color.
    if (!borders.BorderIsAuto[s.side]) {
      const char16_t* style = kBorderStyleNames[borders.BorderStyle[s.side]];
      // The default border style maps to the empty name, so the style attribute is left out.
      if (*style) AWriter.WriteAttributeString(u"style", style);
      WriteColor(AWriter, u"color", borders.BorderColor[s.side]);
    }
    AWriter.WriteEndElement();
  }
  AWriter.WriteStartElement(u"diagonal");
  AWriter.WriteEndElement();
  AWriter.WriteEndElement();
}

// One base format with every id at zero; each cellXfs entry refers to it through xfId 0.
void TdxSpreadSheetXLSXWriterStylesBuilder::WriteCellStyleXfs(TdxXmlWriter& AWriter) {
  AWriter.WriteStartElement(u"cellStyleXfs");
  AWriter.WriteAttributeInteger(u"count", 1);
  AWriter.WriteStartElement(u"xf");
  AWriter.WriteAttributeInteger(u"borderId", 0);
  AWriter.WriteAttributeInteger(u"fillId", 0);
  AWriter.WriteAttributeInteger(u"fontId", 0);
  AWriter.WriteAttributeInteger(u"numFmtId", 0);
  AWriter.WriteEndElement();
  AWriter.WriteEndElement();
}

void TdxSpreadSheetXLSXWriterStylesBuilder::ProcessStylesGroupCellStyle(
    TdxXmlWriter& AWriter, const TdxHashTableItem& AItem) {
  const auto& style = As<TdxSpreadSheetCellStyleHandle>(AItem);
  TdxSpreadSheetXLSXWriter& w = Owner();
  AWriter.WriteStartElement(u"xf");
  // Every cell format sets all six apply flags, so each part it names is applied.
  for (const char16_t* apply : {u"applyAlignment", u"applyBorder", u"applyFill",
                                u"applyNumberFormat", u"applyFont", u"applyProtection"})
    AWriter.WriteAttributeBoolean(apply, true);
  // Positions are found through IndexOf, which raises for anything PrepareResources did not add.
  AWriter.WriteAttributeInteger(u"borderId", w.Borders().IndexOf(style.Borders()));
  AWriter.WriteAttributeInteger(u"fillId", w.Fills().IndexOf(style.Brush()));
  AWriter.WriteAttributeInteger(u"fontId", w.Fonts().IndexOf(style.Font()));
  // Recomputing the id finds the same custom format again, so the number matches the numFmts
  // entry.
  AWriter.WriteAttributeInteger(u"numFmtId", GetFormatID(*style.DataFormat()));
  AWriter.WriteAttributeInteger(u"xfId", 0);

  AWriter.WriteStartElement(u"alignment");
  AWriter.WriteAttributeString(u"horizontal", kAlignHorzNames[style.AlignHorz()]);
  AWriter.WriteAttributeString(u"vertical", kAlignVertNames[style.AlignVert()]);
  // An indent is stored in pixels and written as a number of spaces through the writer's column
  // width helper; zero writes no attribute.
  if (style.AlignHorzIndent() != 0)
    AWriter.WriteAttributeInteger(
        u"indent", w.ColumnWidthHelper().PixelsToSpacesNumber(style.AlignHorzIndent()));
  AWriter.WriteAttributeInteger(u"textRotation", style.Rotation());
  AWriter.WriteAttributeBoolean(u"shrinkToFit", style.HasState(csShrinkToFit));
  AWriter.WriteAttributeBoolean(u"wrapText", style.HasState(csWordWrap));
  AWriter.WriteEndElement();
  AWriter.WriteStartElement(u"protection");
  AWriter.WriteAttributeBoolean(u"hidden", style.HasState(csHidden));
  AWriter.WriteAttributeBoolean(u"locked", style.HasState(csLocked));
  AWriter.WriteEndElement();
  AWriter.WriteEndElement();
}

// Differential formats are never registered on the export road; one is written as the parts
// of the style that differ from the writer's default style.
void TdxSpreadSheetXLSXWriterStylesBuilder::ProcessStylesGroupConditionalFormatting(
    TdxXmlWriter& AWriter, const TdxHashTableItem& AItem) {
  const auto& style = As<TdxSpreadSheetCellStyleHandle>(AItem);
  // The writer's default cell style is the base: each part that is the same object as the base's
  // is left out of the dxf.
  const TdxSpreadSheetCellStyleHandle& base = *Owner().CellStyleDefault();
  AWriter.WriteStartElement(u"dxf");
  if (style.Font() != base.Font()) WriteFont(AWriter, u"font", *style.Font(), u"name");
  // A changed built-in format writes no numFmt; only a custom one is written, with its code and
  // id.
  if (style.DataFormat() != base.DataFormat() &&
      SpreadSheet().CellStyles().Formats().IsCustom(style.DataFormat())) {
    AWriter.WriteStartElement(u"numFmt");
    AWriter.WriteAttributeString(u"formatCode", style.DataFormat()->FormatCode());
    AWriter.WriteAttributeInteger(u"numFmtId", GetFormatID(*style.DataFormat()));
    AWriter.WriteEndElement();
  }
  // The fill and border item writers are reused, so the dxf holds full fill and border elements.
  if (style.Brush() != base.Brush()) ProcessStylesGroupFill(AWriter, *style.Brush());
  if (style.Borders() != base.Borders()) ProcessStylesGroupBorders(AWriter, *style.Borders());
  AWriter.WriteEndElement();
}

}  // namespace halvenk
