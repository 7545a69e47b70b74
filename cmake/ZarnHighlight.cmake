# The code highlighter of the markdown view: highlight.js from npm (pinned in
# third_party/npm/package-lock.json), bundled into one script at build time and embedded as the Qt
# resource "zarn_highlight" (Q_INIT_RESOURCE(zarn_highlight) registers it).
#
# zarn_add_highlight_resources(target): embeds the bundle into `target`.

set(ZARN_HIGHLIGHT_GEN_DIR ${CMAKE_BINARY_DIR}/generated/highlight)
set(_zarn_highlight_outputs ${ZARN_HIGHLIGHT_GEN_DIR}/highlight.js
    ${ZARN_HIGHLIGHT_GEN_DIR}/zarn_highlight.qrc)
# The npm step is a no-op when the installed packages match the lock file; it installs them in a
# tree configured before the highlighter was added.
add_custom_command(
  OUTPUT ${_zarn_highlight_outputs}
  COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/npm-deps.sh
  COMMAND ${ZARN_FONT_PYTHON} ${CMAKE_SOURCE_DIR}/scripts/gen_highlight_bundle.py
          ${ZARN_NPM_MODULES} ${ZARN_HIGHLIGHT_GEN_DIR}
  DEPENDS ${CMAKE_SOURCE_DIR}/scripts/gen_highlight_bundle.py
          ${CMAKE_SOURCE_DIR}/third_party/npm/package-lock.json
  COMMENT "Bundling the code highlighter"
  VERBATIM)

function(zarn_add_highlight_resources target)
  set(rcc_out ${ZARN_HIGHLIGHT_GEN_DIR}/zarn_highlight_rc.cpp)
  add_custom_command(
    OUTPUT ${rcc_out}
    COMMAND Qt6::rcc --name zarn_highlight -o ${rcc_out} ${ZARN_HIGHLIGHT_GEN_DIR}/zarn_highlight.qrc
    DEPENDS ${_zarn_highlight_outputs}
    COMMENT "Embedding the code highlighter"
    VERBATIM)
  target_sources(${target} PRIVATE ${rcc_out})
  set_source_files_properties(${rcc_out} PROPERTIES
    GENERATED TRUE SKIP_AUTOGEN TRUE SKIP_PRECOMPILE_HEADERS TRUE)
endfunction()
