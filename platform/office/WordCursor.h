#pragma once
// Where our Word server types: always at the end of the main story (the last paragraph of the
// body), with the formatting the next typed text gets. A selection made with SetRange only
// reads text; typing, breaks and tables collapse it to the end again. A table selected with
// Select() is what "Cells(n)" of the selection counts in.

#include <QString>

#include <pugixml.hpp>

struct WordCursor {
    QString fontName;      // empty: as the paragraph has it
    double fontSize = 0;   // points; 0: as the paragraph has it
    int bold = -1;         // -1: as the paragraph has it, else 0 or 1
    int rangeStart = -1;   // character offsets of a selection made with SetRange; -1: none
    int rangeEnd = -1;
    pugi::xml_node selectedTable;
    int viewType = 3;      // what the window's view was set to (print layout at first)

    void collapse()
    {
        rangeStart = rangeEnd = -1;
        selectedTable = pugi::xml_node();
    }
};
