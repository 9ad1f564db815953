#pragma once

#include "cashpatients/flexentrygrid.h"
#include "cashpatients/frmassessmentrules.h"

#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <memory>

class QVBoxLayout;

namespace rights {
class Gate;
}

namespace Ui {
class frmAssessment;
}

namespace suite {
class RecordsetModel;
}

// "Cash Assessment Entry": prices a statement (an assessment) for a patient who pays at the cashier before
// anything is charged: a walk-in, an out-patient, or an in-patient whose account is under cash basis. The
// patient is found by last name, the requesting doctor named, the lines typed in the item grid (exams,
// doctors' fees, medicines and supplies) and priced as each code is committed; Save stores the lines under a
// new assessment number, Print also prints the slip, and both close the window.
//
// One instance for the run: its controls are built afresh at each opening; the in-patient's room station
// and the holiday banner's position stay from one opening to the next.
class frmAssessment : public QDialog, private cashpatients::FlexEntryHost {
    Q_OBJECT
public:
    static frmAssessment& instance();
    ~frmAssessment() override;

    // The dispatcher's opening: a fresh form, shown modally.
    void open();

    // The station of a room, "" when the room is unknown or has none.
    QString Get_StationID(const QString& roomId) const;

    // What the in-patient cash picker writes into the window for a patient it accepted: the names, the
    // numbers, the room class and room, and (for an in-patient) the attending doctor as requesting doctor.
    struct PickedPatient {
        QString lastName, firstName, middleName;
        QString hospNum, idNum;
        QString roomClass, roomId;
        bool withDoctor = false;
        QString doctorId, doctor;
    };
    void takePickedPatient(const PickedPatient& p);

    // The grid's lines (rows 1 and up) and the item grid itself (tests read them).
    assessment::AssessmentLines lines() const;
    cashpatients::FlexEntryGrid* grid() const { return m_grid; }
    QString PatientStation() const { return m_patientStation; }

    // Handlers.
    void Form_Load();
    void txtSname_Enter();
    void txtSname_Edited();
    void cmdDoctor_Click();
    void txtDoctorID_Enter();
    void chkHoliday_Click();
    void chkStat_Click();
    void chkStatFee_Click();
    void grdMarkup_Click(const QModelIndex& index);
    void ToolbarButton1_Click();
    void Timer2_Timer();
    void Timer3_Timer();
    void cmdSave_Click();
    void cmdPrint_Click();
    void cmdClose_Click();

protected:
    void done(int r) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    frmAssessment();
    void buildForm();
    void wire();
    void InitAssessmentGrid();

    // The grid's keys (FlexEntryHost).
    void editorEnter() override;
    void editorFocused() override;
    bool cellEditable(int row, int col) const override;
    void comboKey(QKeyEvent* key) override;
    void comboTextChanged(const QString& text) override;
    void comboFocused() override;
    QString refusedKeyText(int col) const override;

    assessment::AssessmentLine line(int row) const;
    void setLine(int row, const assessment::AssessmentLine& line);
    void setLines(const assessment::AssessmentLines& lines);
    void focusGrid();
    void MoveToNextCell();
    void moveOn();
    void ComputeRowAmount();
    void ComputeGrossTotal();
    // True when every line shows the amount its cells make with the raises in force. Otherwise (a quantity
    // or an amount typed without Enter) the lines are priced on the screen, and Save and Print say so and
    // save nothing: what is saved is always what the screen showed.
    bool amountsShown();
    // The lines on the screen priced again for today when the day (and with it the holiday rate) changed
    // since they were priced. True when a line changed.
    bool followTheDay();
    // Save's check that the lines are priced for today: when they were not, they are now, it is said, and
    // nothing is saved.
    bool pricedForToday();
    void commitTypedAmount();
    bool typedNumberRefused(const std::optional<QString>& problem);
    void showTotal(const QString& text);

    // Look-ups and pricing (frmassessment_lines.cpp).
    void departmentCommit();
    bool ValidateRevenueRow(const QString& department);
    void DispatchItemCode(const QString& code, const QString& department);
    bool LookupAssessmentExam(const QString& code);
    double patientsExamPrice(const suite::KLVExamRecord& exam);
    void priceLinesForPatient();
    bool LookupReaderDoctor(const QString& code);
    bool LookupDrugOrSupply(const QString& code, const QString& location);
    void ApplyHolidayRate();
    void Get_Markup();
    // The boxes as they stand on every line that has an amount (and the type, when given).
    void writeSurcharge(const QString& type = {});
    // A look-up found the line's item: it is priced for it afresh.
    void priceFound(assessment::AssessmentLine& line, const QString& pricedBefore) const;

    // The patient searches.
    void SearchWalkInCashPatient();
    void SearchRegularOutPatient();
    void searchInPatient();
    void forgetPatientsDoctor();
    QString pricedPatient() const;

    // Save and print (frmassessment_save.cpp).
    bool entryChecksPass();
    enum class SaveOutcome { Saved, Refused };
    SaveOutcome SaveAssessment(const rights::Gate& gate, QString& number);
    void printSlip(const rights::Gate& gate, const QString& number);
    assessment::AssessmentHeader header() const;

    // Window-level values.
    bool m_socializedPricing = false;
    QString m_patientStation;
    // The doctor boxes hold the attending doctor that came with the picked patient (not one the user named).
    bool m_patientsDoctor = false;
    QString m_saveUser;
    qint16 m_bannerPos = 0;
    // Whether the day the lines were priced for was a holiday.
    bool m_pricedHoliday = false;
    // The surcharge or mark-up the lines' amounts carry.
    assessment::Raises m_raises;

    // The controls of this opening.
    QVBoxLayout* m_layout = nullptr;
    QPointer<QWidget> m_form;
    std::unique_ptr<Ui::frmAssessment> ui;
    QPointer<cashpatients::FlexEntryGrid> m_grid;
    QPointer<suite::RecordsetModel> m_markupModel;
    QPointer<QTimer> m_timer2;
    QPointer<QTimer> m_timer3;
    QList<QPointer<QWidget>> m_optType;
};
