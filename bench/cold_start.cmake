# The window's process start to its first paint, against a bare QMainWindow program. The bare
# program is built with the program's font code (app/ProgramFont) for its one-word form and
# with nothing else of the program.
add_executable(bare_window_probe ${CMAKE_CURRENT_LIST_DIR}/probes/BareWindowProbe.cpp
  ${PROJECT_SOURCE_DIR}/src/app/ProgramFont.cpp)
target_compile_options(bare_window_probe PRIVATE ${ZARVO_WARNINGS})
target_include_directories(bare_window_probe PRIVATE ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(bare_window_probe PRIVATE Qt6::Widgets PkgConfig::FONTCONFIG)
add_executable(window_probe ${CMAKE_CURRENT_LIST_DIR}/probes/WindowProbe.cpp)
target_compile_options(window_probe PRIVATE ${ZARVO_WARNINGS})
target_link_libraries(window_probe PRIVATE zarvo_app)

add_executable(cold_start_bench ${CMAKE_CURRENT_LIST_DIR}/ColdStartBench.cpp)
target_compile_options(cold_start_bench PRIVATE ${ZARVO_WARNINGS})
target_link_libraries(cold_start_bench PRIVATE benchmark::benchmark zarvo_operations Qt6::Core)
target_compile_definitions(cold_start_bench PRIVATE
  ZARVO_BARE_WINDOW_PROBE="$<TARGET_FILE:bare_window_probe>"
  ZARVO_WINDOW_PROBE="$<TARGET_FILE:window_probe>")
add_dependencies(cold_start_bench bare_window_probe window_probe)
