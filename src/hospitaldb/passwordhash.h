#pragma once

#include <QString>
#include <cstddef>

// The check values of the hospital's user records: Argon2id strings made by libsodium, each holding its
// own salt and cost, over the password's UTF-8 text. Rows written before them hold the older form (a hex
// SHA-256 over a salt and the scrambled password), which a log-in rewrites.
namespace hospitaldb::passwords {

// The cost of a new check value: libsodium's interactive limits, or its minimum when the tests ask for it.
struct Cost {
    unsigned long long operations;
    std::size_t memory;
};
Cost currentCost();

// A new check value of the password, with a fresh salt. Throws db::DbError when libsodium cannot make one.
QString hash(const QString& password, const Cost& cost = currentCost());

// True for a check value of the Argon2id form (rather than the older form).
bool isStandardForm(const QString& stored);

// True when the password matches a check value of the Argon2id form.
bool verify(const QString& stored, const QString& password);

// True when a check value was made at another cost than the current one, so it is to be made again.
bool needsRehash(const QString& stored);

// True when a check value of the older form (salt and hex SHA-256) matches the scrambled password.
bool matchesOlderForm(const QString& salt, const QString& stored, const QString& scrambled);

} // namespace hospitaldb::passwords
