# The graph editor. It runs on whichever platform backend the program links.
zem_library(zem_graph
  SOURCES
    graph_view.cpp
    graph_geometry.cpp
    curve_edit.cpp
    point_text.cpp
    graph_paint.cpp
    graph_tooltip.cpp
    graph_mouse.cpp
    graph_window.cpp
    graph.cpp
  DEPS zem_params zem_platform_core zem_platform_controls zem_platform_draw)

zem_test(graph_interaction_test.cpp LIBS zem_graph zem_platform_headless)
zem_test(graph_paint_test.cpp LIBS zem_graph zem_platform_headless)

# For trying the graph by hand on the desktop; scripts/graph_screenshot.sh
# photographs it into docs/graph.png. Built, not installed.
add_executable(zem-graph-demo graph_demo_main.cpp)
target_link_libraries(zem-graph-demo PRIVATE zem_graph zem_wave zem_platform_desktop)
if(ZEM_TESTS)
  add_test(NAME graph_demo_xvfb_test
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/graph_demo_xvfb_test.sh $<TARGET_FILE:zem-graph-demo>)
  zem_test_properties(graph_demo_xvfb_test)
  set_tests_properties(graph_demo_xvfb_test PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120)
endif()
zem_test(curve_edit_test.cpp LIBS zem_graph)
zem_test(graph_geometry_test.cpp LIBS zem_graph)
