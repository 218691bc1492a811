# The picture and skin commands of sprinz end to end, run by ctest as a script:
#   cmake -DSPRINZ=... -DPLUGIN=... -DEMULATOR=... -DWINDOWS=ON|OFF -DWORK=... -P pictures_cli_test.cmake
# The built-in pictures decode to their sizes and survive a round trip
# through --out; broken files give the decoder's code; the built-in skin and
# a script with a picture beside it are reported; --draw makes a picture.

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
include(${CMAKE_CURRENT_LIST_DIR}/cli_common.cmake)

foreach(picture "ORVA_BG: 332 x 190" "VP_BIGPOT: 42 x 4004" "VP_SMALLPOT: 36 x 3458" "VP_HIGHQUAL: 101 x 42")
  string(REGEX REPLACE ":.*" "" name "${picture}")
  expect(0 "${picture}" ${SPRINZ} png --resource ${name})
endforeach()
expect(0 "VP_BIGPOT: 42 x 4004" ${SPRINZ} png --resource VP_BIGPOT --out pot.png)
expect(0 "pot.png: 42 x 4004" ${SPRINZ} png pot.png)
expect(0 "ORVA_BG: 332 x 190" ${SPRINZ} png --resource ORVA_BG --out pic.png)
expect(2 "" ${SPRINZ} png --resource NO_SUCH_PICTURE)
expect(2 "" ${SPRINZ} png missing.png)

# Past 28 bytes the signature is checked; shorter inputs end in the chunk walk.
file(WRITE ${WORK}/text.png "this is not a picture, only a few words of text")
expect(1 "text.png: error 28" ${SPRINZ} png text.png)
file(WRITE ${WORK}/short.png "short")
expect(1 "short.png: error 30" ${SPRINZ} png short.png)

if(WINDOWS)
  expect(0 "VP_HIGHQUAL: 101 x 42" ${SPRINZ} png --plugin ${PLUGIN} --resource VP_HIGHQUAL)
endif()

expect(0 "size 332 x 190" ${SPRINZ} skin)
expect(0 "resource \"font\" ZFontResource" ${SPRINZ} skin)
expect(0 "background \"background\"" ${SPRINZ} skin --draw drawn.png)
expect(0 "drawn.png: 640 x" ${SPRINZ} png drawn.png)

file(WRITE ${WORK}/own.skin "# a script of our own\r\nSet Width 100\r\nAddResource p PngResource PNG_FILE pic 332 190 1\r\nSet BackgroundImage p\r\nSet Colour 3\r\n")
expect(0 "stopped at line 5: Set Colour 3" ${SPRINZ} skin --script own.skin)
expect(0 "background \"p\"" ${SPRINZ} skin --script own.skin)
file(WRITE ${WORK}/bad.skin "Nonsense\n")
expect(1 "no skin" ${SPRINZ} skin --script bad.skin)
expect(2 "" ${SPRINZ} skin --script missing.skin)
