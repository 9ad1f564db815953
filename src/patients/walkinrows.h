#pragma once

#include <QDate>
#include <QDateEdit>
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

// A birth-date picker that may hold no date: the earliest date of its range stands for "no date" and
// shows blank. Without a date, choosing one starts from today, not from that stand-in: the calendar opens
// at the current month, the arrow keys step to today, and typed digits fill today's date from its month.
class OptionalDateEdit : public QDateEdit {
    Q_OBJECT
public:
    explicit OptionalDateEdit(QWidget* parent = nullptr);
    bool hasDate() const { return date() != noDate(); }
    void clearDate() { setDate(noDate()); }
    static QDate noDate() { return QDate(1600, 12, 31); }

    void stepBy(int steps) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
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
