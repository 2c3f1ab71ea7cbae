#pragma once
// A member as a caller names it to an automation object: "Cell(int, int)", "Range",
// "SaveAs (const QString&)". Servers match the name only, case-insensitively; the
// parameter list is the caller's description of its arguments and is not interpreted, so
// "Cell(int,int)", "Cell(int, int)" and "Cell(int,int )" are one member.

#include <QByteArray>

struct AutomationMember {
    QByteArray signature;           // as the caller wrote it
    QByteArray name;                // text before "(", trimmed, ASCII lower case
    bool hasParameterList = false;  // the signature has "(" ... ")"

    static AutomationMember parse(const char *signature);
    bool is(const char *lowerCaseName) const { return name == lowerCaseName; }
};
