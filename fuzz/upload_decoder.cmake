# The upload's reassembly and record reading, compiled into the target so libFuzzer sees them.
zarvo_fuzz_target(upload_decoder
  ${CMAKE_CURRENT_LIST_DIR}/upload_decoder.cpp
  ${PROJECT_SOURCE_DIR}/src/hostops/UploadAssembler.cpp
  ${PROJECT_SOURCE_DIR}/src/hostops/TableRecord.cpp
  ${PROJECT_SOURCE_DIR}/src/hostops/ParameterBlock.cpp
  ${PROJECT_SOURCE_DIR}/src/hostops/ChunkFrame.cpp)
target_link_libraries(upload_decoder PRIVATE zarvo_link zarvo_common)
