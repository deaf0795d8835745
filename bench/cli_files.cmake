# zarvo-cli files against the sqlcipher shell listing the configuration names.
add_executable(cli_files_bench ${CMAKE_CURRENT_LIST_DIR}/CliFilesBench.cpp)
target_compile_options(cli_files_bench PRIVATE ${ZARVO_WARNINGS})
target_link_libraries(cli_files_bench PRIVATE benchmark::benchmark zarvo_operations Qt6::Core)
target_compile_definitions(cli_files_bench PRIVATE ZARVO_CLI="$<TARGET_FILE:zarvo-cli>")
add_dependencies(cli_files_bench zarvo-cli)
