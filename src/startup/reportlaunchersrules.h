#pragma once

#include "common/commandrights.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

// The report launchers of the main window's menus, without widgets: which report each menu item opens at a
// site, with which values in which order, under which title, and which checks and offers come with it.
namespace launchers {

// Where a value handed to a report comes from.
enum class Source {
    Start,      // the start date the date prompt left, unchanged
    End,        // the end date the date prompt left, unchanged
    Company,    // the hospital's name
    Address1,   // the hospital's address
    User,       // the logged-in user's name, read when the launcher runs
    ClientName, // the site code
    Literal,    // the text given with it
};

struct Value {
    Source source;
    QString literal;
};

struct Launcher {
    QString control;         // the menu item that runs it
    // The command whose right is asked first: the one of the button-bar item that pops the item's menu up
    // (the "Reports" menu's items ask the monthly report's right, the statistical, audit and daily income
    // pop-ups' items theirs), so the menu bar and the pop-ups hold the same right back.
    commands::Command command = commands::Command::MonthlyReport;
    bool datePrompt = true;  // asks for the period first
    bool fileTest = false;   // says so when the report file is missing instead of opening it
    QString reportFile;      // relative to the program folder: "\\Reports\\..." as the launcher names it
    bool atDatabase = false; // points the report's tables at the database before logging them on
    QList<Value> values;
    bool offerExport = false;
    QString title; // the viewer's caption
};

// The launcher a menu item runs at the site; none for an item that opens no report.
std::optional<Launcher> launcherFor(const QString& control, const QString& clientName);

// Every menu item that launches a report.
QStringList launcherControls();

// What the values are taken from when a launcher runs.
struct Answers {
    QString start;
    QString end;
    QString company;
    QString address1;
    QString user;
    QString clientName;
};

// The values of the launcher, in its order.
QVariantList valuesFor(const Launcher& launcher, const Answers& answers);

// The database every launcher opens its report on.
QString reportDatabase();

// The refusal when the report file is missing, and its title (the program's title and version).
QString missingFileMessage(const QString& fullPath);
QString missingFileTitle(const QString& programTitle, const QString& version);

// Whether the site code names the site (the site rules compare it this way too).
bool isSite(const QString& clientName, const char* site);

// The period prompt of the monthly report: valid when the end is not after today and the start not after
// the end (the days compared, not the times).
bool isValidPeriod(const QDate& start, const QDate& end, const QDate& today);

} // namespace launchers
