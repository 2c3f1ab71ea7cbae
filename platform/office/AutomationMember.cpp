/*
 * Splits a caller's signature at the first "(", so "Cell (int, int)" gets the name "cell"; a null
 * signature gives an empty name.
 */
#include "platform/office/AutomationMember.h"

AutomationMember AutomationMember::parse(const char *signature)
{
    AutomationMember member;
    member.signature = QByteArray(signature ? signature : "");
    const int open = member.signature.indexOf('(');
    member.hasParameterList = open >= 0;
    member.name = (open >= 0 ? member.signature.left(open) : member.signature).trimmed().toLower();
    return member;
}
