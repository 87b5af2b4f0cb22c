# SPDX-FileCopyrightText: 2026 the Lampenring developers
# SPDX-License-Identifier: MIT
# Makes the template of the catalogues, po/lampenring.pot, from the sources with GNU xgettext:
#   - the C++ sources of the game and the toolkit: Translated("..."), TranslatedWith("...", v),
#     TranslatedCount("...", "...", n) and TranslateLater("..."), with the comment
#     "// TRANSLATORS: ..." before the call;
#   - the window definitions' texts (unit1/unit1.json, unit2/unit2.json): the captions of the
#     controls that are shown, hints, the names screen readers say, each with its place and the
#     control's "TranslatorNote"; xgettext reads no JSON, so they are written out as calls first;
#   - the page's own sentences before the game runs (resources/web/notices.json), as calls too;
#   - the desktop entry (GenericName, Comment, Keywords) and the AppStream metainfo (ITS rules).
#
#   cmake -D SOURCE_DIR=<repository> -D OUTPUT=<file.pot> -D WORK=<scratch folder> -P Extract.cmake
#
# The template is written only where more than its date changed, so that it stays put in git.
cmake_minimum_required(VERSION 3.25)

find_program(XGETTEXT xgettext REQUIRED)
# GNU gettext's own rules for AppStream files (the metainfo's name, summary and paragraphs).
find_file(METAINFO_ITS metainfo.its PATHS /usr/share/gettext-0.21/its /usr/share/gettext/its
          NO_DEFAULT_PATH REQUIRED)
set(po "${SOURCE_DIR}/po")
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

# A C++ string literal of `text`.
function(cxx_literal text out)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  string(REPLACE "\n" "\\n" text "${text}")
  set(${out} "\"${text}\"" PARENT_SCOPE)
endfunction()

# One text of a definition as a call, with what the translator is to know.
function(definition_text stub where what text note)
  cxx_literal("${text}" literal)
  set(comment "// TRANSLATORS: ${where}: ${what}")
  if(note)
    string(APPEND comment " ${note}")
  endif()
  file(APPEND "${stub}" "${comment}\nTranslated(${literal});\n")
endfunction()

set(stubs "")
foreach(definition unit1/unit1.json unit2/unit2.json)
  file(READ "${SOURCE_DIR}/${definition}" json)
  set(stub "${WORK}/${definition}")
  get_filename_component(stub_dir "${stub}" DIRECTORY)
  file(MAKE_DIRECTORY "${stub_dir}")
  file(WRITE "${stub}" "")
  string(JSON form GET "${json}" class)
  string(JSON note ERROR_VARIABLE missing GET "${json}" properties TranslatorNote)
  if(missing)
    set(note "")
  endif()
  string(JSON name ERROR_VARIABLE missing GET "${json}" properties AccessibleName)
  if(NOT missing AND NOT name STREQUAL "")
    definition_text("${stub}" "${form}.AccessibleName" "what a screen reader calls this window."
                    "${name}" "${note}")
  endif()
  string(JSON count LENGTH "${json}" controls)
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    string(JSON control GET "${json}" controls ${i} name)
    string(JSON class GET "${json}" controls ${i} class)
    set(where "${form}.${control}")
    string(JSON note ERROR_VARIABLE missing GET "${json}" controls ${i} properties TranslatorNote)
    if(missing)
      set(note "")
    endif()
    string(JSON visible ERROR_VARIABLE missing GET "${json}" controls ${i} properties Visible)
    if(missing)
      set(visible ON)
    endif()
    string(JSON caption ERROR_VARIABLE missing GET "${json}" controls ${i} properties Caption)
    # As the form takes them (toolkit/core/TextFit.cpp): a hidden control's caption no one sees.
    if(NOT missing AND visible AND class MATCHES "^T(Label|Button)$" AND NOT caption STREQUAL "")
      definition_text("${stub}" "${where}.Caption" "shown on the disc." "${caption}" "${note}")
    endif()
    string(JSON hint ERROR_VARIABLE missing GET "${json}" controls ${i} properties Hint)
    if(NOT missing AND NOT hint STREQUAL "")
      definition_text("${stub}" "${where}.Hint" "the tooltip when the pointer rests on it."
                      "${hint}" "")
    endif()
    string(JSON reader ERROR_VARIABLE missing GET "${json}" controls ${i} properties
           AccessibleName)
    if(NOT missing AND NOT reader STREQUAL "")
      definition_text("${stub}" "${where}.AccessibleName" "what a screen reader calls it."
                      "${reader}" "")
    endif()
  endforeach()
  list(APPEND stubs "${definition}")
endforeach()

