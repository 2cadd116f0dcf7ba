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

QRect ToQRect(const TcxRect& r) { return QRect(r.Left, r.Top, r.Width(), r.Height()); }

Qt::Alignment ToQAlignment(TcxAlignmentHorz a) {
  switch (a) {
    case TcxAlignmentHorz::taRightJustify: return Qt::AlignRight | Qt::AlignVCenter;
    case TcxAlignmentHorz::taCenter: return Qt::AlignHCenter | Qt::AlignVCenter;
    case TcxAlignmentHorz::taLeftJustify: break;
  }
  return Qt::AlignLeft | Qt::AlignVCenter;
}

void Fill(QPainter& p, const TcxRect& r, TColor color) {
  QColor c = ToQColor(color);
  if (c.isValid() && !r.IsEmpty()) p.fillRect(ToQRect(r), c);
}

// A one-pixel frame inside the rectangle on the given sides.
void Frame(QPainter& p, const TcxRect& r, TcxBorders sides, TColor color) {
  QColor c = ToQColor(color);
  if (!c.isValid() || r.IsEmpty()) return;
  if (sides.Contains(bLeft)) p.fillRect(r.Left, r.Top, 1, r.Height(), c);
  if (sides.Contains(bTop)) p.fillRect(r.Left, r.Top, r.Width(), 1, c);
  if (sides.Contains(bRight)) p.fillRect(r.Right - 1, r.Top, 1, r.Height(), c);
  if (sides.Contains(bBottom)) p.fillRect(r.Left, r.Bottom - 1, r.Width(), 1, c);
}

// The toolkit fonts of one paint; a view uses only a few.
class TFonts {
 public:
  struct Entry {
    TFontDesc desc;
    QFont font;
    QFontMetrics metrics;
  };
  const Entry& Get(const TFontDesc& desc) {
    for (const auto& e : entries_)
      if (e->desc == desc) return *e;
    QFont font = ToQFont(desc);
    entries_.push_back(std::make_unique<Entry>(Entry{desc, font, QFontMetrics(font)}));
    return *entries_.back();
  }

 private:
  std::vector<std::unique_ptr<Entry>> entries_;
};

TFonts* g_fonts = nullptr;  // the fonts of the paint in progress

}  // namespace

bool IsTextCut(const UString& text, const TcxViewParams& params, const TcxRect& bounds);

namespace {

void Text(QPainter& p, const TcxRect& r, const UString& text, const TcxViewParams& params, TColor color,
          TcxAlignmentHorz align) {
  if (r.IsEmpty() || text.empty()) return;
  const TFonts::Entry& f = g_fonts->Get(params.Font);
  p.setFont(f.font);
  p.setPen(ToQColor(color));
  QString s = QString::fromUtf16(text.data(), qsizetype(text.size()));
  // One line: line breaks inside a value show as blanks.
  if (text.find_first_of(u"\r\n") != UString::npos)
    s.replace(QChar('\r'), QChar(' ')).replace(QChar('\n'), QChar(' '));
  // Cut where the layout's measure says the text does not fit: best fit sized the column with
  // that measure, so a fitted text is never drawn with an ellipsis.
  QString shown = IsTextCut(text, params, r) ? f.metrics.elidedText(s, Qt::ElideRight, r.Width()) : s;
  p.drawText(ToQRect(r), int(ToQAlignment(align)) | Qt::TextSingleLine, shown);
}

void SortMark(QPainter& p, const TcxRect& r, TcxDataSortOrder order, TColor color) {
  if (r.IsEmpty() || order == TcxDataSortOrder::soNone) return;
  int cx = (r.Left + r.Right) / 2, top = r.Top + 1, bottom = r.Bottom - 2;
  int half = (r.Width() - 1) / 2;
  QPolygon tri;
  if (order == TcxDataSortOrder::soAscending)
    tri << QPoint(cx, top) << QPoint(cx - half, bottom) << QPoint(cx + half, bottom);
  else
    tri << QPoint(cx - half, top) << QPoint(cx + half, top) << QPoint(cx, bottom);
  p.setPen(Qt::NoPen);
  p.setBrush(ToQColor(color));
  p.drawPolygon(tri);
}

void FilterButton(QPainter& p, const TcxRect& r, bool active, const TdxSkin& skin) {
  if (r.IsEmpty()) return;
  const TdxSkinElement& el = active ? skin.FilterButtonActive : skin.FilterButton;
  Fill(p, r, el.Color);
  int cx = (r.Left + r.Right) / 2, cy = (r.Top + r.Bottom) / 2;
  QPolygon tri;
  tri << QPoint(cx - 4, cy - 2) << QPoint(cx + 4, cy - 2) << QPoint(cx, cy + 2);
  p.setPen(Qt::NoPen);
  p.setBrush(ToQColor(el.TextColor));
  p.drawPolygon(tri);
}

void HeaderCell(QPainter& p, const TcxRect& bounds, const TcxRect& text_bounds, const UString& text,
                const TcxViewParams& params, const TdxSkinElement& look, TcxAlignmentHorz align) {
  Fill(p, bounds, look.Color != clNone ? look.Color : params.Color);
  Frame(p, bounds, bRight | bBottom, look.BorderColor);
  Text(p, text_bounds, text, params, params.TextColor, align);
}

}  // namespace

