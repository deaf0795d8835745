# Download and upgrade against a floor loop of the same pacing, bare and with the window.
add_executable(transfer_pacing_bench ${CMAKE_CURRENT_LIST_DIR}/TransferPacingBench.cpp)
target_compile_options(transfer_pacing_bench PRIVATE ${ZARVO_WARNINGS})
target_link_libraries(transfer_pacing_bench PRIVATE benchmark::benchmark zarvo_app)
