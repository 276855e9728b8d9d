# The browser build: game.js + game.wasm and the site folder around them
# (where they are named game.<build id>.js / .wasm).
#
# Included by the top-level CMakeLists.txt when EMSCRIPTEN. The same file also
# runs in script mode (cmake -P) as the site assembly step: it copies web/
# (without web/lib/, the module's JavaScript libraries, which are linked into
# game.js), the emoji pictures listed in every assets/emoji-*.txt, the flags
# (flags/xx.png by country code), the interface pictures of assets/ui/, the
# text resources and the sounds; writes files.json (every file of the site),
# warm-up.json (what the page fetches in the background once a question is
# on screen) and the service worker with a build id; preloads the module and
# the text resources from index.html; and writes a .br and a .gz copy beside
# every text-like file and sound, so the server can send them compressed
# without compressing per request.

if(CMAKE_SCRIPT_MODE_FILE)
  # ------------------------------------------------------------ script mode
  # Inputs: MB_SOURCE_DIR, MB_SITE_DIR, MB_MODULE_DIR (game.js, game.wasm).
  set(src ${MB_SOURCE_DIR})
  set(site ${MB_SITE_DIR})
  file(MAKE_DIRECTORY ${site})

  # Static files of the page (sw.js is written below with its build id).
  file(GLOB_RECURSE web_files RELATIVE ${src}/web ${src}/web/*)
  foreach(f IN LISTS web_files)
    if(NOT f STREQUAL "sw.js" AND NOT f MATCHES "^lib/")
      configure_file(${src}/web/${f} ${site}/${f} COPYONLY)
    endif()
  endforeach()

  # Emoji pictures: only the ones the content uses. A picture already in
  # place is left untouched (its time stamp, and so its entity tag, stays);
  # ones no longer used are removed below.
  file(MAKE_DIRECTORY ${site}/emoji)
  set(emoji_dir ${src}/node_modules/emoji-datasource-google/img/google/64)
  set(emoji_kept "")
  file(GLOB emoji_lists ${src}/assets/emoji-*.txt)
  set(emoji_names "")
  set(shell_names "")
  foreach(list_file IN LISTS emoji_lists)
    file(STRINGS ${list_file} names)
    list(APPEND emoji_names ${names})
    # Every list but the clues' is the shell's: the page warms those
    # pictures up whatever the database.
    if(NOT list_file MATCHES "emoji-content\\.txt$")
      list(APPEND shell_names ${names})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES emoji_names)
  if(emoji_names)
    foreach(name IN LISTS emoji_names)
      string(STRIP "${name}" name)
      string(TOLOWER "${name}" name)
      if(name STREQUAL "" OR name MATCHES "^#")
        continue()
      endif()
      list(FIND emoji_kept ${name}.png seen)
      if(NOT seen EQUAL -1)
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

  # Flags by two-letter country code, from the regional-indicator emoji
  # pairs. Only the leaderboards show them, so the service worker caches them
  # when first shown instead of installing all of them.
  file(MAKE_DIRECTORY ${site}/flags)
  file(GLOB flag_pictures RELATIVE ${emoji_dir} ${emoji_dir}/1f1[ef]?-1f1[ef]?.png)
  set(letters a b c d e f g h i j k l m n o p q r s t u v w x y z)
  set(codes 1f1e6 1f1e7 1f1e8 1f1e9 1f1ea 1f1eb 1f1ec 1f1ed 1f1ee 1f1ef 1f1f0 1f1f1 1f1f2
            1f1f3 1f1f4 1f1f5 1f1f6 1f1f7 1f1f8 1f1f9 1f1fa 1f1fb 1f1fc 1f1fd 1f1fe 1f1ff)
  foreach(f IN LISTS flag_pictures)
    string(REGEX MATCH "^(1f1..)-(1f1..)\\.png$" pair ${f})
    if(NOT pair)
      continue()
    endif()
    list(FIND codes ${CMAKE_MATCH_1} first)
    list(FIND codes ${CMAKE_MATCH_2} second)
    if(first EQUAL -1 OR second EQUAL -1)
      continue()
    endif()
    list(GET letters ${first} a)
    list(GET letters ${second} b)
    if(NOT EXISTS ${site}/flags/${a}${b}.png)
      configure_file(${emoji_dir}/${f} ${site}/flags/${a}${b}.png COPYONLY)
    endif()
  endforeach()

  # Players of no known country ("WW") get the globe.
  if(EXISTS ${emoji_dir}/1f30d.png AND NOT EXISTS ${site}/flags/ww.png)
    configure_file(${emoji_dir}/1f30d.png ${site}/flags/ww.png COPYONLY)
  endif()

  # Text resources, sounds, interface pictures and house adverts shipped with
  # the game. (The PCM sounds get compressed copies below too: the page's
  # warm-up fetches them compressed.)
  foreach(folder resources sounds ui ads)
    file(REMOVE_RECURSE ${site}/${folder})
    if(IS_DIRECTORY ${src}/assets/${folder})
      file(COPY ${src}/assets/${folder}/ DESTINATION ${site}/${folder} PATTERN "README*" EXCLUDE)
    endif()
  endforeach()

  # warm-up.json: what the page fetches in the background once the first
  # question is on screen (besides the current database's clue pictures,
  # which the game names): the shell's emoji pictures and the sounds.
  set(warm "")
  list(REMOVE_DUPLICATES shell_names)
  foreach(name IN LISTS shell_names)
    string(STRIP "${name}" name)
    string(TOLOWER "${name}" name)
    if(name STREQUAL "" OR name MATCHES "^#" OR NOT EXISTS ${site}/emoji/${name}.png)
      continue()
    endif()
    list(APPEND warm "emoji/${name}.png")
  endforeach()
  file(GLOB sound_files RELATIVE ${site} ${site}/sounds/*)
  list(FILTER sound_files EXCLUDE REGEX "\\.(br|gz)$")
  list(SORT sound_files)
  list(APPEND warm ${sound_files})
  set(json "")
  foreach(f IN LISTS warm)
    if(NOT json STREQUAL "")
      string(APPEND json ",\n")
    endif()
    string(APPEND json "  \"${f}\"")
  endforeach()
  file(WRITE ${site}/warm-up.json "[\n${json}\n]\n")

  # The build id: a hash of every file of the site, the module and the
  # service worker.
  file(GLOB_RECURSE site_files RELATIVE ${site} ${site}/*)
  list(FILTER site_files EXCLUDE REGEX "\\.(br|gz)$")
  list(FILTER site_files EXCLUDE REGEX "^game\\.[0-9a-f]+\\.(js|wasm)$")
  list(REMOVE_ITEM site_files files.json sw.js)
  list(SORT site_files)
  set(hashes "")
  foreach(f IN LISTS site_files)
    file(MD5 ${site}/${f} h)
    string(APPEND hashes "${f}:${h}\n")
  endforeach()
  foreach(f game.js game.wasm)
    file(MD5 ${MB_MODULE_DIR}/${f} h)
    string(APPEND hashes "${f}:${h}\n")
  endforeach()
  file(MD5 ${src}/web/sw.js sw_hash)
  string(APPEND hashes "sw.js:${sw_hash}\n")
  string(MD5 build_id "${hashes}")
  string(SUBSTRING ${build_id} 0 12 build_id)

  # The module under names that carry the build id, so they can be cached
  # for good; the page names them (index.html, data-wasm for renderer.js).
  file(GLOB old_modules RELATIVE ${site} ${site}/game.*.js ${site}/game.*.wasm)
  foreach(f IN LISTS old_modules)
    if(NOT f MATCHES "^game\\.${build_id}\\.")
      file(REMOVE ${site}/${f})
    endif()
  endforeach()
  foreach(ext js wasm)
    if(NOT EXISTS ${site}/game.${build_id}.${ext})
      configure_file(${MB_MODULE_DIR}/game.${ext} ${site}/game.${build_id}.${ext} COPYONLY)
    endif()
  endforeach()
  file(READ ${site}/index.html page)
  string(REPLACE "src=\"game.js\"" "src=\"game.${build_id}.js\" data-wasm=\"game.${build_id}.wasm\""
         page "${page}")
  # The module fetches these only once game.js has run: asked for at once,
  # they come while the page parses (a start from the cache waits less).
  set(preloads "<link rel=\"preload\" href=\"game.${build_id}.wasm\" as=\"fetch\" crossorigin>")
  file(GLOB resource_files RELATIVE ${site} ${site}/resources/*)
  list(FILTER resource_files EXCLUDE REGEX "\\.(br|gz)$")
  list(SORT resource_files)
  foreach(f IN LISTS resource_files)
    string(APPEND preloads "\n  <link rel=\"preload\" href=\"${f}\" as=\"fetch\" crossorigin>")
  endforeach()
  string(REPLACE "<!-- preloads -->" "${preloads}" page "${page}")
  file(WRITE ${site}/index.html "${page}")

  # files.json: every file of the site, for the service worker's cache and
  # for the page to know which optional pictures and sounds exist.
  file(GLOB_RECURSE site_files RELATIVE ${site} ${site}/*)
  list(FILTER site_files EXCLUDE REGEX "\\.(br|gz)$")
  list(REMOVE_ITEM site_files files.json sw.js)
  list(SORT site_files)
  set(json "")
  foreach(f IN LISTS site_files)
    if(NOT json STREQUAL "")
      string(APPEND json ",\n")
    endif()
    string(APPEND json "  \"${f}\"")
  endforeach()
  file(WRITE ${site}/files.json "[\n${json}\n]\n")
  file(READ ${src}/web/sw.js sw)
  string(REPLACE "__BUILD_ID__" "${build_id}" sw "${sw}")
  string(REPLACE "__FILES__" "[\n${json}\n]" sw "${sw}")
  file(WRITE ${site}/sw.js "${sw}")

  # Compressed copies of the text-like files, made once here. A copy is made
  # again only when its file is newer, so an unchanged file keeps its copies.
  find_program(BROTLI brotli)
  find_program(GZIP gzip)
  file(GLOB_RECURSE compressible RELATIVE ${site}
       ${site}/*.wasm ${site}/*.js ${site}/*.html ${site}/*.css ${site}/*.json ${site}/*.svg
       ${site}/*.webmanifest ${site}/*.txt ${site}/*.wav)
  foreach(f IN LISTS compressible)
    foreach(kind br gz)
      if(EXISTS ${site}/${f}.${kind} AND NOT ${site}/${f} IS_NEWER_THAN ${site}/${f}.${kind})
        continue()
      endif()
      if(kind STREQUAL "br" AND BROTLI)
        execute_process(COMMAND ${BROTLI} -f -q 11 -o ${site}/${f}.br ${site}/${f} RESULT_VARIABLE rc)
      elseif(kind STREQUAL "gz" AND GZIP)
        execute_process(COMMAND ${GZIP} -9 -n -k -f ${site}/${f} RESULT_VARIABLE rc)
      else()
        message(WARNING "no ${kind} compressor found: ${f}.${kind} not written")
        continue()
      endif()
      if(NOT rc EQUAL 0)
        message(FATAL_ERROR "compressing ${f} (${kind}) failed")
      endif()
    endforeach()
  endforeach()
  # Copies whose file is gone.
  file(GLOB_RECURSE stale RELATIVE ${site} ${site}/*.br ${site}/*.gz)
  foreach(f IN LISTS stale)
    string(REGEX REPLACE "\\.(br|gz)$" "" original ${f})
    if(NOT EXISTS ${site}/${original})
      file(REMOVE ${site}/${f})
    endif()
  endforeach()
  message(STATUS "site ${site} (build ${build_id})")
  return()
endif()

# ---------------------------------------------------------------- build mode
set(MB_SITE_DIR ${CMAKE_BINARY_DIR}/site)
# The linked module; the site gets it as game.<build id>.js / .wasm.
set(MB_MODULE_DIR ${CMAKE_BINARY_DIR}/module)

# The web platform (platform/web) and the entry point that runs the game on
# it (app/web), the only code that knows both.
file(GLOB MB_WEB_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/web/*.cpp
  ${CMAKE_SOURCE_DIR}/app/web/*.cpp)
add_executable(marbleth_web ${MB_WEB_SOURCES})
mb_target_defaults(marbleth_web)
target_link_libraries(marbleth_web PRIVATE marbleth_game marbleth_platform)
set_target_properties(marbleth_web PROPERTIES
  OUTPUT_NAME game
  SUFFIX ".js"
  RUNTIME_OUTPUT_DIRECTORY ${MB_MODULE_DIR})
target_compile_options(marbleth_web PRIVATE -fexceptions)
target_compile_definitions(marbleth_web PRIVATE MARBLETH_VERSION="${PROJECT_VERSION}")
# The page's JavaScript that the C++ calls (declared in platform/web/WebJs.h).
file(GLOB MB_WEB_JS_LIBRARIES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/lib/*.js)
foreach(library IN LISTS MB_WEB_JS_LIBRARIES)
  target_link_options(marbleth_web PRIVATE "--js-library=${library}")
endforeach()
set_property(TARGET marbleth_web APPEND PROPERTY LINK_DEPENDS ${MB_WEB_JS_LIBRARIES})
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
  ${CMAKE_SOURCE_DIR}/assets/sounds/*
  ${CMAKE_SOURCE_DIR}/assets/ui/*
  ${CMAKE_SOURCE_DIR}/assets/ads/*
  ${CMAKE_SOURCE_DIR}/assets/emoji-*.txt)
add_custom_target(marbleth_site ALL
  COMMAND ${CMAKE_COMMAND} -DMB_SOURCE_DIR=${CMAKE_SOURCE_DIR} -DMB_SITE_DIR=${MB_SITE_DIR}
          -DMB_MODULE_DIR=${MB_MODULE_DIR}
          -P ${CMAKE_SOURCE_DIR}/cmake/web.cmake
  DEPENDS marbleth_web ${MB_SITE_INPUTS}
  COMMENT "Assembling the site in ${MB_SITE_DIR}"
  VERBATIM)
