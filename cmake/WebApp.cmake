# The installable web app around the game: its icons, painted by the game's own sprite code (a small
# tool run under node at build time), then web/package.js: the manifest, the service worker that keeps
# this build for offline starts, and every file precompressed (.gz, .br) with the download printed.
add_executable(merge_tower_icons src/app/icons_main.cpp)
target_link_libraries(merge_tower_icons PRIVATE scenes PkgConfig::STB)
target_link_options(merge_tower_icons PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sWASM_ASYNC_COMPILATION=0
                    -sALLOW_MEMORY_GROWTH=1)
set(mt_icons "${CMAKE_BINARY_DIR}/icon-192.png" "${CMAKE_BINARY_DIR}/icon-512.png"
    "${CMAKE_BINARY_DIR}/icon-maskable-512.png")
add_custom_command(OUTPUT ${mt_icons}
                   COMMAND node "$<TARGET_FILE:merge_tower_icons>" "${CMAKE_BINARY_DIR}"
                   DEPENDS merge_tower_icons
                   COMMENT "Painting the web app's icons")
add_custom_command(OUTPUT "${CMAKE_BINARY_DIR}/service-worker.js" "${CMAKE_BINARY_DIR}/index.html"
                   COMMAND node "${CMAKE_SOURCE_DIR}/web/package.js" "${CMAKE_SOURCE_DIR}/web" "${CMAKE_BINARY_DIR}"
                   DEPENDS merge_tower ${mt_icons} "${CMAKE_SOURCE_DIR}/web/index.html"
                           "${CMAKE_SOURCE_DIR}/web/package.js" "${CMAKE_SOURCE_DIR}/web/service-worker.js"
                           "${CMAKE_SOURCE_DIR}/web/manifest.webmanifest"
                   COMMENT "Packaging the web app (service worker, precompressed files)")
add_custom_target(web_app ALL DEPENDS "${CMAKE_BINARY_DIR}/service-worker.js")
