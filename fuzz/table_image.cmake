# Database rows to the host's table image: record encoding, GBK texts, the image.
zarvo_fuzz_target(table_image ${CMAKE_CURRENT_LIST_DIR}/table_image.cpp)
target_link_libraries(table_image PRIVATE zarvo_protocol)
