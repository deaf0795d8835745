# The upload's reassembly and record reading, compiled into the target so libFuzzer sees them.
zarvo_fuzz_target(upload_decoder
  ${CMAKE_CURRENT_LIST_DIR}/upload_decoder.cpp
  ${PROJECT_SOURCE_DIR}/src/protocol/UploadAssembler.cpp
  ${PROJECT_SOURCE_DIR}/src/protocol/TableRecord.cpp
  ${PROJECT_SOURCE_DIR}/src/protocol/ParameterBlock.cpp
  ${PROJECT_SOURCE_DIR}/src/protocol/ChunkFrame.cpp)
target_link_libraries(upload_decoder PRIVATE zarvo_link zarvo_common)
