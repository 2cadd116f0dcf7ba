// The dataset interface that data-bound controls use: a field list, rows fetched whole, typed
// values, a current record, and notifications when the dataset opens, closes or moves. The
// query component implements it; the grid binds to it through a data source.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/rtl/Strings.h"
#include "platform/rtl/Variant.h"

namespace halvenk {

enum class TFieldType : uint8_t {
  ftUnknown,
  ftString,
  ftSmallint,
  ftInteger,
  ftWord,
  ftBoolean,
  ftFloat,
  ftCurrency,
  ftBCD,
  ftDate,
  ftTime,
  ftDateTime,
  ftBytes,
  ftVarBytes,
  ftAutoInc,
  ftBlob,
  ftMemo,
  ftGraphic,
  ftFmtMemo,
  ftFixedChar,
  ftWideString,
  ftLargeint,
  ftTimeStamp,
  ftFMTBcd,
  ftFixedWideChar,
  ftWideMemo,
  ftLongWord,
  ftShortint,
  ftByte,
  ftExtended,
  ftSingle
};

bool IsTextField(TFieldType AType);      // string, fixed char, wide string, memo kinds
bool IsNumericField(TFieldType AType);   // integer kinds, float kinds, currency, BCD kinds
bool IsFloatField(TFieldType AType);     // float, extended, single, currency (not the BCD kinds)
bool IsDateTimeField(TFieldType AType);  // date, time, date-time, time stamp

struct TFieldDef {
  UString Name;
  TFieldType DataType = TFieldType::ftUnknown;
  int Size = 0;           // characters for text fields
  bool Required = false;  // NOT NULL
  bool Currency = false;  // the field's currency flag (float and BCD fields)
  UString DisplayFormat;  // the field's display format (numeric and date-time fields)
  // Characters a control reserves for the field by default: the size of a text field,
  // 10 for numbers, the length of the short date (and time) format for date-times.
  int DisplayWidth() const;
};

enum class TDataEvent : uint8_t {
  deOpened,         // the dataset became active (or was reopened): rows and fields are new
  deClosed,         // the dataset became inactive: no rows, no current record
  deRecordChanged,  // the current record moved
  deDataChanged,    // rows changed while open
};

class IDataSet;

class IDataSetObserver {
 public:
  virtual ~IDataSetObserver() = default;
  virtual void DataSetEvent(IDataSet& ADataset, TDataEvent AEvent) = 0;
};

class IDataSet {
 public:
  virtual ~IDataSet() = default;

  virtual bool Active() const = 0;
  virtual int FieldCount() const = 0;
  virtual const TFieldDef& FieldDef(int AField) const = 0;
  // Index of the field with that name, letters compared without case; -1 when there is none.
  int FieldIndex(UStringView AName) const;

  // Rows of the open dataset, 0 when closed.
  virtual int RecordCount() const = 0;
  virtual bool IsNull(int ARecord, int AField) const = 0;
  // The typed value: texts as UnicodeString, numbers as Double, date-times as Date, NULL as
  // Null. Raises EListError for a record or field out of range.
  virtual Variant Value(int ARecord, int AField) const = 0;
  // Cheap access for scans over every row: the text of a text field (empty for NULL; valid
  // until the dataset closes) and the number of a numeric or date-time field (0 for NULL).
  virtual UStringView TextValue(int ARecord, int AField) const = 0;
  virtual double NumberValue(int ARecord, int AField) const = 0;

  // The current record: 0 after opening a non-empty dataset, -1 when empty or closed.
  virtual int CurrentRecord() const = 0;
  virtual void SetCurrentRecord(int ARecord) = 0;

  void AddObserver(IDataSetObserver* AObserver);
  void RemoveObserver(IDataSetObserver* AObserver);

 protected:
  void Notify(TDataEvent AEvent);
  // Moves the current record `ACurrent` to `ARecord`, kept within the rows, and notifies
  // deRecordChanged when it moved; nothing while closed or empty.
  void MoveCurrentRecord(int& ACurrent, int ARecord);

 private:
  std::vector<IDataSetObserver*> FObservers;
};

// Links one dataset to any number of controls; follows the dataset's notifications and passes
// them on, and can be pointed at another dataset.
class TDataSource : public IDataSetObserver {
 public:
  explicit TDataSource(IDataSet* ADataset = nullptr);
  ~TDataSource() override;
  TDataSource(const TDataSource&) = delete;
  TDataSource& operator=(const TDataSource&) = delete;

  IDataSet* DataSet() const { return FDataset; }
  void SetDataSet(IDataSet* ADataset);
  void AddObserver(IDataSetObserver* AObserver);
  void RemoveObserver(IDataSetObserver* AObserver);

  void DataSetEvent(IDataSet& ADataset, TDataEvent AEvent) override;

 private:
  IDataSet* FDataset = nullptr;
  std::vector<IDataSetObserver*> FObservers;
};

// A dataset held in memory, column by column (texts in one block per column), for tests,
// benchmarks and tools. Numbers, date-times and Booleans are kept as doubles.
// Threads: one thread at a time. A query's fetch fills a dataset of its own on a worker thread;
// the dataset the grid reads is only changed on the user-interface thread, by Swap.
class TMemDataSet : public IDataSet {
 public:
  TMemDataSet() = default;
  explicit TMemDataSet(std::vector<TFieldDef> AFields);

  void SetFields(std::vector<TFieldDef> AFields);  // only while closed
  // Appends a row; values are converted to the field's kind; Null or Empty stores NULL.
  void AppendRow(const std::vector<Variant>& AValues);
  void AppendText(int AField, UStringView AText);  // column-wise filling for large sets
  // Appends UTF-8 text (a database's own encoding) decoded straight into the column's block;
  // malformed sequences become U+FFFD exactly as FromUtf8 makes them. Raises EListError when
  // the column's block would outgrow its 32-bit offsets.
  void AppendUtf8(int AField, std::string_view AUtf8);
  void AppendNumber(int AField, double AValue);
  void AppendNull(int AField);
  void Reserve(size_t ARows);
  void ClearRows();
  // Gives back the spare capacity that growing the columns left (after a bulk fill).
  void ShrinkToFit();
  // Bytes the rows occupy in memory: every column's blocks, offsets and NULL flags.
  size_t HeldBytes() const;

  void Open();
  void Close();
  // Exchanges fields, rows and states with `AOther` without a copy and without notifying; the
  // observers stay with each dataset.
  void Swap(TMemDataSet& AOther) noexcept;

  bool Active() const override { return FActive; }
  int FieldCount() const override { return int(FFields.size()); }
  const TFieldDef& FieldDef(int AField) const override;
  int RecordCount() const override;
  bool IsNull(int ARecord, int AField) const override;
  Variant Value(int ARecord, int AField) const override;
  UStringView TextValue(int ARecord, int AField) const override;
  double NumberValue(int ARecord, int AField) const override;
  int CurrentRecord() const override { return FCurrent; }
  void SetCurrentRecord(int ARecord) override;

 private:
  struct TColumn {
    std::vector<double> Numbers;
    std::u16string Text;            // all texts of the column, one after the other
    std::vector<uint32_t> Offsets;  // start of row i's text; one more entry at the end
    std::vector<bool> Nulls;
  };
  void CheckIndex(int ARecord, int AField) const;

  std::vector<TFieldDef> FFields;
  std::vector<TColumn> FColumns;
  bool FActive = false;
  int FCurrent = -1;
};

}  // namespace halvenk
