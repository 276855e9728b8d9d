# The browser build: game.js + game.wasm and the site folder around them.
#
# Included by the top-level CMakeLists.txt when EMSCRIPTEN. The same file also
# runs in script mode (cmake -P) as the site assembly step: it copies web/,
# the emoji pictures listed in assets/emoji-used.txt, the text resources, the
# sounds, and writes files.json (every file of the site) and the service
# worker with a build id.

if(CMAKE_SCRIPT_MODE_FILE)
  # ------------------------------------------------------------ script mode
  # Inputs: MB_SOURCE_DIR, MB_SITE_DIR.
  set(src ${MB_SOURCE_DIR})
  set(site ${MB_SITE_DIR})
  file(MAKE_DIRECTORY ${site})

  # Static files of the page (sw.js is written below with its build id).
  file(GLOB_RECURSE web_files RELATIVE ${src}/web ${src}/web/*)
  foreach(f IN LISTS web_files)
    if(NOT f STREQUAL "sw.js")
      configure_file(${src}/web/${f} ${site}/${f} COPYONLY)
    endif()
  endforeach()

  # Emoji pictures: only the ones the content uses. A picture already in
  # place is left untouched (its time stamp, and so its entity tag, stays);
  # ones no longer used are removed below.
  file(MAKE_DIRECTORY ${site}/emoji)
  set(emoji_dir ${src}/node_modules/emoji-datasource-google/img/google/64)
  set(emoji_kept "")
  if(EXISTS ${src}/assets/emoji-used.txt)
    file(STRINGS ${src}/assets/emoji-used.txt emoji_names)
    foreach(name IN LISTS emoji_names)
      string(STRIP "${name}" name)
      string(TOLOWER "${name}" name)
      if(name STREQUAL "" OR name MATCHES "^#")
        continue()
      endif()
      if(EXISTS ${emoji_dir}/${name}.png)
        configure_file(${emoji_dir}/${name}.png ${site}/emoji/${name}.png COPYONLY)
        list(APPEND emoji_kept ${name}.png)
      else()
        message(WARNING "emoji picture ${name}.png not found in ${emoji_dir}")
      endif()
    endforeach()
  endif()
  file(GLOB emoji_present RELATIVE ${site}/emoji ${site}/emoji/*)
  foreach(f IN LISTS emoji_present)
    list(FIND emoji_kept ${f} kept)
    if(kept EQUAL -1)
      file(REMOVE_RECURSE ${site}/emoji/${f})
    endif()
  endforeach()

  # Text resources and sounds shipped with the game.
  foreach(folder resources sounds)
    file(REMOVE_RECURSE ${site}/${folder})
    if(IS_DIRECTORY ${src}/assets/${folder})
      file(COPY ${src}/assets/${folder}/ DESTINATION ${site}/${folder})
    endif()
  endforeach()

  # files.json: every file of the site, for the service worker's cache and
  # for the page to know which optional pictures and sounds exist.
  file(GLOB_RECURSE site_files RELATIVE ${site} ${site}/*)
  list(REMOVE_ITEM site_files files.json sw.js)
  list(SORT site_files)
  set(json "")
  set(hashes "")
  foreach(f IN LISTS site_files)
    if(NOT json STREQUAL "")
      string(APPEND json ",\n")
    endif()
    string(APPEND json "  \"${f}\"")
    file(MD5 ${site}/${f} h)
    string(APPEND hashes "${f}:${h}\n")
  endforeach()
  file(WRITE ${site}/files.json "[\n${json}\n]\n")
  string(MD5 build_id "${hashes}")
  string(SUBSTRING ${build_id} 0 12 build_id)
  file(READ ${src}/web/sw.js sw)
  string(REPLACE "__BUILD_ID__" "${build_id}" sw "${sw}")
  file(WRITE ${site}/sw.js "${sw}")
  message(STATUS "site ${site} (build ${build_id})")
  return()
endif()

# ---------------------------------------------------------------- build mode
set(MB_SITE_DIR ${CMAKE_BINARY_DIR}/site)

file(GLOB MB_WEB_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/web/*.cpp)
add_executable(marbleth_web ${MB_WEB_SOURCES})
mb_target_defaults(marbleth_web)
target_link_libraries(marbleth_web PRIVATE marbleth_game marbleth_platform)
set_target_properties(marbleth_web PROPERTIES
  OUTPUT_NAME game
  SUFFIX ".js"
  RUNTIME_OUTPUT_DIRECTORY ${MB_SITE_DIR})
target_compile_options(marbleth_web PRIVATE -fexceptions)
target_compile_definitions(marbleth_web PRIVATE MARBLETH_VERSION="${PROJECT_VERSION}")
# The page calls the EMSCRIPTEN_KEEPALIVE functions of platform/web (mb_*)
# as Module._mb_*; ccall passes strings to them.
target_link_options(marbleth_web PRIVATE
  -fexceptions
  -sALLOW_MEMORY_GROWTH=1
  -sENVIRONMENT=web
  -sFORCE_FILESYSTEM=1
  -lidbfs.js
  "-sEXPORTED_FUNCTIONS=_main,_malloc,_free"
  "-sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString,stringToUTF8,lengthBytesUTF8,FS")

file(GLOB_RECURSE MB_SITE_INPUTS CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/web/*
  ${CMAKE_SOURCE_DIR}/assets/resources/*
  ${CMAKE_SOURCE_DIR}/assets/sounds/*)
add_custom_target(marbleth_site ALL
  COMMAND ${CMAKE_COMMAND} -DMB_SOURCE_DIR=${CMAKE_SOURCE_DIR} -DMB_SITE_DIR=${MB_SITE_DIR}
          -P ${CMAKE_SOURCE_DIR}/cmake/web.cmake
  DEPENDS marbleth_web ${MB_SITE_INPUTS} ${CMAKE_SOURCE_DIR}/assets/emoji-used.txt
  COMMENT "Assembling the site in ${MB_SITE_DIR}"
  VERBATIM)
