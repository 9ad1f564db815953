#include "patients/walkinform.h"

OptionalDateEdit::OptionalDateEdit(QWidget* parent) : QDateEdit(parent) {
    setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    setDateRange(noDate(), QDate(9999, 12, 31));
    setSpecialValueText(QStringLiteral(" "));
    setCalendarPopup(true);
}
