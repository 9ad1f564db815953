#pragma once

#include "charging/chargesavequeries.h"
#include "common/approvalqueries.h"
#include "common/frmsearchqueries.h"
#include "startup/frmmainmenuqueries.h"
#include "startup/modmainqueries.h"

// The statements the benchmarks time at every size: each window's list and the procedures it calls. A
// window joins by adding its lists here.
namespace bench {

struct Listed {
    QString window;
    db::Queries statements;
    db::Queries procedures;
};

inline QList<Listed> listed() {
    return {
        {QStringLiteral("main window"), mainmenu::queries::all(), mainmenu::queries::procedures()},
        {QStringLiteral("start-up"), modMain::queries::all(), modMain::queries::procedures()},
        {QStringLiteral("code picker"), search::queries::all(), search::queries::procedures()},
        {QStringLiteral("approval prompts"), approval::queries::all(), {}},
        {QStringLiteral("charge save"), charging::savequeries::all(), charging::savequeries::procedures()},
    };
}

} // namespace bench
