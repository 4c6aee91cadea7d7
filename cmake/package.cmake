# The Debian package: cpack -G DEB in the build folder. The run-time
# libraries come from dpkg-shlibdeps (dpkg-dev), which reads them off the
# binary. The staging folder gets the manual page compressed and the Debian
# changelog, as Debian wants them (debian_staging.cmake).
set(CPACK_PACKAGE_NAME trivex)
set(CPACK_PACKAGE_VENDOR "TRIVEX")
set(CPACK_PACKAGE_CONTACT "TRIVEX maintainers <trivex@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "convert DXF drawings into POV-Ray include files")
set(CPACK_PACKAGE_DESCRIPTION
"TRIVEX reads a drawing in the DXF exchange format, text (ASCII) or binary,
and writes a POV-Ray 3.7 include file: 3DFACEs become triangles, polyface
and polygon meshes become smooth triangles with computed vertex normals,
circles become discs or cylinders, blocks become declared unions placed by
their inserts, and the drawing's views become cameras. Every entity
carries a texture named after its layer. Options write a scene ready to
render, the full geometry of rotated inserts and more entity kinds, and
compact mesh2 meshes; a wireframe preview shows each mesh while it is
read.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS povray)
# The preview loads its window library only when asked for, so
# dpkg-shlibdeps does not see it: recommended, by its runtime package.
if(SDL2_FOUND)
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS libsdl2-2.0-0)
endif()
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_TRIVEX_CHANGELOG ${CMAKE_CURRENT_LIST_DIR}/changelog)
set(CPACK_TRIVEX_STRIP ${CMAKE_STRIP})
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/debian_staging.cmake)
include(CPack)
