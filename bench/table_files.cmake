# zarvo-cli's table file commands at 100 000 rows: peak memory against the file's size and the
# program's idle memory; the site sheet's CPU time at 2 000 and 20 000 callers.
add_executable(table_files_bench ${CMAKE_CURRENT_LIST_DIR}/TableFilesBench.cpp)
target_compile_options(table_files_bench PRIVATE ${ZARVO_WARNINGS})
target_link_libraries(table_files_bench PRIVATE benchmark::benchmark zarvo_operations Qt6::Core)
target_compile_definitions(table_files_bench PRIVATE ZARVO_CLI="$<TARGET_FILE:zarvo-cli>")
add_dependencies(table_files_bench zarvo-cli)
