# pawlor-tools tables, run as a player would run it.
set(check "${CMAKE_CURRENT_SOURCE_DIR}/CheckTablesTool.cmake")
set(tool "$<TARGET_FILE:pawlor-tools>")

add_test(NAME tables_tool_list COMMAND ${CMAKE_COMMAND} -DTOOL=${tool} "-DARGS=tables;list" -DRC=0
  "-DHAS=GlobalTemplate 25\\n;MainPriceTemplate 100\\n;TaskTemplate 199\\n;SecretaryLevelTemplate 31\\n;ResVersionTemplate 2\\n;StringTemplate 226\\n;StringsTemplate 3\\n"
  -P ${check})
add_test(NAME tables_tool_dump_csv COMMAND ${CMAKE_COMMAND} -DTOOL=${tool} "-DARGS=tables;dump;RandomEventTemplate" -DRC=0
  "-DOUT=key,Type,Tips,RewardType,Reward,Time_Limt,Para,CD,Camera\\n1,3,1302,3,\"8,15\",30,5,500,\"-5.023267,-0.2192268,0\"\\n"
  -P ${check})
add_test(NAME tables_tool_dump_floats COMMAND ${CMAKE_COMMAND} -DTOOL=${tool} "-DARGS=tables;dump;CarrierPriceUpTemplate" -DRC=0
  "-DHAS=key,level,room01_parameter,room02_parameter,room03_parameter,room04_parameter,room05_parameter\\n1,1,1,1,1,1,1\\n;\\n6,150,6.48,6.48,4.725,4.725,4.725\\n;\\n20,2500,12027729920,12027729920,8770220032,8770220032,8770220032\\n"
  -P ${check})
add_test(NAME tables_tool_dump_json COMMAND ${CMAKE_COMMAND} -DTOOL=${tool} "-DARGS=tables;dump;PreachTemplate;--json" -DRC=0
  "-DHAS={\"key\": \"1\", \"name\": 1020, \"custom_rate\": 0.12, \"time\": 30, \"type\": 1, \"value\": 50, \"max_use_num\": 1}"
  -P ${check})
add_test(NAME tables_tool_unknown_table COMMAND ${CMAKE_COMMAND} -DTOOL=${tool} "-DARGS=tables;dump;NoSuchTemplate" -DRC=2
  -DOUT= "-DERR=unknown table \"NoSuchTemplate\"" -P ${check})
add_test(NAME tables_tool_missing_name COMMAND ${CMAKE_COMMAND} -DTOOL=${tool} "-DARGS=tables;dump" -DRC=2 -P ${check})
set_tests_properties(tables_tool_list tables_tool_dump_csv tables_tool_dump_floats tables_tool_dump_json
  tables_tool_unknown_table tables_tool_missing_name PROPERTIES LABELS tables_tool)
