# The simulated host with a big table: upload, diff and a download onto a host holding a table,
# at 1 000 and 10 000 rows, through the shared state file as every front runs it.
add_executable(sim_host_bench ${CMAKE_CURRENT_LIST_DIR}/SimHostBench.cpp)
target_compile_options(sim_host_bench PRIVATE ${ZARVO_WARNINGS})
target_link_libraries(sim_host_bench PRIVATE benchmark::benchmark zarvo_operations Qt6::Core)
