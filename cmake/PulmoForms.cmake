# pulmo_wrap_forms(<target>)
# Generates the form headers (ui_*.h) of the target's .ui files with one rule per form, where AUTOUIC put
# them (the target's autogen include folder, which AUTOMOC keeps on its include path). AUTOUIC made every
# form header hang on the target's moc step, which runs again whenever any source of the target changes, so
# Ninja compiled again every source that includes a form after any edit of the folder; now a source is
# compiled again only when its own form changes. Call it in the folder that adds the target.
function(pulmo_wrap_forms target)
    get_target_property(sources ${target} SOURCES)
    list(FILTER sources INCLUDE REGEX "\\.ui$")
    foreach(form IN LISTS sources)
        get_filename_component(name ${form} NAME_WE)
        get_filename_component(path ${form} ABSOLUTE)
        set(header ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/include/ui_${name}.h)
        add_custom_command(OUTPUT ${header}
            COMMAND Qt6::uic -o ${header} ${path}
            MAIN_DEPENDENCY ${path}
            COMMENT "Generating ui_${name}.h"
            VERBATIM)
        set_source_files_properties(${header} PROPERTIES SKIP_AUTOGEN ON)
        target_sources(${target} PRIVATE ${header})
    endforeach()
endfunction()
