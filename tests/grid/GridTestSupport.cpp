/*
 * Builds in-memory datasets from pipe-separated row strings, binds them to a grid view, and turns
 * the view's rows and notifications into compact text that tests can compare. MakeStaff passes
 * fixed field definitions to MakeDataSet. TTestGrid creates one column per field of the source's
 * dataset. TNotificationLog stays registered as a view listener for as long as it lives.
 * CheckInvariants walks the controller's filtered order, then the view's rows and groups, then
 * focus and footer counts, and collects every failure into one string instead of stopping at the
 * first.
 */
#include "GridTestSupport.h"

#include <algorithm>
#include <sstream>

#include "platform/rtl/Conversions.h"
#include "platform/rtl/Strings.h"

namespace halvenk::gridtest {

TFieldDef Field(UStringView name, TFieldType type, int size, bool currency,
                UStringView display_format) {
  TFieldDef f;
  f.Name = UString(name);
  f.DataType = type;
  f.Size = size;
  f.Currency = currency;
  f.DisplayFormat = UString(display_format);
  return f;
}

std::unique_ptr<TMemDataSet> MakeDataSet(std::vector<TFieldDef> fields,
                                         const std::vector<std::string>& rows) {
  auto ds = std::make_unique<TMemDataSet>(fields);
  for (const std::string& line : rows) {
    // A line with fewer parts than fields gets "-" for the rest, so "Doktor|Cem" with four fields
    // leaves KAT and DAHILI NULL.
    std::vector<UString> parts = SplitString(FromUtf8(line), u'|');
    std::vector<Variant> values;
    for (size_t f = 0; f < fields.size(); ++f) {
      UString text = f < parts.size() ? parts[f] : UString(u"-");
      // Any "-" becomes NULL, so a text field cannot hold a literal dash.
      if (text == u"-") {
        values.push_back(Variant::Null());
      } else if (IsTextField(fields[f].DataType)) {
        values.emplace_back(text);
      } else if (IsDateTimeField(fields[f].DataType)) {
        values.push_back(Variant::FromDate(StrToDateTime(text)));
      } else {
        // Invariant format settings make "1.5" parse the same whatever the system locale.
        values.emplace_back(StrToFloat(text, TFormatSettings::Invariant()));
      }
    }
    ds->AppendRow(values);
  }
  return ds;
}

std::unique_ptr<TMemDataSet> MakeStaff(const std::vector<std::string>& rows) {
  return MakeDataSet(
      {Field(u"TUR", TFieldType::ftString, 8), Field(u"AD", TFieldType::ftString, 100),
       Field(u"KAT", TFieldType::ftFloat), Field(u"DAHILI", TFieldType::ftString, 100)},
      rows);
}

TTestGrid::TTestGrid(TDataSource& source) {
  TcxGridLevel& level = grid.AddLevel(u"Level1");
  // The grid owns the level and view; `view` is only a pointer into it.
  view = &level.CreateView<TcxGridDBTableView>(u"View1");
  IDataSet* ds = source.DataSet();
  for (int f = 0; f < ds->FieldCount(); ++f) {
    TcxGridDBColumn& c = view->CreateColumn(ds->FieldDef(f).Name);
    c.DataBinding().SetFieldName(ds->FieldDef(f).Name);
  }
  // The source is attached only after every column has its field name bound.
  view->DataController().SetDataSource(&source);
  grid.SetSize(400, 300);
}

TcxGridColumn* TTestGrid::Column(const char* field_name) const {
  return view->FindColumnByFieldName(FromUtf8(field_name));
}

std::string RowsText(TcxGridTableView& view) {
  std::string out;
  TcxGridViewData& data = view.ViewData();
  for (int i = 0; i < data.RecordCount(); ++i) {
    TcxCustomGridRecord* r = data.Records(i);
    // The focus mark comes before the indent, which gives lines such as ">+ Doktor (3)".
    std::string line = r->Focused() ? ">" : "";
    line += std::string(size_t(2 * r->Level()), ' ');
    if (!r->IsData()) {
      line += r->Expanded() ? "- " : "+ ";
      line += ToUtf8(r->GroupValueText()) + " (" + std::to_string(r->DataRecordCount()) + ")";
    } else {
      for (int c = 0; c < view.VisibleColumnCount(); ++c) {
        if (c) line += "|";
        // Only visible columns are joined, so a grouped column that has left the header panel adds
        // no text.
        line += ToUtf8(view.VisibleColumns(c)->GetDisplayText(*r));
      }
    }
    out += line + "\n";
  }
  return out;
}

std::string Head(const std::string& text, int count) {
  size_t pos = 0;
  // Each pass moves `pos` just past the next line break. For "a\nb\n" with count 1 the result is
  // "a\n". With count 0 it is empty. If there are fewer breaks than `count`, the search hits npos
  // and the whole text is returned.
  for (int i = 0; i < count && pos != std::string::npos; ++i) {
    pos = text.find('\n', pos);
    if (pos != std::string::npos) ++pos;
  }
  return pos == std::string::npos ? text : text.substr(0, pos);
}

TNotificationLog::TNotificationLog(TcxGridTableView& view) : view_(view) {
  // The view must outlive the log, because the destructor unregisters through the stored
  // reference.
  view_.AddListener(this);
}
TNotificationLog::~TNotificationLog() { view_.RemoveListener(this); }

void TNotificationLog::GridViewChanged(TcxGridTableView&, TcxGridViewChange change) {
  if (!log_.empty()) log_ += " ";
  log_ += ToUtf8(GridViewChangeName(change));
}

std::string TNotificationLog::Take() {
  std::string s;
  // Swapping hands back the text and leaves the log empty for the next Take.
  s.swap(log_);
  return s;
}

namespace {

// Compares two records by one column as the grid sorts: NULL first, texts in collation order
// with case breaking ties, other values by number.
int CompareBy(const TcxGridDataController& dc, const TcxGridColumn& c, int a, int b) {
  bool na = dc.IsNull(a, c), nb = dc.IsNull(b, c);
  if (na || nb) return na == nb ? 0 : (na ? -1 : 1);
  Variant va = dc.Values(a, c), vb = dc.Values(b, c);
  if (va.IsStr()) {
    int r = AnsiCompareStr(va.AsString(), vb.AsString());
    // When collation calls two different strings equal, the plain string comparison decides, so
    // unequal texts never tie.
    if (r == 0 && va.AsString() != vb.AsString()) r = va.AsString() < vb.AsString() ? -1 : 1;
    return r;
  }
  double x = va.AsDouble(), y = vb.AsDouble();
  return x < y ? -1 : (x > y ? 1 : 0);
}

}  // namespace

std::string CheckInvariants(TcxGridTableView& view) {
  std::ostringstream err;
  TcxGridDataController& dc = view.DataController();
  TcxGridViewData& data = view.ViewData();
  // `n` counts only the records that pass the filter; every later count check compares against it.
  const int n = dc.FilteredRecordCount();
  // The display order: a sorted permutation of the records that pass the filter.
  std::vector<const TcxGridColumn*> keys;
  // Grouped columns come first in group order, then sorted columns that are not grouped, so no
  // column is compared twice.
  for (int i = 0; i < view.GroupedColumnCount(); ++i) keys.push_back(view.GroupedColumns(i));
  for (int i = 0; i < view.SortedColumnCount(); ++i)
    if (view.SortedColumns(i)->GroupIndex() < 0) keys.push_back(view.SortedColumns(i));
  std::vector<bool> seen(size_t(dc.RecordCount()), false);
  for (int pos = 0; pos < n; ++pos) {
    int rec = dc.FilteredRecordIndex(pos);
    if (rec < 0 || rec >= dc.RecordCount() || seen[size_t(rec)])
      err << "order repeats or leaves the records at " << pos << "; ";
    else seen[size_t(rec)] = true;
    // RecordPosition must be the inverse of FilteredRecordIndex for each shown position.
    if (dc.RecordPosition(rec) != pos)
      err << "position of record " << rec << " is not " << pos << "; ";
    if (pos == 0) continue;
    int prev = dc.FilteredRecordIndex(pos - 1);
    int cmp = 0;
    for (const TcxGridColumn* k : keys) {
      cmp = CompareBy(dc, *k, prev, rec);
      // A descending column flips its comparison before the next key is tried.
      if (k->SortOrder() == TcxDataSortOrder::soDescending) cmp = -cmp;
      if (cmp) break;
    }
    // Equal keys must keep dataset order: records 4 then 1 with equal keys count as out of order.
    if (cmp > 0 || (cmp == 0 && prev > rec))
      err << "records " << prev << " and " << rec << " out of order; ";
  }
  // Rows against records and groups.
  const auto& groups = dc.Groups();
  int data_rows = 0;
  for (int i = 0; i < data.RecordCount(); ++i) {
    TcxCustomGridRecord* r = data.Records(i);
    if (r->Index() != i) err << "row " << i << " has index " << r->Index() << "; ";
    TcxCustomGridRecord* parent = r->ParentRecord();
    // A top-level row has no parent and must sit at level 0; any other row sits one level under
    // its parent.
    int expected_level = parent ? parent->Level() + 1 : 0;
    if (r->Level() != expected_level) err << "row " << i << " level " << r->Level() << "; ";
    if (parent && (parent->IsData() || !parent->Expanded()))
      err << "row " << i << " under a closed parent; ";
    if (r->IsData()) {
      ++data_rows;
      if (data.GetRecordByRecordIndex(r->RecordIndex()) != r)
        err << "record of row " << i << " does not map back; ";
      // Data rows sit at a depth equal to the number of grouped columns.
      if (r->Level() != view.GroupedColumnCount())
        err << "data row " << i << " not at the deepest level; ";
      continue;
    }
    const TcxDataGroupInfo& g = groups[size_t(r->GroupIndex())];
    if (data.GetRecordByGroupIndex(r->GroupIndex()) != r)
      err << "group of row " << i << " does not map back; ";
    if (g.Level != r->Level()) err << "group level of row " << i << "; ";
    // The children that follow.
    int next = i + 1;
    // A closed group may have no child rows, so the next row must not name it as its parent.
    if (!g.Expanded) {
      if (next < data.RecordCount() && data.Records(next)->ParentRecord() == r)
        err << "closed group " << i << " has rows; ";
      continue;
    }
    // Sub-groups must tile the parent's range in order: a parent [0,5) could split as [0,3) and
    // [3,5). The last child ends exactly at EndRow.
    if (g.FirstChild >= 0) {
      int expect_begin = g.BeginRow;
      for (int c = 0; c < g.ChildCount; ++c) {
        const TcxDataGroupInfo& child = groups[size_t(g.FirstChild + c)];
        if (child.BeginRow != expect_begin || child.Parent != r->GroupIndex())
          err << "sub-groups of row " << i << " do not split it; ";
        if (child.LastOfParent != (c == g.ChildCount - 1))
          err << "last-of-parent of a sub-group of row " << i << "; ";
        expect_begin = child.EndRow;
      }
      if (expect_begin != g.EndRow) err << "sub-groups of row " << i << " do not cover it; ";
    } else {
      // A leaf group's rows follow it directly, and its k-th child shows the record at filtered
      // position BeginRow+k.
      for (int pos = g.BeginRow; pos < g.EndRow; ++pos, ++next) {
        if (next >= data.RecordCount()) {
          err << "group row " << i << " misses records; ";
          break;
        }
        TcxCustomGridRecord* child = data.Records(next);
        if (!child->IsData() || child->RecordIndex() != dc.FilteredRecordIndex(pos) ||
            child->ParentRecord() != r)
          err << "group row " << i << " child " << pos - g.BeginRow << " wrong; ";
        if (child->IsLastOfParent() != (pos == g.EndRow - 1))
          err << "last-of-parent in group row " << i << "; ";
      }
    }
  }
  // This check applies only without grouping, because collapsed groups hide data rows.
  if (view.GroupedColumnCount() == 0 && data_rows != n)
    err << "rows " << data_rows << " but records " << n << "; ";
  // Top groups must tile [0,n) the same way sub-groups tile their parent.
  if (!groups.empty()) {
    int expect = 0;
    for (int g = 0; g < dc.TopGroupCount(); ++g) {
      if (groups[size_t(g)].BeginRow != expect) err << "top groups do not split the records; ";
      expect = groups[size_t(g)].EndRow;
    }
    if (expect != n) err << "top groups do not cover the records; ";
  }
  // Focus.
  int focused = view.Controller().FocusedRowIndex();
  // An empty view must report focus -1; otherwise the focus must be a valid row index.
  if (data.RecordCount() == 0 ? focused != -1 : (focused < 0 || focused >= data.RecordCount()))
    err << "focused row " << focused << " of " << data.RecordCount() << "; ";
  // Count summaries.
  const TcxDataSummary& summary = dc.Summary();
  // Only count summaries are checked, and each must equal the filtered record count.
  for (int i = 0; i < summary.FooterSummaryItems.Count(); ++i)
    if (summary.FooterSummaryItems.Items(i)->Kind == TcxSummaryKind::skCount &&
        summary.FooterSummaryValues(i).AsInteger() != n)
      err << "footer count " << i << " is not " << n << "; ";
  // An empty result means every check passed.
  return err.str();
}

}  // namespace halvenk::gridtest
