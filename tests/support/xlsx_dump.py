"""Prints what openpyxl reads from a workbook, one fact per line, for tests to assert on.
usage: xlsx_dump.py FILE.xlsx   (exit status 1 with the error when openpyxl cannot open it)"""
import json
import sys

from openpyxl import load_workbook


def rgb(color):
    if color is None or color.type != "rgb" or color.rgb is None:
        return None
    return str(color.rgb)


def flag(v):
    return "1" if v else "0"


def font_text(f):
    parts = [str(f.name), "%g" % f.sz if f.sz is not None else "-"]
    for name, on in (("b", f.b), ("i", f.i), ("u", f.u), ("strike", f.strike)):
        if on:
            parts.append(name)
    if f.vertAlign:
        parts.append("vert=" + f.vertAlign)
    c = rgb(f.color)
    if c:
        parts.append("color=" + c)
    return "/".join(parts)


def fill_text(fill):
    pattern = getattr(fill, "fill_type", None)
    if pattern is None:
        return "none"
    parts = [pattern]
    fg, bg = rgb(fill.fgColor), rgb(fill.bgColor)
    if fg:
        parts.append("fg=" + fg)
    if bg:
        parts.append("bg=" + bg)
    return "/".join(parts)


def side_text(side):
    if side is None or side.style is None:
        return "-"
    c = rgb(side.color)
    return side.style + (":" + c if c else "")


def border_text(b):
    return ",".join(side_text(s) for s in (b.left, b.right, b.top, b.bottom))


def align_text(a):
    parts = [a.horizontal or "-", a.vertical or "-"]
    if a.indent:
        parts.append("indent=%g" % a.indent)
    if a.text_rotation:
        parts.append("rot=%g" % a.text_rotation)
    if a.wrap_text:
        parts.append("wrap")
    if a.shrink_to_fit:
        parts.append("shrink")
    return "/".join(parts)


def value_text(v):
    if isinstance(v, bool):
        return "true" if v else "false"
    if isinstance(v, (int, float)):
        return repr(v)
    if isinstance(v, str):
        return json.dumps(v, ensure_ascii=False)
    if hasattr(v, "isoformat"):
        return v.isoformat()
    return repr(v)


def main():
    try:
        wb = load_workbook(sys.argv[1])
    except Exception as e:  # noqa: BLE001 - the message is the test's evidence
        print("cannot open: %s: %s" % (type(e).__name__, e))
        sys.exit(1)
    p = wb.properties
    print("props creator=%s lastModifiedBy=%s created=%s modified=%s" % (
        p.creator, p.lastModifiedBy,
        p.created.isoformat() if p.created else None,
        p.modified.isoformat() if p.modified else None))
    for ws in wb.worksheets:
        print("sheet %s" % ws.title)
        opr = ws.sheet_properties.outlinePr
        if opr is not None:
            print("outline summaryBelow=%s summaryRight=%s" % (
                flag(opr.summaryBelow), flag(opr.summaryRight)))
        if ws.freeze_panes:
            print("freeze %s" % ws.freeze_panes)
        for key in sorted(ws.column_dimensions, key=lambda k: ws.column_dimensions[k].min or 0):
            d = ws.column_dimensions[key]
            print("col %s:%s width=%s hidden=%s outline=%s" % (
                d.min, d.max, "%g" % d.width if d.width is not None else None,
                flag(d.hidden), d.outline_level or 0))
        for idx in sorted(ws.row_dimensions):
            d = ws.row_dimensions[idx]
            print("row %d height=%s custom=%s hidden=%s outline=%s" % (
                idx, "%g" % d.height if d.height is not None else None,
                flag(d.customHeight), flag(d.hidden), d.outline_level or 0))
        for rng in ws.merged_cells.ranges:
            print("merge %s" % rng.coord)
        for row in ws.iter_rows():
            for c in row:
                if c.value is None and not c.has_style:
                    continue
                if c.value is not None:
                    print("cell %s %s %s" % (c.coordinate, c.data_type, value_text(c.value)))
                if c.has_style:
                    prot = "locked=%s,hidden=%s" % (flag(c.protection.locked), flag(c.protection.hidden))
                    print("style %s font=%s fill=%s border=%s numfmt=%s align=%s protect=%s" % (
                        c.coordinate, font_text(c.font), fill_text(c.fill), border_text(c.border),
                        c.number_format, align_text(c.alignment), prot))


if __name__ == "__main__":
    main()
