#pragma once

#include "charging/requestsupport.h"
#include "outpatient/frmcommunication.h"
#include "outpatient/frmoutrequest.h"
#include "outpatient/windows.h"

// What the out-patient tests share: a logged-in demo session with the out-patient windows provided and back
// to a fresh run, the openers' members as each opener sets them, and opening the request window modally
// while a test acts on it.
namespace outpatienttest {

using chargingtest::countOf;
using chargingtest::rowsOf;
using requesttest::child;
using requesttest::grid;
using requesttest::lineAt;
using requesttest::text;

inline std::unique_ptr<testsupport::Fixture>
outPatientSession(const QDateTime& clock = testsupport::Fixture::demoMoment()) {
    auto fixture = requesttest::requestSession(clock);
    frmOutRequest::instance().resetMembers();
    outpatient::provideWindows();
    return fixture;
}

// Charge Entry: a visit.
inline openers::OutRequestMembers visit(const QString& idNumber) {
    openers::OutRequestMembers m;
    m.IdNumber = idNumber;
    m.ShowListPatient = true;
    return m;
}

// A walk-in or cash patient whose items were paid under the receipt.
inline openers::OutRequestMembers cashBasis(const QString& hospNum, const QString& orNumber, double amount) {
    openers::OutRequestMembers m;
    m.IdNumber = hospNum;
    m.CashBasis = true;
    m.CashOrNum = orNumber;
    m.CashPrice = amount;
    return m;
}

// The nurse communications' Choose on an out-patient row.
inline openers::OutRequestMembers nurseRequest(const QString& idNumber, const QString& reference) {
    openers::OutRequestMembers m;
    m.IdNumber = idNumber;
    m.NurseCommnunication = true;
    m.RequestingNurse = QStringLiteral("OPD NURSE R. TAN");
    m.NursingRemarks = QStringLiteral("PRE-EMPLOYMENT PFT");
    m.RefNurseReq = reference;
    return m;
}

// Opens the window modally for the members and runs `act` on it while it is shown; the window is closed
// afterwards when `act` left it open.
inline void withOutRequest(const openers::OutRequestMembers& members, const std::function<void(frmOutRequest&)>& act) {
    forms::test::whenModalShown([&](QWidget*) { act(frmOutRequest::instance()); });
    frmOutRequest::instance().open(members, openers::Showing::Modal);
}

} // namespace outpatienttest
