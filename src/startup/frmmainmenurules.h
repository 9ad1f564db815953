#pragma once

#include "common/commandrights.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariantList>
#include <optional>

// The main window's tables and the rules it applies, without widgets: the button bar's groups and items
// with their rights, the menus each site shows or hides, the blink colours and the report launches.
namespace mainmenu {

struct Item {
    QString caption;
    QString tip;
    // The guarded work the item runs, whose right it asks (commands::rightOf); none for the two items
    // of the last group, which ask no numbered right.
    std::optional<commands::Command> command;
};

struct Group {
    QString caption;
    int iconBase = 0;
    QList<Item> items;
};

// The five groups in order, with exactly the items each one shows.
const QList<Group>& groups();

// The menu items the site switches touch, in the order the switches run; applying them in order to the
// design visibility gives the site's menus.
QList<QPair<QString, bool>> siteSwitches(const QString& clientName);

// The design visibility of every menu item the switches touch.
QList<QPair<QString, bool>> designVisibility();

// A caption without the key it underlines ("Re&ports" is "Reports"); "&&" stays one "&".
QString withoutKey(const QString& caption);
// The letter a caption underlines, upper-cased ("Re&ports": P); none when it underlines none.
QChar keyOf(const QString& caption);

// True at the sites that show their own background instead of the logo box.
bool isGreenSite(const QString& clientName);

// Whether a character announces again: only when it has finished the last announcement or the count it
// announces has changed, so its queue never grows by a script a poll.
bool shouldAnnounce(bool busy, int count, int lastCount);

// One step (0 to 11) of the pending-request blink.
QColor blinkColour(int step);

// A report to open and show, as the launchers hand it to the report engine.
struct ReportLaunch {
    QString reportFile; // as the program names it, e.g. "\\Reports\\GrandCensus.RPT"
    QString database = QStringLiteral("CLINICAL_AREA");
    QVariantList parameters;
    QString title;
    bool groupTree = false;
    bool printDirectly = false;
    // A census refreshes its data on the server first: the procedure and its values.
    QString refreshProcedure;
    QVariantList refreshParameters;
    bool offerExport = false;
    // Points the report's tables at the database before logging them on.
    bool atDatabase = false;
};

// The census reports of the File Maintenance group, for today.
ReportLaunch censusByStation(const QDate& today);
ReportLaunch allPatientCensus(const QDate& today);

// The statistical report for the dates the date prompt left.
ReportLaunch statisticalReport(const QString& startDate, const QString& endDate, const QString& company);

// The transaction report for the values the options window left.
struct TransactionOptions {
    QString startDate;
    QString endDate;
    QString patientGroup;
    QString examCode;
    QString perExam;
};
ReportLaunch transactionReport(const TransactionOptions& options, const QString& clientName, const QString& company,
                               const QString& address);

} // namespace mainmenu
