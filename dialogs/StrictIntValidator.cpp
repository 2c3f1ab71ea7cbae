/*
 * Lets QIntValidator judge first and looks again only at its Intermediate answers, refusing those
 * that already read as a number out of range.
 */
#include "dialogs/StrictIntValidator.h"

#include <cstdint>
#include <limits>

StrictIntValidator::StrictIntValidator(int bottom, int top, QObject *parent)
    : QIntValidator(bottom, top, parent)
{
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    setLocale(c);
}

QValidator::State StrictIntValidator::validate(QString &input, int &pos) const
{
    const State state = QIntValidator::validate(input, pos);
    if (state != Intermediate)
        return state;
    // Empty text or a lone minus does not parse, so it stays Intermediate and typing can go on.
    bool ok = false;
    const qlonglong value = input.toLongLong(&ok);
    if (ok && (value < bottom() || value > top()))
        return Invalid;
    return state;
}

StrictIntValidator *StrictIntValidator::int16(QObject *parent)
{
    return new StrictIntValidator(std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max(), parent);
}
