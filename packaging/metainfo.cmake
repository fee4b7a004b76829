# Writes the AppStream entry from its template; run as a script too, so that the test can
# check the entry with a screenshot without building a package that claims an address.
#   cmake -DMUX_METAINFO_OUTPUT=<file> -DPROJECT_VERSION=<x.y.z>
#         [-DMUX_SCREENSHOT_URL=<https address of docs/window.png>] -P metainfo.cmake
# Software centres load a screenshot only from the web; a build that is not told where
# docs/window.png is published names none, rather than an address that leads nowhere.
set(MUX_SCREENSHOTS "")
if(MUX_SCREENSHOT_URL)
  if(NOT MUX_SCREENSHOT_URL MATCHES "^https://")
    message(FATAL_ERROR "MUX_SCREENSHOT_URL must be an https address, not '${MUX_SCREENSHOT_URL}'")
  endif()
  # The size of docs/window.png.
  set(MUX_SCREENSHOTS "  <screenshots>
    <screenshot type=\"default\">
      <caption>The wizard window with its 5.1 speaker diagram</caption>
      <image type=\"source\" width=\"593\" height=\"233\">${MUX_SCREENSHOT_URL}</image>
    </screenshot>
  </screenshots>")
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/example.vessiro.MuxWizard.metainfo.xml.in
               ${MUX_METAINFO_OUTPUT} @ONLY)
