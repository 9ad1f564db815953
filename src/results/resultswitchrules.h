#pragma once

#include <QString>
#include <optional>

// The choice of result window for one request, by site and form type, without widgets.
namespace ResultWindowSwitch {

// Which road the switch runs: a new result from the work list, or a stored one from the inquiry.
enum class Form { ResultEntry, Inquiry };

enum class ResultWindow { None, ResultVer3, ResultVer1, ResultVer2, ResultQVLB, ABGResult, ResultPNLVZ, ResultPeak };

// The numbers a window is opened with, and the form type, as read from a request or log-book row (a null
// field reads "").
struct SourceRow {
    QString HospNum;
    QString IDNum;
    QString Requestnum;
    QString Formtype;
};

// The window of a site that has one of its own, whatever the form type (None for every other site). The
// site code is compared as a whole and exactly.
ResultWindow siteWindow(const QString& clientName);
// The window for an arterial blood gas request at a site without a window of its own.
ResultWindow bloodGasWindow(const QString& clientName);
// Form type "A" once its blanks are trimmed (a small a or an empty form type is not).
bool isBloodGas(const QString& formtype);
// Form type "P", a peak-flow measurement, once its blanks are trimmed.
bool isPeakFlow(const QString& formtype);
// What the inquiry says of a saved result whose exam has no result window.
QString noWindowText(const QString& formtype);
// What the work list says of a request whose exam has no result window to enter its result in.
QString noEntryWindowText(const QString& formtype);
// What the window's ShowRecord is: the stored result from the inquiry; a new result from the work list,
// except at site PNLVZ, whose window always opens with ShowRecord True.
bool showRecord(ResultWindow window, Form form);

// What the switch does: open one window with a source row, or tell the user that nothing was found.
struct Decision {
    ResultWindow window = ResultWindow::None;
    SourceRow source;
    bool showRecord = false;
    bool noDataFound = false;
    // No window shows the request's result (the inquiry) or enters it (the work list): the user is told so
    // with this text.
    QString noWindow;
};

// A site with a window of its own opens only that window: from the work list with the request row, from
// the inquiry with the log-book row or, lacking it, the saved request. Any other site opens the blood gas
// window for a request of form type "A"; for another form type the work list opens nothing and says that
// no window enters its result, and the inquiry opens a saved peak flow in the peak-flow window and says of
// any other saved result that it has no window. "No data found." is said once, when no row to open a window
// with was found.
Decision decide(Form form, const QString& clientName, const std::optional<SourceRow>& logBook,
                const std::optional<SourceRow>& request);

} // namespace ResultWindowSwitch
