/*
 * Builds, for each of the four lists, a read-only grid table view from a fixed design table.
 * Design picks the grid, level and view names and the ordered columns for a list. CreateResultView
 * adds the level and view to a given grid, binds the view to the data source, creates the columns
 * in design order and then attaches the footer and group summaries. Whether a column keeps its
 * text whole comes from the design's flag or, for number fields, from the list's field definitions
 * in ReportDefinition, so a design's Field must match a definition's Name exactly. Each design is
 * a function-local static, built on the first call.
 */
#include "data/ResultViews.h"

#include <initializer_list>

namespace halvenk {

namespace {

// One column of a view. Name is the component name the column is created under and the name
// AddSummaries later looks it up by. Field is the data field it binds to.
struct TColumnDesign {
  const char16_t* Name;
  const char16_t* Field;
  const char16_t* Caption;  // empty: the header shows the field name
  int Width;                // 0: the default from the field's display width
  // A text that is read whole (a date, a telephone number) and is never cut when the columns
  // are fitted to the view's width; number fields are never cut either.
  bool Whole = false;
};

// One list's view. Grid, Level and View are component names, and Columns are in display order.
// GroupByBox shows the box that columns are dragged into to group the rows.
struct TViewDesign {
  const char16_t* Grid;
  const char16_t* Level;
  const char16_t* View;
  bool GroupByBox;
  std::initializer_list<TColumnDesign> Columns;
};

// Returns the design of a list, built once and kept for the program's lifetime.
const TViewDesign& Design(TReportList AList) {
  static const TViewDesign gss{
      u"cxGrid1",
      u"cxGrid1Level1",
      u"cxGrid1DBTableView1",
      false,
      {
          {u"cxGrid1DBTableView1ADI", u"ADI", u"Hasta Adı", 66},
          {u"cxGrid1DBTableView1SOYADI", u"SOYADI", u"Hasta Soyadı", 117},
          {u"cxGrid1DBTableView1DOSYA_NO", u"DOSYA_NO", u"Dosya", 75},
          {u"cxGrid1DBTableView1PROTOKOL_NO", u"PROTOKOL_NO", u"Protokol", 22},
          {u"cxGrid1DBTableView1BOLUM_ADI", u"BOLUM_ADI", u"Poliklinik", 66},
          {u"cxGrid1DBTableView1ADI_SOYADI", u"ADI_SOYADI", u"Doktor", 70},
          {u"cxGrid1DBTableView1KURUM_ADI", u"KURUM_ADI", u"Kurum Adı", 280},
          {u"cxGrid1DBTableView1GSS_TAKIP_NO", u"GSS_TAKIP_NO", u"GSS Takip No", 44},
          {u"cxGrid1DBTableView1GSS_BASVURU_NO", u"GSS_BASVURU_NO", u"GSS Başvuru", 45},
          {u"cxGrid1DBTableView1KULLANICI_ACAN", u"KULLANICI_ACAN", u"Protokol Açan", 69},
          {u"cxGrid1DBTableView1KULLANICI_DEGISTIREN", u"KULLANICI_DEGISTIREN",
           u"Protokol Değiştiren", 70},
      }};
  // Invoice list. The empty caption of CIRO makes its header show the field name, and the two zero
  // widths keep the grid's default width.
  static const TViewDesign fatura{
      u"cxGrid2",
      u"cxGridLevel1",
      u"cxGridDBTableView1",
      false,
      {
          {u"cxGridDBTableView1ADI", u"ADI", u"Adı", 133},
          {u"cxGridDBTableView1SOYADI", u"SOYADI", u"Soyadı", 133},
          {u"cxGridDBTableView1DOSYA_NO", u"DOSYA_NO", u"Dosya ", 27},
          {u"cxGridDBTableView1PROTOKOL_NO", u"PROTOKOL_NO", u"Protokol", 28},
          {u"cxGridDBTableView1BOLUM_ADI", u"BOLUM_ADI", u"Bölüm", 80},
          // The doctor's name column carries the same caption as the surname column.
          {u"cxGridDBTableView1ADI_SOYADI", u"ADI_SOYADI", u"Soyadı", 120},
          {u"cxGridDBTableView1KURUM_ADI", u"KURUM_ADI", u"Kurum Adı", 228},
          {u"cxGridDBTableView1FATURATIPI", u"FATURATIPI", u"Fatura Tipi", 68},
          {u"cxGridDBTableView1CIRO", u"CIRO", u"", 67},
          {u"cxGridDBTableView1ODETMEALAN", u"ODETMEALAN", u"İşlem Yapan KASA", 0},
          {u"cxGridDBTableView1EKLEYEN", u"EKLEYEN", u"Ekleyen", 0},
      }};
  // The column order differs from the field order of the directory query.
  static const TViewDesign rehber{
      u"cxGrid3",
      u"cxGrid3Level1",
      u"cxGrid3DBTableView1",
      true,
      {
          {u"cxGrid3DBTableView1TUR", u"TUR", u"Personel Tipi", 90},
          {u"cxGrid3DBTableView1DAHILI", u"DAHILI", u"Dahili", 46, true},
          {u"cxGrid3DBTableView1AD", u"AD", u"Personel", 133},
          {u"cxGrid3DBTableView1GOREV", u"GOREV", u"Görevi", 149},
          {u"cxGrid3DBTableView1KAT", u"KAT", u"Kat", 30},
          {u"cxGrid3DBTableView1CEP", u"CEP", u"Cep", 239, true},
          {u"cxGrid3DBTableView1MAIL", u"MAIL", u"Mail", 237},
      }};
  // No captions: each header shows its field name.
  static const TViewDesign afet{u"cxGrid4",
                                u"cxGridLevel2",
                                u"cxGridDBTableView2",
                                true,
                                {
                                    {u"cxGridDBTableView2TARIH", u"TARIH", u"", 0, true},
                                    {u"cxGridDBTableView2DOSYA_NO", u"DOSYA_NO", u"", 0},
                                    {u"cxGridDBTableView2ADI_SOYADI", u"ADI_SOYADI", u"", 0},
                                    {u"cxGridDBTableView2PROTOKOL_NO", u"PROTOKOL_NO", u"", 0},
                                    {u"cxGridDBTableView2BOLUM", u"BOLUM", u"", 0},
                                    {u"cxGridDBTableView2BOLUM_ADI", u"BOLUM_ADI", u"", 0},
                                    {u"cxGridDBTableView2DR_KODU", u"DR_KODU", u"", 0},
                                    {u"cxGridDBTableView2DOKTOR", u"DOKTOR", u"", 0},
                                    {u"cxGridDBTableView2PROVIZYON", u"PROVIZYON", u"", 0},
                                    {u"cxGridDBTableView2TEDAVI", u"TEDAVI", u"", 0},
                                }};
  // rlAfet falls through to the final return, so any value outside the three named cases also gets
  // the afet design.
  switch (AList) {
    case TReportList::rlGss: return gss;
    case TReportList::rlFatura: return fatura;
    case TReportList::rlRehber: return rehber;
    case TReportList::rlAfet: break;
  }
  return afet;
}

// Whether the list's query gives the field as a number.
bool IsNumberField(TReportList AList, UStringView AField) {
  // A linear search over the list's field definitions. A design field that matches no definition
  // name (the comparison is exact, including case) counts as not numeric.
  for (const TFieldDef& f : ReportDefinition(AList).Fields)
    if (f.Name == AField) return IsNumericField(f.DataType);
  return false;
}

// Columns are found by their design Name, so each name here must match a Name in the design
// tables. A renamed column would not be found.
void AddSummaries(TcxGridDBTableView& AView, TReportList AList) {
  TcxDataSummary& summary = AView.DataController().Summary();
  auto column = [&](const char16_t* name) { return AView.FindColumnByName(name); };
  switch (AList) {
    case TReportList::rlGss: {
      TcxGridColumn* dosya = column(u"cxGrid1DBTableView1DOSYA_NO");
      // The footer under the file number column counts the rows of the whole list.
      summary.FooterSummaryItems.Add(dosya, TcxSummaryPosition::spFooter, TcxSummaryKind::skCount);
      // A count for each group is shown twice: once in the group's footer and once in the group
      // row, both over the file number column.
      summary.DefaultGroupSummaryItems.Add(dosya, TcxSummaryPosition::spFooter,
                                           TcxSummaryKind::skCount);
      summary.DefaultGroupSummaryItems.Add(dosya, TcxSummaryPosition::spGroup,
                                           TcxSummaryKind::skCount);
      break;
    }
    case TReportList::rlFatura: {
      TcxGridColumn* dosya = column(u"cxGridDBTableView1DOSYA_NO");
      // As for the GSS list, the invoice list's footer counts the rows.
      summary.FooterSummaryItems.Add(dosya, TcxSummaryPosition::spFooter, TcxSummaryKind::skCount);
      // The amount total is shown in the footer under the only amount column.
      summary.FooterSummaryItems.Add(column(u"cxGridDBTableView1CIRO"),
                                     TcxSummaryPosition::spFooter, TcxSummaryKind::skSum,
                                     u"###,## ₺");
      summary.DefaultGroupSummaryItems.Add(dosya, TcxSummaryPosition::spFooter,
                                           TcxSummaryKind::skCount);
      summary.DefaultGroupSummaryItems.Add(dosya, TcxSummaryPosition::spGroup,
                                           TcxSummaryKind::skCount);
      summary.DefaultGroupSummaryItems.Add(nullptr, TcxSummaryPosition::spFooter,
                                           TcxSummaryKind::skSum, u"###,## ₺");
      summary.DefaultGroupSummaryItems.Add(nullptr, TcxSummaryPosition::spGroup,
                                           TcxSummaryKind::skSum, u"###,## ₺");
      break;
    }
    // The disaster and directory lists have no summaries.
    case TReportList::rlAfet:
    case TReportList::rlRehber: break;
  }
}

}  // namespace

const char16_t* ResultGridName(TReportList AList) { return Design(AList).Grid; }

// The view is bound to the source before its columns are created, and LayoutChanged runs only
// once, after the columns and summaries are all in place.
TcxGridDBTableView& CreateResultView(TcxGrid& AGrid, TReportList AList, TDataSource& ASource) {
  const TViewDesign& design = Design(AList);
  TcxGridLevel& level = AGrid.AddLevel(design.Level);
  auto& view = level.CreateView<TcxGridDBTableView>(design.View);
  view.DataController().SetDataSource(&ASource);
  // Read-only lists whose columns share the whole width, with a footer.
  TcxGridTableOptionsData& data = view.OptionsData();
  data.Editing = false;
  data.Inserting = false;
  data.Deleting = false;
  data.DeletingConfirmation = false;
  data.CancelOnExit = false;
  view.OptionsView().ColumnAutoWidth = true;
  view.OptionsView().Footer = true;
  view.OptionsView().GroupByBox = design.GroupByBox;
  for (const TColumnDesign& c : design.Columns) {
    TcxGridDBColumn& column = view.CreateColumn(c.Name);
    column.DataBinding().SetFieldName(c.Field);
    column.SetCaption(c.Caption);
    // A width of 0 leaves the width that the grid derives from the field.
    if (c.Width > 0) column.SetWidth(c.Width);
    // For example, the directory's CEP is kept whole by its design flag, while DOSYA_NO is kept
    // whole because its definition is a Number field that IsNumericField judges numeric.
    column.Options.KeepTextWhole = c.Whole || IsNumberField(AList, c.Field);
  }
  // Summaries come after the columns because AddSummaries looks the columns up by name.
  AddSummaries(view, AList);
  view.LayoutChanged();
  return view;
}

}  // namespace halvenk
