# The length reading of a voice slot's MP3 file, on libmpg123.
zarvo_fuzz_target(mp3_length ${CMAKE_CURRENT_LIST_DIR}/mp3_length.cpp
  ${PROJECT_SOURCE_DIR}/src/model/Mp3Length.cpp)
target_link_libraries(mp3_length PRIVATE Qt6::Core PkgConfig::MPG123)
