#pragma once

#include "results/frmresultver3rules.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

// The rules of the result layouts, without widgets: what each layout's values statement carries, and the
// few checks and texts of their own.
namespace resultlayouts {

// The value boxes of each layout.
constexpr int kGenericValues = 11;
constexpr int kZobValues = 15;
constexpr int kNorebValues = 11;
constexpr int kNorebChecks = 5;

// One layout's values as its save sends them.
struct ValuesToSave {
    bool update = false; // the request already has a stored header: mode '1'
    QString requestNum;
    QString interpretation;
    QStringList values; // the value boxes in index order, as typed
    QList<bool> checks; // the oxygen-device boxes (site NOREB)
    QString diagnosis;  // (site NOREB)
    QString pulmonologist;
    QString user;
};

// The generic layout: mode, request number, interpretation, the 11 values, pulmonologist, user (16).
QVariantList genericEntryValues(const ValuesToSave& v);
// Site ZOB: mode, request number, interpretation, the 15 values,
// pulmonologist, user (20).
QVariantList zobEntryValues(const ValuesToSave& v);
// Site NOREB: mode, request number, interpretation, the 11 values, the check-state text, diagnosis,
// pulmonologist, user (18).
QVariantList norebEntryValues(const ValuesToSave& v);

// The peak-flow readings as their save sends them.
struct PeakToSave {
    bool update = false;
    QString requestNum;
    QDateTime resultDate;
    QStringList trials; // the three trials, as typed
    QString pulmonologist;
    QString user;
    QString height;
};
// Mode, request number (trimmed), the result date in the workstation's general date, the three trials,
// pulmonologist, user, height.
QVariantList peakValues(const PeakToSave& p);

// The doctor boxes' choice and the refusal of a typed name nobody answers to are the reference window's.
using resultver3::DoctorChoice;
using resultver3::doctorNotFoundText;
using resultver3::namesChosenDoctor;

// The guard of the windows that require a pulmonologist: the pulmonologist box, trimmed, must hold
// something (and name a doctor of the list: namesChosenDoctor, or a look-up of what was typed).
bool pulmonologistMissing(const QString& boxText);
QString pulmonologistMissingText();

// A save with no request found at load: nothing to store the result under.
QString noRequestText();

} // namespace resultlayouts
