#pragma once

#include "patients/walkin.h"

#include <QDate>
#include <QDateEdit>
#include <optional>

// A birth-date picker that may hold no date: the earliest date of its range stands for "no date" and
// shows blank.
class OptionalDateEdit : public QDateEdit {
    Q_OBJECT
public:
    explicit OptionalDateEdit(QWidget* parent = nullptr);
    bool hasDate() const { return date() != noDate(); }
    void clearDate() { setDate(noDate()); }
    static QDate noDate() { return QDate(1600, 12, 31); }
};

namespace walkin {

// Registers a walk-in through the register's procedure in one transaction (the wait cursor meanwhile)
// and hands the new number, with the paid receipt, to the out-patient request window as a cash-basis
// request. A failed save says "Data Not Successfully Saved!" and gives no number; nothing is kept.
std::optional<QString> registerAndHandOver(const QString& procedure, const Patient& p, const QString& orNum,
                                           double amount);

} // namespace walkin
