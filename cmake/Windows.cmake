# The Windows program: Pickwise.exe over the Win32 adapters (pickwise_win), with its
# manifest and the data pack as resources.
#
# The build cannot run its own tools, so the pack is made by the native build's
# pickwise-pack (PICKWISE_HOST_BIN_DIR) from PICKWISE_DATA_DIR, by default the sample that
# the native build generates: build the native preset first.
enable_language(RC)

set(PICKWISE_HOST_BIN_DIR "${CMAKE_SOURCE_DIR}/build/native/bin" CACHE PATH
    "Native tools (pickwise-pack) that the Windows build runs")

# The data pack carried by the executable.
if(PICKWISE_DATA_DIR)
  set(pickwise_pack_source ${PICKWISE_DATA_DIR})
else()
  set(pickwise_pack_source ${CMAKE_SOURCE_DIR}/build/native/sample-data)
endif()
set(pickwise_pack_tool ${PICKWISE_HOST_BIN_DIR}/pickwise-pack)
if(NOT EXISTS ${pickwise_pack_tool} OR NOT IS_DIRECTORY ${pickwise_pack_source})
  message(FATAL_ERROR "The Windows build packs its data with the native tools: build the native preset first "
                      "(missing ${pickwise_pack_tool} or ${pickwise_pack_source})")
endif()
file(GLOB_RECURSE pickwise_pack_inputs CONFIGURE_DEPENDS ${pickwise_pack_source}/*)
set(PICKWISE_PACK ${CMAKE_BINARY_DIR}/data.pak)
# Checked as the program loads it before it is used (PackData.cmake).
add_custom_command(
  OUTPUT ${PICKWISE_PACK}
  COMMAND ${CMAKE_COMMAND} -DPACK_TOOL=${pickwise_pack_tool} -DDATA_DIR=${pickwise_pack_source}
          -DOUTPUT=${PICKWISE_PACK} -P ${CMAKE_SOURCE_DIR}/cmake/PackData.cmake
  DEPENDS ${pickwise_pack_tool} ${pickwise_pack_inputs} ${CMAKE_SOURCE_DIR}/cmake/PackData.cmake
  COMMENT "Packing and checking the game data for Pickwise.exe"
  VERBATIM)
add_custom_target(pickwise_pack DEPENDS ${PICKWISE_PACK})

set(PICKWISE_MANIFEST ${CMAKE_SOURCE_DIR}/src/app/resources/pickwise.manifest)
configure_file(${CMAKE_SOURCE_DIR}/src/app/resources/pickwise.rc.in ${CMAKE_BINARY_DIR}/pickwise.rc @ONLY)
set_source_files_properties(${CMAKE_BINARY_DIR}/pickwise.rc PROPERTIES
  OBJECT_DEPENDS "${PICKWISE_PACK};${PICKWISE_MANIFEST};${PICKWISE_RELEASE_IDENTITY_FILE}")

# GUI subsystem: no console opens.
add_executable(Pickwise WIN32 ${CMAKE_SOURCE_DIR}/src/app/main_win.cpp ${CMAKE_BINARY_DIR}/pickwise.rc)
target_include_directories(Pickwise PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(Pickwise PRIVATE pickwise_win)
add_dependencies(Pickwise pickwise_pack)
set_target_properties(Pickwise PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
# Sections aligned to whole pages in the file, so that the loader can map the image rather
# than read it all into memory: code and data never touched then stay on disk.
target_link_options(Pickwise PRIVATE -Wl,--file-alignment,4096)
