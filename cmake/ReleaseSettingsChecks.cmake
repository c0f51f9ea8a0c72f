# Checks the self-update's build settings and derives what the build writes from them; included
# by ReleaseSettings.cmake, and run on its own by the tests (cmake -D... -P this file).
# In:  PICKWISE_RELEASE, PICKWISE_RELEASE_PUBLIC_KEY, PICKWISE_UPDATE_ENDPOINT,
#      PICKWISE_SIGNING_CONTEXT, PICKWISE_VERSION, PICKWISE_INFO_SITE
# Out: pickwise_release_key (64 lower-case hexadecimal digits), PICKWISE_ENDPOINT_OVERRIDE (1
#      when the program honours the loopback override of the endpoint, 0 in release builds)
#
# The development key pair's secret key is public (tests/fixtures/update), so a build that
# carries it must never reach a real endpoint: with it, only the placeholder endpoint below,
# which cannot resolve, is accepted, in every build.
set(pickwise_endpoint_placeholder "https://updates.pickwise.invalid")
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/../tests/fixtures/update/development-release-key.public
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
if(pickwise_release_key STREQUAL pickwise_development_key
   AND NOT PICKWISE_UPDATE_ENDPOINT STREQUAL pickwise_endpoint_placeholder)
  message(FATAL_ERROR "The development key (its secret key is in the tests) only goes with the placeholder "
                      "endpoint ${pickwise_endpoint_placeholder}, not ${PICKWISE_UPDATE_ENDPOINT}: a real "
                      "endpoint needs the publisher's key, -DPICKWISE_RELEASE_PUBLIC_KEY=<64 hexadecimal digits>")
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

# The environment may point the program at a local test server, except in builds for players.
if(PICKWISE_RELEASE)
  set(PICKWISE_ENDPOINT_OVERRIDE 0)
  message(STATUS "Endpoint override: none (a build for players)")
else()
  set(PICKWISE_ENDPOINT_OVERRIDE 1)
  message(STATUS "Endpoint override: PICKWISE_UPDATE_ENDPOINT may name a loopback server")
endif()
