cmake_minimum_required(VERSION 3.25)
# Every number the program reads or writes goes through platform/compat (vbnumbers.h, money.h), whatever
# LANG the workstation has. This check fails on a source under SRC that reads or writes numbers through the
# C library or the system locale instead: std::stod and its kin, strtod, atof, std::to_string, the printf
# and scanf families, QLocale() and QLocale::system(), and the locale-aware "%L" placeholders of arg().
# Run as: cmake -DSRC=<src folder> -P check_numbers.cmake

if(NOT SRC)
    message(FATAL_ERROR "SRC is not set")
endif()

set(forbidden
    "std::sto(d|f|ld|i|l|ll|ul|ull)[ \t]*\\("
    "[^A-Za-z_:.>]strto(d|f|ld|l|ll|ul|ull)[ \t]*\\("
    "[^A-Za-z_:.>]ato(f|i|l|ll)[ \t]*\\("
    "std::to_string[ \t]*\\("
    "[^A-Za-z_:.>]s?n?printf[ \t]*\\("
    "[^A-Za-z_:.>]s?scanf[ \t]*\\("
    "QLocale[ \t]*\\([ \t]*\\)"
    "QLocale::system[ \t]*\\("
    "%L[0-9]")

file(GLOB_RECURSE sources "${SRC}/*.cpp" "${SRC}/*.h")
set(found "")
string(JOIN "|" any ${forbidden})
foreach(f IN LISTS sources)
    # Most files name none of them: only those that do are read line by line.
    file(READ "${f}" content)
    if(NOT content MATCHES "${any}")
        continue()
    endif()
    file(STRINGS "${f}" lines)
    set(n 0)
    foreach(line IN LISTS lines)
        math(EXPR n "${n} + 1")
        # Comments may name what they avoid.
        string(REGEX REPLACE "//.*$" "" code "${line}")
        foreach(pattern IN LISTS forbidden)
            if(code MATCHES "${pattern}")
                file(RELATIVE_PATH rel "${SRC}" "${f}")
                string(APPEND found "\n  ${rel}:${n}: ${line}")
            endif()
        endforeach()
    endforeach()
endforeach()

if(found)
    message(FATAL_ERROR "Numbers read or written through the C library or the system locale (use "
                        "platform/compat/vbnumbers.h or money.h):${found}")
endif()
