# One build step per picture, per sprite sheet, for the letters, for the skeleton clips and per
# font, each with its inputs listed (sheets name their SVG sources in a depfile), so a rebuild
# redoes only what changed.
get_filename_component(ART_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/../../assets/art ABSOLUTE)
get_filename_component(ART_ASSETS ${ART_SOURCES}/.. ABSOLUTE)
set(ART_OUTPUTS)

# "a/b.png" at scale 2 is "a/b@2x.png".
function(art_variant_path file scale out_var)
  if(scale EQUAL 1)
    set(${out_var} ${file} PARENT_SCOPE)
  else()
    string(REGEX REPLACE "(\\.[A-Za-z]+)$" "@${scale}x\\1" variant "${file}")
    set(${out_var} ${variant} PARENT_SCOPE)
  endif()
endfunction()

function(art_json_list json out_var)
  set(items)
  string(JSON count ERROR_VARIABLE missing LENGTH "${json}" ${ARGN})
  if(NOT missing AND count GREATER 0)
    math(EXPR last "${count} - 1")
    foreach(i RANGE ${last})
      string(JSON item GET "${json}" ${ARGN} ${i})
      list(APPEND items "${item}")
    endforeach()
  endif()
  set(${out_var} ${items} PARENT_SCOPE)
endfunction()

# --- Single pictures -----------------------------------------------------------------------------
# A list of pictures (assets/art/pictures.json, or a story's generated one); SVG paths are relative
# to source_dir.
function(art_pictures list_file source_dir)
  file(READ ${list_file} pictures_json)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${list_file})
  string(JSON picture_count LENGTH "${pictures_json}" pictures)
  math(EXPR last_picture "${picture_count} - 1")
  foreach(i RANGE ${last_picture})
    string(JSON out GET "${pictures_json}" pictures ${i} out)
    string(JSON svg GET "${pictures_json}" pictures ${i} svg)
    string(JSON width GET "${pictures_json}" pictures ${i} size 0)
    string(JSON height GET "${pictures_json}" pictures ${i} size 1)
    art_json_list("${pictures_json}" copies pictures ${i} copies)
    art_json_list("${pictures_json}" scales pictures ${i} scales)
    if(NOT scales)
      set(scales 1 2)
    endif()
    set(targets)
    set(outputs)
    foreach(file IN ITEMS ${out} ${copies})
      list(APPEND targets ${MORGLET_RESOURCES}/${file})
      foreach(scale IN LISTS scales)
        art_variant_path(${MORGLET_RESOURCES}/${file} ${scale} variant)
        list(APPEND outputs ${variant})
      endforeach()
    endforeach()
    list(JOIN scales "," scale_list)
    add_custom_command(OUTPUT ${outputs}
      COMMAND morglet_art picture ${source_dir}/${svg} ${width} ${height} ${scale_list} ${targets}
      DEPENDS morglet_art ${source_dir}/${svg}
      COMMENT "Drawing ${out}"
      VERBATIM)
    list(APPEND ART_OUTPUTS ${outputs})
  endforeach()
  set(ART_OUTPUTS ${ART_OUTPUTS} PARENT_SCOPE)
endfunction()

# --- Sprite sheets -------------------------------------------------------------------------------
# One sheet description; the SVG paths in it are relative to source_dir.
function(art_sheet description source_dir)
  file(READ ${description} sheet_json)
  string(JSON module GET "${sheet_json}" module)
  string(JSON image GET "${sheet_json}" image)
  art_json_list("${sheet_json}" scales scales)
  string(JSON format ERROR_VARIABLE no_format GET "${sheet_json}" format)
  string(REPLACE "." "/" module_path ${module})
  set(outputs)
  foreach(scale IN LISTS scales)
    if(format STREQUAL "packer" AND scale EQUAL 2)
      # The old packer's double-size variant: "name-hd.json" and "name-hd.png".
      string(REGEX REPLACE "(\\.[A-Za-z]+)$" "-hd\\1" picture "${MORGLET_RESOURCES}/${image}")
      list(APPEND outputs ${MORGLET_RESOURCES}/${module_path}-hd.json ${picture})
      continue()
    endif()
    art_variant_path(${MORGLET_RESOURCES}/${module_path}.json ${scale} data)
    art_variant_path(${MORGLET_RESOURCES}/${image} ${scale} picture)
    list(APPEND outputs ${data} ${picture})
  endforeach()
  list(APPEND ART_SHEET_DATA ${MORGLET_RESOURCES}/${module_path}.json)
  set(depfile ${CMAKE_CURRENT_BINARY_DIR}/sheet_deps/${module}.d)
  add_custom_command(OUTPUT ${outputs}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/sheet_deps
    COMMAND morglet_art sheet ${description} ${source_dir} ${MORGLET_RESOURCES} ${depfile}
    DEPENDS morglet_art ${description}
    DEPFILE ${depfile}
    COMMENT "Packing sprite sheet ${module}"
    VERBATIM)
  list(APPEND ART_OUTPUTS ${outputs})
  set(ART_OUTPUTS ${ART_OUTPUTS} PARENT_SCOPE)
  set(ART_SHEET_DATA ${ART_SHEET_DATA} PARENT_SCOPE)
