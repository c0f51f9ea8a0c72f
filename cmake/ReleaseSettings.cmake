# The self-update's build settings, written into pickwise_release_settings_values.h:
#   PICKWISE_VERSION              this build's version (set in the top CMakeLists.txt)
#   PICKWISE_UPDATE_ENDPOINT      https base address of the release endpoint
#   PICKWISE_SIGNING_CONTEXT      20 ASCII bytes put before the signed fields, shared with the
#                                 release signer (tools/pickwise-release)
#   PICKWISE_RELEASE_PUBLIC_KEY   the publisher's Ed25519 public key, 64 hexadecimal digits
#   PICKWISE_RELEASE              a build for players: refuses to configure without the
#                                 publisher's key, with the development key, and with the
#                                 placeholders of the endpoint and of PICKWISE_INFO_SITE
# Without PICKWISE_RELEASE and without a key, the development key pair of the tests is used
# (tests/fixtures/update/development-release-key.*): its secret key is public, so such a
# build must never reach players.
option(PICKWISE_RELEASE "A build for players: requires the publisher's public key" OFF)
set(PICKWISE_UPDATE_ENDPOINT "https://updates.pickwise.invalid" CACHE STRING
    "Release endpoint (https base address; /update and /download are appended)")
set(PICKWISE_SIGNING_CONTEXT "pickwise-release-v1:" CACHE STRING
    "Signing context shared with the release signer: exactly 20 ASCII bytes")
set(PICKWISE_RELEASE_PUBLIC_KEY "" CACHE STRING "Publisher's Ed25519 public key, 64 hexadecimal digits")

file(STRINGS ${CMAKE_SOURCE_DIR}/tests/fixtures/update/development-release-key.public
     pickwise_development_key LIMIT_COUNT 1)
string(TOLOWER "${PICKWISE_RELEASE_PUBLIC_KEY}" pickwise_release_key)

if(PICKWISE_RELEASE)
  if(pickwise_release_key STREQUAL "")
    message(FATAL_ERROR "A release build needs the publisher's public key: "
                        "-DPICKWISE_RELEASE_PUBLIC_KEY=<64 hexadecimal digits> "
                        "(the public key file pickwise-release keygen wrote)")
  endif()
  if(pickwise_release_key STREQUAL pickwise_development_key)
    message(FATAL_ERROR "A release build cannot carry the development key: its secret key is in the tests")
  endif()
  # The site's default lies under the reserved .example domain: a player would read it in
  # the hotkey dialog.
  if(PICKWISE_INFO_SITE STREQUAL "" OR PICKWISE_INFO_SITE MATCHES "(^|\\.)(example|invalid)$")
    message(FATAL_ERROR "A release build needs the game information site's name: -DPICKWISE_INFO_SITE=<domain name>")
  endif()
  if(PICKWISE_UPDATE_ENDPOINT MATCHES "\\.invalid(:|/|$)")
    message(FATAL_ERROR "A release build needs the release endpoint: -DPICKWISE_UPDATE_ENDPOINT=https://...")
  endif()
elseif(pickwise_release_key STREQUAL "")
  message(STATUS "Release key: the development key (tests/fixtures), not for players")
  set(pickwise_release_key ${pickwise_development_key})
endif()

# Three numbers: the executable's version resource takes them as they are.
if(NOT PICKWISE_VERSION MATCHES "^[0-9]+\\.[0-9]+\\.[0-9]+$")
  message(FATAL_ERROR "PICKWISE_VERSION must be three numbers separated by dots, e.g. 1.0.1")
endif()
if(NOT pickwise_release_key MATCHES "^[0-9a-f]+$")
  message(FATAL_ERROR "PICKWISE_RELEASE_PUBLIC_KEY must be hexadecimal digits")
endif()
string(LENGTH "${pickwise_release_key}" key_length)
if(NOT key_length EQUAL 64)
  message(FATAL_ERROR "PICKWISE_RELEASE_PUBLIC_KEY must be 64 hexadecimal digits (32 bytes)")
endif()
string(LENGTH "${PICKWISE_SIGNING_CONTEXT}" context_length)
if(NOT context_length EQUAL 20 OR NOT PICKWISE_SIGNING_CONTEXT MATCHES "^[ -~]+$"
   OR PICKWISE_SIGNING_CONTEXT MATCHES "[\"\\]")
  message(FATAL_ERROR "PICKWISE_SIGNING_CONTEXT must be 20 printable ASCII bytes without quotes or backslashes")
endif()
# Signatures carry the trust; TLS is a second fence, so the setting itself is https only.
if(NOT PICKWISE_UPDATE_ENDPOINT MATCHES "^https://[A-Za-z0-9.-]+(:[0-9]+)?(/[A-Za-z0-9._~/-]*)?$")
  message(FATAL_ERROR "PICKWISE_UPDATE_ENDPOINT must be an https address without query: https://host[:port][/path]")
endif()

string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," PICKWISE_RELEASE_PUBLIC_KEY_BYTES "${pickwise_release_key}")
configure_file(${CMAKE_SOURCE_DIR}/src/update/release_settings_values.h.in
               ${CMAKE_BINARY_DIR}/generated/pickwise_release_settings_values.h @ONLY)
