/*
 * Writes each string in the writer's shared strings list as one si element. Plain text becomes a t
 * element; a rich string becomes r runs through the formatted string builder, which borrows the
 * styles builder's font writer for each run's rPr. Progress advances once per string.
 */
#include "export/xlsx/dxSpreadSheetXLSXSharedStringsBuilder.h"

#include "export/xlsx/dxSpreadSheetFormatXLSXWriter.h"
#include "export/xlsx/dxSpreadSheetXLSXConsts.h"
#include "export/xlsx/dxSpreadSheetXLSXStylesBuilder.h"

namespace halvenk {

UString TdxSpreadSheetXLSXWriterSharedStringsBuilder::GetContentRelationship() const {
  return sdxXLSXSharedStringsRelationship;
}

UString TdxSpreadSheetXLSXWriterSharedStringsBuilder::GetContentType() const {
  return sdxXLSXSharedStringsContentType;
}

void TdxSpreadSheetXLSXWriterSharedStringsBuilder::ExecuteCore(TdxXmlWriter& AWriter) {
  TdxSpreadSheetXLSXWriterResourceList& strings = Owner().SharedStrings();
  AWriter.WriteStartElement(u"sst", sdxXLSXNamespaceMain);
  // Both counts are the number of distinct strings, as the list holds each interned string once.
  AWriter.WriteAttributeInteger(u"count", strings.Count());
  AWriter.WriteAttributeInteger(u"uniqueCount", strings.Count());
  TdxSpreadSheetProgressHelper& progress = Owner().ProgressHelper();
  progress.BeginStage(strings.Count());
  for (const TdxHashTableItem* item : strings.List()) {
    const auto& string = static_cast<const TdxSpreadSheetSharedString&>(*item);
    AWriter.WriteStartElement(u"si");
    if (const auto* rich = dynamic_cast<const TdxSpreadSheetFormattedSharedString*>(&string))
      TdxSpreadSheetXLSXWriterFormattedStringBuilder(Owner(), *rich, AWriter).Execute();
    else AWriter.WriteElementStringEx(u"t", string.Value());
    AWriter.WriteEndElement();
    progress.NextTask();
  }
  progress.EndStage();
  AWriter.WriteEndElement();
}

void TdxSpreadSheetXLSXWriterFormattedStringBuilder::Execute() {
  const UString& text = FString.Value();
  const int count = FString.RunCount();
  // Run start indexes are 1-based; clamping keeps both ends within the text, so a start past the
  // end gives an empty view rather than an out-of-range substring.
  auto run_text = [&](int from, int to) {  // 1-based, to exclusive
    from = std::clamp(from, 1, int(text.size()) + 1);
    to = std::clamp(to, from, int(text.size()) + 1);
    return UStringView(text).substr(size_t(from - 1), size_t(to - from));
  };
  // Without runs the head spans the whole text. Example: for 11 characters with runs at 1 and 7,
  // the head run_text(1, 1) is empty and skipped, the first run takes characters 1 to 6 and the
  // second takes 7 to 11.
  const int first = count > 0 ? FString.Runs(0).StartIndex : int(text.size()) + 1;
  if (UStringView head = run_text(1, first); !head.empty()) {
    FWriter.WriteStartElement(u"r");
    FWriter.WriteElementStringEx(u"t", head);
    FWriter.WriteEndElement();
  }
  for (int i = 0; i < count; ++i) {
    const TdxSpreadSheetFormattedSharedStringRun& run = FString.Runs(i);
    const int next = i + 1 < count ? FString.Runs(i + 1).StartIndex : int(text.size()) + 1;
    FWriter.WriteStartElement(u"r");
    if (run.FontHandle)
      TdxSpreadSheetXLSXWriterStylesBuilder::WriteFont(FWriter, u"rPr", *run.FontHandle, u"rFont");
    FWriter.WriteElementStringEx(u"t", run_text(run.StartIndex, next));
    FWriter.WriteEndElement();
  }
}

}  // namespace halvenk
