#pragma once

#include "patients/patientlist.h"

#include <memory>

class QLabel;
class QTableView;
class QTimer;

namespace Ui {
class frmSearchPatient;
}

namespace patients {
class MarkedRecordsetModel;
}

// "Patient List" of the nursing station: finds a current in-patient or out-patient visit by last name,
// hospital number or admission number and records the chosen patient's room class in ChosenRoomClass, the
// only state that outlives an opening; the list is searched afresh at each one.
class frmSearchPatient : public PatientListWindow {
    Q_OBJECT
public:
    static frmSearchPatient& instance();
    ~frmSearchPatient() override;

    int exec() override;

    void SearchPatients();
    // A click on a list row (doubleClick: the double-click's closed-bill test first).
    void takePatient(int row, bool doubleClick);
    QTableView* MSHFlexList() const;
    int markedRow() const;

protected:
    void gridChosen() override;
    bool watch(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    frmSearchPatient();
    void hoverCategory(int index);
    void underlineProcedure(int index);

    std::unique_ptr<Ui::frmSearchPatient> ui;
    patients::MarkedRecordsetModel* m_model = nullptr;
    QList<QLineEdit*> m_txtSearch;
    QList<QLabel*> m_label7;
    QList<QLabel*> m_lblProcedures;
    QLabel* m_image2 = nullptr;
    QTimer* m_timer1 = nullptr;
    int m_frame = 0;
};
