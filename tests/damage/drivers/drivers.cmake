# Drivers of the window programs' readers for the one damage table: each opens a file through
# the routine its program's own command calls, prints what the user would read in the box and
# ends 1 on a refusal, 0 on a read. They stand in build/tests, where the table finds them.
function(bremtok_reader_driver name)
  add_executable(${name} damage/drivers/${name}.cpp)
  target_link_libraries(${name} PRIVATE ${ARGN})
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${BREMTOK_GLUE_OPTIONS})
  add_dependencies(damage_tests ${name})
endfunction()

# Pendrake's, Lodsen's and Quenmap's, each reader by its name: `pendrake_read prf m.prf`.
bremtok_reader_driver(pendrake_read ${BREMTOK_PENDRAKE_LIBS} kit_headless)
bremtok_reader_driver(lodsen_read bremtok_lodsen_parts bremtok_lodsen_shell kit_headless)
bremtok_reader_driver(quenmap_read bremtok_quenmap kit_headless)
# Vistrom's, Gransim's, Latview's and the settings files of Lodsen, tvk and Latview.
bremtok_reader_driver(vistrom_open bremtok_vistrom kit_headless)
bremtok_reader_driver(gransim_open bremtok_gransim kit_headless)
bremtok_reader_driver(lodsen_settings_read bremtok_lodsen_parts bremtok_lodsen_shell kit_headless)
bremtok_reader_driver(tvk_settings_read bremtok_tvk kit_headless)
bremtok_reader_driver(tvk_dimensions_read bremtok_tvk kit_headless)
bremtok_reader_driver(latview_settings_read bremtok_latview kit_headless)
bremtok_reader_driver(latview_open bremtok_latview kit_headless)
