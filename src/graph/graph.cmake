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
