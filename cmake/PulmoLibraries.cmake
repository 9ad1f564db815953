# pulmo_shared_like_static(<dir>)
# Makes every shared library of <dir> and its subfolders build and link as a static one does, so that a build with
# shared libraries compiles and links what a build with static ones does:
# - what a library links PRIVATE is linked to its users too (CMake does so for a static library), so a
#   program that calls a function of a library it reaches through another one links either way;
# - a source compiles with the same command in both builds, so one compiler cache serves both: no
#   <target>_EXPORTS definition (nothing here uses one), and no second -fPIC beside the one Qt gives every
#   target that uses it (every library here does; one that did not would fail to link, not go wrong).
function(pulmo_shared_like_static dir)
    get_target_property(qt_options Qt6::Core INTERFACE_COMPILE_OPTIONS)
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(NOT type STREQUAL "SHARED_LIBRARY")
            continue()
        endif()
        set_target_properties(${target} PROPERTIES DEFINE_SYMBOL "")
        if("-fPIC" IN_LIST qt_options)
            set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
        endif()
        get_target_property(linked ${target} LINK_LIBRARIES)
        get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
        if(NOT interface)
            set(interface "")
        endif()
        foreach(library IN LISTS linked)
            if(library AND NOT library IN_LIST interface)
                set_property(TARGET ${target} APPEND PROPERTY INTERFACE_LINK_LIBRARIES "$<LINK_ONLY:${library}>")
            endif()
        endforeach()
    endforeach()
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(subdir IN LISTS subdirs)
        pulmo_shared_like_static(${subdir})
    endforeach()
endfunction()
