# Table download of 1 000 rows to the simulated host against the host's 10 ms pacing.
add_executable(download_bench ${CMAKE_CURRENT_LIST_DIR}/DownloadBench.cpp)
target_compile_options(download_bench PRIVATE ${ZARVO_WARNINGS})
target_link_libraries(download_bench PRIVATE benchmark::benchmark zarvo_operations)
