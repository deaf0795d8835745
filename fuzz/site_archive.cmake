# The site archive reader (zip entries, their kinds and sizes, the manifest), compiled into the
# target so libFuzzer sees it, over libzip.
zarvo_fuzz_target(site_archive
  ${CMAKE_CURRENT_LIST_DIR}/site_archive.cpp
  ${PROJECT_SOURCE_DIR}/src/model/SiteArchive.cpp)
target_link_libraries(site_archive PRIVATE zarvo_model zarvo_common PkgConfig::LIBZIP)
