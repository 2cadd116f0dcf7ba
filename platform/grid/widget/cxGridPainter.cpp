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

QRect ToQRect(const TcxRect& ARect) { return QRect(ARect.Left, ARect.Top, ARect.Width(), ARect.Height()); }

Qt::Alignment ToQAlignment(TcxAlignmentHorz AAlignment) {
  switch (AAlignment) {
    case TcxAlignmentHorz::taRightJustify: return Qt::AlignRight | Qt::AlignVCenter;
    case TcxAlignmentHorz::taCenter: return Qt::AlignHCenter | Qt::AlignVCenter;
    case TcxAlignmentHorz::taLeftJustify: break;
  }
  return Qt::AlignLeft | Qt::AlignVCenter;
}

void Fill(QPainter& APainter, const TcxRect& ARect, TColor AColor) {
  QColor c = ToQColor(AColor);
  if (c.isValid() && !ARect.IsEmpty()) APainter.fillRect(ToQRect(ARect), c);
}

// A one-pixel frame inside the rectangle on the given sides.
void Frame(QPainter& APainter, const TcxRect& ARect, TcxBorders ASides, TColor AColor) {
  QColor c = ToQColor(AColor);
  if (!c.isValid() || ARect.IsEmpty()) return;
  if (ASides.Contains(bLeft)) APainter.fillRect(ARect.Left, ARect.Top, 1, ARect.Height(), c);
  if (ASides.Contains(bTop)) APainter.fillRect(ARect.Left, ARect.Top, ARect.Width(), 1, c);
  if (ASides.Contains(bRight)) APainter.fillRect(ARect.Right - 1, ARect.Top, 1, ARect.Height(), c);
  if (ASides.Contains(bBottom)) APainter.fillRect(ARect.Left, ARect.Bottom - 1, ARect.Width(), 1, c);
}

// The toolkit fonts of one paint; a view uses only a few.
class TFonts {
 public:
  struct TEntry {
    TFontDesc Desc;
    QFont Font;
    QFontMetrics Metrics;
  };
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

TFonts* g_fonts = nullptr;  // the fonts of the paint in progress

}  // namespace

bool IsTextCut(const UString& AText, const TcxViewParams& AParams, const TcxRect& ABounds);

namespace {

void Text(QPainter& APainter, const TcxRect& ARect, const UString& AText, const TcxViewParams& AParams, TColor AColor,
          TcxAlignmentHorz AAlign) {
  if (ARect.IsEmpty() || AText.empty()) return;
  const TFonts::TEntry& f = g_fonts->Get(AParams.Font);
  APainter.setFont(f.Font);
  APainter.setPen(ToQColor(AColor));
  QString s = QString::fromUtf16(AText.data(), qsizetype(AText.size()));
  // One line: line breaks inside a value show as blanks.
  if (AText.find_first_of(u"\r\n") != UString::npos)
    s.replace(QChar('\r'), QChar(' ')).replace(QChar('\n'), QChar(' '));
  // Cut where the layout's measure says the text does not fit: best fit sized the column with
  // that measure, so a fitted text is never drawn with an ellipsis.
  QString shown = IsTextCut(AText, AParams, ARect) ? f.Metrics.elidedText(s, Qt::ElideRight, ARect.Width()) : s;
  APainter.drawText(ToQRect(ARect), int(ToQAlignment(AAlign)) | Qt::TextSingleLine, shown);
}

void SortMark(QPainter& APainter, const TcxRect& ARect, TcxDataSortOrder AOrder, TColor AColor) {
  if (ARect.IsEmpty() || AOrder == TcxDataSortOrder::soNone) return;
  int cx = (ARect.Left + ARect.Right) / 2, top = ARect.Top + 1, bottom = ARect.Bottom - 2;
  int half = (ARect.Width() - 1) / 2;
  QPolygon tri;
  if (AOrder == TcxDataSortOrder::soAscending)
    tri << QPoint(cx, top) << QPoint(cx - half, bottom) << QPoint(cx + half, bottom);
  else
    tri << QPoint(cx - half, top) << QPoint(cx + half, top) << QPoint(cx, bottom);
  APainter.setPen(Qt::NoPen);
  APainter.setBrush(ToQColor(AColor));
  APainter.drawPolygon(tri);
}

void FilterButton(QPainter& APainter, const TcxRect& ARect, bool AActive, const TdxSkin& ASkin) {
  if (ARect.IsEmpty()) return;
  const TdxSkinElement& el = AActive ? ASkin.FilterButtonActive : ASkin.FilterButton;
  Fill(APainter, ARect, el.Color);
  int cx = (ARect.Left + ARect.Right) / 2, cy = (ARect.Top + ARect.Bottom) / 2;
  QPolygon tri;
  tri << QPoint(cx - 4, cy - 2) << QPoint(cx + 4, cy - 2) << QPoint(cx, cy + 2);
  APainter.setPen(Qt::NoPen);
  APainter.setBrush(ToQColor(el.TextColor));
  APainter.drawPolygon(tri);
}

void HeaderCell(QPainter& APainter, const TcxRect& ABounds, const TcxRect& ATextBounds, const UString& AText,
                const TcxViewParams& AParams, const TdxSkinElement& ALook, TcxAlignmentHorz AAlign) {
  Fill(APainter, ABounds, ALook.Color != clNone ? ALook.Color : AParams.Color);
  Frame(APainter, ABounds, bRight | bBottom, ALook.BorderColor);
  Text(APainter, ATextBounds, AText, AParams, AParams.TextColor, AAlign);
}

}  // namespace

