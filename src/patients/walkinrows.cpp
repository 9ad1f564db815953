/*
 * Builds the shared name and address rows from their designer forms and gives their boxes length
 * limits and key handling through one event filter per row widget. Each filter passes on anything
 * but a key press in a line edit. Enter moves focus forward, and other keys go to
 * formparts::upperCaseTyped. The address rows also tie the zip code to the town box.
 */
#include "patients/walkinrows.h"

#include "patients/formparts.h"
#include "platform/forms/boundary.h"
#include "platform/forms/entryguard.h"

#include "ui_walkinaddress.h"
#include "ui_walkinnames.h"

#include <QKeyEvent>

// Blank means no digit at all, so a box showing only separators or mask characters counts as
// blank.
bool OptionalDateEdit::isBlank() const {
    for (const QChar c : text())
        if (c.isDigit())
            return false;
    return true;
}

WalkInNames::WalkInNames(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::WalkInNames>()) {
    ui->setupUi(this);
    for (QLineEdit* box : boxes()) {
        box->installEventFilter(this);
        // No longer than the register's name columns, on either engine: refused whole, never cut.
        forms::guardEntry(box, kWalkInNameLength);
    }
}

WalkInNames::~WalkInNames() = default;

QLineEdit* WalkInNames::txtLastName() const {
    return ui->txtLastName;
}

QLineEdit* WalkInNames::txtFirstName() const {
    return ui->txtFirstName;
}

QLineEdit* WalkInNames::txtMiddleName() const {
    return ui->txtMiddleName;
}

QList<QLineEdit*> WalkInNames::boxes() const {
    return {ui->txtLastName, ui->txtFirstName, ui->txtMiddleName};
}

bool WalkInNames::eventFilter(QObject* watched, QEvent* event) {
    return forms::guardFilter([&] {
        auto* box = qobject_cast<QLineEdit*>(watched);
        // Returning false lets the event go on to the box unchanged.
        if (event->type() != QEvent::KeyPress || !box)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // The key is consumed only when focus could move on.
        if (formparts::isEnter(key))
            return focusNextPrevChild(true);
        return formparts::upperCaseTyped(box, key);
    });
}

WalkInAddress::WalkInAddress(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::WalkInAddress>()) {
    ui->setupUi(this);
    // The zip box is neither filtered nor limited; setTown fills it.
    for (QLineEdit* box : {ui->txtHouse, ui->txtBarangay, ui->txtTown}) {
        box->installEventFilter(this);
        forms::guardEntry(box, kWalkInAddressLength);
    }
    // A town typed over by hand is no longer the picked town: its zip code goes with it.
    forms::on(ui->txtTown, &QLineEdit::textEdited, this, [this] { ui->txtZipCode->clear(); });
}

WalkInAddress::~WalkInAddress() = default;

QLineEdit* WalkInAddress::txtHouse() const {
    return ui->txtHouse;
}

QLineEdit* WalkInAddress::txtBarangay() const {
    return ui->txtBarangay;
}

QLineEdit* WalkInAddress::txtZipCode() const {
    return ui->txtZipCode;
}

QPushButton* WalkInAddress::cmdTown() const {
    return ui->cmdTown;
}

QLineEdit* WalkInAddress::txtTown() const {
    return ui->txtTown;
}

void WalkInAddress::setTown(const QString& text, const QString& zipCode) {
    ui->txtTown->setText(text);
    ui->txtZipCode->setText(zipCode);
}

QString WalkInAddress::zipCode() const {
    return ui->txtZipCode->text();
}

bool WalkInAddress::eventFilter(QObject* watched, QEvent* event) {
    return forms::guardFilter([&] {
        auto* box = qobject_cast<QLineEdit*>(watched);
        if (event->type() != QEvent::KeyPress || !box)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // Enter in the town box is not turned into a move to the next field.
        if (box != ui->txtTown && formparts::isEnter(key))
            return focusNextPrevChild(true);
        return formparts::upperCaseTyped(box, key);
    });
}
