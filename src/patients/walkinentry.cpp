/*
 * Holds the state the walk-in windows share and routes their save and town look-up through
 * walkin's registration and the session's code search. A window calls bindRows after setupUi and
 * before any other member, because the rest dereference the bound rows and button.
 */
#include "patients/walkinentry.h"

#include "common/sessionstate.h"
#include "patients/walkinrows.h"
#include "platform/forms/boundary.h"

#include <QLineEdit>
#include <QPushButton>

WalkInEntry::WalkInEntry(QWidget* parent) : QDialog(parent) {
    setModal(true);
}

void WalkInEntry::bindRows(WalkInNames* names, WalkInAddress* address, QLineEdit* age, QPushButton* save) {
    m_names = names;
    m_address = address;
    m_age = age;
    m_save = save;
}

void WalkInEntry::watchChanges(const QList<QLineEdit*>& boxes) {
    for (QLineEdit* box : boxes)
        forms::on(box, &QLineEdit::textChanged, this, &WalkInEntry::changed);
}

// Only the box just changed counts: emptying the middle name disables Save even though the last
// name is still filled.
void WalkInEntry::changed(const QString& text) {
    const bool filled = walkin::changeEnablesSave(text);
    m_save->setEnabled(filled);
    m_edited = filled;
}

void WalkInEntry::clearEntry(bool saveEnabled) {
    QList<QLineEdit*> boxes = m_names->boxes();
    boxes << m_age << m_address->txtHouse() << m_address->txtBarangay() << m_address->txtZipCode()
          << m_address->txtTown();
    for (QLineEdit* box : boxes) {
        // Blocked so that clearing does not run changed(); Save is then set as the caller asks.
        const QSignalBlocker block(box);
        box->clear();
    }
    m_save->setEnabled(saveEnabled);
    m_edited = false;
}

// Sex, birth date and civil status stay empty here for the window to fill.
walkin::Patient WalkInEntry::patientInRows() const {
    walkin::Patient p;
    p.lastName = m_names->txtLastName()->text();
    p.firstName = m_names->txtFirstName()->text();
    p.middleName = m_names->txtMiddleName()->text();
    p.houseStreet = m_address->txtHouse()->text();
    p.barangay = m_address->txtBarangay()->text();
    p.zipCode = m_address->zipCode();
    p.age = m_age->text();
    return p;
}

bool WalkInEntry::registerPatient(const QString& procedure, const walkin::Patient& p) {
    if (!walkin::registerAndHandOver(procedure, p, m_patOrNum, m_patAmount))
        return false;
    // Cleared only on a save; a failed one keeps the entry marked edited.
    m_edited = false;
    return true;
}

bool WalkInEntry::runLookUp(const std::function<bool(Lunadrel::clsCodeSearch&)>& lookUp) {
    if (m_inLookUp)
        return false;
    m_inLookUp = true;
    // Resets the flag on every way out of the look-up, a throw included.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{m_inLookUp};
    return lookUp(*session().CodeSearch);
}

bool WalkInEntry::lookUpTown(const QString& text, const std::function<QString(const suite::AddressRecord&)>& shown,
                             bool* cancelled) {
    return runLookUp([&](Lunadrel::clsCodeSearch& search) {
        QString criteria = text;
        const bool picked = search.SearchListing(criteria, suite::TownList);
        // Set whether or not a town was picked.
        if (cancelled)
            *cancelled = search.Cancelled;
        if (picked)
            m_address->setTown(shown(search.AddressRecord), search.AddressRecord.ResultCode);
        return picked;
    });
}
