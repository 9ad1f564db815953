/*
 * Decision logic for the result window switch. Site codes map to a window of the site's own or to
 * a blood-gas window. Form types are tested after trimming. decide combines these with the entry
 * form and the rows read, and returns a Decision. The refusal texts name the form type, or say
 * that it has none.
 */
#include "results/resultswitchrules.h"

namespace ResultWindowSwitch {

ResultWindow siteWindow(const QString& clientName) {
    if (clientName == u"QVLB")
        return ResultWindow::ResultQVLB;
    if (clientName == u"GLIBOX" || clientName == u"TERVAN")
        return ResultWindow::ABGResult;
    return ResultWindow::None;
}

ResultWindow bloodGasWindow(const QString& clientName) {
    if (clientName == u"ZOB")
        return ResultWindow::ResultVer1;
    if (clientName == u"NOREB")
        return ResultWindow::ResultVer2;
    if (clientName == u"PNLVZ")
        return ResultWindow::ResultPNLVZ;
    // Any unlisted client name, an empty one too, gets ResultVer3.
    return ResultWindow::ResultVer3;
}

bool isBloodGas(const QString& formtype) {
    return formtype.trimmed() == u"A";
}

bool isPeakFlow(const QString& formtype) {
    return formtype.trimmed() == u"P";
}

namespace {
QString examKind(const QString& formtype) {
    // For example, formtype " P " gives: of form type "P". A form type of blanks only gives:
    // without a form type.
    return formtype.trimmed().isEmpty() ? QStringLiteral("without a form type")
                                        : QStringLiteral("of form type \"%1\"").arg(formtype.trimmed());
}
} // namespace

QString noWindowText(const QString& formtype) {
    return QStringLiteral("This saved result cannot be opened here: there is no result window for exams %1.")
        .arg(examKind(formtype));
}

QString noEntryWindowText(const QString& formtype) {
    return QStringLiteral("A result for this request cannot be entered here: there is no result window for exams %1.")
        .arg(examKind(formtype));
}

bool showRecord(ResultWindow window, Form form) {
    return form == Form::Inquiry || window == ResultWindow::ResultPNLVZ;
}

Decision decide(Form form, const QString& clientName, const std::optional<SourceRow>& logBook,
                const std::optional<SourceRow>& request) {
    Decision d;
    const ResultWindow site = siteWindow(clientName);
    if (site != ResultWindow::None) {
        // From the inquiry, the log-book row is used when it was found, else the request row. From
        // the work list the log book is ignored even when one is passed.
        const std::optional<SourceRow>& source = form == Form::Inquiry && logBook ? logBook : request;
        if (!source) {
            d.noDataFound = true;
            return d;
        }
        d.window = site;
        d.source = *source;
        d.showRecord = showRecord(site, form);
        return d;
    }
    // Sites without a window of their own use only the request row, so a missing request is "No
    // data found." whatever the log book holds.
    if (!request) {
        d.noDataFound = true;
        return d;
    }
    if (!isBloodGas(request->Formtype)) {
        // A saved result the inquiry lists opens in its window or says why it cannot.
        if (form == Form::Inquiry && isPeakFlow(request->Formtype)) {
            d.window = ResultWindow::ResultPeak;
            d.source = *request;
            d.showRecord = true;
        } else {
            // Every other form type gets the refusal text for its road, and no window is set.
            d.noWindow = form == Form::Inquiry ? noWindowText(request->Formtype) : noEntryWindowText(request->Formtype);
        }
        return d;
    }
    d.window = bloodGasWindow(clientName);
    d.source = *request;
    d.showRecord = showRecord(d.window, form);
    return d;
}

} // namespace ResultWindowSwitch
