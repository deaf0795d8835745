# The simulated host's state file, then one exchange with the host it describes.
zarvo_fuzz_target(state_file ${CMAKE_CURRENT_LIST_DIR}/state_file.cpp)
target_link_libraries(state_file PRIVATE zarvo_simhost zarvo_link zarvo_common)
