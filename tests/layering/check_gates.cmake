cmake_minimum_required(VERSION 3.25)
# An action that writes the section's records, revokes one or prints with an audit row reaches the
# database only through its gate (src/common/actionrights.h), which hands out the transaction after asking
# the action's right inside it. So a transaction is begun (db::Transaction) only by the gate itself, below
# the program in platform/ and hospitaldb/, and by the few writers that are no action of the rights table,
# each named here with the reason. Run as: cmake -DSRC=<src folder> -P check_gates.cmake

if(NOT SRC)
    message(FATAL_ERROR "SRC is not set")
endif()

set(allowed
    # The gate: the passage holds the action's transaction.
    common/actionrights.h
    # The log-in rows of a take-over, the session's own bookkeeping.
    startup/modmain.cpp
    # Counters and the charge-slip print table: parts that a save or print runs inside its passage (a nested
    # transaction is a save point of it) or that hold only a print job's own lines.
    charging/modstoredprocs.cpp
    charging/chargeslipprint.cpp
    # Writers that ask no numbered right and write no audit or user-update row: a walk-in's registration,
    # the hidden charge-slip setting.
    patients/walkin.cpp
    chargeslips/frmchargeslipsetting.cpp)

file(GLOB_RECURSE files "${SRC}/*.h" "${SRC}/*.cpp")
set(violations 0)
foreach(f IN LISTS files)
    file(RELATIVE_PATH rel "${SRC}" "${f}")
    if(rel MATCHES "^(platform|hospitaldb)/" OR rel IN_LIST allowed)
        continue()
    endif()
    file(STRINGS "${f}" begun REGEX "db::Transaction[ \t]")
    foreach(line IN LISTS begun)
        string(STRIP "${line}" line)
        message(SEND_ERROR "${rel}: begins a transaction of its own (${line}); an action reaches the database "
                           "through its gate (common/actionrights.h)")
        math(EXPR violations "${violations} + 1")
    endforeach()
endforeach()
if(violations GREATER 0)
    message(FATAL_ERROR "${violations} transaction(s) begun outside the gate")
endif()
message(STATUS "every transaction of the program's windows is begun by the gate")
