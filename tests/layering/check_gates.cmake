cmake_minimum_required(VERSION 3.25)
# Every write of the program reaches the database through a gate entry of the rights table
# (src/common/actionrights.h): the gate hands out the action's transaction (a passage) after asking the
# action's right inside it, or at once for an action the table says asks none. Two things are checked:
#
# - A transaction is begun (db::Transaction) only by the gate itself, below the program in platform/ and
#   hospitaldb/, and by the few writers that are no action, each named below with the reason.
# - A write statement (an INSERT, an UPDATE or a DELETE, or a call of a procedure that the stand-in hospital
#   registers as one that writes), named in a statements header or written where it runs, is run on a
#   connection that a function takes from the session itself (the shared, the log-in's or the current user's)
#   only once that function holds a passage. A function that writes on a connection its caller hands it writes
#   inside its caller's passage. The few statements that are no action are named below with the reason.
#
# Run as: cmake -DSRC=<src folder> -P check_gates.cmake

if(NOT SRC)
    message(FATAL_ERROR "SRC is not set")
endif()

set(allowed
    # The gate: the passage holds the action's transaction.
    common/actionrights.h
    # The log-in rows of a take-over, the session's own bookkeeping.
    startup/modmain.cpp
    # The log-in's tries of a password, kept before anyone is logged in to ask a right of, and the same tries at
    # the approval prompts, which take a password under the log-in's rule and count.
    suite/currentuser.cpp
    # Counters and the charge-slip print table: parts that a save or print runs inside its passage (a nested
    # transaction is a save point of it) or that hold only a print job's own lines.
    charging/modstoredprocs.cpp
    charging/chargeslipprint.cpp)

# Statements that are no action of the rights table.
set(noAction
    # The session's own log-in row, opened at the start and closed at the end or at a take-over.
    UserLogin UserLoginUpdate
    # The click trail: what the user clicked, added to the open log-in row.
    TrailAppend
    # The rights check refreshes its work table before it reads a right.
    kSavedUserRights
    # A print job's own lines in the print work table, removed once its report holds them; the table is
    # emptied whole only inside a passage.
    kDumpChargeSlip kSaveSlipLine kSaveChargeSlip2 removeJob clearWorkTable advanceSlipCounter)

file(GLOB_RECURSE files "${SRC}/*.h" "${SRC}/*.cpp")
set(program "")
foreach(f IN LISTS files)
    file(RELATIVE_PATH rel "${SRC}" "${f}")
    if(NOT rel MATCHES "^(platform|hospitaldb)/")
        list(APPEND program "${f}")
    endif()
endforeach()

set(violations 0)

# Transactions begun outside the gate.
foreach(f IN LISTS program)
    file(RELATIVE_PATH rel "${SRC}" "${f}")
    if(rel IN_LIST allowed)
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

# The procedures that write, as the stand-in hospital registers them ({"DB..name", {counts}, Access::Writes,
# ...}), in capitals with their dots escaped.
file(GLOB registries "${SRC}/hospitaldb/*.cpp")
set(writers "")
foreach(f IN LISTS registries)
    file(READ "${f}" text)
    string(REGEX MATCHALL "{\"[A-Za-z_]+[.][.][A-Za-z_0-9]+\",[ \t\r\n]*{[^}]*},[ \t\r\n]*Access::Writes" rows "${text}")
    foreach(row IN LISTS rows)
        string(REGEX REPLACE "^{\"([^\"]+)\".*" "\\1" name "${row}")
        string(TOUPPER "${name}" name)
        string(REPLACE "." "[.]" name "${name}")
        list(APPEND writers "${name}")
    endforeach()
endforeach()
list(REMOVE_DUPLICATES writers)

# A write as a text of the program reads, in capitals: a statement's first words, or a writing procedure's name.
set(writeText "\"[ \t]*(INSERT[ \t]+INTO[ \t]|UPDATE[ \t]+[A-Z_0-9.]+([ \t]|\"|$)|DELETE[ \t]+(FROM[ \t]+)?[A-Z_0-9]+([.][.]|[ \t\"]|$))")
if(writers)
    list(JOIN writers "|" alternatives)
    string(APPEND writeText "|\"(${alternatives})[\" ]")
