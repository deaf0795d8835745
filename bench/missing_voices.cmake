# The window opening and reloading a file whose voice files are missing, against present ones.
add_executable(missing_voices_bench ${CMAKE_CURRENT_LIST_DIR}/MissingVoicesBench.cpp)
target_compile_options(missing_voices_bench PRIVATE ${ZARVO_WARNINGS})
target_link_libraries(missing_voices_bench PRIVATE benchmark::benchmark zarvo_app)
