#pragma once

#include "resultsfixture.h"
#include "results/frmresultentryqueries.h"
#include "results/resultswitch.h"

#include <QPlainTextEdit>

// What the site result window tests share: opening a request's window through the result switch (a new
// result from the work list, a stored one from the inquiry) and reading back what a save stored.
namespace siteresultstest {

using namespace resultstest;

// Opens the site's window for request `request` as the work list's Process (stored False) or the
// inquiry's View (stored True) does, and acts on it.
inline void throughSwitch(db::Connection& c, qint64 request, bool stored, const std::function<void(QWidget*)>& act) {
    forms::test::whenModalShown(act);
    if (stored)
        ResultWindowSwitch::runForInquiry(QString::number(request));
    else
        ResultWindowSwitch::runForResultEntry(c.open(resultentry::queries::RequestWithStatus.sql,
                                               {QString::number(request), QStringLiteral("X")}));
}

// Opens a window through its opener, for the patient H1 admitted as 4001.
inline void throughOpener(openers::Window<openers::ResultWindowMembers>& opener, qint64 request, bool stored,
                          const std::function<void(QWidget*)>& act) {
    forms::test::whenModalShown(act);
    opener.open({QStringLiteral("H1"), QStringLiteral("4001"), QString::number(request), stored});
}

inline QString entry(db::Connection& c, qint64 request, const QString& column) {
    return c
        .scalar(QStringLiteral("SELECT %1 FROM CLINICAL_AREA..tbPulmoResultEntry WHERE RequestNum = ?").arg(column),
                {request})
        .toString();
}

inline QString header(db::Connection& c, qint64 request, const QString& column) {
    return c.scalar(QStringLiteral("SELECT %1 FROM CLINICAL_AREA..tbPulmoResult WHERE RequestNum = ?").arg(column),
                    {request})
        .toString();
}

inline int headers(db::Connection& c, qint64 request) {
    return count(c, QStringLiteral("SELECT COUNT(*) FROM CLINICAL_AREA..tbPulmoResult WHERE RequestNum = ?"), {request});
}

inline QString nurseLogBook(db::Connection& c, qint64 request, const QString& column) {
    return c
        .scalar(QStringLiteral("SELECT %1 FROM STATION..tbNurseLogBook WHERE RequestNum = ?").arg(column),
                {QString::number(request)})
        .toString();
}

// Types into a text box after what it holds.
inline void typeText(QWidget* w, const QString& box, const QString& typed) {
    auto* edit = child<QPlainTextEdit>(w, box);
    edit->setFocus();
    QTest::keyClicks(edit, typed);
}

} // namespace siteresultstest
