# pulmo_add_test(<name> [BOTH_ENGINES] SOURCES <files...> LIBS <targets...>)
# One Qt Test executable, registered with CTest, run offscreen with a fixed locale and time zone, and with
# passwords hashed at the lowest cost (the tests make hundreds of users; see hospitaldb/passwordhash.cpp).
# BOTH_ENGINES registers it a second time, <name>_postgresql, whose fixture databases live on the
# PostgreSQL server that PULMO_TEST_POSTGRES names (scripts/test.sh starts a throwaway one).
function(pulmo_add_test name)
    cmake_parse_arguments(T "BOTH_ENGINES" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE Qt6::Test pulmo_platform_formstest ${T_LIBS})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;LANG=C.UTF-8;TZ=UTC;PULMO_TEST_PASSWORD_COST=minimum;PULMO_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
        TIMEOUT 600)
    if(T_BOTH_ENGINES)
        add_test(NAME ${name}_postgresql COMMAND ${name})
        set_tests_properties(${name}_postgresql PROPERTIES
            ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;LANG=C.UTF-8;TZ=UTC;PULMO_TEST_PASSWORD_COST=minimum;PULMO_SOURCE_DIR=${PROJECT_SOURCE_DIR};PULMO_TEST_ENGINE=postgresql"
            TIMEOUT 600)
    endif()
endfunction()
