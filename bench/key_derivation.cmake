# Opening the encrypted database in process against the sqlcipher shell.
add_executable(key_derivation_bench ${CMAKE_CURRENT_LIST_DIR}/KeyDerivationBench.cpp)
target_compile_options(key_derivation_bench PRIVATE ${ZARVO_WARNINGS})
target_link_libraries(key_derivation_bench PRIVATE benchmark::benchmark zarvo_store Qt6::Core)
