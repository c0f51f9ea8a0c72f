# The self-update's build settings, written into pickwise_release_settings_values.h and into
# the release identity that Pickwise.exe carries as a resource (release_identity.h):
#   PICKWISE_VERSION              this build's version (set in the top CMakeLists.txt)
#   PICKWISE_UPDATE_ENDPOINT      https base address of the release endpoint
#   PICKWISE_SIGNING_CONTEXT      20 ASCII bytes put before the signed fields, shared with the
#                                 release signer (tools/pickwise-release)
#   PICKWISE_RELEASE_PUBLIC_KEY   the publisher's Ed25519 public key, 64 hexadecimal digits
#   PICKWISE_RELEASE              a build for players: refuses to configure without the
#                                 publisher's key, with the development key, and with the
#                                 placeholders of the endpoint and of PICKWISE_INFO_SITE; it
#                                 has no PICKWISE_UPDATE_ENDPOINT environment override
# Without PICKWISE_RELEASE and without a key, the development key pair of the tests is used
# (tests/fixtures/update/development-release-key.*): its secret key is public, so such a
# build only goes with the placeholder endpoint (ReleaseSettingsChecks.cmake).
option(PICKWISE_RELEASE "A build for players: requires the publisher's public key" OFF)
set(PICKWISE_UPDATE_ENDPOINT "https://updates.pickwise.invalid" CACHE STRING
    "Release endpoint (https base address; /update and /download are appended)")
set(PICKWISE_SIGNING_CONTEXT "pickwise-release-v1:" CACHE STRING
    "Signing context shared with the release signer: exactly 20 ASCII bytes")
set(PICKWISE_RELEASE_PUBLIC_KEY "" CACHE STRING "Publisher's Ed25519 public key, 64 hexadecimal digits")

include(${CMAKE_CURRENT_LIST_DIR}/ReleaseSettingsChecks.cmake)

string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," PICKWISE_RELEASE_PUBLIC_KEY_BYTES "${pickwise_release_key}")
configure_file(${CMAKE_SOURCE_DIR}/src/update/release_settings_values.h.in
               ${CMAKE_BINARY_DIR}/generated/pickwise_release_settings_values.h @ONLY)
# The same settings as text lines, for the resource (the format of release_identity.cpp),
# written verbatim and only when they change.
set(PICKWISE_RELEASE_IDENTITY_FILE ${CMAKE_BINARY_DIR}/generated/release-identity.txt)
set(pickwise_identity "Pickwise release identity 1\nversion=${PICKWISE_VERSION}\n")
string(APPEND pickwise_identity "signing-context=${PICKWISE_SIGNING_CONTEXT}\npublic-key=${pickwise_release_key}\n")
set(pickwise_identity_before "")
if(EXISTS ${PICKWISE_RELEASE_IDENTITY_FILE})
  file(READ ${PICKWISE_RELEASE_IDENTITY_FILE} pickwise_identity_before)
endif()
if(NOT pickwise_identity_before STREQUAL pickwise_identity)
  file(WRITE ${PICKWISE_RELEASE_IDENTITY_FILE} "${pickwise_identity}")
endif()