endfunction()

set(ART_SHEET_DATA)
art_pictures(${ART_SOURCES}/pictures.json ${ART_SOURCES})
file(GLOB ART_SHEETS CONFIGURE_DEPENDS ${ART_SOURCES}/sheets/*.json)
foreach(description IN LISTS ART_SHEETS)
  art_sheet(${description} ${ART_SOURCES})
endforeach()

# The books of the shelf; a story written by tools/new-story brings its own pictures and sheets.
set(story_registry ${ART_ASSETS}/story/registry.json)
file(READ ${story_registry} registry_json)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${story_registry})
art_json_list("${registry_json}" story_books books)
set(story_scripts)
foreach(book IN LISTS story_books)
  string(JSON script_name GET "${book}" script)
  set(script ${ART_ASSETS}/story/${script_name})
  list(APPEND story_scripts ${script})
  get_filename_component(generated ${script} DIRECTORY)
  if(EXISTS ${generated}/pictures.json)
    get_filename_component(story_dir ${generated} DIRECTORY)
    art_pictures(${generated}/pictures.json ${story_dir})
    file(GLOB story_sheets CONFIGURE_DEPENDS ${generated}/sheets/*.json)
    foreach(description IN LISTS story_sheets)
      art_sheet(${description} ${story_dir})
    endforeach()
  endif()
endforeach()

# --- Letter glyphs and the letter table ------------------------------------------------------------
set(MORGLET_LETTER_FONT /usr/share/fonts/truetype/andika/Andika-Bold.ttf CACHE FILEPATH
    "Font whose outlines become the letter creatures' glyphs")
set(letter_phonics ${ART_ASSETS}/audio/letter_phonics.json)
set(letter_inputs morglet_art ${MORGLET_LETTER_FONT} ${ART_SOURCES}/letters/letter_rows.json)
if(EXISTS ${letter_phonics})
  list(APPEND letter_inputs ${letter_phonics})
endif()
# A phonics file that appears later is picked up by the next configure.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ART_ASSETS}/audio)
set(letter_outputs ${MORGLET_RESOURCES}/zadozudavu/letter_table.json)
foreach(letter a b c d e f g h i j k l m n o p q r s t u v w x y z)
  foreach(kind low cap)
    foreach(scale 1 2)
      art_variant_path(${MORGLET_RESOURCES}/zadozudavu/images/letter_${kind}_${letter}.png ${scale} glyph)
      list(APPEND letter_outputs ${glyph})
    endforeach()
  endforeach()
endforeach()
add_custom_command(OUTPUT ${letter_outputs}
  COMMAND morglet_art letters ${MORGLET_LETTER_FONT} ${ART_SOURCES}/letters/letter_rows.json ${letter_phonics}
          ${MORGLET_RESOURCES}
  DEPENDS ${letter_inputs}
  COMMENT "Drawing the letter glyphs and measuring the letter table"
  VERBATIM)
list(APPEND ART_OUTPUTS ${letter_outputs})

# --- Skeleton clips ------------------------------------------------------------------------------
find_program(MORGLET_PYTHON3 NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
find_program(MORGLET_PYTHON3 NAMES python3 REQUIRED)
file(GLOB clip_generator CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/clips/*.py)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${clip_generator})
foreach(script IN LISTS story_scripts)
  file(READ ${script} script_json)
  string(JSON folder GET "${script_json}" folder)
  string(JSON title GET "${script_json}" title)
  set(clip_durations ${MORGLET_RESOURCES}/${folder}/clip_durations.json)
  set(clip_inputs ${clip_generator} ${script} ${ART_SHEET_DATA})
  if(TARGET voice_resources)
    # The narration lengths come from the voice half of the build.
    list(APPEND clip_inputs ${clip_durations})
  endif()
  execute_process(COMMAND ${MORGLET_PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/clips/make_clips.py --list ${script}
                  OUTPUT_VARIABLE clip_files OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  list(TRANSFORM clip_files PREPEND ${MORGLET_RESOURCES}/)
  add_custom_command(OUTPUT ${clip_files}
    COMMAND ${MORGLET_PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/clips/make_clips.py ${script} ${MORGLET_RESOURCES}
            ${clip_durations}
    DEPENDS ${clip_inputs}
    COMMENT "Writing the skeleton clips of ${title}"
    VERBATIM)
  list(APPEND ART_OUTPUTS ${clip_files})
endforeach()

# --- The spare kit gallery's skeletal character: Pip's rig with a mesh, IK, shear and a transform mode
set(walker_json ${MORGLET_RESOURCES}/spare_walker.json)
add_custom_command(OUTPUT ${walker_json}
  COMMAND ${MORGLET_PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/clips/make_walker.py ${MORGLET_RESOURCES} ${walker_json}
  DEPENDS ${clip_generator} ${MORGLET_RESOURCES}/story_howtosleep_frank_sprites.json
  COMMENT "Writing the gallery's skeletal character"
  VERBATIM)
list(APPEND ART_OUTPUTS ${walker_json})

# --- Fonts ---------------------------------------------------------------------------------------
set(ART_FONTS
  /usr/share/fonts/truetype/andika/Andika-Regular.ttf
  /usr/share/fonts/truetype/andika/Andika-Bold.ttf
  /usr/share/fonts/truetype/quicksand/Quicksand-Regular.ttf
  /usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf
  /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
  /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
  /usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf
  /usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf)
foreach(font IN LISTS ART_FONTS)
  get_filename_component(font_name ${font} NAME)
  add_custom_command(OUTPUT ${MORGLET_RESOURCES}/fonts/${font_name}
    COMMAND ${CMAKE_COMMAND} -E copy ${font} ${MORGLET_RESOURCES}/fonts/${font_name}
    DEPENDS ${font}
    COMMENT "Copying font ${font_name}"
    VERBATIM)
  list(APPEND ART_OUTPUTS ${MORGLET_RESOURCES}/fonts/${font_name})
endforeach()

add_custom_target(art_resources DEPENDS ${ART_OUTPUTS})
add_dependencies(resources art_resources)
if(TARGET voice_resources)
  add_dependencies(art_resources voice_resources)
endif()

# --- Contact sheets for docs/ (run by hand: cmake --build <dir> --target art_contact_sheets) -------
get_filename_component(ART_DOCS ${CMAKE_CURRENT_SOURCE_DIR}/../../docs ABSOLUTE)
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
set(story_script ${ART_ASSETS}/story/howtosleep.story.json)
set(clip_stills
  howtosleep/scene1_intro.json play:0.8,idle:1.2
  howtosleep/scene1_cat.json 1.5,4,10.5
  howtosleep/scene2_cocoabee.json 2.8,6,9.5
  howtosleep/scene3_intro.json play:1
  howtosleep/scene3_sheepboat.json 2.4,6,9)
add_custom_target(art_contact_sheets
  COMMAND morglet_art letter-contact ${MORGLET_LETTER_FONT} ${ART_SOURCES}/letters/letter_rows.json
          ${ART_SOURCES}/puzzle/glasses.svg ${ART_DOCS}/art_letters.png
  COMMAND morglet_art sheet-contact ${MORGLET_RESOURCES}/morglet_ui_sprites.json
          ${MORGLET_RESOURCES}/morglet_ui_sprites.png ${ART_DOCS}/art_ui_sprites.png
  COMMAND ${MORGLET_PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/clips/preview_clips.py ${story_script} ${MORGLET_RESOURCES}
          ${CMAKE_CURRENT_BINARY_DIR}/clip_stills.svg ${clip_stills}
  COMMAND ${RSVG_CONVERT} --zoom 0.5 ${CMAKE_CURRENT_BINARY_DIR}/clip_stills.svg -o ${ART_DOCS}/art_clips.png
  DEPENDS morglet_art art_resources
  COMMENT "Drawing the contact sheets in docs/"
  VERBATIM)
