#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>

// Text rules of the old runtime: single-byte character codes and the key filters of the windows.
namespace compat {

// Single-byte (Windows-1252) code of a character; characters outside the code page give '?' (63).
int asc(QChar c);

// Character of a single-byte (Windows-1252) code 0..255.
QChar chr(int code);

// A whole text in Windows-1252 bytes, and back.
QByteArray toCp1252(const QString& text);
QString fromCp1252(const QByteArray& bytes);

// The key filter most windows run on typed letters: a to z become upper case, every other key is kept.
QChar upperKey(QChar typed);

// Left$/Right$/Mid$ that never fail on short texts (Mid is 1-based, as the old runtime counted).
QString left(const QString& text, int n);
QString right(const QString& text, int n);
QString mid(const QString& text, int start, int length = -1);

// The first letter of every word in capitals, the rest small ("LIST of medicines" gives "List Of Medicines").
QString properCase(const QString& text);

} // namespace compat
