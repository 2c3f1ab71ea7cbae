#!/usr/bin/python3
"""Prints what python-docx reads from a .docx, as JSON: every table as a matrix of cell texts
(a merged cell repeated across its columns, as python-docx gives it), the alignment of each
cell's first paragraph, every bookmark's text and the inline pictures' sizes in EMU; also the
body's paragraphs (text, alignment, each run's bold and size in points, page breaks), the
sections' page setup in EMU, and per table which cells of each row are one merged cell and
which cells hold pictures."""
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


def paragraphs(document):
    found = []
    for paragraph in document.paragraphs:
        runs = [{'text': run.text, 'bold': run.bold,
                 'size': run.font.size.pt if run.font.size is not None else None,
                 'font': run.font.name} for run in paragraph.runs]
        breaks = len(paragraph._p.xpath('.//w:br[@w:type="page"]'))
        found.append({'text': paragraph.text, 'align': str(paragraph.alignment), 'runs': runs,
                      'pageBreaks': breaks})
    return found


def sections(document):
    return [{'left': s.left_margin, 'top': s.top_margin, 'right': s.right_margin,
             'bottom': s.bottom_margin, 'width': s.page_width, 'height': s.page_height,
             'orientation': str(s.orientation)} for s in document.sections]


def table_shapes(table):
    """Per row the index of each grid cell's distinct cell (merged cells share one), and the
    [row, column] of the cells holding a picture."""
    ids = {}
    spans = []
    pictures = []
    for r, row in enumerate(table.rows):
        line = []
        for c, cell in enumerate(row.cells):
            key = cell._tc
            if key not in ids:
                ids[key] = len(ids)
                if cell._tc.xpath('.//pic:pic'):
                    pictures.append([r, c])
            line.append(ids[key])
        spans.append(line)
    return {'cells': spans, 'pictures': pictures}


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
    json.dump({'tables': tables, 'bookmarks': bookmarks(document), 'shapes': shapes,
               'paragraphs': paragraphs(document), 'sections': sections(document),
               'tableShapes': [table_shapes(t) for t in document.tables]}, sys.stdout,
              ensure_ascii=False)


if __name__ == '__main__':
    main(sys.argv[1])