bool IsTextCut(const UString& AText, const TcxViewParams& AParams, const TcxRect& ABounds) {
  if (AText.empty()) return false;
  UString line = AText;
  for (char16_t& c : line)
    if (c == u'\r' || c == u'\n') c = u' ';
  return TextMeasurer().TextWidth(AParams.Font, line) > ABounds.Width();
}

void PaintGridView(QPainter& APainter, const TcxGridTableView& AView, const TcxGridTableViewInfo& AViewInfo,
                   const TcxGridPaintState& AState) {
  TFonts fonts;
  TFonts* outer = g_fonts;
  g_fonts = &fonts;
  struct TRestore {
    TFonts* Outer;
    ~TRestore() { g_fonts = Outer; }
  } restore{outer};
  const TdxSkin& skin = AView.Skin();
  const TcxViewParams background = AView.GetViewParams(vsBackground);
  Fill(APainter, AViewInfo.Bounds, background.Color);

  // Group-by box.
  if (AViewInfo.GroupByBoxViewInfo.Visible) {
    const TcxGridGroupByBoxViewInfo& box = AViewInfo.GroupByBoxViewInfo;
    Fill(APainter, box.Bounds, box.Params.Color);
    Frame(APainter, box.Bounds, {bBottom}, skin.GroupByBox.BorderColor);
    Text(APainter, box.TextBounds, box.Text, box.Params, box.Params.TextColor, TcxAlignmentHorz::taLeftJustify);
    for (const TcxGridGroupByBoxItemViewInfo& item : box.Items) {
      TcxViewParams hp = AView.GetHeaderParams(item.Column);
      Fill(APainter, item.Bounds, hp.Color);
      Frame(APainter, item.Bounds, cxBordersAll, skin.Header.BorderColor);
      TcxRect text{item.Bounds.Left + cxGridCellTextOffset, item.Bounds.Top, item.SortMarkBounds.Left - 1,
                   item.Bounds.Bottom};
      Text(APainter, text, item.Text, hp, hp.TextColor, TcxAlignmentHorz::taLeftJustify);
      SortMark(APainter, item.SortMarkBounds, item.SortOrder, skin.SortMarkColor);
    }
    if (AState.DropGroupByBoxX >= 0) {
      QColor accent = ToQColor(skin.Palette.Accent);
      APainter.fillRect(AState.DropGroupByBoxX - 1, box.Bounds.Top + cxGridGroupByBoxMargin - 2, 2,
                 AViewInfo.HeaderHeight() + 4, accent);
    }
  }

  // Header panel.
  if (AViewInfo.HeaderViewInfo.Visible) {
    const TcxGridHeaderViewInfo& header = AViewInfo.HeaderViewInfo;
    Fill(APainter, header.Bounds, skin.Header.Color);
    Frame(APainter, header.Bounds, {bBottom}, skin.Header.BorderColor);
    if (AViewInfo.IndicatorViewInfo.Visible) {
      TcxRect corner{0, header.Bounds.Top, AViewInfo.IndicatorViewInfo.Width, header.Bounds.Bottom};
      Fill(APainter, corner, skin.Indicator.Color);
      Frame(APainter, corner, bRight | bBottom, skin.Indicator.BorderColor);
    }
    APainter.save();
    APainter.setClipRect(QRect(AViewInfo.DataLeft(), header.Bounds.Top, AViewInfo.Bounds.Right - AViewInfo.DataLeft(), header.Bounds.Height()));
    for (int i = 0; i < header.Count(); ++i) {
      const TcxGridColumnHeaderViewInfo& h = header.Items[size_t(i)];
      const TdxSkinElement& look = i == AState.PressedHeader ? skin.HeaderPressed
                                   : i == AState.HotHeader   ? skin.HeaderHot
                                                         : skin.Header;
      TcxViewParams params = h.Params;
      if (i == AState.PressedHeader || i == AState.HotHeader) params.Color = look.Color;
      HeaderCell(APainter, h.Bounds, h.TextBounds, h.Text, params, look, h.AlignmentHorz);
      SortMark(APainter, h.SortMarkBounds, h.SortOrder, skin.SortMarkColor);
      FilterButton(APainter, h.FilterButtonBounds, h.Filtered, skin);
    }
    if (AState.DropHeaderX >= 0)
      APainter.fillRect(AState.DropHeaderX - 1, header.Bounds.Top, 2, header.Bounds.Height(), ToQColor(skin.Palette.Accent));
    APainter.restore();
  }

  // Rows.
  const TcxBorders lines = AViewInfo.GridLines();
  const TColor line_color = AViewInfo.GridLineColor();
  const TcxViewParams selection = AView.GetSelectionParams(AState.HasFocus);
  const bool show_selection = AState.HasFocus || !AView.OptionsSelection().HideSelection;
  APainter.save();
  APainter.setClipRect(ToQRect(AViewInfo.RowsAreaBounds));
  for (const TcxGridRowViewInfo& row : AViewInfo.Rows) {
    if (AViewInfo.IndicatorViewInfo.Visible) {
      TcxRect ind{0, row.Bounds.Top, AViewInfo.IndicatorViewInfo.Width, row.Bounds.Bottom};
      Fill(APainter, ind, skin.Indicator.Color);
      Frame(APainter, ind, bRight | bBottom, skin.Indicator.BorderColor);
      if (row.Focused) {
        int cx = ind.Left + ind.Width() / 2, cy = (ind.Top + ind.Bottom) / 2;
        QPolygon tri;
        tri << QPoint(cx - 2, cy - 4) << QPoint(cx + 2, cy) << QPoint(cx - 2, cy + 4);
        APainter.setPen(Qt::NoPen);
        APainter.setBrush(ToQColor(skin.Indicator.TextColor));
        APainter.drawPolygon(tri);
      }
    }
    const bool highlight = row.Focused && show_selection;
    if (!row.Record->IsData()) {
      const TcxViewParams& gp = row.Params;
      for (const TcxGridIndentViewInfo& indent : row.Indents) {
        Fill(APainter, indent.Bounds, gp.Color);
        // The indent columns of enclosing groups keep their right edge; the +/- indent runs into
        // the group row's text.
        Frame(APainter, indent.Bounds, indent.Borders & (indent.HasButton ? TcxBorders{bBottom} : bRight | bBottom), line_color);
        if (!indent.HasButton) continue;
        const TcxRect& btn = row.ExpandButtonBounds;
        Fill(APainter, btn, skin.ExpandButton.Color);
        Frame(APainter, btn, cxBordersAll, skin.ExpandButton.BorderColor);
        QColor mark = ToQColor(skin.ExpandButton.TextColor);
        int cx = btn.Left + btn.Width() / 2, cy = btn.Top + btn.Height() / 2;
        APainter.fillRect(btn.Left + 2, cy, btn.Width() - 4, 1, mark);
        if (!row.Record->Expanded()) APainter.fillRect(cx, btn.Top + 2, 1, btn.Height() - 4, mark);
      }
      Fill(APainter, row.TextAreaBounds, highlight ? selection.Color : gp.Color);
      Text(APainter, row.TextBounds, row.Text, gp, highlight ? selection.TextColor : gp.TextColor,
           TcxAlignmentHorz::taLeftJustify);
      Frame(APainter, row.TextAreaBounds, lines & (bRight | bBottom), line_color);
      continue;
    }
    for (const TcxGridIndentViewInfo& indent : row.Indents) {
      Fill(APainter, indent.Bounds, row.Params.Color);
      Frame(APainter, indent.Bounds, indent.Borders & (bRight | bBottom), line_color);
    }
    for (const TcxGridDataCellViewInfo& cell : row.Cells) {
      if (cell.Hidden || cell.Bounds.IsEmpty()) continue;
      const bool selected = highlight || (row.Selected && AView.OptionsSelection().MultiSelect && show_selection);
      Fill(APainter, cell.Bounds, selected ? selection.Color : cell.Params.Color);
      Text(APainter, cell.TextBounds, cell.Text, cell.Params, selected ? selection.TextColor : cell.Params.TextColor,
           cell.AlignmentHorz);
      Frame(APainter, cell.Bounds, lines & (bRight | bBottom), line_color);
    }
  }
  APainter.restore();

  // Footer.
  if (AViewInfo.FooterViewInfo.Visible) {
    const TcxGridFooterViewInfo& footer = AViewInfo.FooterViewInfo;
    TcxRect strip{0, footer.Bounds.Top, AViewInfo.Bounds.Right, footer.Bounds.Bottom};
    Fill(APainter, strip, footer.Params.Color);
    Frame(APainter, strip, {bTop}, skin.Footer.BorderColor);
    for (const TcxGridFooterCellViewInfo& cell : footer.Items) {
      Fill(APainter, cell.Bounds, cell.Params.Color);
      Frame(APainter, cell.Bounds, cxBordersAll, AView.FooterSeparatorColor());
      Text(APainter, cell.TextBounds, cell.Text, cell.Params, cell.Params.TextColor, cell.AlignmentHorz);
    }
  }

  // Filter box: the filter in words, and the button that clears it.
  if (AViewInfo.FilterBoxViewInfo.Visible) {
    const TcxGridFilterBoxViewInfo& box = AViewInfo.FilterBoxViewInfo;
    Fill(APainter, box.Bounds, box.Params.Color);
    Frame(APainter, box.Bounds, {bTop}, skin.GroupByBox.BorderColor);
    Text(APainter, box.TextBounds, box.Text, box.Params, box.Params.TextColor, TcxAlignmentHorz::taLeftJustify);
    HeaderCell(APainter, box.ClearButtonBounds,
               box.ClearButtonBounds.Inflate(-cxGridCellTextOffset, -cxGridCellTextOffsetVert / 2),
               box.ClearButtonText, AView.GetHeaderParams(nullptr), skin.Header, TcxAlignmentHorz::taCenter);
    Frame(APainter, box.ClearButtonBounds, cxBordersAll, skin.Header.BorderColor);
  }

  // A header being dragged follows the mouse.
  if (AState.DragColumn) {
    for (const TcxGridColumnHeaderViewInfo& h : AViewInfo.HeaderViewInfo.Items) {
      if (h.Column != AState.DragColumn) continue;
      TcxRect r = TcxRect::FromSize(AState.DragPos.x() - h.Bounds.Width() / 2, AState.DragPos.y() - AViewInfo.HeaderHeight() / 2,
                                    h.Bounds.Width(), AViewInfo.HeaderHeight());
      APainter.setOpacity(0.8);
      HeaderCell(APainter, r, r.Inflate(-cxGridCellTextOffset, -cxGridCellTextOffsetVert), h.Text, h.Params,
                 skin.HeaderPressed, h.AlignmentHorz);
      Frame(APainter, r, cxBordersAll, skin.HeaderPressed.BorderColor);
      APainter.setOpacity(1.0);
      return;
    }
    // A column dragged out of the group-by box is not in the header panel.
    TcxViewParams hp = AView.GetHeaderParams(AState.DragColumn);
    UString caption = AState.DragColumn->CaptionText();
    TcxRect r = TcxRect::FromSize(AState.DragPos.x() - 50, AState.DragPos.y() - AViewInfo.HeaderHeight() / 2, 100, AViewInfo.HeaderHeight());
    APainter.setOpacity(0.8);
    HeaderCell(APainter, r, r.Inflate(-cxGridCellTextOffset, -cxGridCellTextOffsetVert), caption, hp, skin.HeaderPressed,
               TcxAlignmentHorz::taLeftJustify);
    Frame(APainter, r, cxBordersAll, skin.HeaderPressed.BorderColor);
    APainter.setOpacity(1.0);
  }
}

}  // namespace halvenk
