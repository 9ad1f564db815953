/*
 * Takes a test's database away and brings it back on either engine. On the server engine it owns
 * an OwnServer that it stops and restarts; otherwise it switches the file layer's away flag. Every
 * status-line text is recorded for heard() and tries(). Once bringBackAtTry(n) is armed, the
 * listener brings the database back when the status names try n, then disarms.
 */
#include "support/outage.h"

#include "platform/forms/status.h"
#include "support/fileoutage.h"
#include "support/fixture.h"

namespace testsupport {

Outage::Outage() {
    if (Fixture::onServer())
        m_server = std::make_unique<OwnServer>();
    else
        fileoutage::install();
    forms::setStatusListener([this](const QString& text, int) {
        m_status << text;
        const int at = m_backAtTry;
        // A status that names try 3 of anything matches when at is 3, while "(try 30 of" does not,
        // because " of" must follow the number.
        if (at > 0 && text.contains(QStringLiteral("(try %1 of").arg(at))) {
            m_backAtTry = 0;
            bringBack();
        }
    });
}

Outage::~Outage() {
    // The listener is cleared first, so that the lambda holding this is not called once the
    // members are gone.
    forms::setStatusListener({});
    fileoutage::setAway(false);
}

void Outage::takeAway() {
    if (m_server)
        m_server->stop();
    else
        fileoutage::setAway(true);
}

void Outage::bringBack() {
    if (m_server) {
        if (!m_server->isRunning())
            m_server->start();
    } else {
        fileoutage::setAway(false);
    }
}

bool Outage::heard(const QString& words) const {
    for (const QString& s : m_status)
        if (s.contains(words))
            return true;
    return false;
}

int Outage::tries() const {
    int n = 0;
    for (const QString& s : m_status)
        n += s.contains(QStringLiteral("Opening it again (try")) ? 1 : 0;
    return n;
}

} // namespace testsupport
