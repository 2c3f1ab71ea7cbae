#pragma once
// A table cell that accepts only numbers as typed input: an optional sign, digits, an optional
// point and at least one digit. Refused input keeps the old value and raises no change.

#include <QTableWidgetItem>

class TableWidgetItem : public QTableWidgetItem
{
public:
    explicit TableWidgetItem(const QString &text = QString());

    void setData(int role, const QVariant &value) override;

    // Whether typed text is a number the cell accepts.
    static bool isAcceptable(const QString &text);
};
