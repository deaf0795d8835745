# The Debian package: `cpack -G DEB` in the build folder (scripts/package.sh does the whole
# build). Its library dependencies come from dpkg-shlibdeps; the runtime packages that no link
# shows are named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zarvo)
set(CPACK_PACKAGE_VENDOR Lumaro)
set(CPACK_PACKAGE_CONTACT "Lumaro <zarvo@lumaro.invalid>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "configuration tool of a wireless voice-call host")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What no link shows: MP3 preview through GStreamer's plugins, the Chinese glyphs, and Qt's own
# dialogs in Chinese. The libraries the programs and the audio module link (Qt, SQLCipher,
# hidapi, libudev, libmpg123, fontconfig) are found by dpkg-shlibdeps, with their versions.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "gstreamer1.0-plugins-good, fonts-wqy-microhei, qt6-translations-l10n")
# CPack puts the summary first and indents the paragraphs as Debian's control file wants.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Zarvo configures a wireless voice-call installation: a host with a
double-sided LED display, MP3 voice playback and a radio receiver,
attached by USB, and any number of wireless call buttons. It keeps
named correspondence tables in an encrypted database, learns call
buttons from the host, builds the host's voice files, sends the table,
the parameters and the clock to the host and fetches them back.

The package holds the window (zarvo), the command line (zarvo-cli),
a simulated host to try both without hardware, the help documents
and a udev rule that gives the logged-in user access to the host.")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    ${PROJECT_SOURCE_DIR}/res/debian/postinst ${PROJECT_SOURCE_DIR}/res/debian/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
