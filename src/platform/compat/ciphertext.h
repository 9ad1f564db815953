#pragma once

#include <QString>

// The hospital's password scrambling. The check procedures compare the scrambled form only, so every
// workstation must scramble exactly alike: the key and the seed are the hospital's settings.
namespace modEncryption {

struct CipherSettings {
    QString key = QStringLiteral("QUILLMANDERTY");
    int seed = 0x57; // any fixed value from 16 to 254
};

// The settings in force (the current-user component loads the hospital's values at log-in).
const CipherSettings& cipherSettings();
void setCipherSettings(const CipherSettings& settings);

// Mode "E" scrambles Text, mode "D" restores it; any other mode gives "". Works on single-byte codes.
QString CipherText(const QString& mode, const QString& key, const QString& text, int seed);

// The same with the seed in force.
QString CipherText(const QString& mode, const QString& key, const QString& text);

} // namespace modEncryption
