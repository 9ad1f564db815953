#pragma once

#include <QString>
#include <QStringList>

// The hospital names its objects DATABASE..object or DATABASE.dbo.object, in any case. On the embedded
// SQLite backend the whole hospital is one file: an object of CLINICAL_AREA keeps its bare name, an object
// of any other hospital database takes the database as a prefix (PATIENT_DATA..tbHospitalInfo is
// PATIENT_DATA__tbHospitalInfo). A name without a database means CLINICAL_AREA.
namespace db::dialect {

// The hospital's databases, upper case.
const QStringList& hospitalDatabases();

struct ObjectName {
    QString database; // upper case, e.g. "PATIENT_DATA"
    QString object;   // as written, e.g. "tbHospitalInfo"
    // "PATIENT_DATA..TBHOSPITALINFO": the key under which procedures and functions are registered.
    QString key() const { return database + QStringLiteral("..") + object.toUpper(); }
};

// Splits "Clinical_Area..sp_x", "PATIENT_DATA.dbo.tb", "dbo.x" or "x".
ObjectName parseName(const QString& name);

// The backend's name for an object: "tbPulmoMaster", "PATIENT_DATA__tbHospitalInfo".
QString backendName(const QString& hospitalName);

// Rewrites every DATABASE..object and DATABASE.dbo.object of a statement (outside quoted literals and
// comments) to the backend's names. Nothing else in the statement changes.
QString translate(const QString& sql);

} // namespace db::dialect
