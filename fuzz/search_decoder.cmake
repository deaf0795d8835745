# The search reply decoding and its code tables, compiled into the target.
zarvo_fuzz_target(search_decoder
  ${CMAKE_CURRENT_LIST_DIR}/search_decoder.cpp
  ${PROJECT_SOURCE_DIR}/src/protocol/SearchReply.cpp
  ${PROJECT_SOURCE_DIR}/src/protocol/ChannelTables.cpp)
target_link_libraries(search_decoder PRIVATE zarvo_link zarvo_common)
