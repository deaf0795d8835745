# The parameter dialog's checks of its four texts.
zarvo_fuzz_target(parameter_fields ${CMAKE_CURRENT_LIST_DIR}/parameter_fields.cpp
  ${PROJECT_SOURCE_DIR}/src/model/ParameterFields.cpp)
target_link_libraries(parameter_fields PRIVATE Qt6::Core)
