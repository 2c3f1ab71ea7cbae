#include "views/TableWidgetItem.h"

#include <QDebug>
#include <QRegExp>
#include <QRegExpValidator>

TableWidgetItem::TableWidgetItem(const QString &text)
    : QTableWidgetItem(text)
{
}

bool TableWidgetItem::isAcceptable(const QString &text)
{
    static const QRegExp pattern(QStringLiteral("[+-]?\\d*\\.?\\d+"), Qt::CaseSensitive, QRegExp::RegExp);
    QRegExpValidator validator(pattern);
    QString input = text;
    int pos = 0;
    return validator.validate(input, pos) == QValidator::Acceptable;
}

void TableWidgetItem::setData(int role, const QVariant &value)
{
    if (role == Qt::EditRole && !isAcceptable(value.toString())) {
        qDebug() << "输入出错!";
        return;
    }
    // The change this raises may rebuild the whole table, this item included: nothing of the
    // item is touched after the call.
    QTableWidgetItem::setData(role, value);
}
