/*
 * Judges typed text by its form first and then by its rounded value.
 */
#include "dialogs/RoundedInt16Validator.h"

#include "core/FykGlobals.h"

#include <QRegularExpression>

RoundedInt16Validator::RoundedInt16Validator(QObject *parent)
    : QValidator(parent)
{
}

QValidator::State RoundedInt16Validator::validate(QString &input, int &) const
{
    static const QRegularExpression decimal(QStringLiteral("^[+-]?[0-9]*\\.?[0-9]*$"));
    if (!decimal.match(input).hasMatch())
        return Invalid;
    bool ok = false;
    const double value = input.toDouble(&ok);
    if (!ok)
        return Intermediate;  // "", "-", "." on the way to a number
    // Halves go upward: -32768.5 becomes -32768 and passes, 32767.5 becomes 32768 and is refused.
    const int rounded = roundHalfUp(value);
    return rounded >= -32768 && rounded <= 32767 ? Acceptable : Invalid;
}
