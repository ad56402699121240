# The game for the browser: every folder of the game library, with the web backend in place
# of the SDL ones, linked into gostop.js / gostop.wasm beside the page and its packed assets.
set(GAME_FOLDERS engine util economy bridge cards round presentation popups app platform/desktop)
set(WEB_SRCS ${CMAKE_SOURCE_DIR}/app/main.cpp)
foreach(folder IN LISTS GAME_FOLDERS)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${folder}/*.cpp)
  foreach(f IN LISTS srcs)
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${f})
    if(NOT rel MATCHES "^app/main\\.cpp$" AND
       NOT rel MATCHES "^engine/backend/(Sdl[A-Za-z]*|MixerAudio|ImageLibrary|TextLayout|ImageSize|HeadlessBackend)\\.cpp$")
      list(APPEND WEB_SRCS ${f})
    endif()
  endforeach()
endforeach()

set(GOSTOP_ASSETS "${CMAKE_SOURCE_DIR}/build/assets" CACHE PATH "the generated assets to pack for the page")
if(NOT EXISTS "${GOSTOP_ASSETS}/font/font.ttf")
  message(FATAL_ERROR "no generated assets in ${GOSTOP_ASSETS}: build the desktop game first")
endif()

set(GOSTOP_SITE "${CMAKE_BINARY_DIR}/site" CACHE PATH "where the page and its files go")
file(MAKE_DIRECTORY ${GOSTOP_SITE})

# The page's font: the game's font without the outlines no text of the game uses.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(WEB_FONT ${CMAKE_BINARY_DIR}/webfont/font.ttf)
add_custom_command(OUTPUT ${WEB_FONT}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/webfont
  COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/web/trim_font.py ${GOSTOP_ASSETS}/font/font.ttf ${WEB_FONT}
  DEPENDS ${CMAKE_SOURCE_DIR}/web/trim_font.py ${GOSTOP_ASSETS}/font/font.ttf)
add_custom_target(webfont DEPENDS ${WEB_FONT})

add_executable(gostop ${WEB_SRCS})
add_dependencies(gostop webfont)
set_target_properties(gostop PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${GOSTOP_SITE})
target_include_directories(gostop PRIVATE ${CMAKE_SOURCE_DIR} /usr/include/stb)
target_compile_definitions(gostop PRIVATE GOSTOP_VERSION="${PROJECT_VERSION}" GOSTOP_VERSION_CODE=100)
# The standard headers most files read, parsed once.
target_precompile_headers(gostop PRIVATE <algorithm> <array> <atomic> <chrono> <climits> <cmath> <cstdint>
  <cstdio> <cstdlib> <cstring> <deque> <filesystem> <fstream> <functional> <map> <memory> <mutex> <random>
  <set> <sstream> <string> <string_view> <tuple> <utility> <vector>)
set(web_link
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -sEXIT_RUNTIME=1 -sINVOKE_RUN=0 -sFORCE_FILESYSTEM=1 -sENVIRONMENT=web
  -sMAX_WEBGL_VERSION=1 -sMIN_WEBGL_VERSION=1
  "-sEXPORTED_RUNTIME_METHODS=['callMain','FS','UTF8ToString']"
  "-sEXPORTED_FUNCTIONS=['_main','_malloc','_free','_gs_flush_files','_gs_next_touch']"
  -lidbfs.js -lGL
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/page.js"
  "SHELL:--preload-file ${GOSTOP_ASSETS}@/assets"
  "SHELL:--preload-file ${WEB_FONT}@/assets/font/font.ttf"
  "SHELL:--exclude-file *.stamp" "SHELL:--exclude-file */font/font.ttf")
target_link_options(gostop PRIVATE ${web_link})
set_target_properties(gostop PROPERTIES LINK_DEPENDS "${CMAKE_SOURCE_DIR}/web/page.js;${WEB_FONT}")
add_custom_command(TARGET gostop POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/index.html ${GOSTOP_SITE}/index.html)
