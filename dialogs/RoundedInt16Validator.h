#pragma once
// Accepts a decimal number (with "." whatever the locale) whose value rounded with halves upward
// fits a signed 16-bit header field. A number that would not fit is refused while it is typed,
// so it can never be wrapped into a different value (whole numbers: StrictIntValidator).

#include <QValidator>

class RoundedInt16Validator : public QValidator
{
    Q_OBJECT
public:
    explicit RoundedInt16Validator(QObject *parent = nullptr);

    State validate(QString &input, int &pos) const override;
};
