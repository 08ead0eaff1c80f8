# Version resources for the Windows programs and libraries: the project's
# version (project(VERSION) is its one source), name and copyright, compiled
# by windres into each file, where Windows shows it in the file's properties.
# windres writes no time into its output, so rebuilds stay byte-identical.
set(QUILL_COPYRIGHT "Copyright (c) 2026 The quill developers. MIT License.")

# quill_add_version_resource(target "description"): gives an executable or a
# shared library its version resource. Call it after the target's PREFIX and
# SUFFIX are set: the resource names the file as built.
function(quill_add_version_resource target description)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
        set(QUILL_RC_FILE_TYPE VFT_APP)
        set(default_prefix "")
        set(default_suffix ${CMAKE_EXECUTABLE_SUFFIX})
    elseif(type STREQUAL "SHARED_LIBRARY")
        set(QUILL_RC_FILE_TYPE VFT_DLL)
        set(default_prefix ${CMAKE_SHARED_LIBRARY_PREFIX})
        set(default_suffix ${CMAKE_SHARED_LIBRARY_SUFFIX})
    else()
        message(FATAL_ERROR "quill_add_version_resource: ${target} is a ${type}")
    endif()
    get_target_property(prefix ${target} PREFIX)
    get_target_property(suffix ${target} SUFFIX)
    if(prefix STREQUAL "prefix-NOTFOUND")
        set(prefix ${default_prefix})
    endif()
    if(suffix STREQUAL "suffix-NOTFOUND")
        set(suffix ${default_suffix})
    endif()
    set(QUILL_RC_FILE_NAME ${prefix}${target}${suffix})
    set(QUILL_RC_INTERNAL_NAME ${target})
    set(QUILL_RC_DESCRIPTION "${description}")
    set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc)
    configure_file(${PROJECT_SOURCE_DIR}/cmake/version_resource.rc.in ${rc} @ONLY)
    target_sources(${target} PRIVATE ${rc})
endfunction()
