# pulmo_add_test(<name> [BOTH_ENGINES] [COMMA_LOCALE] SOURCES <files...> LIBS <targets...>)
# One Qt Test executable, registered with CTest, run offscreen with a fixed locale and time zone, and with
# passwords hashed at the lowest cost (the tests make hundreds of users; see hospitaldb/passwordhash.cpp).
# BOTH_ENGINES registers it a second time, <name>_postgresql, whose fixture databases live on the
# PostgreSQL server that PULMO_TEST_POSTGRES names (scripts/test.sh starts a throwaway one).
# COMMA_LOCALE registers every variant once more under a workstation locale that writes numbers with a
# decimal comma (de_DE.UTF-8), <name>_de_DE and <name>_postgresql_de_DE: money and prices must come out the
# same whatever LANG the workstation has.
set(PULMO_TEST_ENV "QT_QPA_PLATFORM=offscreen;TZ=UTC;PULMO_TEST_PASSWORD_COST=minimum;PULMO_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
set(PULMO_COMMA_LOCALE de_DE.UTF-8)
set(PULMO_LOCALE_DIR ${PROJECT_BINARY_DIR}/locales)

# The comma-decimal locale, compiled into the build folder (no system change, no root) before the tests
# that need it; they do not run when it cannot be made, and this test says why.
function(pulmo_comma_locale_fixture)
    if(TEST pulmo_comma_locale)
        return()
    endif()
    add_test(NAME pulmo_comma_locale
        COMMAND ${CMAKE_COMMAND} -DLOCALE=${PULMO_COMMA_LOCALE} -DDIR=${PULMO_LOCALE_DIR}
                -P ${PROJECT_SOURCE_DIR}/cmake/comma_locale.cmake)
    set_tests_properties(pulmo_comma_locale PROPERTIES FIXTURES_SETUP pulmo_comma_locale TIMEOUT 300)
endfunction()

function(pulmo_register_test test command env)
    add_test(NAME ${test} COMMAND ${command})
    set_tests_properties(${test} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 600)
endfunction()

function(pulmo_add_test name)
    cmake_parse_arguments(T "BOTH_ENGINES;COMMA_LOCALE" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${T_SOURCES} $<TARGET_OBJECTS:pulmo_platform_formstest_start>)
    target_link_libraries(${name} PRIVATE Qt6::Test pulmo_platform_formstest ${T_LIBS})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
    set(plain "${PULMO_TEST_ENV};LC_ALL=C.UTF-8;LANG=C.UTF-8")
    set(comma "${PULMO_TEST_ENV};LC_ALL=${PULMO_COMMA_LOCALE};LANG=${PULMO_COMMA_LOCALE};LOCPATH=${PULMO_LOCALE_DIR};PULMO_TEST_COMMA_LOCALE=1")
    set(postgresql "PULMO_TEST_ENGINE=postgresql")
    pulmo_register_test(${name} ${name} "${plain}")
    if(T_BOTH_ENGINES)
        pulmo_register_test(${name}_postgresql ${name} "${plain};${postgresql}")
    endif()
    if(T_COMMA_LOCALE)
        pulmo_comma_locale_fixture()
        pulmo_register_test(${name}_de_DE ${name} "${comma}")
        set_tests_properties(${name}_de_DE PROPERTIES FIXTURES_REQUIRED pulmo_comma_locale)
        if(T_BOTH_ENGINES)
            pulmo_register_test(${name}_postgresql_de_DE ${name} "${comma};${postgresql}")
            set_tests_properties(${name}_postgresql_de_DE PROPERTIES FIXTURES_REQUIRED pulmo_comma_locale)
        endif()
    endif()
endfunction()
