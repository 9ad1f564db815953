#pragma once

#include "platform/forms/datebox.h"

#include <QDate>
#include <QList>
#include <QWidget>
#include <memory>

class QLineEdit;
class QPushButton;

namespace Ui {
class WalkInNames;
class WalkInAddress;
} // namespace Ui

// How much the walk-in register keeps of a name and of an address line: the boxes take no more, so that
// what is typed is stored whole on every engine.
constexpr int kWalkInNameLength = 50;
constexpr int kWalkInAddressLength = 100;

// The birth date box of the walk-in windows: mm/dd/yyyy digits kept as typed (forms::DateBox), blank while
// no birth date is given. A date that does not exist stays in it as typed, for the window to refuse.
class OptionalDateEdit : public forms::DateBox {
    Q_OBJECT
public:
    explicit OptionalDateEdit(QWidget* parent = nullptr) : forms::DateBox(parent) {}
    bool hasDate() const { return holdsDate(); }
    // Nothing typed in it.
    bool isBlank() const;
    void clearDate() { clear(); }
};

// The rows of a patient's names that the walk-in windows share: "Last Name", "First Name", "Middle Name".
// Typed letters go in upper case; Enter moves on to the next field.
class WalkInNames : public QWidget {
    Q_OBJECT
public:
    explicit WalkInNames(QWidget* parent = nullptr);
    ~WalkInNames() override;

    QLineEdit* txtLastName() const;
    QLineEdit* txtFirstName() const;
    QLineEdit* txtMiddleName() const;
    QList<QLineEdit*> boxes() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<Ui::WalkInNames> ui;
};

// The address rows of the two registration windows: "St./House No.", "Barangay" and "Town/Province" with
// the zip code, the "..." look-up button and the town. House and barangay take upper case and move on with
// Enter; the town takes upper case. A picked town brings its zip code, and only typing that changes the
// town's text clears it again. The older entry hides the zip box and keeps the picked code in it.
class WalkInAddress : public QWidget {
    Q_OBJECT
public:
    explicit WalkInAddress(QWidget* parent = nullptr);
    ~WalkInAddress() override;

    QLineEdit* txtHouse() const;
    QLineEdit* txtBarangay() const;
    QLineEdit* txtZipCode() const;
    QPushButton* cmdTown() const;
    QLineEdit* txtTown() const;

    // A picked town: its text as the window shows it and its zip code.
    void setTown(const QString& text, const QString& zipCode);
    QString zipCode() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<Ui::WalkInAddress> ui;
};
