#!/usr/bin/python3
# Writes the workbook's sheet sources with other tools, for comparison with the build's generator:
#     write_tables.py SOURCE_DIR OUT_DIR SHEET...
# gives OUT_DIR/openpyxl.xlsx and OUT_DIR/xlwt.xls. Cells are typed as the generator types them: a
# whole finite number is a number, TRUE / FALSE a boolean, a leading ' keeps text, the rest is text.
import math
import os
import sys

import openpyxl
import xlwt


def cell_value(text):
    if text == "":
        return None
    if text.startswith("'"):
        return text[1:]
    if text in ("TRUE", "FALSE"):
        return text == "TRUE"
    try:
        number = float(text)
    except ValueError:
        return text
    if not math.isfinite(number) or text != text.strip() or any(c in text for c in "xXnNiI_"):
        return text
    return int(number) if number.is_integer() and "." not in text and "e" not in text.lower() else number


def rows(path):
    with open(path, encoding="utf-8-sig") as f:
        for line in f:
            yield line.rstrip("\r\n").split("\t")


def main():
    source, out, sheets = sys.argv[1], sys.argv[2], sys.argv[3:]
    book = openpyxl.Workbook()
    book.remove(book.active)
    old = xlwt.Workbook(encoding="utf-8")
    for name in sheets:
        modern = book.create_sheet(name)
        legacy = old.add_sheet(name)
        for r, cells in enumerate(rows(os.path.join(source, name + ".tsv"))):
            for c, text in enumerate(cells):
                value = text if r == 0 else cell_value(text)
                if value is None or value == "":
                    continue
                modern.cell(row=r + 1, column=c + 1, value=value)
                legacy.write(r, c, value)
    book.save(os.path.join(out, "openpyxl.xlsx"))
    old.save(os.path.join(out, "xlwt.xls"))


if __name__ == "__main__":
    main()
