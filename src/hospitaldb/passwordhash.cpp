#include "hospitaldb/passwordhash.h"

#include "platform/db/dberror.h"

#include <QCryptographicHash>
#include <sodium.h>

namespace hospitaldb::passwords {

namespace {

void ensureSodium() {
    // Safe to call again and from any thread; below 0 the library has no usable random source.
    if (sodium_init() < 0)
        throw db::DbError(QStringLiteral("The password library could not start."));
}

} // namespace

Cost currentCost() {
    // The test suites create hundreds of users; at the interactive cost (64 MiB and about a tenth of a
    // second each) they would spend minutes hashing on a small machine. The variable lowers only the cost
    // of values made from now on: every check still runs crypto_pwhash_str_verify with the cost the
    // stored value names, and a log-in without the variable makes a cheaper value again at full cost.
    if (qEnvironmentVariable("PULMO_TEST_PASSWORD_COST") == u"minimum")
        return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN};
    return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
}

QString hash(const QString& password, const Cost& cost) {
    ensureSodium();
    const QByteArray text = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, text.constData(), static_cast<unsigned long long>(text.size()), cost.operations,
                          cost.memory) != 0)
        throw db::DbError(QStringLiteral("The password could not be stored (not enough memory)."));
    return QString::fromLatin1(out);
}

bool isStandardForm(const QString& stored) {
    return stored.startsWith(QStringLiteral("$argon2id$"));
}

bool verify(const QString& stored, const QString& password) {
    if (!isStandardForm(stored))
        return false;
    ensureSodium();
    const QByteArray value = stored.toLatin1();
    const QByteArray text = password.toUtf8();
    return crypto_pwhash_str_verify(value.constData(), text.constData(),
                                    static_cast<unsigned long long>(text.size())) == 0;
}

bool needsRehash(const QString& stored) {
    ensureSodium();
    const QByteArray value = stored.toLatin1();
    const Cost cost = currentCost();
    return crypto_pwhash_str_needs_rehash(value.constData(), cost.operations, cost.memory) != 0;
}

bool matchesOlderForm(const QString& salt, const QString& stored, const QString& scrambled) {
    ensureSodium();
    const QByteArray expected = QByteArray::fromHex(stored.toLatin1());
    const QByteArray got = QCryptographicHash::hash((salt + scrambled).toUtf8(), QCryptographicHash::Sha256);
    // The length is no secret; the comparison takes the same time wherever the values differ.
    return expected.size() == got.size() && sodium_memcmp(expected.constData(), got.constData(), got.size()) == 0;
}

} // namespace hospitaldb::passwords