endif()

# The named write statements: a db::Query (or a function that makes one) or a QString constant whose text
# writes.
set(names "")
foreach(f IN LISTS program)
    file(READ "${f}" text)
    string(TOUPPER "${text}" upper)
    if(NOT upper MATCHES "${writeText}")
        continue()
    endif()
    string(REGEX MATCHALL "(db::Query[ \t]+[A-Za-z_][A-Za-z_0-9]*[ \t]*[{=(]|QString[ \t]+[A-Za-z_][A-Za-z_0-9]*[ \t]*[{=])[^;]*"
           definitions "${text}")
    foreach(d IN LISTS definitions)
        string(TOUPPER "${d}" du)
        if(du MATCHES "${writeText}")
            string(REGEX REPLACE "^(db::Query|QString)[ \t]+([A-Za-z_][A-Za-z_0-9]*).*" "\\2" name "${d}")
            if(NOT name IN_LIST noAction)
                list(APPEND names "${name}")
            endif()
        endif()
    endforeach()
endforeach()
list(REMOVE_DUPLICATES names)
set(named "^$")
if(names)
    list(JOIN names "|" alternatives)
    set(named "(queries::|(^|[^A-Za-z_0-9])q::)(${alternatives})([^A-Za-z_0-9]|$)")
endif()
set(sessionConnection "userConnection[(]|sharedConnection[(]|SharedConnection|LoginConnection|sqlconnection[(]")

# Each function (a block from its first line at the left margin to its closing brace there) that runs a write
# on a connection of the session before it holds a passage.
foreach(f IN LISTS program)
    file(RELATIVE_PATH rel "${SRC}" "${f}")
    if(rel IN_LIST allowed OR rel MATCHES "queries[.]h$")
        continue()
    endif()
    file(READ "${f}" text)
    string(TOUPPER "${text}" upper)
    if(NOT text MATCHES "${sessionConnection}" OR (NOT text MATCHES "${named}" AND NOT upper MATCHES "${writeText}"))
        continue()
    endif()
    # One list item a line: the list's own separators and brackets are kept out of the lines.
    string(REPLACE ";" "<semicolon>" text "${text}")
    string(REPLACE "[" "<bracket>" text "${text}")
    string(REPLACE "]" "</bracket>" text "${text}")
    string(REPLACE "\n" ";" lines "${text}")
    set(number 0)
    set(passage FALSE)
    set(session FALSE)
    set(writes "")
    foreach(line IN LISTS lines)
        math(EXPR number "${number} + 1")
        if(line MATCHES "^}")
            if(session)
                foreach(w IN LISTS writes)
                    string(REPLACE "<semicolon>" ";" w "${w}")
                    string(REPLACE "<bracket>" "[" w "${w}")
                    string(REPLACE "</bracket>" "]" w "${w}")
                    message(SEND_ERROR "${rel}: runs a write outside a gate entry, at line ${w}; a write reaches "
                                       "the database through its action's gate (common/actionrights.h)")
                    math(EXPR violations "${violations} + 1")
                endforeach()
            endif()
            set(passage FALSE)
            set(session FALSE)
            set(writes "")
            continue()
        endif()
        if(line MATCHES "^[ \t]*//")
            continue()
        endif()
        if(line MATCHES "Passage|[.]enter[(]")
            set(passage TRUE)
        endif()
        if(line MATCHES "${sessionConnection}")
            set(session TRUE)
        endif()
        string(TOUPPER "${line}" upperLine)
        if(NOT passage AND (line MATCHES "${named}" OR upperLine MATCHES "${writeText}"))
            string(STRIP "${line}" shown)
            list(APPEND writes "${number} (${shown})")
        endif()
    endforeach()
endforeach()

if(violations GREATER 0)
    message(FATAL_ERROR "${violations} transaction(s) begun or write(s) run outside a gate")
endif()
message(STATUS "every transaction and every write of the program's windows goes through a gate")
