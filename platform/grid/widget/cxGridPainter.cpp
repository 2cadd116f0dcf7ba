/*
 * Paints one table view from its computed layout (TcxGridTableViewInfo) and the interaction state.
 * PaintGridView makes a TGridViewPainter for each paint. Paint fills the background and then draws
 * the bands in a fixed order, so later bands draw over earlier ones, and draws the dragged header
 * last. Geometry comes only from the view info. Colours come from per-cell view params or from the
 * skin, while the paint state picks hot and pressed headers, drop markers, the focus frame and the
 * drag. IsTextCut uses the layout's text measurer, so text is elided exactly when the layout says
 * it overflows. Fonts are cached for the paint in TFonts.
 */
#include "platform/grid/widget/cxGridPainter.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>

#include <memory>
#include <vector>

#include "platform/grid/cxGridTableView.h"
#include "platform/grid/cxGridTableViewInfo.h"
#include "platform/grid/widget/dxSkinQt.h"
#include "platform/rtl/TextMeasurer.h"
#include "platform/ui/QtTextMeasurer.h"

namespace halvenk {

namespace {

QRect ToQRect(const TcxRect& ARect) {
  // Exclusive right and bottom edges give the width and height directly: {10, 5, 30, 25} becomes
  // QRect(10, 5, 20, 20).
  return QRect(ARect.Left, ARect.Top, ARect.Width(), ARect.Height());
}

Qt::Alignment ToQAlignment(TcxAlignmentHorz AAlignment) {
  switch (AAlignment) {
    case TcxAlignmentHorz::taRightJustify: return Qt::AlignRight | Qt::AlignVCenter;
    case TcxAlignmentHorz::taCenter: return Qt::AlignHCenter | Qt::AlignVCenter;
    case TcxAlignmentHorz::taLeftJustify: break;
  }
  // Text is always centred vertically. Left alignment is the fallback for any other value.
  return Qt::AlignLeft | Qt::AlignVCenter;
}

void Fill(QPainter& APainter, const TcxRect& ARect, TColor AColor) {
  QColor c = ToQColor(AColor);
  // Draws nothing when the colour converts to an invalid QColor or the rectangle is empty.
  if (c.isValid() && !ARect.IsEmpty()) APainter.fillRect(ToQRect(ARect), c);
}

// A one-pixel frame inside the rectangle on the given sides.
void Frame(QPainter& APainter, const TcxRect& ARect, TcxBorders ASides, TColor AColor) {
  QColor c = ToQColor(AColor);
  if (!c.isValid() || ARect.IsEmpty()) return;
  // Each side is a one-pixel fill inside the rectangle, so for {0, 0, 10, 10} the right line lies
  // at x 9 and the bottom line at y 9.
  if (ASides.Contains(bLeft)) APainter.fillRect(ARect.Left, ARect.Top, 1, ARect.Height(), c);
  if (ASides.Contains(bTop)) APainter.fillRect(ARect.Left, ARect.Top, ARect.Width(), 1, c);
  if (ASides.Contains(bRight)) APainter.fillRect(ARect.Right - 1, ARect.Top, 1, ARect.Height(), c);
  if (ASides.Contains(bBottom))
    APainter.fillRect(ARect.Left, ARect.Bottom - 1, ARect.Width(), 1, c);
}

// The toolkit fonts of one paint; a view uses only a few.
class TFonts {
 public:
  // QFontMetrics has no default constructor, so an entry is built whole from its font.
  struct TEntry {
    TFontDesc Desc;
    QFont Font;
    QFontMetrics Metrics;
  };
  // A linear search by font description. Entries sit behind unique_ptr, so a reference returned
  // earlier stays valid when the vector grows.
  const TEntry& Get(const TFontDesc& ADesc) {
    for (const auto& e : FEntries)
      if (e->Desc == ADesc) return *e;
    QFont font = ToQFont(ADesc);
    FEntries.push_back(std::make_unique<TEntry>(TEntry{ADesc, font, QFontMetrics(font)}));
    return *FEntries.back();
  }

