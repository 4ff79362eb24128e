# pawlor-tools text: one text by id. Each case runs the tool with a clean data dir and
# checks the exit code, the exact standard output and a piece of standard error.
set(_text_tool_check [=[
out=$(env PAWLOR_DATA_DIR="$TEXT_TOOL_DIR" "$@" 2>"$TEXT_TOOL_DIR.err"); code=$?
err=$(cat "$TEXT_TOOL_DIR.err"); rm -f "$TEXT_TOOL_DIR.err"
printf 'exit %s\nstdout: %s\nstderr: %s\n' "$code" "$out" "$err"
[ "$code" -eq "$EXPECT_CODE" ] || exit 1
[ "$out" = "$EXPECT_OUT" ] || exit 1
case "$err" in *"$EXPECT_ERR"*) ;; *) exit 1 ;; esac
]=])

function(text_tool_test name code out err)
  add_test(NAME text_tool_${name}
           COMMAND sh -c "${_text_tool_check}" text_tool $<TARGET_FILE:pawlor-tools> text ${ARGN})
  set_tests_properties(text_tool_${name} PROPERTIES LABELS text_tool
    ENVIRONMENT "EXPECT_CODE=${code};EXPECT_OUT=${out};EXPECT_ERR=${err};TEXT_TOOL_DIR=${CMAKE_CURRENT_BINARY_DIR}/text_tool_${name};LC_ALL=C;PAWLOR_LANGUAGE=")
endfunction()

text_tool_test(english 0 "Upgrade" "" 1001 --lang en)
text_tool_test(chinese 0 "升级" "" 1001 --lang ch)
text_tool_test(placeholders 0 "At most {0}Hours {1}Minutes" "" 1078 --lang en)
text_tool_test(unknown_key 2 "" "no text with id \"9999\"" 9999 --lang en)
text_tool_test(unknown_key_default_lang 2 "" "no text with id \"abc\"" abc)
text_tool_test(bad_lang 2 "" "--lang" 1001 --lang fr)
text_tool_test(missing_key 2 "" "KEY" --lang en)

# Without --lang the system language decides: the `language` setting, else the locale.
text_tool_test(default_from_locale 0 "Upgrade" "" 1001)
add_test(NAME text_tool_default_from_setting
         COMMAND sh -c "${_text_tool_check}" text_tool $<TARGET_FILE:pawlor-tools> text 1001)
set_tests_properties(text_tool_default_from_setting PROPERTIES LABELS text_tool
  ENVIRONMENT "EXPECT_CODE=0;EXPECT_OUT=升级;EXPECT_ERR=;TEXT_TOOL_DIR=${CMAKE_CURRENT_BINARY_DIR}/text_tool_setting;LC_ALL=C;PAWLOR_LANGUAGE=chinese")
add_test(NAME text_tool_default_from_chinese_locale
         COMMAND sh -c "${_text_tool_check}" text_tool $<TARGET_FILE:pawlor-tools> text 1001)
set_tests_properties(text_tool_default_from_chinese_locale PROPERTIES LABELS text_tool
  ENVIRONMENT "EXPECT_CODE=0;EXPECT_OUT=升级;EXPECT_ERR=;TEXT_TOOL_DIR=${CMAKE_CURRENT_BINARY_DIR}/text_tool_zh_locale;LC_ALL=zh_CN.UTF-8;PAWLOR_LANGUAGE=")
