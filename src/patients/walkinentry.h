#pragma once

#include "patients/walkin.h"

#include <QDialog>
#include <functional>
#include <optional>

class QLineEdit;
class QPushButton;
class WalkInAddress;
class WalkInNames;

namespace suite {
struct AddressRecord;
}
namespace Lunadrel {
class clsCodeSearch;
}

// What the two walk-in registration windows (frmAddWalkIn and the older frmPatients) share: the paid receipt
// an opener hands on, the shared name and address rows, the change rule of "Save" and the edited flag, the
// town look-up, and the registration itself. PatOrNum and PatAmount live as long as the window (an opener
// that sets them leaves them for later openings too); the edited flag starts clear at each opening.
class WalkInEntry : public QDialog {
    Q_OBJECT
public:
    void setPatOrNum(const QString& v) { m_patOrNum = v; }
    void setPatAmount(double v) { m_patAmount = v; }
    bool edited() const { return m_edited; }

protected:
    explicit WalkInEntry(QWidget* parent = nullptr);

    // After setupUi: the shared rows, the age box and the save button.
    void bindRows(WalkInNames* names, WalkInAddress* address, QLineEdit* age, QPushButton* save);
    // The boxes whose every change enables or disables "Save" and sets or clears the edited flag.
    void watchChanges(const QList<QLineEdit*>& boxes);
    void changed(const QString& text);
    // A fresh opening: the rows and the age box empty (the zip code too), "Save" as the window opens, the
    // edited flag clear.
    void clearEntry(bool saveEnabled);

    // The patient as the shared rows hold it: names, house, barangay, zip code and age.
    walkin::Patient patientInRows() const;
    // Registers the patient through the procedure and hands the number to the out-patient request window;
    // true when saved (the edited flag is then clear).
    bool registerPatient(const QString& procedure, const walkin::Patient& p);

    // The town list of the code search, filtered by `text`; on a pick the town row shows `shown` of the
    // picked record and keeps its zip code. True on a pick; `cancelled` tells a closed list. A look-up
    // does not start while another is open (leaving the town box while its list opens).
    bool lookUpTown(const QString& text, const std::function<QString(const suite::AddressRecord&)>& shown,
                    bool* cancelled = nullptr);
    // Runs a look-up of the code search, unless one is open already; its answer, or false.
    bool runLookUp(const std::function<bool(Lunadrel::clsCodeSearch&)>& lookUp);
    bool inLookUp() const { return m_inLookUp; }

    WalkInNames* m_names = nullptr;
    WalkInAddress* m_address = nullptr;
    QLineEdit* m_age = nullptr;
    QPushButton* m_save = nullptr;
    bool m_edited = false;

private:
    QString m_patOrNum;
    double m_patAmount = 0.0;
    bool m_inLookUp = false;
};
