#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantList>

// The rules of the site result windows, without widgets: what each window's values statement carries,
// in the order its site's procedure stores it, and the windows' own texts.
namespace siteresults {

// The value boxes of each window.
constexpr int kFifteenValues = 15;
constexpr int kSampleValues = 9; // the sample-detail window's measured values (txtResult 0 to 8)
constexpr int kEightValues = 8;

// A time picker's value before anything set it (shown blank), and a picker's value as a values
// statement sends it: the workstation's general date, trimmed; empty for a time never set.
QDateTime unsetTime();
QString sentTime(const QDateTime& value);

// The values of a fifteen-value window as its save sends them.
struct FifteenToSave {
    bool update = false;
    QString requestNum;
    QStringList values; // txtEntry 0 to 14, as typed (hidden boxes included)
    QString pulmonologist;
    QString user;
};
// Mode, request number (trimmed), the fifteen values untrimmed, pulmonologist, user (19 values).
QVariantList fifteenValues(const FifteenToSave& v);
// The same followed by the collection time in the workstation's general date, trimmed (20 values).
QVariantList fifteenValuesWithCollection(const FifteenToSave& v, const QDateTime& collected);

// The sample-detail window's values.
struct SampleToSave {
    bool update = false;
    QString requestNum;
    QString sampleNum;
    QString accessionNum;
    QDateTime timeAnalysis;
    QDateTime timeDrawn;
    QString sampleType;
    QString temperature;
    QStringList results; // txtResult 0 to 8, as typed
    QString interpretation;
    QString fio2; // txtResult19
};
// Mode, then 27 values: request number (trimmed), sample number, accession number, the two times in the
// workstation's general date, sample type, temperature, results 0-3, two empty, results 4-8, seven empty,
// interpretation, FIO2.
QVariantList sampleValues(const SampleToSave& v);

// The eight-value window's values.
struct EightToSave {
    bool update = false;
    QString requestNum;
    QString interpretation;
    QStringList values; // txtResult 0 to 7, as typed
    QString pulmonologist;
    QString user;
};
// Mode, request number (trimmed), interpretation (trimmed), the eight values, twelve empty values,
// pulmonologist (trimmed), the saving user (trimmed): 25 values.
QVariantList eightValues(const EightToSave& v);

// The messages of the fifteen-value windows' pulmonologist guard: the window of site QVLB (and ZAQ) for both buttons; site PXN's Save and Print.
QString pulmonologistMissingText();
QString pxnSaveGuardText();
QString pxnPrintGuardText();

} // namespace siteresults
