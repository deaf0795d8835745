# Table load: a plain SELECT of one file's rows against the way the grid is filled from them.
add_executable(table_load_bench ${CMAKE_CURRENT_LIST_DIR}/TableLoadBench.cpp)
target_compile_options(table_load_bench PRIVATE ${ZARVO_WARNINGS})
target_link_libraries(table_load_bench PRIVATE benchmark::benchmark zarvo_operations
  Qt6::Core)
