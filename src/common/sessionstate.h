#pragma once

#include "platform/db/connection.h"
#include "suite/components.h"
#include "suite/currentuser.h"
#include "suite/druglist.h"

#include <QDateTime>
#include <QString>
#include <memory>

// The hospital's settings, read once at start-up from the two hospital-information rows. Only start-up
// writes them (AllowHMOSocializedPricing: re-read before each price look-up too); every window reads them.
struct HospitalSettings {
    // The hospital row.
    QString Company;
    QString Address1;
    QString Title;
    QString TinNo;
    QString MtsServerName;
    QString ClientName;
    bool IsAllowWalkInEntry = false;
    QString ServerDate; // the server's clock at start-up, in the workstation's general date form
    // The section's settings row.
    bool IsMarkup = false;
    bool IsVelanto = false;
    bool IsAllowValidate = false;
    bool IsAllowBonzi = false;
    bool IsAllowMarkup = false;
    double HolidayRate = 0.0; // a percent
    bool IsHolidayRate = false;
    bool IsInterNationalRate = false;
    bool IsAllowChargeCashBasis = false;
    bool isAllowERRate = false;
    bool isAllowICURate = false;
    bool isAllowHMORate = false;
    bool AllowZeroOnHand = false;
    bool IsAllowAssessmentRateG = false;
    bool AllowHMOSocializedPricing = false;
    bool IsAllowHMOPriceToAllPatients = false;
    bool IsCommunicationButtonEnable = false;
    bool IsAllowPostToCash = false;
    bool ActivatePNF = false;
    bool isForBIR = false;
    bool AllowHospitalASocializedPricing = false;
    bool AllowUnrestrictedValidation = false;
    // The pick lists' drug list by generic name (the hospital row; the main window's load makes the list).
    bool ByGeneric = false;
};

// The program-wide variables: the log-in, the shared connection, the suite components and the values that
// windows hand to each other. Each field has the writers its comment names.
struct SessionState {
    // Identity and connections (start-up).
    QString DeptRevenueID;                                    // "PA" (SetDepartment, start-up)
    QString DeptCode;                                         // "PA" (SetDepartment)
    std::shared_ptr<Tavrin_User::clsCurrentUser> CurrentUser; // start-up; replaced by the lock window's unlock
    QString EmployeeCode;                                     // start-up, once
    QString LoginTime;
    QString LoginActivity;
    std::shared_ptr<db::Connection> LoginConnection;
    std::shared_ptr<db::Connection> SharedConnection;

    // Suite components (start-up).
    std::shared_ptr<Pexdral::KeyPress> KeyPressHelper;
    std::shared_ptr<Orbisa::clsPatient> PatientObj;
    std::shared_ptr<Orbisa::clsAdmission> AdmissionObj;
    std::shared_ptr<Orbisa::clsPatientMaster> PatientMasterObj;
    std::shared_ptr<Quorvex::clsPatientSearch> PatientSearch;
    std::shared_ptr<Lunadrel::clsCodeSearch> CodeSearch;
    std::shared_ptr<Feyland::clsRadioSearch> RadioSearch;
    std::shared_ptr<Zembrak::clsDrug> DrugObj;
    // The drug list of the pick lists: by generic name or by brand (ByGeneric). The main window's load
    // creates and connects it; its unload releases it.
    std::shared_ptr<suite::DrugList> DrugList;

    // Values that windows hand to each other.
    bool CancelMode = false;
    QString ReportStartDate; // "CANCEL" when the date prompt was cancelled
    QString ReportEndDate;
    QString ReportPatientGroup;
    QString ReportExamCode;
    QString ReportPerExam;
    QString ReportTitle;
    QString ValidatedUserID;
    QString ValidatedUserName;
    bool IsHolidayToday = false;
    QString HolidayName;
    QString HolidayGreeting;
    QString StockCardRevenueCS;
    QString StockCardRevenuePH;
    QString MarkupAccountNum;
    double CompanyMarkup = 0.0;
    double OnHandQty = 0.0;
    QDateTime ServerDateValue;
    QString ChargeSlipNo;
    // The room-class letter of the patient last taken by the patient search window or the cash walk-in picker.
    QString ChosenRoomClass;
    // True once the user chose a row in the last showing of the out-patient display list.
    bool DisplaySelectionMade = false;
};

// The one settings record and the one session of this run.
const HospitalSettings& settings();
HospitalSettings& settingsForWriting(); // start-up's reader, the two re-reads, and tests
SessionState& session();

// The logged-in user's code and name as the current-user component holds them (the code start-up kept,
// and no name, before a log-in).
QString currentEmployeeCode();
QString currentEmployeeName();

// Clears both (tests start each case from a new run).
void resetSession();
