#pragma once

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class QTimer;

namespace patients {
class MarkedRecordsetModel;
}

// "Patient List" of the nursing station: finds a current in-patient or out-patient visit by last name,
// hospital number or admission number and records the chosen patient's room class in ChosenRoomClass.
class frmSearchPatient : public QDialog {
    Q_OBJECT
public:
    static frmSearchPatient& instance();

    int exec() override;

    void SearchPatients();
    // A click on a list row (doubleClick: the double-click's closed-bill test first).
    void takePatient(int row, bool doubleClick);
    QTableView* MSHFlexList() const { return m_list; }
    int markedRow() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    frmSearchPatient();
    void hoverCategory(int index);

    QRadioButton* m_optPatientType[2] = {};
    QLineEdit* m_txtSearch[3] = {};
    QPushButton* m_command1 = nullptr;
    QTableView* m_list = nullptr;
    patients::MarkedRecordsetModel* m_model = nullptr;
    QGroupBox* m_frame3 = nullptr;
    QLabel* m_label7[3] = {};
    QLabel* m_lblProcedures[3] = {};
    QLabel* m_image2 = nullptr;
    QLabel* m_picture2 = nullptr;
    QTimer* m_timer1 = nullptr;
    int m_frame = 0;
};
