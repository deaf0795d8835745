# The reader of the backup of every configuration file, with the table reader and the grid's
# checks it uses, compiled into the target so libFuzzer sees them.
zarvo_fuzz_target(all_tables
  ${CMAKE_CURRENT_LIST_DIR}/all_tables.cpp
  ${PROJECT_SOURCE_DIR}/src/model/AllTablesJson.cpp
  ${PROJECT_SOURCE_DIR}/src/model/TableJson.cpp
  ${PROJECT_SOURCE_DIR}/src/model/TableFile.cpp)
target_link_libraries(all_tables PRIVATE zarvo_model zarvo_common)
