#pragma once

#include <QDate>
#include <QDateEdit>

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
