# Icon tables and embedded fonts, generated at build time from the installed icon fonts
# (scripts/npm-deps.sh puts them into build/npm/node_modules) and Debian's Roboto.
#
# zarn_add_icon_tables(target): compiles the generated name tables into `target`.
# zarn_add_font_resources(target): embeds the fonts into `target` as the Qt resource
#   "zarn_fonts" (Q_INIT_RESOURCE(zarn_fonts) registers it).

set(ZARN_NPM_MODULES ${CMAKE_SOURCE_DIR}/build/npm/node_modules CACHE PATH
    "Installed npm packages (icon fonts, design tokens)")
set(ZARN_ROBOTO_DIR /usr/share/fonts/truetype/roboto/unhinted/RobotoTTF CACHE PATH
    "Folder of Debian's Roboto TTF faces")
# Debian's interpreter: the generator needs python3-fonttools and python3-brotli.
find_program(ZARN_FONT_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT ZARN_FONT_PYTHON)
  find_program(ZARN_FONT_PYTHON NAMES python3 REQUIRED)
endif()

set(ZARN_FONT_GEN_DIR ${CMAKE_BINARY_DIR}/generated/fonts)
set(_zarn_font_inputs
  ${CMAKE_SOURCE_DIR}/scripts/gen_icon_tables.py
  ${ZARN_NPM_MODULES}/@material-design-icons/font/index.d.ts
  ${ZARN_NPM_MODULES}/@material-design-icons/font/material-icons.woff2
  ${ZARN_NPM_MODULES}/@material-design-icons/font/material-icons-outlined.woff2
  ${ZARN_NPM_MODULES}/@material-design-icons/font/material-icons-round.woff2
  ${ZARN_NPM_MODULES}/@material-design-icons/font/material-icons-sharp.woff2
  ${ZARN_NPM_MODULES}/framework7-icons/fonts/Framework7Icons-Regular.woff2)
set(_zarn_font_outputs
  ${ZARN_FONT_GEN_DIR}/icon_tables.cpp
  ${ZARN_FONT_GEN_DIR}/zarn_fonts.qrc
  ${ZARN_FONT_GEN_DIR}/Framework7Icons-PUA.ttf
  ${ZARN_FONT_GEN_DIR}/material-icons.ttf
  ${ZARN_FONT_GEN_DIR}/material-icons-outlined.ttf
  ${ZARN_FONT_GEN_DIR}/material-icons-round.ttf
  ${ZARN_FONT_GEN_DIR}/material-icons-sharp.ttf
  ${ZARN_FONT_GEN_DIR}/cupertino_missing.txt)
add_custom_command(
  OUTPUT ${_zarn_font_outputs}
  COMMAND ${ZARN_FONT_PYTHON} ${CMAKE_SOURCE_DIR}/scripts/gen_icon_tables.py
          ${ZARN_NPM_MODULES} ${ZARN_ROBOTO_DIR} ${ZARN_FONT_GEN_DIR}
  DEPENDS ${_zarn_font_inputs}
  COMMENT "Generating icon tables and font resources"
  VERBATIM)
add_custom_target(zarn_font_sources DEPENDS ${_zarn_font_outputs})

function(zarn_add_icon_tables target)
  target_sources(${target} PRIVATE ${ZARN_FONT_GEN_DIR}/icon_tables.cpp)
  set_source_files_properties(${ZARN_FONT_GEN_DIR}/icon_tables.cpp PROPERTIES
    GENERATED TRUE SKIP_AUTOGEN TRUE SKIP_PRECOMPILE_HEADERS TRUE)
endfunction()

function(zarn_add_font_resources target)
  set(rcc_out ${ZARN_FONT_GEN_DIR}/zarn_fonts_rc.cpp)
  file(GLOB _roboto_faces ${ZARN_ROBOTO_DIR}/Roboto-*.ttf)
  add_custom_command(
    OUTPUT ${rcc_out}
    COMMAND Qt6::rcc --name zarn_fonts --no-compress -o ${rcc_out} ${ZARN_FONT_GEN_DIR}/zarn_fonts.qrc
    DEPENDS ${_zarn_font_outputs} ${_zarn_font_inputs} ${_roboto_faces}
    COMMENT "Embedding fonts"
    VERBATIM)
  target_sources(${target} PRIVATE ${rcc_out})
  set_source_files_properties(${rcc_out} PROPERTIES
    GENERATED TRUE SKIP_AUTOGEN TRUE SKIP_PRECOMPILE_HEADERS TRUE)
endfunction()
