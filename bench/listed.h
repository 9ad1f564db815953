/*
 * Gathers each window's statement list and procedure list from that window's queries header into
 * one ordered list of labelled entries. A window with no procedures of its own gets an empty
 * procedure list, as the approval prompts and the in-patient list do.
 */
#pragma once

#include "charging/chargesavequeries.h"
#include "charging/frmlistofpackagequeries.h"
#include "charging/frmrequestqueries.h"
#include "common/approvalqueries.h"
#include "common/frmsearchqueries.h"
#include "outpatient/frmcommunicationqueries.h"
#include "outpatient/frmoutrequestqueries.h"
#include "patients/frmlistpatientqueries.h"
#include "results/frmresultentryqueries.h"
#include "results/resultinquiryqueries.h"
#include "startup/frmmainmenuqueries.h"
#include "startup/modmainqueries.h"

// The statements the benchmarks time at every size: each window's list and the procedures it calls. A
// window joins by adding its lists here.
namespace bench {

// One entry: the label of the window, then its statements and its procedures kept apart.
struct Listed {
    QString window;
    db::Queries statements;
    db::Queries procedures;
};

// Builds the list anew on each call. The entries come back in the order written below.
inline QList<Listed> listed() {
    // The work list as it opens without a name: every request awaiting a result.
    db::Queries workList = resultentry::queries::procedures();
    // Put ahead of the result entry's own procedures, with one empty string as its value list, so
    // the result work list's procedures open with this entry.
    workList.prepend({QStringLiteral("work list, every request"), resultentry::queries::ResultsByLastName, {QString()}});
    return {
        {QStringLiteral("main window"), mainmenu::queries::all(), mainmenu::queries::procedures()},
        {QStringLiteral("start-up"), modMain::queries::all(), modMain::queries::procedures()},
        {QStringLiteral("code picker"), search::queries::all(), search::queries::procedures()},
        {QStringLiteral("approval prompts"), approval::queries::all(), {}},
        {QStringLiteral("charge save"), charging::savequeries::all(), charging::savequeries::procedures()},
        {QStringLiteral("request window"), frmrequestqueries::all(), frmrequestqueries::procedures()},
        {QStringLiteral("package list"), frmlistofpackagequeries::all(), frmlistofpackagequeries::procedures()},
        {QStringLiteral("in-patient list"), listpatient::queries::all(), {}},
        {QStringLiteral("result work list"), resultentry::queries::all(), workList},
        {QStringLiteral("result inquiry"), resultinquiry::queries::all(), resultinquiry::queries::procedures()},
        {QStringLiteral("out-patient request window"), frmoutrequestqueries::all(), frmoutrequestqueries::procedures()},
        {QStringLiteral("nurse communications"), frmcommunicationqueries::all(), frmcommunicationqueries::procedures()},
    };
}

} // namespace bench
