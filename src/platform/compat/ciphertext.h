#pragma once

#include <QString>
#include <optional>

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

// True when the scramble carries every character of Text: each has a single-byte (Windows-1252) code
// other than 0. Any other character would scramble as "?" does ("пароль" as "??????"), and NUL as 255.
bool canScramble(const QString& text);

// Mode "E" scrambles Text, mode "D" restores it; any other mode gives "". Works on single-byte codes.
// Mode "E" gives "" for a text the scramble cannot carry, so that no two texts ever scramble alike;
// mode "D" gives "" for a text that is no scramble.
QString CipherText(const QString& mode, const QString& key, const QString& text, int seed);

// The same with the seed in force.
QString CipherText(const QString& mode, const QString& key, const QString& text);

// The text a mode "E" scramble was made from (the seed is its first pair), or no value when Scrambled is
// no scramble: fewer than two characters, an odd count, or a pair that is not two hexadecimal digits
// (the first may be a blank).
std::optional<QString> descramble(const QString& key, const QString& scrambled);

} // namespace modEncryption
