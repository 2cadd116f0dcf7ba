// Document formats and their writers: the format-class base that SaveToStream works with, the
// writer base (workbook, output stream, progress), the progress helper, the regional settings
// a format may substitute while it writes, the registry of formats, and the formats that have
// no writer in this program.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "export/workbook/dxSpreadSheetTypes.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/Streams.h"

namespace halvenk {

class TdxCustomSpreadSheet;

// Receives a percentage 0..100 while a workbook is saved (or the position in the workbook's
// finer progress scale, see TdxCustomSpreadSheet::SetOnProgress).
using TdxSpreadSheetProgressEvent =
    std::function<void(TdxCustomSpreadSheet& ASender, int APercent)>;

// Regional settings used while a document is read or written.
class TdxSpreadSheetFormatSettings {
 public:
  // The regional settings in use by the program.
  TdxSpreadSheetFormatSettings();
  explicit TdxSpreadSheetFormatSettings(const TFormatSettings& AData) : Data(AData) {}
  virtual ~TdxSpreadSheetFormatSettings();

  TFormatSettings Data;
};

// Splits a save into equal stages of tasks and reports the overall percentage through the
// event whenever it changes. With weights, each stage takes its weight's share of the whole, so
// that the position moves in proportion to the work; with a scale other than 100, the event
// receives the position in units of 1/AScale.
class TdxSpreadSheetProgressHelper {
 public:
  TdxSpreadSheetProgressHelper(TdxCustomSpreadSheet& ASender,
                               TdxSpreadSheetProgressEvent AOnProgress, int AStageCount,
                               int AScale = 100);
  virtual ~TdxSpreadSheetProgressHelper() = default;

  int StageCount() const { return FStageCount; }
  int Percent() const { return FPercent; }
  // One weight per stage (the stage count becomes their number); all zero: equal stages.
  void SetStageWeights(const std::vector<int64_t>& AWeights);
  // Positions reported run from AStart (what came before in the save) to the scale.
  void SetStart(int AStart) { FStart = AStart; }
  // Starts the next stage with ATaskCount tasks (0: the stage counts as done at once).
  void BeginStage(int ATaskCount);
  void NextTask(int ACount = 1);
  void SetTaskNumber(int AValue);
  void EndStage();

 private:
  void Update();

  TdxCustomSpreadSheet& FSender;
  TdxSpreadSheetProgressEvent FOnProgress;
  int FStageCount;
  int FScale;
  int FStart = 0;
  std::vector<int64_t> FStageStarts;  // cumulative weights; empty: equal stages
  int FStage = 0;                     // stages completed
  int FTaskCount = 0;                 // tasks of the running stage
  int FTaskNumber = 0;
  bool FInStage = false;
  int FPercent = -1;
};

enum TdxSpreadSheetMessageType : uint8_t { ssmtWarning, ssmtError };
using TdxSpreadSheetMessageTypes = TdxSet<TdxSpreadSheetMessageType, uint8_t>;

// The base of document writers: it holds the workbook, the output stream (not owned) and the
// progress helper, and writes the whole document in WriteData.
class TdxSpreadSheetCustomFiler {
 public:
  TdxSpreadSheetCustomFiler(TdxCustomSpreadSheet& AOwner, TStream& AStream);
  virtual ~TdxSpreadSheetCustomFiler();
  TdxSpreadSheetCustomFiler(const TdxSpreadSheetCustomFiler&) = delete;
  TdxSpreadSheetCustomFiler& operator=(const TdxSpreadSheetCustomFiler&) = delete;

  TdxCustomSpreadSheet& SpreadSheet() const { return FSpreadSheet; }
  TStream& Stream() const { return FStream; }
  // Created through CreateProgressHelper on first use.
  TdxSpreadSheetProgressHelper& ProgressHelper();

  virtual void WriteData() = 0;

  // Raises EdxSpreadSheetReaderError with the message unless its kind is among IgnoreMessages;
  // errors are never ignored.
  void DoError(const UString& AMessage, TdxSpreadSheetMessageType AType = ssmtError);
  // Raises EdxSpreadSheetReaderError "Internal error: \"<detail>\"".
  [[noreturn]] void DoInternalError(const UString& ADetail);

