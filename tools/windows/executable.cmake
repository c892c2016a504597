# vella.exe: a Windows program without a console window of its own, with its
# icon, version record and manifest (tools/windows/vella.rc.in).
set(VELLA_WINDOWS_OUT ${CMAKE_BINARY_DIR}/windows)
set(VELLA_WINDOWS_ICON ${VELLA_WINDOWS_OUT}/vella.ico)
set(VELLA_TITLE_PICTURE ${CMAKE_SOURCE_DIR}/data/graphics/dialog/config_top.png)
find_program(VELLA_CONVERT convert REQUIRED)
# The square middle of the title picture, as the Linux menu icon is.
add_custom_command(OUTPUT ${VELLA_WINDOWS_ICON}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${VELLA_WINDOWS_OUT}
    COMMAND ${VELLA_CONVERT} ${VELLA_TITLE_PICTURE} -gravity center -crop 175x175+0+0 +repage -filter Lanczos
            -define icon:auto-resize=256,64,48,32,16 ${VELLA_WINDOWS_ICON}
    DEPENDS ${VELLA_TITLE_PICTURE}
    COMMENT "Making the Windows icon")
configure_file(${CMAKE_SOURCE_DIR}/tools/windows/vella.rc.in ${VELLA_WINDOWS_OUT}/vella.rc @ONLY)
set_source_files_properties(${VELLA_WINDOWS_OUT}/vella.rc PROPERTIES
    OBJECT_DEPENDS "${VELLA_WINDOWS_ICON};${CMAKE_SOURCE_DIR}/tools/windows/vella.manifest")
target_sources(vella PRIVATE ${VELLA_WINDOWS_OUT}/vella.rc)
target_link_options(vella PRIVATE -mwindows)