# The C++ sources that hold texts for players and readers: the game's, and the toolkit's with
# its back ends.
file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}"
     "${SOURCE_DIR}/main/*.cpp" "${SOURCE_DIR}/unit1/*.cpp" "${SOURCE_DIR}/unit2/*.cpp"
     "${SOURCE_DIR}/shell/*.cpp" "${SOURCE_DIR}/winapi/*.cpp" "${SOURCE_DIR}/toolkit/*.cpp"
     "${SOURCE_DIR}/toolkit/*.h")
list(FILTER sources EXCLUDE REGEX "TestDriver\\.cpp$")
list(SORT sources)

set(pot "${WORK}/lampenring.pot")
set(common --from-code=UTF-8 --add-comments=TRANSLATORS: --add-location=file --no-wrap
           --package-name=lampenring "--copyright-holder=the Lampenring developers"
           --msgid-bugs-address=lampenring@example.org -o "${pot}")
execute_process(
  COMMAND "${XGETTEXT}" ${common} --language=C++ --keyword --keyword=Translated
          --keyword=TranslatedWith:1 --keyword=TranslateLater --keyword=TranslatedCount:1,2
          --flag=TranslatedCount:1:c-format --flag=TranslatedCount:2:c-format
          --flag=TranslatedWith:1:c-format ${sources}
  WORKING_DIRECTORY "${SOURCE_DIR}" COMMAND_ERROR_IS_FATAL ANY)
execute_process(
  COMMAND "${XGETTEXT}" ${common} --join-existing --language=C++ --keyword --keyword=Translated
          ${stubs}
  WORKING_DIRECTORY "${WORK}" COMMAND_ERROR_IS_FATAL ANY)
# The page's sentences from before the game runs, as calls too. The one for a browser without
# JavaScript stays German: without a script the page cannot ask for the player's languages.
set(notices_stub "${WORK}/resources/web/notices.json")
file(MAKE_DIRECTORY "${WORK}/resources/web")
file(WRITE "${notices_stub}" "")
file(READ "${SOURCE_DIR}/resources/web/notices.json" notices)
string(JSON count LENGTH "${notices}")
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  string(JSON key MEMBER "${notices}" ${i})
  if(key STREQUAL "noScript")
    continue()
  endif()
  string(JSON sentence GET "${notices}" ${key})
  cxx_literal("${sentence}" literal)
  if(key STREQUAL "loading")
    set(what "the line the page shows while the game loads.")
  elseif(key STREQUAL "framedLink")
    set(what "the words of the link after \"framed\" that opens the game's page on its own.")
  else()
    set(what "one sentence the page shows alone, in place of the game.")
  endif()
  file(APPEND "${notices_stub}" "// TRANSLATORS: the page's \"${key}\", ${what}\n"
                                "Translated(${literal});\n")
endforeach()
execute_process(
  COMMAND "${XGETTEXT}" ${common} --join-existing --language=C++ --keyword --keyword=Translated
          resources/web/notices.json
  WORKING_DIRECTORY "${WORK}" COMMAND_ERROR_IS_FATAL ANY)
execute_process(
  COMMAND "${XGETTEXT}" ${common} --join-existing --language=Desktop --keyword
          --keyword=GenericName --keyword=Comment --keyword=Keywords
          resources/de.lampenring.Lampenring.desktop.in
  WORKING_DIRECTORY "${SOURCE_DIR}" COMMAND_ERROR_IS_FATAL ANY)
execute_process(
  COMMAND "${XGETTEXT}" ${common} --join-existing --its=${METAINFO_ITS}
          resources/de.lampenring.Lampenring.metainfo.xml.in
  WORKING_DIRECTORY "${SOURCE_DIR}" COMMAND_ERROR_IS_FATAL ANY)

# The template's own head: what it is, its licence (reuse lint reads these), and the flag every
# template carries.
file(READ "${pot}" text)
string(FIND "${text}" "msgid \"\"" header)
string(SUBSTRING "${text}" ${header} -1 text)
string(REPLACE "\"Content-Type: text/plain; charset=CHARSET\\n\"" "\"Content-Type: text/plain; charset=UTF-8\\n\"" text "${text}")
set(text "# The texts of Lampenring, German as the game says them, for its translators.
# Made from the sources by po/Extract.cmake; see the README for adding a text or a language.
# SPDX-FileCopyrightText: 2026 the Lampenring developers
# SPDX-License-Identifier: MIT
#
#, fuzzy
${text}")

# Only the date of making it differs from the template as it is: it stays as it is.
set(dateless "${text}")
string(REGEX REPLACE "\"POT-Creation-Date: [^\"]*\"\n" "" dateless "${dateless}")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" before)
  string(REGEX REPLACE "\"POT-Creation-Date: [^\"]*\"\n" "" before "${before}")
  if(before STREQUAL dateless)
    return()
  endif()
endif()
file(WRITE "${OUTPUT}" "${text}")
