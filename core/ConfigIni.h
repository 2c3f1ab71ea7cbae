#pragma once
// The user settings file config.ini (INI format in UTF-8, a leading byte-order mark allowed,
// read through QSettings; written in QSettings' own form, whole, without the mark, through the
// program's checked write road). Every call opens the file afresh, so a value written anywhere
// is seen by the next read. Safe to call from any thread: each call uses its own QSettings
// object, and writes take turns.

#include <QString>
#include <QVariant>

#include <functional>

// Groups, keys and the defaults that readers pass.
namespace ConfigKey {
constexpr const char *GROUP_SETTING = "setting";
constexpr const char *LANG = "lang";                        // "zh_CN" or "en_US"
constexpr const char *TEST_UNIT = "testUnit";
constexpr const char *TEST_UNIT_LOCKED = "testUnitLocked";
constexpr const char *TEST_PERSON = "testPerson";
constexpr const char *TEST_PERSON_LOCKED = "testPersonLocked";
constexpr const char *TEST_DATE = "testDate";
constexpr const char *TEST_DATE_LOCKED = "testDateLocked";
constexpr const char *REPORT_TITLE = "reportTitle";
constexpr const char *REPORT_TITLE_LOCKED = "reportTitleLocked";
constexpr const char *TEST_METHOD = "testMethod";
constexpr const char *TEST_METHOD_LOCKED = "testMethodLocked";
constexpr const char *DEVICE_TYPE = "deviceType";
constexpr const char *DEVICE_TYPE_LOCKED = "deviceTypeLocked";

constexpr const char *GROUP_APP = "App";
constexpr const char *FILE_DIR = "fileDir";                 // last used directory

constexpr const char *GROUP_VIEW = "View";
constexpr const char *SHOW_FOCUS_WAVE = "showFocusWave";    // int 0 or 1

constexpr const char *LANG_ZH = "zh_CN";
constexpr const char *LANG_EN = "en_US";
constexpr const char *DEFAULT_LANG = LANG_ZH;
constexpr const char *DEFAULT_REPORT_TITLE = "Ultrasonic Drilling Hole (Trench) Testing Report";
constexpr const char *DEFAULT_TEST_METHOD = "Ultrasonic Method";
}

// The value of key in group for this run: one this run holds (below) before the stored one, or
// defaultValue when the key is absent (a key that is present with an empty value gives the empty
// value). A missing or unreadable file gives the default.
QVariant readConfig(const QString &group, const QString &key, const QVariant &defaultValue = QVariant());

// Stores value under key in group and writes the file to disk, together with every value this run
// could not store before. True only when the file was written. A value that could not be stored
// is logged with the cause, told (below), and holds for this run: every read returns it.
bool writeConfig(const QString &group, const QString &key, const QVariant &value);

// This run's value of group/key whatever config.ini holds or comes to hold (the language the
// program runs in, which another instance may store otherwise); a write of the key changes it.
void holdForThisRun(const QString &group, const QString &key, const QVariant &value);

// Told of the settings file's state for the user, on the writing thread after the log line:
// kept false when a value of group/key could not be stored and the user has not been told of
// that value yet; kept true when a write stored every value that was not kept before. An empty
// function tells nobody.
using ConfigWriteNotice = std::function<void(const QString &group, const QString &key, bool kept)>;
void setConfigWriteNotice(ConfigWriteNotice notice);