bool IsTextCut(const UString& text, const TcxViewParams& params, const TcxRect& bounds) {
  if (text.empty()) return false;
  UString line = text;
  for (char16_t& c : line)
    if (c == u'\r' || c == u'\n') c = u' ';
  return TextMeasurer().TextWidth(params.Font, line) > bounds.Width();
}

void PaintGridView(QPainter& p, const TcxGridTableView& view, const TcxGridTableViewInfo& vi,
                   const TcxGridPaintState& st) {
  TFonts fonts;
  TFonts* outer = g_fonts;
  g_fonts = &fonts;
  struct Restore {
    TFonts* outer;
    ~Restore() { g_fonts = outer; }
  } restore{outer};
  const TdxSkin& skin = view.Skin();
  const TcxViewParams background = view.GetViewParams(vsBackground);
  Fill(p, vi.Bounds, background.Color);

  // Group-by box.
  if (vi.GroupByBoxViewInfo.Visible) {
    const TcxGridGroupByBoxViewInfo& box = vi.GroupByBoxViewInfo;
    Fill(p, box.Bounds, box.Params.Color);
    Frame(p, box.Bounds, {bBottom}, skin.GroupByBox.BorderColor);
    Text(p, box.TextBounds, box.Text, box.Params, box.Params.TextColor, TcxAlignmentHorz::taLeftJustify);
    for (const TcxGridGroupByBoxItemViewInfo& item : box.Items) {
      TcxViewParams hp = view.GetHeaderParams(item.Column);
      Fill(p, item.Bounds, hp.Color);
      Frame(p, item.Bounds, cxBordersAll, skin.Header.BorderColor);
      TcxRect text{item.Bounds.Left + cxGridCellTextOffset, item.Bounds.Top, item.SortMarkBounds.Left - 1,
                   item.Bounds.Bottom};
      Text(p, text, item.Text, hp, hp.TextColor, TcxAlignmentHorz::taLeftJustify);
      SortMark(p, item.SortMarkBounds, item.SortOrder, skin.SortMarkColor);
    }
    if (st.DropGroupByBoxX >= 0) {
      QColor accent = ToQColor(skin.Palette.Accent);
      p.fillRect(st.DropGroupByBoxX - 1, box.Bounds.Top + cxGridGroupByBoxMargin - 2, 2,
                 vi.HeaderHeight() + 4, accent);
    }
  }

  // Header panel.
  if (vi.HeaderViewInfo.Visible) {
    const TcxGridHeaderViewInfo& header = vi.HeaderViewInfo;
    Fill(p, header.Bounds, skin.Header.Color);
    Frame(p, header.Bounds, {bBottom}, skin.Header.BorderColor);
    if (vi.IndicatorViewInfo.Visible) {
      TcxRect corner{0, header.Bounds.Top, vi.IndicatorViewInfo.Width, header.Bounds.Bottom};
      Fill(p, corner, skin.Indicator.Color);
      Frame(p, corner, bRight | bBottom, skin.Indicator.BorderColor);
    }
    p.save();
    p.setClipRect(QRect(vi.DataLeft(), header.Bounds.Top, vi.Bounds.Right - vi.DataLeft(), header.Bounds.Height()));
    for (int i = 0; i < header.Count(); ++i) {
      const TcxGridColumnHeaderViewInfo& h = header.Items[size_t(i)];
      const TdxSkinElement& look = i == st.PressedHeader ? skin.HeaderPressed
                                   : i == st.HotHeader   ? skin.HeaderHot
                                                         : skin.Header;
      TcxViewParams params = h.Params;
      if (i == st.PressedHeader || i == st.HotHeader) params.Color = look.Color;
      HeaderCell(p, h.Bounds, h.TextBounds, h.Text, params, look, h.AlignmentHorz);
      SortMark(p, h.SortMarkBounds, h.SortOrder, skin.SortMarkColor);
      FilterButton(p, h.FilterButtonBounds, h.Filtered, skin);
    }
    if (st.DropHeaderX >= 0)
      p.fillRect(st.DropHeaderX - 1, header.Bounds.Top, 2, header.Bounds.Height(), ToQColor(skin.Palette.Accent));
    p.restore();
  }

  // Rows.
  const TcxBorders lines = vi.GridLines();
  const TColor line_color = vi.GridLineColor();
  const TcxViewParams selection = view.GetSelectionParams(st.HasFocus);
  const bool show_selection = st.HasFocus || !view.OptionsSelection().HideSelection;
  p.save();
  p.setClipRect(ToQRect(vi.RowsAreaBounds));
  for (const TcxGridRowViewInfo& row : vi.Rows) {
    if (vi.IndicatorViewInfo.Visible) {
      TcxRect ind{0, row.Bounds.Top, vi.IndicatorViewInfo.Width, row.Bounds.Bottom};
      Fill(p, ind, skin.Indicator.Color);
      Frame(p, ind, bRight | bBottom, skin.Indicator.BorderColor);
      if (row.Focused) {
        int cx = ind.Left + ind.Width() / 2, cy = (ind.Top + ind.Bottom) / 2;
        QPolygon tri;
        tri << QPoint(cx - 2, cy - 4) << QPoint(cx + 2, cy) << QPoint(cx - 2, cy + 4);
        p.setPen(Qt::NoPen);
        p.setBrush(ToQColor(skin.Indicator.TextColor));
        p.drawPolygon(tri);
      }
    }
    const bool highlight = row.Focused && show_selection;
    if (!row.Record->IsData()) {
      const TcxViewParams& gp = row.Params;
      for (const TcxGridIndentViewInfo& indent : row.Indents) {
        Fill(p, indent.Bounds, gp.Color);
        // The indent columns of enclosing groups keep their right edge; the +/- indent runs into
        // the group row's text.
        Frame(p, indent.Bounds, indent.Borders & (indent.HasButton ? TcxBorders{bBottom} : bRight | bBottom), line_color);
        if (!indent.HasButton) continue;
        const TcxRect& btn = row.ExpandButtonBounds;
        Fill(p, btn, skin.ExpandButton.Color);
        Frame(p, btn, cxBordersAll, skin.ExpandButton.BorderColor);
        QColor mark = ToQColor(skin.ExpandButton.TextColor);
        int cx = btn.Left + btn.Width() / 2, cy = btn.Top + btn.Height() / 2;
        p.fillRect(btn.Left + 2, cy, btn.Width() - 4, 1, mark);
        if (!row.Record->Expanded()) p.fillRect(cx, btn.Top + 2, 1, btn.Height() - 4, mark);
      }
      Fill(p, row.TextAreaBounds, highlight ? selection.Color : gp.Color);
      Text(p, row.TextBounds, row.Text, gp, highlight ? selection.TextColor : gp.TextColor,
           TcxAlignmentHorz::taLeftJustify);
      Frame(p, row.TextAreaBounds, lines & (bRight | bBottom), line_color);
      continue;
    }
    for (const TcxGridIndentViewInfo& indent : row.Indents) {
      Fill(p, indent.Bounds, row.Params.Color);
      Frame(p, indent.Bounds, indent.Borders & (bRight | bBottom), line_color);
    }
    for (const TcxGridDataCellViewInfo& cell : row.Cells) {
      if (cell.Hidden || cell.Bounds.IsEmpty()) continue;
      const bool selected = highlight || (row.Selected && view.OptionsSelection().MultiSelect && show_selection);
      Fill(p, cell.Bounds, selected ? selection.Color : cell.Params.Color);
      Text(p, cell.TextBounds, cell.Text, cell.Params, selected ? selection.TextColor : cell.Params.TextColor,
           cell.AlignmentHorz);
      Frame(p, cell.Bounds, lines & (bRight | bBottom), line_color);
    }
  }
  p.restore();

  // Footer.
  if (vi.FooterViewInfo.Visible) {
    const TcxGridFooterViewInfo& footer = vi.FooterViewInfo;
    TcxRect strip{0, footer.Bounds.Top, vi.Bounds.Right, footer.Bounds.Bottom};
    Fill(p, strip, footer.Params.Color);
    Frame(p, strip, {bTop}, skin.Footer.BorderColor);
    for (const TcxGridFooterCellViewInfo& cell : footer.Items) {
      Fill(p, cell.Bounds, cell.Params.Color);
      Frame(p, cell.Bounds, cxBordersAll, view.FooterSeparatorColor());
      Text(p, cell.TextBounds, cell.Text, cell.Params, cell.Params.TextColor, cell.AlignmentHorz);
    }
  }

  // Filter box: the filter in words, and the button that clears it.
  if (vi.FilterBoxViewInfo.Visible) {
    const TcxGridFilterBoxViewInfo& box = vi.FilterBoxViewInfo;
    Fill(p, box.Bounds, box.Params.Color);
    Frame(p, box.Bounds, {bTop}, skin.GroupByBox.BorderColor);
    Text(p, box.TextBounds, box.Text, box.Params, box.Params.TextColor, TcxAlignmentHorz::taLeftJustify);
    HeaderCell(p, box.ClearButtonBounds,
               box.ClearButtonBounds.Inflate(-cxGridCellTextOffset, -cxGridCellTextOffsetVert / 2),
               box.ClearButtonText, view.GetHeaderParams(nullptr), skin.Header, TcxAlignmentHorz::taCenter);
    Frame(p, box.ClearButtonBounds, cxBordersAll, skin.Header.BorderColor);
  }

  // A header being dragged follows the mouse.
  if (st.DragColumn) {
    for (const TcxGridColumnHeaderViewInfo& h : vi.HeaderViewInfo.Items) {
      if (h.Column != st.DragColumn) continue;
      TcxRect r = TcxRect::FromSize(st.DragPos.x() - h.Bounds.Width() / 2, st.DragPos.y() - vi.HeaderHeight() / 2,
                                    h.Bounds.Width(), vi.HeaderHeight());
      p.setOpacity(0.8);
      HeaderCell(p, r, r.Inflate(-cxGridCellTextOffset, -cxGridCellTextOffsetVert), h.Text, h.Params,
                 skin.HeaderPressed, h.AlignmentHorz);
      Frame(p, r, cxBordersAll, skin.HeaderPressed.BorderColor);
      p.setOpacity(1.0);
      return;
    }
    // A column dragged out of the group-by box is not in the header panel.
    TcxViewParams hp = view.GetHeaderParams(st.DragColumn);
    UString caption = st.DragColumn->CaptionText();
    TcxRect r = TcxRect::FromSize(st.DragPos.x() - 50, st.DragPos.y() - vi.HeaderHeight() / 2, 100, vi.HeaderHeight());
    p.setOpacity(0.8);
    HeaderCell(p, r, r.Inflate(-cxGridCellTextOffset, -cxGridCellTextOffsetVert), caption, hp, skin.HeaderPressed,
               TcxAlignmentHorz::taLeftJustify);
    Frame(p, r, cxBordersAll, skin.HeaderPressed.BorderColor);
    p.setOpacity(1.0);
  }
}

}  // namespace halvenk
