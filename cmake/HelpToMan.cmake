# cmake -DHELP2MAN=... -DGZIP=... -DPROGRAM=/path/to/prog -DOUT=/path/to/prog.1 -P HelpToMan.cmake
#   Writes OUT.gz, the man page help2man makes from PROGRAM --help and --version. The
#   program is run by its bare name through PATH so its usage line names it without the
#   build folder. The first help line, "prog - summary", gives the NAME line. When the
#   help lists subcommands, each one's own --help (and its subcommands') becomes a
#   subsection of COMMANDS.
get_filename_component(name "${PROGRAM}" NAME)
get_filename_component(bindir "${PROGRAM}" DIRECTORY)
get_filename_component(outdir "${OUT}" DIRECTORY)
file(MAKE_DIRECTORY "${outdir}")
set(ENV{PATH} "${bindir}:$ENV{PATH}")
# Nothing here may read or create a player's data.
set(ENV{PAWLOR_DATA_DIR} "${outdir}/data")

# Help text as a list of lines; ';' and brackets would otherwise split or join list items.
function(split_lines text out_var)
  string(REPLACE ";" "@SEMI@" text "${text}")
  string(REPLACE "[" "@LB@" text "${text}")
  string(REPLACE "]" "@RB@" text "${text}")
  string(REPLACE "\n" ";" text "${text}")
  set(${out_var} "${text}" PARENT_SCOPE)
endfunction()

# A roff line that shows the (split_lines-escaped) TEXT literally.
function(roff_literal text out_var)
  string(REPLACE "@SEMI@" ";" text "${text}")
  string(REPLACE "@LB@" "[" text "${text}")
  string(REPLACE "@RB@" "]" text "${text}")
  string(REPLACE "\\" "\\e" text "${text}")
  if(text MATCHES "^[.']")
    set(text "\\&${text}")
  endif()
  set(${out_var} "${text}" PARENT_SCOPE)
endfunction()

# The help of `name ARGS... --help`, failing the build when the program cannot give it.
function(program_help out_var)
  execute_process(COMMAND "${name}" ${ARGN} --help OUTPUT_VARIABLE help RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    string(REPLACE ";" " " words "${ARGN}")
    message(FATAL_ERROR "${name} ${words} --help failed (${rc})")
  endif()
  set(${out_var} "${help}" PARENT_SCOPE)
endfunction()

# The names listed under "Subcommands:" in HELP.
function(subcommands help out_var)
  split_lines("${help}" lines)
  set(in_list FALSE)
  set(found "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^Subcommands:")
      set(in_list TRUE)
    elseif(in_list AND line MATCHES "^  ([a-z][a-z0-9_-]*)( |$)")
      list(APPEND found "${CMAKE_MATCH_1}")
    elseif(in_list AND NOT line MATCHES "^  ")
      set(in_list FALSE)
    endif()
  endforeach()
  set(${out_var} "${found}" PARENT_SCOPE)
endfunction()

# Appends to `text` a subsection with the help of `name PATH...`, then those of its
# subcommands.
function(append_command_help)
  program_help(help ${ARGN})
  string(REPLACE ";" " " title "${ARGN}")
  string(STRIP "${help}" stripped)
  split_lines("${stripped}" lines)
  string(APPEND text ".SS ${title}\n.nf\n")
  foreach(line IN LISTS lines)
    roff_literal("${line}" line)
    string(APPEND text "${line}\n")
  endforeach()
  string(APPEND text ".fi\n")
  subcommands("${help}" children)
  foreach(child IN LISTS children)
    append_command_help(${ARGN} ${child})
  endforeach()
  set(text "${text}" PARENT_SCOPE)
endfunction()

program_help(help)
set(summary "")
if(help MATCHES "^${name} - ([^\n]*)")
  set(summary "${CMAKE_MATCH_1}")
endif()

set(text "[SEE ALSO]\n")
if(name STREQUAL "pawlor")
  string(APPEND text ".BR pawlor-tools (1)\n")
else()
  string(APPEND text ".BR pawlor (1)\n")
endif()
subcommands("${help}" commands)
if(commands)
  string(APPEND text "[COMMANDS]\nEach command's own help, as\n.B ${name}\n.I COMMAND\n.B --help\nprints it.\n")
  foreach(command IN LISTS commands)
    append_command_help(${command})
  endforeach()
endif()
set(include_file "${OUT}.include")
file(WRITE "${include_file}" "${text}")

set(name_option "")
if(summary)
  set(name_option "--name=${summary}")
endif()
execute_process(
  COMMAND "${HELP2MAN}" --no-info --section=1 "--include=${include_file}" ${name_option} "--output=${OUT}" "${name}"
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "help2man failed for ${name} (${rc})")
endif()
if(summary)
  # NAME already shows the summary line; DESCRIPTION starts with the paragraph after it.
  file(READ "${OUT}" page)
  string(REGEX REPLACE "\n\\.SH DESCRIPTION\n[^\n]*\n\\.PP\n" "\n.SH DESCRIPTION\n" page "${page}")
  file(WRITE "${OUT}" "${page}")
endif()
execute_process(COMMAND "${GZIP}" -9 -n -f "${OUT}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "gzip failed for ${OUT}")
endif()
