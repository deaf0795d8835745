# IsValidReply and Transact's handling of whatever reports a device sends back.
# The link sources are compiled in, so that the fuzzer sees their branches; the simulated host
# brings the protocol codecs it answers with.
set(_zarvo_link_src ${PROJECT_SOURCE_DIR}/src/link)
set(_zarvo_protocol_src ${PROJECT_SOURCE_DIR}/src/protocol)
zarvo_fuzz_target(reply_check
  ${CMAKE_CURRENT_LIST_DIR}/reply_check.cpp
  ${_zarvo_link_src}/Frame.cpp
  ${_zarvo_link_src}/HostChoice.cpp
  ${_zarvo_link_src}/HostLink.cpp
  ${_zarvo_link_src}/OpenFailureText.cpp
  ${_zarvo_link_src}/Transact.cpp
  ${_zarvo_protocol_src}/ChannelTables.cpp
  ${_zarvo_protocol_src}/ChunkFrame.cpp
  ${_zarvo_protocol_src}/ParameterBlock.cpp
  ${_zarvo_protocol_src}/SearchReply.cpp
  ${PROJECT_SOURCE_DIR}/src/simhost/EmulatedHost.cpp
  ${PROJECT_SOURCE_DIR}/src/simhost/HostEngine.cpp
  ${PROJECT_SOURCE_DIR}/src/simhost/FaultKinds.cpp)
target_include_directories(reply_check PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_BINARY_DIR}/generated)
target_link_libraries(reply_check PRIVATE zarvo_common Qt6::Core Qt6::Gui)
