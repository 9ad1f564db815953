#pragma once

#include <QString>

// The members the patient windows set on the request windows before showing them. The request windows
// belong to the charging and out-patient parts of the program; until they are built, the values wait here
// and showing one says it is not available yet.
namespace patients {

// The in-patient request window (frmRequest).
struct RequestMembers {
    QString PatIdNum;
    bool CashBasis = false;
    QString PatientType;
    bool NurseCommnunication = false;
};

// The out-patient request window (frmOutRequest).
struct OutRequestMembers {
    QString IdNumber;
    QString CashOrNum;
    double CashPrice = 0.0;
    bool CashBasis = false;
    bool NurseCommnunication = false;
};

RequestMembers& frmRequest();
OutRequestMembers& frmOutRequest();

// Shows the window modally (or, for the older walk-in entry, without waiting).
void showRequestWindow();
void showOutRequestWindow();

// Windows of the cash part that the in-patient list's hidden buttons reach.
void showCashLinkList();
void showInPatientCashList(const QString& orNumber, double amount);

} // namespace patients
