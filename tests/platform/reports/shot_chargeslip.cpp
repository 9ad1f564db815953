// Not a test: prints the charge slip of a demo request to a PDF file for the documentation, as the
// request window's Save and Print does (the slip's lines written under a print job, then the report opened
// with its seven values and the job) and as the viewer's Print prints it to a file. Usage:
// shot_chargeslip <file.pdf>

#include "hospitaldb/hospitaldb.h"
#include "platform/reports/context.h"
#include "platform/reports/modmain.h"
#include "platform/reports/render.h"
#include "platform/reports/report.h"

#include <QApplication>
#include <QPrinter>
#include <QTemporaryDir>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2)
        qFatal("usage: shot_chargeslip <file.pdf>");
    QTemporaryDir dir;
    auto c = hospitaldb::openHospital(dir.path(), hospitaldb::NewHospital::WithDemoData);
    const QString slip = QStringLiteral("C1251PA");
    const db::Recordset lines = c->open(
        QStringLiteral("SELECT m.ItemID, COALESCE(e.KlvExam, o.OtherRevenue, i.ItemName, "
                       "d.LastName || ', ' || d.FirstName, m.ItemID) AS Description, m.Quantity, m.Amount, m.IDNum "
                       "FROM CLINICAL_AREA..tbPulmoMaster m "
                       "LEFT JOIN BUILD_FILE..tbcoKLVExam e ON e.KLVExamID = m.ItemID "
                       "LEFT JOIN BUILD_FILE..tbCoOtherRevenue o ON o.OtherRevenueID = m.ItemID "
                       "LEFT JOIN INVENTORY..tbInvMaster i ON i.ItemID = m.ItemID "
                       "LEFT JOIN BUILD_FILE..tbCoDoctor d ON d.DoctorID = m.ItemID "
                       "WHERE m.RefNum = ? ORDER BY m.RequestNum"),
        {slip});
    const QString job = QStringLiteral("SHOT");
    for (const QVariantList& r : lines.rows())
        c->call(QStringLiteral("CLINICAL_AREA..sp_PulmoSaveChargeSlip2"),
                {r[0], r[1], r[2], r[3], QStringLiteral("1001"), QString(), job});
    const db::Recordset hospital =
        c->open(QStringLiteral("SELECT Company, Address1 FROM PATIENT_DATA..tbHospitalInfo"));
    reports::setContext({c, hospital.text(0), hospital.text(1)});
    modMain::OpenReport(reports::reportPath(QStringLiteral("ChargeSlipNew.rpt")), QStringLiteral("CLINICAL_AREA"),
                        {hospital.text(0), hospital.text(1), QStringLiteral("DELA CRUZ, MARIA SANTOS"), slip,
                         lines.rows().value(0).value(4), QStringLiteral("PA"), QStringLiteral("ORIGINAL COPY"), job});
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromLocal8Bit(argv[1]));
    const reports::PagedReport pages(*reports::CurrentReport());
    reports::setUpPrinter(printer, pages);
    reports::printPages(pages, printer);
    reports::CurrentReport().reset();
    return 0;
}
