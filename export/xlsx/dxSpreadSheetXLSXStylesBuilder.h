// The styles part "xl/styles.xml": number formats, fonts, fills, borders, the one cell style
// format, the cell formats (one per registered style handle, in list order) and the
// differential formats.
#pragma once

#include "export/workbook/dxSpreadSheetCellStyles.h"
#include "export/xlsx/dxSpreadSheetXLSXBuilders.h"
#include "export/xlsx/dxSpreadSheetXLSXResourceList.h"

namespace halvenk {

class TdxSpreadSheetXLSXWriterStylesBuilder : public TdxSpreadSheetXLSXWriterCustomXMLBuilder {
 public:
  using ItemWriter = void (TdxSpreadSheetXLSXWriterStylesBuilder::*)(TdxXmlWriter&,
                                                                     const TdxHashTableItem&);

  using TdxSpreadSheetXLSXWriterCustomXMLBuilder::TdxSpreadSheetXLSXWriterCustomXMLBuilder;
  UString GetContentRelationship() const override;
  UString GetContentType() const override;
  void ExecuteCore(TdxXmlWriter& AWriter) override;

  // Registers, per cell style handle in list order, its borders, fill and font, and its number
  // format when that gets an id above 163. The only step that adds to the lists.
  void PrepareResources();
  // 164 plus the format's position among the custom formats (registering it) for a format the
  // formats table calls custom; otherwise its built-in id.
  int GetFormatID(const TdxSpreadSheetFormatHandle& AFormat);

  // An element with the attribute count and one child per list entry.
  void ProcessStylesGroup(TdxXmlWriter& AWriter, UStringView AName, ItemWriter AItemWriter,
                          const TdxSpreadSheetXLSXWriterResourceList& AList);
  void ProcessStylesGroupNumberFormat(TdxXmlWriter& AWriter, const TdxHashTableItem& AItem);
  void ProcessStylesGroupFont(TdxXmlWriter& AWriter, const TdxHashTableItem& AItem);
  void ProcessStylesGroupFill(TdxXmlWriter& AWriter, const TdxHashTableItem& AItem);
  void ProcessStylesGroupBorders(TdxXmlWriter& AWriter, const TdxHashTableItem& AItem);
  void ProcessStylesGroupCellStyle(TdxXmlWriter& AWriter, const TdxHashTableItem& AItem);
  void ProcessStylesGroupConditionalFormatting(TdxXmlWriter& AWriter,
                                               const TdxHashTableItem& AItem);
  void WriteCellStyleXfs(TdxXmlWriter& AWriter);

  // A font element: color, vertAlign, sz, the name element, charset, then b, i, u, strike.
  static void WriteFont(TdxXmlWriter& AWriter, UStringView AElementName,
                        const TdxSpreadSheetFontHandle& AFont, UStringView AFontNameElement);
  // The element with rgb = opaque ARGB, only for a valid colour (nothing otherwise).
  static void WriteColor(TdxXmlWriter& AWriter, UStringView AElementName, TColor AColor);

  const TdxSpreadSheetXLSXWriterResourceList& Formats() const { return FFormats; }

 private:
  TdxSpreadSheetXLSXWriterResourceList FFormats;
};

}  // namespace halvenk
