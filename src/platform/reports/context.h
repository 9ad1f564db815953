#pragma once

#include <QString>
#include <functional>
#include <memory>

class QPrinter;

namespace db {
class Connection;
}

namespace reports {

class Report;

// What the program gives the report engine once, after log-in: its own connection (the reports' data
// sets run on it; the engine never sees a credential), the two heading texts, the hospital's name
// (Company) and address (Address1), and who is at the keyboard: asked each time a report is opened, so a
// report printed after an unlock names the user who unlocked.
struct Context {
    std::shared_ptr<db::Connection> connection;
    QString company;
    QString address1;
    std::function<QString()> userName = {};
};

void setContext(Context context);
const Context& context();

// The one open report. An open replaces it; the viewer's closing and a direct print release it.
std::shared_ptr<Report>& CurrentReport();

// The Reports folder: PULMO_REPORTS when set, else a Reports folder beside the executable, else the
// project's own Reports folder.
QString reportsFolder();
// The program's folder, the one holding Reports.
QString programFolder();
// A path as the windows build it ("<program folder>\Reports\ChargeSlipNew.rpt", or "\Reports\..." relative
// to the program's folder), with its separators and the case of its names matched to what is on disk.
// The path as given when nothing matches.
QString resolvePath(const QString& path);
// The full path of a report file of the Reports folder.
QString reportPath(const QString& fileName);

// Printer choice. With a dialog the user picks the printer, the pages of the `pageCount` to print (a range,
// the current page, their order, copies) and the paper (false when cancelled); the dialog opens on what the
// printer is set up with. Without one the default printer is used. Tests install a chooser that prints to a
// PDF file.
using PrinterChooser = std::function<bool(QPrinter& printer, bool withDialog)>;
void setPrinterChooser(PrinterChooser chooser);
bool choosePrinter(QPrinter& printer, bool withDialog, int pageCount = 0);

} // namespace reports
