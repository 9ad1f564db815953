#pragma once

#include "charging/requestwindow.h"
#include "common/openers.h"

#include <memory>

namespace Ui {
class frmRequest;
}

// "Request Entry": one in-patient's charges. The patient's header from the admission, the requesting
// doctor, the lines of the item grid (exams, procedures, doctors' fees, medicines and supplies) priced by
// the charge engine, and the save as request rows and bill lines under a new charge slip, with or without
// printing the slip (the request window's shared steps, requestwindow.h).
//
// Three openers (openers::request()): the in-patient list's Process (modal; the grid starts empty), the
// in-patients with a paid assessment (cash basis, modal; the grid holds the paid lines) and the nurse
// communications (modeless; the grid holds the lines the nurse asked for).
class frmRequest : public charging::RequestWindow {
    Q_OBJECT
public:
    static frmRequest& instance();
    ~frmRequest() override;

    // Takes the opener's members and shows the window, modal (exec) or modeless (show). A window already
    // open keeps its request: it comes to the front and the new opening is refused with a message.
    void open(const openers::RequestMembers& members, openers::Showing showing);

    // Members set by the openers (each setter stores its value and does nothing else).
    void setPatientType(const QString& v) { m_patientType = v; }
    void setCashBasis(bool v) { m_cashBasis = v; }
    void setPatIdNum(const QString& v) { m_patIdNum = v; }
    void setCashOrNum(const QString& v) { m_cashOrNum = v; }
    void setCashPrice(double v) { m_cashPrice = v; }
    void setNurseCommnunication(bool v) { m_nurseCommnunication = v; }
    void setNursingRemarks(const QString& v) { m_nursingRemarks = v; }
    void setRequestingNurse(const QString& v) { m_requestingNurse = v; }
    void setRefNurseReq(const QString& v) { m_refNurseReq = v; }

    // What the window keeps besides the shared values (read by tests).
    QString AttendingDoctorCode() const { return m_attendingDoctorCode; }
    QString RoomClassLetter() const { return m_roomClassLetter; }

    // The fund-balance button is offered only while this run allows it (nothing in the program turns it on).
    static void setAllowCDF(bool allow);
    // Back to a fresh run: every member as when the window was first created (tests).
    void resetMembers();

private:
    frmRequest();

    // RequestWindow.
    charging::RequestControls setUpForm(QWidget* form) override;
    QString trailName() const override { return QStringLiteral("Request Entry Form"); }
    QString openFor() const override { return QStringLiteral("admission ") + m_patIdNum; }
    void loadHeader() override;
    QString nurseRequestPatient() const override { return m_patIdNum; }
    bool offersCDF() const override;
    void fillSaveInput(charging::ChargeSaveInput& in) const override;
    void receiptDoctor(const QString& doctorId, const QString& doctorName) override;
    void unloaded() override;
    // RequestGridHost.
    charging::RequestContext pricingContext() const override;

    QString m_patientType;
    QString m_patIdNum;
    QString m_attendingDoctorCode;
    QString m_roomClassLetter;

    std::unique_ptr<Ui::frmRequest> ui;
};
