# The WebAssembly build: the same sources, the libraries built for wasm by scripts/web/deps.sh
# (CARROM_WEB_PREFIX), and build-web/ holding index.html, the wasm, its loader and the fonts.
set(CARROM_WEB_PREFIX "" CACHE PATH "Where scripts/web/deps.sh installed the wasm libraries")
set(CARROM_WEB_NODE_MODULES "" CACHE PATH "Where scripts/web/deps.sh installed puppeteer-core")
if(NOT EXISTS "${CARROM_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "no wasm libraries in '${CARROM_WEB_PREFIX}': run scripts/dev.sh web")
endif()
find_path(GLM_INCLUDE_DIR glm/glm.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
# The text face and the display face of titles, preloaded into the page's /fonts.
set(CARROM_WEB_FONTS /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
  /usr/share/fonts/opentype/league-spartan/LeagueSpartan-Bold.otf)
set(CARROM_WEB_PRELOADS)
foreach(font ${CARROM_WEB_FONTS})
  if(NOT EXISTS ${font})
    message(FATAL_ERROR "${font} is missing: scripts/dev.sh web installs the fonts")
  endif()
  get_filename_component(name ${font} NAME)
  # SHELL: keeps CMake from merging the repeated option.
  list(APPEND CARROM_WEB_PRELOADS "SHELL:--preload-file ${font}@/fonts/${name}")
endforeach()

file(GLOB_RECURSE CARROM_SOURCES CONFIGURE_DEPENDS src/*.cpp)
list(FILTER CARROM_SOURCES EXCLUDE REGEX "src/app/(main|sanitizerOptions)\\.cpp$")
# PNG files go through stb there (platform/web/imageFileStb.cpp).
list(FILTER CARROM_SOURCES EXCLUDE REGEX "src/platform/imageFile\\.cpp$")
add_library(carrom_core STATIC ${CARROM_SOURCES})
target_include_directories(carrom_core PUBLIC src)
target_include_directories(carrom_core SYSTEM BEFORE PUBLIC ${CMAKE_SOURCE_DIR}/cmake/webCompat)
# Our wasm libraries only: the system's headers are for another target.
target_include_directories(carrom_core SYSTEM PUBLIC
  ${CARROM_WEB_PREFIX}/include ${CARROM_WEB_PREFIX}/include/SDL2
  ${CARROM_WEB_PREFIX}/include/bullet ${CARROM_WEB_PREFIX}/include/freetype2)
# GLM and stb are headers only; they are read from the system without the rest of /usr/include.
target_include_directories(carrom_core SYSTEM PUBLIC ${CMAKE_BINARY_DIR}/headers)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/headers)
foreach(dir glm stb)
  file(CREATE_LINK ${GLM_INCLUDE_DIR}/${dir} ${CMAKE_BINARY_DIR}/headers/${dir} SYMBOLIC)
endforeach()
target_compile_definitions(carrom_core PUBLIC GLM_FORCE_XYZW_ONLY CARROM_VERSION="${PROJECT_VERSION}"
  CARROM_EMBEDDED_FONTS="/fonts")
# C++ exceptions are caught only where the code catches them: the browser's frame loop starts by
# unwinding main() with a JavaScript exception, which must run no destructor on its way out.
set(CARROM_WEB_CATCHING
  "-sEXCEPTION_CATCHING_ALLOWED=[_ZN10automation11parseScriptERKNSt3__212basic_stringIcNS0_11char_traitsIcEENS0_9allocatorIcEEEE,_ZN6engine14parseRecordingERNSt3__213basic_istreamIcNS0_11char_traitsIcEEEERNS_9RecordingE]")
target_compile_options(carrom_core PUBLIC ${CARROM_WEB_CATCHING} -Wno-deprecated-experimental-coroutine)
target_compile_options(carrom_core PRIVATE -Wall -Wextra)

# Linked by full path: "-lSDL2_mixer" would fetch emscripten's own port instead.
foreach(lib SDL2_mixer SDL2 BulletDynamics BulletCollision LinearMath sqlite3 freetype)
  target_link_libraries(carrom_core PUBLIC ${CARROM_WEB_PREFIX}/lib/lib${lib}.a)
endforeach()

add_executable(carrom src/app/main.cpp)
target_link_libraries(carrom PRIVATE carrom_core)
target_compile_options(carrom PRIVATE -Wall -Wextra)
set(CARROM_PAGE ${CMAKE_SOURCE_DIR}/web)
set_target_properties(carrom PROPERTIES OUTPUT_NAME index SUFFIX .html
  LINK_DEPENDS "${CARROM_PAGE}/shell.html;${CARROM_PAGE}/pre.js;${CARROM_PAGE}/link.rsp")
target_link_options(carrom PRIVATE
  ${CARROM_WEB_CATCHING}
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -sENVIRONMENT=web
  -lidbfs.js
  -sEXPORTED_FUNCTIONS=_main,_carrom_query,_carrom_back
  -sEXPORTED_RUNTIME_METHODS=ccall
  # JavaScript functions SDL's audio calls, named in a file: a shell would expand their "$".
  @${CARROM_PAGE}/link.rsp
  -sMINIFY_HTML=0
  --shell-file ${CARROM_PAGE}/shell.html
  --pre-js ${CARROM_PAGE}/pre.js
  ${CARROM_WEB_PRELOADS})

# The game in headless Chromium, played by touch (tests/web); skipped without Chromium.
enable_testing()
add_test(NAME web.browserMatch
  COMMAND node ${CMAKE_SOURCE_DIR}/tests/web/browserMatch.js ${CMAKE_BINARY_DIR}
    ${CMAKE_BINARY_DIR}/browser-test)
set_tests_properties(web.browserMatch PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 600
  ENVIRONMENT "NODE_PATH=${CARROM_WEB_NODE_MODULES}")

# The simulator under node, for the physics figures beside the native build (on demand:
# cmake --build --preset web --target carrom-sim; node --no-experimental-fetch tools/carrom-sim.js).
add_executable(carrom-sim EXCLUDE_FROM_ALL tools/carrom-sim.cpp)
target_link_libraries(carrom-sim PRIVATE carrom_core)
set_target_properties(carrom-sim PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
target_link_options(carrom-sim PRIVATE ${CARROM_WEB_CATCHING} -sENVIRONMENT=node
  -sALLOW_MEMORY_GROWTH=1 -sNODERAWFS=1)
