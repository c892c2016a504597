# vella for the web: vella.js and vella.wasm, with data/ preloaded into the
# program's file system as vella.data. The page (tools/web/index.html) starts
# the program with its choices as the command line.
set(VELLA_WEB_LINK_OPTIONS
    # OpenGL as WebGL 2, with emscripten's emulation of the fixed pipeline.
    -sLEGACY_GL_EMULATION=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    # GL entry points the emulation lacks fail when called, not at link time.
    -sERROR_ON_UNDEFINED_SYMBOLS=0
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728
    # The page calls main when the viewer starts the production.
    -sINVOKE_RUN=0 -sEXIT_RUNTIME=1 "-sEXPORTED_RUNTIME_METHODS=['callMain','FS']"
    # What SDL's audio calls from its inline JavaScript (it resumes the
    # browser's audio context on the first gesture); read from a file, as a
    # "$" would not pass through the link command's quoting.
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_CURRENT_LIST_DIR}/audio-functions.json
    -sMODULARIZE=0 -sENVIRONMENT=web
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data@/data")
target_link_options(vella PRIVATE ${VELLA_WEB_LINK_OPTIONS})
set_target_properties(vella PROPERTIES SUFFIX ".js")

# The JavaScript libraries of the platform layer (what the WebGL emulation
# needs besides emscripten's own) link into vella.js.
file(GLOB VELLA_WEB_JS_LIBRARIES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/web/*.js)
foreach(library IN LISTS VELLA_WEB_JS_LIBRARIES)
    target_link_options(vella PRIVATE "SHELL:--js-library ${library}")
endforeach()
set_target_properties(vella PROPERTIES LINK_DEPENDS "${VELLA_WEB_JS_LIBRARIES}")
