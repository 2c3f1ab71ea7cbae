#pragma once
// Why a file cannot be opened, where the toolkit only says that it cannot: the opening road
// tells a user who may not read a file that, not that the file is damaged.

#include <QString>

namespace platform {

// Whether opening path for reading is refused for lack of permission.
bool readAccessDenied(const QString &path);
// Whether this user may create files in folder (by the folder's permissions, as the system
// checks them for this process; root may write anywhere).
bool canWriteIn(const QString &folder);

}