  TdxSpreadSheetMessageTypes IgnoreMessages{ssmtWarning};
  // Set by the workbook from its progress event and scale before WriteData.
  TdxSpreadSheetProgressEvent OnProgress;
  int ProgressScale = 100;
  // Where the writer's positions start: the share of the save done before it (the packing).
  int ProgressStart = 0;

 protected:
  // One stage by default; writers with several parts override it.
  virtual std::unique_ptr<TdxSpreadSheetProgressHelper> CreateProgressHelper();

 private:
  TdxCustomSpreadSheet& FSpreadSheet;
  TStream& FStream;
  std::unique_ptr<TdxSpreadSheetProgressHelper> FProgressHelper;
};

// A document format ("format class"): its extension and description, whether it can be
// written, its writer and optionally regional settings of its own for the time of writing.
class TdxSpreadSheetCustomFormat {
 public:
  virtual ~TdxSpreadSheetCustomFormat() = default;
  virtual UString ClassName() const = 0;
  virtual UString GetExt() const = 0;          // ".xlsx"
  virtual UString GetDescription() const = 0;  // "Excel Workbook"
  virtual bool CanWrite() const { return false; }
  // The writer for the workbook and stream; a format without one raises
  // EdxSpreadSheetFormatError "Unsupported document format".
  virtual std::unique_ptr<TdxSpreadSheetCustomFiler> CreateWriter(TdxCustomSpreadSheet& AOwner,
                                                                  TStream& AStream) const;
  // Settings that replace the workbook's while the writer runs, or none.
  virtual std::unique_ptr<TdxSpreadSheetFormatSettings> CreateFormatSettings() const {
    return nullptr;
  }
};

// The formats known to the program, in registration order.
class TdxSpreadSheetFormatsRepository {
 public:
  // Ignores a format that is registered already.
  void Register(const TdxSpreadSheetCustomFormat& AFormat);
  void Unregister(const TdxSpreadSheetCustomFormat& AFormat);
  int Count() const { return int(FItems.size()); }
  const TdxSpreadSheetCustomFormat& Items(int AIndex) const { return *FItems[size_t(AIndex)]; }
  // The first format whose extension equals AExt ignoring letter case (".xlsx"), or none.
  const TdxSpreadSheetCustomFormat* FindByExt(UStringView AExt) const;

 private:
  std::vector<const TdxSpreadSheetCustomFormat*> FItems;
};

TdxSpreadSheetFormatsRepository& dxSpreadSheetFormatsRepository();

// Formats of the provider registry that this program does not write.
class TdxSpreadSheetCSVFormat : public TdxSpreadSheetCustomFormat {
 public:
  static const TdxSpreadSheetCSVFormat& Instance();
  UString ClassName() const override { return u"TdxSpreadSheetCSVFormat"; }
  UString GetExt() const override { return u".csv"; }
  UString GetDescription() const override { return u"CSV (Comma delimited)"; }
};

class TdxSpreadSheetHTMLFormat : public TdxSpreadSheetCustomFormat {
 public:
  static const TdxSpreadSheetHTMLFormat& Instance();
  UString ClassName() const override { return u"TdxSpreadSheetHTMLFormat"; }
  UString GetExt() const override { return u".html"; }
  UString GetDescription() const override { return u"Web Page"; }
};

class TdxSpreadSheetTXTFormat : public TdxSpreadSheetCustomFormat {
 public:
  static const TdxSpreadSheetTXTFormat& Instance();
  UString ClassName() const override { return u"TdxSpreadSheetTXTFormat"; }
  UString GetExt() const override { return u".txt"; }
  UString GetDescription() const override { return u"Text (Tab delimited)"; }
};

class TdxSpreadSheetXLSFormat : public TdxSpreadSheetCustomFormat {
 public:
  static const TdxSpreadSheetXLSFormat& Instance();
  UString ClassName() const override { return u"TdxSpreadSheetXLSFormat"; }
  UString GetExt() const override { return u".xls"; }
  UString GetDescription() const override { return u"Excel 97-2003 Workbook"; }
};

class TdxSpreadSheetXMLFormat : public TdxSpreadSheetCustomFormat {
 public:
  static const TdxSpreadSheetXMLFormat& Instance();
  UString ClassName() const override { return u"TdxSpreadSheetXMLFormat"; }
  UString GetExt() const override { return u".xml"; }
  UString GetDescription() const override { return u"XML Spreadsheet 2003"; }
};

}  // namespace halvenk
