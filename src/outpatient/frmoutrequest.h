#pragma once

#include "charging/requestwindow.h"
#include "common/openers.h"
#include "outpatient/frmoutrequestrules.h"

#include <functional>
#include <memory>
#include <optional>

namespace Ui {
class frmOutRequest;
}

// "OutPatient Request Entry": the charges of a patient who is not admitted, in one of three kinds of
// request: an out-patient visit, a cash-basis request (a walk-in or cash patient whose items were paid at
// the cashier: the paid lines are loaded by the receipt, and the save posts no bill), or a nurse request
// chosen in the nurse communications (the lines the nurse asked for are loaded, and the save closes the
// nurse's communication and log-book rows). Everything but the header, the members and the out-patient
// save's records is the request windows' shared work (requestwindow.h).
//
// Openers (openers::outRequest()): the main window's Charge Entry (modal), the in-patient list's walk-in
// Process (cash basis, modal), walk-in registration (sets the members, shows nothing), the older walk-in
// window (modeless) and the nurse communications (modeless).
//
// Each opening starts without the patient values of the last one (the visit's doctor, class and HMO flag,
// the nurse request numbers); what the openers set stays until the next opener sets its own.
class frmOutRequest : public charging::RequestWindow {
    Q_OBJECT
public:
    static frmOutRequest& instance();
    ~frmOutRequest() override;

    // Takes the opener's members and shows the window, modal (exec) or modeless (show). A window already
    // open keeps its request: it comes to the front and the new opening is refused with a message.
    void open(const openers::OutRequestMembers& members, openers::Showing showing);

    // Members set by the openers (each setter stores its value and does nothing else).
    void setIdNumber(const QString& v) { m_idNumber = v; }
    void setCashBasis(bool v) { m_cashBasis = v; }
    void setCashOrNum(const QString& v) { m_cashOrNum = v; }
    void setCashPrice(double v) { m_cashPrice = v; }
    void setNurseCommnunication(bool v) { m_nurseCommnunication = v; }
    void setShowListPatient(bool v) { m_showListPatient = v; }
    void setNursingRemarks(const QString& v) { m_nursingRemarks = v; }
    void setRequestingNurse(const QString& v) { m_requestingNurse = v; }
    void setRefNurseReq(const QString& v) { m_refNurseReq = v; }

    // What the window keeps besides the shared values (read by tests).
    QString VisitDoctorCode() const { return m_visitDoctorCode; }
    QString Class() const { return m_class; }
    QString IsHmo() const { return m_isHmo; }

    // A visit's header with its patient from the master file, the age computed from the birth date or,
    // with masterAge, as the master file gives it; nothing when there is no such visit.
    static std::optional<frmoutrequest::Header> visitWithPatient(const QString& idNumber, bool masterAge);
    // The header in a request window's boxes.
    static void showHeader(const charging::RequestControls& c, const frmoutrequest::Header& h);

    // The main window's pending-request character, which the window silences when it closes.
    static void setPendingAnnouncer(std::function<void()> stopAll);
    // Back to a fresh run: every member as when the window was first created (tests).
    void resetMembers();

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    frmOutRequest();
    void Form_Activate();

    // RequestWindow.
    charging::RequestControls setUpForm(QWidget* form) override;
    QString trailName() const override { return QStringLiteral("Out-Patient Request Entry Form"); }
    QString openFor() const override { return m_idNumber; }
    void loadHeader() override;
    QString nurseRequestPatient() const override { return m_idNumber; }
    bool offersCDF() const override { return true; }
    void fillSaveInput(charging::ChargeSaveInput& in) const override;
    void unloaded() override;
    void saveButtonDone(bool saved) override;
    // RequestGridHost.
    charging::RequestContext pricingContext() const override;

    QString m_idNumber;
    bool m_showListPatient = false;
    QString m_visitDoctorCode;
    QString m_class;
    QString m_isHmo;

    std::unique_ptr<Ui::frmOutRequest> ui;
};
