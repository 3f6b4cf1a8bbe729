"""Prints what openpyxl reads from an .xlsx file, one fact per line, so that
C++ tests can check the program's workbooks with a reader no one here wrote.

  SHEET <name>
  MERGE <range>
  WIDTH <column letter> <width as stored>
  CELL <address> <kind n|s|-> <value> <number format> <font size> <font rgb|-> <border> <h> <v>

Fields are separated by TAB; <border> is the four side styles joined by "/"
(left/right/top/bottom, "-" for none). Every cell openpyxl holds is listed,
empty ones too (they carry formats).
"""
import sys

import openpyxl
from openpyxl.utils import get_column_letter


def color_of(font):
    c = font.color
    if c is None:
        return "-"
    if c.type == "rgb" and isinstance(c.rgb, str):
        return c.rgb[-6:].upper()
    if c.type == "indexed":
        return "indexed%d" % c.indexed
    return c.type or "-"


def side(s):
    return s.style if s is not None and s.style else "-"


def main(path):
    wb = openpyxl.load_workbook(path)
    out = []
    for ws in wb.worksheets:
        out.append("SHEET\t%s" % ws.title)
        for rng in sorted(str(r) for r in ws.merged_cells.ranges):
            out.append("MERGE\t%s" % rng)
        for dim in ws.column_dimensions.values():
            if dim.width is None or dim.min is None:
                continue
            for col in range(dim.min, min(dim.max, 200) + 1):
                out.append("WIDTH\t%s\t%r" % (get_column_letter(col), float(dim.width)))
        for row in ws.iter_rows():
            for cell in row:
                v = cell.value
                if v is None:
                    kind, text = "-", ""
                elif isinstance(v, (int, float)) and not isinstance(v, bool):
                    kind, text = "n", repr(float(v))
                else:
                    kind, text = "s", str(v)
                b = cell.border
                border = "/".join(side(s) for s in (b.left, b.right, b.top, b.bottom))
                size = cell.font.sz if cell.font is not None and cell.font.sz else 0
                out.append("\t".join([
                    "CELL", cell.coordinate, kind, text, cell.number_format or "General",
                    repr(float(size)), color_of(cell.font), border,
                    cell.alignment.horizontal or "-", cell.alignment.vertical or "-"]))
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main(sys.argv[1])
