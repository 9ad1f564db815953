/*
 * Makes a test hospital look like one of an older schema and runs a separate upgrading program
 * that halts inside one step. makeOlder drops the listed indexes and writes the older version:
 * into public.pulmo_schema on the server, or into SQLite's user_version. PausedUpgrade starts the
 * program with merged output and reads it line by line until an "at step N:" line shows, the
 * minute runs out, or the program ends. goOn then releases the program and waits for it to finish,
 * while kill ends it inside the step; all output read along the way feeds output().
 */
#include "support/upgrading.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QRegularExpression>

namespace testsupport {

void makeOlder(db::Connection& c, int version, const QStringList& indexes) {
    // Any engine other than SQLite is treated as the server, which is then queried through
    // pg_indexes.
    const bool server = c.dialect().engine() != db::Engine::Sqlite;
    for (const QString& index : indexes) {
        if (!server) {
            c.executeScript(QStringLiteral("DROP INDEX %1").arg(index), db::Connection::Translation::None);
            continue;
        }
        // The server keeps an index in its table's schema, by its name in lower case.
        const QString schema = c.scalar(QStringLiteral("SELECT schemaname FROM pg_indexes WHERE indexname = ?"),
                                        {index.toLower()})
                                   .toString();
        // The name is lowered for both the lookup and the drop, so an index written in mixed case
        // still matches.
        c.executeScript(QStringLiteral("DROP INDEX %1.%2").arg(schema, index.toLower()),
                        db::Connection::Translation::None);
    }
    if (server)
        c.execute(QStringLiteral("UPDATE public.pulmo_schema SET version = ?"), {version});
    else
        c.executeScript(QStringLiteral("PRAGMA user_version = %1").arg(version), db::Connection::Translation::None);
}

PausedUpgrade::PausedUpgrade(const QString& location, int step) {
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.start(QStringLiteral(PULMO_UPGRADING_PROGRAM), {location, QString::number(step)});
    const QDeadlineTimer deadline(60000);
    // The text after the colon becomes status(); the number in the line is not checked against
    // `step`.
    static const QRegularExpression at(QStringLiteral("^at step \\d+: (.*)$"));
    while (!m_atStep && !deadline.hasExpired() && m_process.state() != QProcess::NotRunning) {
        // With no whole line buffered, wait for more data for what remains of the minute, kept at
        // least 1 ms.
        if (!m_process.canReadLine() && !m_process.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime()))))
            continue;
        while (m_process.canReadLine()) {
            const QString line = QString::fromUtf8(m_process.readLine()).trimmed();
            m_output += line + u'\n';
            if (const auto m = at.match(line); m.hasMatch()) {
                m_atStep = true;
                m_status = m.captured(1);
            }
        }
    }
}

PausedUpgrade::~PausedUpgrade() {
    if (m_process.state() != QProcess::NotRunning)
        kill();
}

bool PausedUpgrade::goOn() {
    m_process.write("go\n");
    // Closing the write channel after "go" also gives the program the end of its input.
    m_process.closeWriteChannel();
    m_process.waitForFinished(120000);
    m_output += QString::fromUtf8(m_process.readAll());
    // Success needs a normal exit with code 0 and "upgraded" anywhere in all the output read,
    // including the lines before the pause.
    return m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0 &&
           m_output.contains(QStringLiteral("upgraded"));
}

void PausedUpgrade::kill() {
    m_process.kill();
    m_process.waitForFinished(30000);
    m_output += QString::fromUtf8(m_process.readAll());
}

} // namespace testsupport
