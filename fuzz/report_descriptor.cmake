# The HID report descriptor parser, fed raw descriptor bytes.
zarvo_fuzz_target(report_descriptor
  ${CMAKE_CURRENT_LIST_DIR}/report_descriptor.cpp
  ${PROJECT_SOURCE_DIR}/src/link/ReportDescriptor.cpp)
target_include_directories(report_descriptor PRIVATE ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(report_descriptor PRIVATE Qt6::Core)
