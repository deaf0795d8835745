# The window opening 100 000 rows against an empty window: time to the grid's paint and memory.
# window_probe comes from cold_start.cmake.
add_executable(big_table_bench ${CMAKE_CURRENT_LIST_DIR}/BigTableBench.cpp)
target_compile_options(big_table_bench PRIVATE ${ZARVO_WARNINGS})
target_link_libraries(big_table_bench PRIVATE benchmark::benchmark zarvo_operations Qt6::Core)
target_compile_definitions(big_table_bench PRIVATE
  ZARVO_WINDOW_PROBE="$<TARGET_FILE:window_probe>")
add_dependencies(big_table_bench window_probe)
