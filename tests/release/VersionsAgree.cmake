# Reads the version from each place a user sees it and fails naming every place that differs from
# EXPECTED: the changelog's newest release heading (an "Unreleased" section may stand above it),
# `ambrel-render --version` and the LV2 description.
#   cmake -DEXPECTED=... -DCHANGELOG=... -DRENDER=... -DLV2_DESCRIPTION=... -P VersionsAgree.cmake
set(mismatches "")

function(expect_version place found)
    if(NOT found STREQUAL EXPECTED)
        set(mismatches "${mismatches}\n  ${place}: '${found}'" PARENT_SCOPE)
    endif()
endfunction()

file(STRINGS "${CHANGELOG}" headings REGEX "^## ")
list(FILTER headings EXCLUDE REGEX "^## Unreleased$")
list(GET headings 0 top_heading)
string(REGEX MATCH "^## ([^ ]+)" _ "${top_heading}")
expect_version("CHANGELOG.md's newest release heading" "${CMAKE_MATCH_1}")

execute_process(COMMAND "${RENDER}" --version OUTPUT_VARIABLE render_answer RESULT_VARIABLE render_result
                OUTPUT_STRIP_TRAILING_WHITESPACE)
string(REGEX REPLACE "^ambrel-render " "" render_version "${render_answer}")
expect_version("ambrel-render --version (exit ${render_result})" "${render_version}")

file(READ "${LV2_DESCRIPTION}" description)
string(REGEX MATCH "doap:revision \"([^\"]*)\"" _ "${description}")
expect_version("the LV2 description's doap:revision" "${CMAKE_MATCH_1}")

if(mismatches)
    message(FATAL_ERROR "These do not name version ${EXPECTED}:${mismatches}")
endif()
message(STATUS "CHANGELOG.md, ambrel-render and the LV2 description all name ${EXPECTED}")
