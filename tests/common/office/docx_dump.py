#!/usr/bin/python3
"""Prints what python-docx reads from a .docx, as JSON: every table as a matrix of cell texts
(a merged cell repeated across its columns, as python-docx gives it), the alignment of each
cell's first paragraph, every bookmark's text and the inline pictures' sizes in EMU."""
import json
import sys

import docx
from docx.oxml.ns import qn


def bookmarks(document):
    body = document.element.body
    found = {}
    open_marks = {}
    for node in body.iter():
        if node.tag == qn('w:bookmarkStart'):
            open_marks[node.get(qn('w:id'))] = [node.get(qn('w:name')), []]
        elif node.tag == qn('w:bookmarkEnd'):
            mark = open_marks.pop(node.get(qn('w:id')), None)
            if mark:
                found[mark[0]] = ''.join(mark[1])
        elif node.tag == qn('w:t'):
            for mark in open_marks.values():
                mark[1].append(node.text or '')
    return found


def main(path):
    document = docx.Document(path)
    tables = []
    for table in document.tables:
        rows = []
        for row in table.rows:
            rows.append([{'text': cell.text,
                          'align': str(cell.paragraphs[0].alignment) if cell.paragraphs else None}
                         for cell in row.cells])
        tables.append(rows)
    shapes = [{'cx': shape.width, 'cy': shape.height} for shape in document.inline_shapes]
    json.dump({'tables': tables, 'bookmarks': bookmarks(document), 'shapes': shapes}, sys.stdout,
              ensure_ascii=False)


if __name__ == '__main__':
    main(sys.argv[1])
