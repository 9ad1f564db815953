# What `cmake --install` puts under its prefix, and the Debian package made of it (cpack):
#
#   bin/pulmo, bin/pulmo-db        links to the programs in lib/pulmo, for the PATH
#   lib/pulmo/pulmo, pulmo-db      the programs
#   lib/pulmo/Reports/             the report files: the program looks for them in a Reports folder beside itself
#                                  (it follows the link in bin/ to the program's own folder)
#   lib/pulmo/lib/                 the project's shared libraries that a program does not hold itself
#                                  (found from the programs through their RPATH, $ORIGIN/lib)
#   share/applications/pulmo.desktop   the desktop menu's entry
#
# The log-in names the database tool beside the program (lib/pulmo/pulmo-db). The programs and libraries are
# the build's own, their RPATH set to the installed folders as they are installed. Only these are installed:
# the tests and benchmarks stay in the build folder.

set(PULMO_INSTALL_DIR lib/pulmo)

# The project's own shared libraries that <program> links, directly or through each other.
function(pulmo_own_libraries program out)
    get_target_property(pending ${program} LINK_LIBRARIES)
    set(own "")
    while(pending)
        list(POP_FRONT pending library)
        if(library MATCHES "^\\$<LINK_ONLY:(.*)>$")
            set(library "${CMAKE_MATCH_1}")
        endif()
        if(NOT TARGET ${library} OR library IN_LIST own)
            continue()
        endif()
        get_target_property(type ${library} TYPE)
        get_target_property(imported ${library} IMPORTED)
        if(type STREQUAL "SHARED_LIBRARY" AND NOT imported)
            list(APPEND own ${library})
            get_target_property(linked ${library} LINK_LIBRARIES)
            if(linked)
                list(APPEND pending ${linked})
            endif()
        endif()
    endwhile()
    set(${out} ${own} PARENT_SCOPE)
endfunction()

# Installs the programs, the libraries they need, the report files and the menu entry (call it once every
# target exists: after pulmo_link_program_whole, which leaves the program no library of its own).
function(pulmo_install)
    set(programs ${ARGN})
    set(libraries "")
    foreach(program IN LISTS programs)
        pulmo_own_libraries(${program} own)
        if(own)
            list(APPEND libraries ${own})
            set_target_properties(${program} PROPERTIES INSTALL_RPATH "$ORIGIN/lib")
        endif()
        install(TARGETS ${program} RUNTIME DESTINATION ${PULMO_INSTALL_DIR})
        install(CODE "
            file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin\")
            file(CREATE_LINK ../${PULMO_INSTALL_DIR}/$<TARGET_FILE_NAME:${program}>
                 \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin/$<TARGET_FILE_NAME:${program}>\" SYMBOLIC)")
    endforeach()
    list(REMOVE_DUPLICATES libraries)
    if(libraries)
        set_target_properties(${libraries} PROPERTIES INSTALL_RPATH "$ORIGIN")
        install(TARGETS ${libraries} LIBRARY DESTINATION ${PULMO_INSTALL_DIR}/lib NAMELINK_SKIP)
    endif()
    install(DIRECTORY ${PROJECT_SOURCE_DIR}/Reports DESTINATION ${PULMO_INSTALL_DIR})
    install(FILES ${PROJECT_SOURCE_DIR}/src/app/pulmo.desktop DESTINATION share/applications)
endfunction()

# `cmake --install` installs what is built and builds nothing: scripts/package.sh builds the two programs
# first, so a package does not wait for the tests and benchmarks to be built.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

# The package's version: the project's, and the moment of the commit it is built from, so that a package of a
# later commit installs over an earlier one (apt-get takes a package of the version installed for the same).
set(PULMO_PACKAGE_VERSION ${PROJECT_VERSION})
find_package(Git QUIET)
if(GIT_FOUND AND EXISTS ${PROJECT_SOURCE_DIR}/.git)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC
                            ${GIT_EXECUTABLE} -C ${PROJECT_SOURCE_DIR} log -1 --format=%cd --date=format-local:%Y%m%d%H%M%S
                    OUTPUT_VARIABLE _pulmo_commit_moment OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(_pulmo_commit_moment MATCHES "^[0-9]+$")
        set(PULMO_PACKAGE_VERSION ${PROJECT_VERSION}+git${_pulmo_commit_moment})
    endif()
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_VERSION ${PULMO_PACKAGE_VERSION})
set(CPACK_PACKAGE_NAME pulmo)
set(CPACK_PACKAGE_VENDOR "pulmo maintainers")
set(CPACK_PACKAGE_CONTACT "pulmo maintainers <maintainers@users.noreply.c-seed-19df38cb.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Respiratory-therapy section's charges, results and reports")
set(CPACK_PACKAGE_DESCRIPTION
    "The desktop program of a hospital's respiratory-therapy (pulmonary) section: charge slips, cash assessments, results, cancellations and the section's reports, on an embedded SQLite hospital file or a PostgreSQL server.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# The libraries the programs link are found by dpkg-shlibdeps; these are loaded while the program runs: Qt's
# platform plugins (the display), its database drivers (the hospital file, the server), the server's client
# library (opened by name, src/platform/db/pqlib.cpp), the spreadsheet library (the first export), the fonts
# the reports are drawn with and the fonts they fall back to for the scripts DejaVu lacks.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, libqt6sql6-sqlite, libqt6sql6-psql, libpq5, libxlsxwriter4, fonts-dejavu-core, fonts-noto-core, fonts-noto-cjk, fonts-noto-color-emoji")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "postgresql-15, sqlite3")
set(CPACK_OUTPUT_FILE_PREFIX ${PROJECT_BINARY_DIR}/package)
include(CPack)
