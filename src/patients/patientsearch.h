#pragma once

#include "common/patientsearchproperties.h"
#include "common/sessiontrail.h"

#include "platform/db/recordset.h"

#include <memory>

namespace db {
class Connection;
}

// Finds a registered out-patient visit and refuses one the section may not charge (closed bill,
// personal account) unless it is a foundation patient. A caller makes a new object for every search.
class clsOutpatientSearch : public PatientSearchProperties {
public:
    // True when a visit was found and accepted; every refusal has been shown to the user by then.
    bool ValidatePatient(const QString& searchText);
    // True when the visit is marked as a foundation patient's.
    bool isVelantoPatient(const QString& idNum);
};

// Finds a regular patient (the master patient file) for the cash assessment.
class clsRegularPatientSearch : public PatientSearchProperties {
public:
    // Takes the current-user component's connection of this moment for the object's life.
    clsRegularPatientSearch();
    bool ValidatePatient(const QString& searchText, bool showPickList);

private:
    std::shared_ptr<db::Connection> m_connection;
};

// Finds one walk-in (cash) patient; with several or no matches offers the pick list when asked to. It is
// also a click-trail object, as the cash windows use it.
class clsCashPatientSearch : public PatientSearchProperties, public SessionTrailLog {
public:
    bool ValidatePatient(const QString& searchText, bool showPickList);
};

namespace patients {
// Fills the properties from a found row: the out-patient, regular and cash patient searches each take
// their own set of columns.
enum class FoundRow { OutPatient, Regular, Cash };
void fillProperties(PatientSearchProperties::Values& p, const db::Recordset& rs, FoundRow kind);
} // namespace patients
