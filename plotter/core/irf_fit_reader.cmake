# The plotting program's reader of resolution files for its peak fitting, a library of its own.
add_library(bremtok_plotter_irf STATIC ${CMAKE_CURRENT_LIST_DIR}/irf_fit_reader.cpp)
target_link_libraries(bremtok_plotter_irf PUBLIC halvane_base)
