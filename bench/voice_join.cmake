add_executable(voice_join_bench ${CMAKE_CURRENT_LIST_DIR}/VoiceJoinBench.cpp)
target_compile_options(voice_join_bench PRIVATE ${ZARVO_WARNINGS})
target_link_libraries(voice_join_bench PRIVATE zarvo_model benchmark::benchmark)
