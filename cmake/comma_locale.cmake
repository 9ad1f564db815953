cmake_minimum_required(VERSION 3.25)
# Makes the workstation locale LOCALE (a language_TERRITORY.CODESET name, here one that writes numbers with
# a decimal comma) under DIR, where the C library finds it through LOCPATH, and proves that it takes effect.
# Run as: cmake -DLOCALE=de_DE.UTF-8 -DDIR=<folder> -P comma_locale.cmake

if(NOT LOCALE OR NOT DIR)
    message(FATAL_ERROR "LOCALE and DIR must be set")
endif()

string(REGEX MATCH "^([^.]+)\\.(.+)$" parts "${LOCALE}")
set(source "${CMAKE_MATCH_1}")
set(charmap "${CMAKE_MATCH_2}")

find_program(LOCALEDEF localedef)
find_program(LOCALE_TOOL locale)
if(NOT LOCALEDEF OR NOT LOCALE_TOOL)
    message(FATAL_ERROR "localedef and locale are not installed: run scripts/setup.sh (Debian packages libc-bin "
                        "and locales).")
endif()

if(NOT EXISTS "${DIR}/${LOCALE}/LC_NUMERIC")
    file(MAKE_DIRECTORY "${DIR}")
    execute_process(COMMAND "${LOCALEDEF}" -i "${source}" -f "${charmap}" "${DIR}/${LOCALE}"
                    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    # localedef answers 1 for warnings it can live with; the check below decides.
    if(NOT rc EQUAL 0 AND NOT rc EQUAL 1)
        message(FATAL_ERROR "localedef could not make ${LOCALE} (exit ${rc}): ${err}\nIs the Debian package "
                            "'locales' installed (scripts/setup.sh installs it)?")
    endif()
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -E env "LOCPATH=${DIR}" "LC_ALL=${LOCALE}" "${LOCALE_TOOL}" -k decimal_point
                OUTPUT_VARIABLE shown ERROR_VARIABLE complaint)
if(NOT shown MATCHES "decimal_point=\",\"")
    message(FATAL_ERROR "The locale ${LOCALE} made under ${DIR} does not take effect (locale -k decimal_point "
                        "says: ${shown} ${complaint}). The tests of numbers under a comma-decimal workstation "
                        "cannot run.")
endif()
message(STATUS "${LOCALE} is ready under ${DIR}")
