# Checks the build settings file and writes what the app reads from it into the resource tree: the
# file itself as build_settings.json, and the edition configuration module <EDITION>EditionConfig.json
# built from its identifiers and keys. Error messages name a setting, never its value.
#   cmake -DSETTINGS=file -DOUT_DIR=resources -DEDITION=name -P BuildSettings.cmake

file(READ "${SETTINGS}" settings)
string(JSON kind ERROR_VARIABLE problem TYPE "${settings}")
if(problem OR NOT kind STREQUAL "OBJECT")
  message(FATAL_ERROR "build settings ${SETTINGS}: not a JSON object")
endif()

# The setting at a path of members, or "" when it is missing. A setting of the wrong form is a
# mistake in the file: stop before it reaches the app. `length` 0 allows any length.
function(setting out pattern length)
  string(JSON value ERROR_VARIABLE problem GET "${settings}" ${ARGN})
  if(problem)
    set(value "")
  endif()
  string(LENGTH "${value}" actual)
  if(NOT value STREQUAL "" AND (NOT value MATCHES "${pattern}" OR (length AND NOT actual EQUAL length)))
    string(JOIN "." name ${ARGN})
    message(FATAL_ERROR "build settings ${SETTINGS}: ${name} has the wrong form")
  endif()
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

set(edition [[{"config": {"os_specific": {"iOS": {}, "Android": {}},
                          "market_specific": {"Apple": {}, "Google": {}, "Amazon": {}}}}]])

# Sets a member of the edition configuration when the setting is not empty; `quote` for texts.
function(put value quote)
  if(value STREQUAL "")
    return()
  endif()
  if(quote)
    set(value "\"${value}\"")
  endif()
  string(JSON updated SET "${edition}" ${ARGN} "${value}")
  set(edition "${updated}" PARENT_SCOPE)
endfunction()

set(digits "^[0-9]+$")
set(flurry "^[A-Z0-9]+$")
set(hex "^[0-9a-fA-F]+$")

setting(apple_id "${digits}" 0 appleAppID)
put("${apple_id}" FALSE config os_specific iOS kAppID)
setting(package "^[A-Za-z][A-Za-z0-9_]*([.][A-Za-z][A-Za-z0-9_]*)+$" 0 androidPackageName)
put("${package}" TRUE config os_specific Android kAppID)
foreach(market Apple Google Amazon)
  setting(key "${flurry}" 20 flurryKeys ${market})
  put("${key}" TRUE config market_specific ${market} kFlurryKey)
endforeach()
setting(kiss "${hex}" 40 kissMetricsKey)
put("${kiss}" TRUE config market_specific Google kKISSMetricsAPIKey)
setting(facebook "${digits}" 15 facebookAppID)
put("${facebook}" TRUE config market_specific Google kFacebookAppID)
# Read by the app straight from build_settings.json; checked here all the same.
setting(unused "${flurry}" 20 flurryDevelopmentKey)
setting(unused "${hex}" 40 kissMetricsDevelopmentKey)

file(MAKE_DIRECTORY "${OUT_DIR}")
set(module "${OUT_DIR}/${EDITION}EditionConfig.json")
file(WRITE "${module}.new" "${edition}\n")
file(COPY_FILE "${module}.new" "${module}" ONLY_IF_DIFFERENT)
file(REMOVE "${module}.new")
file(COPY_FILE "${SETTINGS}" "${OUT_DIR}/build_settings.json" ONLY_IF_DIFFERENT)
