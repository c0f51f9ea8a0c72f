# Third-party libraries as imported targets pw::json, pw::webp, pw::spng, pw::sodium, pw::zlib.
# Natively they come from Debian's -dev packages; for Windows from the prefix that
# scripts/build-windows-deps fills (zlib from Debian's libz-mingw-w64-dev).
find_package(Threads REQUIRED)

if(CMAKE_CROSSCOMPILING)
  if(NOT PICKWISE_DEPS_PREFIX OR NOT EXISTS "${PICKWISE_DEPS_PREFIX}/lib")
    message(FATAL_ERROR "Windows libraries missing: run scripts/build-windows-deps first (expected in '${PICKWISE_DEPS_PREFIX}')")
  endif()
  list(APPEND CMAKE_FIND_ROOT_PATH "${PICKWISE_DEPS_PREFIX}")
  # nlohmann-json is header-only; give the cross build its own copy rather than all of /usr/include.
  file(COPY /usr/include/nlohmann DESTINATION ${CMAKE_BINARY_DIR}/third_party/include)
  set(PW_JSON_INCLUDE ${CMAKE_BINARY_DIR}/third_party/include)
else()
  find_path(PW_JSON_INCLUDE nlohmann/json.hpp REQUIRED)
endif()

add_library(pw::json INTERFACE IMPORTED)
target_include_directories(pw::json INTERFACE ${PW_JSON_INCLUDE})

function(pw_import_static target header)
  cmake_parse_arguments(ARG "" "" "NAMES;DEPS" ${ARGN})
  find_path(${target}_INCLUDE ${header} REQUIRED)
  set(libs)
  foreach(name IN LISTS ARG_NAMES)
    find_library(${target}_${name}_LIB NAMES lib${name}.a ${name} REQUIRED)
    list(APPEND libs ${${target}_${name}_LIB})
  endforeach()
  add_library(pw::${target} INTERFACE IMPORTED)
  target_include_directories(pw::${target} INTERFACE ${${target}_INCLUDE})
  target_link_libraries(pw::${target} INTERFACE ${libs} ${ARG_DEPS})
endfunction()

pw_import_static(zlib zlib.h NAMES z)
# libwebp 1.2.4 folds its sharpyuv objects into libwebp.a: one archive is enough.
pw_import_static(webp webp/decode.h NAMES webp DEPS Threads::Threads)
pw_import_static(spng spng.h NAMES spng DEPS pw::zlib)
pw_import_static(sodium sodium.h NAMES sodium)
if(CMAKE_CROSSCOMPILING)
  # Our own spng build is a static object library; tell its header so.
  target_compile_definitions(pw::spng INTERFACE SPNG_STATIC)
  target_compile_definitions(pw::sodium INTERFACE SODIUM_STATIC)
endif()
