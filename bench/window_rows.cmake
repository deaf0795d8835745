# The window over 1k, 10k and 100k rows: the find filter against a plain find, one
# 设置对应关系 and its undo against the reload, the peak memory after ten sets.
add_executable(window_rows_bench ${CMAKE_CURRENT_LIST_DIR}/WindowRowsBench.cpp)
target_compile_options(window_rows_bench PRIVATE ${ZARVO_WARNINGS})
target_link_libraries(window_rows_bench PRIVATE benchmark::benchmark zarvo_app)
