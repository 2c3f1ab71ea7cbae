#!/usr/bin/python3
"""Prints what openpyxl reads from an .xlsx, as JSON: the sheet names and, per sheet, every
cell that holds a value as [row, column, value, data type] (rows and columns from 1)."""
import json
import sys

import openpyxl


def main(path):
    book = openpyxl.load_workbook(path)
    sheets = {}
    for sheet in book.worksheets:
        cells = []
        for row in sheet.iter_rows():
            for cell in row:
                if cell.value is not None:
                    cells.append([cell.row, cell.column, cell.value, cell.data_type])
        sheets[sheet.title] = cells
    print(json.dumps({"sheetnames": book.sheetnames, "sheets": sheets}, ensure_ascii=False))


if __name__ == "__main__":
    main(sys.argv[1])
