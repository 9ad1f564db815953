#pragma once

// The server's client library (libpq), loaded when a server connection first needs it: a start on the
// embedded engine then never maps it nor the two dozen libraries it brings (Kerberos, LDAP, TLS). The
// program opens its server connections with it and sends every statement through this table, resolved
// once; Qt's PostgreSQL driver plugin is loaded only for a tool that asks for the driver's own connection
// (Connection::sqlDatabase).

#include <libpq-fe.h>

namespace db {

// The libpq functions the program calls itself, under their own names: pq().PQexec(...).
#define PULMO_PQ_FUNCTIONS(F)                                                                                          \
    F(PQconnectdbParams)                                                                                               \
    F(PQconnectStartParams)                                                                                            \
    F(PQconnectPoll)                                                                                                   \
    F(PQfinish)                                                                                                        \
    F(PQstatus)                                                                                                        \
    F(PQtransactionStatus)                                                                                             \
    F(PQsocket)                                                                                                        \
    F(PQconsumeInput)                                                                                                  \
    F(PQerrorMessage)                                                                                                  \
    F(PQexec)                                                                                                          \
    F(PQexecParams)                                                                                                    \
    F(PQprepare)                                                                                                       \
    F(PQexecPrepared)                                                                                                  \
    F(PQcmdTuples)                                                                                                     \
    F(PQresultErrorField)                                                                                              \
    F(PQunescapeBytea)                                                                                                 \
    F(PQfreemem)                                                                                                       \
    F(PQresultStatus)                                                                                                  \
    F(PQresultErrorMessage)                                                                                            \
    F(PQntuples)                                                                                                       \
    F(PQnfields)                                                                                                       \
    F(PQfname)                                                                                                         \
    F(PQftype)                                                                                                         \
    F(PQgetvalue)                                                                                                      \
    F(PQgetlength)                                                                                                     \
    F(PQgetisnull)                                                                                                     \
    F(PQclear)                                                                                                         \
    F(PQputCopyData)                                                                                                   \
    F(PQputCopyEnd)                                                                                                    \
    F(PQgetResult)                                                                                                     \
    F(PQsendQueryParams)                                                                                               \
    F(PQsendPrepare)                                                                                                   \
    F(PQsendQueryPrepared)                                                                                             \
    F(PQisBusy)                                                                                                        \
    F(PQgetCancel)                                                                                                     \
    F(PQcancel)                                                                                                        \
    F(PQfreeCancel)                                                                                                    \
    F(PQenterPipelineMode)                                                                                             \
    F(PQexitPipelineMode)                                                                                              \
    F(PQpipelineSync)                                                                                                  \
    F(PQsendFlushRequest)

struct PqLibrary {
#define PULMO_PQ_MEMBER(name) decltype(&::name) name = nullptr;
    PULMO_PQ_FUNCTIONS(PULMO_PQ_MEMBER)
#undef PULMO_PQ_MEMBER
};

// The table, the library loaded at the first call. Throws DbError when the library or one of its
// functions cannot be found (then no server connection could have been opened either).
const PqLibrary& pq();

// The library's file name as the dynamic loader knows it (its soname).
const char* pqLibraryName();

} // namespace db
