#pragma once

#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>
#include <QtGlobal>

namespace testsupport {

// While it lives, the program's Reports folder is an empty one: every report file is missing, as at a
// workstation whose Reports folder was not installed. The folder the run had before comes back after.
class EmptyReportsFolder {
public:
    EmptyReportsFolder() : m_had(qEnvironmentVariableIsSet("PULMO_REPORTS")), m_before(qgetenv("PULMO_REPORTS")) {
        QDir(m_program.path()).mkdir(QStringLiteral("Reports"));
        qputenv("PULMO_REPORTS", QDir(m_program.path()).filePath(QStringLiteral("Reports")).toUtf8());
    }
    ~EmptyReportsFolder() {
        if (m_had)
            qputenv("PULMO_REPORTS", m_before);
        else
            qunsetenv("PULMO_REPORTS");
    }
    EmptyReportsFolder(const EmptyReportsFolder&) = delete;
    EmptyReportsFolder& operator=(const EmptyReportsFolder&) = delete;

    bool isValid() const { return m_program.isValid(); }

private:
    QTemporaryDir m_program;
    bool m_had;
    QByteArray m_before;
};

} // namespace testsupport