 private:
  std::vector<std::unique_ptr<TEntry>> FEntries;
};

void SortMark(QPainter& APainter, const TcxRect& ARect, TcxDataSortOrder AOrder, TColor AColor) {
  if (ARect.IsEmpty() || AOrder == TcxDataSortOrder::soNone) return;
  // The triangle points up for ascending and down for descending, from one pixel below the top to
  // two pixels above the bottom. A width of 9 gives half 4, so the base is 9 pixels wide.
  int cx = (ARect.Left + ARect.Right) / 2, top = ARect.Top + 1, bottom = ARect.Bottom - 2;
  int half = (ARect.Width() - 1) / 2;
  QPolygon tri;
  if (AOrder == TcxDataSortOrder::soAscending)
    tri << QPoint(cx, top) << QPoint(cx - half, bottom) << QPoint(cx + half, bottom);
  else tri << QPoint(cx - half, top) << QPoint(cx + half, top) << QPoint(cx, bottom);
  APainter.setPen(Qt::NoPen);
  APainter.setBrush(ToQColor(AColor));
  APainter.drawPolygon(tri);
}

void FilterButton(QPainter& APainter, const TcxRect& ARect, bool AActive, const TdxSkin& ASkin) {
  if (ARect.IsEmpty()) return;
  // The active look marks a column whose filter is on. The arrow below points down, 8 pixels wide
  // and 4 tall, around the centre.
  const TdxSkinElement& el = AActive ? ASkin.FilterButtonActive : ASkin.FilterButton;
  Fill(APainter, ARect, el.Color);
  int cx = (ARect.Left + ARect.Right) / 2, cy = (ARect.Top + ARect.Bottom) / 2;
  QPolygon tri;
  tri << QPoint(cx - 4, cy - 2) << QPoint(cx + 4, cy - 2) << QPoint(cx, cy + 2);
  APainter.setPen(Qt::NoPen);
  APainter.setBrush(ToQColor(el.TextColor));
  APainter.drawPolygon(tri);
}

// Paints one view's layout: one function per band, called from the top of the view down (the
// group-by box, the header panel, the rows, the footer, the filter box), and last the header
// being dragged, which floats over them all. The fonts it makes live for this one paint.
class TGridViewPainter {
 public:
  // Holds references only, so the painter, view, layout and state must outlive Paint.
  TGridViewPainter(QPainter& APainter, const TcxGridTableView& AView,
                   const TcxGridTableViewInfo& AViewInfo, const TcxGridPaintState& AState)
      : FPainter(APainter),
        FView(AView),
        FViewInfo(AViewInfo),
        FState(AState),
        FSkin(AView.Skin()) {}

  void Paint() {
    // Fills the whole view first, so any area no band covers shows the background colour.
    Fill(FPainter, FViewInfo.Bounds, FView.GetViewParams(vsBackground).Color);
    PaintGroupByBox();
    PaintHeader();
    PaintRows();
    PaintFooter();
    PaintFilterBox();
    PaintDraggedHeader();
  }

 private:
  void PaintGroupByBox();
  void PaintHeader();
  void PaintRows();
  void PaintIndicatorCell(const TcxGridRowViewInfo& ARow);
  void PaintGroupRow(const TcxGridRowViewInfo& ARow, bool AHighlight,
                     const TcxViewParams& ASelection);
  void PaintExpandButton(const TcxGridRowViewInfo& ARow);
  void PaintDataRow(const TcxGridRowViewInfo& ARow, bool ASelected,
                    const TcxViewParams& ASelection);
  void PaintFooter();
  void PaintFilterBox();
  void PaintDraggedHeader();

  // A box band (the group-by box, the filter box): its background, the line on the side that
  // faces the rows, and its words.
  template <class TBox>
  void PaintBoxBand(const TBox& ABox, TcxBorders ALine) {
    // The box's line always uses the group-by box border colour, for the filter box too.
    Fill(FPainter, ABox.Bounds, ABox.Params.Color);
    Frame(FPainter, ABox.Bounds, ALine, FSkin.GroupByBox.BorderColor);
    Text(ABox.TextBounds, ABox.Text, ABox.Params, ABox.Params.TextColor,
         TcxAlignmentHorz::taLeftJustify);
  }
  void Text(const TcxRect& ARect, const UString& AText, const TcxViewParams& AParams, TColor AColor,
            TcxAlignmentHorz AAlign);
  void HeaderCell(const TcxRect& ABounds, const TcxRect& ATextBounds, const UString& AText,
                  const TcxViewParams& AParams, const TdxSkinElement& ALook,
                  TcxAlignmentHorz AAlign);
  // A header cell drawn half-transparent at the mouse, framed on every side.
  void FloatingHeaderCell(const TcxRect& ABounds, const UString& AText,
                          const TcxViewParams& AParams, TcxAlignmentHorz AAlign);

