/*
 * Captions the shared fifteen-value grid for one site and names its own report and viewer title;
 * loading, saving and the pulmonologist guard come from FifteenValueWindow.
 */
#include "siteresults/frmresult_zaq.h"

frmResult_ZAQ::frmResult_ZAQ(const openers::ResultWindowMembers& members) : FifteenValueWindow(members) {
    // The last four boxes have no caption; they are shown and work like the others.
    const QStringList parameters{"FiO2", "RR", "Temp", "pH", "PCO2", "PO2", "HCO3", "B.E.", "O2 Sat.", "pO2 (A-a)",
                                 "pO2 (a/A)", "", "", "", ""};
    const QStringList ranges{"", "", "", "7.35-7.45", "35-45", "80-100", "22--26", "+/-2", "95%-100", "", "", "", "",
                             "", ""};
    // Captions are matched by row, so row 3 gets pH beside 7.35-7.45.
    for (int i = 0; i < parameters.size(); ++i)
        setCaptions(i, parameters[i], ranges[i]);
}

QString frmResult_ZAQ::reportPath() const {
    return QStringLiteral("\\Reports\\Pulmo_PrintResult_ZAQ.rpt");
}

QString frmResult_ZAQ::viewerTitle() const {
    return QStringLiteral("ABG Analysis");
}
