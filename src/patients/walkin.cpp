#include "patients/walkin.h"

#include "platform/compat/vbdates.h"
#include "platform/compat/vbnumbers.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/forms/clock.h"

namespace walkin {

QString nextAfter(const QString& lastopd, QString* digits) {
    const QString prefix = lastopd.left(1).trimmed();
    const double value = compat::val(lastopd.mid(1)) + 1;
    const QString number = compat::formatNumber(value, QStringLiteral("0"));
    if (digits)
        *digits = number;
    return prefix + number;
}

QString GetNextWalkInNumber(db::Connection& c) {
    for (;;) {
        // lastopd is part of the key, so an update finds no row when another workstation has drawn since.
        db::Recordset counter = c.openUpdatable(QStringLiteral("SELECT * FROM PATIENT_DATA..tbLastWalkInNum"), {},
                                                QStringLiteral("PATIENT_DATA..tbLastWalkInNum"),
                                                {QStringLiteral("ID"), QStringLiteral("lastopd")});
        if (counter.eof())
            throw db::DbError(QStringLiteral("The walk-in counter has no row."));
        QString digits;
        const QString number = nextAfter(counter.text(QStringLiteral("lastopd")), &digits);
        counter.setValue(QStringLiteral("lastopd"), number);
        counter.setValue(QStringLiteral("transnum"), digits);
        counter.update();
        // The register is keyed by the whole number (W124), not by its digits.
        const int held =
            c.scalar(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbCashPatient WHERE Hospnum = ?"), {number})
                .toInt();
        if (held == 0)
            return number;
    }
}

QString registerPatient(db::Connection& c, const QString& procedure, const Patient& p) {
    db::Transaction tx(c);
    const QString number = GetNextWalkInNumber(c);
    // The number was drawn free inside this transaction, so the register row is always a new patient's
    // ('0'); another patient's record is never sent as an update.
    c.call(procedure, {QStringLiteral("0"), number, p.lastName, p.firstName, p.middleName, p.houseStreet, p.barangay,
                       p.zipCode, p.sex, p.birthDate, p.civilStatus, p.age});
    tx.commit();
    return number;
}

int ageInYears(const QDate& birth) {
    return compat::ageInYears(birth, Clock::today());
}

int ageInYears(const QString& dateText) {
    const auto d = compat::parseDateTime(dateText);
    return d ? ageInYears(d->date()) : 0;
}

} // namespace walkin