  QPainter& FPainter;
  const TcxGridTableView& FView;
  const TcxGridTableViewInfo& FViewInfo;
  const TcxGridPaintState& FState;
  const TdxSkin& FSkin;
  TFonts FFonts;
};

void TGridViewPainter::PaintGroupByBox() {
  const TcxGridGroupByBoxViewInfo& box = FViewInfo.GroupByBoxViewInfo;
  if (!box.Visible) return;
  // The line sits on the bottom, facing the header panel and rows below.
  PaintBoxBand(box, {bBottom});
  for (const TcxGridGroupByBoxItemViewInfo& item : box.Items) {
    // Each item uses its column's header params, so a grouped column looks like its header.
    TcxViewParams hp = FView.GetHeaderParams(item.Column);
    Fill(FPainter, item.Bounds, hp.Color);
    Frame(FPainter, item.Bounds, cxBordersAll, FSkin.Header.BorderColor);
    // The text stops one pixel before the sort mark.
    TcxRect text{item.Bounds.Left + cxGridCellTextOffset, item.Bounds.Top,
                 item.SortMarkBounds.Left - 1, item.Bounds.Bottom};
    Text(text, item.Text, hp, hp.TextColor, TcxAlignmentHorz::taLeftJustify);
    SortMark(FPainter, item.SortMarkBounds, item.SortOrder, FSkin.SortMarkColor);
  }
  // A negative DropGroupByBoxX means there is no drop target. The marker is a 2-pixel accent bar
  // centred on that x, 4 pixels taller than a header.
  if (FState.DropGroupByBoxX >= 0)
    FPainter.fillRect(FState.DropGroupByBoxX - 1, box.Bounds.Top + cxGridGroupByBoxMargin - 2, 2,
                      FViewInfo.HeaderHeight() + 4, ToQColor(FSkin.Palette.Accent));
}

void TGridViewPainter::PaintHeader() {
  const TcxGridHeaderViewInfo& header = FViewInfo.HeaderViewInfo;
  if (!header.Visible) return;
  Fill(FPainter, header.Bounds, FSkin.Header.Color);
  Frame(FPainter, header.Bounds, {bBottom}, FSkin.Header.BorderColor);
  if (FViewInfo.IndicatorViewInfo.Visible) {
    // The corner above the indicator column starts at x 0 and is painted before the clip is set.
    TcxRect corner{0, header.Bounds.Top, FViewInfo.IndicatorViewInfo.Width, header.Bounds.Bottom};
    Fill(FPainter, corner, FSkin.Indicator.Color);
    Frame(FPainter, corner, bRight | bBottom, FSkin.Indicator.BorderColor);
  }
  FPainter.save();
  // Header cells reaching left of DataLeft are cut off, so they never cover the indicator corner.
  // save and restore keep the clip to this band.
  FPainter.setClipRect(QRect(FViewInfo.DataLeft(), header.Bounds.Top,
                             FViewInfo.Bounds.Right - FViewInfo.DataLeft(),
                             header.Bounds.Height()));
  for (int i = 0; i < header.Count(); ++i) {
    const TcxGridColumnHeaderViewInfo& h = header.Items[size_t(i)];
    // If one header is both pressed and hot, the pressed look wins.
    const TdxSkinElement& look = i == FState.PressedHeader ? FSkin.HeaderPressed
                                 : i == FState.HotHeader   ? FSkin.HeaderHot
                                                           : FSkin.Header;
    TcxViewParams params = h.Params;
    if (i == FState.PressedHeader || i == FState.HotHeader) params.Color = look.Color;
    HeaderCell(h.Bounds, h.TextBounds, h.Text, params, look, h.AlignmentHorz);
    SortMark(FPainter, h.SortMarkBounds, h.SortOrder, FSkin.SortMarkColor);
    FilterButton(FPainter, h.FilterButtonBounds, h.Filtered, FSkin);
  }
  // The column drop marker is drawn inside the same clip, as a 2-pixel bar centred on DropHeaderX.
  if (FState.DropHeaderX >= 0)
    FPainter.fillRect(FState.DropHeaderX - 1, header.Bounds.Top, 2, header.Bounds.Height(),
                      ToQColor(FSkin.Palette.Accent));
  FPainter.restore();
}

void TGridViewPainter::PaintRows() {
  // The selection colours depend on whether the grid has the focus. With HideSelection set,
  // nothing is highlighted while the focus is elsewhere.
  const TcxViewParams selection = FView.GetSelectionParams(FState.HasFocus);
  const bool show_selection = FState.HasFocus || !FView.OptionsSelection().HideSelection;
  FPainter.save();
  FPainter.setClipRect(ToQRect(FViewInfo.RowsAreaBounds));
  for (const TcxGridRowViewInfo& row : FViewInfo.Rows) {
    PaintIndicatorCell(row);
    const bool highlight = row.Focused && show_selection;
    // Group rows are highlighted only when focused. Data rows are also highlighted when selected
    // under multi-select.
    if (!row.Record->IsData()) PaintGroupRow(row, highlight, selection);
    else
      PaintDataRow(
          row,
          highlight || (row.Selected && FView.OptionsSelection().MultiSelect && show_selection),
          selection);
  }
  // With the keyboard in the grid, the focused row is framed too: the highlight alone also
  // shows while the grid is not focused.
  if (FState.HasFocus)
    for (const TcxGridRowViewInfo& row : FViewInfo.Rows) {
      if (!row.Focused) continue;
      TcxRect r = row.Bounds;
      // The focus frame starts right of the indicator column, and the adjust keeps the one-pixel
      // dotted pen inside the row.
      if (FViewInfo.IndicatorViewInfo.Visible)
        r.Left = std::max(r.Left, FViewInfo.IndicatorViewInfo.Width);
      FPainter.setBrush(Qt::NoBrush);
      FPainter.setPen(QPen(ToQColor(selection.TextColor), 1, Qt::DotLine));
      FPainter.drawRect(ToQRect(r).adjusted(1, 1, -2, -2));
    }
  FPainter.restore();
}

// The row's cell in the indicator column, with a mark at the focused row.
void TGridViewPainter::PaintIndicatorCell(const TcxGridRowViewInfo& ARow) {
  if (!FViewInfo.IndicatorViewInfo.Visible) return;
  TcxRect ind{0, ARow.Bounds.Top, FViewInfo.IndicatorViewInfo.Width, ARow.Bounds.Bottom};
  Fill(FPainter, ind, FSkin.Indicator.Color);
  Frame(FPainter, ind, bRight | bBottom, FSkin.Indicator.BorderColor);
  if (!ARow.Focused) return;
  // A right-pointing triangle, 4 pixels wide and 8 tall, around the centre of the indicator cell.
  int cx = ind.Left + ind.Width() / 2, cy = (ind.Top + ind.Bottom) / 2;
  QPolygon tri;
  tri << QPoint(cx - 2, cy - 4) << QPoint(cx + 2, cy) << QPoint(cx - 2, cy + 4);
  FPainter.setPen(Qt::NoPen);
  FPainter.setBrush(ToQColor(FSkin.Indicator.TextColor));
  FPainter.drawPolygon(tri);
}

void TGridViewPainter::PaintGroupRow(const TcxGridRowViewInfo& ARow, bool AHighlight,
                                     const TcxViewParams& ASelection) {
  const TcxViewParams& gp = ARow.Params;
  const TColor line_color = FViewInfo.GridLineColor();
  for (const TcxGridIndentViewInfo& indent : ARow.Indents) {
    // Indents of a group row take the group's background, not the selection colour.
    Fill(FPainter, indent.Bounds, gp.Color);
    // The indent columns of enclosing groups keep their right edge; the +/- indent runs into
    // the group row's text.
    Frame(FPainter, indent.Bounds,
          indent.Borders & (indent.HasButton ? TcxBorders{bBottom} : bRight | bBottom), line_color);
    if (indent.HasButton) PaintExpandButton(ARow);
  }
  // Only the text area takes the highlight; the indents keep the group colour.
  Fill(FPainter, ARow.TextAreaBounds, AHighlight ? ASelection.Color : gp.Color);
  Text(ARow.TextBounds, ARow.Text, gp, AHighlight ? ASelection.TextColor : gp.TextColor,
       TcxAlignmentHorz::taLeftJustify);
  // Only right and bottom lines are drawn, and only those the grid-line setting allows. The
  // neighbours supply the left and top lines.
  Frame(FPainter, ARow.TextAreaBounds, FViewInfo.GridLines() & (bRight | bBottom), line_color);
}

// The +/- box: a minus, with the stroke that makes it a plus while the group is collapsed.
void TGridViewPainter::PaintExpandButton(const TcxGridRowViewInfo& ARow) {
  const TcxRect& btn = ARow.ExpandButtonBounds;
  Fill(FPainter, btn, FSkin.ExpandButton.Color);
  Frame(FPainter, btn, cxBordersAll, FSkin.ExpandButton.BorderColor);
  QColor mark = ToQColor(FSkin.ExpandButton.TextColor);
  int cx = btn.Left + btn.Width() / 2, cy = btn.Top + btn.Height() / 2;
  // The horizontal bar is inset 2 pixels on each side; the vertical bar is added only for a
  // collapsed group. A 9-pixel button gets 5-pixel bars.
  FPainter.fillRect(btn.Left + 2, cy, btn.Width() - 4, 1, mark);
  if (!ARow.Record->Expanded()) FPainter.fillRect(cx, btn.Top + 2, 1, btn.Height() - 4, mark);
}

void TGridViewPainter::PaintDataRow(const TcxGridRowViewInfo& ARow, bool ASelected,
                                    const TcxViewParams& ASelection) {
  const TcxBorders lines = FViewInfo.GridLines();
  const TColor line_color = FViewInfo.GridLineColor();
  for (const TcxGridIndentViewInfo& indent : ARow.Indents) {
    Fill(FPainter, indent.Bounds, ARow.Params.Color);
    // Data-row indents always draw their own right and bottom borders, whatever the view's grid
    // lines are.
    Frame(FPainter, indent.Bounds, indent.Borders & (bRight | bBottom), line_color);
  }
  for (const TcxGridDataCellViewInfo& cell : ARow.Cells) {
    // Hidden and empty cells are skipped entirely and leave the row background showing.
    if (cell.Hidden || cell.Bounds.IsEmpty()) continue;
    Fill(FPainter, cell.Bounds, ASelected ? ASelection.Color : cell.Params.Color);
    Text(cell.TextBounds, cell.Text, cell.Params,
         ASelected ? ASelection.TextColor : cell.Params.TextColor, cell.AlignmentHorz);
    // Each cell frames only its right and bottom sides, so neighbouring cells share one line.
    Frame(FPainter, cell.Bounds, lines & (bRight | bBottom), line_color);
  }
}

void TGridViewPainter::PaintFooter() {
  const TcxGridFooterViewInfo& footer = FViewInfo.FooterViewInfo;
  if (!footer.Visible) return;
  // The strip runs from x 0, across the indicator column, to the view's right edge.
  TcxRect strip{0, footer.Bounds.Top, FViewInfo.Bounds.Right, footer.Bounds.Bottom};
  Fill(FPainter, strip, footer.Params.Color);
  Frame(FPainter, strip, {bTop}, FSkin.Footer.BorderColor);
  for (const TcxGridFooterCellViewInfo& cell : footer.Items) {
    Fill(FPainter, cell.Bounds, cell.Params.Color);
    // Footer cells are framed on all sides in the view's footer separator colour.
    Frame(FPainter, cell.Bounds, cxBordersAll, FView.FooterSeparatorColor());
    Text(cell.TextBounds, cell.Text, cell.Params, cell.Params.TextColor, cell.AlignmentHorz);
  }
}

// The filter in words, and the button that clears it.
void TGridViewPainter::PaintFilterBox() {
  const TcxGridFilterBoxViewInfo& box = FViewInfo.FilterBoxViewInfo;
  if (!box.Visible) return;
  PaintBoxBand(box, {bTop});
  // The clear button is drawn like a header cell with the plain header params. Its text is inset
  // by half the usual vertical offset.
  HeaderCell(box.ClearButtonBounds,
             box.ClearButtonBounds.Inflate(-cxGridCellTextOffset, -cxGridCellTextOffsetVert / 2),
             box.ClearButtonText, FView.GetHeaderParams(nullptr), FSkin.Header,
             TcxAlignmentHorz::taCenter);
  // HeaderCell draws only right and bottom lines, so the full frame is added here.
  Frame(FPainter, box.ClearButtonBounds, cxBordersAll, FSkin.Header.BorderColor);
}

// A header being dragged follows the mouse: the header panel's cell of its column, or (for a
// column dragged out of the group-by box, which is not in the header panel) a cell of its own.
void TGridViewPainter::PaintDraggedHeader() {
  // A null drag column means no drag is in progress.
  if (!FState.DragColumn) return;
  const int height = FViewInfo.HeaderHeight();
  for (const TcxGridColumnHeaderViewInfo& h : FViewInfo.HeaderViewInfo.Items) {
    if (h.Column != FState.DragColumn) continue;
    // The floating cell is centred on the mouse and takes its header cell's width and the header
    // height.
    TcxRect r = TcxRect::FromSize(FState.DragPos.x() - h.Bounds.Width() / 2,
                                  FState.DragPos.y() - height / 2, h.Bounds.Width(), height);
    FloatingHeaderCell(r, h.Text, h.Params, h.AlignmentHorz);
    return;
  }
  // A column that is not in the header panel gets a 100-pixel cell centred on the mouse.
  TcxRect r =
      TcxRect::FromSize(FState.DragPos.x() - 50, FState.DragPos.y() - height / 2, 100, height);
  FloatingHeaderCell(r, FState.DragColumn->CaptionText(), FView.GetHeaderParams(FState.DragColumn),
                     TcxAlignmentHorz::taLeftJustify);
}

void TGridViewPainter::Text(const TcxRect& ARect, const UString& AText,
                            const TcxViewParams& AParams, TColor AColor, TcxAlignmentHorz AAlign) {
  // Empty text or an empty rectangle draws nothing and creates no font.
  if (ARect.IsEmpty() || AText.empty()) return;
  const TFonts::TEntry& f = FFonts.Get(AParams.Font);
  FPainter.setFont(f.Font);
  FPainter.setPen(ToQColor(AColor));
  QString s = QString::fromUtf16(AText.data(), qsizetype(AText.size()));
  // One line: line breaks inside a value show as blanks.
  if (AText.find_first_of(u"\r\n") != UString::npos)
    s.replace(QChar('\r'), QChar(' ')).replace(QChar('\n'), QChar(' '));
  // Cut where the layout's measure says the text does not fit: best fit sized the column with
  // that measure, so a fitted text is never drawn with an ellipsis.
  QString shown =
      IsTextCut(AText, AParams, ARect) ? f.Metrics.elidedText(s, Qt::ElideRight, ARect.Width()) : s;
  // TextSingleLine keeps any line break left in the text from wrapping.
  FPainter.drawText(ToQRect(ARect), int(ToQAlignment(AAlign)) | Qt::TextSingleLine, shown);
}

void TGridViewPainter::HeaderCell(const TcxRect& ABounds, const TcxRect& ATextBounds,
                                  const UString& AText, const TcxViewParams& AParams,
                                  const TdxSkinElement& ALook, TcxAlignmentHorz AAlign) {
  // The look's colour wins unless it is clNone; only then does the params colour fill the cell.
  Fill(FPainter, ABounds, ALook.Color != clNone ? ALook.Color : AParams.Color);
  // Only right and bottom lines are drawn, matching the data cells.
  Frame(FPainter, ABounds, bRight | bBottom, ALook.BorderColor);
  Text(ATextBounds, AText, AParams, AParams.TextColor, AAlign);
}

void TGridViewPainter::FloatingHeaderCell(const TcxRect& ABounds, const UString& AText,
                                          const TcxViewParams& AParams, TcxAlignmentHorz AAlign) {
  // The opacity covers the fill, text and frame, and is reset to full afterwards.
  FPainter.setOpacity(0.8);
  // The text is inset by the full vertical offset, unlike the clear button's.
  HeaderCell(ABounds, ABounds.Inflate(-cxGridCellTextOffset, -cxGridCellTextOffsetVert), AText,
             AParams, FSkin.HeaderPressed, AAlign);
  Frame(FPainter, ABounds, cxBordersAll, FSkin.HeaderPressed.BorderColor);
  FPainter.setOpacity(1.0);
}

}  // namespace

bool IsTextCut(const UString& AText, const TcxViewParams& AParams, const TcxRect& ABounds) {
  if (AText.empty()) return false;
  UString line = AText;
  // Line breaks become blanks here just as in Text, so the measured string is the drawn one.
  for (char16_t& c : line)
    if (c == u'\r' || c == u'\n') c = u' ';
  // Measured with the layout's TextMeasurer, not the toolkit metrics. A text exactly as wide as
  // the bounds counts as fitting.
  return TextMeasurer().TextWidth(AParams.Font, line) > ABounds.Width();
}

void PaintGridView(QPainter& APainter, const TcxGridTableView& AView,
                   const TcxGridTableViewInfo& AViewInfo, const TcxGridPaintState& AState) {
  // A fresh painter for each call, so the cached fonts last for this one paint.
  TGridViewPainter(APainter, AView, AViewInfo, AState).Paint();
}

}  // namespace halvenk
