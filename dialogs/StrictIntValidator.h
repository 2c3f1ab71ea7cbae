#pragma once
// An integer validator that refuses every number outside its range while typing. QIntValidator
// lets some of them through as "intermediate" (32768 under a top of 32767, so that a minus
// can be typed last), and such a text would be stored wrapped in a 16-bit field. Numbers are
// read with the C locale's rules, without group separators, as QString::toInt reads them back.

#include <QIntValidator>

class StrictIntValidator : public QIntValidator
{
    Q_OBJECT
public:
    StrictIntValidator(int bottom, int top, QObject *parent = nullptr);

    State validate(QString &input, int &pos) const override;

    // The range of a signed 16-bit field.
    static StrictIntValidator *int16(QObject *parent);
};
