# Both table file parsers (CSV and JSON) and the grid's checks over what they read, compiled into
# the target so libFuzzer sees them.
zarvo_fuzz_target(table_file
  ${CMAKE_CURRENT_LIST_DIR}/table_file.cpp
  ${PROJECT_SOURCE_DIR}/src/model/TableCsv.cpp
  ${PROJECT_SOURCE_DIR}/src/model/TableJson.cpp
  ${PROJECT_SOURCE_DIR}/src/model/TableFile.cpp)
target_link_libraries(table_file PRIVATE zarvo_model zarvo_common)
